// Every key screen that creates the record of a code it does not find, at
// two workstations (real processes on one folder) typing the same new code
// at the same moment: the code is stored once, and the clerk who comes
// second is told and opens nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/haberdashery/comp_ext.hpp"
#include "customers/labels/labels_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/table/workspace.hpp"
#include "masters/new_code.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/table/structure.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"

using namespace event;
using window::Answer;

namespace {

struct KeyScreen {
    const char* program;  // the name it is run by, or the clothing maker's dispatcher's key
    const char* mode;     // the dispatcher's mode ("" run by name)
    const char* table;    // where the code is stored
    const char* field;    // the field holding it
    const char* code;     // as typed
    const char* typed = "";  // typed into the first input of a new record before it is kept (PgDn)
    int records = 1;         // the records one code stands for
    const char* before = "";               // typed before the code (a party's type)
    std::vector<int> opens{event::K_PGDN};  // the keys after the code that open its record
    std::vector<int> beforeKeys{};          // the keys after `before`
    // Raced at two workstations below; the article and price-list forms,
    // whose opening of their table stops at another's file lock, are raced
    // in their own tests.
    bool raced = true;
    int saves = 1;  // the PgDn that keep the record (a form read in two parts takes one each)
    const char* kept = "";   // the code as stored, when what is typed is not the code
    // A path that makes the code with no key screen of its own: run in
    // place of the keys.
    std::function<void()> act{};
    // The key screen a clerk saves the record through as the kill left it
    // (empty: this one).
    const char* clerk = "";
    const char* stores() const { return *kept ? kept : code; }
};

// Every screen that creates the code it is given through the record of a
// new code (masters/new_code.hpp, written by masters::createRecord): the
// master tables, the company, the chart of accounts, the customers' and the
// articles' cards, a price list's row, the technical sheet, the label
// masters and the clothing maker's tables; and the paths that append a
// record whole by itself (masters::appendWholeCode): a season, the company
// record of an empty file, an article made from another screen.
const std::vector<KeyScreen>& keyScreens() {
    static const std::vector<KeyScreen> screens{
        {"pr11_old", "", "Q_TABE01", "COD_DIT", "N1", "Ditta"},
        {"pr12", "", "Q_TABE03", "COD_IVA", "N1"},
        {"pr13", "", "Q_TABE02", "COD_PAG", "N1", "Ricevuta"},
        {"pr14", "", "Q_AGENTE", "COD_AGE", "N1", "Agente"},
        {"pr15", "", "Q_CAUCON", "COD_CAU", "N1", "Vendite"},
        {"pr16", "", "Q_CAUVEN", "COD_VEN", "N1", "Vendita"},
        {"pr18", "", "CCPCO", "COD_CCP", "N1", "Banca"},
        {"pr191", "", "MAGAZZ", "NMAG", "N1"},
        {"pr192", "", "VETTORI", "COD_VET", "N1"},
        {"pr193", "", "VALUTE", "COD_VAL", "N1"},
        {"pr194", "", "CATSTAT", "CATEGOR", "N1"},
        {"pr22", "", "Q_CLIENT", "CODICE", "N1"},
        {"pr21", "", "Q_CLIENT", "CODICE", "N1", "Rossi", 1, "C", {event::K_ENTER}},
        {"pr23", "", "Q_ARTICO", "COD_ART", "N1", "Vite", 1, "", {event::K_ENTER, event::K_ENTER}, {}, false},
        {"pr17", "", "LISTINI", "COD_ART", "A1", "", 1, "1", {event::K_ENTER}, {event::K_ENTER, event::K_ENTER}, false, 2},
        {"pr23_tech", "", "Q_ARTICO", "COD_ART", "N1"},
        {"etich_mat", "", "KS_ETI_M", "COD", "N1"},
        {"etich_gruppi", "", "KS_ETI_G", "COD", "G"},
        {"etich_peli", "", "KS_ETI_P", "COD", "N1"},
        {"etich_comp", "", "KS_ETI_C", "COD", "N1"},
        {"nv_etich_comp", "", "NV_ETI_C", "COD", "N1"},
        {"etich_fod", "", "KS_ETI_F", "COD", "N1"},
        {"nv_etich_fod", "", "NV_ETI_F", "COD", "N1"},
        {"etich_descr", "", "KS_ETI_D", "COD", "N1"},
        {"cicli_cod", "", "Q_CICLI", "COD_CICLO", "X1"},
        {"cicli_mod", "", "KS_CICMT", "COD", "X1"},
        {"linee_prod", "CS", "KS_LINEE", "COD", "N1"},
        {"drop_taglie", "CN", "KS_TAG", "DROP", "7", "", 5},
        {"categ_comp", "CS", "KS_CAT_C", "COD", "N1"},
        {"componenti", "CS", "KS_COMP", "COD", "N1"},
        {"modelli", "CS", "KS_MOD", "COD", "N1"},
        {"tessuti", "CS", "KS_TES", "COD", "NEW1"},
        // A season: its year, of the first kind.
        {.program = "stag_ins", .mode = "", .table = "KS_STAG", .field = "COD", .code = "", .before = "2027",
         .raced = false, .kept = "S27"},
        // The company record, made when the file is empty.
        {.program = "pr11", .mode = "", .table = "Q_TABE01", .field = "COD_DIT", .code = "", .typed = "Via Roma",
         .opens = {}, .raced = false, .kept = "001"},
        // The article a component's extended code makes.
        {.program = "comp_article", .mode = "", .table = "Q_ARTICO", .field = "COD_ART", .code = "N1", .raced = false,
         .act = [] { kesmo::haberdashery::makeComponentArticle("N1", "N1"); }, .clerk = "pr23"},
    };
    return screens;
}

class NewCodeTest : public LabelsTest {
protected:
    void SetUp() override {
        LabelsTest::SetUp();
        for (const char* t : {"Q_TABE01", "Q_TABE03", "Q_TABE02", "Q_AGENTE", "Q_CAUCON", "Q_CAUVEN", "CCPCO", "MAGAZZ",
                              "VETTORI", "VALUTE", "CATSTAT", "Q_CLIENT", "Q_MOVMAG", "Q_CICLI", "Q_DCICLI",
                              "KS_CICMT", "KS_CICMR", "KS_ETI_G", "KS_ETI_P", "KS_ETI_F", "PROVVI"})
            makeTable(t);
        // The customer and the article of a price list's new row.
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "1"}, {"RAG_SOC", "Cliente uno"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "VITE"}}});
        makeTable("LISTINI");
        setPublic("sys_stag", "S26");
    }

    // The records of `table` (deleted ones too, unless `live`) whose `field`
    // holds `code`.
    int stored(const std::string& table, const std::string& field, const std::string& code, bool live = false) {
        table::closeAll();
        EXPECT_EQ(table::use(table), table::OpenResult::Ok) << table;
        table::WorkArea& w = *table::current();
        int n = 0;
        for (std::uint32_t r = 1; r <= w.recCount(); ++r) {
            w.goTo(r);
            n += (!live || !w.deleted()) && base::Trim(w.fieldGet(field).text()) == code;
        }
        table::closeAll();
        return n;
    }

    // The records of `table` not deleted whose bytes are all blank.
    int blankRecords(const std::string& table) {
        table::closeAll();
        EXPECT_EQ(table::use(table), table::OpenResult::Ok) << table;
        table::WorkArea& w = *table::current();
        const std::string blank = table::blankRecord(w.layout());
        int n = 0;
        for (std::uint32_t r = 1; r <= w.recCount(); ++r) {
            w.goTo(r);
            n += !w.deleted() && w.record().bytes().substr(1) == std::string_view(blank).substr(1);
        }
        table::closeAll();
        return n;
    }

    // The keys of the code typed and its record opened.
    void openKeys(const KeyScreen& s) {
        if (s.act) return;
        type(s.before);
        for (const int k : s.beforeKeys) hl.script(k);
        type(s.code);
        for (const int k : s.opens) hl.script(k);
    }
    // Runs the screen of `s` as its menu does; false when it ended on an error.
    bool run(const KeyScreen& s) {
        try {
            if (s.act) {
                s.act();
            } else if (*s.mode) {
                kesmo::fpr_Kesmo(s.program, s.mode);
            } else {
                kesmo::applySeasonScope("S26");
                kesmo::applySeasonScope("S26", kesmo::seasonTables("sys_NVfiles"));
                macro::callFunction(s.program);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s ended on an error: %s\n", s.program, e.what());
            return false;
        }
        return true;
    }
    static bool isToldCreatedElsewhere(const std::string& text) {
        return text.find("creato da un'altra postazione") != std::string::npos ||
               text.find("creato nel frattempo") != std::string::npos;
    }

    // One workstation: the code typed and opened; then, when it was told
    // that the code is there already, the key screen is left; otherwise the
    // new record is kept first (PgDn). It tells on `waitingFd` when it first waits
    // for a lock. Whether it was told.
    bool workstation(const KeyScreen& s, int waitingFd) {
        testsupport::TellingWaitClock clock(waitingFd);
        event::setClock(&clock);
        struct Restore {
            ~Restore() { event::setClock(nullptr); }
        } restore;
        bool told = false;
        for (int i = 0; i < 6; ++i) hl.answer(Answer::Ok);
        openKeys(s);
        const int next = E_FIRST + 0x7300;
        event::boundEvents().bind(next, [&](const base::Value&, const base::Value&, EventTarget*) {
            for (const auto& b : hl.messageBoxes())
                told = told || isToldCreatedElsewhere(b.text);
            if (!told) {
                type(s.typed);
                hl.script(K_PGDN);
            }
            keys({K_ESC, K_ESC});
            return base::Value();
        });
        hl.script(next);
        if (!run(s)) return false;
        // A screen that keeps a new code only when its page is saved tells
        // there.
        for (const auto& b : hl.messageBoxes())
            told = told || isToldCreatedElsewhere(b.text);
        table::closeAll();
        return told;
    }
};

