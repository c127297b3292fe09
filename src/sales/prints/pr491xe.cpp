// The receipt print dialog "Stampa Ricevute fiscali" and the text print of
// receipts on the continuous receipt form.
#include <string>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "sales/prints/print_dialog.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/transport_prints.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"

namespace sales::prints {
namespace {

using base::Value;

// Lines 9 to 25 of a receipt's first page, or 9 to 26 of a later one: the
// customer, the receipt lines, the payment and bank; condensed pitch after.
void headBlock(const DocumentSheet& s, int pagx) {
    const FieldValues& r = s.header;
    const bool first = pagx == 1;
    const int shift = first ? 0 : 1;
    Line::down(0).at(40, r.text("TIPO") + " " + r.text("CODICE"));
    partyLines(s, 40, "C.Fis. ", first);
    Line::down(5 + shift)
        .at(57 + shift, date10(r.date("DAT_RIC")))
        .at(68 + 2 * shift, r.text("NUM_RIC"))
        .at(78 + 2 * shift, two(pagx));
    Line::down(2)
        .at(5, r.text("COD_AGE"))
        .at(9 + shift, r.text("ORDINE"))
        .at(16 + shift, orderDate(r.date("DATAOR"), base::Date::fromYmd(1990, 1, 1)))
        .at(35 + shift, s.customer.text("COD_FIS"))
        .at(first ? 64 : 68, base::Left(r.text("TRASPOR"), first ? 16 : 14));
    Line pay = Line::down(2).at(0, r.text("COD_PAG")).at(5, s.des_pag);
    if (first) pay.to(50).code(print::Cond_ON);
    pay.at(51, base::Left(r.text("BANAPPO"), 28) + " " + s.abi + " " + s.cab);
    Line::down(3);
    if (!first) print::Cond_ON();
}

void rowLine(const SheetRow& r, int d) {
    Line l = Line::down();
    l.at(0, base::StrZero(r.item, 3)).at(3, r.tiporeg).at(5, base::Left(r.cod_art, 13)).at(24, r.descriz);
    l.at(61, r.unimis).at(67, nz(r.quantit, "@E 9999999.999")).at(88, nz(r.prezzo, pricePicture(d)));
    l.at(99 + d, nz(r.sconto, "@E 99.99"));
    if (r.sconto1 != 0) l.at(104 + d, "+" + pic(r.sconto1, "@E 99.99"));
    if (r.sconto2 != 0) l.at(110 + d, "+" + pic(r.sconto2, "@E 99.99"));
    l.at(117 + d, nz(r.imptot, "@E 9999999999.99"));
    for (const std::string* t : {&r.descri2, &r.des_agg})
        if (!base::Trim(*t).empty()) Line::down().at(24, *t);
}

// The heading of the receipt form: the firm's name in bold, the other lines
// in normal pitch, blank lines when STAMPSN is "N".
base::Array heading(const FieldValues& company) {
    base::Array out = companyHeading(company, false);
    if (company.text("STAMPSN") != "N") out[0] = Value(print::Bold(company.text("DES_DIT")));
    return out;
}

void paint(get::GetList& list) {
    const auto field = [&](int row, int end, const char* text, const char* var, const char* picture,
                           get::GetBlock valid = {}) {
        label(row, end, text);
        get::addGet(list, row, end + 1, get::varByName(var), std::string("m->") + var, picture, std::move(valid));
    };
    const auto riempi = [](get::Get&) { return ui::riempi(); };
    field(1, 12, "Anno", "annoric", "9999");
    ui::GetSet("...", list);
    field(3, 12, "Da numero", "num_ric", "@K 999999", riempi);
    field(3, 32, "A numero", "num_faz", "@K 999999", riempi);
    field(5, 12, "Modulo", "modulo", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({"C", "G"}); });
    text(5, 18, "(C=Modulo Continuo / G=Windows su A4)");
    field(7, 28, "Ricevuta fiscale/Fattura", "ftric", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({"R", "F"}); });
    field(7, 52, "Codice Iva per Fattura", "cod_iva", "");
    ui::GetSet("...", list);
    field(9, 52, "Corrispettivo pagato (S/N)", "corrispe", "!");
    ui::PBUTT("esci");
    ui::PBUTT("ok");
    ui::PBUTT("match");
}

