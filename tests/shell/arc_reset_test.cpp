#include <set>

#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/cdx_index.hpp"
#include "platform/window/static_text.hpp"
#include "shell/arc_reset.hpp"
#include "shell/gauge.hpp"
#include "shell/index_rebuild.hpp"
#include "shell_fixture.hpp"
#include "ui/form_stack.hpp"

using window::Answer;

class ArcResetTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(dict::createMissingTables(dir_.path()).failed.empty());
        appendRows("USER", {{{"UTNR", "000"}}});
        makeClients();
        // A stale settings index, a current articles index, another table's
        // index, and scratch files in both spellings.
        makeTags("Z_INI", {{"VECCHIO", "COD"}});
        makeTags("Q_ARTICO", tagsOf("Q_ARTICO"));
        ASSERT_TRUE(table::create("ALTRO", {{"COD", 'C', 5, 0}}));
        makeTags("ALTRO", {{"COD", "COD"}});
        testsupport::writeFile(dir_ / "TmpSt001.DBF", "x");
        testsupport::writeFile(dir_ / "TMPORD.CDX", "x");
        testsupport::writeFile(dir_ / "tmp.txt", "x");
    }
    // Q_CLIENT with three records, the second marked deleted.
    void makeClients() {
        makeTable("Q_CLIENT", {{{"CODICE", "C1"}}, {{"CODICE", "C2"}}, {{"CODICE", "C3"}}});
        ASSERT_EQ(table::use("Q_CLIENT", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->goTo(2);
        table::current()->deleteRecord();
        table::closeAll();
    }
    static std::vector<std::pair<std::string, std::string>> tagsOf(const std::string& name) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& t : dict::z_file(name)->tags) out.emplace_back(t.name, t.key);
        return out;
    }
    // The tags of a table's index as {name, key}, opened as another program would.
    std::vector<std::pair<std::string, std::string>> tagsFound(const std::string& name) {
        EXPECT_EQ(table::use(name), table::OpenResult::Ok) << name;
        table::WorkArea& w = *table::current();
        std::vector<std::pair<std::string, std::string>> out;
        for (int n = 1; n <= w.orderCount(); ++n) out.emplace_back(w.orderName(n), w.orderKey(n));
        EXPECT_TRUE(w.indexConsistent()) << name;
        table::closeAll();
        return out;
    }
    std::uint32_t records(const std::string& name) {
        EXPECT_EQ(table::use(name), table::OpenResult::Ok);
        const std::uint32_t n = table::current()->recCount();
        table::closeAll();
        return n;
    }
    // Watches the gauge window during the pauses: its log lines and the last
    // progress text.
    void watchGauge() {
        setPublic("DEF_FONTHEIGHT", 16);
        timer_ = event::SetTimer(0.1, [this] {
            window::Form* f = ui::topForm();
            if (!f || f->title() != "Ricostruzione Files") return;
            for (int r = 3; r <= 19; ++r) lines.insert(base::Alltrim(f->cellRow(r)));
            for (const auto& c : f->children())
                if (c->kind() == window::Kind::Static) progress = static_cast<window::StaticText&>(*c).caption();
        });
    }
    void TearDown() override {
        event::KillTimer(timer_);
        ShellTest::TearDown();
    }
    // The gauge line of Q_CLIENT: its number, its title and a record count.
    std::string clientLine(const std::string& count) {
        const auto& files = dict::sys_zFile();
        std::size_t n = 0;
        while (files[n].name != "Q_CLIENT") ++n;
        const std::string line = base::Str(static_cast<double>(n + 1), 3) + "|" + base::Padr(files[n].title, 44) + "|" + count;
        return base::Alltrim(base::Left(line, 58));
    }

    int timer_ = 0;
    std::set<std::string> lines;
    std::string progress;
};

TEST_F(ArcResetTest, RebuildsEveryDictionaryIndexInEntryOrder) {
    watchGauge();
    EXPECT_TRUE(shell::ArcReset());
    EXPECT_TRUE(hl.messageBoxes().empty());
    for (const dict::FileEntry& e : dict::sys_zFile()) {
        if (e.tags.empty()) {
            EXPECT_FALSE(exists(e.name + ".CDX")) << e.name;
            continue;
        }
        ASSERT_TRUE(exists(e.name + ".CDX")) << e.name;
        EXPECT_EQ(tagsFound(e.name), tagsOf(e.name)) << e.name;
    }
    for (const char* none : {"KS_ETI_R", "KS_CIC_R", "NV_ETI_R"}) EXPECT_TRUE(dict::z_file(none)->tags.empty());
    EXPECT_EQ(records("Q_CLIENT"), 3u);
    EXPECT_TRUE(exists("ALTRO.CDX"));  // not a dictionary table: left alone
    EXPECT_TRUE(exists("USER.DBF"));
    for (const char* scratch : {"TmpSt001.DBF", "TMPORD.CDX", "tmp.txt"}) EXPECT_FALSE(exists(scratch)) << scratch;
    EXPECT_EQ(progress, "Progress... (97/97)");
    EXPECT_TRUE(lines.count(clientLine("        3"))) << clientLine("        3");
    EXPECT_EQ(table::currentArea(), 1);
    EXPECT_EQ(table::current(), nullptr);
    EXPECT_NEAR(clock.now(), 97 * 0.2 + 1, 1e-6);  // the pauses and the closing second
}

