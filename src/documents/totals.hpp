#pragma once
// Document totals: one computation of a document's amounts from its rows and
// header. Every place that shows, stores, schedules, prints, posts or exports
// an invoice's amounts (the screen's strip, IMPORTO and IVA, the schedule,
// every invoice layout, the journal entry and through it the VAT books, the
// electronic invoice) takes them from documentAmounts, or from what it
// stored; README.md "Documents: one amount, one place" says which reading of
// each amount it follows.
//
// The kinds whose figures follow other rules (the receipt, whose prices hold
// the VAT; the transport document's, the quote's and the purchase invoice's
// strips; the euro print of invoices stored in lire) keep a named
// RoundingProfile of their own and computeTotals.
//
// The named totals (DocumentTotals) keep the meanings the prints use: per VAT
// code the discounted amounts (acodiva, aimpiva), the discounts (scotot), the
// withholding (totrite), the exempt (tot00) and stamp-charge (tot99) amounts of
// zero-rate codes, the taxable total at a rate (totf) and the VAT (ivaf) with
// charges and contribution, and the charges' parts.
//
// Every discount of a row counts, each on the amount the one before it left,
// also when an earlier one is 0, so a document's totals and the prices of its
// stock movements (which net all three) agree.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "documents/profile.hpp"

namespace table {
class WorkArea;
}
namespace window {
class Window;
}

