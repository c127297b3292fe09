// The article import art_excel from a workbook.
#include "masters/art_excel.hpp"

#include <string>

#include "masters/article.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/workbook_reader.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "shell/gauge.hpp"
#include "shell/menu_rights.hpp"
#include "shell/startup.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {
namespace {

// Heads every message box of the import, whether it ends well, is refused or fails.
constexpr const char* kTitle = "Importazione Articoli Excel";
// Characters of the sheet's description that DESCRIZ takes; what lies beyond goes to DESCRI2.
constexpr int kDescrizWidth = 34;

// SCONTO by the discount class, the first character of column Q (compared
// exactly: a lower-case letter is a class of its own, worth 0).
double discountOfClass(const std::string& cls) {
    if (cls.empty()) return 0;
    // A table, not a progression: L gives 26, less than the 28 of G, so a new class needs its own
    // case.
    switch (cls[0]) {
    case 'B': return 5;
    case 'C': return 10;
    case 'D': return 13;
    case 'E': return 19;
    case 'F': return 24;
    case 'G': return 28;
    case 'H': return 30;
    case 'L': return 26;
    default: return 0;
    }
}

// Sheet text is UTF-8 and becomes code page 858, one byte per character, so the widths cut later
// count characters.
std::string cellText(const devices::WorkbookCell& c) {
    switch (c.kind) {
    case devices::WorkbookCell::Kind::Empty: return {};
    case devices::WorkbookCell::Kind::Logical: return c.number != 0 ? "T" : "F";
    case devices::WorkbookCell::Kind::Number: return base::NumberText(c.number);
    default: return base::utf8ToCp858(c.text);
    }
}

// Writes the mapped fields of sheet row `row` into the current article.
void importRow(table::WorkArea& a, const devices::WorkbookSheet& xls, int row) {
    // A description of 40 characters puts 34 in DESCRIZ and the last 6, from position 35, in
    // DESCRI2.
    const std::string descr = excel_get(xls, row, 5).text();
    a.fieldPut("DESCRIZ", base::Left(descr, kDescrizWidth));
    if (static_cast<int>(descr.size()) > kDescrizWidth) a.fieldPut("DESCRI2", base::Substr(descr, kDescrizWidth + 1));
    a.fieldPut("UNIMIS", excel_get(xls, row, 10));
    double price = excel_get(xls, row, 16, 'N').number();
    // Column M stands in when column P gives 0, which an empty cell does too.
    if (price == 0) price = excel_get(xls, row, 13, 'N').number();
    // Rounding comes before the derived fields, so that they follow from the price the record
    // holds.
    price = base::Round(price, 4);  // as PREZZO stores it
    const double factor = excel_get(xls, row, 12, 'N').number();
    a.fieldPut("PREZZO", price);
    a.fieldPut("COD_IVA", "22");
    // The 1.22 goes with the VAT code 22 written above, so the two change together. A price of 10
    // gives 12.2.
    a.fieldPut("PREZZOI", base::Round(price * 1.22, 4));
    a.fieldPut("SCONTO3", 50.0);
    a.fieldPut("SCONTO4", 3.0);
    // The factors 0.5 and 0.97 are the discounts of 50 and 3 just stored, taken one after the
    // other: a price of 10 costs 4.85.
    a.fieldPut("COSTO", base::Round(price * 0.5 * 0.97, 4));
    // Without a factor in column L, MINFATT is left alone: an article already there keeps its old
    // value.
    if (factor != 0) a.fieldPut("MINFATT", base::Round(price * factor, 4));
    a.fieldPut("SCONTO", discountOfClass(base::Left(excel_get(xls, row, 17).text(), 1)));
    a.fieldPut("SERIAL", excel_get(xls, row, 19));
    a.fieldPut("PESO", excel_get(xls, row, 24, 'N'));
}

// Selects the area first, since unlock and close act on the current one. Does nothing when the
// table is not open, so each way out of the import can call it.
void closeArticles() {
    if (table::area("Q_ARTICO")) {
        table::select("Q_ARTICO");
        table::current()->unlock();
        table::closeArea();
    }
}

} // namespace

