#pragma once
// The electronic invoice of one saved sales invoice, in the XML layout 1.2.2 of
// the revenue agency: to a public body (format FPA12, the customer's PA_ID
// of six characters as the recipient's office code) or to any other customer
// (format FPR12, PA_ID blank, recipient code "0000000": the exchange system
// delivers to the customer's own registered address; "XXXXXXX" for a customer
// abroad). The document is built from a PaInvoice, read from the tables, and
// the PaEntry the export screen asks for; its texts are cleaned of control
// characters, converted from the tables' code page to UTF-8 and escaped by
// the XML writer.
//
// Every amount is the document's own (documents::documentAmounts over every
// row, as it is stored and posted), in the home currency, so the file states
// what the books hold: every row with a price gives a line (a quantity of 0
// counting as 1 and not written), and so does every article row given free
// (a quantity at price 0), with its amount as PrezzoTotale and each of its
// discounts as the amount per unit the books took (the last one carrying the
// rounding), so that the exchange system's line control, unit price less
// discounts times quantity, finds PrezzoTotale to within a cent. A return
// (of negative quantity) is a positive quantity at a negative price; each
// discount or markup is written as its amount, never negative, with the type
// that gives its direction on the price written (a discount of a return
// raises the negative price: a markup). The row's further texts follow its
// description; its serial numbers are a management datum "MATRICOLA". The
// collection and transport charges follow as lines of their own at the codes
// they were counted under. Each VAT code gives a summary of its lines, the
// contribution included under its code (written as the fund's block, with or
// without a withholding; the separate pension scheme's "TC22" withheld with
// the fees); the document total is their sum with the VAT. The stamp duty an
// invoice charges (its rows of code "E15") is declared as such. An invoice
// made from transport documents names them, each with its lines where there
// are several, and is a deferred invoice (TD24) when one was dated before it.
//
// A zero rate carries its nature (zeroRateNature): what the firm states for
// the code in the settings store (category NATURAIVA, the code as key, the
// nature as value: README.md) when it is a nature in force; otherwise what
// the code's reference (its description) states, where it names one nature.
// A code whose reference names no nature is exempt (N4) when marked so
// (ESENTE "S"); any other, and a code the VAT table lacks, is missing data:
// the file is not made until the firm states it. A supply under a letter of intent (N3.5) names the letter's
// protocol and date, read from the invoice's exemption lines.
//
// The customer is named by its VAT number as IdFiscaleIVA, in the country of
// its prefix (an Italian one without it), and by its fiscal code as
// CodiceFiscale, each where the record has one (a customer abroad by its VAT
// number alone, with the postcode "00000" unless its own has five digits and
// no province; one without a VAT number, a private person, by its country, its
// prefix typed alone or its NAZIONE, and the code kForeignWithoutVat). A credit
// note whose rows name the invoice it corrects names it (DatiFattureCollegate).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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
    std::string natura;   // a zero rate's nature (zeroRateNature); "" when it cannot be told
    bool known = true;    // false for a code the table lacks (no rate, no nature: missing data)
};

// One line of the file: a row with a price or given free, or a charge.
struct PaLine {
    int number = 0;
    std::string descriz;  // the description and the row's further texts, trimmed and joined by blanks
    std::string n_serie;  // the row's serial numbers, trimmed
    double quantit = 0, prezzo = 0, sconto = 0, sconto1 = 0, sconto2 = 0, cambio = 0;
    PaVatCode vat;
    double amount = 0;      // the amount the document's amounts gave it (PrezzoTotale)
    bool withheld = false;  // in the withholding's base
};

// A transport document the invoice was made from (Q_FATBOL), with the lines
// of its rows (those after its comment row "DDT N." or "D.D.T. "), in order.
struct PaTransport {
    std::string num_bol;
    base::Date dat_bol;
    std::vector<int> lines;
};

// A letter of intent: the protocol of its receipt (17 digits, "-" or "/",
// 6 digits) and the receipt's date.
struct IntentLetter {
    std::string protocol;
    base::Date date;
};

// One summary of the file: a VAT code of the document's amounts.
struct PaSummary {
    PaVatCode vat;
    double taxable = 0, tax = 0;
};

// The invoice a credit note corrects, as its rows name it.
struct CorrectedInvoice {
    std::string number;  // as written ("000012", "2026/12")
    base::Date date;     // empty when the rows give none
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
    std::vector<PaTransport> transport;  // the transport documents invoiced, in key order
    std::optional<IntentLetter> intent;  // the letter of intent of the exemption lines, if any
    std::optional<CorrectedInvoice> corrected;  // a credit note's invoice, as its rows name it
    double advance = 0;    // the advance paid on the invoice's date (its due rows of TIPOP "A")
    base::Date advanceDate;
};

