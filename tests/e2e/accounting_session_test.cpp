// A session of the real program under a virtual X display through the
// accounting books: a saved invoice and a takings entry put in the tables
// first, then from the menu Contabilita' the batch posting of the invoice
// (dated by the registration date typed), the journal book and the takings
// register of March into the user's print file, each handed to the desktop's
// opener; the journal and the invoice rows read back. A second session
// unbalances an entry in the journal entry's grid and leaves it with Esc.
#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"
#include "support/books_check.hpp"

using namespace e2e;

TEST_F(SessionTest, BatchPostingJournalBookAndTakingsRegisterFromTheMenu) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    const auto day = [](int d, int m) { return Value(base::Date::fromYmd(2026, m, d)); };
    inData([&] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"CONTAS", Value("N")}},
                  true);
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        for (const auto& [tipo, code, name] : std::vector<std::array<const char*, 3>>{
                 {"C", "ROSSI", "Rossi Srl"}, {"P", "RICAVI", "Merci c/vendite"},
                 {"P", "IVAVEN", "Erario c/iva"}, {"P", "CASSA", "Cassa"}})
            appendRow("Q_CLIENT", {{"TIPO", Value(tipo)}, {"CODICE", Value(code)}, {"RAG_SOC", Value(name)}});
        appendRow("Q_CAUCON", {{"COD_CAU", Value("01")}, {"DES_CAU", Value("FATTURA VENDITA")},
                               {"CODICE", Value("IVAVEN")}});
        appendRow("Q_CAUVEN", {{"COD_VEN", Value("VE")}, {"COD_CAU", Value("01")}, {"CODICE", Value("RICAVI")}});
        appendRow("Q_FATTUR", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value("000001")}, {"TIPO", Value("C")},
                               {"CODICE", Value("ROSSI")}, {"DAT_FAT", day(2, 3)}, {"COD_VEN", Value("VE")}});
        appendRow("Q_RIFATT", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value("000001")}, {"ITEM", Value(1)},
                               {"TIPOREG", Value("A")}, {"DESCRIZ", Value("Trapano")}, {"QUANTIT", Value(1)},
                               {"PREZZO", Value(100)}, {"COD_IVA", Value("22")}});
        indexTables();
        testsupport::settleDocuments();
        appendRow("Q_IVA", {{"ANN_IVA", Value("2026")}, {"NUM_IVA", Value("000050")}, {"COD_CAU", Value("05")},
                            {"CAUSALE", Value("CORRISPETTIVI")}, {"DAT_IVA", day(15, 3)}, {"DATA", day(15, 3)},
                            {"PROTIVA", Value("000007")}});
        appendRow("Q_MOVIVA", {{"ANN_IVA", Value("2026")}, {"NUM_IVA", Value("000050")}, {"ITEM", Value(1)},
                               {"TIPO", Value("P")}, {"CODICE", Value("CASSA")}, {"SEGNO", Value("D")},
                               {"IMPORTO", Value(61)}});
        appendRow("Q_MOVIVA", {{"ANN_IVA", Value("2026")}, {"NUM_IVA", Value("000050")}, {"ITEM", Value(2)},
                               {"TIPO", Value("P")}, {"CODICE", Value("RICAVI")}, {"SEGNO", Value("A")},
                               {"IMPORTO", Value(50)}, {"ALIQUOT", Value("22")}, {"IMPOSTA", Value(11)}});
        appendRow("Q_MOVIVA", {{"ANN_IVA", Value("2026")}, {"NUM_IVA", Value("000050")}, {"ITEM", Value(3)},
                               {"TIPO", Value("P")}, {"CODICE", Value("IVAVEN")}, {"SEGNO", Value("A")},
                               {"IMPORTO", Value(11)}});
    });
    testsupport::TempDir bin;
    const fs::path opened = bin / "opened.txt";
    testsupport::writeFile(bin / "xdg-open", "#!/bin/sh\necho \"$@\" >> '" + opened.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    start("e2e_accounting.log",
          {"PATH=" + bin.str() + ":" + (path ? path : "/usr/bin:/bin"), "XDG_CURRENT_DESKTOP=GNOME"});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    // The n-th entry of the menu Contabilita'/Primanota (separators passed over).
    const auto entry = [&](int n) {
        std::vector<std::string> k(static_cast<std::size_t>(n - 1), "Down");
        k.push_back("Return");
        choose("c", k);
    };
    // The print of the open form handed to the opener for the n-th time.
    const auto printed = [&](std::size_t n) {
        const auto count = [&] {
            const std::string o = testsupport::readFile(opened);
            return static_cast<std::size_t>(std::count(o.begin(), o.end(), '\n'));
        };
        return eventually([&] { return count() >= n; });
    };

    // Contabilizzazione Fatture: the year, the range as proposed, the
    // registration date; the form closes once the invoices are posted.
    entry(15);
    ASSERT_TRUE(window("Contabilizzazione Fatture")) << "batch posting not shown: " << titles();
    type("2026");
    keys({"Return"});  // typed at once: stays in the field reached
    keys({"Return", "Return"});
    type("31032026");
    screenshot("e2e_batch_posting.png");
    keys({"Next"});
    ASSERT_TRUE(gone("Contabilizzazione Fatture")) << titles();

    // Libro Giornale of March.
    entry(7);
    ASSERT_TRUE(window("Libro Giornale")) << "journal book not shown: " << titles();
    type("01032026");
    type("31032026");
    keys({"Next"});
    ASSERT_TRUE(printed(1)) << "the journal book was not opened: " << titles();
    const std::string book = testsupport::readFile(data_.path() / "FILE000.TXT");
    keys({"Escape"});
    ASSERT_TRUE(gone("Libro Giornale")) << titles();

    // Corrispettivi of March.
    entry(13);
    ASSERT_TRUE(window("Stampa Corrispettivi")) << "takings register not shown: " << titles();
    type("01032026");
    type("31032026");
    screenshot("e2e_takings.png");
    keys({"Next"});
    ASSERT_TRUE(printed(2)) << "the takings register was not opened: " << titles();
    const std::string takings = testsupport::readFile(data_.path() / "FILE000.TXT");
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa Corrispettivi")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    // The invoice's entry, registered on the date typed; its row stamped.
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_IVA.DBF", "DAT_IVA"),
              (std::vector<std::string>{"20260315", "20260331"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_RIFATT.DBF", "GIACON"), std::vector<std::string>{"S"});
    EXPECT_EQ(strip(fieldOfRecords(data_.path() / "Q_RIFATT.DBF", "CODICEC").at(0)), "RICAVI");

    // The book in date order: the takings, then the invoice of 100 + 22.
    EXPECT_NE(book.find("00001 15-03-2026 CORRISPETTIVI        P CASSA    Cassa"), std::string::npos) << book;
    EXPECT_NE(book.find("00002 31-03-2026 FATTURA VENDITA      C ROSSI    Rossi Srl"), std::string::npos) << book;
    EXPECT_NE(book.find("Totali                 Dare :         183,00     Avere :         183,00"), std::string::npos)
        << book;
    // The register: the takings entry and its VAT row; the invoice left out.
    EXPECT_NE(takings.find("000007 15-03-2026 CORRISPETTIVI"), std::string::npos) << takings;
    const std::string vatRow = std::string(67, ' ') + "A " + base::Padl("50,00", 12) + " 22  " +
                               base::Padl("11,00", 11) + " " + base::Padl("61,00", 12);
    EXPECT_NE(takings.find(vatRow), std::string::npos) << takings;
    const std::string summary = "     22 " + std::string(11, ' ') + base::Padl("50.00", 13) + std::string(5, ' ') +
                                base::Padl("11.00", 13) + std::string(5, ' ') + base::Padl("61.00", 13);
    EXPECT_NE(takings.find(summary), std::string::npos) << takings;
    EXPECT_EQ(takings.find("FATTURA"), std::string::npos) << takings;
}

// A balanced entry (cash 50 to the customer) opened from the menu, a row
// deleted in its grid, then Esc: the question with the difference comes
// instead of a silent save; "No" (proposed) goes back to the form, Esc again
// and "Si'" leave it as it stands.
TEST_F(SessionTest, AnEntryUnbalancedInTheGridAsksOnEsc) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    const std::string year = thisYear();
    inData([&] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}}, true);
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}});
        appendRow("Q_CLIENT", {{"TIPO", Value("P")}, {"CODICE", Value("CASSA")}, {"RAG_SOC", Value("Cassa")}});
        appendRow("Q_IVA", {{"ANN_IVA", Value(year)}, {"NUM_IVA", Value("000001")}, {"COD_CAU", Value("08")},
                            {"CAUSALE", Value("INCASSO")}, {"DAT_IVA", Value(base::Date::today())}});
        appendRow("Q_MOVIVA", {{"ANN_IVA", Value(year)}, {"NUM_IVA", Value("000001")}, {"ITEM", Value(1)},
                               {"TIPO", Value("P")}, {"CODICE", Value("CASSA")}, {"RAG_SOC", Value("Cassa")},
                               {"SEGNO", Value("D")}, {"IMPORTO", Value(50)}});
        appendRow("Q_MOVIVA", {{"ANN_IVA", Value(year)}, {"NUM_IVA", Value("000001")}, {"ITEM", Value(2)},
                               {"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                               {"SEGNO", Value("A")}, {"IMPORTO", Value(50)}});
    });
    start("e2e_journal_entry.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    choose("c", {"Return"});
    ASSERT_TRUE(window("Inserimento Primanota")) << "journal entry not shown: " << titles();
    keys({"Return"});
    type("1");
    keys({"Return"});  // entry 000001 of the year opened
    for (int i = 0; i < 8; ++i) keys({"Return"});  // down the header into the grid
    keys({"ctrl+Delete"});
    ASSERT_TRUE(window("Cancellazione record")) << "delete question not shown: " << titles();
    keys({"Tab", "space"});
    ASSERT_TRUE(gone("Cancellazione record")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(window("Primanota")) << "no question on leaving an unbalanced entry: " << titles();
    screenshot("e2e_journal_unbalanced.png");
    keys({"Return"});  // "No": back to the form
    ASSERT_TRUE(gone("Primanota")) << titles();
    ASSERT_TRUE(window("Inserimento Primanota")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(window("Primanota")) << "no question on the second Esc: " << titles();
    keys({"Tab", "space"});  // "Si'": left as it stands
    ASSERT_TRUE(gone("Primanota")) << titles();
    ASSERT_TRUE(settled());  // back on the entry's key
    screenshot("e2e_journal_key_again.png");
    ASSERT_TRUE(escapeFrom("Inserimento Primanota")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    testsupport::leavesBrokenBooks("the clerk, asked, keeps the entry unbalanced",
                                   "registrazione " + year + "000001: sbilanciata");
    // The entry kept with the one row left: the customer's credit.
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_MOVIVA.DBF", "SEGNO"), std::vector<std::string>{"A"});
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_IVA.DBF", "NUM_IVA"), std::vector<std::string>{"000001"});
}

// Vendite > Stampa Documenti > Stampa Ricevute Bancarie, a definitive
// "STANDARD" run: the control list shown and left, then the save dialog
// "Salva RIBA" taken as it proposes (Return): the copy lands in the data
// folder as RIBA.TXT, the same as the working file, nothing in the user's
// home; the due row is marked issued.
TEST_F(SessionTest, TheBankFileIsProposedInTheDataFolder) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    const base::Date today = base::Date::today();
    inData([&] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)},
                               {"VIA", Value("Via Roma 12")}, {"COMUNE", Value("Bologna")}, {"PROV", Value("BO")},
                               {"ABI", Value("03069")}, {"CAB", Value("02400")}, {"CODSIA", Value("A1B2C")}},
                  true);
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                               {"INDIRIZ", Value("Via Verdi 3")}, {"LOCALIT", Value("40100 Bologna")},
                               {"PROVINC", Value("BO")}, {"BANCA", Value("Banca di Rossi")}, {"ABI", Value("05034")},
                               {"CAB", Value("11701")}, {"COD_FIS", Value("IT01234567891")}});
        // The invoice of the due row: 1000.41 and its VAT at 22.
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_FATTUR", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value("000001")}, {"TIPO", Value("C")},
                               {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}, {"DAT_FAT", Value(today)},
                               {"IMPORTO", Value(1000.41)}, {"IVA", Value(220.09)}});
        appendRow("Q_RIFATT", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value("000001")}, {"ITEM", Value(1)},
                               {"TIPOREG", Value("A")}, {"DESCRIZ", Value("Trapano")}, {"QUANTIT", Value(1)},
                               {"PREZZO", Value(1000.41)}, {"COD_IVA", Value("22")}});
        appendRow("Q_SCARIG", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value("000001")}, {"ITEM", Value(1)},
                               {"DAT_FAT", Value(today)}, {"TIPOP", Value("R")}, {"TIPODOC", Value("FT")},
                               {"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                               {"SCAD", Value(today + 30)}, {"IMPO", Value(1220.5)}});
    });
    testsupport::TempDir home;
    start("e2e_riba.log", {"HOME=" + home.str()});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    keys({"alt+v", "s", "b"});
    ASSERT_TRUE(window("Stampa Ricevute Bancarie")) << "bank receipts not shown: " << titles();
    keys({"Return", "Return", "Return", "Return", "Return", "Return"});  // customers, dates, bank, layout
    type("STANDARD");
    keys({"Return"});
    ASSERT_TRUE(window(".*Visualizza stampe")) << "the control list was not shown: " << titles();
    keys({"Escape"});
    ASSERT_TRUE(window("Salva RIBA", 60s)) << "the save dialog did not open: " << titles();
    settled();
    screenshot("e2e_riba_save.png");
    keys({"Return"});  // the name proposed
    const fs::path copy = data_.path() / "RIBA.TXT";
    ASSERT_TRUE(eventually([&] { return fs::exists(copy); }, 30s)) << "no copy in the data folder: " << titles();
    ASSERT_TRUE(escapeFrom("Stampa Ricevute Bancarie")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(testsupport::readFile(copy), testsupport::readFile(data_.path() / "RIBA000.TXT"));
    EXPECT_NE(testsupport::readFile(copy).find("Ferramenta Bianchi"), std::string::npos);
    EXPECT_FALSE(fs::exists(home / "RIBA.TXT"));
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_SCARIG.DBF", "EMESSO"), std::vector<std::string>{"S"});
}
