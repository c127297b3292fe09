// The table editor driven by keys: who may open it, the "~Tabella" page with
// its order, seek and typed filter, the "~Struttura" page with a structure
// change from its button, and the work files gone when the form closes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "dbf_edit_fixture.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/work_folder.hpp"
#include "platform/window/form.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/static_text.hpp"
#include "shell/intent_record.hpp"
#include "shell/screen_events.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/side_name.hpp"
#include "support/start_kills.hpp"
#include "support/temp_dir.hpp"
#include "support/workstations.hpp"
#include "ui/table_browse.hpp"

namespace {

using event::K_TAB;

class DbfEditScreenTest : public DbfEditTest {
protected:
    void SetUp() override {
        DbfEditTest::SetUp();
        screen::bindButtons();
        screen::bindAction(screen::kLook, [this] {
            Look l;
            if (admin::DbfEditor* e = admin::runningEditor()) {
                if (e->oTB)
                    for (const auto& row : e->oTB->visibleRows())
                        if (!row.empty()) l.rows.push_back(base::Trim(row.front()));
                if (e->oTagVal) l.status = e->oTagVal->caption();
            }
            if (const get::GetPtr g = get::GETACTIVE()) l.active = g->name();
            looks.push_back(l);
        });
    }
    struct Look {
        std::vector<std::string> rows;  // first column of the browse's rows
        std::string status, active;
    };
    void look() { hl.script(screen::kLook); }
    // Presses the button of the form in front with this caption.
    static bool press(window::Window& w, const std::string& caption) {
        for (const auto& c : w.children()) {
            if (auto* b = dynamic_cast<window::PushButton*>(c.get()); b && b->caption() == caption) {
                b->press();
                return true;
            }
            if (press(*c, caption)) return true;
        }
        return false;
    }
    // A structure page of PROVA killed (kill -9) while it is open: its work
    // table and index left in its work folder, with its record.
    void killOnThePage() {
        table::closeAll();
        const pid_t child = fork();
        if (child == 0) {
            hl.answerFile((dir_.path() / "PROVA.DBF").string());
            keys({event::altLetter('S')});
            screen::bindAction(screen::kAct, [] { raise(SIGSTOP); });
            hl.script(screen::kAct);
            admin::DbfEdit();
            _exit(3);  // the page never came
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << status;
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_GE(workFiles().size(), 2u);  // its table and index
    }
    std::vector<Look> looks;
    // The names of the editor's work files in the data folder and in its
    // work folders, sorted.
    std::vector<std::string> workFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            const std::string n = e.path().filename().string();
            if (n.rfind("DBU_", 0) == 0) out.push_back(n);
            if (n.rfind(".tabelle-", 0) == 0 && e.is_directory())
                for (const auto& f : std::filesystem::directory_iterator(e.path()))
                    if (f.path().filename().string().rfind("DBU_", 0) == 0) out.push_back(f.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // A structure page of the release before killed: its work table and
    // index in the data folder, their inodes in its record.
    void killOnAPageOfTheReleaseBefore() {
        killOnThePage();
        std::string inodes;
        for (const std::string& folder : workFolders())
            for (const auto& f : std::filesystem::directory_iterator(dir_ / folder)) {
                const std::string n = f.path().filename().string();
                if (n.rfind("DBU_", 0) != 0) continue;
                std::filesystem::rename(f.path(), dir_ / n);
                const std::string ext = f.path().extension().string();
                if (ext == ".DBF" || ext == ".CDX")
                    inodes += (ext == ".CDX" ? "indice=" : "dati=") + table::inodeText(dir_ / n) + "\n";
            }
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind("QSAVE_", 0) == 0)
                testsupport::writeFile(e.path(), testsupport::readFile(e.path()) + inodes);
    }
    // The names of the editor's work folders in the data folder.
    std::vector<std::string> workFolders() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (const std::string n = e.path().filename().string(); n.rfind(".tabelle-", 0) == 0) out.push_back(n);
        return out;
    }
};

TEST_F(DbfEditScreenTest, OnlyTheAdministratorOpensIt) {
    setPublic("sys_utnr", "001");
    hl.answer(window::Answer::Ok);
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(admin::DbfEdit());
    // Called by name with a table, too.
    EXPECT_FALSE(macro::callFunction("DbfEdit", std::vector<base::Value>{std::string("PROVA")}).logical());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"DBFEDIT: Privilegi insufficienti per questa funzione.",
                                                    "DBFEDIT: Privilegi insufficienti per questa funzione."}));
    EXPECT_TRUE(hl.fileDialogs().empty());
    EXPECT_FALSE(exists("DBU_STRU.DBF"));
}

