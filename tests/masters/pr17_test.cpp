// The price lists end to end: the screen one article at a time and by
// category, its print byte for byte, and the price changes over a range; keys
// through the event queue, real tables checked after.
#include "masters/pr17.hpp"

#include "masters/master_fixture.hpp"
#include "platform/base/numbers.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_fixture.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

std::string code(const std::string& c, std::size_t n = 20) { return base::Padr(c, n); }
const std::string CRLF = "\r\n";
std::string fmt(double v, int dec) { return base::Alltrim(base::Str(v, 20, dec)); }

} // namespace

class PriceListTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        makeTable("Q_TABE01", {{{"NDECIM", 2}}});
        makeTable("Q_TABE03", {{{"COD_IVA", "22"}, {"DES_IVA", "Iva 22"}, {"ALI_IVA", 22}},
                               {{"COD_IVA", "10"}, {"DES_IVA", "Iva 10"}, {"ALI_IVA", 10}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "1"}, {"RAG_SOC", "Cliente uno"}, {"COD_IVA", "22"}},
                               {{"TIPO", "C"}, {"CODICE", "2"}, {"RAG_SOC", "Cliente due"}}});
        makeTable("CATSTAT");
        makeTable("Q_ARTICO",
                  {{{"COD_ART", "A1"}, {"DESCRIZ", "VITE"}, {"DESCRI2", "ZINCATA"}, {"CATEGOR", "FER"},
                    {"PREZZO", 100.0}, {"PREZZOI", 122.0}, {"COD_IVA", "22"}, {"NOTE", "NOTA A1"}, {"UNIMIS", "PZ"}},
                   {{"COD_ART", "A2"}, {"DESCRIZ", "DADO"}, {"CATEGOR", "FER"}, {"PREZZO", 50.0}, {"PREZZOI", 61.0},
                    {"COD_IVA", "10"}},
                   {{"COD_ART", "B1"}, {"DESCRIZ", "COLLA"}, {"CATEGOR", "LEG"}, {"PREZZO", 10.0}}});
        makeTable("LISTINI", {{{"TIPO", "C"}, {"CODICE", "1"}, {"COD_ART", "A2"}, {"PREZZO", 40.0},
                               {"COD_IVA", "22"}, {"NOTE", "TENERE"}},
                              {{"TIPO", "C"}, {"CODICE", "2"}, {"COD_ART", "A2"}, {"PREZZO", 45.0}}});
    }
    void run() {
        masters::pr17();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    void enters(int n) {
        for (int i = 0; i < n; ++i) hl.script(K_ENTER);
    }
    // The rows as "customer article price priceVAT discounts notes VAT".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("LISTINI", {"TIPO", "CODICE", "COD_ART", "PREZZO", "PREZZOI", "SCONTO",
                                               "SCONTO1", "SCONTO2", "NOTE", "COD_IVA"}))
            out.push_back(r.at("TIPO").text() + base::Trim(r.at("CODICE").text()) + " " +
                          base::Trim(r.at("COD_ART").text()) + " " + fmt(r.at("PREZZO").number(), 2) +
                          " " + fmt(r.at("PREZZOI").number(), 2) + " " +
                          fmt(r.at("SCONTO").number(), 1) + "+" + fmt(r.at("SCONTO1").number(), 1) +
                          "+" + fmt(r.at("SCONTO2").number(), 1) + " [" + base::Trim(r.at("NOTE").text()) +
                          "] " + base::Trim(r.at("COD_IVA").text()));
        return out;
    }
};

