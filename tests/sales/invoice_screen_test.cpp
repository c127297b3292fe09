// The sales-invoice screen end to end, run as the menu runs it: keys through
// the event queue into the key form, the header and the row browse, over real
// tables; the invoice, its rows, movements, schedule and journal entry and the
// articles' stock checked afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "sales/schedule_fixture.hpp"
#include "shell/log_add.hpp"
#include "stock/ricagia.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"

using namespace event;
using base::Value;
using window::Answer;

class InvoiceScreenTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        company({{"CONTAB", "S"}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "B1 "},
                                {"COD_AGE", "A1 "}},
                               {{"TIPO", "P"}, {"CODICE", "0401"}, {"RAG_SOC", "Ricavi"}}});
        makeTable("Q_AGENTE", {{{"COD_AGE", "A1 "}, {"DES_AGE", "Agente uno"}}});
        makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Sede"}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"COD_CAU", "01"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Vite"}, {"PREZZO", 20}, {"COD_IVA", "22 "}, {"CODICEP", "0401"}},
                               {{"COD_ART", "ART2"}, {"DESCRIZ", "Dado"}, {"PREZZO", 10}, {"COD_IVA", "22 "}, {"CODICEP", "0401"}},
                               {{"COD_ART", "ART3"}, {"DESCRIZ", "Rondella"}, {"PREZZO", 2.5}, {"COD_IVA", "22 "}, {"CODICEP", "0401"}}});
        // 100 of each loaded by hand, so that no stock goes below zero.
        std::vector<Row> loads;
        for (const char* a : {"ART1", "ART2", "ART3"})
            loads.push_back({{"ANNOMAG", "2026"}, {"NUM_MAG", base::StrZero(loads.size() + 1, 6)}, {"COD_ART", a},
                             {"QUANTIT", 100}, {"NMAG", "01"}, {"DAT_MAG", base::Date::fromYmd(2026, 1, 2)}});
        makeTable("Q_MOVMAG", loads);
        makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"DES_CAU", "Fattura di vendita"}}});
        makeTable("LISTINI", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_ART", "ART2"}, {"PREZZO", 8}}});
        makeTable("Q_FATBOL");
        makeTable("Q_ORDINI");
        makeTable("Q_RIORD");
    }
    void run() { runProgram("pr41_menu"); }
    // From the date field to the row browse, the customer typed on the way.
    void header(const std::string& customer) {
        keys({K_ENTER, K_ENTER});  // date, party kind
        type(customer);
        keys({K_ENTER, K_ENTER});  // code (the customer's block copied), name
        type("VE");                // causal: fills the field, moves on
        for (int i = 0; i < 12; ++i) keys({K_ENTER});
    }
    // A new article row with its quantity.
    void row(const std::string& code, const std::string& qty) {
        keys({K_CTRL_INS, K_ENTER, K_ENTER});
        type(code);
        keys({K_ENTER, K_PGDN});  // the row's accounting form as proposed
        keys({K_RIGHT, K_RIGHT, K_ENTER});
        type(qty);
        keys({K_ENTER, K_LEFT, K_LEFT, K_LEFT});
    }
    // The key form: the proposed year, the number typed.
    void openNumber(const std::string& num) {
        keys({K_ENTER});
        type(num);
        keys({K_PGDN});
    }
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL", "COD_ART", "QUANTIT", "PREZZO"}))
            if (r.at("ZZ").text() == "4") out.push_back(r.at("ZZ").text() + "|" + base::Trim(r.at("NUM_BOL").text()) + "|" +
                          base::Trim(r.at("COD_ART").text()) + "|" + base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 3)) +
                          "|" + base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 2)));
        return out;
    }
    double stockOf(const std::string& code) {
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"}))
            if (base::Trim(r.at("COD_ART").text()) == code) return r.at("GIACENZ").number();
        return 1e9;
    }
    std::vector<std::string> rowsText() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_RIFATT", {"ANNOFAT", "NUM_FAT", "ITEM", "COD_ART", "QUANTIT", "PREZZO", "COD_IVA"}))
            out.push_back(r.at("ANNOFAT").text() + r.at("NUM_FAT").text() + "|" +
                          base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" + base::Trim(r.at("COD_ART").text()) +
                          "|" + base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 3)) + "|" +
                          base::Alltrim(base::Str(r.at("PREZZO").number(), 14, 2)) + "|" + r.at("COD_IVA").text());
        return out;
    }
    // A new invoice of three rows typed and saved.
    void typeInvoice() {
        keys({K_PGDN});  // the proposal 2026/000001
        header("CLI1");
        row("ART1", "2");
        row("ART2", "5");
        row("ART3", "4");
        keys({K_ESC});            // out of the browse: the header changed
        hl.answer(Answer::Yes);   // "Salvo i dati modificati?"
        keys({K_ESC});            // the key form: the screen ends
        run();
    }
    std::size_t count(const char* t) { return rowsOf(t, {}).size(); }
};