TEST_F(DbfEditScreenTest, TablePageOrdersSeeksAndFilters) {
    hl.answerFile((dir_.path() / "NESSUNA.DBF").string());
    hl.answer(window::Answer::Ok);  // "File inesistente"
    hl.answerFile((dir_.path() / "prova.dbf").string());
    look();
    // "Vai a": B0 is only the beginning of a key.
    keys({K_TAB});
    type("B0");
    keys({K_TAB});
    look();
    type("QTA > 50");
    keys({K_TAB});
    look();
    keys({event::K_ESC});
    hl.answerFile(std::nullopt);
    EXPECT_FALSE(admin::DbfEdit());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_EQ(looks[0].rows, (std::vector<std::string>{"AB1", "AB2", "B07", "C10", "X9"}));
    EXPECT_EQ(looks[0].status, "Ord.= CODICE");
    EXPECT_EQ(looks[0].active, "cOrd");
    EXPECT_EQ(looks[1].active, "cFiltro");
    EXPECT_EQ(looks[2].rows, (std::vector<std::string>{"AB1", "AB2", "B07"}));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"DbfEdit: File inesistente"});
    EXPECT_FALSE(exists("DBU_STRU.DBF"));
    EXPECT_FALSE(exists("DBU_STRU.CDX"));
    EXPECT_EQ(table::current(), nullptr);
}

// The seek's sound: "ni" when the key only begins with the text typed (a key
// shorter than the seek field never plays "si"), "no" past the last key,
// which leaves the table on its last record; "<NO INDEX>" is record order.
TEST_F(DbfEditScreenTest, SeekSoundsAndTheNaturalOrder) {
    setPublic("sys_sound", 1);
    makeTable("Z_INI");  // where the player's command would be set
    for (const char* name : {"ni.wav", "no.wav"}) testsupport::writeFile(dir_.path() / name, "RIFF");
    std::vector<std::string> records;
    screen::bindAction(screen::kAct, [&records] {
        table::WorkArea* w = table::area("PROVA");
        records.push_back(base::Trim(w->fieldGet("CODICE").text()) + "/" + std::to_string(w->order()));
    });
    hl.answerFile((dir_.path() / "PROVA.DBF").string());
    keys({K_TAB});
    type("AB1");
    keys({K_TAB});
    hl.script(screen::kAct);
    keys({event::K_SH_TAB});
    type("ZZ");
    keys({K_TAB});
    hl.script(screen::kAct);
    keys({event::K_SH_TAB, event::K_SH_TAB, event::K_CTRL_UP, K_TAB});
    look();
    keys({event::K_ESC});
    hl.answerFile(std::nullopt);
    admin::DbfEdit();
    EXPECT_EQ(hl.scripted(), 0u);
    std::vector<std::string> sounds;
    for (const auto& call : launcher.calls) sounds.push_back(std::filesystem::path(call.argv.back()).filename().string());
    // The seek field left a third time, on the way back to "Ordina per".
    EXPECT_EQ(sounds, (std::vector<std::string>{"ni.wav", "no.wav", "no.wav"}));
    EXPECT_EQ(records, (std::vector<std::string>{"AB1/1", "X9/1"}));
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].status, "Ord.= ");
}

