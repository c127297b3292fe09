// Sessions of the real program under a virtual X display through forms that
// check what the clerk types: the year's lookup of the purchase invoice's and
// the transport document's key forms lists their own documents; the
// transport document refuses a party that is neither customer nor supplier;
// the VAT table refuses a non-deductible share over 100; the article form
// draws the net price a price with VAT gives; the company form says where
// the firm's name is set. The tables read back afterwards.
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

// A folder in use: the firm record filled, the VAT code 22.
void firm() {
    appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MAGAZZ", Value("S")},
                           {"NMAG", Value("01")}},
              true);
    appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
    appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
}

class FormsSession : public SessionTest {
protected:
    // The menu entry `caption` opened from the menu bar, each key once the
    // screen is at rest.
    void openMenu(const std::string& caption) { ASSERT_NO_FATAL_FAILURE(openMenu(menuKeys(caption))); }
    // The same by the keys `way` (the menus' letters).
    void openMenu(const std::vector<std::string>& way) {
        ASSERT_FALSE(way.empty());
        ASSERT_TRUE(window("Quivo v\\..*", 30s)) << titles();
        ASSERT_TRUE(settled());
        screen_->keys({way[0]});
        for (std::size_t k = 1; k < way.size(); ++k) {
            ASSERT_TRUE(settled());   // the menu opened by the key before
            screen_->keys({way[k]}, 40);
        }
    }
};

} // namespace