TEST_F(ArcResetTest, ModesPackOrEmptyOnlyWhenSpelledExactly) {
    watchGauge();
    struct Case {
        std::optional<std::string_view> mode;
        std::uint32_t left;
    };
    for (const Case& c : {Case{std::nullopt, 3}, Case{"INDEX", 3}, Case{"pack", 3}, Case{"PACK", 2}, Case{"ZAP", 0}}) {
        makeClients();
        lines.clear();
        EXPECT_TRUE(shell::ArcReset(c.mode)) << c.mode.value_or("-");
        EXPECT_EQ(records("Q_CLIENT"), c.left) << c.mode.value_or("-");
        EXPECT_EQ(tagsFound("Q_CLIENT"), tagsOf("Q_CLIENT"));
        EXPECT_TRUE(lines.count(clientLine("        3"))) << c.mode.value_or("-");  // counted before packing
    }
}

// Q_CLIENT's index kept since by another program whose keys of accented
// names are of another code page (a grave at 0xE0, where 858 has it at
// 0x85): the table opens read-only with the word, which Riorganizzazione
// too says as it opens the table; it rebuilds the index with every key in
// 858 all the same, and the table is writable, its accented names found.
TEST_F(ArcResetTest, RebuildsATableTheKeysOfAnotherCodePageLeftReadOnly) {
    makeTable("Q_CLIENT", {{{"CODICE", "C1"}, {"TIPO", "C"}, {"RAG_SOC", "B\x85TA"}},
                           {{"CODICE", "C2"}, {"TIPO", "C"}, {"RAG_SOC", "C\x85RLO"}},
                           {{"CODICE", "C3"}, {"TIPO", "C"}, {"RAG_SOC", "ROSSI"}}});
    makeTags("Q_CLIENT", tagsOf("Q_CLIENT"));
    const std::string index = (dir_ / "Q_CLIENT.CDX").string();
    std::string cdx = testsupport::readFile(index);
    for (const char* name : {"B\x85TA", "C\x85RLO"}) {
        const std::size_t at = cdx.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        cdx[at + 1] = '\xE0';
    }
    testsupport::writeFile(index, cdx);
    ASSERT_TRUE(table::CdxIndex::touch(index));
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    EXPECT_NE(table::current()->readOnlyReason().find("Q_CLIEK3 con le chiavi di un'altra code page"), std::string::npos)
        << table::current()->readOnlyReason();
    table::closeAll();
    hl.answer(Answer::Ok);
    EXPECT_TRUE(shell::ArcReset());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_NE(hl.messageBoxes()[0].text.find("un'altra code page"), std::string::npos) << hl.messageBoxes()[0].text;
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    EXPECT_FALSE(w.readOnly()) << w.readOnlyReason();
    ASSERT_TRUE(w.setOrder("Q_CLIEK3"));
    EXPECT_TRUE(w.seek(std::string("CB\x85TA")));
    EXPECT_TRUE(w.seek(std::string("CC\x85RLO")));
    table::closeAll();
}

TEST_F(ArcResetTest, UserTableBusyElsewhereChangesNothing) {
    const std::string oldIndex = testsupport::readFile(dir_ / "Z_INI.CDX");
    LockHolder other("USER", 1);
    ASSERT_TRUE(other.locked());
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    hl.script(event::K_ESC);
    hl.answer(Answer::Ok);
    EXPECT_FALSE(shell::ArcReset("PACK"));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Rete Occupata");
    EXPECT_EQ(table::current(), nullptr);  // what was open is closed all the same
    EXPECT_EQ(testsupport::readFile(dir_ / "Z_INI.CDX"), oldIndex);
    EXPECT_TRUE(exists("TmpSt001.DBF"));
    EXPECT_EQ(records("Q_CLIENT"), 3u);
    EXPECT_FALSE(shell::gaugeOpen());
}