// What the customer is still to pay on the file: the total less the
// withholding, under split payment (where it is allowed) less the VAT, and
// less the advance paid.
double amountToPay(const PaInvoice& inv, bool splitPayment);

// The invoice a text names ("Storno fattura n. 000012 del 10/03/2026", "Rif.
// ft. 2026/12"): the number after "fatt..." or "ft", letters, digits and "/"
// (20 at most), and the first date after it; nullopt without a number.
std::optional<CorrectedInvoice> correctedInvoice(std::string_view text);
// The number of the corrected invoice as the exchange system knows it, the
// Numero its own file was sent with (year + number of six digits,
// "2026000003"): a number of digits alone ("000003", "3") in the year of its
// date, or of `year` (the credit note's) without one; "2026/3" and "3/2026"
// in the year written. Any other text stays as written.
std::string exchangeNumber(const CorrectedInvoice& c, const std::string& year);

// Whether a supply of zero-rate nature `nature` owes the stamp duty on an
// invoice over 77.47: the exclusions (N1), the supplies not subject (N2.1,
// N2.2), the non-taxable ones other than the exports and intra-EU supplies
// of goods and San Marino (N3.4, N3.5, N3.6) and the exemptions (N4); not
// N3.1, N3.2, N3.3, the margin scheme N5, the reverse charges N6.x nor N7.
bool owesStamp(std::string_view nature);
// The stamp duty an invoice owes and does not charge: the sum of its
// supplies whose nature owes it (owesStamp), every such nature together,
// when it passes 77.47 and no row of the stamp code "E15" is on the invoice;
// 0 otherwise.
double unchargedStampBase(const PaInvoice& inv);
inline constexpr double kStampThreshold = 77.47;

// The VAT identity a customer abroad without a VAT number is written with:
// its country and this code, which the exchange system does not check.
inline constexpr const char* kForeignWithoutVat = "99999999999";

// A VAT number as the file writes it: its country and its code, with
// blanks, dots and dashes left out.
struct VatIdentity {
    std::string country, code;
};
// The country of a VAT number from its prefix: two letters (the ISO code;
// Greece's "EL" written "GR"), or "CHE" for Switzerland, whose trailing
// "MWST", "TVA" or "IVA" is left out; without a prefix the country is
// `nation` (the customer's NAZIONE where the table has one), IT when blank.
VatIdentity vatIdentity(std::string_view typed, std::string_view nation = {});
// Whether the identity can stand in the file and in a file name: an Italian
// code of 11 digits, a foreign one of letters and digits (28 at most).
bool validVatIdentity(const VatIdentity& v);
// The customer's identity: its VAT number (COD_FIS) in the country of its
// prefix; a customer without one is in the country of its NAZIONE, if any.
// A COD_FIS of the shape of an Italian fiscal code is no VAT number.
VatIdentity customerIdentity(const FieldValues& customer);
// True for a customer whose identity is of a country other than Italy.
bool foreignCustomer(const PaInvoice& inv);

// What the reference of a VAT code (its description) says of its nature: the
// nature of every article it cites, of the layout's list in force (art. 15
// N1; art. 7 to 7-septies N2.1, 7-octies N7; art. 8 c.1 lett. a and b N3.1,
// lett. c N3.5; art. 8-bis and 9 N3.4; art. 41 N3.2; art. 71 N3.3; art. 72
// N3.6; art. 10 N4; art. 74-ter N5; art. 17 c.5 N6.2, c.6 lett. a N6.3,
// a-bis N6.4, a-ter N6.7, b N6.5, c N6.6, d-bis to d-quater N6.8; art. 74
// c.7 and 8 N6.1), or without one the words it uses: the kind of supply
// (an export N3.1, an intra-EU supply N3.2, San Marino or the Vatican N3.3,
// scrap N6.1, gold and silver N6.2, subcontracted building work N6.3,
// buildings N6.4, mobile phones N6.5, microprocessors N6.6, cleaning and
// demolition N6.7, energy N6.8), a letter of intent N3.5, the margin scheme
// N5, the flat-rate scheme N2.2, an exclusion N1, an exemption N4.
// `ambiguous` when it names several natures or one that needs more than it
// says (art. 8 without its letter, a reverse charge without its case, "non
// imponibile" or "non soggetto" alone), and when words name services
// ("servizi", "prestazioni") with the destination of goods (an export, an
// intra-EU supply, San Marino or the Vatican: services of art. 7-ter or 9) or
// an exemption ("esente", "esenzione", or `exempt`, the code's ESENTE mark)
// beside goods of a reverse charge (the buildings and the gold art. 10
// exempts).
struct NatureReading {
    std::string nature;  // "" when it names none or is ambiguous
    bool ambiguous = false;
};
NatureReading natureOfReference(std::string_view reference, bool exempt = false);
// Whether `code` is a nature the exchange system takes today (not the bare
// N2, N3 and N6 of before 2021).
bool natureInForce(std::string_view code);
// The nature of a zero-rate code: N1 for the stamp code "E15"; what the firm
// states (`stated`, its settings row) when it is a nature in force; else what
// its reference states (natureOfReference, with the code's ESENTE mark);
// else, for a reference that names no nature and no statement of the firm,
// N4 for a code marked exempt; "" for any other (a statement that is no
// nature in force is refused), and when the reference is ambiguous.
std::string zeroRateNature(const PaVatCode& v, std::string_view stated);
// The settings store's category of the natures the firm states, one row a
// VAT code (the code as key, trailing blanks left out).
inline constexpr const char* kNatureCategory = "NATURAIVA";

