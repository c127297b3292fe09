#pragma once
// The retail job's own screens: the article details (NV_ETI_D, one list
// edited in place) and the label options (headings, confirmation, cover,
// the import's percentage). Both run on the job values etich_nv declares.
#include <string>
#include <vector>

namespace labels {

// The article details, opened on the details of the job row the job stands
// on (or the next in key order). True.
bool nv_etich_dett();
// The details list's cell check ("Anim" takes a blank or "X") and new row
// (the current season in STAG).
bool nv_etich_d_v();
bool nv_etich_d_ins();

// The label options; on confirmation they are stored too. True.
bool nv_etich_opt();
// The heading choice's pick list: the chosen heading and its stored lines.
bool nv_etich_opt_v();

// The heading names of the text "tit_label": the texts in double quotes, in
// order (a list of texts, never run as an expression); none for a text that
// holds no such list.
std::vector<std::string> headingNameList(const std::string& text);

} // namespace labels
