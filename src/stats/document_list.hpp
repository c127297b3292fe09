#pragma once
// The one-line-per-document statistics: the purchase invoices (pr480), the
// transport documents (pr481) and the quotes and proformas (pr482). Each
// reads every header in key order, tests its filters, and prints one line
// per document with its taxable amount, VAT and total, then the grand totals.
// What differs between them is the profile below.
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "stats/form.hpp"

namespace stats {

struct DocumentListProfile {
    const char* program;
    const char* formTitle;
    int formRows;
    const char* headerTable;
    const char* rowTable;
    const char* yearField;
    const char* numberField;
    const char* dateField;
    const char* partyType;     // the party type every listed document has
    const char* fixedLabel;    // the line's label; nullptr: "FT " + COD_VEN
    bool creditNotes;          // causal "NC" counts negative
    bool categoryFilter;
    bool detailFlag;           // "S" prints the rows under the line
    bool escBeforeTests;       // Esc is read before the party and date tests
    ReadMode read;             // how the filter form is read
    std::vector<std::string> header;  // line 2 is the page line
    const char* totalPicture;  // the three grand totals' pictures
    const char* vatTotalPicture;
    const char* turnoverLabel;
};

// The filter values of one print.
struct DocumentListFilter {
    std::string codice1 = std::string(8, ' '), codice2 = std::string(8, 'Z');
    std::string categor = std::string(3, ' '), cod_art = std::string(20, ' ');
    base::Date datada, dataal;
    bool detail = false;
};

// The intervention data of the quotes of one customer firm (pr483): three
// more filters, and the kilometres, labour and expenses totalled.
struct InterventionFilter {
    std::string fattint = " ";                 // blank: any billing code
    std::string nmag1 = "  ", nmag2 = "  ";    // vehicle or warehouse range, always applied
    std::string cod_age1 = "   ", cod_age2 = "   ";  // agent range, always applied
};

// The print of `p` under `f` (and `x` for the intervention quotes): the
// printer output is the chosen one (the caller chose it).
void printDocumentList(const DocumentListProfile& p, const DocumentListFilter& f,
                       const InterventionFilter* x = nullptr);

const DocumentListProfile& purchaseProfile();
const DocumentListProfile& transportProfile();
const DocumentListProfile& quoteProfile();

void pr480();
void pr481();
void pr482();
void pr483();

} // namespace stats
