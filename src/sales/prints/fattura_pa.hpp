#pragma once
// The electronic invoice of one saved sales invoice, in the XML layout 1.2.2 of
// the revenue agency: to a public body (format FPA12, the customer's PA_ID
// of six characters as the recipient's office code) or to any other customer
// (format FPR12, PA_ID blank, recipient code "0000000": the exchange system
// delivers to the customer's own registered address). The document is built
// from a PaInvoice, read from the tables, and the PaEntry the export screen
// asks for; its texts are cleaned of control characters, converted from the
// tables' code page to UTF-8 and escaped by the XML writer.
//
// Every amount is the document's own (documents::documentAmounts over every
// row, as it is stored and posted), in the home currency, so the file states
// what the books hold: every row with a price gives a line (a quantity of 0
// counting as 1 and not written), with its amount as PrezzoTotale and each of
// its discounts as the amount per unit the books took (the last one carrying
// the rounding), so that the exchange system's line control, unit price less
// discounts times quantity, finds PrezzoTotale to within a cent (a return, of
// negative quantity, as a positive quantity at a negative price); the collection and transport charges follow
// as lines of their own at the codes they were counted under. Each VAT code
// gives a summary of its lines, the contribution included under its code
// (written as the fund's block, with or without a withholding); the document
// total is their sum with the VAT. A zero rate carries its nature: "N1" for
// the stamp-duty code "E15" (excluded), "N4" for a code marked exempt (ESENTE
// "S"), "N2.2" (not subject, other cases) for any other. The customer is
// named by its VAT number as IdFiscaleIVA and by its fiscal code as
// CodiceFiscale, each where the record has one.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "sales/prints/page_engine.hpp"

namespace sales::prints {

// What the user types on the export screen (texts at their field widths).
struct PaEntry {
    std::string annofat, num_fat;     // the invoice, 4 and 6 characters
    std::string IdDocumento;          // 20
    base::Date DataDocumento;
    std::string CodiceCUP, CodiceCIG; // 15 each, the CUP may be blank
    std::string cond_pagam;           // an entry of aCondPagam ("TP01 - ...")
    std::string mod_pagam;            // an entry of aModPagam ("MP05 - ...")
    std::string esig_iva;             // an entry of aEsigIva ("IMMEDIATA" ...)
    double imp_pagam = 0;             // amount to pay
    base::Date scad_pagam;            // its due date
    double totfatt = 0;               // the invoice total
    std::string pa_num;               // the file progressive, 5 characters
    std::string iban;                 // the firm's account for a bank transfer, else ""
};

// A VAT code as the file reads it.
struct PaVatCode {
    std::string cod_iva;  // three characters; blank for a code Q_TABE03 lacks
    double ali_iva = 0;
    std::string des_iva;  // trimmed
    bool esente = false;
};

// One line of the file: a row with a price, or a charge.
struct PaLine {
    int number = 0;
    std::string descriz;  // as stored
    double quantit = 0, prezzo = 0, sconto = 0, sconto1 = 0, sconto2 = 0, cambio = 0;
    PaVatCode vat;
    double amount = 0;      // the amount the document's amounts gave it (PrezzoTotale)
    bool withheld = false;  // in the withholding's base
};

// One summary of the file: a VAT code of the document's amounts.
struct PaSummary {
    PaVatCode vat;
    double taxable = 0, tax = 0;
};

// Everything the file is written from.
struct PaInvoice {
    FieldValues company;   // Q_TABE01
    FieldValues customer;  // the invoice's party in Q_CLIENT
    FieldValues header;    // Q_FATTUR
    std::string ritesn;    // RITESN of the invoice's causal (blank when missing)
    double cassa_iva = 0;  // the rate of the customer's COD_IVA
    std::vector<PaLine> lines;
    std::vector<DueRow> dues;  // the invoice's due rows
    documents::DocumentTotals totals;  // the document's amounts (documents::documentAmounts)
    std::vector<PaSummary> summaries;  // one per code of the amounts with a line or an amount
    PaVatCode contributionVat;         // the code the contribution is counted under
};

// Where the postcode and town of a town field stand: the postcode in its
// first five characters when they begin with a number other than 0, the town
// after it; else no postcode (five blanks) and the whole field as the town.
struct TownField {
    std::string cap, comune;
};
TownField splitTown(const std::string& field);

// True for a public body: the customer's PA_ID, trimmed, has six characters.
bool toPublicBody(const PaInvoice& inv);

// The missing data of the invoice, each text followed by ";" (the lines of
// the message "DATI MANCANTI:;;"); "" when nothing is missing.
std::string paMissingData(const PaInvoice& inv);

// The file name: "IT" + the firm's VAT number + "_" + pa_num + ".xml".
std::string paFileName(const PaInvoice& inv, const std::string& pa_num);

// A progressive the file name can carry: one to five letters and digits.
bool validProgressive(const std::string& pa_num);

// The document (UTF-8, lines ending in CR LF but the last).
std::string fatturaPA(const PaInvoice& inv, const PaEntry& entry);

// What is wrong with a written document, "" when nothing: it must read back
// as well-formed XML and, when `schemaFile` is not "", be valid against it.
std::string paDocumentFault(const std::string& xml, const std::string& schemaFile);

// The layout's schema in force where the site keeps it: the schema file in
// `folder` (the folder of the files), whatever its name, whose root declares
// the layout's namespace and the version 1.2.2 (beside it the signature's
// schema it imports; of several, the first by name); "" when there is none,
// and the documents are then only read back. A schema of an earlier version
// is not used: it refuses the natures in force (N2.2 ...).
std::string paSchemaFile(const std::filesystem::path& folder);

// Reads the invoice annofat + num_fat with its customer, causal, rows, VAT
// codes, payment term and due rows from the tables (opened through GSelect);
// nullopt when a table is missing or the invoice is not there. The rows of
// the invoice come from its first whatever its number.
std::optional<PaInvoice> readPaInvoice(const std::string& annofat, const std::string& num_fat);

} // namespace sales::prints
