// The dialog "Fatturazione da bolle" end to end: keys through the event
// queue, one document ("B") invoiced into the proposed invoice, the tables
// checked after.
#include "sales/pr45.hpp"

#include "platform/macro/functions.hpp"
#include "schedule_fixture.hpp"
#include "ui/form_stack.hpp"

using base::Date;
using window::Answer;

namespace {

class Pr45DialogTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"FATTUR", "S"}}});
        makeTable("Q_FATBOL");
        makeTable("Q_FATTUR", {header("2026", "000006", {{"CODICE", "CLI2"}})});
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

    // A key that ends the pause after an import, then the invoice entry
    // left when the program has it.
    void invoiceEntry() {
        keys({event::K_SPACE});
        if (macro::functionExists("pr41_new")) keys({event::K_ESC});
    }
    std::vector<std::string> invoiceRows() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_RIFATT", {"NUM_FAT", "ITEM", "TIPOREG", "QUANTIT"}))
            out.push_back(r.at("NUM_FAT").text() + " " + base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + " " +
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

} // namespace
