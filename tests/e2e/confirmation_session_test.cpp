// A session of the real program through the order confirmations, from
// "~Kesmo S.p.a." > "~Ordini e Disposizioni" with season S26 chosen at the
// first: the notes written on two language pages and saved; then the
// confirmations and references of three orders (Italian, German, English)
// printed into one PDF file through the print dialog, read back with
// poppler (text, page sizes) and rendered among the artefacts.
#include <algorithm>

#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"
#include "support/bitmap.hpp"

using namespace e2e;
using base::Value;

namespace {

// A field of one colour with a square of its opposite in the middle.
std::string bitmap(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    // The subtraction gives an int, so each opposite channel is cast back to a byte; inside the
    // braces the narrowing would otherwise not compile. (30, 60, 160) gets a square of (225, 195,
    // 95).
    return testsupport::squareBitmap(w, h, {r, g, b}, {static_cast<unsigned char>(255 - r), static_cast<unsigned char>(255 - g),
                                                        static_cast<unsigned char>(255 - b)});
}

// The page count pdfinfo gives.
int pageCount(const std::string& info) {
    // The number is read from the 12 characters after the six of the label. Without the label the
    // result is -1, which no expected count equals, so the caller's check fails and shows the
    // pdfinfo text.
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : static_cast<int>(base::Val(info.substr(at + 6, 12)));
}

// Holds the data and the menu path of the test below. seed() has to run before start(), so that
// the program finds the season, orders and pictures when it opens the data folder.
class ConfirmationSession : public SessionTest {
protected:
    // A failed assertion in here leaves only this function, so the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            // The line and the size rows below carry the same DROP, 4; keep the two alike when
            // changing either.
            appendRow("KS_LINEE", {{"STAG", Value("S26")}, {"COD", Value("PA")}, {"DESCRIZ", Value("Linea Uomo")},
                                   {"DROP", Value("4")}});
            for (const char* n : {"IT", "DE", "FR", "GB", "US"})
                appendRow("KS_TAG", {{"NAZ", Value(n)}, {"DROP", Value("4")}, {"T01", Value("44")},
                                     {"T02", Value("46")}, {"T03", Value("48")}});
            // Each row is the caption's code, then Italian, German and English. The umlaut is the
            // single byte \x84 of the DOS code page, while the text read back from the PDF is
            // compared in UTF-8. A hex escape takes every hex digit that follows, so it must stand
            // before a letter outside a-f, as the "t" does here.
            const char* captions[][4] = {
                {"CONF_ORD", "Conferma d'ordine", "Auftragsbest\x84tigung", "Order confirmation"},
                {"DEL", "del", "vom", "of"},
                {"CLIENTE", "Cliente", "Kunde", "Customer"},
                {"DESCRIZ", "Descrizione", "Beschreibung", "Description"},
                {"MODELLO", "Modello", "Modell", "Model"},
                {"ARTICOLO", "Tessuto", "Stoff", "Fabric"},
                {"VARIANTE", "Colore", "Farbe", "Colour"},
                {"TOTALE", "Totale", "Gesamt", "Total"},
                {"PREZZO", "Prezzo", "Preis", "Price"},
                {"NOTE_V", "Note", "Hinweise", "Notes"},
                {"FIRMA", "Timbro e firma", "Unterschrift", "Signature"},
                {"REFERENZE", "Referenze", "Referenzen", "References"},
                {"TIPO", "Colori", "Farben", "Colours"},
            };
            // The English caption serves both GB and US; FR has a size row above but gets no
            // caption.
            for (const auto& c : captions)
                appendRow("KS_LANG", {{"COD", Value(c[0])}, {"IT", Value(c[1])}, {"DE", Value(c[2])},
                                      {"GB", Value(c[3])}, {"US", Value(c[3])}});
            // Only customers 0000011 and 0000022 are put on file. Order 000003 names 0000033, and
            // the last page check depends on that one staying absent.
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("0000011")},
                                   {"RAG_SOC", Value("Rossi Moda")}, {"INDIRIZ", Value("Via Roma 1")},
                                   {"LOCALIT", Value("20100 Milano")}, {"PROVINC", Value("MI")}});
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("0000022")},
                                   {"RAG_SOC", Value("Mode Berger")}, {"INDIRIZ", Value("Hauptstrasse 5")},
                                   {"LOCALIT", Value("80331 M\x81nchen")}});
            // Orders of this year: the form proposes the year of today.
            const char* orders[][5] = {{"000001", "-MPA-000101", "0000011", "Rossi Moda", "000"},
                                       {"000002", "-MPA-000102", "0000022", "Mode Berger", "003"},
                                       {"000003", "-MPA-000103", "0000033", "Smith Ltd", "044"}};
            // The last column is the nation code, and the pages of the three orders are expected
            // in Italian, German and English accordingly. The 27th of March is the date looked for
            // on the pages: with a day above 12, a swap of day and month would show.
            for (const auto& o : orders)
                appendRow("Q_ORDINI", {{"ANNOORD", Value(thisYear())}, {"ORDINE", Value(o[0])},
                                       {"SGL_ORD", Value(thisYear() + o[1])}, {"STAG", Value("S26")},
                                       {"CODICE", Value(o[2])}, {"RAG_SOC", Value(o[3])}, {"KS_COD_NAZ", Value(o[4])},
                                       {"COD_VAL", Value("EUR")}, {"DAT_ORD", Value(dayOfThisYear(3, 5))},
                                       {"KS_DAT_CON", Value(dayOfThisYear(3, 27))}});
            // The rows of order 000001 are mixed with those of the others, so its pages come out
            // right only if the rows are gathered by order. An article code is model (7), fabric
            // (4) and colour (2): MOD0001TES101 is looked for as "MOD0001 TES1 01".
            const struct {
                const char* order;
                int item;
                const char* article;
                double q1, q2, price;
            } rows[] = {{"000001", 1, "MOD0001TES101", 2, 3, 120.5}, {"000002", 1, "MOD0002TES203", 4, 0, 99},
                        {"000001", 2, "MOD0001TES102", 1, 1, 120.5}, {"000003", 1, "MOD0001TES104", 0, 6, 130},
                        {"000001", 3, "MOD0002TES201", 0, 2, 99}};
            for (const auto& r : rows)
                appendRow("Q_RIORD", {{"ANNOORD", Value(thisYear())}, {"ORDINE", Value(r.order)},
                                      {"ITEM", Value(r.item)}, {"TIPOREG", Value("A")}, {"COD_ART", Value(r.article)},
                                      {"DESCRIZ", Value("Giacca " + std::string(r.article).substr(0, 7))},
                                      {"QTAT01", Value(r.q1)}, {"QTAT02", Value(r.q2)}, {"QUANTIT", Value(r.q1 + r.q2)},
                                      {"QTAORD", Value(r.q1 + r.q2)},
                                      {"PREZZO", Value(r.price)}});
        });
        // The picture names repeat codes of the tables: the first seven characters of COD_ART for
        // the models, the KS_LINEE code for the line. One picture is tall, one square and one
        // wide.
        const fs::path doc = data_.path() / "Q_DOC" / "S26";
        fs::create_directories(doc / "MODELLI");
        fs::create_directories(doc / "LINEE");
        testsupport::writeFile(doc / "MODELLI" / "MOD0001.BMP", bitmap(90, 160, 30, 60, 160));
        testsupport::writeFile(doc / "MODELLI" / "MOD0002.BMP", bitmap(120, 120, 160, 40, 40));
        testsupport::writeFile(doc / "LINEE" / "PA.BMP", bitmap(200, 60, 20, 120, 40));
    }
    // Kesmo S.p.a. > Ordini e Disposizioni > entry `n` (0 the first).
    void ordini(int n) {
        // For n = 2 the keys are o, Down, Down, Return. n must not be negative, as the cast would
        // turn it into a huge count.
        std::vector<std::string> k{"o"};
        k.insert(k.end(), static_cast<std::size_t>(n), "Down");
        k.push_back("Return");
        choose("k", k);
    }
};

} // namespace

