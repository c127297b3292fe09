// The shared pieces of invoicing transport documents.
#include "sales/ddt_invoicing.hpp"

#include "documents/context.hpp"
#include "masters/article.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

#include <algorithm>

namespace sales {
namespace {

using base::Value;

// A name in kMergeFigures must be listed here too: a figure left out of the copy would look like a
// column the document row lacks, and no row would merge on an invoice table that has it. CAMBIO is
// copied but compared apart, through rowRate.
const char* const kCopied[] = {"TIPOREG", "COD_ART", "DESCRIZ", "NOTE01",  "NOTE02",  "NOTE03",  "NOTE04",
                               "NOTE05",  "NOTE06",  "NOTE07",  "NOTE08",  "DESCRI2", "DES_AGG", "N_SERIE",
                               "UNIMIS",  "QUANTIT", "MISBASE", "MISALTE", "MISQTA",  "PREZZO",  "COD_IVA",
                               "SCONTO",  "SCONTO1", "SCONTO2", "PROVVIG", "CAMBIO"};

// What must be equal for two article rows to be billed as one.
const char* const kMergeFigures[] = {"COD_ART", "UNIMIS", "PREZZO", "SCONTO", "SCONTO1", "SCONTO2", "COD_IVA"};

// A row's exchange rate, 0 taken as 1.
double rowRate(const table::WorkArea& w) {
    // A table without the CAMBIO column also gives 1, so its rows can merge with rows that store 0
    // or 1.
    const double rate = w.fieldPos("CAMBIO") > 0 ? w.fieldGet("CAMBIO").number() : 0;
    return rate == 0 ? 1 : rate;
}

// The number is padded to six so that the date starts at a fixed place: "12" of 5 March 2024 gives
// "12", four spaces, then "20240305". Stored links and the documents looked up must both pass
// through here, or equal ones would not match.
std::string linkKey(const std::string& num_bol, base::Date d) { return base::Padr(num_bol, 6) + d.dtos(); }

// A new invoice row, current, with its key written; false when given up.
bool appendRow(const documents::DocumentContext& ctx, double item) {
    // On success Q_RIFATT stays selected on the new record: the caller fills in the remaining
    // fields, then calls release. The caller's KeepArea covers the change of area.
    if (!ui::GSelect("Q_RIFATT") || !ui::NetFunz("APPEND BLANK")) return false;
    table::WorkArea& w = *table::current();
    w.fieldPut("ANNOFAT", Value(ctx.annofat));
    w.fieldPut("NUM_FAT", Value(ctx.num_fat));
    w.fieldPut("ITEM", item);
    return true;
}

// Acts on whatever area is current, so Q_RIFATT must still be selected and on the appended record.
void release() {
    table::WorkArea& w = *table::current();
    w.unlock(w.recNo());
}

} // namespace

DdtRow DdtRow::read(const table::WorkArea& rows) {
    DdtRow r;
    // Columns the table lacks are skipped, not stored as blanks, so that mergesInto can tell a
    // missing column from an empty one.
    for (const char* f : kCopied)
        if (rows.fieldPos(f) > 0) r.fields.emplace_back(f, rows.fieldGet(f));
    r.tiporeg = rows.fieldGet("TIPOREG").text();
    r.cod_art = rows.fieldGet("COD_ART").text();
    r.quantit = rows.fieldGet("QUANTIT").number();
    r.cambio = rowRate(rows);
    return r;
}

bool DdtRow::mergesInto(const table::WorkArea& invoiceRow) const {
    if (tiporeg != "A" || invoiceRow.fieldGet("TIPOREG").text() != "A") return false;
    // Both sides go through rowRate: a stored 0 equals a stored 1, which a plain comparison of the
    // fields would keep apart.
    if (rowRate(invoiceRow) != cambio) return false;
    for (const char* name : kMergeFigures) {
        const auto own = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
        const bool theirs = invoiceRow.fieldPos(name) > 0;
        // A figure present on one side only keeps the rows apart; one missing on both is passed
        // over. Past this test `theirs` also means that `own` was found, which the dereference
        // below relies on.
        if ((own != fields.end()) != theirs) return false;
        if (theirs && !(own->second == invoiceRow.fieldGet(name))) return false;
    }
    return true;
}

// The links are read once, here: one that linkDocument appends later is not seen by holds on the
// same object.
InvoicedDocuments::InvoicedDocuments() {
    const table::KeepArea keep;
    if (!ui::GSelect("Q_FATBOL")) return;
    table::WorkArea& w = *table::current();
    const int order = w.order();
    // Order 0 walks the records in file order, enough to fill a set; the order found is put back
    // after the loop.
    w.setOrder(0);
    for (w.goTop(); !w.eof(); w.skip(1))
        links_.insert(linkKey(w.fieldGet("NUM_BOL").text(), w.fieldGet("DAT_BOL").date()));
    w.setOrder(order);
}

// A blank account does not count as given, so the search goes on: documents holding blank, "A1"
// and "B2" return false, true, false, and "A1" stays.
bool TransportAccount::take(const table::WorkArea& ddt) {
    if (!code_.empty() || ddt.fieldPos("CODICEST") <= 0) return false;
    const std::string account = ddt.fieldGet("CODICEST").text();
    if (base::Trim(account).empty()) return false;
    code_ = account;
    return true;
}

bool InvoicedDocuments::holds(const std::string& num_bol, base::Date dat_bol) const {
    return links_.count(linkKey(num_bol, dat_bol)) > 0;
}

bool appendCommentRow(const documents::DocumentContext& ctx, double item, const std::string& cod_art,
                      const std::string& descriz) {
    const table::KeepArea keep;
    if (!appendRow(ctx, item)) return false;
    table::WorkArea& w = *table::current();
    w.fieldPut("TIPOREG", Value(std::string("C")));
    w.fieldPut("COD_ART", Value(cod_art));
    w.fieldPut("DESCRIZ", Value(descriz));
    release();
    return true;
}

// TIPOREG is among the copied fields, so the article test below sees the document row's own type;
// comment rows keep their account as it is.
bool appendCopiedRow(const documents::DocumentContext& ctx, double item, const DdtRow& row) {
    const table::KeepArea keep;
    if (!appendRow(ctx, item)) return false;
    table::WorkArea& w = *table::current();
    for (const auto& [name, value] : row.fields)
        if (w.fieldPos(name) > 0) w.fieldPut(name, value);
    // A transport row has no revenue account: an article row takes its
    // article's, as a row typed on the invoice does, so that the invoice's
    // journal entry posts every row.
    if (w.fieldPos("CODICEC") > 0 && base::Trim(w.fieldGet("CODICEC").text()).empty() &&
        w.fieldGet("TIPOREG").text() == "A") {
        const auto a = masters::readArticle(w.fieldGet("COD_ART").text());
        // release works on the current area, so the invoice rows are selected again whatever area
        // the article lookup left current.
        table::select(w.alias());
        if (a && !base::Trim(a->codicep).empty()) w.fieldPut("CODICEC", Value(a->codicep));
    }
    release();
    return true;
}

// A header without COD_VAL counts as home currency. " eur " and blank both give "", "usd" gives
// "USD", so results can be compared directly.
std::string documentCurrency(const table::WorkArea& header) {
    if (header.fieldPos("COD_VAL") <= 0) return {};
    const std::string c = base::Upper(base::Alltrim(header.fieldGet("COD_VAL").text()));
    return c == "EUR" ? std::string() : c;
}

std::string currencyName(const std::string& currency) { return currency.empty() ? "EUR" : currency; }

std::string currencyRefusal(const DdtRef& ddt, const std::string& ddtCurrency, const std::string& invoiceCurrency) {
    return "Bolla N." + base::Alltrim(ddt.num_bol) + " Del " + base::Dtoc(ddt.dat_bol) + " in " +
           currencyName(ddtCurrency) + ":;la fattura e' in " + currencyName(invoiceCurrency) +
           ".;La bolla non e' stata fatturata.";
}

LinkOutcome linkDocument(const documents::DocumentContext& ctx, const DdtRef& ddt) {
    const table::KeepArea keep;
    if (!ui::GSelect("Q_FATBOL")) return LinkOutcome::GivenUp;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    // Numbers restart each year: the invoice may hold another year's
    // document of the same number, told apart by its date.
    const std::string key = ctx.key() + base::Padr(ddt.num_bol, 6);
    const std::string own = linkKey(ddt.num_bol, ddt.dat_bol);
    // The key stops at the document number, so links that differ only by date are walked one by
    // one until the key changes.
    for (w.seek(Value(key), false); !w.eof() && table::fieldText(w, "ANNOFAT") + table::fieldText(w, "NUM_FAT") +
                                                        table::fieldText(w, "NUM_BOL") == key;
         w.skip(1))
        if (linkKey(w.fieldGet("NUM_BOL").text(), w.fieldGet("DAT_BOL").date()) == own) return LinkOutcome::Present;
    // Nothing has been written up to here, so giving up leaves Q_FATBOL as it was.
    if (!ui::NetFunz("APPEND BLANK")) return LinkOutcome::GivenUp;
    w.fieldPut("ANNOFAT", Value(ctx.annofat));
    w.fieldPut("NUM_FAT", Value(ctx.num_fat));
    w.fieldPut("NUM_BOL", Value(ddt.num_bol));
    w.fieldPut("DAT_BOL", Value(ddt.dat_bol));
    w.unlock(w.recNo());
    return LinkOutcome::Added;
}

} // namespace sales
