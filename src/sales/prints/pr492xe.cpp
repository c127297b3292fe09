// pr492xe and pr492xep: the invoices with withholding tax and the
// professionals' invoices, each from a dialog of its own, on plain paper or
// as an HTML page.
#include "sales/prints/pr492xe.hpp"

#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "sales/prints/html_pages.hpp"
#include "sales/prints/page_engine.hpp"
#include "ui/cmd_list.hpp"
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

using base::Value;

// --- the withholding-tax invoice on plain paper

void documentLines(const DocumentSheet& s, int pagx) {
    const FieldValues& inv = s.header;
    const bool first = pagx == 1;
    Line::down()
        .at(0, "FATTURA N.:")
        .at(11, inv.text("NUM_FAT"))
        .at(17, "   DEL ")
        .at(24, date10(inv.date("DAT_FAT")))
        .at(34, "  PAGINA : ")
        .at(45, two(pagx))
        .at(47, first ? "   AGENTE : " : "    AGENTE : ")
        .at(first ? 59 : 60, inv.text("COD_AGE"));
    Line order = Line::down().at(0, "NUM.ORDINE:").at(11, inv.text("ORDINE")).at(20, "DATA ORDINE : ");
    order.at(34, date10(inv.date("DATAOR")));
    if (first) order.at(50, "CAUSALE: ").at(59, inv.text("TRASPOR"));
    else order.at(51, "CAUSALE  : ").at(62, inv.text("TRASPOR"));
    Line::down();
}

// The valuation's withholding and amount due; stamp duty and exempt rows
// stand outside the taxable.
void withholdingTotals(const DocumentSheet& s) {
    const documents::DocumentTotals& t = s.totals;
    const double withholding = t.totrite;
    Line::down(2)
        .at(1, "Spese bolli :")
        .at(16, pic(t.tot99, "@E 99999999.99"))
        .at(29, "T.Sconto :")
        .at(41, pic(t.scotot, "@E 999999999.99"))
        .at(57, "Ritenuta :")
        .at(68, pic(withholding, "@E 99999999.99"));
    Line::down()
        .at(0, " Spese Banca :")
        .at(16, pic(t.totspe, "@E 99999999.99"))
        .at(29, "Trasporto:")
        .at(41, pic(s.totals.spesetr, "@E 999999999.99"))
        .at(57, "T.Esente :")
        .at(68, pic(t.tot00, "@E 99999999.99"));
    Line::down(2)
        .at(1, "T.Imponibile:")
        .at(15, pic(t.totf, "@E 999999999.99"))
        .at(29, "T.Imposta:")
        .at(41, pic(t.ivaf, "@E 999999999.99"))
        .at(57, "T.Fattura:")
        .at(67, pic(t.due(), "@E 999999999.99"));
}

// --- the professionals' invoice on plain paper

std::string rule(int n) { return std::string(static_cast<std::size_t>(n), static_cast<char>(196)); }

base::Array professionalHeading(const FieldValues& c) {
    base::Array out;
    if (c.text("STAMPSN") == "N") {
        for (int i = 0; i < 10; ++i) out.emplace_back(std::string());
        return out;
    }
    const auto optional = [&](const char* label, const char* field) {
        const std::string v = c.text(field);
        return base::Trim(v).empty() ? std::string() : label + v;
    };
    for (const std::string& l : {rule(36), print::Bold(c.text("DES_DIT")), c.text("ATTIESE"), c.text("VIA"),
                                 base::Trim(c.text("COMUNE")) + " " + c.text("PROV"), "Partita Iva " + c.text("PIVA"),
                                 c.text("UFFICI"), optional("C.C.I.A.A.  ", "CCIAA"), optional("Cap.Sociale ", "CAPSOC"),
                                 rule(36)})
        out.emplace_back(print::Norm(l));
    return out;
}