base::Value excel_get(const devices::WorkbookSheet& oXls, int nRow, int nCol, char cType) {
    const devices::WorkbookCell& cell = oXls.cell(nRow, nCol);
    // A number wanted as a number is taken as it is: its text form would
    // lose digits or take an exponent that VAL stops at.
    if (cType == 'N' && cell.kind == devices::WorkbookCell::Kind::Number) return cell.number;
    std::string text = cellText(cell);
    switch (cType) {
    // A decimal comma typed as text is read too: "12,50" becomes "12.50", then 12.5.
    case 'N': return base::Val(base::Strtran(text, ",", "."));
    case 'D': return base::Ctod(text);
    case 'L': return !base::Alltrim(text).empty();
    default: return text;
    }
}

bool art_excel() {
    if (ui::sysLiv() >= 3) {
        ui::Msg(kTitle, "Privilegi insufficienti.", "K", "!");
        return true;
    }
    window::FileDialogRequest req;
    req.title = "Apri l'archivio..";
    req.filters = {{"File Excel", {"*.XLSX"}}};
    req.folder = shell::sysPath();
    const auto file = window::FileDialog(req);
    if (!file) return true;

    // Opened only once a file is chosen, so a cancelled dialog never touches the table.
    if (!ui::NetFunz("XUSE Q_ARTICO")) return true;
    table::WorkArea& a = *table::current();
    // The seek in the loop looks for article codes, so this order must stay current until the
    // import ends.
    a.setOrder(kArticleByCode);
    a.goTop();

    std::string error;
    const auto sheet = devices::WorkbookSheet::openFirst(*file, &error);
    if (!sheet) {
        // The table is already open here and must be released before the message waits for the
        // user.
        closeArticles();
        ui::Msg(kTitle, "Impossibile leggere il file " + base::utf8ToCp858(*file) + ";" + base::utf8ToCp858(error) +
                            ";;Nessun articolo e' stato importato.",
                "K", "X");
        return true;
    }

    shell::GaugeGuard gauge("Importazione Articoli");
    // The loop has no last row of its own: a blank column A, Esc or a failed append ends it. Rows
    // written before that stay written.
    for (int row = 2;; ++row) {
        // Every row takes what is queued; the first row and every 100th also
        // let the windowing system deliver its input (at most 1/100 s).
        const event::Event e = event::AppEvent(row == 2 || row % 100 == 0 ? 0.01 : 0.0);
        if (e.code == event::K_ESC) {
            ui::Msg(kTitle, "Importazione Interrotta dall'utente.", "K", "!");
            break;
        }
        // Taken as text, so a code typed as a number works too: the cell 123 gives "123".
        const std::string code = excel_get(*sheet, row, 1).text();
        if (base::Alltrim(code).empty()) {
            ui::Msg(kTitle, "Importazione Completata.", "K", "I");
            break;
        }
        // Padded to the full width of COD_ART, the form in which the code is both sought and
        // stored.
        const std::string key = base::Padr(code, kArticleCodeWidth);
        // A code already there is updated in place, so when two rows carry the same code the later
        // one wins. On either path the article's record is current when importRow writes.
        if (!a.seek(key, false)) {
            if (!a.appendBlank()) {
                ui::Msg(kTitle, "Impossibile aggiungere l'articolo " + base::Trim(key) + ".", "K", "X");
                break;
            }
            a.fieldPut("COD_ART", key);
        }
        if (row % 100 == 0) shell::Gauge2("Riga n. :" + base::Str(row, 8, 0));
        importRow(a, *sheet, row);
    }
    // Every break of the loop arrives here, so the table is closed however the import ended.
    closeArticles();
    gauge.close();
    return true;
}

} // namespace masters
