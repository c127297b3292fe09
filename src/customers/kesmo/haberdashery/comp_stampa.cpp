/*
 * Asks for a range of component codes within the season and prints the components in it as text,
 * each with its category and, when ticked, the models it is used in. comp_stampa selects the
 * tables, sets their orders and declares private variables; the form's fields write to these by
 * name, and the values are read back once the read ends. printList then walks the components and
 * looks up the rest by season and code, while componentLine and modelLine lay out one line each
 * from a fixed template. The tables must be selected before printList runs, since it takes them by
 * alias.
 */
#include "customers/kesmo/haberdashery/comp_stampa.hpp"

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/form_fields.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

// The column titles go through this template too, so they stand over the values. A category code
// fills "[  ]", four characters counting the brackets.
const char* const kComponentTemplate = "[        ] | [                              ] | [  ] - [    ] | []";
const char* const kModelTemplate = "   [     ] - [                            ]   - Qta [    ]";

void printList(macro::PrivateScope& scope, const std::string& from, const std::string& to, bool models) {
    macro::assignVariable("sys_model", Value(std::string("printer")));
    macro::assignVariable("sys_prn", Value(std::string("lpt1")));
    if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) return;
    if (!print::openPrintOutput()) return;
    print::put("prn_lmar", 0);
    print::PgHd_Init();
    const std::string stag = season();
    scope.declare("header_", Value(base::Array{Value(base::Padc(stag + " - Stampa Lista componenti", 80)),
                                               Value(base::Padl(textPageLabel(), 80)),
                                               Value(componentLine("Codice", "Descrizione", "Cat.", "Nome", "UM")),
                                               Value(std::string(80, '='))}));
    const auto pageCheck = [] { newPageWithin(5); };
    ui::StincON();
    print::PageHead();
    table::WorkArea& comp = *table::area("KS_COMP");
    table::WorkArea& cats = *table::area("KS_CAT_C");
    table::WorkArea& rows = *table::area("KS_MOD_R");
    table::WorkArea& mods = *table::area("KS_MOD");
    // Padded to the ten characters of a code, so the limit is one exact code and not a prefix:
    // with "AB" as the last code, "AB1" compares greater and ends the list.
    const std::string last = base::Padr(to, 10);
    comp.setOrder(1);
    // The soft seek starts at the next code when the first one is not on file; a blank first code
    // leaves the season alone as the key and starts at its first component.
    for (comp.seek(Value(stag + base::Trim(from)), true); !comp.eof(); comp.skip(1)) {
        const std::string cod = raw(comp, "COD");
        if (raw(comp, "STAG") != stag || cod > last) break;
        std::string catCod, catNome;
        // The key needs the category padded to four characters. Both strings are new for each
        // component, so a category not found prints blank instead of repeating the one before.
        if (cats.seekIn(1, Value(stag + base::Padr(raw(comp, "CAT_COD"), 4)), false)) {
            catCod = raw(cats, "COD");
            catNome = raw(cats, "NOME");
        }
        print::NextLine(1, Value(componentLine(cod, raw(comp, "DESCRIZ"), catCod, catNome, raw(comp, "UM"))));
        if (models) {
            rows.setOrder(2);
            // The rows stay narrowed to this component only for its own models; the narrowing is
            // lifted below before the next component is read.
            narrow(rows, cod);
            rows.goTop();
            print::NextLine(1, Value(std::string("presente in:")));
            for (; !rows.eof() && raw(rows, "COMP_COD") == cod; rows.skip(1)) {
                const std::string mod = raw(rows, "MOD_COD");
                // A model missing from KS_MOD still gets its line, with an empty description.
                const std::string descr = mods.seekIn(1, Value(stag + mod), false) ? raw(mods, "DESCRIZ") : "";
                print::NextLine(1, Value(modelLine(mod, descr, rows.fieldGet("QTA").number())));
                pageCheck();
            }
            print::NextLine(1, Value(std::string(80, '-')));
            narrow(rows, "");
        } else {
            pageCheck();
        }
    }
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

} // namespace

std::string componentLine(const std::string& cod, const std::string& descriz, const std::string& cat,
                          const std::string& nome, const std::string& um) {
    return print::GText(Value(std::string(kComponentTemplate)),
                        Value(base::Array{Value(cod), Value(descriz), Value(cat), Value(nome), Value(um)}));
}

std::string modelLine(const std::string& mod, const std::string& descriz, double qta) {
    // Only the quantity has a picture, six characters wide like its bracketed field: 12.5 prints
    // as 12.50, and there is room for three whole digits.
    return print::GText(Value(std::string(kModelTemplate)), Value(base::Array{Value(mod), Value(descriz), Value(qta)}),
                        Value(base::Array{Value(std::string()), Value(std::string()), Value(std::string("@K 999.99"))}));
}

Value comp_stampa() {
    macro::RunningProgram program("comp_stampa");
    table::KeepArea keep;
    keep.position();
    macro::PrivateScope scope;
    // Declared private here so that the text printer printList assigns to these two lasts only
    // until this program returns.
    scope.declare("sys_model", Value(std::string()));
    scope.declare("sys_prn", Value(std::string()));
    ui::GSelect("KS_MOD");
    table::current()->setOrder(1);
    ui::GSelect("KS_CAT_C");
    table::current()->setOrder(1);
    ui::GSelect("KS_MOD_R");
    table::current()->setOrder(2);
    ui::GSelect("KS_COMP");
    table::WorkArea& comp = *table::current();
    // The scan for the last code and the print both move KS_COMP, so its place is kept apart from
    // that of the caller's area.
    keep.position(comp);
    comp.setOrder(1);
    const std::string stag = season();
    std::string first(10, ' '), lastCode(10, ' ');
    comp.seek(Value(stag), true);
    if (!comp.eof() && raw(comp, "STAG") == stag) {
        first = raw(comp, "COD");
        // The order is by season and code, so the last record read before the season changes gives
        // the upper limit. A season without components leaves both limits at ten blanks.
        for (; !comp.eof() && raw(comp, "STAG") == stag; comp.skip(1)) lastCode = raw(comp, "COD");
    }
    scope.declare("comp_cod_da", Value(first));
    scope.declare("comp_cod_a", Value(lastCode));
    scope.declare("listamod", Value(std::string("X")));
    ui::GForm(std::string_view("Stampa Componenti - " + stag), 10, 30, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    ui::rangeFields(list, 1, 16, {"Dal Componente", get::varByName("comp_cod_da"), "m->comp_cod_da"},
                    {"Al Componente", get::varByName("comp_cod_a"), "m->comp_cod_a"});
    ui::labelTo(5, 25, "Lista modelli per comp");
    get::addGetAtCursor(list, get::varByName("listamod"), "m->listamod", "!");
    // Applies to the field just added, so it must follow addGetAtCursor.
    ui::GetSet("check", list);
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    // Any key other than PgDn closes the form without printing.
    if (key == event::K_PGDN)
        printList(scope, variableText("comp_cod_da", 10), variableText("comp_cod_a", 10),
                  !base::Trim(variableText("listamod", 1)).empty());
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::haberdashery
