#pragma once
// The prints of the documents that travel with the goods or stand for a cash
// sale: the transport document (DDT), the accompanying invoice and the
// receipt. Each kind has a dialog that asks for the document, the transport
// start and the print-form letter, frames the print the letter needs and
// runs its layout; the form shows again after every print, until Esc.
//
// The dialogs hand their choices to the layouts in the variables annobol and
// num_bol (annofac, num_fac; annoric, num_ric, num_faz), datax, orax,
// przddt, stlogo and xemail: a caller that holds variables of these names
// shares them (the entry screens' key forms), otherwise they live for the
// run of the dialog.
#include <functional>

#include "platform/base/value.hpp"
#include "sales/prints/graphic_layouts.hpp"

namespace sales::prints {

// "Stampa documento di trasporto": letters "B", "C", "U", "L" are text
// layouts in the text print frame (printer chosen and tested by the dialog,
// ejected and closed after the layout); "W" and "G" are graphic and choose
// their printer themselves ("G" gets the PDF printer with the Email box).
// Run again from within itself, it returns at once.
void pr44xe();

// What a text layout of the transport document is made of: the company
// heading, the block under it on every page (with its page number), a goods
// row, the line below which a row sends the rest to a new page (also after
// the last row with `afterLast`) and the foot after the last row.
struct DdtTextLayout {
    base::Array heading;
    std::function<void(const DocumentSheet&, int pagx)> top;
    std::function<void(const SheetRow&)> row;
    int limit = 52;
    bool afterLast = true;
    std::function<void(const DocumentSheet&)> foot;
};
// Prints the document of `sel` in the layout `make` gives for the company
// record: nothing at all when it is missing; otherwise the printer output
// on sys_prn, the first page in normal pitch, the goods pages and the foot.
void ddtTextPages(const DdtSelection& sel, const std::function<DdtTextLayout(const FieldValues& company)>& make);

// "C", the transport document on plain paper: company heading with rules,
// destination and consignee side by side, the document lines, the goods
// (with the glazier measures when VETRAI is "S"), and at the foot of the
// last page the transport data, pick-up date and time and two signatures.
// Nothing when the document is missing.
void pr44bxe(const DdtSelection& sel);
// "B", the transport document on the pre-printed continuous form: values
// only, at the form's places; the goods in condensed pitch; on the last
// form the mark of who carries the goods with look, parcels and weight, and
// the three carrier lines with the pick-up date and time.
void pr44axe(const DdtSelection& sel);
// "L", the transport document with unit prices and up to two discounts on
// its pre-printed form (prices whatever PRZDDT says), the full article code,
// the weight in whole units and a one-line carrier block.
void pr44lxe(const DdtSelection& sel);
// "U", the transport document on the single pre-printed form; with przddt
// "S" each row carries its price, discounts, amount and VAT code.
void pr44uxe(const DdtSelection& sel);

// The selection of the accompanying-invoice print dialog.
struct AccompanyingSelection {
    std::string annofac, num_fac;
    base::Date datax;          // transport start date
    std::string orax;          // its time as typed
    std::string stlogo = " ";  // "S": the logo on the graphic print
};

// The selection from the variables annofac, num_fac, datax, orax, stlogo.
AccompanyingSelection accompanyingSelection();

// "Stampa fatture Acc.": the accompanying invoice of the typed year and
// number ("Fattura Inesistente" when there is none) in letter "T" (text, on
// the printer the dialog chooses; an HTML target is refused) or any other
// letter, graphic. pr47xe_menu runs it with sfflg false; with sfflg true (the
// entry screen) the caller's annofac and num_fac are put back at the end.
void pr47xe_menu();
void pr47xe();

// "T", the accompanying invoice on its pre-printed continuous form: the
// company heading, the destination beside the consignee and the document
// lines on every page; the rows in condensed pitch; the due dates; once,
// after the last row, the discounts, the VAT lines, the notes, the totals,
// the transport and the carrier. It opens the printer output on sys_prn and
// ejects and closes it itself. Nothing for a missing invoice or one
// without rows.
void pr47txe(const AccompanyingSelection& sel);
// "G", the accompanying invoice in table style with the transport block,
// the VAT summary and totals, payment and signatures on the last page; VAT
// codes beyond the four the summary box holds go on a page after it. On the
// printer named by `cStampante` (kPdfPrinterName: the PDF file of the job
// "Fatt_accompagn <year>_<number>") or the one the print dialog chooses;
// with `email` the PDF is mailed to the customer. False when no printer was
// chosen or the invoice is missing.
bool pr47xxe(const AccompanyingSelection& sel, std::optional<std::string> cStampante, bool email);

// "Stampa Ricevute fiscali": the receipts of a year from one number to
// another, in letter "G" through the graphic print pr491w (by name, reading
// annoric, num_ric, num_faz, ftric, corrispe and ali_ivat) or otherwise as
// text on the continuous receipt form (pr491_layout). The form shows again
// with "Da numero" where the run ended.
void pr491xe();
// The receipts of `range` (year annofat, numbers num_fat to num_faz, a
// number without receipt skipped), each from a new form: the company
// heading, the customer, the receipt lines, the rows in condensed pitch with
// their VAT-inclusive amounts, the total near the foot. On the output the
// caller has chosen; the caller ejects and closes it.
void pr491_layout(InvoiceRange& range);
// "G" of the receipts: the receipts of annoric from num_ric to num_faz, each
// twice side by side on an A4 sheet, on the printer the print dialog
// chooses (nothing when cancelled); ftric "F" adds the VAT that the total
// holds at the rate ali_ivat, corrispe "S" puts the total in the paid box.
// num_ric ends on the last number of the range.
void pr491w();

} // namespace sales::prints