TEST_F(PriceListTest, OneArticleNewEditedAndDeleted) {
    // A new row: the customer's VAT code, the article's notes, the price with
    // VAT computed between the two reads.
    type("1");
    keys({K_ENTER, K_ENTER});       // customer; choice "A"
    type("a1");
    keys({K_ENTER});                // the article: a new row
    keys({K_ENTER});                // VAT code 22 from the customer
    type("5");
    keys({K_ENTER, K_ENTER, K_ENTER});
    type("90");
    keys({K_ENTER});                // the first read ends: 90 + 22% = 109.80
    keys({K_PGDN});
    // The existing row of A2 with no price with VAT: computed from its own code.
    type("1");
    keys({K_ENTER, K_ENTER});
    type("a2");
    keys({K_ENTER});
    enters(5);
    keys({K_PGDN});
    // Left with Esc: nothing changes.
    type("1");
    keys({K_ENTER, K_ENTER});
    type("a2");
    keys({K_ENTER});
    type("10");                     // another VAT code on file
    keys({K_PGDN, K_ESC});          // Esc ends the second read: left
    // Deleted, after a No first.
    type("2");
    keys({K_ENTER, K_ENTER});
    type("a2");
    keys({K_ENTER, K_PGUP, K_PGUP});
    hl.answer(Answer::No);          // the form again
    keys({K_PGUP, K_PGUP});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    run();
    EXPECT_EQ(rows(), (std::vector<std::string>{"C1 A2 40.00 48.80 0.0+0.0+0.0 [TENERE] 22",
                                                "C1 A1 90.00 109.80 5.0+0.0+0.0 [NOTA A1] 22"}));
    EXPECT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(logFileRows(), 0u);
}

TEST_F(PriceListTest, ByCategoryUpdatesEveryArticleKeepingNotesThenDeletes) {
    type("1");
    keys({K_ENTER});
    type("C");                      // one character: the field is left at once
    type("fer");                    // three: left at once too
    type("10");
    keys({K_ENTER});
    type("2");
    keys({K_PGDN});                 // update by category
    hl.answer(Answer::Ok);
    run();
    EXPECT_EQ(rows(), (std::vector<std::string>{"C1 A2 50.00 61.00 10.0+2.0+0.0 [TENERE] 22",
                                                "C2 A2 45.00 0.00 0.0+0.0+0.0 [] ",
                                                "C1 A1 100.00 122.00 10.0+2.0+0.0 [] "}));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Aggiornato listino cat.FER Cliente C1       ");

    type("1");
    keys({K_ENTER});
    type("C");
    type("fer");
    keys({K_PGUP});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    keys({K_ESC});                  // the category form again: leaves
    run();
    EXPECT_EQ(rows(), (std::vector<std::string>{"C2 A2 45.00 0.00 0.0+0.0+0.0 [] "}));
    EXPECT_EQ(hl.messageBoxes()[2].text, "Eliminato listino cat. FER Cliente C1       ");
}

TEST_F(PriceListTest, ViewOnlyWritesNothing) {
    setPublic("sys_liv", 3);
    type("1");
    keys({K_ENTER, K_ENTER});
    type("a1");
    keys({K_ENTER, K_PGDN, K_PGUP, K_ESC});
    type("1");
    keys({K_ENTER});
    type("C");
    type("fer");
    keys({K_PGDN});
    run();
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_TRUE(hl.messageBoxes().empty());
}

// F9 prints during the first three stages only: on the edit and category
// forms it does nothing, so the customer code they write stays.
TEST_F(PriceListTest, F9IsNotBoundOnTheEditAndCategoryForms) {
    type("1");
    keys({K_ENTER, K_ENTER});
    type("a1");
    keys({K_ENTER, K_F9});          // the edit form's first read
    enters(4);
    type("90");
    keys({K_ENTER, K_F9, K_PGDN});  // and its second
    type("1");
    keys({K_ENTER});
    type("C");
    type("fer");
    keys({K_F9});                   // the category form
    type("10");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    run();
    EXPECT_EQ(rows(), (std::vector<std::string>{"C1 A2 50.00 61.00 10.0+0.0+0.0 [TENERE] 22",
                                                "C2 A2 45.00 0.00 0.0+0.0+0.0 [] ",
                                                "C1 A1 100.00 122.00 10.0+0.0+0.0 [NOTA A1] 22"}));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);  // no print form: its question would come first
    EXPECT_EQ(hl.messageBoxes()[0].text, "Aggiornato listino cat.FER Cliente C1       ");
}

