#include <csignal>
#include <functional>
#include <map>

#include "dictionary/z_menu.hpp"
#include "platform/base/error.hpp"
#include "platform/devices/registry.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "shell/computer_time.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "shell/menu_bar.hpp"
#include "shell/app_quit.hpp"
#include "shell/intent_record.hpp"
#include "shell/log_add.hpp"
#include "shell/menu_rights.hpp"
#include "shell/startup.hpp"
#include "startup_fixture.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

using window::Answer;

// The menu program behind "~Fatture", replaced by one that notes what it
// finds when it runs.
class FprTest : public StartupTest {
protected:
    struct Seen {
        bool ran = false;
        std::string current, position;
        bool userLocked = false, rightsOpen = false, helpBound = false;
        double level = -1;
    };
    void SetUp() override {
        StartupTest::SetUp();
        // A folder with its company record: the boxes counted are the entries'.
        appendRows("Q_TABE01", {{{"COD_DIT", "001"}}});
        ASSERT_TRUE(start());
        seen_ = {};
        macro::registerFunction("pr41_menu", [this](std::span<const base::Value>) -> base::Value {
            seen_.ran = true;
            seen_.current = table::current() ? table::current()->alias() : "";
            if (table::WorkArea* u = table::area("USER")) {
                seen_.position = u->fieldGet("LAST_POSIZ").text();
                seen_.userLocked = u->lockList().size() == 1 && u->fieldGet("UTNR").text() == "001";
            }
            seen_.rightsOpen = table::area("Z_GRUPPI") != nullptr;
            seen_.helpBound = event::boundEvents().bound(event::K_F1);
            seen_.level = macro::variable("sys_liv").number();
            table::use("Q_CLIENT");  // left open: the dispatcher closes it
            return {};
        });
    }
    void TearDown() override {
        macro::registerFunction("pr41_menu", dict::notAvailableProgram("pr41_menu"));
        StartupTest::TearDown();
    }
    void setGroup(double g) {
        ASSERT_EQ(table::use("USER"), table::OpenResult::Ok);
        table::current()->goTo(2);
        ASSERT_TRUE(table::current()->rlock());
        table::current()->fieldPut("GRP", g);
        table::closeAll();
        macro::setPublic("sys_group", g);
    }
    std::string position() { return users()[1].pos; }
    Seen seen_;
};

TEST_F(FprTest, StepsRunInOrderAroundTheEntrysProgram) {
    shell::setComputerTime("10:20:30");
    EXPECT_TRUE(shell::Fpr("~Fatture"));
    shell::setComputerTime({});
    ASSERT_TRUE(seen_.ran);
    EXPECT_EQ(seen_.current, "Z_GRUPPI");
    EXPECT_TRUE(seen_.userLocked);
    EXPECT_TRUE(seen_.rightsOpen);
    EXPECT_TRUE(seen_.helpBound);
    EXPECT_EQ(seen_.level, 1);
    const std::string today = base::Dtoc(base::Date::today());
    EXPECT_EQ(seen_.position, base::Padr(today + " 10:20:30 - Fatture", 80));
    // Afterwards: the idle mark, F1 free again, nothing open, the time noted.
    EXPECT_EQ(position(), base::Padr(today + " 10:20:30 - Menu", 80));
    EXPECT_FALSE(event::boundEvents().bound(event::K_F1));
    EXPECT_EQ(table::current(), nullptr);
    EXPECT_EQ(macro::variable("sys_timer").number(), 10 * 3600 + 20 * 60 + 30);
}

