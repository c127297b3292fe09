// The table editor's file information, its print, and the print of the table
// as a grid of the fields the user marks.
#include "admin/dbf_edit.hpp"
#include "admin/dbf_edit_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/private_table.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/dbf2xpr.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

using base::Value;

constexpr const char* kCrlf = "\r\n";

std::string n9(double n) { return base::Str(n, 9, 0); }

} // namespace

std::string infoText(table::WorkArea& w, const std::string& cFile) {
    const std::uint32_t rec = w.recNo();
    std::uint32_t visible = 0;
    for (w.goTop(); !w.eof(); w.skip(1)) ++visible;
    w.goTo(rec);
    std::vector<std::string> lines{"Info file " + cFile, "",
                                   "Totale Record  : " + n9(w.recCount()),
                                   "Record Visibili: " + n9(visible),
                                   "Record corrente: " + n9(rec), "",
                                   "Numero indici  : " + n9(w.orderCount())};
    if (w.orderCount() > 0) lines.push_back("  N Tag        Chiave");
    for (int n = 1; n <= w.orderCount(); ++n)
        lines.push_back(base::Str(n, 3, 0) + " " + base::Padr(w.orderName(n), 11) + w.orderKey(n));
    lines.push_back("");
    lines.push_back("Dati record corrente");
    lines.push_back("  N Campo      Valore");
    for (int n = 1; n <= w.fieldCount(); ++n)
    {
        // A number as its field holds it, with the field's decimals.
        const table::FieldDef& f = w.field(n);
        const base::Value v = w.fieldGet(n);
        const std::string shown = f.type == 'N' ? base::Str(v.number(), f.length, f.decimals) : base::Transform(v, "");
        lines.push_back(base::Str(n, 3, 0) + " " + base::Padr(f.name, 11) + shown);
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += kCrlf;
        text += lines[i];
    }
    return text;
}

bool DbfEdit_Info(const std::string& cFile) {
    table::WorkArea* w = table::current();
    if (!w) return true;
    macro::PrivateScope scope;
    ui::ElincON();
    const std::string memo = infoText(*w, cFile);
    ui::Elincoff();
    scope.declare("cMemo", Value(memo));
    ui::GForm("Info File " + cFile, 30, 83, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view("dbfedit"), std::string_view("Mini Editor DB"), std::string_view("DbfEdit_I"));
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::GetMemo(list, 1, 1, f.MaxRow() - 4, f.MaxCol() - 2, memo, "N");
    ui::PBUTT("exit");
    ui::PBUTT("stampa");
    // The print key prints the text and leaves the form open.
    event::ScopedBinding print(event::K_F9, [](const Value&, const Value&, event::EventTarget*) {
        print::GStampa("DbfEdit_I_st", 1, 1, 0, 1, 1);
        return Value();
    });
    ui::GRead(list);
    ui::GForm();
    return true;
}

bool DbfEdit_I_st() {
    const Value* memo = macro::findVariable("cMemo");
    const std::vector<std::string> lines = ui::Memo2array(memo && memo->isText() ? memo->text() : std::string(), 90);
    if (lines.empty()) {
        ui::Msg("Stampa", "Non c'e' nulla da stampare!", "K", "X");
        return false;
    }
    if (!print::Stampa_ON(std::string("Stampa Info"))) return false;
    const std::string pFont = print::text("prn_pFont", "Verdana"), cFont = print::text("prn_cFont", "Lucida Console");
    const double alt = ui::sysAlt();
    const int maxRow = std::max(5, ui::prnMaxRow()), maxCol = ui::prnMaxCol();
    // Each page holds its heading band (rows 1 to 3), the lines from row 4 and
    // the footer on the last row.
    const int perPage = std::max(1, maxRow - 4);
    int page = 0, row = 4;
    const int count = static_cast<int>(lines.size());
    for (int n = 3; n <= count; ++n) {
        if ((n - 3) % perPage == 0) {
            if (page) print::NewPage();
            ++page;
            const int onPage = std::min(perPage, count - n + 1);
            ui::XBox(1, 0, onPage + 4, maxCol, 5, false);  // a row below the last line
            ui::XBox(1, 0, 3, maxCol, 5, true);
            ui::GSay(2, maxCol / 2.0, Value(base::Alltrim(lines[0])),
                     {.justy = 0, .sfont = pFont, .gr = alt, .cType = std::string("B")});
            ui::GSay(2, maxCol - 2, Value("Pag. " + std::to_string(page)), {.justy = 1, .sfont = pFont, .gr = alt});
            row = 4;
        }
        ui::GSay(row++, 1, Value(lines[static_cast<std::size_t>(n - 1)]), {.sfont = cFont, .gr = alt});
    }
    ui::GSay(maxRow, 1, Value("Stampato il " + base::Transform(Value(ui::sysData()), "")),
             {.sfont = pFont, .gr = alt / 2});
    print::Stampa_OFF();
    return true;
}

bool DbfEdit_st() {
    table::WorkArea* w = table::current();
    if (!w) return true;
    const int area = w->number();
    const std::string alias = w->alias();
    const std::vector<table::FieldDef> fields = w->layout().fields();
    // The fields to print are marked in a work table of this workstation's
    // own, never under a name of the data folder; it goes when the print ends.
    const std::string work = "TmpSt" + ui::sysUtnr();
    table::PrivateTable table(work);
    if (!table.make({{"X", 'C', 1, 0}, {"CAMPO", 'C', 20, 0}}, {})) {
        table::select(area);
        return true;
    }
    table::select(work);
    table::WorkArea& marks = *table::current();
    for (const table::FieldDef& f : fields) {
        marks.appendBlank();
        marks.fieldPut("X", Value(std::string("X")));
        marks.fieldPut("CAMPO", Value(f.name));
    }
    marks.commit();
    marks.goTop();
    ui::GForm(std::string_view("DBFEDIT_ST"), 20, 28, std::string_view("C"));
    ui::Puli("DN");
    window::Form& form = *ui::currentForm();
    ui::GSay(1, 1, std::string("Campi da stampare:"));
    get::GetList list;
    ui::GetBrowse(list, 3, 1, form.MaxRow() - 4, form.MaxCol() - 4, Value(), std::string("X"));
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list);
    if (key == event::K_PGDN) {
        std::vector<std::string> chosen;
        if (table::WorkArea* m = table::area(work)) {
            const std::uint32_t n = m->recCount();
            for (std::uint32_t rec = 1; rec <= n; ++rec) {
                m->goTo(rec);
                if (m->fieldGet("X").text() == "X") chosen.push_back(base::Trim(m->fieldGet("CAMPO").text()));
            }
        }
        table::select(area);
        if (!chosen.empty() && print::Stampa_ON(alias)) {
            print::Dbf2XprArgs grid;
            grid.cTitolo = alias;
            grid.aCampi = chosen;
            print::DBF2XPR(grid);
            print::Stampa_OFF();
        }
    }
    ui::GForm();
    table::select(area);
    return true;
}

} // namespace admin
