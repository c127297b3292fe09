// The journal entry screen by keys: the key form's proposal, a new entry
// with its rows and VAT row saved balanced, every way out of an unbalanced
// entry or of one with an unsigned row, the view of level 3, the delete; and the causal rules of the row
// grid "pr32_righe" as a table of cases typed into the real grid.
#include "accounting/accounting_fixture.hpp"
#include "accounting/journal_entry.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/table/workspace.hpp"
#include "support/books_check.hpp"
#include "support/temp_dir.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

class JournalEntryTest : public AccountingTest {
protected:
    // Runs the screen over the scripted keys; it must end on its own.
    void runPr32() {
        EXPECT_TRUE(accounting::pr32());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // What the top form shows, taken when the keys before it have been read.
    void look(std::string& into) {
        probe([&into] { into = headless::FormView(*ui::topForm()).dump(); });
    }

    // A grid row typed from a new row: kind, account (empty: left as it is),
    // amount and VAT code; the cursor ends on the tax cell.
    void gridRow(const std::string& tipo, const std::string& code, const std::string& importo,
                 const std::string& aliquot = "") {
        keys({K_CTRL_INS});
        type(tipo);
        keys({K_ENTER});
        type(code);
        if (code.size() < 8) keys({K_ENTER});
        keys({K_RIGHT, K_RIGHT, K_ENTER});
        type(importo);
        keys({K_ENTER, K_ENTER});
        type(aliquot);
        if (aliquot.size() < 3) keys({K_ENTER});
    }

    // The rows as "ITEM|TIPO|CODICE|SEGNO|IMPORTO|IMPOSTA|RAG_SOC" (texts trimmed).
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVIVA", {"ITEM", "TIPO", "CODICE", "SEGNO", "IMPORTO", "IMPOSTA", "RAG_SOC"}))
            out.push_back(base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" + text(r, "TIPO") + "|" +
                          text(r, "CODICE") + "|" + text(r, "SEGNO") + "|" +
                          base::Alltrim(base::Str(r.at("IMPORTO").number(), 13, 2)) + "|" +
                          base::Alltrim(base::Str(r.at("IMPOSTA").number(), 13, 2)) + "|" + text(r, "RAG_SOC"));
        return out;
    }
    static std::string text(const Row& r, const char* f) { return base::Trim(r.at(f).text()); }
    // The two rows of a transfer entry of 10.00, bank to bank.
    static std::vector<Row> transfer(const std::string& year, const std::string& num) {
        return {row(year, num, 1, "P", "01010002", "D", 10), row(year, num, 2, "P", "01010002", "A", 10)};
    }
    // The rows of one entry in row order, as rows() gives them.
    std::vector<std::string> entryRows(const std::string& key) {
        std::vector<std::pair<int, std::string>> found;
        const std::vector<std::string> all = rows();
        const auto keyed = rowsOf("Q_MOVIVA", {"ANN_IVA", "NUM_IVA", "ITEM"});
        for (std::size_t i = 0; i < keyed.size(); ++i)
            if (keyed[i].at("ANN_IVA").text() + keyed[i].at("NUM_IVA").text() == key)
                found.emplace_back(static_cast<int>(keyed[i].at("ITEM").number()), all[i]);
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (const auto& f : found) out.push_back(f.second);
        return out;
    }
};

