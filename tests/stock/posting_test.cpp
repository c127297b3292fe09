#include "stock/posting.hpp"

#include "stock/ricagia.hpp"
#include "stock/stock_fixture.hpp"

using PostingTest = StockTest;

namespace {
double n(const DictionaryTablesTest::Row& r, const char* f) { return r.at(f).number(); }
std::string t(const DictionaryTablesTest::Row& r, const char* f) { return r.at(f).text(); }
} // namespace

TEST_F(PostingTest, ABillIsExplodedWithItsFactorsInComponentOrder) {
    // Two kits on an invoice; a kit holds 3 screws (elementary) and 1 box (a
    // sub-assembly whose own bill holds 4 pads).
    makeTable("Q_ARTICO", {article("KIT", 50, "S"), article("A-SCREW", 0.5), article("B-BOX", 8, "S"),
                           article("PAD", 1)});
    makeTable("Q_DIBASE", {bom("KIT", "B-BOX", 1, "C"), bom("KIT", "A-SCREW", 3, "E"), bom("B-BOX", "PAD", 4, "E")});
    appendRows("Q_MOVMAG", {movement("2026", "000100", "PAD", 20)});
    answerOk(4);  // KIT, A-SCREW and B-BOX go negative
    ASSERT_TRUE(postDocument("4", "000007", {{"KIT", 2, 60, 10}}));

    struct Expect { const char* num; const char* art; double qty; double price; };
    const Expect expected[] = {{"000101", "KIT", -2, 54},
                               {"000102", "A-SCREW", -6, 0.45},
                               {"000103", "B-BOX", -2, 7.2},
                               {"000104", "PAD", -8, 0.9}};
    const auto rows = movements();
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& r = rows[i + 1];
        const Expect& e = expected[i];
        EXPECT_EQ(t(r, "NUM_MAG"), e.num);
        EXPECT_EQ(t(r, "COD_ART"), code(e.art));
        EXPECT_EQ(n(r, "QUANTIT"), e.qty) << e.art;
        EXPECT_DOUBLE_EQ(n(r, "PREZZO"), e.price) << e.art;
        EXPECT_EQ(n(r, "ITEM"), 1) << e.art;
        EXPECT_EQ(n(r, "SCONTO"), 10) << e.art;
        EXPECT_EQ(t(r, "CAUSALE"), base::Padr("FATTURA    N.000007", 20));
    }
    EXPECT_EQ(n(articleRow("PAD"), "GIACENZ"), 12);
    EXPECT_EQ(n(articleRow("KIT"), "SCARICH"), -2);
}

TEST_F(PostingTest, ProductionModeAnEmptyBillAndACycle) {
    makeTable("Q_ARTICO", {article("KIT", 0, "S"), article("SUB", 0, "S"), article("X"), article("LONE", 0, "S")});
    makeTable("Q_DIBASE", {bom("KIT", "SUB", 2, "C"), bom("SUB", "KIT", 1, "C"), bom("SUB", "X", 1, "E")});
    answerOk(8);  // negative stock warnings and the messages

    // Mode "P": the article alone.
    ASSERT_TRUE(postDocument("1", "000001", {{"KIT", 1}}, "P"));
    EXPECT_EQ(movements().size(), 1u);

    // A bill marked but empty: the message, the article's own movement, true.
    const std::size_t boxes = hl.messageBoxes().size();
    ASSERT_TRUE(postDocument("1", "000002", {{"LONE", 1}}));
    EXPECT_EQ(movements().size(), 2u);
    bool told = false;
    for (std::size_t i = boxes; i < hl.messageBoxes().size(); ++i)
        told = told || (hl.messageBoxes()[i].title == "Errore Distinta Base" &&
                        hl.messageBoxes()[i].text.find("ma questa non e' stata popolata.") != std::string::npos);
    EXPECT_TRUE(told);

    // KIT holds SUB holds KIT: found before anything is posted, so a document
    // re-posted with such a row keeps the movements it had.
    ASSERT_TRUE(postDocument("1", "000003", {{"X", 1}}));
    EXPECT_FALSE(postDocument("1", "000003", {{"X", 2}, {"KIT", 1}}));
    const auto rows = movements();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(t(rows[2], "COD_ART"), code("X"));
    EXPECT_EQ(n(rows[2], "QUANTIT"), -1);
}

