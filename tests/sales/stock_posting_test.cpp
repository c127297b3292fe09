// The stock posting of invoices over real tables: rows with bills of
// materials post the exploded movements, a re-save puts them back into their
// slots, fewer or more rows leave slots deleted or append, a deleted invoice or
// one that does not unload stock ends with no movements; a posting that cannot
// be carried through leaves the movements as they were. After every step each
// article's stock fields equal a recomputation from its movements.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "documents/documents_fixture.hpp"
#include "documents/stock_poster.hpp"
#include "masters/article.hpp"
#include "documents/document_screen.hpp"
#include "sales/pr41.hpp"
#include "sales/pr41_new.hpp"
#include "sales/pr42.hpp"
#include "stock/ricagia.hpp"
#include "support/workstations.hpp"

class StockPostingTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        std::vector<Row> articles;
        for (const auto& [code, price, primari] :
             {std::tuple{"KIT", 100.0, "S"}, std::tuple{"SCREW", 1.0, "N"}, std::tuple{"BOX", 20.0, "S"},
              std::tuple{"PAD", 2.0, "N"}, std::tuple{"A1", 10.0, "N"}})
            articles.push_back({{"COD_ART", code}, {"PREZZO", price}, {"PRIMARI", primari}});
        makeTable("Q_ARTICO", articles);
        makeTable("Q_DIBASE", bills());
        makeTable("MAGAZZ", {{{"NMAG", "01"}}});
        makeTable("Q_SCARIG");
        // A load of 100 of each article last year, so no posting warns of negative stock.
        std::vector<Row> loads;
        int n = 0;
        for (const char* code : kArticles)
            loads.push_back({{"ANNOMAG", "2025"}, {"NUM_MAG", base::StrZero(++n, 6)}, {"COD_ART", code},
                             {"QUANTIT", 100}, {"NMAG", "01"}});
        makeTable("Q_MOVMAG", loads);
        makeTable("Q_FATTUR", {header("2026", "000001",
                                      {{"DAT_FAT", base::Date::fromYmd(2026, 2, 10)}, {"CODICE", "CLI1"},
                                       {"COD_VEN", "VE"}, {"NMAG", "01"}, {"MAGASN", "S"}})});
        setRows(invoiceRows());
        for (const char* code : kArticles) stock::Ricagia(code, false);
        table::closeAll();
    }
    // The kit's bill: 3 screws and a box, the box's 4 pads.
    static std::vector<Row> bills() {
        return {{{"COD_ART", "KIT"}, {"COD_ART1", "SCREW"}, {"CONSUM", 3}, {"COMPOSIT", "E"}},
                {{"COD_ART", "KIT"}, {"COD_ART1", "BOX"}, {"CONSUM", 1}, {"COMPOSIT", "C"}},
                {{"COD_ART", "BOX"}, {"COD_ART1", "PAD"}, {"CONSUM", 4}, {"COMPOSIT", "E"}}};
    }
    // The invoice's rows: 2 kits, a comment, 5 of A1.
    static std::vector<Row> invoiceRows() {
        return {line("2026", "000001", 1, {{"COD_ART", "KIT"}, {"QUANTIT", 2}, {"PREZZO", 100}, {"SCONTO", 10}}),
                line("2026", "000001", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}),
                line("2026", "000001", 3, {{"COD_ART", "A1"}, {"QUANTIT", 5}, {"PREZZO", 10}, {"SCONTO", 10},
                                           {"SCONTO2", 5}})};
    }

    // The invoice screen's save: rows scoped, what leaving the invoice posts
    // (its stock, then its amounts and schedule), every table closed. False
    // when a posting was given up.
    bool post(const std::string& number = "000001") {
        openRows(number);
        documents::DocumentContext ctx = invoice("2026", number);
        table::WorkArea& h = *table::current();
        h.setOrder(1);
        documents::Leaving l;
        l.key = event::K_PGDN;
        l.deleted = !h.seek(base::Value(ctx.key()), false);
        const bool ok = sales::invoiceScreenKind().post(ctx, l);
        EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
        if (const table::WorkArea* m = table::area("Q_MOVMAG")) {
            EXPECT_TRUE(m->lockList().empty());
        }
        table::closeAll();
        return ok;
    }

    // The invoice's visible movements as "article quantity item price" in
    // the order they were written (their numbers), and their numbers.
    std::vector<std::string> movements() {
        std::map<std::string, std::string> byNumber;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "ZZ", "NUM_BOL", "COD_ART", "QUANTIT", "ITEM",
                                                "PREZZO", "CAUSALE", "DAT_MAG", "CODICE", "COD_VEN"})) {
            if (r.at("ANNOMAG").text() != "2026" || r.at("ZZ").text() + r.at("NUM_BOL").text() != "4000001") continue;
            EXPECT_EQ(base::Trim(r.at("CAUSALE").text()), "FATTURA    N.000001");
            EXPECT_EQ(r.at("DAT_MAG").date(), base::Date::fromYmd(2026, 2, 10));
            EXPECT_EQ(r.at("CODICE").text() + r.at("COD_VEN").text(), "CLI1    VE");
            byNumber[r.at("NUM_MAG").text()] = base::Trim(r.at("COD_ART").text()) + " " +
                                               base::Alltrim(base::Str(r.at("QUANTIT").number(), 10, 0)) + " " +
                                               base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + " " +
                                               base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 4));
        }
        std::vector<std::string> out;
        for (const auto& [num, m] : byNumber) out.push_back(num + " " + m);
        return out;
    }
    // The same without the numbers, in article order.
    std::vector<std::string> image() {
        std::vector<std::string> out;
        for (const std::string& m : movements()) out.push_back(m.substr(7));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Each article's stored figures against a recomputation; its stock.
    std::map<std::string, double> stocks() {
        std::map<std::string, double> out;
        const auto rows = rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ", "CARICHI", "SCARICH", "QTA01"});
        for (const Row& r : rows) {
            const std::string code = r.at("COD_ART").text();
            const masters::StockFigures f = stock::articleStock(code);
            EXPECT_DOUBLE_EQ(r.at("GIACENZ").number(), masters::units(f.giacenz)) << code;
            EXPECT_DOUBLE_EQ(r.at("CARICHI").number(), masters::units(f.carichi)) << code;
            EXPECT_DOUBLE_EQ(r.at("SCARICH").number(), masters::units(f.scarich)) << code;
            EXPECT_DOUBLE_EQ(r.at("QTA01").number(), masters::units(f.qta[1])) << code;
            out[base::Trim(code)] = r.at("GIACENZ").number();
        }
        table::closeAll();
        return out;
    }
    void setRows(const std::vector<Row>& rows) { makeTable("Q_RIFATT", rows); }
    // The rows of invoice 2026/number scoped, Q_FATTUR current (the header may be gone).
    void openRows(const std::string& number = "000001") {
        ASSERT_TRUE(ui::GSelect("Q_RIFATT"));
        table::current()->setOrder(1);
        table::current()->setScope(base::Value("2026" + number), base::Value("2026" + number));
        ASSERT_TRUE(ui::GSelect("Q_FATTUR"));
    }

    static constexpr const char* kArticles[] = {"KIT", "SCREW", "BOX", "PAD", "A1"};
    using Stocks = std::map<std::string, double>;
};