TEST_F(InvoiceScreenTest, ANewInvoiceIsSavedWithItsRowsStockScheduleAndJournalEntry) {
    typeInvoice();
    const auto h = rowsOf("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "DAT_FAT", "CODICE", "RAG_SOC", "COD_PAG", "COD_VEN",
                                       "TRASPOR", "MAGASN", "NMAG", "IMPORTO", "IVA", "TIMESTAMP", "TIPO"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ANNOFAT").text() + h[0].at("NUM_FAT").text(), "2026000001");
    EXPECT_EQ(h[0].at("DAT_FAT").date(), base::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(base::Trim(h[0].at("RAG_SOC").text()), "Rossi Mario");
    EXPECT_EQ(h[0].at("COD_PAG").text(), "B1 ");
    EXPECT_EQ(base::Trim(h[0].at("TRASPOR").text()), "Vendita");
    EXPECT_EQ(h[0].at("MAGASN").text() + h[0].at("NMAG").text() + h[0].at("TIPO").text(), "S01C");
    EXPECT_DOUBLE_EQ(h[0].at("IMPORTO").number(), 90);
    EXPECT_DOUBLE_EQ(h[0].at("IVA").number(), 19.8);
    EXPECT_EQ(h[0].at("TIMESTAMP").text().size(), 16u);
    // ART2 at the customer's list price.
    EXPECT_EQ(rowsText(), (std::vector<std::string>{"2026000001|1|ART1|2.000|20.00|22 ", "2026000001|2|ART2|5.000|8.00|22 ",
                                                    "2026000001|3|ART3|4.000|2.50|22 "}));
    EXPECT_EQ(movements(), (std::vector<std::string>{"4|000001|ART1|-2.000|20.00", "4|000001|ART2|-5.000|8.00",
                                                     "4|000001|ART3|-4.000|2.50"}));
    EXPECT_EQ(stockOf("ART1"), 98);
    EXPECT_EQ(stockOf("ART2"), 95);
    EXPECT_EQ(stockOf("ART3"), 96);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|109.80"}));
    const auto entries = rowsOf("Q_IVA", {"ANNOFAT", "NDOCUME", "COD_CAU", "NUM_IVA"});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].at("NDOCUME").text(), "000001");
    EXPECT_EQ(entries[0].at("NUM_IVA").text(), "000001");
    EXPECT_GE(count("Q_MOVIVA"), 2u);
    EXPECT_NE(shell::logText().find("Nuovo FATT. : 2026/000001"), std::string::npos);
}