TEST_F(JournalEntryTest, ANewEntryTakesTheProposedNumberItsProtocolAndItsRowsWithTheVatRow) {
    makeTable("Q_IVA", {header("2025", "000045", "05", "GIROCONTO", d(2025, 5, 1))});
    makeTable("Q_MOVIVA", transfer("2025", "000045"));
    std::string header, grid;
    look(header);            // the key form: 2026 has no entry yet
    keys({K_PGDN});          // the proposal confirmed: a new entry
    type("01");              // the causal (a full field moves on)
    keys({K_ENTER});         // typed at once: stays in the description
    for (int i = 0; i < 7; ++i) keys({K_ENTER});  // description to notes, as they are
    gridRow("C", "CLI00001", "122");
    gridRow("P", "02010001", "100", "22");
    keys({K_CTRL_INS});
    type("P");               // a third row without account: the VAT row
    look(grid);
    keys({K_ESC});           // out of the grid and the form: save
    hl.answer(Answer::Yes);
    keys({K_ESC});
    runPr32();

    EXPECT_NE(header.find("2026"), std::string::npos) << header;
    EXPECT_NE(header.find("000001"), std::string::npos) << header;
    EXPECT_NE(grid.find("SALDO:           0.00"), std::string::npos) << grid;
    EXPECT_NE(grid.find("NUOVO"), std::string::npos) << grid;
    const auto h = rowsOf("Q_IVA", {"ANN_IVA", "NUM_IVA", "COD_CAU", "CAUSALE", "PROTIVA", "DAT_IVA"});
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].at("ANN_IVA").text() + h[1].at("NUM_IVA").text(), "2026000001");
    EXPECT_EQ(h[1].at("COD_CAU").text(), "01");
    EXPECT_EQ(base::Trim(h[1].at("CAUSALE").text()), "FATTURA VENDITA");
    EXPECT_EQ(h[1].at("PROTIVA").text(), "000001");
    EXPECT_EQ(h[1].at("DAT_IVA").date(), d(2026, 12, 19));
    EXPECT_EQ(entryRows("2026000001"), (std::vector<std::string>{"1|C|CLI00001|D|122.00|0.00|ROSSI SPA",
                                                "2|P|02010001|A|100.00|22.00|MERCI C/VENDITE",
                                                "3|P|03010001|A|22.00|0.00|ERARIO C/IVA"}));
    EXPECT_NE(screenLog().find("Nuova Primanota : 2026/000001"), std::string::npos) << screenLog();
    EXPECT_TRUE(hl.messageBoxes().size() == 1u && hl.messageBoxes()[0].title == "Uscita Editing");
}