TEST_F(FormsSession, KeyFormsListTheirOwnDocumentsAndTheTransportPartyIsACustomerOrASupplier) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    inData([] {
        firm();
        appendRow("Q_CLIENT", {{"TIPO", Value("F")}, {"CODICE", Value("VERDI")}, {"RAG_SOC", Value("Verdi Spa")}});
        appendRow("Q_FATTUR", {{"ANNOFAT", Value("2024")}, {"NUM_FAT", Value("000003")}, {"TIPO", Value("C")},
                               {"RAG_SOC", Value("Fattura di vendita")}});
        appendRow("Q_FTACQ", {{"ANNOACQ", Value("2025")}, {"NUM_ACQ", Value("000007")}, {"TIPO", Value("F")},
                              {"CODICE", Value("VERDI")}, {"RAG_SOC", Value("Verdi Spa")}, {"MAGASN", Value("N")}});
        appendRow("Q_BOLLE", {{"ANNOBOL", Value("2025")}, {"NUM_BOL", Value("000005")}, {"TIPO", Value("F")},
                              {"CODICE", Value("VERDI")}, {"RAG_SOC", Value("Verdi Spa")}});
        // Each with a comment row, as a saved document has rows.
        for (const auto& [rows, year, num, yearField, numField] : std::vector<std::array<const char*, 5>>{
                 {"Q_RIFATT", "2024", "000003", "ANNOFAT", "NUM_FAT"},
                 {"Q_RIACQ", "2025", "000007", "ANNOACQ", "NUM_ACQ"},
                 {"Q_RIBOLL", "2025", "000005", "ANNOBOL", "NUM_BOL"}})
            appendRow(rows, {{yearField, Value(year)}, {numField, Value(num)}, {"ITEM", Value(1)},
                             {"TIPOREG", Value("C")}, {"DESCRIZ", Value("Come da accordi")}});
    });
    start("e2e_forms_keys.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Magazzino > Inserimento fatture di acquisto: F2 on the year lists the
    // purchase invoices, and the one picked is opened.
    ASSERT_NO_FATAL_FAILURE(openMenu(std::vector<std::string>{"alt+m", "i"}));
    ASSERT_TRUE(window(".*Fatture Acquisto")) << "purchase-invoice screen not shown: " << titles();
    ASSERT_TRUE(settled());
    EXPECT_EQ(opened({"F2"}), "Fatture Acquisto") << titles();
    screenshot("e2e_forms_purchase_lookup.png");
    ASSERT_TRUE(press({"Return"})) << titles();
    screenshot("e2e_forms_purchase_picked.png");
    ASSERT_TRUE(press({"Next"})) << titles();   // 2025/000007 opened
    screenshot("e2e_forms_purchase_opened.png");
    ASSERT_TRUE(escapeFrom(".*Fatture Acquisto")) << titles();

    // Vendite > Inserimento Documenti > Documento di Trasporto: the same for
    // the transport documents; then a new one whose party kind "M" is refused.
    ASSERT_NO_FATAL_FAILURE(openMenu(std::vector<std::string>{"alt+v", "i", "d"}));
    ASSERT_TRUE(window("Documento di Trasporto")) << "transport screen not shown: " << titles();
    ASSERT_TRUE(settled());
    EXPECT_EQ(opened({"F2"}), "Ricerca Bolle") << titles();
    screenshot("e2e_forms_transport_lookup.png");
    ASSERT_TRUE(press({"Escape"}, 30s, "Ricerca Bolle")) << titles();
    ASSERT_TRUE(press({"Next"})) << titles();   // the proposal: a new document
    keys({"Return", "Return"});                 // date, warehouse
    type("M");
    ASSERT_TRUE(window("Codice Cliente", 40s)) << titles();
    screenshot("e2e_forms_transport_party_refused.png");
    ASSERT_TRUE(press({"Return"}, 30s, "Codice Cliente")) << titles();
    keys({"Home"});
    type("F");
    type("verdi");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_forms_transport_party.png");
    const std::string box = opened({"Escape"});   // "Salvo i dati modificati?": No
    ASSERT_FALSE(box.empty()) << titles();
    ASSERT_TRUE(press({"Left", "space"}, 30s, box)) << titles();
    ASSERT_TRUE(escapeFrom("Documento di Trasporto")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> purchases, invoices, transports;
    inData([&] {
        purchases = readTable("Q_FTACQ", {"ANNOACQ", "NUM_ACQ"});
        invoices = readTable("Q_FATTUR", {"ANNOFAT", "NUM_FAT"});
        transports = readTable("Q_BOLLE", {"ANNOBOL", "NUM_BOL", "TIPO"});
    });
    EXPECT_EQ(purchases, (std::vector<std::vector<std::string>>{{"2025", "000007"}}));
    EXPECT_EQ(invoices, (std::vector<std::vector<std::string>>{{"2024", "000003"}}));
    EXPECT_EQ(transports, (std::vector<std::vector<std::string>>{{"2025", "000005", "F"}}));
}

TEST_F(FormsSession, PercentagesNetPricesAndTheFirmsNameAreToldAsTheyAreTyped) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    inData([] {
        firm();
        appendRow("Q_ARTICO", {{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("VITE M6")}, {"COD_IVA", Value("22")},
                               {"PREZZO", Value(100)}, {"PREZZOI", Value(122)}, {"PRIMARI", Value("N")}});
    });
    start("e2e_forms_checks.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Archivi/Tabelle > Tabella Iva: a new code whose non-deductible share
    // of 374 is refused with a box, then 40.
    ASSERT_NO_FATAL_FAILURE(openMenu("Tabella Iva"));
    ASSERT_TRUE(window(".*Tabella Aliquote IVA")) << titles();
    ASSERT_TRUE(settled());
    type("10");
    ASSERT_TRUE(press({"Return"})) << titles();
    type("Iva 10%");
    keys({"Return"});
    type("10");
    keys({"Return"});
    type("374");
    keys({"Return"});
    ASSERT_TRUE(window("Percentuale", 40s)) << titles();
    screenshot("e2e_forms_vat_share_refused.png");
    ASSERT_TRUE(press({"Return"}, 30s, "Percentuale")) << titles();
    type("40");
    keys({"Return"});
    ASSERT_TRUE(press({"Next"})) << titles();
    ASSERT_TRUE(escapeFrom(".*Tabella Aliquote IVA")) << titles();

    // Archivi/Tabelle > Anagrafica Articoli: the price with VAT 12.21 gives
    // the net 10.01, drawn at once.
    ASSERT_NO_FATAL_FAILURE(openMenu("Anagrafica ~Articoli"));
    ASSERT_TRUE(window("Anagrafica Articoli")) << titles();
    ASSERT_TRUE(settled());
    type("VITE");
    ASSERT_TRUE(press({"Return"})) << titles();
    for (int i = 0; i < 11; ++i) keys({"Return"});   // to the price with VAT
    type("12.21");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_forms_article_net_price.png");
    ASSERT_TRUE(press({"Next"})) << titles();
    ASSERT_TRUE(escapeFrom("Anagrafica Articoli")) << titles();

    // Archivi/Tabelle > Tabella Ditta: the firm's name with where it is set.
    ASSERT_NO_FATAL_FAILURE(openMenu("Tabella Ditta"));
    ASSERT_TRUE(window("Tabella Ditta")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_forms_company.png");
    ASSERT_TRUE(escapeFrom("Tabella Ditta")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> vat, articles;
    inData([&] {
        vat = readTable("Q_TABE03", {"COD_IVA", "ALI_IVA", "INDETRA"});
        articles = readTable("Q_ARTICO", {"COD_ART", "PREZZO", "PREZZOI"});
    });
    EXPECT_EQ(vat, (std::vector<std::vector<std::string>>{{"22 ", "22", "0"}, {"10 ", "10", "40"}}));
    EXPECT_EQ(articles, (std::vector<std::vector<std::string>>{{base::Padr("VITE", 20), "10.01", "12.21"}}));
}