TEST_F(StockPostingTest, BillsOfMaterialsExplodeAndReSavesReuseTheSlots) {
    EXPECT_TRUE(post());
    // The kit, then its components in code order, the box followed by its pads;
    // the components' prices are their list prices less the row's discounts.
    EXPECT_EQ(movements(), (std::vector<std::string>{"000001 KIT -2 1 90.0000", "000002 BOX -2 1 18.0000",
                                                     "000003 PAD -8 1 1.8000", "000004 SCREW -6 1 0.9000",
                                                     "000005 A1 -5 3 8.5500"}));
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 98}, {"SCREW", 94}, {"BOX", 98}, {"PAD", 92}, {"A1", 95}}));

    // Unchanged: the same five numbers (a slot may now carry another row's
    // movement: they are handed out in article order), nothing appended.
    const std::vector<std::string> first = image();
    const std::size_t records = recordCount("Q_MOVMAG");
    EXPECT_TRUE(post());
    EXPECT_EQ(image(), first);
    EXPECT_EQ(movements().front().substr(0, 6), "000001");
    EXPECT_EQ(movements().back().substr(0, 6), "000005");
    EXPECT_EQ(recordCount("Q_MOVMAG"), records);
    EXPECT_EQ(stocks()["A1"], 95);

    // Without the row of A1: four slots taken again, the fifth stays deleted.
    setRows({line("2026", "000001", 1, {{"COD_ART", "KIT"}, {"QUANTIT", 2}, {"PREZZO", 100}, {"SCONTO", 10}})});
    EXPECT_TRUE(post());
    EXPECT_EQ(movements().size(), 4u);
    EXPECT_EQ(recordCount("Q_MOVMAG"), records);
    EXPECT_EQ(stocks()["A1"], 100);

    // Two more rows: the four slots, then two appended with the next numbers.
    setRows({line("2026", "000001", 1, {{"COD_ART", "A1"}, {"QUANTIT", 1}}),
             line("2026", "000001", 2, {{"COD_ART", "KIT"}, {"QUANTIT", 1}}),
             line("2026", "000001", 3, {{"COD_ART", "A1"}, {"QUANTIT", 3}})});
    EXPECT_TRUE(post());
    EXPECT_EQ(image(), (std::vector<std::string>{"A1 -1 1 0.0000", "A1 -3 3 0.0000", "BOX -1 2 20.0000",
                                                 "KIT -1 2 0.0000", "PAD -4 2 2.0000", "SCREW -3 2 1.0000"}));
    std::vector<std::string> numbers;
    for (const std::string& m : movements()) numbers.push_back(m.substr(0, 6));
    ASSERT_EQ(numbers.size(), 6u);  // four of the five old numbers, then two new ones
    EXPECT_LE(numbers[3], "000005");
    EXPECT_EQ(numbers[4] + numbers[5], "000006000007");
    EXPECT_EQ(recordCount("Q_MOVMAG"), records + 2);
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 99}, {"SCREW", 97}, {"BOX", 99}, {"PAD", 96}, {"A1", 96}}));
}