void professionalBox(const DocumentSheet& s, int pagx) {
    const FieldValues& c = s.customer;
    const FieldValues& inv = s.header;
    Line::down(0).at(40, rule(36));
    for (const std::string& l : {std::string("SPETT.LE"), c.text("RAG_SOC"), c.text("INDIRIZ"), townLine(c),
                                 "P.IVA  " + c.text("COD_FIS"), rule(36)})
        Line::down().at(40, l);
    Line::down(3).at(0, "FATTURA N. " + inv.text("NUM_FAT") + "   DEL " + date10(inv.date("DAT_FAT")) +
                            "  PAGINA : " + two(pagx));
    Line::down()
        .at(0, "NUM.ORDINE " + inv.text("ORDINE"))
        .skip(3, "DATA ORDINE : " + date10(inv.date("DATAOR")))
        .skip(7, "CAUSALE  : " + base::Left(inv.text("TRASPOR"), 14));
    Line::down().code(print::Cond_OFF);
    Line::down().at(0, rule(80));
    Line::down().at(0, "Cod.Art.     Descrizione                        UM   Qta    Prezzo Un. %Sc C.Iva");
    Line::down().at(0, rule(80)).code(print::Norm_ON);
}

void professionalRow(const SheetRow& r) {
    Line l = Line::down().at(0, base::Padr(r.cod_art, 20)).at(20, base::Padr(r.descriz, 34)).at(55, r.unimis);
    l.to(57).at(57, nz(r.quantit, "@E 99999.999")).to(66);
    l.at(67, nz(r.prezzo, "@E 999,999.99")).to(77);
    l.at(78, nz(r.sconto, "@E 99.99")).to(83);
    l.at(84, r.cod_iva);
}

void professionalFoot(const DocumentSheet& s, double ritenu) {
    const ProfessionalTotals p = professionalTotals(s, ritenu, false);
    const char* pict = "@E 999,999.99";
    leaveRows(50);
    Line::down().at(0, rule(80));
    Line::down()
        .skip(1, "Tot.Imponibile :")
        .skip(0, pic(p.taxable, pict))
        .skip(2, "Tot.Iva :")
        .skip(0, pic(p.vat, pict))
        .skip(2, "Totale 4%    :")
        .skip(0, pic(p.contribution, pict));
    Line::down(2)
        .skip(24, "Tot.Ritenuta :")
        .skip(0, pic(p.withholding, pict))
        .skip(2, "Tot.a pagare :")
        .skip(0, pic(p.toPay, pict))
        .code(print::Norm_ON);
    Line::down(3).at(1, "PAGAMENTO : " + s.des_pag);
    Line::down().at(1, "BANCA D'APPOGGIO : " + base::Left(s.header.text("BANAPPO"), 28)).code(print::Norm_ON);
    Line::down(2).at(1, s.header.text("ESE1"));
    Line::down().at(1, s.header.text("ESE2"));
    Line::down().at(1, s.header.text("ESE3"));
}

// --- the dialogs

InvoiceRange rangeOfVariables() { return {print::text("annofat"), print::text("num_fat"), print::text("num_faz")}; }

// The text print of a dialog: printer chosen and checked, the layout, the
// output closed and shown.
void textPrint(void (*layout)(InvoiceRange&), bool waitPointer) {
    print::put("sys_model", "printer");
    print::put("sys_prn", "lpt1");
    if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) return;
    if (waitPointer) ui::StincON();
    InvoiceRange range = rangeOfVariables();
    layout(range);
    macro::assignVariable("num_fat", range.num_fat);
    print::Norm_ON();
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

struct Dialog {
    const char* program;
    const char* title;
    bool rate;  // the withholding percentage asked ("Ritenuta"), and the wait pointer on while printing
    void (*text)(InvoiceRange&);
    void (*html)();
};

