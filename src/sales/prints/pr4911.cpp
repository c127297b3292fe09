// pr4911: sales invoices printed on the invoice-receipt form, from a form of
// its own that asks for the year and the range of numbers.
#include "sales/prints/pr4911.hpp"

#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "sales/prints/layouts.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/print_dialog.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"

namespace sales::prints {
namespace {

void heading(const DocumentSheet& s, int pagx) {
    const FieldValues& inv = s.header;
    Line::down(0).at(40, inv.text("TIPO") + " " + inv.text("CODICE"));
    // The tax code only on the first page.
    partyLines(s, 40, "", pagx == 1);
    Line::down(5).at(57, date10(inv.date("DAT_FAT"))).at(68, inv.text("NUM_FAT")).at(78, two(pagx));
    Line::down(2)
        .at(5, inv.text("COD_AGE"))
        .at(9, inv.text("ORDINE"))
        .at(16, orderDate(inv.date("DATAOR"), base::Date::fromYmd(1990, 1, 1)))
        .at(33, s.customer.text("COD_FIS"))
        .at(64, base::Left(inv.text("TRASPOR"), 16));
    Line::down(2).at(0, inv.text("COD_PAG")).at(5, s.des_pag).at(51, base::Left(inv.text("BANAPPO"), 28));
    Line::down(3).code(print::Cond_ON);
}

void rowLine(const SheetRow& r) {
    Line l = Line::down();
    l.at(0, base::StrZero(r.item, 3)).at(3, r.tiporeg).at(5, r.cod_art).at(31, r.descriz).at(68, r.unimis);
    l.at(74, nz(r.quantit, "@E 9999999.999")).at(95, nz(r.prezzo, "@E 9999999999.999")).at(110, nz(r.sconto, "@E 99.99"));
    if (r.sconto1 != 0) l.at(115, "+" + pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(121, "+" + pic(r.sconto2, "@E 99"));
    // The amount with its VAT.
    l.at(125, nz(r.imptot + documents::vatUnrounded(r.imptot, r.ali_iva), "@E 9999999999.999")).at(140, r.cod_iva);
    for (const std::string* t : {&r.descri2, &r.des_agg})
        if (!base::Trim(*t).empty()) Line::down().at(31, *t);
}

void foot(const DocumentSheet& s) {
    const documents::DocumentTotals& t = s.totals;
    const char* p = "@E 9999999.99";
    leaveRows(50);
    Line::down().at(27, pic(t.scotot, p));
    rateBoxesAndNotes(s, {5, "@E 99999999.99"}, 17, {24, p}, false);
    Line::down(2).at(4, pic(t.totf, p)).at(18, pic(t.ivaf, p)).at(32, pic(t.tot00, p)).at(59, pic(t.tot99, "@E 99.99"));
    Line::down(2).at(68, pic(t.grandTotal(), "@E 99999999.99"));
    // The amounts are in euro: the euro total is the invoice total.
    Line::down().at(54, "Totale Euro:").at(66, pic(t.grandTotal(), "@E 99,999,999.99"));
}

} // namespace

void pr4911_layout(InvoiceRange& range) {
    SheetReader reader(documents::kDocumentAmounts, invoiceSource());
    if (!reader.ok()) return;
    TextRun run(companyHeading(reader.company(), false));
    if (!run.ok()) return;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        run.newPage();
        print::Norm_ON();
        heading(s, 1);
        rowPages(
            run, s, 47, true,
            [](const SheetRow& r) {
                if (r.counted) rowLine(r);
            },
            [&](int page) { heading(s, page); });
        dueDates(s, 3, 0, "@E 99999999.99");
        foot(s);
        transportRefs(s, 7, 1, RefText::Full);
        print::Norm_ON();
    });
}

void pr4911() {
    macro::PrivateScope scope;
    const DocumentKey last = lastDocument("Q_FATTUR", "ANNOFAT", "NUM_FAT");
    const std::string year = last.year, first = last.number;
    scope.declare("annofat", year);
    scope.declare("num_fat1", first);
    scope.declare("num_faz", std::string(6, '9'));
    scope.declare("num_fat", first);
    scope.declare("tasto", 0);

    ui::GForm("Stampa fattura ricevuta fiscale", 10, 50, "C");
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        const auto field = [&](int row, int labelEnd, const char* label, const char* var, const char* picture,
                               get::GetBlock valid) {
            ui::GSay(row, labelEnd, base::Value(label), {.justy = 1});
            get::addGet(list, row, labelEnd + 1, get::varByName(var), std::string("m->") + var, picture, valid);
        };
        field(2, 12, "Anno", "annofat", "9999", {});
        ui::GetSet("...", list);
        field(4, 12, "Da numero", "num_fat1", "@K 999999", [](get::Get&) { return ui::riempi(); });
        field(4, 36, "A numero", "num_faz", "@K 999999", [](get::Get&) { return ui::riempi(); });
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        ui::Getframe(list);
        ui::READMODAL(list);
        int key = event::LastAppEvent().code;
        if (key == event::E_CLOSE) key = event::K_ESC;
        macro::assignVariable("tasto", key);
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;

        print::put("sys_model", "printer");
        print::put("sys_prn", "lpt1");
        if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) continue;
        InvoiceRange range{print::text("annofat"), print::text("num_fat1"), print::text("num_faz")};
        ui::StincON();
        pr4911_layout(range);
        macro::assignVariable("num_fat", range.num_fat);
        print::PrnEject();
        print::PrintOff();
        print::closePrintOutput();
        ui::StincOFF();
    }
    ui::GForm();
    // The Esc that left the form goes on to whatever has the focus next.
    event::PostAppEvent(event::K_ESC);
}

} // namespace sales::prints