TEST_F(FprTest, AMenuChoiceWhileAProgramRunsStartsNothing) {
    // The program waits for input (as a form's read does) while the user
    // picks another entry of the menu bar: the choice reaches the menu, and
    // the dispatcher starts nothing; the running program keeps its tables.
    bool otherRan = false, clientsOpen = false, userLocked = false;
    macro::registerFunction("pr42", [&](std::span<const base::Value>) -> base::Value {
        otherRan = true;
        return {};
    });
    macro::registerFunction("pr41_menu", [&](std::span<const base::Value>) -> base::Value {
        EXPECT_TRUE(shell::menuProgramRunning());
        table::use("Q_CLIENT");
        auto [menu, pos] = findItem(bar(), "~Documento di Trasporto");
        EXPECT_NE(menu, nullptr);
        if (menu) menu->select(pos);
        event::Inkey();  // the wait hands the choice on to the menu
        clientsOpen = table::area("Q_CLIENT") != nullptr;
        userLocked = table::area("USER") && table::area("USER")->lockList().size() == 1;
        return {};
    });
    EXPECT_TRUE(shell::Fpr("~Fatture"));
    EXPECT_FALSE(otherRan);
    EXPECT_TRUE(clientsOpen);
    EXPECT_TRUE(userLocked);
    EXPECT_FALSE(shell::menuProgramRunning());
    EXPECT_EQ(base::Trim(position()).substr(base::Trim(position()).size() - 4), "Menu");
    // Once it has ended, the menu runs its entries again.
    EXPECT_TRUE(shell::Fpr("~Documento di Trasporto"));
    EXPECT_TRUE(otherRan);
    macro::registerFunction("pr42", dict::notAvailableProgram("pr42"));
}

// A stop signal while a menu program waits in a form that has opened
// another: each wait is handed an Esc in turn, so each leaves by its own Esc
// with its tables still open, and the question on the way out is answered
// No unseen (the change not kept); the end comes at the event loop's next
// wait, as the exit's.
TEST_F(FprTest, AStopSignalLeavesEveryWaitByEscThenEndsAtTheMenu) {
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        std::vector<bool> leftWithTables;
        std::string kept;
        macro::registerFunction("pr41_menu", [&](std::span<const base::Value>) -> base::Value {
            table::use("Q_CLIENT");
            EXPECT_EQ(std::raise(sig), 0);
            for (int form = 0; form < 2; ++form) {  // the outer form, then the one it opened
                while (event::Inkey(0) != event::K_ESC) {
                }
                leftWithTables.push_back(table::area("Q_CLIENT") && table::area("USER"));
            }
            kept = ui::Msg("Uscita Editing", "Salvo i dati modificati?", "SNA", "!", 3);
            return {};
        });
        shell::watchStopSignals();
        EXPECT_TRUE(shell::Fpr("~Fatture"));
        EXPECT_EQ(leftWithTables, std::vector<bool>({true, true}));
        EXPECT_EQ(kept, "N");
        EXPECT_TRUE(hl.messageBoxes().empty());
        EXPECT_FALSE(shell::menuProgramRunning());
        EXPECT_NE(base::Trim(position()), "");
        EXPECT_THROW(shell::eventLoop(), shell::ProgramEnd);
        EXPECT_EQ(base::Trim(position()), "");
        EXPECT_EQ(table::current(), nullptr);
        EXPECT_FALSE(event::NextTimerIn());
        EXPECT_EQ(event::QueueSize(), 0u);
        ASSERT_TRUE(start());  // an end like the exit's: the next start says nothing
    }
}

// A form a hot key opened at the menu, outside any menu program: the stop
// leaves it by its Esc with its table still open, and the end comes at the
// event loop's next wait, as the exit's.
TEST_F(FprTest, AStopSignalInAFormAHotKeyOpenedLeavesItByEscFirst) {
    constexpr int kHotKey = event::E_FIRST + 0x7006;
    bool leftWithTable = false;
    event::boundEvents().bind(kHotKey, [&](const base::Value&, const base::Value&, event::EventTarget*) {
        EXPECT_FALSE(shell::menuProgramRunning());
        table::use("Q_CLIENT");
        EXPECT_EQ(std::raise(SIGTERM), 0);
        while (event::Inkey(0) != event::K_ESC) {
        }
        leftWithTable = table::area("Q_CLIENT") != nullptr;
        return base::Value();
    });
    hl.script(kHotKey);
    shell::watchStopSignals();
    EXPECT_EQ(loopToTheEnd(), 0);
    EXPECT_TRUE(leftWithTable);
    EXPECT_EQ(base::Trim(position()), "");
    EXPECT_EQ(table::current(), nullptr);
}