// The cycle is looked for as AggMag explodes: only articles marked with a
// bill, never through an elementary component, nothing in production mode.
TEST_F(PostingTest, ABillCycleIsFoundBeforeAnythingIsPosted) {
    makeTable("Q_ARTICO", {article("KIT", 0, "S"), article("SUB", 0, "S"), article("X"), article("TOP", 0, "S"),
                           article("FLAT", 0, "S"), article("NOBILL", 0, "N")});
    makeTable("Q_DIBASE", {bom("KIT", "SUB", 2, "C"), bom("SUB", "KIT", 1, "C"), bom("TOP", "FLAT", 1, "C"),
                           bom("FLAT", "TOP", 1, "E"), bom("NOBILL", "NOBILL", 1, "C")});
    struct Case {
        std::vector<std::string> rows;
        std::string magazz;
        std::optional<std::pair<std::string, std::string>> cycle;
    };
    const std::vector<Case> cases = {
        {{"X", "KIT"}, "S", std::make_pair(code("KIT"), code("KIT"))},
        {{"SUB", "KIT"}, "S", std::make_pair(code("SUB"), code("SUB"))},
        {{"X", "KIT"}, "P", std::nullopt},      // production mode explodes nothing
        {{"TOP", "X"}, "S", std::nullopt},      // back to TOP only as an elementary component
        {{"NOBILL"}, "S", std::nullopt},        // rows of a bill it is not marked with
        {{"MISSING"}, "S", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = stock::findBillCycle(c.rows, c.magazz);
        ASSERT_EQ(found.has_value(), c.cycle.has_value()) << c.rows[0] << c.magazz;
        if (found) {
            EXPECT_EQ(found->article, c.cycle->first);
            EXPECT_EQ(found->repeated, c.cycle->second);
        }
    }
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(PostingTest, AggMagPutsTheCallersTableOrderAndRecordBack) {
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "B"}}, {{"TIPO", "C"}, {"CODICE", "A"}}});
    makeTable("Q_ARTICO", {article("X")});
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    table::current()->setOrder(1);
    table::current()->goTo(1);
    stock::MovementPosting p;
    p.zz = "9";
    p.annomag = "2026";
    p.quantit = 1;
    ASSERT_TRUE(stock::AggMag(p, code("X"), 1));
    EXPECT_EQ(table::current()->alias(), "Q_CLIENT");
    EXPECT_EQ(table::current()->order(), 1);
    EXPECT_EQ(table::current()->recNo(), 1u);
}