// The rate of the form's VAT code, 0 when Q_TABE03 lacks it.
double formRate() {
    if (!ui::GSelect("Q_TABE03")) return 0;
    table::WorkArea& w = *table::current();
    w.seekIn(1, Value(print::text("cod_iva")), false);
    const int p = w.fieldPos("ALI_IVA");
    return w.found() && p > 0 ? w.fieldGet(p).number() : 0;
}

void printText() {
    if (!chooseTextPrinter()) return;
    ui::StincON();
    InvoiceRange range{print::text("annoric"), print::text("num_ric"), print::text("num_faz")};
    pr491_layout(range);
    macro::assignVariable("num_ric", range.num_fat);
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

void printGraphic() {
    if (!macro::findFunction("pr491w")) {
        ui::Msg("Stampa Ricevute fiscali", "Il modulo di stampa \"G\" non e' disponibile.", "K", "!");
        return;
    }
    ui::ElincON();
    macro::callFunction("pr491w");
    ui::Elincoff();
}

} // namespace

void pr491_layout(InvoiceRange& range) {
    SheetReader reader(documents::kInvoicePrintTotals, receiptSource());
    if (!reader.ok()) return;
    const FieldValues company = reader.company();
    const int d = priceDecimals(company);
    TextRun run(heading(company));
    if (!run.ok()) return;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        run.newPage();
        print::Norm_ON();
        headBlock(s, 1);
        // The prices hold their VAT: the sum of the rows is what is due.
        double total = 0;
        rowPages(run, s, 47, true,
                 [&](const SheetRow& r) {
                     rowLine(r, d);
                     total += r.imptot;
                 },
                 [&](int page) { headBlock(s, page); });
        print::Cond_OFF();
        print::Norm_ON();
        TextRun::fillTo(50);
        print::Norm_ON();
        Line::down(2);
        Line::down(9);
        Line::down(3).at(68, pic(total, "@E 999999999.99"));
        print::Norm_ON();
    });
}

void pr491xe() {
    macro::RunningProgram running("pr491xe");
    if (ui::ProcLoop("pr491xe")) return;
    macro::PrivateScope scope;
    std::string modulo;
    if (ui::GSelect("Q_TABE01")) {
        table::current()->goTop();
        modulo = fieldText(*table::current(), "MODSTA");
    }
    int codeWidth = 3;
    if (ui::GSelect("Q_TABE03")) {
        const int p = table::current()->fieldPos("COD_IVA");
        if (p > 0) codeWidth = table::current()->field(p).length;
    }
    std::string annoric(4, ' '), num_ric(6, ' ');
    if (ui::GSelect("Q_RICEVU")) {
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        w.goBottom();
        annoric = base::Padr(fieldText(w, "ANNORIC"), 4);
        num_ric = base::Padr(fieldText(w, "NUM_RIC"), 6);
    }
    scope.declare("modulo", base::Padr(modulo, 1));
    scope.declare("ftric", std::string("R"));
    scope.declare("corrispe", std::string("S"));
    scope.declare("cod_iva", base::Space(codeWidth));
    scope.declare("num_ric", num_ric);
    scope.declare("annoric", annoric);
    scope.declare("num_faz", num_ric);
    scope.declare("ali_ivat", 0);
    scope.declare("tasto", 0);

    ui::GForm("Stampa Ricevute fiscali", 15, 62, "C");
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        paint(list);
        ui::Getframe(list);
        ui::READMODAL(list);
        list.clear();
        int key = event::LastAppEvent().code;
        if (key == event::E_CLOSE) key = event::K_ESC;
        macro::assignVariable("tasto", key);
        macro::assignVariable("ali_ivat", formRate());
        ui::GSelect("Q_RICEVU");
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        if (print::text("modulo") == "G") printGraphic();
        else printText();
    }
    ui::GForm();
}

} // namespace sales::prints