// Under causal "05" the VAT of a code with a non-deductible share is the
// clerk's cost, never the VAT account's: a blank row confirmed after such a
// row, with the entry's total already made of amounts and VAT, becomes the
// VAT row of the deductible VAT alone (none when there is none), and the
// books check finds the saved entry's VAT account right.
TEST_F(JournalEntryTest, ABlankRowAfterANonDeductibleRowCarriesOnlyTheDeductibleVat) {
    struct Case {
        const char* what;
        const char* total;
        bool deductibleRow;  // a row at code 22 before the one at N50
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {"goods at 22 and at N50: the VAT row 22.00, the cost row the rest", "244", true,
         {"1|P|01010002|D|244.00|0.00|BANCA C/C", "2|P|04010001|A|100.00|22.00|MERCI C/ACQUISTI",
          "3|P|04010001|A|100.00|22.00|MERCI C/ACQUISTI", "4|P|03010001|A|22.00|0.00|ERARIO C/IVA",
          "5|P|04010001|A|22.00|0.00|MERCI C/ACQUISTI"}},
        {"goods at N50 alone: no VAT row, the blank row the cost", "122", false,
         {"1|P|01010002|D|122.00|0.00|BANCA C/C", "2|P|04010001|A|100.00|22.00|MERCI C/ACQUISTI",
          "3|P|04010001|A|22.00|0.00|MERCI C/ACQUISTI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("Q_IVA");
        makeTable("Q_MOVIVA");
        keys({K_PGDN});              // a new entry, 2026/000001
        type("05");
        keys({K_ENTER, K_ENTER, K_ENTER});  // description, registration date
        type("7");                   // the protocol: the registers list the entry
        for (int i = 0; i < 5; ++i) keys({K_ENTER});
        gridRow("P", "01010002", c.total);
        if (c.deductibleRow) gridRow("P", "04010001", "100", "22");
        gridRow("P", "04010001", "100", "N50");
        type("22");                  // its VAT, which the screen leaves to the clerk
        keys({K_ENTER});
        keys({K_CTRL_INS, K_ENTER, K_ENTER});  // a blank row confirmed
        if (c.deductibleRow) gridRow("P", "04010001", "22");  // the non-deductible VAT as a cost
        else {
            keys({K_ENTER});          // its account, then its amount
            type("04010001");
            keys({K_RIGHT, K_RIGHT, K_ENTER});
            type("22");
            keys({K_ENTER});
        }
        keys({K_ESC});               // out of the grid and the form: saved
        hl.answer(Answer::Yes);
        keys({K_ESC});
        runPr32();
        EXPECT_EQ(rowsOf("Q_IVA", {"PROTIVA"})[0].at("PROTIVA").text(), "000007");
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(testsupport::booksReport(testsupport::allFindings()), "");
    }
}

// Every way out of the header form checks the entry: unbalanced, the
// question with the difference ("No" goes back to the form, "Si" leaves it as
// it stands); a row with an amount and no sign sends the user back. Entry
// 000001 squares (D 50 / A 50), 000002 does not (D 100 / A 80), 000003 has a
// row without a sign.
TEST_F(JournalEntryTest, EveryWayOutOfAnUnbalancedEntryAsksWithTheDifference) {
    const auto journal = [this] {
        makeTable("Q_IVA", {header("2026", "000001", "08", "PAGAMENTO", d(2026, 3, 1)),
                            header("2026", "000002", "08", "PAGAMENTO", d(2026, 3, 2)),
                            header("2026", "000003", "08", "PAGAMENTO", d(2026, 3, 3))});
        // Rows interleaved, as the books store them.
        makeTable("Q_MOVIVA", {row("2026", "000002", 1, "P", "01010002", "D", 100),
                               row("2026", "000001", 1, "P", "01010002", "D", 50),
                               row("2026", "000003", 1, "P", "01010002", "D", 10),
                               row("2026", "000002", 2, "C", "CLI00001", "A", 80),
                               row("2026", "000001", 2, "C", "CLI00001", "A", 50),
                               row("2026", "000003", 2, "C", "CLI00001", "", 10)});
    };
    const auto open = [this](const char* n) {
        keys({K_ENTER});
        type(n);
        keys({K_ENTER});
    };
    const auto intoGrid = [this] {
        for (int i = 0; i < 8; ++i) keys({K_ENTER});
    };
    struct Case {
        const char* what;
        std::function<void()> session;
        std::vector<std::string> questions;  // the texts of the boxes, in order
        std::vector<std::string> rows1;      // entry 000001 afterwards
    };
    const std::string q20 = "Primanota non quadrata: il totale Dare differisce dal totale Avere.\r\nDifferenza: 20,00"
                            "\r\n\r\nLascio la primanota non quadrata?";
    const std::vector<std::string> balanced{"1|P|01010002|D|50.00|0.00|01010002", "2|C|CLI00001|A|50.00|0.00|CLI00001"};
    const std::vector<Case> cases{
        {"confirm: No goes back to the form, Esc then Si leaves it", [&] {
             open("2");
             keys({K_PGDN});
             hl.answer(Answer::No);
             keys({K_ESC});
             hl.answer(Answer::Yes);
             keys({K_ESC});
         }, {q20, q20}, balanced},
        {"No puts the user back on the rows: a row deleted there at once", [&] {
             open("2");
             keys({K_PGDN});
             hl.answer(Answer::No);
             keys({K_CTRL_DEL});
             hl.answer(Answer::Ok);
             keys({K_ESC});          // out of the grid, and of the form
             hl.answer(Answer::Yes);
             keys({K_ESC});
         }, {q20, "Confermi la cancellazione della riga?",
             "Primanota non quadrata: il totale Dare differisce dal totale Avere.\r\nDifferenza: -80,00"
             "\r\n\r\nLascio la primanota non quadrata?"}, balanced},
        {"the close box", [&] {
             open("2");
             hl.script(E_CLOSE);
             hl.answer(Answer::Yes);
             keys({K_ESC});
         }, {q20}, balanced},
        {"a key the screen refuses: the question, then its message", [&] {
             open("2");
             keys({K_F8});
             hl.answer(Answer::Yes);
             hl.answer(Answer::Ok);
             keys({K_ESC});
         }, {q20, "Funzione non abilitata."}, balanced},
        {"a balanced entry unbalanced in the grid by a deleted row, then Esc", [&] {
             open("1");
             intoGrid();
             keys({K_CTRL_DEL});
             hl.answer(Answer::Ok);
             keys({K_ESC});          // out of the grid, and of the form
             hl.answer(Answer::Yes);
             keys({K_ESC});
         }, {"Confermi la cancellazione della riga?",
             "Primanota non quadrata: il totale Dare differisce dal totale Avere.\r\nDifferenza: -50,00"
             "\r\n\r\nLascio la primanota non quadrata?"},
         {"1|C|CLI00001|A|50.00|0.00|CLI00001"}},
        {"a row added in the grid, then Esc", [&] {
             open("1");
             intoGrid();
             keys({K_CTRL_INS});
             type("P");
             keys({K_ENTER});
             type("01010002");       // a full cell moves on
             keys({K_RIGHT, K_ENTER});
             type("D");              // the sign; on to the amount
             keys({K_ENTER});
             type("5");
             keys({K_ENTER, K_ESC}); // out of the grid, and of the form
             hl.answer(Answer::Yes);
             keys({K_ESC});
         }, {"Primanota non quadrata: il totale Dare differisce dal totale Avere.\r\nDifferenza: 5,00"
             "\r\n\r\nLascio la primanota non quadrata?"},
         {"1|P|01010002|D|50.00|0.00|01010002", "2|C|CLI00001|A|50.00|0.00|CLI00001",
          "3|P|01010002|D|5.00|0.00|BANCA C/C"}},
        {"a row without a sign is refused on every way out", [&] {
             open("3");
             keys({K_PGDN});
             hl.answer(Answer::Ok);
             hl.script(E_CLOSE);
             hl.answer(Answer::Ok);
             keys({K_F3});           // the entry deleted instead
             hl.answer(Answer::Ok);
             keys({K_ESC});
         }, {"La riga 2 ha un importo senza segno:\r\nindicare D (Dare) o A (Avere).",
             "La riga 2 ha un importo senza segno:\r\nindicare D (Dare) o A (Avere).", "Confermi cancellazione Record?"},
         balanced},
        {"a balanced entry leaves without a question", [&] {
             open("1");
             keys({K_PGDN, K_ESC});
         }, {}, balanced},
    };
    // Entry 000002 as it was stored, 000003 with its row unsigned, and
    // 000001 wherever the clerk leaves it unbalanced answering Si.
    for (const char* n : {"000001", "000002", "000003"})
        testsupport::leavesBrokenBooks("an entry the screen asks about, left unbalanced by the clerk's answer",
                                       std::string("registrazione 2026") + n + ": sbilanciata");
    event::ScopedBinding refused(K_F8, ui::endReadAction);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal();
        const std::size_t before = hl.messageBoxes().size();
        c.session();
        runPr32();
        std::vector<std::string> texts;
        for (std::size_t i = before; i < hl.messageBoxes().size(); ++i) texts.push_back(hl.messageBoxes()[i].text);
        EXPECT_EQ(texts, c.questions);
        EXPECT_EQ(entryRows("2026000001"), c.rows1);
        // Only the entry with the unsigned row was deleted (by F3).
        const bool deleted = std::string(c.what).find("without a sign") != std::string::npos;
        EXPECT_EQ(rowsOf("Q_IVA", {"NUM_IVA"}).size(), deleted ? 2u : 3u);
    }
}

TEST_F(JournalEntryTest, AtLevelThreeNoEntryIsCreatedAndAnEntryIsOnlyShownHeaderAndRows) {
    setPublic("sys_liv", 3);
    makeTable("Q_IVA", {header("2026", "000001", "08", "PAGAMENTO", d(2026, 3, 1))});
    makeTable("Q_MOVIVA", {row("2026", "000001", 1, "P", "01010002", "D", 100),
                           row("2026", "000001", 2, "C", "CLI00001", "A", 100)});
    std::string shown;
    keys({K_PGDN});          // the proposal 000002: a new entry, refused
    hl.answer(Answer::Ok);
    keys({K_ENTER});
    type("1");
    keys({K_ENTER});
    look(shown);
    keys({K_ESC, K_ESC});
    runPr32();
    ASSERT_GE(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Inserimento nuova voce::\r\nPrivilegi insufficienti.");
    EXPECT_NE(shown.find("VIEW"), std::string::npos) << shown;
    EXPECT_EQ(rowsOf("Q_IVA", {"NUM_IVA"}).size(), 1u);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1|P|01010002|D|100.00|0.00|01010002",
                                                "2|C|CLI00001|A|100.00|0.00|CLI00001"}));
}