// An action that writes is refused at its start to a user who may only
// look, with the key screens' box; one that reads runs, and at level 2 the
// writer runs too.
TEST_F(FprTest, AViewOnlyUserIsRefusedTheActionsThatWriteAtTheirStart) {
    setGroup(2);
    appendRows("Z_GRUPPI", {{{"VALORE", "SERVIZI"}, {"G2", 3.0}}, {{"VALORE", "ARCHIVI/TABELLE"}, {"G2", 3.0}},
                            {{"VALORE", "PRODUZIONE"}, {"G2", 3.0}}, {{"VALORE", "ORDINI E DISPOSIZIONI"}, {"G2", 3.0}}});
    std::vector<std::string> ran;
    for (const char* name : {"Pr72", "pr99", "fpr_Kesmo", "pr12"})
        macro::registerFunction(name, [&ran, name](std::span<const base::Value> a) -> base::Value {
            ran.push_back(std::string(name) + (a.empty() ? "" : " " + a[0].text()));
            return {};
        });
    const std::string before = position();
    for (const char* caption : {"~Riorganizzazione", "ricalcola ~Giacenza di magazzino", "~Note Conferme d'Ordine",
                                "~Trasferim. Sigla >> Quivo"}) {
        SCOPED_TRACE(caption);
        hl.answer(Answer::Ok);
        EXPECT_TRUE(shell::Fpr(caption));
        ASSERT_FALSE(hl.messageBoxes().empty());
        EXPECT_EQ(hl.messageBoxes().back().title, "Consultazione");
        EXPECT_EQ(hl.messageBoxes().back().text,
                  base::Strtran(caption, "~") + ": procedura non eseguita:\r\nl'utente ha solo diritti di consultazione.");
        EXPECT_EQ(table::current(), nullptr);
    }
    EXPECT_EQ(ran, std::vector<std::string>{});
    EXPECT_EQ(position(), before);
    EXPECT_TRUE(shell::Fpr("Tabella Iva"));  // a key screen keeps the rule on its own saves
    EXPECT_EQ(ran, std::vector<std::string>{"pr12"});
    // At level 2 the writers run.
    appendRows("Z_GRUPPI", {{{"VALORE", "PR72()"}, {"G2", 2.0}}});
    EXPECT_TRUE(shell::Fpr("~Riorganizzazione"));
    EXPECT_EQ(ran.back(), "Pr72");
    for (const char* name : {"Pr72", "pr99", "fpr_Kesmo", "pr12"})
        macro::registerFunction(name, dict::notAvailableProgram(name));
}

