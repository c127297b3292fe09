// The dialog "Fatturazione da bolle" end to end: keys through the event
// queue, one document ("B") invoiced into the proposed invoice, or one
// customer's documents ("C") into a new one, the invoice entry opening on it
// and saving it; the tables checked after.
#include "sales/pr45.hpp"

#include "platform/macro/functions.hpp"
#include "shell/log_add.hpp"
#include "schedule_fixture.hpp"
#include "ui/form_stack.hpp"

using base::Date;
using base::Value;
using window::Answer;

namespace {

class Pr45DialogTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"FATTUR", "S"}}});
        makeTable("Q_FATBOL");
        makeTable("Q_FATTUR", {header("2026", "000006", {{"CODICE", "CLI2"}})});
        makeTable("Q_RIFATT", {line("2026", "000006", 1, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}})});
        const auto ddt = [](const char* num, int day) {
            return Row{{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"DAT_BOL", Date::fromYmd(2026, 12, day)},
                       {"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_VEN", "VE"}};
        };
        const auto row = [](const char* num, int item, double q) {
            return Row{{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"ITEM", item}, {"TIPOREG", "A"},
                       {"COD_ART", "X"}, {"QUANTIT", q}, {"PREZZO", 1.0}};
        };
        makeTable("Q_BOLLE", {ddt("000002", 6), ddt("000003", 5)});
        makeTable("Q_RIBOLL", {row("000002", 1, 4), row("000003", 1, 2), row("000003", 2, 3)});
    }

    // A key that ends the pause after an import, then the invoice entry's
    // key form left.
    void invoiceEntry() { keys({event::K_SPACE, event::K_ESC}); }
    // The rows of the invoices the dialog made (the earlier one's left out).
    std::vector<std::string> invoiceRows() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_RIFATT", {"NUM_FAT", "ITEM", "TIPOREG", "QUANTIT"}))
            if (r.at("NUM_FAT").text() != "000006") out.push_back(r.at("NUM_FAT").text() + " " + base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + " " +
                          r.at("TIPOREG").text() + " " + base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 0)));
        table::closeAll();
        return out;
    }
};

TEST_F(Pr45DialogTest, OneDocumentIntoTheProposedInvoice) {
    // Pass 1: the proposal 2026/000007, "B", the last document 2026/000003 confirmed.
    keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
    type("B");
    keys({event::K_PGDN, event::K_PGDN});
    invoiceEntry();
    keys({event::K_ESC});
    // Pass 2: leave.
    keys({event::K_ESC});
    sales::pr45();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    EXPECT_EQ(invoiceRows(), (std::vector<std::string>{"000007 1 A 5"}));
    EXPECT_EQ(links(), (std::vector<std::string>{"000007 000003 20261205"}));
    EXPECT_EQ(rowsOf("Q_FATTUR", {"NUM_FAT"}).size(), 2u);
}

