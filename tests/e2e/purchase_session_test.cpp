// A session of the real program under a virtual X display through the
// purchase-invoice screen: Magazzino > Inserimento fatture di acquisto, a new
// invoice of a supplier with two rows typed through every header field and
// saved; the invoice, its rows, its loading movements, the articles' stock and
// the supplier schedule read back afterwards.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, APurchaseInvoiceTypedAndSaved) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MAGAZZ", Value("S")},
                               {"NMAG", Value("01")}},
                  true);
        appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_TABE02", {{"COD_PAG", Value("B1")}, {"DES_PAG", Value("Bonifico 30 gg")}, {"TIPOP", Value("B")},
                               {"NRIM", Value(1)}, {"GG1", Value(30)}});
        appendRow("Q_CAUVEN", {{"COD_VEN", Value("AC")}, {"DES_VEN", Value("Acquisto merci")}});
        appendRow("Q_CLIENT", {{"TIPO", Value("F")}, {"CODICE", Value("VERDI")}, {"RAG_SOC", Value("Verdi Spa")},
                               {"COD_PAG", Value("B1")}, {"COD_AGE", Value("A1")}, {"COD_IVA", Value("22")}});
        appendRow("Q_AGENTE", {{"COD_AGE", Value("A1")}, {"DES_AGE", Value("Agente uno")}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite M6")}, {"COSTO", Value(0.25)},
                               {"COD_IVA", Value("22")}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("DADO")}, {"DESCRIZ", Value("Dado M6")}, {"COSTO", Value(0.1)},
                               {"COD_IVA", Value("22")}});
    });
    start("e2e_purchase.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Magazzino > Inserimento fatture di acquisto, by its letter.
    keys({"alt+m", "i"});
    ASSERT_TRUE(window(".*Fatture Acquisto")) << "purchase-invoice screen not shown: " << titles();
    screenshot("e2e_purchase_key.png");
    keys({"Next"});              // the proposal: this year's 000001
    keys({"Return", "Return"});  // date, party kind "F"
    type("verdi");
    keys({"Return", "Return"});  // code (the supplier's block), name
    type("F-77");
    keys({"Return"});            // the supplier's document number
    keys({"Return", "Return", "Return", "Return"});  // payment, bank account, bank text, agent
    type("AC");                  // causal: fills the field, moves on
    keys({"Return"});            // typed at once: stays in the field reached
    keys({"Return", "Return", "Return"});  // its text, warehouse mark, currency
    type("S");                   // paid: fills the field, into the row browse
    typeRows({{"vite", "100"}, {"dado", "50"}});
    screenshot("e2e_purchase_rows.png");
    const std::string box = opened({"Escape"});  // "Salvo i dati modificati?": Si'
    ASSERT_FALSE(box.empty()) << "no question on Esc: " << titles();
    ASSERT_TRUE(press({"Left", "Left", "space"}, 30s, box)) << titles();
    ASSERT_TRUE(settled());  // the invoice stored, its screen drawn again
    screenshot("e2e_purchase_saved.png");
    ASSERT_TRUE(escapeFrom(".*Fatture Acquisto")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> headers, lines, moves, articles, due;
    inData([&] {
        headers = readTable("Q_FTACQ", {"ANNOACQ", "NUM_ACQ", "CODICE", "RAG_SOC", "NUMDOCF", "TRASPOR", "PAGATO",
                                        "IMPORTO", "IVA"});
        lines = readTable("Q_RIACQ", {"ITEM", "COD_ART", "QUANTIT", "PREZZO"});
        for (const auto& m : readTable("Q_MOVMAG", {"ZZ", "COD_ART", "QUANTIT", "NMAG"}))
            if (m[0] == "9") moves.push_back(m);
        articles = readTable("Q_ARTICO", {"COD_ART", "GIACENZ"});
        due = readTable("Q_SCAFOR", {"TIPODOC", "NUM_FAT", "IMPO"});
    });
    ASSERT_EQ(headers.size(), 1u);
    const std::vector<std::string> want{thisYear(), "000001", "VERDI", "Verdi Spa", "F-77", "Acquisto merci", "S", "30",
                                        "6.6"};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(base::Trim(headers[0][i]), want[i]) << i;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(base::Trim(lines[1][1]), "DADO");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(base::Trim(moves[0][2]) + "|" + moves[0][3], "100|01");
    ASSERT_EQ(articles.size(), 2u);
    EXPECT_EQ(base::Trim(articles[0][1]) + "|" + base::Trim(articles[1][1]), "100|50");
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0][0] + "|" + due[0][1] + "|" + base::Trim(due[0][2]), "FA|000001|36.6");
}