namespace documents {

struct DocumentContext;

// One row as the totals read it.
struct TotalsRow {
    double quantit = 0;  // 0 counts as 1 (the price alone)
    double prezzo = 0;
    double sconto = 0, sconto1 = 0, sconto2 = 0;
    double cambio = 0;   // the row's exchange rate; 0 counts as 1
    std::string cod_iva;  // the row's VAT code, three characters
    double ali_iva = 0;   // the rate of cod_iva; 0 when the code is not in Q_TABE03
};

// What the totals read of the header and of the master records it names.
struct TotalsHeader {
    double riteperc = 0;   // withholding percentage (RITEPERC)
    double contrperc = 0;  // contribution percentage (CONTRPERC), counted only above 0
    double speseba = 0;    // collection charge per instalment (SPESEBA)
    double spesetr = 0;    // transport charge (SPESETR)
    int nrim = 0;          // instalments of the payment terms (NRIM; 0 when missing)
    double aliivac = 0;    // VAT rate of the collection charges (customer's COD_IVA1)
    double aliivat = 0;    // VAT rate of the transport charges (customer's COD_IVA)
    std::string codivac;   // the codes of those rates (blank when the customer is missing)
    std::string codivat;
    double cambio = 1;     // the document's exchange rate (the charges): the rate of COD_VAL in
                           // VALUTE, 1 when that is 0 or missing
    bool contributionWithheld = false;  // the contribution is in the withholding's base
                                        // (withholdsContribution)
    double takings = 0;    // an invoice that replaces a till receipt: what the till took for
                           // it (tillTakings); 0 for every other document
};

// An invoice made of a till receipt is marked so in ORD_OP ("Creata da") and
// keeps what the till took for the receipt in SPESEBO, which nothing else of
// an invoice uses. tillTakings gives those takings of a header whose ORD_OP
// is `ord_op` and whose SPESEBO is `spesebo`: 0 unless it is so marked.
inline constexpr const char* kFromTillReceipt = "SCONTRINO ";
double tillTakings(const std::string& ord_op, double spesebo);

// The VAT of a summary row may differ from its taxable x rate / 100 by this
// much, and no more, for the exchange system of electronic invoices.
inline constexpr double kVatTolerance = 0.01;

// The taxable part, to the cent, of `gross` taken at a rate of `rate`
// percent: the one whose VAT (vatAt) makes `gross` when there is one within a
// cent of taxableIn, else taxableIn to the cent, whose VAT is then `gross`
// less it, within kVatTolerance of its taxable x rate. The conversion of a
// till receipt gives each VAT code of its invoice the taxable of what the
// till took at that code.
double taxableOfTakings(double gross, double rate);

// Whether the contribution of a document with withholding is withheld with the
// fees: the firm's fund (the company's PA_CASSA) is "TC22", the 4 % surcharge
// of the separate pension scheme, which is the professional's income; the
// contributions of the professional funds (every other code) are not.
bool withholdsContribution();

// Where and how a computation rounds. Decimals of -1: not rounded there.
struct RoundingProfile {
    enum class Charges {
        None,       // no charges
        Apart,      // charges rounded on their own, then added to the rounded totals
        Converted,  // charges times the document's exchange rate, added unrounded
        Grouped,    // charges added as they are, their VAT in the groups of their rates (Vat::ByGroup)
        EachApart,  // each charge and the VAT of each rounded on its own, then added
    };
    enum class Vat {
        Running,  // each row's VAT added to a running total (rounded by vatRunningDecimals)
        ByGroup,  // the taxable amounts gathered in VAT groups, the VAT of each group rounded
        ByCode,   // documentAmounts: the reading of README.md, whatever the other fields say
    };
    const char* name;
    int rowDecimals;             // the row amount: quantity x price (x rate)
    bool rowRate;                // the row amount converted by the row's rate
    int discountDecimals;        // each discount amount
    bool zeroRateApart;          // zero-rate rows go to tot00 / tot99, not to the taxable total
    int vatRunningDecimals;      // the VAT total after each row
    bool withholding;            // the withholding on the rows
    int withholdingRowDecimals;  // each row's withholding
    Charges charges;
    bool contribution;           // the contribution percentage on taxable and VAT
    int totalDecimals;           // taxable, VAT and withholding at the end
    Vat vat = Vat::Running;
    int vatGroupDecimals = -1;   // the VAT of each group (Vat::ByGroup)
    bool roundWithholding = true;  // the withholding too at totalDecimals
    double divisor = 1;          // row amounts and charges divided by it before rounding (stored
                                 // lire shown in euro: 1936.27)
};

// The one conversion of a document's amounts to the home currency (euro):
// `amount` in the document's currency times `rate` (0 counts as 1), not
// rounded; each reader rounds where its reading says. Every amount of a
// document in another currency goes through it: the rows at their own
// CAMBIO (rowAmount), the charges at the header's rate (documentAmounts and
// computeTotals, whatever the profile), the advance of the schedule
// (documents/schedule.cpp), the prices of the stock movements
// (documents/stock_poster.cpp) and the electronic invoice's line prices.
double inEuro(double amount, double rate);

// An amount in whole cents: the one rule for money to the cent, for every
// figure that is summed, compared or written in cents (the journal's and the
// VAT books' sums, the bank files). The amount is rounded to 2 decimals as
// base::Round rounds (half away from zero on the decimal value, so 0.285 is
// 0.29 however the double falls short of it), then counted: the figure the
// documents store and print, and that other programs read back from the
// tables. Two amounts are equal to the cent when their cents are.
std::int64_t cents(double amount);
// The same amount to the cent, as a figure: cents(amount) / 100, for a sum
// of figures each taken as its line prints it.
double toCent(double amount);

// The VAT of `taxable` at `rate` percent, to the cent: the rule of each VAT
// group of documentAmounts and of each charge of Charges::EachApart. The
// other places that round a VAT amount take it from here or say why not:
// - the journal entry of an invoice (accounting/invoice_journal.cpp,
//   entryRows) splits a group's VAT over the revenue accounts of its rows:
//   each part by vatAt, the last part of a code what the group's VAT leaves,
//   so the parts add up to the group;
// - a row typed in the journal by hand (accounting/journal_entry.cpp) gets
//   vatAt of its IMPORTO when its IMPOSTA is 0;
// - the professional's invoice print (sales/prints/pr492xe.cpp) sums vatAt
//   of the fees of each VAT line;
// - the VAT books and the settlement (accounting/vat_codes.hpp) round
//   nothing: they sum, in cents, the VAT the journal rows hold.
// The prices that include VAT (masters/pr23.cpp, documents/import_wizard.cpp)
// round the price to its own decimals, not a VAT amount.
double vatAt(double taxable, double rate);

// The VAT of `taxable` at `rate` percent, not rounded: taxable x rate / 100.
// Where VAT is kept unrounded, each place rounds (if at all) only where it
// shows the figure; every one of them takes it from here:
// - the running VAT of the profiles with Vat::Running and the VAT of the
//   groups and charges of the profiles that do not round them (computeTotals);
// - the VAT lines of the document sheet under a profile other than
//   kDocumentAmounts (documents/document_sheet.cpp), which the layouts print
//   to 2 decimals;
// - the customer and supplier orders' totals band (orders/order_rules.cpp,
//   pr61_tot and pr62_tot), summed row by row, shown to 2 decimals;
// - the VAT lines of the order and quote prints (orders/prints/layouts.hpp,
//   CodeTotal::vat);
// - the VAT of the collection and transport charges on the professional's
//   invoice print (sales/prints/pr492xe.cpp, professionalTotals);
// - the amount with its VAT of each row of invoice layout 11
//   (sales/prints/pr4911.cpp), printed to 3 decimals;
// - a row's VAT in the statistics (stats/row_figures.cpp), summed unrounded.
double vatUnrounded(double taxable, double rate);
// The taxable part of `total`, whose prices hold VAT at `rate` percent, not
// rounded: total x 100 / (100 + rate); its VAT is what is left. The
// statistics over prices that include VAT (stats/row_figures.cpp) and the
// till receipt's invoice print (sales/prints/pr491w.cpp) split a total so.
double taxableIn(double total, double rate);

// A document's own amounts (documentAmounts): the invoices, accompanying
// invoices and credit notes, on the screen, stored, scheduled, printed,
// posted and exported alike.
inline constexpr RoundingProfile kDocumentAmounts{
    .name = "document", .rowDecimals = 2, .rowRate = true, .discountDecimals = 2, .zeroRateApart = false,
    .vatRunningDecimals = -1, .withholding = true, .withholdingRowDecimals = -1,
    .charges = RoundingProfile::Charges::Grouped, .contribution = true, .totalDecimals = 2,
    .vat = RoundingProfile::Vat::ByCode, .vatGroupDecimals = 2, .roundWithholding = false};
// The transport document's strip: row amounts times the row's rate to 3
// decimals, discounts to 2, no withholding, charges or contribution, no final
// rounding.
inline constexpr RoundingProfile kTransportScreenTotals{
    .name = "transport screen", .rowDecimals = 3, .rowRate = true, .discountDecimals = 2, .zeroRateApart = false,
    .vatRunningDecimals = -1, .withholding = false, .withholdingRowDecimals = -1,
    .charges = RoundingProfile::Charges::None, .contribution = false, .totalDecimals = -1};
// The quote screen's strip and the order prints: row amounts times the row's
// rate (quotes have none) and discounts to 2 decimals, every row in the
// taxable total, the VAT summed unrounded (the band rounds what it shows), no
// withholding, charges or contribution.
inline constexpr RoundingProfile kQuoteScreenTotals{
    .name = "quote screen", .rowDecimals = 2, .rowRate = true, .discountDecimals = 2, .zeroRateApart = false,
    .vatRunningDecimals = -1, .withholding = false, .withholdingRowDecimals = -1,
    .charges = RoundingProfile::Charges::None, .contribution = false, .totalDecimals = -1};
// The receipt's stored total (IMPORTO) and its strip: row amounts and
// discounts to 2 decimals, every row in the total (the prices include VAT, so
// the taxable total totf is what the customer pays), no charges; to 2.
inline constexpr RoundingProfile kReceiptTotals{
    .name = "receipt", .rowDecimals = 2, .rowRate = false, .discountDecimals = 2, .zeroRateApart = false,
    .vatRunningDecimals = -1, .withholding = false, .withholdingRowDecimals = -1,
    .charges = RoundingProfile::Charges::None, .contribution = false, .totalDecimals = 2};
// The purchase invoice's strip: row amounts times the row's rate to 3
// decimals, discounts to 2, every row in the taxable total with its VAT
// unrounded, charges times the document's rate; no withholding or
// contribution, nothing rounded at the end (the band shows two decimals).
inline constexpr RoundingProfile kPurchaseScreenTotals{
    .name = "purchase screen", .rowDecimals = 3, .rowRate = true, .discountDecimals = 2, .zeroRateApart = false,
    .vatRunningDecimals = -1, .withholding = false, .withholdingRowDecimals = -1,
    .charges = RoundingProfile::Charges::Converted, .contribution = false, .totalDecimals = -1};
// The purchase invoice's schedule (and its stored IMPORTO and IVA): row
// amounts times the row's rate and discounts to 2, the rows gathered by VAT
// code (codes of rate 0 in no group), the charges joining the groups of their
// rates, each group's VAT to 2; taxable and VAT to 2.
inline constexpr RoundingProfile kPurchaseScheduleTotals{
    .name = "purchase schedule", .rowDecimals = 2, .rowRate = true, .discountDecimals = 2, .zeroRateApart = false,
    .vatRunningDecimals = -1, .withholding = false, .withholdingRowDecimals = -1,
    .charges = RoundingProfile::Charges::Grouped, .contribution = false, .totalDecimals = 2,
    .vat = RoundingProfile::Vat::ByGroup, .vatGroupDecimals = 2, .roundWithholding = true};
// A VAT group of the profiles with Vat::ByGroup or ByCode: a code, its rate
// and the taxable amount gathered under it; with ByCode also its VAT (to the
// cent) and its part of the amounts.
struct VatGroup {
    std::string cod_iva;
    double ali_iva = 0;
    double taxable = 0;
    double vat = 0;          // ByCode: taxable x rate / 100, rounded to 2
    double goods = 0;        // ByCode: the rows' part of taxable
    double charges = 0;      // ByCode: the charges' part (collection and transport)
    double contribution = 0; // ByCode: the contribution's part
};
// The euro print of amounts stored in lire: row amounts and charges divided by
// 1936.27 before they are rounded, each charge and its VAT rounded on its own,
// no withholding.
inline constexpr RoundingProfile kLireInvoicePrintTotals{
    .name = "lire invoice print", .rowDecimals = 2, .rowRate = false, .discountDecimals = 2, .zeroRateApart = true,
    .vatRunningDecimals = -1, .withholding = false, .withholdingRowDecimals = -1,
    .charges = RoundingProfile::Charges::EachApart, .contribution = false, .totalDecimals = 2,
    .vat = RoundingProfile::Vat::Running, .vatGroupDecimals = -1, .roundWithholding = true, .divisor = 1936.27};

struct DocumentTotals {
    std::vector<std::string> acodiva;  // the VAT codes of the rows, each once, in the order first met
    std::vector<double> aimpiva;       // per code, the sum of its discounted row amounts
    std::vector<double> amounts;  // the discounted amount of each row, in the order of the rows
    double imptot = 0;    // the discounted amount of the last row
    double scotot = 0;    // the discounts of every row
    double riteperc = 0;  // the withholding percentage
    double totrite = 0;   // the withholding
    double tot00 = 0;     // zero-rate amounts other than "E15" (profiles with zeroRateApart, ByCode)
    double tot99 = 0;     // zero-rate amounts of code "E15", the stamp charges (likewise)
    double totf = 0;      // taxable total (ByCode: at a rate other than 0), charges and contribution included
    double ivaf = 0;      // VAT total, charges and contribution included
    int nrim = 0;         // instalments
    double totspe = 0;    // collection charges: SPESEBA x nrim (divided by the profile's divisor)
    double aliivac = 0;   // VAT rate of the collection charges
    double aliivat = 0;   // VAT rate of the transport charges
    std::vector<VatGroup> groups;  // Vat::ByGroup, ByCode: the groups in the order first needed
    // ByCode only:
    double spesetr = 0;       // the transport charge, converted and rounded
    std::string codivac, codivat;  // the codes the two charges were counted under
    double contrperc = 0;     // the contribution percentage
    double contr = 0;         // the contribution (its VAT is in ivaf)
    std::string codcontr;     // the code the contribution was counted under
    double withheldBase = 0;  // the rows the withholding is on (every row but the stamps)