// A credit note ("NC") posts like any invoice: the movement is the row's
// quantity negated, whatever the causal, so the returned article comes back in
// by a row of negative quantity, and a row typed as a sale unloads again.
TEST_F(StockPostingTest, ACreditNoteMovesStockByItsRowsSignNotByItsCausal) {
    setRows({line("2026", "000001", 1, {{"COD_ART", "A1"}, {"QUANTIT", 1}, {"PREZZO", 10}}),
             line("2026", "000002", 1, {{"COD_ART", "A1"}, {"QUANTIT", -1}, {"PREZZO", 10}})});
    appendRows("Q_FATTUR", {header("2026", "000002",
                                   {{"DAT_FAT", base::Date::fromYmd(2026, 2, 12)}, {"CODICE", "CLI1"},
                                    {"COD_VEN", "NC"}, {"NMAG", "01"}, {"MAGASN", "S"}})});
    const auto creditNote = [&] {
        EXPECT_TRUE(post("000002"));
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL", "COD_ART", "QUANTIT", "COD_VEN", "CAUSALE"}))
            if (r.at("ZZ").text() + r.at("NUM_BOL").text() == "4000002")
                out.push_back(base::Trim(r.at("COD_ART").text()) + " " +
                              base::Alltrim(base::Str(r.at("QUANTIT").number(), 10, 0)) + " " +
                              r.at("COD_VEN").text() + " " + base::Trim(r.at("CAUSALE").text()));
        return out;
    };
    EXPECT_TRUE(post());
    EXPECT_EQ(image(), (std::vector<std::string>{"A1 -1 1 10.0000"}));
    EXPECT_EQ(stocks()["A1"], 99);
    EXPECT_EQ(creditNote(), (std::vector<std::string>{"A1 1 NC FATTURA    N.000002"}));
    EXPECT_EQ(stocks()["A1"], 100);

    setRows({line("2026", "000001", 1, {{"COD_ART", "A1"}, {"QUANTIT", 1}, {"PREZZO", 10}}),
             line("2026", "000002", 1, {{"COD_ART", "A1"}, {"QUANTIT", 1}, {"PREZZO", 10}})});
    EXPECT_EQ(creditNote(), (std::vector<std::string>{"A1 -1 NC FATTURA    N.000002"}));
    EXPECT_EQ(stocks()["A1"], 98);
}