// The letter of intent named in the invoice's exemption lines (ESE1 to ESE3
// joined): its protocol, and the first date after it (else the last before
// it), day, month and year parted by "/", "-" or ".", the year of four digits
// or two; nullopt without both.
std::optional<IntentLetter> intentLetter(std::string_view notes);

// Where the postcode and town of a town field stand: the postcode in its
// first five characters when they begin with a number other than 0, the town
// after it; else no postcode (five blanks) and the whole field as the town.
struct TownField {
    std::string cap, comune;
};
TownField splitTown(const std::string& field);

// Whether the invoice may be under split payment: not when it carries a
// withholding, since fees subject to one are left out of split payment (the
// public body pays the VAT to the professional: art. 17-ter c. 1-sexies DPR
// 633/72, from 14 July 2018).
bool splitPaymentAllowed(const PaInvoice& inv);

// True for a public body: the customer's PA_ID, trimmed, has six characters.
bool toPublicBody(const PaInvoice& inv);

// The missing data of the invoice, each text followed by ";" (the lines of
// the message "DATI MANCANTI:;;"); "" when nothing is missing. Beside the
// fields left blank (every one the layout requires: the customer's and the
// firm's names, the invoice's date, a transport document's number and date
// among them): an Italian customer's VAT number that is not one, a zero rate
// whose nature cannot be told, a letter of intent without its protocol and
// date.
std::string paMissingData(const PaInvoice& inv);

// The file name: the country and code of the firm's VAT number ("IT" +
// 11 digits, the prefix "IT" not doubled) + "_" + pa_num + ".xml"; "" when
// the VAT number or the progressive is not valid, so that nothing typed in a
// table can name a file elsewhere.
std::string paFileName(const PaInvoice& inv, const std::string& pa_num);

// A progressive the file name can carry: one to five letters and digits.
bool validProgressive(const std::string& pa_num);

// The document (UTF-8, lines ending in CR LF but the last). An advance paid
// is a payment of its own (TP03, at its date) before the instalments, which
// are the due rows without it and sum to what is left. Under split
// payment (esig_iva "S") the instalments of TP01 are the due rows less their
// part of the VAT, which the public body pays to the State; an invoice with a
// withholding is never under split payment (splitPaymentAllowed): its VAT is
// written as due at once.
std::string fatturaPA(const PaInvoice& inv, const PaEntry& entry);

// What is wrong with a written document, "" when nothing: it must read back
// as well-formed XML and, when `schemaFile` is not "", be valid against it.
// The schema and the signature's schema beside it are read here through the
// one open and validated from their bytes (the library opens nothing of its
// own); one that cannot be read or is not the published file (known by its
// digest: nothing else is parsed as the schema) says so in the text
// returned, which then begins with "lo schema".
std::string paDocumentFault(const std::string& xml, const std::string& schemaFile);

// The layout's schema in force where the site keeps it: the plain file in
// `folder` (the folder of the files) under the publisher's name of the
// schema (Schema_del_file_xml_FatturaPA_v1.2.2.xsd, or with "versione_" for
// "v"; letters in either case) whose bytes are the published ones (beside
// it the signature's schema it imports, xmldsig-core-schema.xsd); no other
// file of the folder is looked at. "" when there is none, and the documents
// are then only read back; paUncheckedReason says why ("manca lo schema
// ...", "... non e' un file ordinario", "... non e' quello pubblicato").
std::string paSchemaFile(const std::filesystem::path& folder);
std::string paUncheckedReason(const std::filesystem::path& folder);

// Reads the invoice annofat + num_fat with its customer, causal, rows, VAT
// codes (their natures stated in the settings store), payment term, due rows
// and transport documents from the tables (opened through GSelect); nullopt
// when a table is missing or the invoice is not there. The rows of the
// invoice come from its first whatever its number.
std::optional<PaInvoice> readPaInvoice(const std::string& annofat, const std::string& num_fat);

} // namespace sales::prints