TEST_F(NewCodeTest, TwoWorkstationsTypingOneNewCodeStoreItOnceAndTheSecondIsTold) {
    hl.setTimedWaitsScripted(false);
    table::closeAll();
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path(), "fresh");
    for (const KeyScreen& s : keyScreens()) {
        if (!s.raced) continue;
        SCOPED_TRACE(s.program);
        fresh.restore();
        testsupport::LockHeldUntilWaited holder(s.table, 2);
        ASSERT_TRUE(holder.locked());
        const std::vector<bool> told =
            testsupport::runWorkstations(2, [&](int) { return workstation(s, holder.toldFd()); });
        EXPECT_EQ(told[0] + told[1], 1);
        EXPECT_EQ(stored(s.table, s.field, s.stores()), s.records);
    }
}


// Every screen of the list killed at each write from the code typed to its
// save, then, from what the kill left: the next start, itself killed at each
// of its writes first; another workstation creating the same code and saving
// it; a clerk opening the code and saving it as it stands. The next start
// takes back only the blank record the kill left (or what its fill left),
// never a record a clerk has saved since, and no record of a new code is
// left.
TEST_F(NewCodeTest, EachScreenKilledAtEachWriteOfANewCodeLeavesOnlyWhatTheNextStartMayTakeBack) {
    masters::registerNewCodeRecovery();
    const std::filesystem::path folder = std::filesystem::current_path();
    table::closeAll();
    const testsupport::FolderSnapshot fresh(folder, "fresh");
    for (const KeyScreen& s : keyScreens()) {
        SCOPED_TRACE(s.program);
        // The code stands whole or not at all, and no blank record is left.
        const auto settled = [&](const char* when) {
            SCOPED_TRACE(when);
            const int n = stored(s.table, s.field, s.stores(), true);
            EXPECT_TRUE(n == 0 || n == s.records) << n;
            EXPECT_EQ(blankRecords(s.table), 0);
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            return n;
        };
        // A session at another workstation: the code opened, `typed` typed
        // into its first input, kept by PgDn.
        const auto session = [&](const KeyScreen& k, const char* typed) {
            for (int i = 0; i < 6; ++i) hl.answer(Answer::Ok);
            if (k.act) return;
            openKeys(k);
            type(typed);
            for (int i = 0; i < k.saves; ++i) hl.script(K_PGDN);
            keys({K_ESC, K_ESC, K_ESC});
        };
        const KeyScreen* clerk = &s;
        for (const KeyScreen& k : keyScreens())
            if (*s.clerk && k.program == std::string_view(s.clerk)) clerk = &k;
        int kills = 0;
        bool ended = false, startKilled = false;
        for (long n = 1; n < 1000 && !ended; ++n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            fresh.restore();
            const bool killed = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                fs.alsoAtNames();
                base::setWholeFileSteps(fs.wholeFileSteps());
                session(s, s.typed);
                fs.arm(n);
                if (!run(s)) _exit(3);
            });
            if (!killed) {
                ended = true;
                EXPECT_EQ(settled("ended by itself"), s.records);
                break;
            }
            ++kills;
            // Only a record that names the place of its append leaves the
            // start and the other workstations something to look at.
            const auto named = [](const char* line) {
                return shell::intentLeft(masters::kNewCodeProgram, [line](const shell::IntentLines& l) {
                    return !shell::lineOf(l, line).empty();
                });
            };
            if (!named("record")) {
                shell::recoverIntents({}, {}, false);
                settled("the next start");
                continue;
            }
            const testsupport::FolderSnapshot left(folder, "killed");
            // The next start, killed at each of its writes (once a screen,
            // over the record of a filled record), then run whole.
            const bool killStart = !startKilled && named("immagine");
            startKilled = startKilled || killStart;
            for (long m = 1;; ++m) {
                left.restore();
                const bool cut = killStart && testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                    fs.alsoAtNames();
                    base::setWholeFileSteps(fs.wholeFileSteps());
                    fs.arm(m);
                    shell::recoverIntents({}, {}, false);
                });
                shell::recoverIntents({}, {}, false);
                table::closeAll();
                settled(cut ? "the start killed, then run again" : "the next start");
                if (!cut) break;
            }
            // Another workstation creating the same code (or a clerk saving
            // the record as the kill left it) before the next start: what it
            // saved stands after the start.
            std::vector<std::pair<const KeyScreen*, const char*>> ways{{&s, s.typed}};
            if (clerk != &s || *s.typed) ways.emplace_back(clerk, "");
            for (const auto& way : ways) {
                const KeyScreen* screen = way.first;
                const char* typed = way.second;
                const bool created = &way == &ways.front();
                SCOPED_TRACE(created ? "created elsewhere" : "saved as it stood elsewhere");
                left.restore();
                EXPECT_EQ(testsupport::runWorkstations(1,
                                                       [&](int) {
                                                           session(*screen, typed);
                                                           const bool ok = run(*screen);
                                                           table::closeAll();
                                                           return ok;
                                                       }),
                          std::vector<bool>{true});
                const int saved = stored(s.table, s.field, s.stores(), true);
                shell::recoverIntents({}, {}, false);
                table::closeAll();
                EXPECT_EQ(settled("the next start"), saved);
                if (created) {
                    EXPECT_EQ(saved, s.records);
                }
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_GT(kills, 3);
        EXPECT_TRUE(startKilled);
    }
}