TEST_F(StockPostingTest, ADeletedInvoiceOrOneThatDoesNotUnloadEndsWithoutMovements) {
    EXPECT_TRUE(post());
    makeTable("Q_FATTUR", {header("2026", "000001", {{"MAGASN", "N"}})});
    EXPECT_TRUE(post());
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(stocks()["KIT"], 100);

    makeTable("Q_FATTUR", {header("2026", "000001", {{"DAT_FAT", base::Date::fromYmd(2026, 2, 10)},
                                                     {"CODICE", "CLI1"}, {"COD_VEN", "VE"}, {"MAGASN", "S"},
                                                     {"NMAG", "01"}})});
    EXPECT_TRUE(post());
    EXPECT_EQ(movements().size(), 5u);
    makeTable("Q_FATTUR");  // deleted, with its rows
    setRows({});
    EXPECT_TRUE(post());
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 100}, {"SCREW", 100}, {"BOX", 100}, {"PAD", 100}, {"A1", 100}}));
}

TEST_F(StockPostingTest, ProductionModePostsTheArticleAloneAndAReadOnlyUserChangesNothing) {
    company({{"MAGAZZ", "P"}});
    EXPECT_TRUE(post());
    EXPECT_EQ(movements(), (std::vector<std::string>{"000001 KIT -2 1 90.0000", "000002 A1 -5 3 8.5500"}));
    // A read-only user's posting (the screen posts nothing else for him).
    setPublic("sys_liv", 3);
    setRows({});
    openRows();
    EXPECT_TRUE(documents::postDocumentStock(sales::invoiceProfile(), invoice()));
    table::closeAll();
    EXPECT_EQ(movements().size(), 2u);
    EXPECT_EQ(stocks()["KIT"], 98);
    setRows(invoiceRows());  // the rows the movements are still of
}

TEST_F(StockPostingTest, ABillLeadingBackToItsArticleChangesNothingAndSaysWhere) {
    EXPECT_TRUE(post());
    appendRows("Q_DIBASE", {{{"COD_ART", "BOX"}, {"COD_ART1", "KIT"}, {"CONSUM", 1}, {"COMPOSIT", "C"}}});
    setRows({line("2026", "000001", 1, {{"COD_ART", "A1"}, {"QUANTIT", 9}}),
             line("2026", "000001", 2, {{"COD_ART", "KIT"}, {"QUANTIT", 1}})});
    answerOk(2);
    EXPECT_FALSE(post());
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Errore Distinta Base");
    EXPECT_EQ(hl.messageBoxes()[1].text,
              "L'aggiornamento dello magazzino NON e' riuscito:\r\nla distinta base dell'articolo KIT (riga 2)\r\nporta "
              "di nuovo all'articolo KIT.\r\n\r\nI movimenti del documento sono rimasti come prima.");
    EXPECT_EQ(movements().size(), 5u);
    EXPECT_EQ(stocks()["A1"], 95);
    // The bill mended, the same rows post.
    makeTable("Q_DIBASE", bills());
    EXPECT_TRUE(post());
    EXPECT_EQ(stocks()["A1"], 91);
}

TEST_F(StockPostingTest, APostingThatFailsHalfWayPutsTheMovementsBackAsTheyWere) {
    setRows({line("2026", "000001", 1, {{"COD_ART", "A1"}, {"QUANTIT", 5}})});
    EXPECT_TRUE(post());
    const std::vector<std::string> before = movements();
    // The year's movement numbers run out (another movement holds 999999).
    appendRows("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "999999"}, {"COD_ART", "PAD"}, {"QUANTIT", 1},
                             {"NMAG", "01"}, {"ZZ", " "}}});
    stock::Ricagia("PAD", false);
    table::closeAll();
    const std::size_t records = recordCount("Q_MOVMAG");
    setRows({line("2026", "000001", 1, {{"COD_ART", "SCREW"}, {"QUANTIT", 2}}),
             line("2026", "000001", 2, {{"COD_ART", "A1"}, {"QUANTIT", 1}})});
    answerOk(2);  // the numbering's message, then the posting's
    testsupport::leavesBrokenBooks("the posting is made to fail: the changed row keeps no movement",
                                   "fattura 2026000001: riga 2 senza movimento");
    EXPECT_FALSE(post());
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].text,
              "L'aggiornamento dello magazzino NON e' riuscito:\r\nil movimento dell'articolo A1 (riga 2)\r\nnon e' "
              "stato registrato (archivio occupato o numerazione esaurita).\r\n\r\nI movimenti del documento sono "
              "rimasti come prima.\r\nSi prega di riprovare piu' avanti.");
    EXPECT_EQ(movements(), before);
    EXPECT_EQ(recordCount("Q_MOVMAG"), records + 1);  // the blank that got no number, deleted
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 100}, {"SCREW", 100}, {"BOX", 100}, {"PAD", 101}, {"A1", 95}}));
}

