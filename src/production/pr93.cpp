// The explosion of a production run: the bill of the finished article
// exploded into COMPROD, printed under a production number and, when asked,
// posted to stock.
#include <memory>

#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "production/form_values.hpp"
#include "production/posting.hpp"
#include "production/prints.hpp"
#include "production/programs.hpp"
#include "stock/report.hpp"
#include "stock/stock_settings.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"

namespace production {

// Prints the sheet from values already gathered: the rows in the order received, then the order's
// closing data and the signatures. It reads no form variable and changes no stock.
void printExplosion(const ExplosionSheet& s, const std::vector<ComprodRow>& rows) {
    const std::string rule(80, '-');
    stock::report::TextReport out({std::string(10, ' ') + "Stampa Esplosione di produzione N." + s.ordpro,
                                   s.cod_artx + " " + s.descrizx + "    Quantita' :" + base::Str(s.totpro, 7, 0),
                                   rule, " Codice        Descrizione                              UM     Fabbisogno",
                                   rule},
                                  50, 15);
    out.setPageBlanks(105);
    for (const ComprodRow& r : rows) {
        // Rows marked C stay off the paper only; explodeAndPrint hands the same full vector to
        // postProduction.
        if (r.composit == "C") continue;
        out.line(r.cod_art);
        out.same(r.descriz);
        out.same(r.unimis);
        out.same(stock::report::pic(r.consumo, "@E 9999999.999"));
        // Checked once the whole row is written, so that its four pieces stay together.
        out.pageCheck();
    }
    out.line(rule);
    out.line("Cliente " + s.tipo + " " + s.codice);
    out.same(s.rag_soc);
    out.line("N.serie da " + s.nserie1 + " N.serie a " + s.nserie2);
    out.line("Data di Consegna " + stock::report::dateText(s.data));
    out.line("Data Commessa    " + stock::report::dateText(s.datacom));
    out.line("Bancali          " + s.bancali);
    out.line("Dimensioni       " + s.dimens);
    out.line("Note Articolo    " + s.note);
    out.line(std::string(17, ' ') + s.note1);
    print::NextLine(2, std::string("Firma                              _______________________"));
    print::NextLine(2, std::string("Firma R.L.                         _______________________"));
    out.finish();
}

namespace {

using F = stock::report::FormField;

// Each entry names a private variable that Pr93 must have declared before the form is read; a new
// field here needs its declaration there, and its reading in explodeAndPrint if the run uses it.
std::vector<F> explosionFields() {
    return {
        {1, 16, "Codice Finito", "cod_artx", "@K!", "...", F::None, 1, false, F::Article},
        {3, 16, "Quantita' Pz", "totpro", "@K 99,999,999", "spin", F::Positive},
        {3, 50, "Anno", "anno", "@K 9999", ""},
        {3, 70, "Data Elaboraz.", "data", "", "date"},
        {5, 16, "Magazz. Finito", "nmag1", "", "...", F::Warehouse},
        {7, 16, "Magazz.Materie", "nmag2", "", "...", F::Warehouse},
        {9, 16, "N.Produzione", "ordpro", "", "false"},
        {11, 16, "N.Doc.Fornitore", "numdocf", "", ""},
        {13, 16, "Cliente/Fornit.", "tipo", "@K!", "list", F::None, 1, false, F::NoDescription, {" ", "C", "F"}},
        {13, 0, "", "codice", "", "...", F::None, 1, true, F::Party},
        {17, 16, "N.Serie da", "nserie1", "", ""},
        {19, 16, "N.Serie a", "nserie2", "", ""},
        {21, 16, "Data Commessa", "datacom", "", "date"},
        {23, 16, "Bancali", "bancali", "", ""},
        {25, 16, "Dimensioni", "dimens", "", ""},
        {28, 16, "Scarico (S/N)", "lav", "!", "list"},
    };
}

// One confirmed pass: explosion, print, posting. The form comes back after it.
void explodeAndPrint() {
    // The values come from the private variables behind the form, with the same widths as their
    // declarations in Pr93.
    const std::string cod_artx = textOf("cod_artx", 20);
    const ArticleFields art = articleOf(cod_artx);
    const double totpro = numberOf("totpro");
    if (!art.found) return;
    // Confirmed from another field: the quantity's refusal still holds.
    if (totpro <= 0) return stock::report::refuseNotPositive();
    const std::string anno = textOf("anno", 4);

    ui::ElincON();
    Explosion e;
    // Here the months are those of one calendar year, not a running window as in pr91: with anno
    // 2024, 05/03/2024 gives 3 and 05/03/2023 gives 0. StrZero makes the year four digits of text
    // so that it compares with the field.
    fillComprod(e, {cod_artx, totpro,
                    [anno](base::Date d) { return base::StrZero(d.year(), 4) == anno ? d.month() : 0; }, false});
    ui::Elincoff();
    if (!e.cycles().empty()) {
        // A bill that contains itself gives no true requirement: nothing is
        // printed or posted until it is mended.
        tellCycle(e);
        return;
    }
    if (!stock::report::choosePrinter()) return;
    // Drawn only after the checks, the explosion and the choice of printer, so a pass given up
    // earlier takes no number. An empty result ends the pass with nothing printed or posted.
    const std::string ordpro = drawProductionNumber();
    if (ordpro.empty()) return;
    // The form variable takes the number really drawn, in place of the one proposed before the
    // read.
    setText("ordpro", ordpro);

    ExplosionSheet s;
    s.ordpro = ordpro;
    s.cod_artx = cod_artx;
    s.descrizx = art.descriz;
    s.totpro = totpro;
    s.tipo = textOf("tipo", 1);
    s.codice = textOf("codice", 8);
    // The name depends on both type and code, so these two are filled in first.
    s.rag_soc = partyName(s.tipo, s.codice);
    s.nserie1 = textOf("nserie1", 6);
    s.nserie2 = textOf("nserie2", 6);
    s.data = dateOf("data");
    s.datacom = dateOf("datacom");
    s.bancali = textOf("bancali", 30);
    s.dimens = textOf("dimens", 30);
    s.note = art.note;
    s.note1 = art.note1;
    // Read once after fillComprod has filled the table; print and posting share this vector, so
    // the posted materials come from the same rows as the sheet.
    const std::vector<ComprodRow> rows = comprodRows();
    printExplosion(s, rows);

    // The sheet is printed before this point, so it exists even when the posting then fails. Any
    // value other than S means print only.
    if (textOf("lav", 1) == "S") {
        // The members are filled by position: nmag1, the finished article's warehouse, comes
        // before nmag2, the materials' warehouse. Both are text, so a swap would compile
        // unnoticed.
        const ProductionPosting p{anno, ordpro, textOf("numdocf", 10), s.data, textOf("nmag1", 2),
                                  textOf("nmag2", 2), cod_artx, totpro};
        const std::string head = "La produzione N. " + ordpro + " non e' stata scaricata";
        // Posted is silent. The other three outcomes share the opening of their message and differ
        // in what is left in the stock movements.
        switch (postProduction(p, rows)) {
        case PostOutcome::Posted:
            break;
        case PostOutcome::Refused:
            ui::Msg("Esplosione di produzione", head + ":;gli archivi interessati sono occupati da un'altra postazione.",
                    "K", "X");
            break;
        case PostOutcome::TakenBack:
            ui::Msg("Esplosione di produzione",
                    head + ":;un movimento di magazzino non e' stato registrato.;;I movimenti gia' scritti sono stati "
                           "annullati.",
                    "K", "X");
            break;
        // Some movements remain written. The clean-up falls to recoverInterruptedPostings, which
        // both Pr93 and pr98 call on entry.
        case PostOutcome::Left:
            ui::Msg("Esplosione di produzione",
                    head + " per intero:;un movimento di magazzino non e' stato registrato.;;I movimenti gia' scritti "
                           "saranno annullati al prossimo avvio dell'esplosione.",
                    "K", "X");
            break;
        }
    }
}

} // namespace

// Runs the form in a loop: propose a number, read the fields, hand over to explodeAndPrint, and
// start again. It returns false only when COMPROD cannot be opened, before any variable or form
// exists.
bool Pr93() {
    if (!openComprod()) return false;
    // Both recoveries come after openComprod, while COMPROD is held, and before the form, so that
    // a new run starts from settled data.
    recoverInterruptedDuplications();
    recoverInterruptedPostings();
    // The variables are declared outside the loop, so what was typed stays for the next pass. They
    // must outlive every read and every explodeAndPrint call.
    macro::PrivateScope scope;
    const base::Date today = stock::sysData();
    scope.declare("cod_artx", std::string(20, ' '));
    scope.declare("totpro", 1.0);
    scope.declare("anno", base::StrZero(today.year(), 4));
    scope.declare("data", today);
    scope.declare("nmag1", std::string("00"));
    scope.declare("nmag2", std::string("00"));
    scope.declare("ordpro", std::string(6, ' '));
    scope.declare("numdocf", std::string(10, ' '));
    scope.declare("tipo", std::string("C"));
    scope.declare("codice", std::string(8, ' '));
    scope.declare("nserie1", std::string(6, ' '));
    scope.declare("nserie2", std::string(6, ' '));
    scope.declare("datacom", today);
    scope.declare("bancali", std::string(30, ' '));
    scope.declare("dimens", std::string(30, ' '));
    scope.declare("lav", std::string("N"));
    ui::GForm("Stampa Esplosione di produzione", 33, 90, "L");
    const std::vector<F> fields = explosionFields();
    while (true) {
        // Only a proposal, renewed at each pass; the number printed and posted is the one
        // drawProductionNumber returns later.
        setText("ordpro", nextProductionNumber());
        int key;
        {
            // F4: the article list in the article code, the parties' in the party code.
            event::ScopedBinding f4(event::K_F4, [](const base::Value&, const base::Value&, event::EventTarget*) {
                // The function is looked up by name first; when it is not registered the key
                // simply answers false.
                return macro::findFunction("prcomm_F4CliArt") ? macro::callFunction("prcomm_F4CliArt")
                                                              : base::Value(false);
            });
            // The inner block ends right after the read, so F4 is bound only while the form is
            // being filled in, not during the explosion or its messages.
            key = stock::report::readForm(fields, {"ok", "exit"}, false);
        }
        if (key != 65570) break;
        explodeAndPrint();
    }
    ui::GForm();
    return true;
}

} // namespace production