// Every screen of the list cut by the power at each write from the code
// typed to its save (a write in a stride), under each way a cut loses the
// folder's names, then the next start: the code stands whole or not at
// all, no blank record is left, and a code the cut left unmade, created
// again at another workstation, stands.
TEST_F(NewCodeTest, APowerCutAtEachWriteOfANewCodeLeavesNoBlankRecord) {
    masters::registerNewCodeRecovery();
    table::closeAll();
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path(), "fresh");
    // The code created at a workstation, its record kept by PgDn.
    const auto create = [this](const KeyScreen& s) {
        for (int i = 0; i < 6; ++i) hl.answer(Answer::Ok);
        if (!s.act) {
            openKeys(s);
            type(s.typed);
            for (int i = 0; i < s.saves; ++i) hl.script(K_PGDN);
            keys({K_ESC, K_ESC, K_ESC});
        }
        const bool ok = run(s);
        table::closeAll();
        return ok;
    };
    int all = 0;
    for (const KeyScreen& s : keyScreens()) {
        SCOPED_TRACE(s.program);
        const int cuts = testsupport::powerCutAtEachWrite(
            fresh, [&] { create(s); },
            [&] {
                const int n = stored(s.table, s.field, s.stores(), true);
                EXPECT_TRUE(n == 0 || n == s.records) << n;
                EXPECT_EQ(blankRecords(s.table), 0);
                if (n != 0) return;
                EXPECT_EQ(testsupport::runWorkstations(1, [&](int) { return create(s); }), std::vector<bool>{true});
                EXPECT_EQ(stored(s.table, s.field, s.stores(), true), s.records) << "created again";
                EXPECT_EQ(blankRecords(s.table), 0);
            },
            15);
        // The last round ran past the last write: the code stands.
        EXPECT_EQ(stored(s.table, s.field, s.stores(), true), s.records);
        std::printf("%s: the power cut at %d writes\n", s.program, cuts);
        EXPECT_GT(cuts, 0);
        all += cuts;
    }
    std::printf("new codes: the power cut at %d writes in all\n", all);
}

} // namespace