TEST_F(PostingTest, ReSavingADocumentReusesItsSlotsInTagOrder) {
    makeTable("Q_ARTICO", {article("A"), article("B"), article("C"), article("D")});
    appendRows("Q_MOVMAG", {movement("2026", "000001", "A", 100), movement("2026", "000002", "B", 100),
                            movement("2026", "000003", "C", 100), movement("2026", "000004", "D", 100)});
    const auto numbersOf = [&](const std::string& num) {
        std::map<std::string, std::string> out;  // article -> number
        for (const Row& r : movements())
            if (t(r, "NUM_BOL") == num) out[base::Trim(t(r, "COD_ART"))] = t(r, "NUM_MAG");
        return out;
    };
    ASSERT_TRUE(postDocument("4", "000050", {{"A", 1}, {"B", 2}, {"C", 3}}));
    EXPECT_EQ(numbersOf("000050"), (std::map<std::string, std::string>{{"A", "000005"}, {"B", "000006"}, {"C", "000007"}}));
    const std::size_t records = recordCount("Q_MOVMAG");

    struct Step {
        const char* what;
        std::vector<DocRow> rows;
        std::map<std::string, std::string> numbers;
        std::size_t added;  // records appended by the step
        std::map<std::string, double> stock;
    };
    const Step steps[] = {
        {"unchanged", {{"A", 1}, {"B", 2}, {"C", 3}},
         {{"A", "000005"}, {"B", "000006"}, {"C", "000007"}}, 0, {{"A", 99}, {"B", 98}, {"C", 97}}},
        {"rows in another order take the slots in tag order", {{"C", 3}, {"A", 1}, {"B", 5}},
         {{"C", "000005"}, {"A", "000006"}, {"B", "000007"}}, 0, {{"A", 99}, {"B", 95}, {"C", 97}}},
        // The slots go by article code now: A had 000006, B 000007, C 000005.
        {"a fourth row is appended", {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}},
         {{"A", "000006"}, {"B", "000007"}, {"C", "000005"}, {"D", "000008"}}, 1,
         {{"A", 99}, {"B", 98}, {"C", 97}, {"D", 96}}},
        // Without C, D takes C's slot and its own, the last in tag order, stays deleted.
        {"a removed row leaves the last slot deleted", {{"A", 1}, {"B", 2}, {"D", 4}, {"x", 0, 0, 0, 0, 0, "C"}},
         {{"A", "000006"}, {"B", "000007"}, {"D", "000005"}}, 0, {{"A", 99}, {"B", 98}, {"C", 100}, {"D", 96}}},
        {"no article rows: every movement goes", {{"note", 0, 0, 0, 0, 0, "C"}}, {}, 0,
         {{"A", 100}, {"B", 100}, {"C", 100}, {"D", 100}}},
    };
    std::size_t expectedRecords = records;
    for (const Step& s : steps) {
        ASSERT_TRUE(postDocument("4", "000050", s.rows)) << s.what;
        expectedRecords += s.added;
        EXPECT_EQ(numbersOf("000050"), s.numbers) << s.what;
        EXPECT_EQ(recordCount("Q_MOVMAG"), expectedRecords) << s.what;
        for (const auto& [art, giacenz] : s.stock) EXPECT_EQ(n(articleRow(art), "GIACENZ"), giacenz) << s.what << " " << art;
    }
}

// A deferring posting sums each article once, after the whole document: the
// same figures as one sum per movement, an article told once, and an article
// whose movement went summed without a warning.
TEST_F(PostingTest, ADeferredPostingSumsEachArticleOnceAfterTheWholeDocument) {
    makeTable("Q_ARTICO", {article("A"), article("B"), article("C")});
    appendRows("Q_MOVMAG", {movement("2026", "000001", "A", 1), movement("2026", "000002", "C", 10)});
    answerOk(3);
    ASSERT_TRUE(postDocument("4", "000050", {{"C", 12}}, "S", true));  // C goes negative
    EXPECT_EQ(n(articleRow("C"), "GIACENZ"), -2);
    ASSERT_TRUE(postDocument("4", "000050", {{"A", 2}, {"B", 1}, {"A", 2}}, "S", true));
    std::vector<std::string> told;
    for (const auto& b : hl.messageBoxes()) told.push_back(b.text);
    EXPECT_EQ(told, (std::vector<std::string>{"Art. " + code("C") + "\r\nEsistenza negativa!",
                                              "Art. " + code("A") + "\r\nEsistenza negativa!",
                                              "Art. " + code("B") + "\r\nEsistenza negativa!"}));
    const std::map<std::string, double> stock = {{"A", -3}, {"B", -1}, {"C", 10}};
    for (const auto& [art, giacenz] : stock) EXPECT_EQ(n(articleRow(art), "GIACENZ"), giacenz) << art;
}