// Another workstation's structure change under way beside it: its work
// tables stay, this editor's own go.
TEST_F(DbfEditScreenTest, StructurePageChangesTheTable) {
    const std::vector<std::string> others{"DBU_STRU_0123ABCD.DBF", "DBU_TEMP_0123ABCD.DBF"};
    for (const std::string& name : others) std::filesystem::copy_file(dir_.path() / "PROVA.DBF", dir_.path() / name);
    hl.answerFile((dir_.path() / "PROVA.DBF").string());
    keys({event::altLetter('S')});
    screen::bindAction(screen::kAct, [this] {
        // The rows as a user leaves them: DESCR dropped, QTA turned into text.
        table::WorkArea* s = table::area("DBU_STRU");
        ASSERT_NE(s, nullptr);
        for (s->goTop(); !s->eof(); s->skip(1)) {
            const std::string campo = base::Trim(s->fieldGet("CAMPO").text());
            if (campo == "DESCR") s->deleteRecord();
            if (campo == "QTA") {
                s->fieldPut("TIPO", std::string("C"));  // as the type's pick list leaves it
                s->fieldPut("DEC", 0);
                s->fieldPut("ORIG", std::string("STR(QTA,10,2)"));
            }
        }
        s->commit();
        ASSERT_TRUE(press(form(), "Modif. Struttura"));
    });
    hl.script(screen::kAct);
    hl.script(screen::kOk);          // the form "Modify Structure"
    hl.answer(window::Answer::Ok);   // "Confermi Modifiche?"
    hl.answer(window::Answer::Ok);   // "Operazione Eseguita correttamente"
    keys({event::K_ESC});
    hl.answerFile(std::nullopt);
    hl.setTimedWaitsScripted(false);  // the progress window's closing pause takes no key
    admin::DbfEdit();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Modify Structure: Modifica Struttura PROVA\r\nConfermi Modifiche?",
                                                    "Modify Structure: Operazione Eseguita correttamente"}));
    const std::vector<Row> rows = rowsInFileOrder("PROVA", {"CODICE", "QTA"});
    ASSERT_EQ(rows.size(), 4u);  // the deleted record hidden to this reader
    EXPECT_EQ(rows[0].at("QTA").text(), "    150.00");
    EXPECT_TRUE(exists("PROVA.BAK"));
    EXPECT_EQ(workFiles(), others);
    for (const std::string& name : others) std::filesystem::remove(dir_.path() / name);  // that change ends
}

// A structure page killed (kill -9) leaves its work folder with its work
// table, named by its record: the next structure page removes it, and so
// does the next start; a file put at the work table's name in the data
// folder after the kill, or while a page is open, is nothing of the page's,
// and stays.
TEST_F(DbfEditScreenTest, AKilledStructurePageIsClearedByTheNextOne) {
    const auto killedOnThePage = [&] { killOnThePage(); };
    killedOnThePage();
    const std::vector<std::string> killed = workFiles();
    hl.answerFile((dir_.path() / "PROVA.DBF").string());
    keys({event::altLetter('S')});
    std::vector<std::string> during;
    screen::bindAction(screen::kAct, [&] { during = workFiles(); });
    hl.script(screen::kAct);
    keys({event::K_ESC});
    hl.answerFile(std::nullopt);
    admin::DbfEdit();
    EXPECT_EQ(hl.scripted(), 0u);
    for (const std::string& name : killed)
        EXPECT_EQ(std::count(during.begin(), during.end(), name), 0) << name << ": the killed page's went before this one's was made";
    EXPECT_FALSE(during.empty());
    EXPECT_TRUE(workFiles().empty());
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);

    killedOnThePage();
    std::filesystem::path left;
    for (const std::string& name : workFiles())
        if (name.ends_with(".DBF")) left = dir_.path() / name;
    testsupport::writeFile(dir_.path() / "altrui.tmp", "dati di un altro");
    std::filesystem::rename(dir_.path() / "altrui.tmp", left);
    shell::recoverIntents();
    EXPECT_EQ(workFiles(), std::vector<std::string>{left.filename().string()});
    EXPECT_EQ(testsupport::readFile(left), "dati di un altro");
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);

    // A file put at the name of a live page's table in the data folder while
    // the page is open stays when the page is left; the page's own go.
    std::filesystem::remove(left);
    hl.answerFile((dir_.path() / "PROVA.DBF").string());
    keys({event::altLetter('S')});
    screen::bindAction(screen::kAct, [&] {
        for (const std::string& name : workFiles())
            if (name.ends_with(".DBF")) left = dir_.path() / name;
        testsupport::writeFile(dir_.path() / "altrui.tmp", "dati di un altro");
        std::filesystem::rename(dir_.path() / "altrui.tmp", left);
    });
    hl.script(screen::kAct);
    keys({event::K_ESC});
    hl.answerFile(std::nullopt);
    admin::DbfEdit();
    EXPECT_EQ(workFiles(), std::vector<std::string>{left.filename().string()});
    EXPECT_EQ(testsupport::readFile(left), "dati di un altro");
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
}

