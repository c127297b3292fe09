// A session of the real program under a virtual X display through a day's
// invoicing and its figures: two transport documents of a customer who has
// no transport account, the account typed on the first document, and an
// invoice in dollars put in the tables first; then from the menu the
// automatic invoicing of the documents (Fatture Automatiche da Bolle), the
// batch posting of the day's invoices (Contabilizzazione Fatture), which
// posts the transport charges on the document's account and refuses none,
// and the sales statistics of the day, which list the dollar invoice in
// euro and add up their lines.
#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"
#include "support/books_check.hpp"

using namespace e2e;

TEST_F(SessionTest, TheAutomaticInvoicingPostsTheDocumentsTransportAccountAndTheStatisticsCountInEuro) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    const base::Date today = base::Date::today();
    const std::string year = base::StrZero(today.year(), 4);
    inData([&] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"CONTAB", Value("S")},
                               {"CONTAS", Value("N")}},
                  true);
        appendRow("Q_TABE03", {{"COD_IVA", Value("22 ")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_TABE02", {{"COD_PAG", Value("B1 ")}, {"DES_PAG", Value("Bonifico 30 gg")}, {"TIPOP", Value("B")},
                               {"NRIM", Value(1)}, {"GG1", Value(30)}});
        appendRow("VALUTE", {{"COD_VAL", Value("USD")}, {"DES_VAL", Value("Dollaro USA")}, {"CAMBIO", Value(0.92)}});
        for (const auto& [code, name, currency] : std::vector<std::array<const char*, 3>>{
                 {"BIANCHI", "Bianchi Srl", ""}, {"SMITH", "Smith Inc", "USD"}})
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value(code)}, {"RAG_SOC", Value(name)},
                                   {"COD_PAG", Value("B1 ")}, {"COD_IVA", Value("22 ")}, {"COD_IVA1", Value("22 ")},
                                   {"COD_VAL", Value(currency)}, {"SPESE", Value("N")}});
        for (const auto& [code, name] : std::vector<std::array<const char*, 2>>{
                 {"RICAVI", "Merci c/vendite"}, {"IVAVEN", "Erario c/iva"}, {"TRASPDDT", "Trasporti da DDT"}})
            appendRow("Q_CLIENT", {{"TIPO", Value("P")}, {"CODICE", Value(code)}, {"RAG_SOC", Value(name)}});
        appendRow("Q_CAUCON", {{"COD_CAU", Value("01")}, {"DES_CAU", Value("FATTURA VENDITA")},
                               {"CODICE", Value("IVAVEN")}});
        appendRow("Q_CAUVEN", {{"COD_VEN", Value("VE")}, {"DES_VEN", Value("Vendita")}, {"FATTUR", Value("S")},
                               {"COD_CAU", Value("01")}, {"CODICE", Value("RICAVI")}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite")}});
        // The dollar invoice as its screen stored it: 3 x 162.50 at 0.92.
        appendRow("Q_FATTUR", {{"ANNOFAT", Value(year)}, {"NUM_FAT", Value("000001")}, {"TIPO", Value("C")},
                               {"CODICE", Value("SMITH")}, {"RAG_SOC", Value("Smith Inc")}, {"DAT_FAT", Value(today)},
                               {"COD_VEN", Value("VE")}, {"COD_PAG", Value("B1 ")}, {"COD_VAL", Value("USD")},
                               {"MAGASN", Value("N")}, {"IMPORTO", Value(448.5)}, {"IVA", Value(98.67)}});
        appendRow("Q_RIFATT", {{"ANNOFAT", Value(year)}, {"NUM_FAT", Value("000001")}, {"ITEM", Value(1)},
                               {"TIPOREG", Value("A")}, {"COD_ART", Value("VITE")}, {"QUANTIT", Value(3)},
                               {"PREZZO", Value(162.5)}, {"CAMBIO", Value(0.92)}, {"COD_IVA", Value("22 ")}});
        indexTables();
        testsupport::settleDocuments();  // its due row, as its save made it
        // Two documents of the day; the first carries the transport account.
        for (const auto& [num, charges, account] : std::vector<std::tuple<const char*, double, const char*>>{
                 {"000001", 7.5, "TRASPDDT"}, {"000002", 2.5, ""}})
            appendRow("Q_BOLLE", {{"ANNOBOL", Value(year)}, {"NUM_BOL", Value(num)}, {"DAT_BOL", Value(today)},
                                  {"TIPO", Value("C")}, {"CODICE", Value("BIANCHI")}, {"COD_VEN", Value("VE")},
                                  {"SPESE", Value("S")}, {"SPESETR", Value(charges)}, {"CODICEST", Value(account)}});
        for (const auto& [num, q, price] : std::vector<std::tuple<const char*, double, double>>{
                 {"000001", 4, 25}, {"000002", 2, 15}})
            appendRow("Q_RIBOLL", {{"ANNOBOL", Value(year)}, {"NUM_BOL", Value(num)}, {"ITEM", Value(1)},
                                   {"TIPOREG", Value("A")}, {"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite")},
                                   {"QUANTIT", Value(q)}, {"PREZZO", Value(price)}, {"COD_IVA", Value("22 ")}});
    });
    testsupport::TempDir bin;
    const fs::path handed = bin / "opened.txt";
    testsupport::writeFile(bin / "xdg-open", "#!/bin/sh\necho \"$@\" >> '" + handed.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    start("e2e_ddt_books.log", {"PATH=" + bin.str() + ":" + (path ? path : "/usr/bin:/bin"), "XDG_CURRENT_DESKTOP=GNOME"});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Vendite > Inserimento Documenti > Auto-fatture Da DDT (the last entry
    // of the submenu): the month to the day and the invoices' date as
    // proposed, the causal typed, which fills its field and so confirms;
    // "Si'" to "Confermi Operazione?".
    choose("v", {"i", "Up", "Return"});
    ASSERT_TRUE(window("Fatture Automatiche da Bolle")) << "the automatic invoicing not shown: " << titles();
    ASSERT_TRUE(settled());
    keys({"Return", "Return", "Return"});
    type("VE");
    // The program's boxes take the title of the screen in front.
    ASSERT_TRUE(eventually([&] { return windows("Fatture Automatiche da Bolle").size() >= 2; }))
        << "no question: " << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_ddt_books_confirm.png");
    ASSERT_FALSE(opened({"Return"}).empty()) << "no word of the run: " << titles();
    screenshot("e2e_ddt_books_done.png");
    ASSERT_TRUE(press({"Return"}));  // "Creazione Fatture completata."
    screenshot("e2e_ddt_books_log.png");
    ASSERT_TRUE(escapeFrom("Fatture Automatiche da Bolle")) << titles();

    // Contabilita' > Contabilizzazione Fatture: the year, the whole range,
    // the day as the registration date. No box: the form just closes.
    std::vector<std::string> down(14, "Down");
    down.push_back("Return");
    choose("c", down);
    ASSERT_TRUE(window("Contabilizzazione Fatture")) << "batch posting not shown: " << titles();
    type(year);
    keys({"Return"});
    keys({"Return", "Return"});
    type(base::Strtran(base::Dtoc(today), "-", ""));
    screenshot("e2e_ddt_books_posting.png");
    keys({"Next"});
    ASSERT_TRUE(gone("Contabilizzazione Fatture")) << "the posting told something: " << titles();

    // Vendite > Statistiche > Stampa statistica Venduto of the day.
    choose("v", {"t", "Return"});
    ASSERT_TRUE(window("Statistica Venduto")) << "the statistics not shown: " << titles();
    screenshot("e2e_ddt_books_stats.png");
    keys({"Next"});
    ASSERT_TRUE(eventually([&] { return fs::exists(handed); })) << "the print file was not opened: " << titles();
    const std::string list = testsupport::readFile(data_.path() / "FILE000.TXT");
    ASSERT_TRUE(escapeFrom("Statistica Venduto")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    // The documents' invoice: 100 + 30 and the documents' 7.50 + 2.50 of
    // transport on the first one's account, 140.00 and 30.80.
    std::vector<std::vector<std::string>> invoices, rows;
    inData([&] {
        invoices = readTable("Q_FATTUR", {"NUM_FAT", "CODICE", "SPESETR", "CODICEST", "IMPORTO", "IVA"});
        rows = readTable("Q_MOVIVA", {"CODICE", "SEGNO", "IMPORTO"});
    });
    ASSERT_EQ(invoices.size(), 2u);
    EXPECT_EQ(strip(invoices[1][1]), "BIANCHI");
    EXPECT_EQ(base::Val(invoices[1][2]), 10);
    EXPECT_EQ(strip(invoices[1][3]), "TRASPDDT");
    EXPECT_EQ(base::Val(invoices[1][4]), 140);
    EXPECT_EQ(base::Val(invoices[1][5]), 30.8);
    // Both invoices posted: the customers' debits, the revenues, the
    // transport on the document's account, the VAT.
    std::vector<std::string> posted;
    for (const auto& r : rows) posted.push_back(strip(r[0]) + " " + r[1] + " " + base::Alltrim(base::Str(base::Val(r[2]), 12, 2)));
    std::sort(posted.begin(), posted.end());
    EXPECT_EQ(posted, (std::vector<std::string>{"BIANCHI D 170.80", "IVAVEN A 30.80", "IVAVEN A 98.67",
                                                "RICAVI A 130.00", "RICAVI A 448.50", "SMITH D 547.17",
                                                "TRASPDDT A 10.00"}));
    // The statistics: the dollar invoice in euro, the totals the lines' sums.
    const std::string date = base::Dtoc(today);
    EXPECT_NE(list.find("FT VE " + year + " 000001 " + date + " C SMITH    Smith Inc" + std::string(19, ' ') +
                        base::Padl("448,50", 16) + base::Padl("98,67", 14) + base::Padl("547,17", 16)),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("FT VE " + year + " 000002 " + date + " C BIANCHI  Bianchi Srl" + std::string(17, ' ') +
                        base::Padl("140,00", 16) + base::Padl("30,80", 14) + base::Padl("170,80", 16)),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("Imponibile :        588,50    Iva :        129,47    Fatturato :        717,97"),
              std::string::npos)
        << list;
}