void runDialog(const Dialog& d) {
    macro::RunningProgram running(d.program);
    macro::PrivateScope scope;
    std::string year(4, ' '), first(6, ' ');
    if (ui::GSelect("Q_FATTUR")) {
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        w.goBottom();
        if (!w.eof()) {
            year = base::Padr(w.fieldGet("ANNOFAT").text(), 4);
            first = base::Padr(w.fieldGet("NUM_FAT").text(), 6);
        }
    }
    scope.declare("annofat", year);
    scope.declare("num_fat", first);
    scope.declare("num_faz", std::string(first.size(), '9'));
    scope.declare("modulo", std::string("H"));
    if (d.rate) scope.declare("ritenu", 20.0);
    ui::GForm(d.title, 16, 80, "C");
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        const auto field = [&](int row, int labelEnd, const char* label, const char* var, const std::string& picture,
                               get::GetBlock valid = {}) {
            ui::GSay(row, labelEnd, Value(label), {.justy = 1});
            get::addGet(list, row, labelEnd + 1, get::varByName(var), std::string("m->") + var, picture, valid);
        };
        const std::string number = "@K " + std::string(first.size(), '9');
        field(2, 12, "Anno", "annofat", "@K 9999");
        ui::GetSet("...", list);
        field(4, 12, "Da numero", "num_fat", number, [](get::Get&) { return ui::riempi(); });
        field(4, 36, "A numero", "num_faz", number, [](get::Get&) { return ui::riempi(); });
        if (d.rate) field(6, 12, "Ritenuta", "ritenu", "@K 99.99");
        field(8, 12, "Modulo", "modulo", "!");
        ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({"C", "H"}); });
        ui::GSay(8, 19, Value("( C=Carta Comune / H=HTML )"));
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        ui::PBUTT("match");
        ui::Getframe(list);
        ui::READMODAL(list);
        list.clear();
        int key = event::LastAppEvent().code;
        if (key == event::E_CLOSE) key = event::K_ESC;
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        print::put("sys_model", "printer");
        print::put("sys_prn", "lpt1");
        if (base::Padr(print::text("modulo"), 1) == "H") {
            d.html();
            break;
        }
        textPrint(d.text, d.rate);
    }
    ui::GForm();
}

} // namespace

void pr492xe_layout(InvoiceRange& range) { plainInvoices(range, {documentLines, withholdingTotals}); }

void pr492xep_layout(InvoiceRange& range, double ritenu) {
    SheetReader reader(documents::kDocumentAmounts, invoiceSource());
    if (!reader.ok()) return;
    TextRun run(professionalHeading(reader.company()));
    if (!run.ok()) return;
    forEachDocument(range, reader, [&](const DocumentSheet& s) {
        run.newPage();
        print::Norm_ON();
        professionalBox(s, 1);
        rowPages(run, s, 49, false, professionalRow, [&](int page) { professionalBox(s, page); });
        professionalFoot(s, ritenu);
    });
}

void pr492xe() {
    runDialog({"pr492xe", "Stampa fatture con ritenuta -- Versione 2007", false, pr492xe_layout, pr492hxe});
}

void pr492xep() {
    runDialog({"pr492xep", "Stampa fatture professionisti TOVQ", true,
               [](InvoiceRange& r) { pr492xep_layout(r, print::num("ritenu")); }, pr492hxep});
}

} // namespace sales::prints

namespace sales::prints {

ProfessionalTotals professionalTotals(const DocumentSheet& s, double ritenu, bool charges) {
    ProfessionalTotals p;
    double feesVat = 0;
    for (const VatLine& l : s.vat)
        if (l.ali_iva != 0) {
            p.fees += l.goods;
            feesVat += documents::vatAt(l.goods, l.ali_iva);
        }
    p.contribution = s.totals.tot00;
    p.taxable = p.fees + p.contribution;
    p.vat = feesVat + (p.fees != 0 ? p.contribution * feesVat / p.fees : 0);
    p.withholding = p.taxable * ritenu / 100;
    if (charges) {
        const double transport = s.totals.spesetr;
        p.taxable += s.totals.totspe + transport;
        p.vat += documents::vatUnrounded(s.totals.totspe, s.aliivac) + documents::vatUnrounded(transport, s.aliivat);
    }
    p.toPay = p.taxable + p.vat - p.withholding + s.totals.tot99;
    return p;
}

} // namespace sales::prints