// What a program opens decides, not a list: a program that writes and that
// no list names, run for a user who may only look, is stopped at its first
// write, or at its action's record, with the rights' box; no table byte
// changes but the session's own notes (the user's running entry, the log).
// At level 2 the same program writes.
TEST_F(FprTest, AWriterNoListNamesWritesNothingForAUserWhoMayOnlyLook) {
    setGroup(2);
    setPublic("sys_logfile", 1);
    appendRows("Z_GRUPPI", {{{"VALORE", "FATTURE"}, {"G2", 3.0}}});
    table::closeAll();
    const auto bytes = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            const std::string name = base::Upper(e.path().filename().string());
            if (name.rfind("USER.", 0) != 0 && name.rfind("LOGFILE.", 0) != 0)
                out[name] = testsupport::readFile(e.path());
        }
        return out;
    };
    struct Way {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Way> ways{
        {"a record appended", [] {
             ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
             table::current()->appendBlank();
         }},
        {"an action's record", [] {
             shell::IntentRecord record;
             record.begin("PR41", {{"DOC", "1"}});
         }},
        {"the rights table", [] {
             ASSERT_EQ(table::use("Z_GRUPPI"), table::OpenResult::Ok);
             table::current()->goTop();
             ASSERT_TRUE(table::current()->rlock());
             table::current()->fieldPut("G2", 1.0);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        bool after = false;
        macro::registerFunction("pr41_menu", [&](std::span<const base::Value>) -> base::Value {
            shell::LogAdd("STAMPA FATTURE", true);
            way.write();
            after = true;
            return {};
        });
        const auto before = bytes();
        const std::size_t logged = rowsInFileOrder("LOGFILE", {}).size();
        hl.answer(Answer::Ok);
        EXPECT_TRUE(shell::Fpr("~Fatture"));
        EXPECT_FALSE(after);
        ASSERT_FALSE(hl.messageBoxes().empty());
        EXPECT_EQ(hl.messageBoxes().back().title, "Consultazione");
        EXPECT_EQ(hl.messageBoxes().back().text,
                  "Fatture: procedura non eseguita:\r\nl'utente ha solo diritti di consultazione.");
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(rowsInFileOrder("LOGFILE", {}).size(), logged + 1);
        EXPECT_EQ(base::Trim(position()).substr(base::Trim(position()).size() - 4), "Menu");
        EXPECT_EQ(table::current(), nullptr);
    }
    // One that only reads runs to its end and shows nothing.
    bool read = false;
    macro::registerFunction("pr41_menu", [&](std::span<const base::Value>) -> base::Value {
        EXPECT_TRUE(ui::GSelect("Q_CLIENT"));
        table::current()->goTop();
        read = true;
        return {};
    });
    const std::size_t boxes = hl.messageBoxes().size();
    EXPECT_TRUE(shell::Fpr("~Fatture"));
    EXPECT_TRUE(read);
    EXPECT_EQ(hl.messageBoxes().size(), boxes);
    // At level 2 it writes: the folder is no longer read only.
    appendRows("Z_GRUPPI", {{{"VALORE", "PR41_MENU()"}, {"G2", 2.0}}});
    table::closeAll();
    const std::size_t clients = rowsInFileOrder("Q_CLIENT", {}).size();
    macro::registerFunction("pr41_menu", [](std::span<const base::Value>) -> base::Value {
        EXPECT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
        table::current()->appendBlank();
        return {};
    });
    EXPECT_TRUE(shell::Fpr("~Fatture"));
    EXPECT_EQ(rowsInFileOrder("Q_CLIENT", {}).size(), clients + 1);
}

TEST_F(FprTest, LevelZeroRunsNothingAndLeavesThePositionAlone) {
    setGroup(2);
    appendRows("Z_GRUPPI", {{{"VALORE", "FATTURE"}, {"G2", 0.0}}});
    const std::string before = position();
    EXPECT_FALSE(shell::Fpr("~Fatture"));
    EXPECT_FALSE(seen_.ran);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(table::current(), nullptr);
    EXPECT_FALSE(event::boundEvents().bound(event::K_F1));
}

TEST_F(FprTest, AUserRecordHeldElsewhereRunsNothing) {
    LockHolder other("USER", 2);
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Cancel);  // "Ritento?"
    hl.answer(Answer::Ok);      // "Rete Occupata"
    EXPECT_FALSE(shell::Fpr("~Fatture"));
    EXPECT_FALSE(seen_.ran);
    EXPECT_EQ(hl.messageBoxes().back().title, "Rete Occupata");
    EXPECT_EQ(table::current(), nullptr);
}

TEST_F(FprTest, TheEventLoopRunsAMenuChoiceAndClosesItsTables) {
    auto [menu, pos] = findItem(bar(), "~Fatture");
    ASSERT_NE(menu, nullptr);
    menu->select(pos);
    hl.script(event::E_CLOSE, {}, {}, &mainForm());  // then the close button: the exit asks
    hl.answer(Answer::Yes);
    try {
        shell::eventLoop();
    } catch (const shell::ProgramEnd& end) {
        EXPECT_EQ(end.code, 0);
    }
    EXPECT_TRUE(seen_.ran);
    EXPECT_EQ(hl.messageBoxes().back().text, "Confermi l'uscita dal programma?");
    EXPECT_EQ(table::current(), nullptr);
}

// A menu program that fails two calls deep: the error reaches the event loop,
// which reports it and ends the program with every table closed.
class MyErrorTest : public FprTest {
protected:
    void SetUp() override {
        FprTest::SetUp();
        macro::registerFunction("OUTER", [this](std::span<const base::Value>) -> base::Value {
            macro::RunningProgram running("OUTER");
            outerLine_ = __LINE__ + 1;
            macro::noteLine();
            return macro::callFunction("INNER");
        });
        macro::registerFunction("INNER", [this](std::span<const base::Value>) -> base::Value {
            innerLine_ = __LINE__ + 1;
            macro::RunningProgram running("INNER");
            table::use("Q_ARTICO");
            throw base::RuntimeError("Tipo errato", "SUBSTR");
        });
        macro::registerFunction("pr41_menu", [](std::span<const base::Value>) -> base::Value {
            return macro::callFunction("OUTER");
        });
    }
    // Runs the loop with "~Fatture" chosen; the code the program ended with.
    int runFailingEntry() {
        auto [menu, pos] = findItem(bar(), "~Fatture");
        menu->select(pos);
        try {
            shell::eventLoop();
        } catch (const shell::ProgramEnd& end) {
            return end.code;
        }
        return -1;
    }
    std::string errorLog() { return testsupport::readFile(dir_ / "ERROR.LOG"); }
    int outerLine_ = 0, innerLine_ = 0;
};

TEST_F(MyErrorTest, ANestedFailureIsReportedInnermostFirstAndEndsTheProgramWithTablesClosed) {
    hl.answer(Answer::No);
    shell::setComputerTime("09:08:07");
    EXPECT_EQ(runFailingEntry(), 1);
    shell::setComputerTime({});
    ASSERT_EQ(hl.messageBoxes().size(), 1u);  // no details box after No
    EXPECT_EQ(hl.messageBoxes()[0].title, "Errore!");
    EXPECT_EQ(table::current(), nullptr);

    const std::string log = errorLog();
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < log.size();) {
        ASSERT_EQ(log.compare(at, 2, "\r\n"), 0) << "each line starts with CR LF";
        const std::size_t next = log.find("\r\n", at + 2);
        lines.push_back(log.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
        at = next == std::string::npos ? log.size() : next;
    }
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "=========");
    EXPECT_EQ(lines[1], "ERRORE verificatosi in data " + base::Dtoc(base::Date::today()) + " alle ore 09:08:07");
    EXPECT_EQ(lines[2], "Tipo errato SUBSTR");
    EXPECT_EQ(lines[3], "Richiamato da:");
    EXPECT_EQ(lines[4].rfind("MyError (", 0), 0u);
    EXPECT_EQ(lines[5], "INNER (" + std::to_string(innerLine_) + ")");
    EXPECT_EQ(lines[6], "OUTER (" + std::to_string(outerLine_) + ")");
    EXPECT_EQ(lines[7].rfind("Fpr (", 0), 0u);
    EXPECT_EQ(lines[8].rfind("Main (", 0), 0u);
    EXPECT_EQ(lines.back(), "Archivio: Q_ARTICO");
}