// A killed structure page, then the start killed at each of its writes, then
// a third start: each round leaves nothing of the page (no work table, no
// side name, no work folder) and no record. And a page of the release
// before (its work table in the data folder, proven by the inodes its record
// notes) whose work table (or its index) a removal left under its side
// name: the file there goes with the rest of the page's. A file of another
// inode put under the side name after the kill, or a link there to the file
// moved elsewhere, is nothing of the record's: it stays, and so does what
// the link names.
TEST_F(DbfEditScreenTest, AStartKilledInTheMiddleOfARemovalLeavesNothingOfThePageAfterTheNext) {
    const auto nothingOfThePage = [&] {
        EXPECT_TRUE(workFiles().empty()) << ::testing::PrintToString(workFiles());
        EXPECT_TRUE(testsupport::sideNames(dir_.path()).empty());
        EXPECT_TRUE(workFolders().empty()) << ::testing::PrintToString(workFolders());
    };
    const testsupport::StartKills run = testsupport::startKilledAtEachWrite([&] { killOnThePage(); }, nothingOfThePage);
    std::printf("structure page: the start killed at %d writes\n", run.kills);
    EXPECT_GT(run.kills, 0);

    using testsupport::AtSideName;
    for (const char* ext : {".CDX", ".DBF"})
        for (const AtSideName::Kind kind : AtSideName::kKinds) {
            SCOPED_TRACE(std::string(ext) + " " + std::to_string(static_cast<int>(kind)));
            killOnAPageOfTheReleaseBefore();
            std::filesystem::path file;
            for (const std::string& n : workFiles())
                if (std::filesystem::path(n).extension() == ext) file = dir_ / n;
            ASSERT_FALSE(file.empty());
            const std::filesystem::path aside = table::removedName(file, base::fileInfo(file).inode);
            std::filesystem::rename(file, aside);
            const AtSideName at(kind, aside, dir_.path().parent_path() / "spostato.tmp");
            shell::recoverIntents();
            at.expectAfterTheStart();
            EXPECT_TRUE(workFiles().empty()) << ::testing::PrintToString(workFiles());
            EXPECT_TRUE(workFolders().empty());
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        }
}

// A power cut right after a structure page closed, losing the removals since
// or every change of the folder's names since its last sync: no work table
// of the page stays once the next start has run, and no record.
TEST_F(DbfEditScreenTest, AClosedStructurePageLeavesNothingAfterAPowerCut) {
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        table::closeAll();
        {
            testsupport::PowerCut power(dir_.path(), names);
            hl.answerFile((dir_.path() / "PROVA.DBF").string());
            keys({event::altLetter('S'), event::K_ESC});
            hl.answerFile(std::nullopt);
            admin::DbfEdit();
            EXPECT_EQ(hl.scripted(), 0u);
            power.cut();
        }
        shell::recoverIntents();
        EXPECT_TRUE(workFiles().empty()) << ::testing::PrintToString(workFiles());
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    }
}

