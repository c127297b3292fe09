#pragma once
// DBF2XPR: the records of the current table as a ruled grid on the pages of
// an open graphic print job: title with "Pag. n/m", heading band, one line
// per record, alternate rows shaded, "segue ->" under every page but the
// last, and a closing line with the number of records (and the total of one
// column when asked). Further pages are started with NewPage. The record
// pointer is the same afterwards.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace print {

struct Dbf2XprArgs {
    std::optional<std::string> cTitolo;     // default "Stampa Archivio " + alias
    std::vector<std::string> aCampi;        // column expressions; empty: every field
    std::vector<std::string> aTesta;        // headings; empty: the expressions
    std::function<bool()> bFor;             // default always true
    std::function<bool()> bWhile;           // default always true
    int nSum = 0;                           // column to total, 0 none
};

bool DBF2XPR(const Dbf2XprArgs& args = {});

} // namespace print