    // The document total: taxable + VAT + the zero-rate amounts kept apart.
    double grandTotal() const { return totf + ivaf + tot00 + tot99; }
    // What the customer pays: the total less the withholding; under split
    // payment (the public body pays the invoice's VAT to the State itself)
    // less the VAT too.
    double due(bool splitPayment = false) const { return grandTotal() - totrite - (splitPayment ? ivaf : 0); }
    // The stored IMPORTO: every row, the charges and the contribution.
    double importo() const { return totf + tot00 + tot99; }
};

// A document's amounts from its rows and header (the profile kDocumentAmounts):
// - a row: quantity (0 counts as 1) x price x the row's rate (0 counts as 1),
//   to the cent, less each discount in turn, each to the cent;
// - the rows gather by VAT code, in the order first met; the charges (SPESEBA x
//   instalments, SPESETR, each x the document's rate, to the cent) join the
//   group of the customer's code for them, or, when the customer has none, the
//   group of the main supply (the code whose rows amount to most, stamps
//   aside, the lowest code of equals);
// - the contribution: CONTRPERC % of the taxable at a rate (rows and charges),
//   to the cent, in the group of the main supply;
// - each group's VAT: its taxable x rate / 100, to the cent;
// - the withholding: RITEPERC % of every row but the stamps (code "E15"), and
//   of the contribution when header.contributionWithheld, to the cent;
// - totf the groups at a rate, tot00 the other zero-rate groups, tot99 "E15";
// - an invoice that replaces a till receipt (header.takings) states what the
//   till took: the cents by which its groups' taxable and VAT miss the
//   takings go to the VAT of its groups at a rate, a cent to each, first to
//   those whose VAT the rounding moved furthest the other way, each staying
//   within kVatTolerance of its taxable x rate. Takings that cannot be met so
//   (the rows changed since, by more than that) leave every VAT as above.
// Pure: reads no table.
DocumentTotals documentAmounts(const TotalsHeader& header, std::span<const TotalsRow> rows);

// One row's amount under `profile`: quantity (0 counts as 1) times price,
// times the row's rate when the profile converts, rounded, less each discount
// in turn; the discounts' sum goes to *discounts when given.
double rowAmount(const RoundingProfile& profile, const TotalsRow& row, double* discounts = nullptr);

// The totals of `rows` under `header` with the rounding of `profile`. Pure:
// reads no table.
DocumentTotals computeTotals(const RoundingProfile& profile, const TotalsHeader& header,
                             std::span<const TotalsRow> rows);

// The rates of VAT codes from Q_TABE03 (sought exactly on tag 1), each code
// read once per object; a code that no record holds has the rate 0.
class VatRates {
public:
    double rate(const std::string& cod_iva);

private:
    std::vector<std::pair<std::string, double>> known_;
};

// The rate of currency `cod_val` in VALUTE (opened shared when it is not
// open): 1 for a blank or missing currency and for a rate of 0. The caller's
// work area is current again on return.
double currencyRate(const std::string& cod_val);

// Where a table of document rows keeps what the totals read of a row, looked
// up once (a field the table lacks reads as 0 or blank). Every reader of
// stored rows for their amounts (readTotalsRows, the statistics, the charts)
// takes a row through it, so each reads the quantity, the price, the three
// discounts, the row's exchange rate and the VAT code alike.
class TotalsRowFields {
public:
    explicit TotalsRowFields(const table::WorkArea& rows);
    // The row of the current record of `rows` (the table it was made for),
    // its ali_iva 0: the caller gives it the rate of its code.
    TotalsRow read(const table::WorkArea& rows) const;

private:
    int quantit_, prezzo_, sconto_, sconto1_, sconto2_, cambio_, cod_iva_;
};

// Every row of `rows` from the top of its scope to its end, in its order
// (article and comment rows alike). Leaves it at the end of the scope.
std::vector<TotalsRow> readTotalsRows(table::WorkArea& rows, VatRates& rates);
// The header's percentages and charges from the current record of `header`
// (fields it does not have read as 0), the instalments of its COD_PAG in
// Q_TABE02 and the charges' rates from its customer (TIPO + CODICE in
// Q_CLIENT): COD_IVA1 for the collection charges, COD_IVA for the transport;
// with a withholding and a contribution, withholdsContribution().
// A customer that is missing gives both charges a blank code of rate 0 (the
// main supply's, for documentAmounts). The document's rate is the CAMBIO of
// its COD_VAL in VALUTE (1 when 0 or missing). The caller's work area is
// current again on return.
TotalsHeader readTotalsHeader(table::WorkArea& header, VatRates& rates);

// prcomm_totfatt: the stored totals of the invoice on which the current table
// (Q_FATTUR, locked by the caller) stands, from the rows in Q_RIFATT's scope;
// writes IMPORTO (importo()) and IVA (ivaf) of documentAmounts into the header
// and returns the totals.
// Q_FATTUR is current again on return; Q_RIFATT stands at the end of its scope.
DocumentTotals prcomm_totfatt();

// The running totals of a document screen (pr41_tot, pr42_tot): the profile's
// screen totals over the rows in the scope of its row table (the header
// table standing on the document), the charges converted by ctx.cambio.
// Unless `silent`, the totals band is drawn in ctx.CurWindow (when it is
// set). Writes nothing; the caller's work area, the rows' record and the
// current window are as before on return. Returns the totals.
DocumentTotals screenTotals(const DocumentProfile& profile, const DocumentContext& ctx, bool silent);

// The band at the bottom of form `w`, in text cells of that form: the
// profile's layout of taxable, VAT, withholding and total in colour 2 and the
// font sys_font. The current window is as before on return.
void drawTotalsBand(window::Window* w, TotalsBand band, const DocumentTotals& t);

} // namespace documents