// The power cut at each write of a structure page opened and closed, under
// each way a cut loses the folder's names, then the next start: nothing of
// the page stays (no work table, no side name, no work folder), no record,
// and the table it showed is as it was.
TEST_F(DbfEditScreenTest, APowerCutAtEachWriteOfAStructurePageLeavesNothingOfIt) {
    table::closeAll();
    ASSERT_EQ(std::filesystem::absolute(dir_.path()), std::filesystem::current_path());
    const std::string prova = testsupport::readFile(dir_ / "PROVA.DBF");
    const testsupport::FolderSnapshot fresh(dir_.path(), "fresh");
    const int cuts = testsupport::powerCutAtEachWrite(
        fresh,
        [&] {
            hl.answerFile((dir_.path() / "PROVA.DBF").string());
            keys({event::altLetter('S'), event::K_ESC});
            hl.answerFile(std::nullopt);
            admin::DbfEdit();
        },
        [&] {
            EXPECT_TRUE(workFiles().empty()) << ::testing::PrintToString(workFiles());
            EXPECT_TRUE(testsupport::sideNames(dir_.path()).empty());
            EXPECT_TRUE(workFolders().empty()) << ::testing::PrintToString(workFolders());
            EXPECT_EQ(testsupport::readFile(dir_ / "PROVA.DBF"), prova);
        });
    std::printf("structure page: the power cut at %d writes\n", cuts);
    // The cut watches the data folder's own files: the page's record, once
    // for each way of losing names (its table is written in its work folder).
    EXPECT_GE(cuts, 3);
}

// A link planted under the work table's name of the release before (another
// user's file behind it) is neither written through nor removed: the
// structure page makes a work table of its own name.
TEST_F(DbfEditScreenTest, ALinkPlantedForTheWorkTableIsLeftAlone) {
    const std::filesystem::path victim = dir_.path() / "altrui.txt";
    testsupport::writeFile(victim, "dati di un altro");
    std::filesystem::create_symlink(victim, dir_.path() / "DBU_STRU.DBF");
    hl.answerFile((dir_.path() / "PROVA.DBF").string());
    std::size_t rows = 0;
    screen::bindAction(screen::kAct, [&rows] {
        if (table::WorkArea* s = table::area("DBU_STRU")) rows = s->recCount();
    });
    keys({event::altLetter('S')});
    hl.script(screen::kAct);
    keys({event::K_ESC});
    hl.answerFile(std::nullopt);
    admin::DbfEdit();
    EXPECT_EQ(rows, provaFields().size());
    EXPECT_EQ(testsupport::readFile(victim), "dati di un altro");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / "DBU_STRU.DBF"));
    EXPECT_EQ(workFiles(), std::vector<std::string>{"DBU_STRU.DBF"});
    EXPECT_TRUE(boxTexts().empty());
}

} // namespace

// A cell of the structure typed into by the clerk: the row takes what was
// typed, as every edited cell of a browse does.
TEST_F(DbfEditScreenTest, ACellOfTheStructureTypedIntoTakesTheText) {
    hl.answerFile((dir_.path() / "PROVA.DBF").string());
    keys({event::altLetter('S')});
    type("NOME");
    keys({event::K_ENTER});
    std::string campo;
    screen::bindAction(screen::kAct, [&campo] {
        table::WorkArea* s = table::area("DBU_STRU");
        ASSERT_NE(s, nullptr);
        s->goTop();
        campo = base::Trim(s->fieldGet("CAMPO").text());
    });
    hl.script(screen::kAct);
    keys({event::K_ESC});
    hl.answerFile(std::nullopt);
    admin::DbfEdit();
    EXPECT_EQ(campo, "NOME");
}