// Two workstations creating the same customer and article: the second save
// finds the first one's row under the file lock, says so and keeps one row;
// a save after that writes into it.
TEST_F(PriceListTest, ARowStoredMeanwhileElsewhereIsToldNotDoubled) {
    event::hotKeys().bind(K_F12, [](const Value&, const Value&, event::EventTarget*) {
        EXPECT_TRUE(testsupport::appendElsewhere("LISTINI", [](table::WorkArea& w) {
            w.fieldPut("TIPO", "C");
            w.fieldPut("CODICE", "1");
            w.fieldPut("COD_ART", "A1");
            w.fieldPut("PREZZO", 70.0);
        }));
        return Value();
    });
    type("1");
    keys({K_ENTER, K_ENTER});
    type("a1");
    keys({K_ENTER, K_F12});         // a new row on the form; stored elsewhere meanwhile
    enters(4);
    type("90");
    keys({K_ENTER, K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_ENTER});                // the form again, now on the existing row
    enters(5);
    keys({K_ENTER, K_PGDN});
    keys({K_ESC});
    run();
    event::hotKeys().unbind(K_F12);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Listino C1 A1 gia' esistente\r\n(creato da un'altra postazione).");
    EXPECT_EQ(rows(), (std::vector<std::string>{"C1 A2 40.00 0.00 0.0+0.0+0.0 [TENERE] 22",
                                                "C2 A2 45.00 0.00 0.0+0.0+0.0 [] ",
                                                "C1 A1 90.00 109.80 0.0+0.0+0.0 [NOTA A1] 22"}));
}

TEST_F(PriceListTest, PrintFromF9ByteForByteThenBackToTheCustomer) {
    appendRows("LISTINI", {{{"TIPO", "C"}, {"CODICE", "1"}, {"COD_ART", "A1"}, {"PREZZO", 1234.5},
                            {"PREZZOI", 1506.09}, {"COD_IVA", "22"}, {"SCONTO", 5.0}, {"SCONTO1", 2.5},
                            {"NOTE", "NOTA"}, {"NOTE1", "SECONDA NOTA"}},
                           {{"TIPO", "C"}, {"CODICE", "1"}, {"COD_ART", "ZZ"}, {"PREZZO", 1.0}},
                           {{"TIPO", "C"}, {"CODICE", "1"}, {"COD_ART", "B1"}, {"PREZZO", 2.0},
                            {"NOTE1", "SOLO SECONDA"}}});
    std::vector<std::string> printed;
    event::hotKeys().bind(K_F12, [&](const Value&, const Value&, event::EventTarget*) {
        printed.push_back(file("FILE007.TXT"));
        return Value();
    });
    keys({K_F9});
    type("1");
    keys({K_PGDN, K_F12});          // every row of the customer
    keys({K_F9});
    type("1");
    keys({K_ENTER});
    type("FER");                    // the field is full: the form again
    keys({K_PGDN, K_F12});          // only the category
    keys({K_ESC});                  // the customer stage goes on: leaves
    run();
    event::hotKeys().unbind(K_F12);
    const std::string bar = std::string(20, ' ') + "| ";
    const std::string head =
        CRLF + "       Stampa Listino  Cliente : " + code("Cliente uno", 37) + CRLF + std::string(100, ' ') +
        "pag.0001 Data 19-12-2026" + CRLF +
        "Cod.Articolo    Descrizione                                Cat          Prezzo   Cod.Iva   Prezzo+Iva         "
        "Sconti" +
        CRLF + std::string(20, '-') + "+" + std::string(113, '-');
    const std::string a1 = CRLF + code("A1") + "| " + code("VITE", 34) + "   FER    " + "     1234,50" + "    22 " +
                           "    " + "     1506,09" + "      5.00+  2.50+  0.00" + CRLF + bar + code("ZINCATA", 34) +
                           CRLF + bar + code("NOTA", 40) + " " + code("SECONDA NOTA", 40);
    const std::string a2 = CRLF + code("A2") + "| " + code("DADO", 34) + "   FER    " + "       40,00" + "    22 " +
                           "    " + "        0,00" + "      0.00+  0.00+  0.00" + CRLF + bar + code("TENERE", 40) +
                           " " + std::string(40, ' ');
    const std::string b1 = CRLF + code("B1") + "| " + code("COLLA", 34) + "   LEG    " + "        2,00" + "       " +
                           "    " + "        0,00" + "      0.00+  0.00+  0.00";
    const std::string zz = CRLF + std::string(20, ' ') + "| " + std::string(34, ' ') + "          " + "        1,00" +
                           "       " + "    " + "        0,00" + "      0.00+  0.00+  0.00";
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], head + a1 + a2 + b1 + zz);
    EXPECT_EQ(printed[1], head + a1 + a2);
}

