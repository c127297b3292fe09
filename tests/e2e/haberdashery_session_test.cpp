// A session of the real program through the clothing maker's haberdashery,
// each screen from its entry of "~Kesmo S.p.a." > "~Merceria" with season
// S26 chosen at the first: a component category made, a component made with
// its accounting details, the component list printed, a model with its
// picture looked at and the model sheets printed into a PDF file, rendered
// and read back.
#include <algorithm>

#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"
#include "support/bitmap.hpp"

using namespace e2e;
using base::Value;

namespace {

// A blue field with a red square in the middle.
std::string bitmap(int w, int h) { return testsupport::squareBitmap(w, h, {40, 120, 200}, {220, 0, 0}); }

class HaberdasherySession : public SessionTest {
protected:
    // Season S26 with one category, one component and two models using it;
    // the sales category MAGL; a picture for GIACCA.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_CTRV", {{"CONTROVEN", Value("MAGL")}, {"DESCRIZ", Value("Maglieria")}});
            appendRow("KS_CAT_C", {{"STAG", Value("S26")}, {"COD", Value("BOT")}, {"NOME", Value("BOTT")},
                                   {"SUP", Value("A")}, {"TAB_COL_C", Value("C01")},
                                   {"DESCRIZ", Value("Bottoni")}});
            appendRow("KS_COMP", {{"STAG", Value("S26")}, {"CAT_COD", Value("BOT")}, {"COD", Value("B10")},
                                  {"DESCRIZ", Value("Bottone 10 mm")}, {"UM", Value("N.")}, {"CMP_TIPO", Value("AC")}});
            for (const auto& [cod, descr] : {std::pair{"GIACCA", "Giacca lino"}, std::pair{"ABITO", "Abito estivo"}}) {
                appendRow("KS_MOD", {{"STAG", Value("S26")}, {"COD", Value(cod)}, {"DESCRIZ", Value(descr)}});
                appendRow("KS_MOD_R", {{"STAG", Value("S26")}, {"MOD_COD", Value(cod)}, {"COMP_COD", Value("B10")},
                                       {"NOTE", Value("BOT |BOTT  |Bottone 10 mm")}, {"QTA", Value(6)}});
            }
        });
        fs::create_directories(data_.path() / "Q_DOC" / "S26" / "MODELLI");
        testsupport::writeFile(data_.path() / "Q_DOC" / "S26" / "MODELLI" / "GIACCA.BMP", bitmap(120, 90));
    }
    // Kesmo S.p.a. > Merceria > its entry `n` (0 the first); by position, as
    // the entries' letters repeat.
    void merceria(int n) {
        std::vector<std::string> k{"m"};
        k.insert(k.end(), static_cast<std::size_t>(n), "Down");
        k.push_back("Return");
        choose("k", k);
    }
};

} // namespace