TEST_F(MyErrorTest, DetailsOnYesAndASecondRunAppendsItsReport) {
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    EXPECT_EQ(runFailingEntry(), 1);
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].title, "Dettagli Errore");
    EXPECT_EQ(hl.messageBoxes()[1].text.rfind("ERRORE verificatosi in data ", 0), 0u);
    ASSERT_TRUE(restart());
    hl.answer(Answer::No);
    EXPECT_EQ(runFailingEntry(), 1);
    const std::string log = errorLog();
    EXPECT_EQ(log.rfind("\r\n=========", 0), 0u);
    EXPECT_NE(log.find("\r\n=========", 10), std::string::npos);
    EXPECT_NE(log.substr(log.size() - 20).find("Archivio: Q_ARTICO"), std::string::npos);  // no line break at the end
}

TEST_F(MyErrorTest, AnErrorWithNoTableSelectedAndASecretInItsTextLeavesNeitherInTheReport) {
    devices::rememberSecret("pw-segreta");
    macro::registerFunction("INNER", [](std::span<const base::Value>) -> base::Value {
        table::closeAll();
        throw base::RuntimeError("Connessione fallita", "DSN=x;PWD=pw-segreta");
    });
    hl.answer(Answer::No);
    EXPECT_EQ(runFailingEntry(), 1);
    const std::string log = errorLog();
    EXPECT_EQ(log.find("pw-segreta"), std::string::npos);
    EXPECT_NE(log.find("Connessione fallita DSN=x;PWD=**********"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 12), "\r\nArchivio: ");
}