TEST_F(ArcResetTest, TableBusyElsewhereKeepsItsIndexAndIsReported) {
    makeTags("Q_CLIENT", {{"VECCHIO", "CODICE"}});
    const std::string clientIndex = testsupport::readFile(dir_ / "Q_CLIENT.CDX");
    LockHolder other("Q_CLIENT", 1);
    ASSERT_TRUE(other.locked());
    std::filesystem::remove(dir_ / "AGENDA.DBF");
    hl.answer(Answer::Cancel);  // "Ritento?" after the 90th refusal
    hl.answer(Answer::Ok);      // "Rete Occupata"
    hl.answer(Answer::Ok);      // the report
    EXPECT_FALSE(shell::ArcReset());
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    const window::MessageBoxRequest& report = hl.messageBoxes()[2];
    EXPECT_EQ(report.title, "Ricostruzione Files");
    EXPECT_EQ(report.text,
              "Indici NON ricostruiti.\r\n\r\nArchivi mancanti:\r\nAGENDA\r\n\r\nArchivi occupati da altro "
              "utente:\r\nQ_CLIENT");
    other.release();
    EXPECT_EQ(testsupport::readFile(dir_ / "Q_CLIENT.CDX"), clientIndex);
    EXPECT_EQ(tagsFound("Z_INI"), tagsOf("Z_INI"));  // the others are rebuilt
    EXPECT_EQ(tagsFound("Z_HELP"), tagsOf("Z_HELP"));
}

// A table file that is not a whole table (text in its place, cut to half its
// bytes) is called unreadable, not busy, and gets no open with retries.
TEST_F(ArcResetTest, UnreadableTablesAreToldApartFromBusyOnes) {
    testsupport::writeFile(dir_ / "Q_CLIENT.DBF", "questo non e' un archivio\r\n");
    appendRows("Q_ARTICO", {{{"COD_ART", "A1"}}, {{"COD_ART", "A2"}}, {{"COD_ART", "A3"}}});
    const std::string articles = testsupport::readFile(dir_ / "Q_ARTICO.DBF");
    testsupport::writeFile(dir_ / "Q_ARTICO.DBF", articles.substr(0, articles.size() / 2 + 40));
    hl.answer(Answer::Ok);  // the report, and no other box
    EXPECT_FALSE(shell::ArcReset());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Indici NON ricostruiti.\r\n\r\nArchivi non leggibili:\r\nQ_CLIENT, Q_ARTICO");
    EXPECT_EQ(tagsFound("Z_INI"), tagsOf("Z_INI"));
}

TEST_F(ArcResetTest, SingleTableReindexOfTheTableEditor) {
    makeTags("Q_CLIENT", {{"VECCHIO", "CODICE"}});
    table::select(3);
    EXPECT_TRUE(shell::DbfEdit_reindex("Q_CLIENT"));
    EXPECT_EQ(table::currentArea(), 3);
    ASSERT_NE(table::area("Q_CLIENT"), nullptr);
    EXPECT_TRUE(table::area("Q_CLIENT")->shared());
    table::closeAll();
    EXPECT_EQ(tagsFound("Q_CLIENT"), tagsOf("Q_CLIENT"));
    EXPECT_FALSE(shell::gaugeOpen());

    // Without an entry its index stays; busy elsewhere it keeps its index.
    const std::string other = testsupport::readFile(dir_ / "ALTRO.CDX");
    EXPECT_TRUE(shell::DbfEdit_reindex("ALTRO"));
    EXPECT_EQ(testsupport::readFile(dir_ / "ALTRO.CDX"), other);
    const std::string articles = testsupport::readFile(dir_ / "Q_ARTICO.CDX");
    {
        LockHolder holder("Q_ARTICO", 0);
        hl.script(event::K_ESC);
        hl.answer(Answer::Ok);
        EXPECT_FALSE(shell::DbfEdit_reindex("Q_ARTICO"));
    }
    EXPECT_EQ(testsupport::readFile(dir_ / "Q_ARTICO.CDX"), articles);

    // A key naming a field the table lacks.
    ASSERT_TRUE(table::create("Q_CLIENT", {{"CODICE", 'C', 8, 0}}));
    EXPECT_FALSE(shell::DbfEdit_reindex("Q_CLIENT"));
    EXPECT_EQ(table::area("Q_CLIENT"), nullptr);
}

// The editor reindexes the table it shows: the table comes back open shared,
// current, on the record it stood on.
TEST_F(ArcResetTest, TheTableEditorReindexesTheTableItHasOpen) {
    makeTags("Q_CLIENT", {{"VECCHIO", "CODICE"}});
    ASSERT_EQ(table::use("Q_ARTICO"), table::OpenResult::Ok);  // area 1: another table
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    table::WorkArea& before = *table::current();
    before.setOrder(0);
    before.goTo(3);
    EXPECT_TRUE(shell::DbfEdit_reindex("Q_CLIENT"));
    table::WorkArea* w = table::current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->alias(), "Q_CLIENT");
    EXPECT_TRUE(w->shared());
    EXPECT_EQ(w->order(), 0);
    EXPECT_EQ(w->recNo(), 3u);
    EXPECT_EQ(w->orderCount(), static_cast<int>(tagsOf("Q_CLIENT").size()));
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_FALSE(shell::gaugeOpen());
    table::closeAll();
    EXPECT_EQ(tagsFound("Q_CLIENT"), tagsOf("Q_CLIENT"));
}