// An article held by another workstation (its form open) when the posting
// sums it: the movements stand, but the posting is a failure, told as such,
// so that the save keeps its record for the recovery.
TEST_F(StockPostingTest, AnArticleHeldElsewhereWhenSummedFailsThePosting) {
    setRows({line("2026", "000001", 1, {{"COD_ART", "A1"}, {"QUANTIT", 5}})});
    {
        testsupport::LockHolder form("Q_ARTICO", 5);  // A1
        ASSERT_TRUE(form.locked());
        hl.answer(window::Answer::Cancel);  // "Ritento?"
        hl.answer(window::Answer::Ok);      // the operation was given up
        answerOk();                         // the posting's message
        openRows();                         // the invoice's named posting tells the failure
        EXPECT_FALSE(sales::pr41_mag(invoice()));
        table::closeAll();
        EXPECT_EQ(hl.messageBoxes().back().text,
                  "L'aggiornamento dello magazzino NON e' completo:\r\ni movimenti del documento sono registrati,"
                  "\r\nma la giacenza di un articolo in uso presso un'altra postazione\r\nnon e' stata ricalcolata."
                  "\r\n\r\nSara' ricalcolata al prossimo avvio.");
    }
    EXPECT_EQ(rowsOf("Q_ARTICO", {"GIACENZ"})[4].at("GIACENZ").number(), 100);  // the figure of before
    ASSERT_EQ(image().size(), 1u);
    EXPECT_EQ(image()[0].substr(0, 6), "A1 -5 ");
    stock::Ricagia("A1", false);
    table::closeAll();
    EXPECT_EQ(stocks()["A1"], 95);
}

TEST_F(StockPostingTest, TransportDocumentsPostEveryArticleRowOfKindOne) {
    makeTable("Q_FATTUR");  // the invoice is not this test's
    makeTable("Q_RIFATT");
    makeTable("Q_BOLLE", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000003"}, {"DAT_BOL", base::Date::fromYmd(2026, 3, 1)},
                           {"TIPO", "C"}, {"CODICE", "CLI1"}, {"NMAG", "01"}}});
    makeTable("Q_RIBOLL", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000003"}, {"ITEM", 1}, {"TIPOREG", "A"},
                            {"COD_ART", "A1"}, {"QUANTIT", 4}, {"PREZZO", 10}}});
    ASSERT_TRUE(ui::GSelect("Q_RIBOLL"));
    table::current()->setOrder(1);
    table::current()->setScope(base::Value(std::string("2026000003")), base::Value(std::string("2026000003")));
    documents::DocumentContext ctx = invoice("2026", "000003");
    ctx.profile = &sales::transportProfile();
    EXPECT_TRUE(sales::pr42_mag(ctx));
    table::closeAll();
    const auto m = rowsOf("Q_MOVMAG", {"ANNOMAG", "ZZ", "NUM_BOL", "COD_ART", "QUANTIT", "CAUSALE", "DAT_MAG"});
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[5].at("ZZ").text() + m[5].at("NUM_BOL").text(), "1000003");
    EXPECT_EQ(base::Trim(m[5].at("CAUSALE").text()), "BOLLA      N.000003");
    EXPECT_EQ(m[5].at("QUANTIT").number(), -4);
    EXPECT_EQ(m[5].at("DAT_MAG").date(), base::Date::fromYmd(2026, 3, 1));
    EXPECT_EQ(stocks()["A1"], 96);
}
