// The production label job: the renumbering of the rows and the new row as
// tables of cases, the status caption, and sessions of the job screen with
// keys typed: a row added through the list, the list emptied after a No and
// a Yes, the job printed with PgDn, the header kept for the next run (not for
// a user of level 3), and a season or drops missing.
#include "customers/labels/production_job.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/headless/form_view.hpp"
#include "production_fixture.hpp"

using namespace event;
using base::Value;
using window::Answer;

class ProductionJobTest : public ProductionTest {
protected:
    // PROGRESS of every row after `edit` ran on the job table, standing on row `start`.
    std::vector<int> progress(const std::vector<std::pair<int, int>>& rows, std::uint32_t start,
                              const std::function<void(table::WorkArea&)>& edit) {
        std::vector<Row> r;
        for (const auto& [p, q] : rows) r.push_back(jobRow("M", "44", "A", "C1", "", "", "", "", "", q, p));
        makeTable("KS_ETI_R", r);
        EXPECT_EQ(table::use("KS_ETI_R", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        w.goTo(start);
        edit(w);
        const std::uint32_t at = w.recNo();
        std::vector<int> out;
        for (w.goTop(); !w.eof(); w.skip(1)) out.push_back(static_cast<int>(w.fieldGet("PROGRESS").number()));
        EXPECT_EQ(at, start) << "the current row stays";
        table::closeAll();
        return out;
    }
    std::vector<std::string> stored() { return records("Z_INI", {"CATEG", "COD", "VALORE"}); }
    // The job screen as the dispatcher runs it: tables scoped to the season.
    bool runJob() {
        kesmo::applySeasonScope("S26");
        const bool ok = macro::callFunction("etichette").logical();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return ok;
    }
    // F11 during the read takes a picture of the form on top.
    std::vector<headless::FormView> seen_;
    void watch() {
        event::hotKeys().bind(K_F11, [this](const Value&, const Value&, event::EventTarget*) {
            seen_.emplace_back(*ui::topForm());
            return Value();
        });
    }
};

TEST_F(ProductionJobTest, RenumberingFromTheCurrentRow) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> rows; // PROGRESS, QTA
        std::uint32_t start;
        int typed; // PROGRESS typed on the start row (0: none)
        std::vector<int> after;
    };
    const std::vector<Case> cases{
        {"lowered below its place: put back", {{1, 3}, {4, 2}, {6, 4}}, 2, 2, {1, 4, 6}},
        {"raised: kept, the next continues", {{1, 3}, {4, 2}, {6, 4}}, 2, 10, {1, 10, 12}},
        {"the first row raised", {{1, 3}, {4, 2}, {6, 4}}, 1, 5, {5, 8, 10}},
        {"the first row at 0", {{1, 3}, {4, 2}, {6, 4}}, 1, 0, {1, 4, 6}},
        {"later gaps closed", {{1, 3}, {9, 2}, {20, 1}}, 1, 1, {1, 4, 6}},
        {"held at 999", {{998, 5}, {1, 1}, {1, 1}}, 2, 1, {998, 999, 999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(progress(c.rows, c.start,
                           [&](table::WorkArea& w) {
                               w.fieldPut("PROGRESS", Value(double(c.typed)));
                               w.commit();
                               labels::etich_r_progress();
                           }),
                  c.after);
    }
}

TEST_F(ProductionJobTest, ANewRowCopiesTheOneBefore) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> rows;
        int progress;
        std::string model;
    };
    for (const Case& c : std::vector<Case>{{"an empty list", {}, 1, ""},
                                           {"after 10 + 5", {{1, 9}, {10, 5}}, 15, "M"},
                                           {"after 998 + 5", {{998, 5}}, 999, "M"}}) {
        SCOPED_TRACE(c.what);
        declareJob();
        macro::assignVariable("nEtichMax", Value(20.0));
        std::vector<Row> r;
        for (const auto& [p, q] : c.rows)
            r.push_back(jobRow("M", "44", "A", "C1", "I1", "F01", "VOLPE", "D1", "X", q, p));
        makeTable("KS_ETI_R", r);
        ASSERT_EQ(table::use("KS_ETI_R", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        ASSERT_TRUE(w.appendBlank());
        labels::etich_r_ins();
        w.goBottom();
        EXPECT_EQ(w.fieldGet("QTA").number(), 1);
        EXPECT_EQ(w.fieldGet("PROGRESS").number(), c.progress);
        EXPECT_EQ(base::Trim(w.fieldGet("MOD").text()), c.model);
        EXPECT_EQ(base::Trim(w.fieldGet("ETI_P").text()), c.model.empty() ? "" : "VOLPE");
        double used = 1;
        for (const auto& [p, q] : c.rows) used += q;
        EXPECT_EQ(macro::variable("nEtichUsed").number(), used);
        table::closeAll();
        scope_.reset();
    }
}

TEST_F(ProductionJobTest, TheStatusCaption) {
    EXPECT_EQ(labels::jobStatusCaption(40), "mancano ancora  40");
    EXPECT_EQ(labels::jobStatusCaption(0), "*** COMPLETO ***");
    EXPECT_EQ(labels::jobStatusCaption(-3), "!!! ERRORE:   3 IN PIU' !!!");
}

TEST_F(ProductionJobTest, ARowAddedTheListEmptiedAndTheHeaderKept) {
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C1", "", "", "", "", "", 5, 10)});
    watch();
    // The header: year, disposition, the drop kept, total 100; then the
    // list: a new row with its model typed.
    keys({K_F11});
    type("26");
    keys({K_ENTER});  // a full whole number waits for its Return
    type("D123");
    keys({K_TAB});
    type("100");
    keys({K_ENTER, K_F11, K_TAB, K_TAB, K_CTRL_INS});
    type("GONNA");
    keys({K_ENTER, K_F11});
    // Emptied: No first, then Yes.
    keys({K_PGUP});
    hl.answer(Answer::No);
    keys({K_F11, K_PGUP});
    hl.answer(Answer::Yes);
    keys({K_F11, K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
    EXPECT_TRUE(runJob());
    event::hotKeys().bind(K_F11, {});
    ASSERT_EQ(seen_.size(), 5u);
    EXPECT_NE(seen_[0].dump().find("S26 - Primavera/Estate '26"), std::string::npos) << seen_[0].dump();
    EXPECT_NE(seen_[0].dump().find("( !!! ERRORE:   5 IN PIU' !!!)"), std::string::npos) << seen_[0].dump();
    EXPECT_NE(seen_[1].dump().find("( mancano ancora  95)"), std::string::npos) << seen_[1].dump();
    EXPECT_NE(seen_[2].dump().find("( mancano ancora  94)"), std::string::npos) << seen_[2].dump();
    EXPECT_NE(seen_[3].dump().find("( mancano ancora  94)"), std::string::npos) << "No keeps the list";
    EXPECT_NE(seen_[4].dump().find("( mancano ancora 100)"), std::string::npos) << seen_[4].dump();
    ASSERT_GE(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi cancellazione?");
    EXPECT_EQ(hl.messageBoxes()[0].defaultButton, 2);
    EXPECT_TRUE(records("KS_ETI_R", {"MOD"}).empty());
    EXPECT_EQ(stored(), (std::vector<std::string>{"KS_ETICH|----------|Dati di default per le etichette Kesmo",
                                                  "KS_ETICH|n.dispo|D123", "KS_ETICH|cdrop|1 - DONNA",
                                                  "KS_ETICH|canno|26", "KS_ETICH|n.etich|100"}));
}

TEST_F(ProductionJobTest, TheRowsCellsKeepAQuantityOfAtLeastOneAndRenumber) {
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C1", "", "", "", "", "", 3, 1),
                           jobRow("GIACCA", "46", "A", "C1", "", "", "", "", "", 2, 4),
                           jobRow("GIACCA", "48", "A", "C1", "", "", "", "", "", 4, 6)});
    // To the list, on QTA of the first row (the tenth column): 0 typed.
    keys({K_TAB, K_TAB, K_TAB, K_TAB, K_TAB, K_TAB, K_TAB});
    for (int k = 0; k < 9; ++k) keys({K_RIGHT});
    keys({K_ENTER});
    type("0");
    keys({K_ENTER, K_ESC});
    runJob();
    EXPECT_EQ(records("KS_ETI_R", {"TAG", "QTA", "PROGRESS"}),
              (std::vector<std::string>{"44|1|1", "46|2|2", "48|4|4"}));
}

// A code cell of the list shares the lookup of the codes: an unknown code
// opens the codes' list, where Esc keeps the cell's code and Enter takes the
// one picked. A code that fills its cell ends it at once: the list opens on
// the last letter.
TEST_F(ProductionJobTest, AnUnknownCodeInACodeCellOpensItsListAndIsNotStored) {
    struct Case {
        const char* what;
        int column;  // past the model: 3 composition, 6 fur
        const char* typed;
        std::vector<int> after;  // on the cell, the list and the cell again, then the job left
        const char* row;
    };
    const std::vector<Case> cases{
        {"unknown composition, list left with Esc", 3, "Z", {K_ENTER, K_ESC, K_ESC, K_ESC}, "I1|VOLPE"},
        {"unknown composition, picked", 3, "Z", {K_ENTER, K_ENTER, K_ESC}, "C1|VOLPE"},
        {"unknown composition filling the cell, list left with Esc", 3, "ZZ", {K_ESC, K_ESC, K_ESC}, "I1|VOLPE"},
        {"unknown fur, list left with Esc", 6, "LUPO", {K_ENTER, K_ESC, K_ESC, K_ESC}, "I1|VOLPE"},
        {"known composition", 3, "C1", {K_ESC}, "C1|VOLPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "I1", "", "", "VOLPE", "", "", 3, 1)});
        keys({K_TAB, K_TAB, K_TAB, K_TAB, K_TAB, K_TAB, K_TAB});
        for (int k = 0; k < c.column; ++k) keys({K_RIGHT});
        type(c.typed);
        for (int k : c.after) keys({k});
        runJob();
        EXPECT_EQ(records("KS_ETI_R", {"ETI_C", "ETI_P"}), (std::vector<std::string>{c.row}));
    }
}

TEST_F(ProductionJobTest, PgDnPrintsTheJobAndLevelThreeOnlyLooks) {
    threeOfEachType();
    keys({K_PGDN});
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 0, 0, 2100, 2970});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});
    EXPECT_TRUE(runJob());
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(pages().size(), 21u);
    const std::vector<std::string> header = stored();