TEST_F(HaberdasherySession, TheHaberdasheryFromItsMenu) {
    QUIVO_REQUIRE_TOOL(onPath("pdftoppm") && onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_haberdashery.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // The categories first: no season is chosen yet, S26 is picked from the table.
    merceria(0);
    ASSERT_TRUE(window("Stagione di Produzione")) << titles();
    keys({"Return"});
    ASSERT_TRUE(window("Tabella stagioni di produzione")) << titles();
    screenshot("e2e_haberdashery_seasons.png");
    keys({"Return"});
    ASSERT_TRUE(window("Stagione di produzione", 40s)) << titles();
    keys({"Return"});

    // A new category: its code, then its name; saved, and the screen left.
    ASSERT_TRUE(window("S26 - Scheda categorie componenti", 40s)) << titles();
    type("TES");
    ASSERT_TRUE(press({"Next"})) << titles();
    type("TESS");
    screenshot("e2e_haberdashery_category.png");
    ASSERT_TRUE(press({"Next"})) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Scheda categorie componenti", 40s)) << titles();

    // A new component of that category with its accounting details (Alt+D),
    // saved; then the component list (F9) into the viewer.
    merceria(1);
    ASSERT_TRUE(window("S26 - Scheda Componenti", 40s)) << titles();
    type("B20");
    ASSERT_TRUE(press({"Next"})) << titles();
    type("BOT");
    keys({"Return"});
    keys({"alt+d"});
    ASSERT_TRUE(window("Dettagli Contabili Componente", 40s)) << titles();
    type("MAGL");
    keys({"Return"});
    type("2");
    keys({"Return"});
    type("3");
    keys({"Return"});
    type("4");
    screenshot("e2e_haberdashery_details.png");
    keys({"Next"});
    ASSERT_TRUE(gone("Dettagli Contabili Componente", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_haberdashery_component.png");
    ASSERT_TRUE(press({"Next"})) << titles();
    keys({"F9"});
    ASSERT_TRUE(window("Stampa Componenti - S26", 40s)) << titles();
    screenshot("e2e_haberdashery_component_print.png");
    ASSERT_TRUE(press({"Next"}, 40s)) << titles();
    screenshot("e2e_haberdashery_component_print_after.png");
    ASSERT_TRUE(window(".*Visualizza stampe", 40s)) << titles();
    screenshot("e2e_haberdashery_component_list.png");
    keys({"Escape"});
    ASSERT_TRUE(gone(".*Visualizza stampe", 40s)) << titles();
    ASSERT_TRUE(window("S26 - Scheda Componenti", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Scheda Componenti", 40s)) << titles();

    // A model with its picture, looked at and left; then its sheets (F9)
    // through the print dialog into a PDF file.
    merceria(2);
    ASSERT_TRUE(window("S26 - Scheda Modelli", 40s)) << titles();
    type("GIACCA");
    ASSERT_TRUE(press({"Next"}, 40s)) << titles();
    screenshot("e2e_haberdashery_model.png");
    ASSERT_TRUE(press({"Escape"})) << titles();
    keys({"F9"});
    ASSERT_TRUE(window("S26 - Stampa Modelli", 40s)) << titles();
    screenshot("e2e_haberdashery_model_print.png");
    ASSERT_FALSE(opened({"Next"}).empty()) << "no print dialog: " << titles();
    screenshot("e2e_haberdashery_model_dialog.png");
    keys({"Return"});
    const fs::path pdf = pdfIn(data_.path() / "PDF");
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    ASSERT_TRUE(window("S26 - Scheda Modelli", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Scheda Modelli", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    // The sheets read back: both models on the one page with their rows, and
    // the page rendered among the artefacts to be looked at.
    const auto [rc, text] = capture({"pdftotext", "-layout", pdf.string(), "-"}, {});
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << text;
    for (const char* s : {"- ABITO - Abito estivo", "- GIACCA - Giacca lino", "Pag. n. 1/1", "Pag. n. 1/2", "B10",
                          "6.00"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    fs::copy_file(pdf, std::string(QUIVO_ARTEFACTS) + "/e2e_haberdashery_model_sheets.pdf",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(run({"pdftoppm", "-png", "-r", "60", "-singlefile", pdf.string(),
                   std::string(QUIVO_ARTEFACTS) + "/e2e_haberdashery_model_sheets"}),
              0);

    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_CAT_C.DBF", "COD"), (std::vector<std::string>{"BOT ", "TES "}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_CAT_C.DBF", "TAB_COL_C"), (std::vector<std::string>{"C01", "C02"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_COMP.DBF", "COD"),
              (std::vector<std::string>{base::Padr("B10", 10), base::Padr("B20", 10)}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_COMP.DBF", "CONTROVEN")[1], base::Padr("MAGL", 8));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_COMP.DBF", "PREZZO")[1], "    4.00");
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

namespace {

const std::string kComponent = "BOT01     000456 246";

class HaberdasheryStockSession : public HaberdasherySession {
protected:
    // Season S26 with a sized component BOT01 of category BOT (column C01),
    // fabric LIN1 with two colour rows, drop 2 of 44/46/48, supplier FOR1's
    // order 000001 of this year (the form proposes the year) and of the season
    // waiting for 4 of BOT01 in 000456/2/46, the loading causal "C" and the
    // article ZIP20 to exchange into.
    void seedStock() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_CAT_C", {{"STAG", Value("S26")}, {"COD", Value("BOT")}, {"NOME", Value("BOTT")},
                                   {"SUP", Value("A")}, {"TAB_COL_C", Value("C01")}, {"DESCRIZ", Value("Bottoni")}});
            appendRow("KS_COMP", {{"STAG", Value("S26")}, {"CAT_COD", Value("BOT")}, {"COD", Value("BOT01")},
                                  {"DESCRIZ", Value("Bottone 15 mm")}, {"UM", Value("N.")}, {"TG", Value("X")}});
            appendRow("KS_TES", {{"STAG", Value("S26")}, {"COD", Value("LIN1")}, {"DESCRIZ", Value("Lino lavato")},
                                 {"UM", Value("MT")}});
            for (const auto& [col, colour] : {std::pair{"01", "000123"}, std::pair{"02", "000456"}})
                appendRow("KS_TAB_C", {{"STAG", Value("S26")}, {"TES_COD", Value("LIN1")}, {"COL_COD", Value(col)},
                                       {"C01", Value(colour)}});
            appendRow("KS_TAG", {{"NAZ", Value("IT")}, {"DROP", Value("2")}, {"T01", Value("44")},
                                 {"T02", Value("46")}, {"T03", Value("48")}});
            appendRow("Q_CLIENT", {{"TIPO", Value("F")}, {"CODICE", Value("FOR1")}, {"RAG_SOC", Value("Bottonificio")}});
            appendRow("Q_CAUVEN", {{"COD_VEN", Value("C")}, {"DES_VEN", Value("CARICO MERCE")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value(kComponent)}, {"DESCRIZ", Value("Accessori")}, {"UNIMIS", Value("N.")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("ZIP20")}, {"DESCRIZ", Value("Zip 20 cm")}});
            appendRow("ORDFOR", {{"ANNOFOR", Value(thisYear())}, {"ORDFOR", Value("000001")}, {"TIPO", Value("F")},
                                 {"CODICE", Value("FOR1")}, {"STAG", Value("S26")},
                                 {"DAT_ORD", Value(dayOfThisYear(1, 1))}});
            appendRow("ORDRIG", {{"ANNOFOR", Value(thisYear())}, {"ORDFOR", Value("000001")}, {"ITEM", Value(1)},
                                 {"TIPOREG", Value("A")}, {"COD_ART", Value(kComponent)}, {"QUANTIT", Value(4)},
                                 {"QTAORD", Value(4)}, {"STATUS", Value(" ")}, {"STAG", Value("S26")}});
        });
    }
};

} // namespace

TEST_F(HaberdasheryStockSession, FabricsOrdersArrivalAndExchangeFromTheirMenu) {
    QUIVO_REQUIRE_TOOL(onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seedStock());
    start("e2e_haberdashery_stock.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // The fabrics: the season chosen on the way in, LIN1 opened with its
    // colour rows under the category column, left; its colour table (F9)
    // into a PDF file.
    merceria(3);
    ASSERT_TRUE(seasonThen("S26 - Scheda Articolo")) << titles();
    screenshot("e2e_haberdashery_fabric_key.png");
    ASSERT_TRUE(press({"Next"}, 40s)) << titles();
    screenshot("e2e_haberdashery_fabric.png");
    keys({"alt+d"});
    ASSERT_TRUE(window("Dettagli Contabili Tessuto", 40s)) << titles();
    screenshot("e2e_haberdashery_fabric_details.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Dettagli Contabili Tessuto", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    ASSERT_TRUE(press({"Escape"})) << titles();
    keys({"F9"});
    ASSERT_TRUE(window("S26 - Stampa abbinamenti Articoli", 40s)) << titles();
    ASSERT_FALSE(opened({"Next"}).empty()) << "no print dialog: " << titles();
    screenshot("e2e_haberdashery_fabric_dialog.png");
    keys({"Return"});
    const fs::path folder = data_.path() / "PDF";
    const fs::path pdf = pdfIn(folder);
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    ASSERT_TRUE(window("S26 - Scheda Articolo", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Scheda Articolo", 40s)) << titles();

    // The supplier order: its row's code cell, F6, the extended code composed
    // with a quantity of 5; saved.
    const std::string menu = picture();
    merceria(6);
    ASSERT_TRUE(changedFrom(menu, 40s)) << titles();
    screenshot("e2e_haberdashery_order_key.png");
    keys({"Return"});
    type("1");
    keys({"Return"});
    ASSERT_TRUE(press(std::vector<std::string>(13, "Return"), 40s)) << titles();
    screenshot("e2e_haberdashery_order.png");
    ASSERT_TRUE(press({"Right", "Return"})) << titles();
    keys({"F6"});
    ASSERT_TRUE(window("Componente esteso", 40s)) << titles();
    type("BOT01");
    ASSERT_TRUE(press({"Return"})) << titles();
    type("000456");
    type("2");
    type("46");
    type("5");
    screenshot("e2e_haberdashery_extended_code.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Componente esteso", 40s)) << titles();
    ASSERT_TRUE(press({"Return"})) << titles();
    screenshot("e2e_haberdashery_order_row.png");
    ASSERT_TRUE(press({"Escape"}, 40s)) << titles();
    screenshot("e2e_haberdashery_order_save.png");
    ASSERT_TRUE(press({"Return"}, 40s)) << titles();
    ASSERT_TRUE(press({"Escape"}, 40s)) << titles();
    screenshot("e2e_haberdashery_order_left.png");

    // The goods arrival: no supplier, the delivery note, the loading causal;
    // 6 of the component arrive against the 5 now ordered.
    merceria(9);
    ASSERT_TRUE(window("S26 - Carico Merce.*", 40s)) << titles();
    keys({"Return"});
    type("DDT1");
    keys({"Return"});
    type("C");
    ASSERT_TRUE(press({"Return"})) << titles();
    // The article through F6: the form starts from the code composed on the order.
    keys({"F6"});
    ASSERT_TRUE(window("Componente esteso", 40s)) << titles();
    keys({"Next"});
    ASSERT_TRUE(gone("Componente esteso", 40s)) << titles();
    ASSERT_TRUE(press({"Return"})) << titles();
    screenshot("e2e_haberdashery_arrival.png");
    type("6");
    keys({"Next"});
    ASSERT_TRUE(window("Carico", 40s)) << titles();
    screenshot("e2e_haberdashery_arrival_question.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Carico", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_haberdashery_arrival_after.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Carico Merce.*", 40s)) << titles();

    // The exchange of 2 of the component into ZIP20, confirmed over the "No"
    // the question offers first.
    merceria(10);
    ASSERT_TRUE(window("S26 - Scambio Articoli", 40s)) << titles();
    type(kComponent);
    type("ZIP20");
    keys({"Return"});
    type("2");
    keys({"Return"});
    ASSERT_TRUE(window("Scambio Articoli", 40s)) << titles();
    ASSERT_TRUE(press({"Left"})) << titles();
    screenshot("e2e_haberdashery_exchange_question.png");
    ASSERT_TRUE(press({"space"}, 40s)) << titles();
    screenshot("e2e_haberdashery_exchange.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Scambio Articoli", 40s)) << titles();

    // The season's stock of warehouse 02 into the viewer.
    merceria(5);
    ASSERT_TRUE(window("S26 - Giac. Merceria", 40s)) << titles();
    keys({"Next"});
    ASSERT_TRUE(window(".*Visualizza stampe", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_haberdashery_season_stock.png");
    keys({"Escape"});
    ASSERT_TRUE(gone(".*Visualizza stampe", 40s)) << titles();
    ASSERT_TRUE(window("S26 - Giac. Merceria", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Giac. Merceria", 40s)) << titles();

    // The article stock list through the print dialog into a PDF file.
    merceria(4);
    ASSERT_TRUE(window("Stampa Generale Articoli", 40s)) << titles();
    screenshot("e2e_haberdashery_stock_list.png");
    ASSERT_FALSE(opened({"Next"}).empty()) << "no print dialog: " << titles();
    keys({"Return"});
    fs::path list;
    eventually([&] {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".pdf" && e.path() != pdf && wholePdf(e.path())) list = e.path();
        return !list.empty();
    });
    ASSERT_FALSE(list.empty()) << "no PDF: " << titles();
    ASSERT_TRUE(window("Stampa Generale Articoli", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa Generale Articoli", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    // The colour table and the stock list read back.
    const auto [rc, text] = capture({"pdftotext", "-layout", pdf.string(), "-"}, {});
    ASSERT_EQ(rc, 0);
    for (const char* t : {"LIN1 - Lino lavato", "Accessori", "Pag. n. 1", "BOT", "BOTT", "000123", "000456"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    const auto [rc2, stock] = capture({"pdftotext", "-layout", list.string(), "-"}, {});
    ASSERT_EQ(rc2, 0);
    for (const char* t : {"Stampa Giacenze", "tutte", "BOT01", "ZIP20", "4.000", "2.000"})
        EXPECT_NE(stock.find(t), std::string::npos) << t << "\n" << stock;
    fs::copy_file(pdf, std::string(QUIVO_ARTEFACTS) + "/e2e_haberdashery_colour_tables.pdf",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(list, std::string(QUIVO_ARTEFACTS) + "/e2e_haberdashery_stock_list.pdf",
                  fs::copy_options::overwrite_existing);

    // The order row as F6 and the arrival left it; the four movements.
    EXPECT_EQ(fieldOfRecords(data_.path() / "ORDRIG.DBF", "COD_ART"), (std::vector<std::string>{kComponent}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "ORDRIG.DBF", "QUANTIT"), (std::vector<std::string>{"      5.000"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "ORDRIG.DBF", "QTAORD"), (std::vector<std::string>{"     -1.000"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "ORDRIG.DBF", "STATUS"), (std::vector<std::string>{"E"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "ORDFOR.DBF", "STATUS"), (std::vector<std::string>{"E"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_MOVMAG.DBF", "NUM_MAG"),
              (std::vector<std::string>{"000001", "000002", "000003", "000004"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_MOVMAG.DBF", "COD_VEN"), (std::vector<std::string>{"C ", "C ", "SM", "SM"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_MOVMAG.DBF", "QUANTIT"),
              (std::vector<std::string>{"       5.000", "       1.000", "      -2.000", "       2.000"}));
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