// An index found damaged ends no program: the report is kept, the tables
// closed, and the user told the file and the menu entry that rebuilds it;
// the loop goes on to the next event (here a close and its exit question).
TEST_F(MyErrorTest, ADamagedIndexIsToldWithTheWayOutAndTheProgramGoesOn) {
    macro::registerFunction("INNER", [](std::span<const base::Value>) -> base::Value {
        table::use("Q_ARTICO");
        throw base::RuntimeError("Indice danneggiato", "/dati/q_movmag.cdx");
    });
    hl.answer(Answer::Ok);
    hl.script(event::E_CLOSE, {}, {}, &mainForm());
    hl.answer(Answer::Yes);
    runFailingEntry();
    ASSERT_GE(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Indice danneggiato");
    EXPECT_NE(hl.messageBoxes()[0].text.find("L'indice Q_MOVMAG.CDX e' danneggiato"), std::string::npos);
    EXPECT_NE(hl.messageBoxes()[0].text.find("Servizi, Riorganizzazione"), std::string::npos);
    for (const auto& box : hl.messageBoxes()) EXPECT_NE(box.title, "Errore!");
    EXPECT_NE(errorLog().find("Indice danneggiato /dati/q_movmag.cdx"), std::string::npos);
    EXPECT_EQ(table::current(), nullptr);
}

// A refused open earlier in the same program leaves the table layer's
// network-error status set; a later run-time error is reported all the same.
TEST_F(MyErrorTest, AnErrorAfterARefusedOpenIsStillReported) {
    LockHolder other("Q_ARTICO", 0);   // another workstation has it open
    ASSERT_TRUE(other.locked());
    macro::registerFunction("INNER", [](std::span<const base::Value>) -> base::Value {
        EXPECT_EQ(table::use("Q_ARTICO", table::OpenMode::Exclusive), table::OpenResult::Locked);
        EXPECT_TRUE(table::netErr());
        throw base::RuntimeError("Tipo errato", "SUBSTR");
    });
    hl.answer(Answer::No);
    // Were the error passed over, the loop would go on to this close and its exit question.
    hl.script(event::E_CLOSE, {}, {}, &mainForm());
    hl.answer(Answer::Yes);
    EXPECT_EQ(runFailingEntry(), 1);
    EXPECT_EQ(hl.messageBoxes().at(0).title, "Errore!");
    EXPECT_NE(errorLog().find("Tipo errato SUBSTR"), std::string::npos);
    EXPECT_EQ(table::current(), nullptr);
}

// "Scheda ~Articolo." of the haberdashery and "scheda ~Articolo." of the
// clothing warehouse run different programs, and so do the two entries
// "~Stagione di produzione" (the retail line's, the manufacturer's). The row
// the release before stored for such a caption is split into one row per
// program, each with its levels; from then on each entry chosen runs its own
// program at its own level.
TEST_F(FprTest, EntriesOfOneCaptionRunTheirOwnProgramsAtTheirOwnLevels) {
    setGroup(2);
    appendRows("Z_GRUPPI", {{{"VALORE", "SCHEDA ARTICOLO."}, {"G1", 1.0}, {"G2", 3.0}}});
    EXPECT_EQ(shell::splitSharedRights(), 2);
    EXPECT_EQ(shell::splitSharedRights(), 0);
    table::closeAll();
    std::map<std::string, double> g2;
    for (const Row& r : rowsInFileOrder("Z_GRUPPI", {"VALORE", "G2"})) g2[base::Trim(r.at("VALORE").text())] = r.at("G2").number();
    EXPECT_EQ(g2, (std::map<std::string, double>{
                      {"SCHEDA ARTICOLO.", 3}, {"PR54()", 3}, {"FPR_KESMO(SCHEDA_ART,CS)", 3}}));
    // The warehouse's entry is then given its own level.
    const auto setPr54 = [](double level) {
        ASSERT_EQ(table::use("Z_GRUPPI"), table::OpenResult::Ok);
        for (table::WorkArea& w = *table::current(); !w.eof(); w.skip())
            if (base::Trim(w.fieldGet("VALORE").text()) == "PR54()") {
                ASSERT_TRUE(w.rlock());
                w.fieldPut("G2", level);
            }
        table::closeAll();
    };
    setPr54(2);

    std::vector<std::string> ran;
    const auto note = [&](const char* name) {
        macro::registerFunction(name, [&ran, name](std::span<const base::Value> a) -> base::Value {
            std::string call = std::string(name) + (a.empty() ? "" : " " + a[0].text()) + " " +
                               std::to_string(static_cast<int>(macro::variable("sys_liv").number()));
            ran.push_back(call);
            return {};
        });
    };
    for (const char* name : {"pr54", "fpr_Kesmo", "fpr_NVR"}) note(name);
    const auto choose = [&](const std::string& caption, int nth) {
        window::Menu* menu = nullptr;
        int pos = 0;
        std::function<void(window::Menu&)> walk = [&](window::Menu& m) {
            for (int i = 1; i <= m.itemCount() && !menu; ++i) {
                const window::MenuItem& it = m.item(i);
                if (it.kind == window::ItemKind::Action && it.caption == caption && nth-- == 0) menu = &m, pos = i;
                else if (it.submenu) walk(*it.submenu);
            }
        };
        walk(bar());
        ASSERT_NE(menu, nullptr) << caption;
        menu->item(pos).action();
    };
    choose("scheda ~Articolo.", 0);
    choose("Scheda ~Articolo.", 0);
    choose("~Stagione di produzione", 0);
    choose("~Stagione di produzione", 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"pr54 2", "fpr_Kesmo scheda_art 3", "fpr_NVR stagione 1",
                                             "fpr_Kesmo stagione 1"}));
    // The login pass reads the same rows: level 0 greys out the one entry.
    setPr54(0);
    shell::menuRightsPass(2);
    table::closeAll();
    const auto enabled = [&](std::string_view caption) {
        auto [menu, pos] = findItem(bar(), caption);
        return menu && menu->item(pos).enabled;
    };
    EXPECT_FALSE(enabled("scheda ~Articolo."));
    EXPECT_TRUE(enabled("Scheda ~Articolo."));
    for (const char* name : {"pr54", "fpr_Kesmo", "fpr_NVR"}) macro::registerFunction(name, dict::notAvailableProgram(name));
}

// A link planted under the error log's name (to a file of another user, or
// of this workstation's) takes no report: the file behind it stays as it was
// and the user is told the report was not kept.
TEST_F(MyErrorTest, ALinkPlantedAsTheErrorLogIsNeverWrittenThrough) {
    const std::filesystem::path victim = dir_ / "profilo";
    testsupport::writeFile(victim, "di un altro");
    std::filesystem::create_symlink(victim, dir_ / "ERROR.LOG");
    hl.answer(Answer::No);
    hl.answer(Answer::Ok);
    EXPECT_EQ(runFailingEntry(), 1);
    EXPECT_EQ(testsupport::readFile(victim), "di un altro");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "ERROR.LOG"));
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].text,
              "Il rapporto dell'errore non e' stato scritto:\r\nERROR.LOG non e' un file scrivibile.");
}
