#pragma once
// Small services of the print engine: the company heading of graphic prints,
// text templates with bracketed fields, and the viewer of the user's print
// file.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace print {

// st_intestaz: the company heading from the current record of Q_TABE01,
// first line at row nRow (default 1), centred on column nCol (default
// prn_maxcol / 2). A contact field the record lacks prints empty (the
// street, town and province come from VIA, COMUNE and PROV when the record
// has no INDIR, CITTA, PR). Returns true.
bool st_intestaz(std::optional<double> nRow = {}, std::optional<double> nCol = {});

// GText: testo with its first bracketed fields ("[" to "]", both included)
// replaced by the values formatted with their pictures, each padded or cut
// to the field's width. A NIL testo gives "DATI MANCANTI"; a NIL aItem gives
// testo. aItem and aPict may be single values.
std::string GText(const base::Value& testo, const base::Value& aItem = {}, const base::Value& aPict = {});

// pr73: the user's text print file in the print viewer (viewer.hpp; not
// waited for), or "Non ci sono stampe" when there is none.
void pr73();

// An HTML page of the data folder (the list prints' "file" + user + ".htm")
// in the browser of the setting sys_browser (default the desktop's opener),
// not waited for. A browser that cannot start is told; false then.
bool openHtml(const std::string& page);

// The user's text print file (userPrintFile, print_vars.hpp) resolved in the
// data folder, as pr73 opens it.
std::string userPrintPath();

} // namespace print
