#pragma once
// The graphic document of the print in progress, whose page is sys_oPS while
// it is open. One at a time: opening another releases the previous one.
#include <memory>

#include "platform/print/print_service.hpp"

namespace print {

// Keeps `doc` as the running document and makes its page sys_oPS.
void holdDocument(std::unique_ptr<prn::PrintDocument> doc);
// The running document, nullptr when none.
prn::PrintDocument* runningDocument();
// Ends the running document (when started), releases it and clears sys_oPS.
// False when the print service did not take the document.
bool releaseDocument();
// Takes the running document out without ending it (sys_oPS cleared), so a
// print run by name can keep its own; restoreDocument puts it back.
std::unique_ptr<prn::PrintDocument> takeDocument();
void restoreDocument(std::unique_ptr<prn::PrintDocument> doc);

} // namespace print