// The notes come first because the printed confirmations are then searched for them, the Italian
// text on the first page and the German one on the fourth.
TEST_F(ConfirmationSession, NotesAndConfirmationsFromTheirMenu) {
    QUIVO_REQUIRE_TOOL(onPath("pdftoppm") && onPath("pdftotext") && onPath("pdfinfo"),
                       "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_confirmation.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // The notes: no season chosen yet, S26 is picked; Italian typed, Alt+D to
    // the German page, typed; Esc and Yes save.
    ordini(1);
    ASSERT_TRUE(seasonThen("S26 - Avvertenze Conferme d'ordine")) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    type("Merce franco fabbrica.");
    ASSERT_TRUE(press({"alt+d"})) << "the German page not shown: " << titles();
    type("Lieferung ab Werk.");
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_confirmation_notes.png");
    // "Salvo le modifiche effettuate?": Si', left of the preselected Cancel.
    ASSERT_TRUE(press({"Escape"})) << "the save question not shown: " << titles();
    screenshot("e2e_confirmation_notes_save.png");
    // Two steps are needed to get from Cancel to the Yes button; space then presses it.
    keys({"Left", "Left", "space"});
    ASSERT_TRUE(gone("S26 - Avvertenze Conferme d'ordine", 40s)) << titles();
    std::vector<std::string> filters;
    // The table is polled, so a write that lands after the form has closed is still seen. Sorting
    // makes the order of the records irrelevant, and the comparison is exact: a third note, say
    // for a language never typed, would fail it.
    EXPECT_TRUE(eventually([&] {
        filters = fieldOfRecords(data_.path() / "KS_NOTE.DBF", "FILTRO");
        std::sort(filters.begin(), filters.end());
        return filters == std::vector<std::string>{"S26CONF_DE", "S26CONF_IT"};
    })) << "notes stored: " << testing::PrintToString(filters);

    // The confirmations: the range the form offers, "Tutto (Conf.+Ref.)",
    // confirmed, through the print dialog into a PDF file.
    ordini(2);
    ASSERT_TRUE(window("S26 - Stampa Conferma Ordini", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_confirmation_form.png");
    keys({"Return", "Return", "Return", "Return"});
    type("Tutto (Conf.+Ref.)");
    ASSERT_TRUE(press({"Next"})) << titles();
    screenshot("e2e_confirmation_job.png");
    // The extra Return is sent only if the job window has not come within 3 seconds; sent
    // regardless, it would go to the job window itself.
    if (!window("Stampa Conferme Ordini", 3s)) keys({"Return"});   // the choice list, kept
    ASSERT_TRUE(window("Stampa Conferme Ordini", 40s)) << titles();
    ASSERT_FALSE(opened({"Return"}).empty()) << "no print dialog: " << titles();
    screenshot("e2e_confirmation_dialog.png");
    keys({"Return"});
    const fs::path pdf = pdfIn(data_.path() / "PDF");
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    ASSERT_TRUE(window("S26 - Stampa Conferma Ordini", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Stampa Conferma Ordini", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    // Order 1: its confirmation, two sheets (MOD0001 in two colours, MOD0002);
    // order 2: confirmation and one sheet; order 3 (a customer not on file):
    // confirmation and one sheet. Confirmations landscape, sheets portrait.
    const auto [rc, info] = capture({"pdfinfo", "-f", "1", "-l", "7", pdf.string()}, {});
    ASSERT_EQ(rc, 0);
    // Seven is 3 + 2 + 2: a confirmation for each order, plus two sheets for the first and one for
    // each of the others.
    EXPECT_EQ(pageCount(info), 7) << info;
    std::vector<std::string> shapes;
    for (int p = 1; p <= 7; ++p) {
        // pdfinfo pads the page number to a fixed width, so these four blanks fit pages 1 to 9
        // only.
        const std::string key = "Page    " + std::to_string(p) + " size: ";
        const std::size_t at = info.find(key);
        ASSERT_NE(at, std::string::npos) << info;
        const double w = base::Val(info.substr(at + key.size(), 8));
        // The search starts at this page's own line, so the height cannot come from an earlier
        // page. A size of 841.89 x 595.28 gives "L"; equal sides would count as "P".
        const std::size_t x = info.find(" x ", at);
        const double h = base::Val(info.substr(x + 3, 8));
        shapes.push_back(w > h ? "L" : "P");
    }
    EXPECT_EQ(shapes, (std::vector<std::string>{"L", "P", "P", "L", "P", "L", "P"}));
    std::vector<std::string> pages;
    for (int p = 1; p <= 7; ++p) {
        // One run for each page ties every text to its page. The text is stored even when the run
        // fails, which keeps pages[p - 1] in step with page p.
        const auto [r, text] = capture({"pdftotext", "-layout", "-f", std::to_string(p), "-l", std::to_string(p),
                                        pdf.string(), "-"},
                                       {});
        EXPECT_EQ(r, 0);
        pages.push_back(text);
    }
    const auto has = [](const std::string& text, const std::string& what) {
        return text.find(what) != std::string::npos;
    };
    using Texts = std::vector<std::string>;
    // The price 120.5 is expected with two decimals, and the date with dashes on the Italian page;
    // the German page has dots and the English one slashes.
    for (const std::string& t : Texts{"Conferma d'ordine", "Rossi Moda", "Via Roma 1", "27-03-" + thisYear(),
                                      "Merce franco fabbrica.", "MOD0001 TES1 01", "120.50", "Timbro e"})
        EXPECT_TRUE(has(pages[0], t)) << t << "\n" << pages[0];
    // Rows 1 and 2 of the order are the same model in colours 01 and 02, hence one sheet for both.
    // Of the other sheets only the shape is checked.
    for (const char* t : {"Referenze", "righe: 1-2", "01", "02"}) EXPECT_TRUE(has(pages[1], t)) << t << "\n" << pages[1];
    // Index 3 is the fourth page, the first after the three of order 1.
    for (const std::string& t :
         Texts{"Auftragsbestätigung", "Mode Berger", "80331 München", "27.03." + thisYear(), "Lieferung ab Werk."})
        EXPECT_TRUE(has(pages[3], t)) << t << "\n" << pages[3];
    // The name can still be printed because the order row carries its own RAG_SOC; the missing
    // customer record shows as "cliente non trovato".
    for (const std::string& t : Texts{"Order con", "Smith Ltd", "cliente non trovato", "27/03/" + thisYear()})
        EXPECT_TRUE(has(pages[5], t)) << t << "\n" << pages[5];
    fs::copy_file(pdf, std::string(QUIVO_ARTEFACTS) + "/e2e_confirmations.pdf", fs::copy_options::overwrite_existing);
    // Renders one PNG for each page at 50 dpi, with the last argument as the start of the file
    // names.
    EXPECT_EQ(run({"pdftoppm", "-png", "-r", "50", pdf.string(), std::string(QUIVO_ARTEFACTS) + "/e2e_confirmations"}),
              0);
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
