// pr495 / pr4951: the schedule prints, one design for both schedules.
#include "accounting/schedule_prints.hpp"

#include <vector>

#include "accounting/screen_parts.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "stock/report.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace accounting {
namespace {

using base::Value;
using stock::report::pic;

struct Side {
    const char* table;
    const char* formTitle;
    const char* from;
    const char* to;
    const char* tipo;
    const char* title;
    const char* headings;
    int rule;
    bool customers;
};

const Side kCustomers{"Q_SCARIG", "Stampa Scadenziario clienti", "Dal cliente", "Al cliente", "C",
                      "Stampa Scadenziario",
                      "Anno Documento Pag.       Cliente                    Scadenza      Importo  Tot.Docum.   "
                      "Descrizione",
                      120, true};
const Side kSuppliers{"Q_SCAFOR", "Stampa Scadenziario fornitori", "Da Fornitore", "A Fornitore", "F",
                      "Stampa Scadenziario Fornitori",
                      "Anno Documento    Data    Pag.       Fornitore                  Scadenza     Importo", 84,
                      false};

const Side& sideOf(ScheduleSide s) { return s == ScheduleSide::Customers ? kCustomers : kSuppliers; }

const std::vector<std::string> kOrder = {"DATA FAT.", "CLIENTE  "};
const std::vector<std::string> kTipoP = {"            ", "RICEV. BANC.", "BONIFICO    ", "DIRETTA     ",
                                         "CONTRASSEGNO"};

// IMPORTO + IVA of the invoice of the current schedule row, 0 without one.
double documentTotal(const std::string& annofat, const std::string& num_fat) {
    if (!ui::GSelect("Q_FATTUR")) return 0;
    table::WorkArea& h = *table::current();
    h.setOrder(1);
    h.goTop();
    if (!h.seek(Value(annofat + num_fat), false)) return 0;
    return numberField(h, "IMPORTO") + numberField(h, "IVA");
}

void form(const Side& side) {
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        labelled(list, 2, 16, "Ordinata per", "order", "@K!");
        pickList(list, kOrder);
        const get::GetBlock partyType = [](get::Get& g) {
            return std::string(" CFP").find(base::Padr(g.buffer(), 1)) != std::string::npos;
        };
        labelled(list, 4, 16, side.from, "tipo1", "@K !", partyType);
        after(list, 2, "codice1", "@K XXXXXXXX");
        ui::GetSet("...", list);
        labelled(list, 4, 42, side.to, "tipo2", "@K !", partyType);
        after(list, 2, "codice2", "@K XXXXXXXX");
        ui::GetSet("...", list);
        labelled(list, 6, 16, "Da Scadenza", "datada", "@k");
        ui::GetSet("date", list);
        labelled(list, 6, 42, "A Scadenza", "dataa", "@k");
        ui::GetSet("date", list);
        labelled(list, 8, 16, "Tipo Rimessa", "tipop", "@K!");
        pickList(list, kTipoP);
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        const int key = endKey(ui::GRead(list));
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN || !stock::report::choosePrinter()) continue;
        SchedulePrintFilter f;
        f.byParty = textVar("order", 9) == kOrder[1];
        f.tipo1 = textVar("tipo1", 1);
        f.codice1 = textVar("codice1", 8);
        f.tipo2 = textVar("tipo2", 1);
        f.codice2 = textVar("codice2", 8);
        f.datada = dateVar("datada");
        f.dataa = dateVar("dataa");
        f.tipop = base::Left(textVar("tipop", 12), 1);
        printSchedule(side.customers ? ScheduleSide::Customers : ScheduleSide::Suppliers, f);
    }
    ui::GForm();
}

void run(const Side& side) {
    macro::PrivateScope scope;
    ui::GSelect(side.table);
    scope.declare("order", kOrder[0]);
    scope.declare("tipo1", std::string(side.tipo));
    scope.declare("codice1", std::string(8, ' '));
    scope.declare("tipo2", std::string(side.tipo));
    scope.declare("codice2", std::string(8, 'Z'));
    scope.declare("datada", ui::sysData());
    scope.declare("dataa", ui::sysData());
    scope.declare("tipop", kTipoP[0]);
    ui::GForm(std::string_view(side.formTitle), 15, 64, "C");
    form(side);
}

} // namespace

void printSchedule(ScheduleSide which, const SchedulePrintFilter& f) {
    const Side& side = sideOf(which);
    if (!ui::GSelect(side.table)) return;
    stock::report::TextReport out({side.title, side.headings, std::string(static_cast<std::size_t>(side.rule), '-')},
                                  54, 8, side.customers);
    double tot = 0, totpag = 0;
    ui::GSelect(side.table);
    table::WorkArea& s = *table::current();
    s.setOrder(f.byParty ? 2 : 1);
    const std::string tipo1 = base::Padr(f.tipo1, 1), tipo2 = base::Padr(f.tipo2, 1),
                      codice1 = base::Padr(f.codice1, 8), codice2 = base::Padr(f.codice2, 8),
                      tipop = base::Padr(f.tipop, 1);
    for (s.goTop(); !s.eof(); s.skip(1)) {
        const std::string tipo = textField(s, "TIPO"), codice = textField(s, "CODICE");
        if (tipo < tipo1 || tipo > tipo2) continue;
        if (codice < codice1 || codice > codice2) continue;
        const base::Date scad = dateField(s, "SCAD");
        if (scad < f.datada || scad > f.dataa) continue;
        if (tipop != " " && textField(s, "TIPOP") != tipop) continue;
        const double impo = numberField(s, "IMPO");
        out.line(textField(s, "ANNOFAT"));
        out.same(textField(s, "TIPODOC"));
        out.same(textField(s, "NUM_FAT"));
        if (!side.customers) out.same(printDate(dateField(s, "DAT_FAT")));
        out.same(textField(s, "TIPOP"));
        out.same(base::Left(textField(s, "RAG_SOC"), 34));
        out.same(printDate(scad));
        if (side.customers) {
            out.same(pic(impo, "@E 99999999.99"));
            const double total = documentTotal(textField(s, "ANNOFAT"), textField(s, "NUM_FAT"));
            table::select(s.number());
            out.same(pic(total, "@E 99999999.99"));
            out.same(textField(s, "PAGATO"));
            out.same(textField(s, "DESCRIZ"));
        } else {
            out.same(pic(impo, "@E 99999999.99"), 0);
            out.same(textField(s, "PAGATO"));
        }
        tot += impo;
        if (textField(s, "PAGATO") == "S") totpag += impo;
        out.pageCheck();
        if (stock::report::escPending()) break;
    }
    out.line(std::string(static_cast<std::size_t>(side.rule), '-'));
    if (side.customers) {
        print::NextLine(1, std::string("  Totale : "));
        print::SameLine(1, plainAmount(tot));
        print::SameLine(5, std::string("  Pagato : "));
        print::SameLine(1, plainAmount(totpag));
        print::SameLine(5, std::string("  Sospeso: "));
        print::SameLine(1, plainAmount(tot - totpag));
    } else {
        print::NextLine(1, std::string("  Totale :   "));
        print::SameLine(1, plainAmount(tot));
    }
    out.finish(side.customers);
}

void pr495() { run(kCustomers); }
void pr4951() { run(kSuppliers); }

} // namespace accounting
