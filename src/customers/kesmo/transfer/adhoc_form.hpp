#pragma once
// The form both exports to the accounting ERP open: the season of the export
// (read-only, with its description and year) and the company, a pick list of
// the two; OK, Esc and the confirmation.
#include <string>

#include "customers/kesmo/transfer/adhoc_export.hpp"

namespace kesmo::transfer {

struct AdhocFormText {
    std::string title;      // after the season code
    std::string helpKey, info;
    std::string program;    // the running program's name, the title of its boxes
    std::string question;   // the confirmation
};

// Opens the form (12 x 60, centred) for the current season and reads it. The
// chosen company, or nullptr when the user left with Esc, did not confirm or
// typed a company that is none of the two (told so, nothing done). The form
// stays open when a company is returned; the caller closes it.
const AdhocCompany* adhocExportForm(const AdhocFormText& text);

} // namespace kesmo::transfer