TEST_F(Pr45DialogTest, OneCustomersDocumentsIntoANewInvoiceCompletedOnTheInvoiceEntry) {
    company({{"CONTAB", "S"}});
    // The earlier invoice without rows: nothing to post, no journal entry.
    makeTable("Q_RIFATT");
    testsupport::leavesBrokenBooks("an earlier invoice kept without rows", "fattura 2026000006: numerata senza righe");
    // The rows of the documents carry no revenue account: the invoice's
    // entry takes the sales causal's.
    makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"FATTUR", "S"}, {"COD_CAU", "01"}, {"CODICE", "RICAVI"}}});
    makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"DES_CAU", "Fattura di vendita"}, {"CODICE", "IVAVEN"}}});
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "B1 "}},
                           {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"RAG_SOC", "Bianchi Srl"}, {"COD_PAG", "B1 "}}});
    const auto ddt = [](const char* num, Date d, const char* customer) {
        return Row{{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"DAT_BOL", d}, {"TIPO", "C"}, {"CODICE", customer},
                   {"RAG_SOC", "Rossi Mario"}, {"COD_VEN", "VE"}};
    };
    const auto row = [](const char* num, int item, const char* reg, const char* art, double q) {
        return Row{{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"ITEM", item}, {"TIPOREG", reg}, {"COD_ART", art},
                   {"DESCRIZ", std::string(art) + " riga"}, {"QUANTIT", q}, {"PREZZO", *reg == 'A' ? 10.0 : 0.0},
                   {"COD_IVA", "22 "}};
    };
    // Rossi's two documents of December; his of November and Bianchi's are left out.
    makeTable("Q_BOLLE", {ddt("000002", Date::fromYmd(2026, 12, 6), "CLI1"), ddt("000003", Date::fromYmd(2026, 12, 5), "CLI1"),
                          ddt("000004", Date::fromYmd(2026, 12, 7), "CLI2"), ddt("000005", Date::fromYmd(2026, 11, 30), "CLI1")});
    makeTable("Q_RIBOLL", {row("000002", 1, "A", "X", 4), row("000002", 2, "C", "", 0), row("000003", 1, "A", "X", 2),
                           row("000003", 2, "A", "Y", 3), row("000004", 1, "A", "X", 9), row("000005", 1, "A", "Y", 7)});

    // Pass 1: the proposal 2026/000007 kept, "C" for a customer.
    keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
    type("C");
    keys({event::K_PGDN});
    // The customer's form: kind C, CLI1, from 01/12/2026 (a full field moves
    // on) to the working date; no merging and the comment rows as proposed.
    keys({event::K_ENTER});
    type("CLI1");            // the kind's customer on file: no list opens
    keys({event::K_ENTER});
    type("01122026");
    keys({event::K_ENTER, event::K_PGDN});
    keys({event::K_SPACE});  // the pause after the import
    // The invoice entry proposes the year's last invoice, the one just written:
    // opened, saved as it stands, the screen left.
    keys({event::K_PGDN});
    probe([this] { EXPECT_EQ(ui::formStackDepth(), 2u); });
    keys({event::K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?" when the header was touched
    keys({event::K_ESC});
    // Pass 2: leave.
    keys({event::K_ESC});
    sales::pr45();
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();

    const auto h = rowsOf("Q_FATTUR", {"NUM_FAT", "CODICE", "DAT_FAT", "MAGASN", "COD_PAG", "IMPORTO", "IVA"});
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].at("NUM_FAT").text() + base::Trim(h[1].at("CODICE").text()) + h[1].at("MAGASN").text() +
                  base::Trim(h[1].at("COD_PAG").text()),
              "000007CLI1NB1");
    EXPECT_EQ(h[1].at("DAT_FAT").date(), Date::fromYmd(2026, 12, 19));
    EXPECT_DOUBLE_EQ(h[1].at("IMPORTO").number(), 90);
    EXPECT_DOUBLE_EQ(h[1].at("IVA").number(), 19.8);
    // In key order, each document after its comment row, its own comment row too.
    EXPECT_EQ(invoiceRows(), (std::vector<std::string>{"000007 1 C 0", "000007 2 A 4", "000007 3 C 0",
                                                       "000007 4 C 0", "000007 5 A 2", "000007 6 A 3"}));
    EXPECT_EQ(links(), (std::vector<std::string>{"000007 000002 20261206", "000007 000003 20261205"}));
    // Saved on the invoice entry: its schedule and journal entry, and no
    // movement (the documents moved the stock).
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|109.80"}));
    const auto entries = rowsOf("Q_IVA", {"NDOCUME"});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].at("NDOCUME").text(), "000007");
    std::vector<std::string> posted;
    for (const Row& r : rowsOf("Q_MOVIVA", {"CODICE", "SEGNO", "IMPORTO"}))
        posted.push_back(base::Trim(r.at("CODICE").text()) + "|" + r.at("SEGNO").text() + "|" +
                         base::Alltrim(base::Str(r.at("IMPORTO").number(), 10, 2)));
    EXPECT_EQ(posted, (std::vector<std::string>{"CLI1|D|109.80", "RICAVI|A|90.00", "IVAVEN|A|19.80"}));
    EXPECT_TRUE(rowsOf("Q_MOVMAG", {}).empty());
    EXPECT_NE(shell::logText().find("Edit  FATT. : 2026/000007"), std::string::npos);
}

} // namespace