TEST_F(InvoiceScreenTest, AChangedInvoiceIsPostedAgainInPlaceAndADeletedOneTakesEverythingWithIt) {
    typeInvoice();
    // A fourth row: movements, schedule and journal follow; the entry keeps its number.
    openNumber("1");
    header("CLI1");
    row("ART1", "1");
    keys({K_ESC});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    run();
    EXPECT_EQ(count("Q_RIFATT"), 4u);
    EXPECT_EQ(stockOf("ART1"), 97);
    EXPECT_EQ(movements().size(), 4u);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|134.20"}));
    ASSERT_EQ(count("Q_IVA"), 1u);
    EXPECT_EQ(rowsOf("Q_IVA", {"NUM_IVA"})[0].at("NUM_IVA").text(), "000001");

    // Deleted with PgUp: the header, rows, movements, schedule and entry go.
    openNumber("1");
    keys({K_PGUP});
    hl.answer(Answer::Ok);  // "Confermi cancellazione Record?"
    keys({K_ESC});
    run();
    EXPECT_EQ(count("Q_FATTUR"), 0u);
    EXPECT_EQ(count("Q_RIFATT"), 0u);
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(count("Q_SCARIG"), 0u);
    EXPECT_EQ(count("Q_IVA"), 0u);
    EXPECT_EQ(count("Q_MOVIVA"), 0u);
    for (const char* a : {"ART1", "ART2", "ART3"}) EXPECT_EQ(stockOf(a), 100) << a;
    EXPECT_NE(shell::logText().find("Cancellazione FATTURA n. 2026000001"), std::string::npos);
}

TEST_F(InvoiceScreenTest, ALockRefusedDuringADeleteRemovesNothing) {
    typeInvoice();
    makeTable("Q_FATBOL", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"NUM_BOL", "000005"}}});
    table::closeAll();
    const auto before = rowsText();
    const std::size_t entryRows = count("Q_MOVIVA");
    table::closeAll();
    testsupport::LockHolder other("Q_FATBOL", 1);
    ASSERT_TRUE(other.locked());
    openNumber("1");
    keys({K_PGUP});
    hl.answer(Answer::Ok);  // "Confermi cancellazione Record?"
    giveUpLockedDelete();
    keys({K_ESC});
    run();
    other.release();
    EXPECT_EQ(count("Q_FATTUR"), 1u);
    EXPECT_EQ(rowsText(), before);
    EXPECT_EQ(count("Q_FATBOL"), 1u);
    EXPECT_EQ(count("Q_IVA"), 1u);
    EXPECT_EQ(count("Q_MOVIVA"), entryRows);
    EXPECT_EQ(movements().size(), 3u);
    EXPECT_EQ(stockOf("ART1"), 98);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|109.80"}));
    bool told = false;
    for (const auto& b : hl.messageBoxes())
        if (b.text.find("NON e' stata eseguita") != std::string::npos) told = true;
    EXPECT_TRUE(told);
}

TEST_F(InvoiceScreenTest, EscOnANewInvoiceRemovesItAndAReadOnlyUserChangesNothing) {
    keys({K_PGDN, K_ESC, K_ESC});  // opened, left at once, screen left
    run();
    EXPECT_EQ(count("Q_FATTUR"), 0u);
    typeInvoice();
    const auto stamp = rowsOf("Q_FATTUR", {"TIMESTAMP"})[0].at("TIMESTAMP").text();
    setPublic("sys_liv", 3);
    openNumber("1");
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(count("Q_FATTUR"), 1u);
    EXPECT_EQ(rowsOf("Q_FATTUR", {"TIMESTAMP"})[0].at("TIMESTAMP").text(), stamp);
    EXPECT_EQ(count("Q_RIFATT"), 3u);
}

TEST_F(InvoiceScreenTest, ANumberProposedAndStoredMeanwhileElsewhereIsLeftAloneAndTheNewInvoiceTakesTheNext) {
    makeTable("Q_FATTUR");
    table::closeAll();
    probe([] {  // the key form shows 2026/000001: another workstation stores it
        ASSERT_TRUE(testsupport::appendElsewhere("Q_FATTUR", [](table::WorkArea& h) {
            h.fieldPut("ANNOFAT", Value("2026"));
            h.fieldPut("NUM_FAT", Value("000001"));
            h.fieldPut("RAG_SOC", Value("Altra postazione"));
        }));
    });
    typeInvoice();
    const auto h = rowsOf("Q_FATTUR", {"NUM_FAT", "RAG_SOC", "IMPORTO"});
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].at("NUM_FAT").text() + base::Trim(h[0].at("RAG_SOC").text()), "000001Altra postazione");
    EXPECT_DOUBLE_EQ(h[0].at("IMPORTO").number(), 0);
    EXPECT_EQ(h[1].at("NUM_FAT").text() + base::Trim(h[1].at("RAG_SOC").text()), "000002Rossi Mario");
    EXPECT_EQ(movements().size(), 3u);
}