TEST_F(PostingTest, PriceNettedInCascadeAndTheFieldsOfEachKind) {
    makeTable("Q_ARTICO", {article("A")});
    answerOk(8);  // negative stock warnings
    struct Case {
        const char* zz;
        DocRow row;
        double quantit, prezzo;
        const char* causale;
        const char* cod_ven;
        const char* numdocf;
    };
    const Case cases[] = {
        {"9", {"A", 4, 10, 10, 10, 0}, 4, 8.1, "FATT. ACQ. N.000201", "01", "F-000201"},
        {"4", {"A", 1, 100, 10, 20, 50}, -1, 36, "FATTURA    N.000202", "01", ""},
        {"4", {"A", 1, 99.99, 33.33, 0, 0}, -1, 66.6633, "FATTURA    N.000203", "01", ""},
        {"6", {"A", 2, 5}, -2, 5, "PREVENTIVO N.000204", "W ", ""},
        {"5", {"A", 1, 5}, -1, 5, "SCONTRINO  N.S00205", "01", ""},
        {"1", {"A", -2, 5}, 2, 5, "BOLLA      N.000206", "01", ""},
    };
    for (const Case& c : cases) {
        const std::string num = std::string("00020") + std::string(c.causale).back();
        ASSERT_TRUE(postDocument(c.zz, num, {c.row})) << c.zz;
        const Row r = movements().back();
        EXPECT_EQ(n(r, "QUANTIT"), c.quantit) << c.causale;
        EXPECT_DOUBLE_EQ(n(r, "PREZZO"), c.prezzo) << c.causale;
        EXPECT_EQ(n(r, "SCONTO"), c.row.sc) << c.causale;
        EXPECT_EQ(n(r, "SCONTO1"), c.row.sc1) << c.causale;
        EXPECT_EQ(t(r, "CAUSALE"), base::Padr(c.causale, 20));
        EXPECT_EQ(t(r, "NUM_BOL"), num) << c.causale;
        EXPECT_EQ(t(r, "ZZ"), c.zz);
        EXPECT_EQ(t(r, "COD_VEN"), c.cod_ven) << c.causale;
        EXPECT_EQ(base::Trim(t(r, "NUMDOCF")), c.numdocf) << c.causale;
        EXPECT_EQ(r.at("DAT_MAG").date(), base::Date::fromYmd(2026, 2, 10));
    }
}

TEST_F(PostingTest, ProductionKindIsRefusedAndOtherKindsTakeTheirOwnText) {
    makeTable("Q_ARTICO", {article("A")});
    stock::MovementPosting p;
    p.annomag = "2026";
    p.zz = "P";
    p.quantit = 1;
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(stock::Cremov(p, code("A"), 1));
    EXPECT_EQ(hl.messageBoxes().back().title, "Movimenti di magazzino");
    EXPECT_TRUE(movements().empty());

    p.zz = " ";
    p.xcausale = "RETTIFICA INVENTARIO";
    p.quantit = -3;  // a load written by a customer posting
    EXPECT_TRUE(stock::Cremov(p, code("A"), 1));
    const auto rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(t(rows[0], "CAUSALE"), "RETTIFICA INVENTARIO");
    EXPECT_EQ(n(rows[0], "QUANTIT"), 3);
    EXPECT_EQ(t(rows[0], "NUM_MAG"), "000001");
}

TEST_F(PostingTest, ALockRefusedWhileRemovingDeletesNothing) {
    makeTable("Q_ARTICO", {article("A"), article("B")});
    answerOk(2);  // the warnings
    ASSERT_TRUE(postDocument("4", "000300", {{"A", 1}, {"B", 1}}));
    LockHolder other("Q_MOVMAG", 2);
    ASSERT_TRUE(other.locked());
    hl.answer(window::Answer::Cancel);
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(postDocument("4", "000300", {{"A", 5}}));
    EXPECT_EQ(movements().size(), 2u);
    EXPECT_EQ(n(articleRow("A"), "GIACENZ"), -1);
}

// Removed without deferring, the articles are summed at once: one held
// elsewhere refuses the removal before anything is deleted.
TEST_F(PostingTest, AnArticleHeldElsewhereWhileRemovingDeletesNothing) {
    makeTable("Q_ARTICO", {article("A"), article("B")});
    answerOk(2);  // the warnings
    ASSERT_TRUE(postDocument("4", "000300", {{"A", 1}, {"B", 1}}));
    LockHolder other("Q_ARTICO", 2);
    ASSERT_TRUE(other.locked());
    hl.answer(window::Answer::Cancel);  // "Ritento?"
    hl.answer(window::Answer::Ok);      // the operation was given up
    EXPECT_FALSE(postDocument("4", "000300", {{"A", 5}}));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(movements().size(), 2u);
    EXPECT_EQ(n(articleRow("A"), "GIACENZ"), -1);
    EXPECT_EQ(n(articleRow("B"), "GIACENZ"), -1);
}
