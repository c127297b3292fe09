// The duplication of a bill of materials: the copy article's bill replaced by
// the source article's.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "production/form_values.hpp"
#include "production/programs.hpp"
#include "masters/bill_of_materials.hpp"
#include "stock/report.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace production {
namespace {

constexpr const char* kTitle = "Duplica Schede Tecniche";

// The records of `code`'s bill in Q_DIBASE (current, tag 1).
std::vector<std::uint32_t> billRecords(table::WorkArea& w, const std::string& code) {
    std::vector<std::uint32_t> recs;
    w.setOrder(masters::kBillByParent);
    const int fArt = w.fieldPos("COD_ART");
    if (w.seek(base::Value(code), false))
        for (; !w.eof() && w.fieldGet(fArt).text() == code; w.skip(1)) recs.push_back(w.recNo());
    return recs;
}

// The composite component of `source`'s bill through which the copy would
// come to contain itself; "" when none.
std::string cycleThrough(const std::string& source, const std::string& copy) {
    for (const masters::BomRow& r : masters::billOf(source))
        if (r.composit == "C" && (r.cod_art1 == copy || masters::billReaches(r.cod_art1, copy))) return r.cod_art1;
    return {};
}

} // namespace

bool duplicateBill(const std::string& source, const std::string& copy) {
    if (const std::string via = cycleThrough(source, copy); !via.empty()) {
        ui::Msg("Errore", "Duplicazione non eseguita:;la distinta base di " + base::Trim(copy) +
                              " conterrebbe se stessa;attraverso " + base::Trim(via) + ".",
                "K", "X");
        return false;
    }
    table::KeepArea keep;
    if (!ui::GSelect("Q_ARTICO")) return false;
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    if (!a.seek(base::Value(copy), false) || !ui::NetFunz("RLOCK")) return false;
    const std::uint32_t artRec = a.recNo();
    bool done = false;
    if (ui::GSelect("Q_DIBASE") && ui::NetFunz("FLOCK")) {
        table::WorkArea& w = *table::current();
        ui::ElincON();
        const std::vector<std::uint32_t> old = billRecords(w, copy);
        const std::vector<std::uint32_t> src = billRecords(w, source);
        for (std::uint32_t r : old) {
            w.goTo(r);
            w.deleteRecord();
        }
        std::vector<std::uint32_t> added;
        done = true;
        for (std::uint32_t r : src) {
            w.goTo(r);
            std::vector<base::Value> values;
            for (int i = 1; i <= w.fieldCount(); ++i) values.push_back(w.fieldGet(i));
            // The snapshot goes only into a record appended for it, never
            // over the source row.
            if (!ui::NetFunz("APPEND")) {
                done = false;
                break;
            }
            added.push_back(w.recNo());
            for (int i = 1; i <= w.fieldCount(); ++i) w.fieldPut(i, values[static_cast<std::size_t>(i - 1)]);
            w.fieldPut("COD_ART", copy);
        }
        if (!done) {
            // Half a bill is worse than the old one: the old one comes back.
            for (std::uint32_t r : added) {
                w.goTo(r);
                w.deleteRecord();
            }
            for (std::uint32_t r : old) {
                w.goTo(r);
                w.recall();
            }
        }
        w.commit();
        w.unlock();
        ui::Elincoff();
        if (done) {
            a.goTo(artRec);
            a.fieldPut("PRIMARI", "S");
            a.commit();
            ui::Msg(kTitle, "Duplicazione eseguita", "K", "I");
        } else {
            ui::Msg(kTitle, "Duplicazione non eseguita:;la distinta base di " + base::Trim(copy) +
                                " e' rimasta com'era.",
                    "K", "X");
        }
    }
    a.unlock(artRec);
    return done;
}

bool pr90() {
    macro::PrivateScope scope;
    scope.declare("cod_art", std::string(20, ' '));
    scope.declare("cod_art1", std::string(20, ' '));
    ui::GForm(kTitle, 10, 60, "C");
    using F = stock::report::FormField;
    const std::vector<F> fields = {
        {2, 30, "Codice Articolo originale", "cod_art", "@!", "..."},
        {4, 30, "Codice Articolo copia", "cod_art1", "@!", "..."},
    };
    while (true) {
        ui::GSelect("Q_ARTICO");
        setText("cod_art", std::string(20, ' '));
        setText("cod_art1", std::string(20, ' '));
        const int key = stock::report::readForm(fields, {"exit", "ok"}, false);
        const std::string source = textOf("cod_art", 20), copy = textOf("cod_art1", 20);
        const ArticleFields c = articleOf(copy), s = articleOf(source);
        if (key == 27) break;
        const auto refuse = [](const char* text) { ui::Msg("Errore", text, "K", "X"); };
        if (!s.found) {
            refuse("Articolo Origine non trovato.");
            continue;
        }
        if (!c.found) {
            refuse("Articolo Copia non trovato.");
            continue;
        }
        if (source == copy) {
            refuse("Codici articoli Uguali.");
            continue;
        }
        if (s.primari != "S") {
            refuse("Articolo senza distinta base.");
            continue;
        }
        if (c.primari == "S" &&
            ui::Msg("Attenzione",
                    "Articolo Destinazione CON distinta base.;Se confermi la duplicazione, sostituirai "
                    "definitivamente;la vecchia distinta base con la nuova.;; Procedo?",
                    "SN", "!", 2) != "S")
            continue;
        duplicateBill(source, copy);
    }
    ui::GForm();
    return true;
}

} // namespace production