class PriceChangeTest : public PriceListTest {
protected:
    void runChanges() {
        EXPECT_TRUE(masters::pr19());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    std::vector<std::string> articles() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "PREZZO", "PREZZOI"}))
            out.push_back(base::Trim(r.at("COD_ART").text()) + " " + fmt(r.at("PREZZO").number(), 4) + " " +
                          fmt(r.at("PREZZOI").number(), 4));
        return out;
    }
};

TEST_F(PriceChangeTest, ArticlesOfACategoryInTheRangeThenPriceListRowsOfEveryCustomer) {
    keys({K_ENTER});                // "A"
    type("fer");                    // full: on to the range
    keys({K_ENTER});                // typed at once: stays there
    keys({K_ENTER, K_ENTER});
    type("10");
    keys({K_PGDN});                 // +10% on A1 and A2 (the range covers every article)
    hl.answer(Answer::Ok);
    keys({K_ENTER, K_ENTER, K_ENTER});
    type("-100");
    keys({K_PGDN});                 // refused
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runChanges();
    EXPECT_EQ(articles(), (std::vector<std::string>{"A1 110.0000 134.2000", "A2 55.0000 60.5000",
                                                    "B1 10.0000 0.0000"}));
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Operazione eseguita");
    EXPECT_EQ(hl.messageBoxes()[1].text,
              "Variazione non ammessa:\r\nla percentuale deve essere maggiore di -100.");

    // Price lists, customer blank: every customer's rows; the rate of the article's code.
    appendRows("LISTINI", {{{"TIPO", "C"}, {"CODICE", "1"}, {"COD_ART", "NOART"}, {"PREZZO", 10.0}}});
    type("L");                      // the list takes it at once
    keys({K_ENTER, K_ENTER});       // customer blank, category blank
    type("a2");
    keys({K_ENTER});
    type("zz");
    keys({K_ENTER});
    type("-50");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runChanges();
    EXPECT_EQ(rows(), (std::vector<std::string>{"C1 A2 20.00 22.00 0.0+0.0+0.0 [TENERE] 22",
                                                "C2 A2 22.50 24.75 0.0+0.0+0.0 [] ",
                                                "C1 NOART 5.00 5.00 0.0+0.0+0.0 [] "}));
}

// A change of more than the whole price is refused where it is typed.
TEST_F(PriceChangeTest, AChangeOverAHundredPercentIsRefusedAtTheReturn) {
    keys({K_ENTER});                // "A"
    type("fer");
    keys({K_ENTER, K_ENTER, K_ENTER});
    type("1000");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runChanges();
    EXPECT_EQ(articles(), (std::vector<std::string>{"A1 100.0000 122.0000", "A2 50.0000 61.0000",
                                                    "B1 10.0000 0.0000"}));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Valore 1000.00 non ammesso:\r\nil valore deve essere compreso tra -100.00 e 100.00.");
}

TEST_F(PriceChangeTest, ViewOnlyUsersAreRefused) {
    setPublic("sys_liv", 3);
    hl.answer(Answer::Ok);
    runChanges();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Privilegi insufficienti.");
    EXPECT_EQ(articles()[0], "A1 100.0000 122.0000");
}
