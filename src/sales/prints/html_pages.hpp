#pragma once
// The invoices of a range as one HTML page laid out like A4 invoice forms:
// the sales invoice print's letter "H" (pr43hxe), the withholding-tax print's
// (pr492hxe) and the professionals' print's (pr492hxep). Each reads the
// caller's private annofat, num_fat, num_faz (pr492hxep also ritenu),
// leaves num_fat where the walk ended, writes the page of the user, the
// file htmlPageName() in the data folder (each run replaces it), and hands
// it to the browser (sys_browser, an argument vector).
//
// The page is UTF-8 and says so; every text of the tables in it is escaped,
// so a description holding markup characters shows them as typed.
#include <string>

namespace sales::prints {

// "fattura" + the user number + ".htm": one page per user, so that two
// workstations printing at once do not write one file.
std::string htmlPageName();

void pr43hxe();
void pr492hxe();
void pr492hxep();

} // namespace sales::prints