    // Level 3: the form, the list and the table buttons; PgDn and PgUp do
    // nothing and nothing is stored on leaving.
    setPublic("sys_liv", 3);
    watch();
    keys({K_F11, K_PGDN, K_PGUP, K_ESC});
    EXPECT_TRUE(runJob());
    event::hotKeys().bind(K_F11, {});
    EXPECT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(records("KS_ETI_R", {"MOD"}).size(), 3u);
    EXPECT_EQ(stored(), header);
    ASSERT_EQ(seen_.size(), 1u);
    const std::string shown = seen_[0].dump();
    for (const char* b : {"~Materiali", "~Gruppi", "~Composiz.", "~Fodere", "~Peli", "~Descriz."})
        EXPECT_NE(shown.find(b), std::string::npos) << b;
    for (const char* b : {"~Abbin.Peli", "~Importa"}) EXPECT_EQ(shown.find(b), std::string::npos) << b;
}

TEST_F(ProductionJobTest, ASeasonOrDropsMissingEndTheJob) {
    seasons({"W26"});
    hl.answer(Answer::Ok);
    EXPECT_FALSE(runJob());
    seasons({"S26"});
    makeTable("KS_TAG", {{{"NAZ", text("DE")}, {"DROP", text("1")}}});
    hl.answer(Answer::Ok);
    EXPECT_FALSE(runJob());
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Quivo");  // not the marker "ERROR"
    EXPECT_EQ(hl.messageBoxes()[0].text, "Codice Stagione S26 INESISTENTE");
    EXPECT_EQ(hl.messageBoxes()[1].text, "Elenco Drop inesistente");
    EXPECT_TRUE(stored().empty());
}

TEST_F(ProductionJobTest, AnotherDropChangesTheSizesOfferedNotTheRows) {
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C1", "", "", "", "", "", 3, 1)});
    std::vector<std::string> offered;
    event::hotKeys().bind(K_F11, [&offered](const Value&, const Value&, event::EventTarget*) {
        offered.push_back(macro::variable("cDrp_ext").text() + "|" + macro::variable("aTaglie").array()[0].text());
        return Value();
    });
    // To the drop field; "2" is no entry, so its list opens on "2 - UOMO".
    keys({K_F11, K_TAB, K_TAB});
    type("2");
    keys({K_TAB, K_ENTER, K_F11, K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
    EXPECT_TRUE(runJob());
    event::hotKeys().bind(K_F11, {});
    EXPECT_EQ(offered, (std::vector<std::string>{"1 - DONNA   |40", "2 - UOMO    |46"}));
    EXPECT_EQ(records("KS_ETI_R", {"TAG"}), (std::vector<std::string>{"44"}));
    EXPECT_EQ(stored()[2], "KS_ETICH|cdrop|2 - UOMO");
}
