#pragma once
// A document kind as the engine sees it: the tables of its header and rows,
// the fields of its key and date, its movement kind, the rounding of its
// running totals and the few rules in which the kinds differ. Each document
// subsystem describes its kinds once (the sales invoice and the transport
// document are in sales/) and hands the profile to the engine's routines.
#include <string>
#include <utility>
#include <vector>

namespace documents {

struct RoundingProfile;

// The totals band of a document form (drawTotalsBand, totals.hpp).
enum class TotalsBand {
    Invoice,    // taxable, VAT, withholding and total, right-aligned in a band of three rows
    Transport,  // taxable and VAT from fixed columns, total right-aligned, a narrower band (quotes too)
    Purchase,   // taxable, VAT and total right-aligned, no withholding (accompanying invoices too)
    Receipt,    // one total with VAT, right-aligned (the rows are priced with VAT)
};

// Where an article row's price, discounts and checks come from when its
// article cell is left (row_rules.hpp).
enum class RowPricing {
    Sales,     // the customer's price list, its discounts, the article's list price
    Purchase,  // the article's cost with the supplier's discounts, else the article's purchase discounts
};

// The orders a kind imports from and fulfils: their header and row tables,
// keyed by year + number on tag 1 (the rows + STR(ITEM,3,0)), and the party
// kind of their TIPO. A document row names its order in ANNOORD + ORDINE.
struct OrderTables {
    std::string header = "Q_ORDINI";
    std::string rows = "Q_RIORD";
    std::string yearField = "ANNOORD";
    std::string numberField = "ORDINE";
    std::string dateField = "DAT_ORD";
    std::string party = "C";
};

struct DocumentProfile {
    std::string program;      // the screen's routine ("pr41"): message titles
    std::string header;       // header table, key year + number on its tag 1
    std::string rows;         // row table, key year + number + STR(ITEM,3,0) on its tag 1
    std::string yearField;    // the key fields, the same names in header and rows
    std::string numberField;
    std::string dateField;    // the document date of the header
    std::string zz;           // movement document kind (Q_MOVMAG ZZ)
    std::string warehouseField = "NMAG";  // the header's warehouse, which the movements take

    // A kind without a header record (the till receipt): every row carries the
    // document's date, party code and causal (dateField, CODICE, COD_VEN), the
    // party kind is "C" and the warehouse the company's. header and rows then
    // name the same table.
    bool headerless = false;

    // Numbering: the header table of the kind sharing the counter when the
    // company's CNFATT is "S" (empty: none), with its key fields.
    std::string sharedCounter;
    std::string sharedYearField;
    std::string sharedNumberField;
    // The company's invoice series (SERIEFT) leads the number; false: the
    // year's numbers run in one sequence of six digits.
    bool numberedInSeries = true;
    bool typedPastEndFollows = false;  // a typed number past every key on file becomes the year's next one

    // Running totals: the rounding of the screen's strip and its band.
    const RoundingProfile* screenTotals = nullptr;
    TotalsBand band = TotalsBand::Invoice;

    // Header rules: the field that takes the sales causal's description, and
    // whether the customer's block brings its destination, carrier and
    // delivery terms too (the accompanying invoice's).
    std::string causalTextField = "TRASPOR";
    bool shippingBlock = false;

    // Row rules.
    bool rowAccounting = false;         // the per-row accounting form when the company posts to accounting
    bool completeArticleAfterF2 = true; // leaving the article cell after the lookup key still completes the row
    bool commentRowVat = false;         // a changed price of a comment row sets or clears its VAT code
    bool rowTypeRefusedOnEsc = false;   // the row-type cell is refused when its pick list is left with Esc
    RowPricing pricing = RowPricing::Sales;
    std::string rowPartyType;           // the party type whose prices the rows take (empty: the header's TIPO)
    bool rowUnitKept = false;           // a row's own unit stays; the article's goes only into a blank one
    bool minimumCheck = true;           // the minimum invoiceable warning on article, quantity and price
    bool rowPricesWithVat = false;      // an article row takes the prices with VAT (PREZZOI) of list and article

    // Stock posting and order fulfilment.
    bool postsOnlyWithMagasn = false;   // only a header whose MAGASN is "S" posts its rows and fulfils orders
    bool movesAtListPrice = false;      // a movement's price is the article's list price (rows priced with VAT)

    // The orders of the import wizard's "ORDINE" source and of the fulfilment.
    OrderTables orders;

    // The import wizard (import_wizard.hpp).
    struct Wizard {
        // Where rows come from besides customer orders (ctx.IsOrdine): quotes
        // and proformas for the sales kinds, sales invoices for quotes.
        enum class Other { Quotes, Invoices } other = Other::Quotes;
        // Each source document's rows follow a comment row naming it, the
        // import ends with a row of dashes and ORD_OP records the source.
        bool sourceComments = true;
        std::string prefix;  // "PR41": the program the wizard serves (its titles read "Importazione")
        // The header fields the chosen customer fills, in order: {header field, Q_CLIENT field}.
        std::vector<std::pair<std::string, std::string>> customerFields;
        bool sourceTrimmed = true;   // "Nessun " + the source in lower case with its blanks cut (false: as stored)
        bool pricesWithVat = false;  // an imported price becomes a price with VAT (prices of receipts include it)
        // The party of step 1: its label, the line of the steps' list, the text when it is not on file.
        std::string partyLabel = "Cliente";
        std::string partyStep = "1) Scelta del cliente;";
        std::string partyMissing = "Cliente inesistente.";
        // The comment row before an order's rows: this word, year "/" number " Del " and the order's
        // date, as dd/mm/yyyy when orderDateSlashed, else in the run-time date format.
        std::string orderComment = "Ordine ";
        bool orderDateSlashed = false;
        bool rateFromOrder = false;  // an imported order row keeps its own CAMBIO (else the document's rate)
    } wizard;

    // Duplication (duplication.hpp).
    struct Copy {
        std::string lookup;    // the lookup entry of the pick list of documents ("annofat")
        std::string title;     // the question's title ("Duplica Fattura")
        std::string question;  // the question before year "/" number "?" ("Vuoi duplicare la fattura n. ")
    } copy;
};

} // namespace documents
