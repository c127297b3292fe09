// The duplication of a bill of materials: the copy article's bill replaced by
// the source article's.
#include <cctype>

#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "production/form_values.hpp"
#include "production/intent_file.hpp"
#include "production/programs.hpp"
#include "shell/intent_record.hpp"
#include "masters/article.hpp"
#include "masters/bill_of_materials.hpp"
#include "stock/report.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "shell/look_again.hpp"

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

namespace {

constexpr const char* kDuplicationProgram = "pr90";

// The record of a duplication under way (an action's record of pr90): the
// copy, its PRIMARI before, how many records Q_DIBASE held, and its old
// rows; in the release before the lines of "QDUPL_" + the copy's code.
std::vector<std::string> duplicationLines(const shell::IntentLines& lines) {
    std::vector<std::string> out{shell::lineOf(lines, "copia"), shell::lineOf(lines, "primari"),
                                 shell::lineOf(lines, "righe")};
    for (const auto& [name, value] : lines)
        if (name == "vecchia") out.push_back(value);
    return out;
}

// A duplication cut short, taken back under the locks a duplication takes:
// the rows appended for the copy go, its old rows and flag come back. False
// when a lock was given up (the record stays).
bool undoDuplication(const std::vector<std::string>& lines) {
    if (lines.size() < 3) return true;
    const std::string copy = base::Padr(lines[0], masters::kArticleCodeWidth);
    const auto records = static_cast<std::uint32_t>(base::Val(lines[2]));
    if (!ui::GSelect("Q_ARTICO")) return false;
    table::WorkArea& a = *table::current();
    a.setOrder(masters::kArticleByCode);
    const bool found = a.seek(base::Value(copy), false);
    if (found && !ui::NetFunz("RLOCK")) return false;
    const std::uint32_t artRec = a.recNo();
    if (!ui::GSelect("Q_DIBASE") || !ui::NetFunz("FLOCK")) {
        if (found) a.unlock(artRec);
        return false;
    }
    table::WorkArea& w = *table::current();
    const int fArt = w.fieldPos("COD_ART");
    for (std::uint32_t r = records + 1; r <= w.recCount(); ++r) {
        w.goTo(r);
        const std::string art = w.fieldGet(fArt).text();
        if (!w.deleted() && (art == copy || base::Trim(art).empty())) w.deleteRecord();
    }
    for (std::size_t i = 3; i < lines.size(); ++i) {
        w.goTo(static_cast<std::uint32_t>(base::Val(lines[i])));
        if (!w.eof() && w.deleted()) w.recall();
    }
    w.commit();
    w.unlock();
    if (found) {
        a.goTo(artRec);
        a.fieldPut("PRIMARI", lines[1]);
        a.commit();
        a.unlock(artRec);
    }
    return true;
}

// The lines of a duplication's record; the release before's held the same
// values in this order, unnamed.
const shell::IntentLineRules& duplicationRules() {
    static const shell::IntentLineRules l{shell::textLine("copia", masters::kArticleCodeWidth).needed(),
                                          shell::textLine("primari"), shell::recordLine("righe").needed(),
                                          shell::recordLine("vecchia")};
    return l;
}

bool takeBackDuplication(const std::vector<std::string>& lines) {
    if (!soundIndex("Q_DIBASE") || !soundIndex("Q_ARTICO") || !undoDuplication(lines)) return false;
    if (!lines.empty())
        ui::Msg(kTitle,
                "La duplicazione della distinta base di " + base::Trim(lines[0]) +
                    " era stata interrotta.;;La distinta e' rimasta com'era.",
                "K", "!");
    return true;
}

// The records of the release before ("QDUPL_"), taken back.
int olderDuplications() {
    int done = 0;
    for (const std::filesystem::path& p : intentFiles("QDUPL_")) {
        const std::vector<std::string> lines = readIntentFile(p);
        shell::IntentLines named;
        for (std::size_t i = 0; i < lines.size(); ++i)
            named.emplace_back(i < 3 ? duplicationRules()[i].name : std::string("vecchia"), lines[i]);
        // One too short for a duplication's (unreadable, cut) is none: it is
        // not this program's, and stays.
        if (lines.size() < 3) continue;
        if (const std::string why = shell::linesFault(duplicationRules(), named); !why.empty()) {
            shell::setAsideRecord(kTitle, p.filename().string(), why, true);
            continue;
        }
        if (!takeBackDuplication(lines)) continue;
        removeIntentFile(p);
        ++done;
    }
    return done;
}

} // namespace

void registerDuplicationRecovery() {
    shell::registerIntentRecovery(kDuplicationProgram, duplicationRules(), [](const shell::IntentLines& lines, const std::string&, bool) {
        return takeBackDuplication(duplicationLines(lines));
    });
    shell::registerRecoveryStep(shell::RecoveryStage::OlderRecords, "production.duplications",
                                [](bool) { return olderDuplications() > 0; });
}

int recoverInterruptedDuplications() {
    table::KeepArea keep;
    return shell::recoverIntents(kDuplicationProgram) + olderDuplications();
}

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
    std::string primari = a.fieldGet("PRIMARI").text();
    bool done = false;
    if (ui::GSelect("Q_DIBASE") && ui::NetFunz("FLOCK")) {
        // A duplication another workstation left half-way is taken back
        // under these locks, before the bill's rows are read.
        if (shell::lookAgainAfterLocks(kDuplicationProgram) > 0) {
            a.goTo(artRec);
            primari = a.fieldGet("PRIMARI").text();
        }
        ui::GSelect("Q_DIBASE");
        table::WorkArea& w = *table::current();
        ui::ElincON();
        const std::vector<std::uint32_t> old = billRecords(w, copy);
        const std::vector<std::uint32_t> src = billRecords(w, source);
        // Recorded before the first write: a duplication cut short is taken
        // back whole by the next start.
        shell::IntentLines intent{{"copia", copy}, {"primari", primari}, {"righe", std::to_string(w.recCount())}};
        for (std::uint32_t r : old) intent.emplace_back("vecchia", std::to_string(r));
        shell::IntentRecord record;
        done = record.begin(kDuplicationProgram, intent);
        if (done)
            for (std::uint32_t r : old) {
                w.goTo(r);
                w.deleteRecord();
            }
        std::vector<std::uint32_t> added;
        for (std::size_t i = 0; done && i < src.size(); ++i) {
            w.goTo(src[i]);
            std::vector<base::Value> values;
            for (int f = 1; f <= w.fieldCount(); ++f) values.push_back(w.fieldGet(f));
            // The snapshot goes only into a record appended for it, never
            // over the source row.
            if (!ui::NetFunz("APPEND")) {
                done = false;
                break;
            }
            added.push_back(w.recNo());
            for (int f = 1; f <= w.fieldCount(); ++f) w.fieldPut(f, values[static_cast<std::size_t>(f - 1)]);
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
                if (w.deleted()) w.recall();
            }
        }
        w.commit();
        if (done) {
            a.goTo(artRec);
            a.fieldPut("PRIMARI", "S");
            a.commit();
        }
        record.end();
        w.unlock();
        ui::Elincoff();
        if (done)
            ui::Msg(kTitle, "Duplicazione eseguita", "K", "I");
        else
            ui::Msg(kTitle, "Duplicazione non eseguita:;la distinta base di " + base::Trim(copy) +
                                " e' rimasta com'era.",
                    "K", "X");
    }
    a.unlock(artRec);
    return done;
}

bool pr90() {
    recoverInterruptedDuplications();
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