// Two workstations typing invoices on the screen at once, the same two articles
// in every invoice: each workstation's keys reach its reads whatever lock
// waits come between, and every invoice ends with a number of its own, its
// rows' movements once, and stock and schedule as recomputed from them.
TEST_F(InvoiceScreenTest, TwoWorkstationsTypingInvoicesAtOnceGetDistinctNumbersStockAndSchedules) {
    constexpr int kEach = 4;
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "B1 "}, {"COD_AGE", "A1 "}},
                           {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"RAG_SOC", "Verdi Anna"}, {"COD_PAG", "B1 "}, {"COD_AGE", "A1 "}},
                           {{"TIPO", "P"}, {"CODICE", "0401"}, {"RAG_SOC", "Ricavi"}}});
    table::closeAll();
    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
        hl.setTimedWaitsScripted(false);
        for (int i = 0; i < kEach; ++i) {
            keys({K_PGDN});  // the number proposed
            header(w ? "CLI2" : "CLI1");
            row("ART1", std::to_string(w + 1));
            row("ART2", "1");
            keys({K_ESC});
            hl.answer(Answer::Yes);
        }
        keys({K_ESC});
        try {
            const bool done = macro::callFunction("pr41_menu").logical() && hl.scripted() == 0;
            table::closeAll();
            return done;
        } catch (const std::exception&) {  // a script out of step: a box unanswered, keys left
            return false;
        }
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));

    // Numbers 1 to 8, four of each customer; ART2 at CLI1's list price.
    std::map<std::string, std::string> customerOf;
    std::map<std::string, double> totalOf;
    for (const Row& h : rowsOf("Q_FATTUR", {"NUM_FAT", "CODICE", "IMPORTO", "IVA"})) {
        const std::string c = base::Trim(h.at("CODICE").text());
        EXPECT_TRUE(customerOf.emplace(h.at("NUM_FAT").text(), c).second) << h.at("NUM_FAT").text();
        EXPECT_DOUBLE_EQ(h.at("IMPORTO").number(), c == "CLI1" ? 28 : 50) << c;
        totalOf[h.at("NUM_FAT").text()] = h.at("IMPORTO").number() + h.at("IVA").number();
    }
    ASSERT_EQ(customerOf.size(), 2u * kEach);
    EXPECT_EQ(customerOf.begin()->first, "000001");
    EXPECT_EQ(customerOf.rbegin()->first, base::StrZero(2 * kEach, 6));
    EXPECT_EQ(std::count_if(customerOf.begin(), customerOf.end(), [](const auto& p) { return p.second == "CLI1"; }),
              kEach);

    // Each invoice's two rows moved once; each article's figures hold them all.
    std::map<std::string, int> movesOf;
    for (const Row& m : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL"}))
        if (m.at("ZZ").text() == "4") ++movesOf[m.at("NUM_BOL").text()];
    ASSERT_EQ(movesOf.size(), 2u * kEach);
    for (const auto& [num, n] : movesOf) EXPECT_EQ(n, 2) << num;
    EXPECT_EQ(stockOf("ART1"), 100 - kEach * 3);
    EXPECT_EQ(stockOf("ART2"), 100 - kEach * 2);
    for (const char* a : {"ART1", "ART2"})
        EXPECT_EQ(masters::thousandths(stockOf(a)), stock::articleStock(pad(a, 20)).giacenz) << a;

    // One instalment per invoice, of its customer and its total.
    std::map<std::string, double> dueOf;
    for (const Row& s : rowsOf("Q_SCARIG", {"NUM_FAT", "CODICE", "IMPO"})) {
        EXPECT_EQ(base::Trim(s.at("CODICE").text()), customerOf[s.at("NUM_FAT").text()]);
        EXPECT_TRUE(dueOf.emplace(s.at("NUM_FAT").text(), s.at("IMPO").number()).second);
    }
    for (const auto& [num, total] : totalOf) EXPECT_DOUBLE_EQ(dueOf[num], total) << num;
}