TEST_F(JournalEntryTest, EscOnANewEntryDeletesItAndF3DeletesAnExistingOneWithItsRows) {
    makeTable("Q_IVA", {header("2026", "000001", "08", "PAGAMENTO", d(2026, 3, 1))});
    makeTable("Q_MOVIVA", {row("2026", "000001", 1, "P", "01010002", "D", 100),
                           row("2026", "000001", 2, "C", "CLI00001", "A", 100)});
    keys({K_PGDN});          // 000002, new
    keys({K_ESC});           // left unsaved: deleted again
    keys({K_ENTER});
    type("1");
    keys({K_ENTER, K_F3});   // 000001 deleted after the question
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runPr32();
    EXPECT_TRUE(rowsOf("Q_IVA", {"NUM_IVA"}).empty());
    EXPECT_TRUE(rows().empty());
    EXPECT_NE(screenLog().find("Cancellazione Primanota n. 2026000001"), std::string::npos) << screenLog();
    EXPECT_NE(screenLog().find("Cancellazione Primanota n. 2026000002"), std::string::npos) << screenLog();
}

TEST_F(JournalEntryTest, ATypedNumberStandsInsideTheFileAndBeyondItTheYearsNextNumberIsTaken) {
    struct Case {
        const char* what;
        const char* year;
        const char* typed;
        const char* stored;
        base::Date dat_iva;
    } cases[] = {
        {"beyond every key of the file: the next of the year", "2026", "100", "2026000046", d(2026, 12, 19)},
        {"a free number inside the range", "2026", "20", "2026000020", d(2026, 12, 19)},
        {"a free number of a year before, later years on file", "2025", "50", "2025000050", d(2025, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("Q_IVA", {header("2025", "000045", "05", "GIROCONTO", d(2025, 5, 1)),
                            header("2026", "000010", "05", "GIROCONTO", d(2026, 5, 1)),
                            header("2026", "000045", "05", "GIROCONTO", d(2026, 5, 2))});
        std::vector<Row> rows;
        for (const auto& [year, num] : {std::pair<const char*, const char*>{"2025", "000045"}, {"2026", "000010"},
                                        {"2026", "000045"}})
            for (const Row& r : transfer(year, num)) rows.push_back(r);
        makeTable("Q_MOVIVA", rows);
        testsupport::leavesBrokenBooks("the entry created and saved as it is, without rows (it squares)",
                                       std::string("registrazione ") + c.stored + ": senza righe");
        type(c.year);
        type(c.typed);
        keys({K_ENTER, K_PGDN, K_ESC});  // created, saved as it is (no rows: it squares)
        runPr32();
        bool found = false;
        for (const Row& r : rowsOf("Q_IVA", {"ANN_IVA", "NUM_IVA", "DAT_IVA"}))
            if (r.at("ANN_IVA").text() + r.at("NUM_IVA").text() == c.stored) {
                found = true;
                EXPECT_EQ(r.at("DAT_IVA").date(), c.dat_iva);
            }
        EXPECT_TRUE(found);
        EXPECT_EQ(rowsOf("Q_IVA", {"NUM_IVA"}).size(), 4u);
    }
}

TEST_F(JournalEntryTest, TheSameDocumentOfTheSamePartyTwiceIsToldAndADateOfAnotherYearIsReplaced) {
    const Row doc{{"DATA", d(2026, 3, 1)}, {"NDOCUME", "A1"}};
    makeTable("Q_IVA", {header("2026", "000001", "03", "FATTURA ACQUISTO", d(2026, 3, 1), doc),
                        header("2026", "000002", "03", "FATTURA ACQUISTO", d(2026, 3, 2), doc),
                        header("2026", "000003", "03", "FATTURA ACQUISTO", d(2026, 3, 3), doc)});
    makeTable("Q_MOVIVA", {row("2026", "000001", 1, "F", "FOR00001", "A", 10), row("2026", "000001", 2, "P", "04010001", "D", 10),
                           row("2026", "000002", 1, "F", "FOR00001", "A", 10), row("2026", "000002", 2, "P", "04010001", "D", 10),
                           row("2026", "000003", 1, "P", "01010002", "A", 10), row("2026", "000003", 2, "P", "04010001", "D", 10)});
    keys({K_ENTER});
    type("1");
    keys({K_ENTER, K_PGDN});  // 000001: the same document as 000002
    hl.answer(Answer::Ok);
    keys({K_ENTER});
    type("3");
    keys({K_ENTER});          // 000003: its first row an account, never a warning
    keys({K_ENTER, K_ENTER});
    type("01012027");         // a date of 2027 in an entry of 2026
    hl.answer(Answer::Ok);
    keys({K_PGDN, K_ESC});    // the suggestion taken
    runPr32();
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Duplicazione Primanota");
    EXPECT_EQ(hl.messageBoxes()[0].text, "E' gia' stata inserita una primanota con quel documento!");
    EXPECT_EQ(hl.messageBoxes()[1].title, "Campo Data");
    EXPECT_EQ(hl.messageBoxes()[1].text, "Data 01-01-2027 NON CONGRUENTE\r\ncon l'anno del documento (2026).\r\n\r\n"
                                         "Suggerisco la data del 19-12-2026.");
    EXPECT_EQ(rowsOf("Q_IVA", {"DAT_IVA"})[2].at("DAT_IVA").date(), d(2026, 12, 19));
}

// An entry registered before its document, or a sale's in another month,
// would move the document's VAT into another settlement: leaving it asks, No
// goes back to the form, Si keeps it. A purchase registered in a later month
// asks nothing (it is registered when it arrives).
TEST_F(JournalEntryTest, ARegistrationDateOutOfItsDocumentsPeriodIsAsked) {
    const struct {
        const char* name;
        const char* cod_cau;
        base::Date data;
        const char* why;  // empty: not asked
    } cases[] = {
        {"a sale registered before its date", "01", d(2026, 3, 10), "precede la data del documento"},
        {"a sale registered the next month", "01", d(2026, 2, 27), "e' in un altro periodo IVA del documento"},
        {"a purchase registered the next month", "03", d(2026, 2, 27), ""},
        {"a sale registered in its month", "01", d(2026, 3, 1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable("Q_IVA", {header("2026", "000001", c.cod_cau, "FATTURA", d(2026, 3, 1), {{"DATA", c.data}})});
        makeTable("Q_MOVIVA", {row("2026", "000001", 1, "P", "01010002", "D", 10),
                               row("2026", "000001", 2, "P", "04010001", "A", 10)});
        const std::size_t from = hl.messageBoxes().size();
        keys({K_ENTER});
        type("1");
        keys({K_ENTER, K_PGDN});
        if (*c.why) {
            hl.answer(Answer::No);  // back to the form, on its rows
            keys({K_ESC});
            hl.answer(Answer::Yes);
        }
        keys({K_ESC});
        runPr32();
        const std::size_t asked = *c.why ? 2u : 0u;
        ASSERT_EQ(hl.messageBoxes().size(), from + asked);
        for (std::size_t i = from; i < hl.messageBoxes().size(); ++i)
            EXPECT_EQ(hl.messageBoxes()[i].text, "La data di registrazione " + base::Dtoc(d(2026, 3, 1)) + " " +
                                                     c.why + " (" + base::Dtoc(c.data) +
                                                     "):\r\nl'IVA andrebbe nella liquidazione di un altro periodo."
                                                     "\r\n\r\nRegistro con questa data?");
        EXPECT_EQ(rowsOf("Q_IVA", {"DAT_IVA"})[0].at("DAT_IVA").date(), d(2026, 3, 1));
    }
}

// ---------------------------------------------------------------- the causal rules in the grid

class CausalRulesTest : public JournalEntryTest {
protected:
    // The grid of entry 2026/000001 of causal `cod_cau`, read until the
    // scripted keys run out (the last being Esc out of the grid); the balance.
    double grid(const std::string& cod_cau) {
        makeTable("Q_IVA", {header("2026", "000001", cod_cau, "", d(2026, 3, 1))});
        ui::GForm("Inserimento Primanota", {}, 87, "L");
        EXPECT_TRUE(ui::GSelect("Q_MOVIVA"));
        table::current()->setOrder(1);
        table::current()->setScope(Value(std::string("2026000001")), Value(std::string("2026000001")));
        table::current()->goTop();
        EXPECT_TRUE(ui::GSelect("Q_IVA"));
        table::current()->setOrder(1);
        EXPECT_TRUE(table::current()->seek(Value(std::string("2026000001")), false));
        get::GetList list;
        EXPECT_NE(ui::GetBrowse(list, 13, 2, ui::topForm()->MaxRow() - 6, {}, std::string("pr32_righe"),
                                std::string("I")),
                  nullptr);
        keys({K_ESC});
        EXPECT_EQ(ui::GRead(list, 1), K_ESC);
        EXPECT_EQ(hl.scripted(), 0u);
        const double saldo = accounting::pr32_tot();
        ui::GForm();
        table::closeAll();
        return saldo;
    }
};

TEST_F(CausalRulesTest, TheCausalGivesKindsSignsVatAndTheVatRow) {
    struct Case {
        const char* what;
        const char* cod_cau;
        std::function<void()> typed;
        std::vector<std::string> rows;
        double saldo;
    };
    const std::vector<Case> cases{
        {"01: the first row a customer's debit, the others accounts' credits, whatever is typed", "01",
         [this] {
             gridRow("F", "CLI00001", "122");
             gridRow("C", "02010001", "100");
         },
         {"1|C|CLI00001|D|122.00|0.00|ROSSI SPA", "2|P|02010001|A|100.00|0.00|MERCI C/VENDITE"}, 22},
        {"01: the VAT of a row and the VAT row, which squares the entry", "01",
         [this] {
             gridRow("C", "CLI00001", "122");
             gridRow("P", "02010001", "100", "22");
             keys({K_CTRL_INS});
             type("P");
         },
         {"1|C|CLI00001|D|122.00|0.00|ROSSI SPA", "2|P|02010001|A|100.00|22.00|MERCI C/VENDITE",
          "3|P|03010001|A|22.00|0.00|ERARIO C/IVA"},
         0},
        {"01: a total that the rows do not make gives no VAT row", "01",
         [this] {
             gridRow("C", "CLI00001", "120");
             gridRow("P", "02010001", "100", "22");
             keys({K_CTRL_INS});
             type("P");
         },
         {"1|C|CLI00001|D|120.00|0.00|ROSSI SPA", "2|P|02010001|A|100.00|22.00|MERCI C/VENDITE", "3|P||A|0.00|0.00|"},
         20},
        {"02: a credit note the other way round", "02",
         [this] {
             gridRow("F", "CLI00001", "24.4");
             gridRow("P", "02010001", "20", "22");
         },
         {"1|C|CLI00001|A|24.40|0.00|ROSSI SPA", "2|P|02010001|D|20.00|4.40|MERCI C/VENDITE"}, -4.4},
        {"05: a customer typed first stays, its sign a debit", "05", [this] { gridRow("C", "CLI00001", "10"); },
         {"1|C|CLI00001|D|10.00|0.00|ROSSI SPA"}, 10},
        {"05: a partly deductible VAT code computes no VAT and makes no VAT row", "05",
         [this] {
             gridRow("P", "01010002", "122");
             gridRow("P", "04010001", "100", "N50");
             keys({K_CTRL_INS});
             type("P");
         },
         {"1|P|01010002|D|122.00|0.00|BANCA C/C", "2|P|04010001|A|100.00|0.00|MERCI C/ACQUISTI", "3|P||A|0.00|0.00|"},
         22},
        {"08: nothing forced, no VAT", "08",
         [this] {
             gridRow("F", "FOR00001", "61", "22");
             gridRow("P", "NONE", "5");
         },
         {"1|F|FOR00001||61.00|0.00|BIANCHI SRL", "2|P|NONE||5.00|0.00|* INESISTENTE *"}, 0},
        {"01: an empty account of a ledger row takes the customer's ledger account", "01",
         [this] {
             gridRow("C", "CLI00001", "50");
             gridRow("P", "", "50");
         },
         {"1|C|CLI00001|D|50.00|0.00|ROSSI SPA", "2|P|01010001|A|50.00|0.00|CREDITI V/CLIENTI"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("Q_MOVIVA");
        c.typed();
        EXPECT_DOUBLE_EQ(base::Round(grid(c.cod_cau), 2), c.saldo);
        EXPECT_EQ(rows(), c.rows);
    }
}

} // namespace
