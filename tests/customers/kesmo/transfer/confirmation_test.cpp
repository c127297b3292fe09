// The order confirmations from their form: the range the form corrects, three
// orders of season S26 in Italian, German and English in one document with
// their reference sheets turned portrait; the caption translation as a table
// of cases; the page plan on every page height.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/transfer/localize.hpp"
#include "customers/kesmo/transfer/order_confirmation.hpp"
#include "customers/kesmo/transfer/page_layouts.hpp"
#include "documents/fulfilment.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/macro/variables.hpp"
#include "ui/table_access.hpp"
#include "support/bitmap.hpp"

using base::Value;
using namespace event;
using window::Answer;

namespace {

// A picture of w x h pixels in bands of two colours.
std::string bitmap(int w, int h) {
    // Bytes in one line of three-byte pixels, rounded up to a multiple of four: 40 pixels give
    // 120, while 41 would give 123 and be raised to 124.
    const int row = (w * 3 + 3) / 4 * 4;
    return testsupport::bitmap(w, h, [row](int, int y) {
        // A channel's value depends on its byte offset alone: 200 when the offset divides by
        // three, 90 otherwise. The picture is therefore the same on every run.
        auto c = [&](int channel) { return static_cast<unsigned char>((y * row + channel) % 3 == 0 ? 200 : 90); };
        return testsupport::Rgb{c(2), c(1), c(0)};
    });
}

} // namespace

// Builds one small order book for the tests and reads back what was printed. SetUp fills the
// tables, pictures and printer. The tests then queue keys and answers for the form, or call the
// transfer functions directly, and compare the texts of the recorded pages. The data is chosen for
// its gaps as much as for its contents: a customer, a picture, a drop's sizes and several captions
// are absent, and the tests count on that.
class ConfirmationTest : public KesmoTest {
protected:
    using Row = KesmoTest::Row;
    void SetUp() override {
        KesmoTest::SetUp();
        seasons({"W25", "S26"});
        kesmo::setCurrentSeason("S26");
        setPublic("sys_q_doc", "\\Q_DOC\\");
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo"}) setPublic(v, 0);
        setPublic("prn_pdf", "");
        setPublic("sys_ksIntest1", "Prodotto e distribuito da Kesmo S.p.a.");
        setPublic("sys_ksIntest2", "Via dei Sarti 12 - 50100 Firenze");
        // PA stands in both seasons under different descriptions, so a lookup by code alone could
        // find the winter line. PB has drop 6, for which KS_TAG below holds no sizes.
        makeTable("KS_LINEE", {{{"STAG", "S26"}, {"COD", "PA"}, {"DESCRIZ", "Linea Uomo"}, {"DROP", "4"}},
                               {{"STAG", "W25"}, {"COD", "PA"}, {"DESCRIZ", "Inverno"}, {"DROP", "4"}},
                               {{"STAG", "S26"}, {"COD", "PB"}, {"DESCRIZ", "Linea Donna"}, {"DROP", "6"}}});
        std::vector<Row> tags;
        const char* labels[5][4] = {{"44", "46", "48", "50"}, {"34", "36", "38", "40"}, {"40", "42", "44", "46"},
                                    {"34", "36", "38", "40"}, {"S", "M", "L", "XL"}};
        const char* nations[5] = {"IT", "DE", "FR", "GB", "US"};
        // One size row for each nation, all of drop 4. For n = 1 and s = 2 the German row gets T03
        // = "38".
        for (int n = 0; n < 5; ++n) {
            Row r{{"NAZ", nations[n]}, {"DROP", "4"}};
            for (int s = 0; s < 4; ++s) r["T0" + std::to_string(s + 1)] = Value(std::string(labels[n][s]));
            tags.push_back(r);
        }
        makeTable("KS_TAG", tags);
        makeTable("KS_LANG", captions());
        // Customer 0000033 of the third order is left out. Zeta has the next higher code, so a
        // search that settled for the nearest key would print Zeta's address.
        makeTable("Q_CLIENT", {customer("0000011", "Rossi Moda", "Via Roma 1", "20100 Milano", "MI"),
                               customer("0000099", "Zeta Srl", "Via Zeta 9", "00100 Roma", "RM"),
                               customer("0000022", "Mode Berger", "Hauptstrasse 5", "80331 Muenchen", "")});
        // Two numbers run side by side: ORDINE ties an order to its rows, while the form's range
        // works on the last six digits of SGL_ORD. Order 000001 is therefore 000101 in the range.
        // The nation codes 000, 003 and 044 lead to the Italian, German and English documents.
        makeTable("Q_ORDINI", {order("000001", "2026-MPA-000101", "S26", "0000011", "Rossi Moda", "000"),
                               order("000002", "2026-MPA-000102", "S26", "0000022", "Mode Berger", "003"),
                               order("000003", "2026-MPA-000103", "S26", "0000033", "Smith Ltd", "044"),
                               order("000004", "2026-MPB-000050", "S26", "0000011", "Rossi Moda", "000"),
                               order("000005", "2026-MPA-000104", "W25", "0000011", "Rossi Moda", "000")});
        // The rows of the orders are stored interleaved, so they must be gathered by order and
        // item, not read as they lie. Order 000003 has none.
        makeTable("Q_RIORD", {row("000001", 1, "MOD0001TES101", {2, 3, 0, 1}, 120.5),
                              row("000002", 1, "MOD0001TES103", {0, 4, 4, 0}, 130),
                              row("000001", 2, "MOD0001TES102", {1, 1, 1, 1}, 120.5),
                              row("000005", 1, "MOD0009TES101", {1, 0, 0, 0}, 10),
                              row("000001", 3, "MOD0001TES101", {0, 0, 5, 0}, 120.5),
                              row("000002", 2, "MOD0001TES104", {1, 0, 0, 0}, 130),
                              row("000001", 4, "MOD0002TES201", {0, 2, 0, 0}, 99)});
        // The first Italian row is padded to its full 100 characters, and a W25 row lies between
        // it and the second. Both must be found by season, language and item.
        makeTable("KS_NOTE", {{{"FILTRO", "S26CONF_IT"}, {"ITEM", 1}, {"TEXT", base::Padr("La merce viaggia a rischio del committente.", 100)}},
                              {{"FILTRO", "W25CONF_IT"}, {"ITEM", 1}, {"TEXT", "Nota di un'altra stagione"}},
                              {{"FILTRO", "S26CONF_IT"}, {"ITEM", 2}, {"TEXT", "I reclami entro otto giorni."}},
                              {{"FILTRO", "S26CONF_DE"}, {"ITEM", 1}, {"TEXT", "Lieferung ab Werk."}}});
        std::filesystem::create_directories(dir_ / "Q_DOC" / "S26" / "MODELLI");
        std::filesystem::create_directories(dir_ / "Q_DOC" / "S26" / "LINEE");
        // Only MOD0001 gets a picture. MOD0002, used by item 4 of the first order, has none, and
        // this brings up the question about missing references.
        std::ofstream(dir_ / "Q_DOC" / "S26" / "MODELLI" / "MOD0001.BMP", std::ios::binary) << bitmap(40, 60);
        std::ofstream(dir_ / "Q_DOC" / "S26" / "LINEE" / "default.BMP", std::ios::binary) << bitmap(80, 30);
        // The tests pick this printer by name in their PrinterChoice, so the two spellings must
        // agree.
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    }
    // Each row holds the key, then the Italian, German, GB and US texts. The rows are not in key
    // order, and some keys begin like others (DEL and DELIVERY) to catch partial matches. A key
    // without a row comes out as itself, which is why the tests look for CODICE, COND_VEN and
    // VETTORE on the pages.
    static std::vector<Row> captions() {
        const char* rows[][5] = {
            {"CONF_ORD", "Conferma d'ordine", "Auftragsbestaetigung", "Order confirmation", "Order confirmation"},
            {"DEL", "del", "vom", "of", "of"},
            {"DATA_PROP", "Data proposta", "Datum", "Date", "Date"},
            {"CLIENTE", "Cliente", "Kunde", "Customer", "Customer"},
            {"DESCRIZ", "Descrizione", "Beschreibung", "Description", "Description"},
            {"MODELLO", "Modello", "Modell", "Model", "Style"},
            {"TOTALE", "Totale", "Gesamt", "Total", "Total"},
            {"NOTE_V", "Note", "Hinweise", "Notes", "Notes"},
            {"STAG_S", "Primavera/Estate", "Fruehjahr/Sommer", "Spring/Summer", "Spring/Summer"},
            {"REFERENZE", "Referenze", "Referenzen", "References", "References"},
            {"BLANK", "Vuoto", "", "Empty", ""},
            {"DELIVERY", "Consegna", "Lieferung", "Delivery", "Delivery"},
        };
        std::vector<Row> out;
        for (const auto& r : rows) out.push_back({{"COD", r[0]}, {"IT", r[1]}, {"DE", r[2]}, {"GB", r[3]}, {"US", r[4]}});
        return out;
    }
    static Row customer(const char* code, const char* name, const char* street, const char* town, const char* prov) {
        return {{"TIPO", "C"}, {"CODICE", code}, {"RAG_SOC", name}, {"INDIRIZ", street}, {"LOCALIT", town},
                {"PROVINC", prov}};
    }
    // Every order carries the same two dates, so a different date text on the page can come only
    // from the language: 27-03-2026, 27.03.2026 or 27/03/2026.
    static Row order(const char* num, const char* key, const char* stag, const char* code, const char* name,
                     const char* nation) {
        return {{"ANNOORD", "2026"}, {"ORDINE", num}, {"SGL_ORD", key}, {"STAG", stag}, {"CODICE", code},
                {"RAG_SOC", name}, {"KS_COD_NAZ", nation}, {"COD_VAL", "EUR"},
                {"DAT_ORD", base::Date::fromYmd(2026, 3, 5)}, {"KS_DAT_CON", base::Date::fromYmd(2026, 3, 27)},
                {"KS_DES_PAG", "Bonifico 30 gg"}, {"KS_DESTINA", "Magazzino"}};
    }
    // The quantities go to QTAT01 onwards in the order given, and their sum to both quantity
    // fields: {2, 3, 0, 1} gives a total of 6. The description takes the article's first seven
    // characters, as in "Giacca MOD0001".
    static Row row(const char* num, int item, const char* art, std::vector<double> q, double price) {
        Row r{{"ANNOORD", "2026"}, {"ORDINE", num}, {"ITEM", item}, {"TIPOREG", "A"}, {"COD_ART", art},
              {"DESCRIZ", "Giacca " + std::string(art).substr(0, 7)}, {"PREZZO", price}};
        double total = 0;
        for (std::size_t s = 0; s < q.size(); ++s) {
            r["QTAT0" + std::to_string(s + 1)] = Value(q[s]);
            total += q[s];
        }
        r["QUANTIT"] = Value(total);
        r["QTAORD"] = Value(total);
        // The state is computed by the program's own function, so the fixture keeps no copy of its
        // codes.
        r["STATUS"] = Value(documents::orderRowState(total, total));
        return r;
    }
    // The trimmed texts of one page, counted from 0, of the latest print job. A missing job or
    // page gives an empty list, on which any absence check would pass; the tests therefore also
    // look for texts that must be on the same page.
    std::vector<std::string> texts(std::size_t page) {
        std::vector<std::string> out;
        const auto& jobs = hl.prints().jobs();
        if (jobs.empty() || page >= jobs.back()->pages.size()) return out;
        for (const headless::DrawCall& c : jobs.back()->pages[page])
            if (c.op == headless::Op::Text) out.push_back(base::Alltrim(c.text));
        return out;
    }
    // Compares whole texts, so "44" is found only where it was printed on its own, not inside a
    // longer number.
    static bool has(const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    }
    // A key that notes the form's values while the read goes on.
    void probeKey() {
        // The handler runs inside the form's read, the only time the form's variables can be seen
        // as the user would have them. It must be bound before the form starts.
        event::boundEvents().bind(altLetter('Z'), [this](const Value&, const Value&, event::EventTarget*) {
            std::string s;
            for (const char* v : {"anno", "cod_linee", "numOrd_da", "numOrd_a"}) {
                const Value* x = macro::findVariable(v);
                // A variable that does not exist or is not text is noted as "?", so the comparison
                // fails with a readable value.
                s += (s.empty() ? "" : "|") + (x && x->isText() ? x->text() : std::string("?"));
            }
            probes.push_back(s);
            return Value();
        });
    }
    std::vector<std::string> probes;
};

// All keys and answers are queued first, because fpr_Kesmo returns only once the form is left.
// Each probe is placed just after a field has been validated, so it records the corrected values
// and not the typed ones.
TEST_F(ConfirmationTest, TheFormCorrectsTheRangeAndPrintsEachOrderInItsLanguage) {
    probeKey();
    const int probe = altLetter('Z');
    // The year 17 has no orders; 2026 again resets the range to its orders;
    // a from-number below the first is raised, a to-number above the last
    // lowered.
    hl.script(probe);
    type("17");
    // Enter validates the year, the probe reads the emptied range, and Up returns to the year
    // field to type it again.
    keys({K_ENTER, probe, K_UP});
    type("2026");  // a full field moves on by itself
    keys({probe, K_ENTER});
    // Stands for 000012, below the first order, so it becomes 000101.
    type("12");
    keys({K_ENTER});
    // Fills all six places, so the field is left without Enter and the value is lowered to 000103
    // before the probe reads it.
    type("999999");
    keys({probe});
    type("Tutto (Conf.+Ref.)");
    keys({K_PGDN, K_ENTER, K_ESC});
    hl.answer(Answer::Ok);  // Confermi l'operazione?
    hl.answer(Answer::Ok);  // the missing picture of MOD0002: print all the same
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    EXPECT_TRUE(kesmo::fpr_Kesmo("ord_conf_st", "CS"));
    // Nothing may be left in the queue: a question that was not asked would leave its answer
    // behind.
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    // One entry for each probe: the opening values, the year without orders, the year put back,
    // and the range after both corrections.
    EXPECT_EQ(probes, (std::vector<std::string>{"2026|PA|000101|000103", "0017|PA|000000|000000",
                                                "2026|PA|000101|000103", "2026|PA|000101|000103"}));
    std::vector<std::string> boxes;
    for (const auto& b : hl.messageBoxes()) boxes.push_back(b.text);
    EXPECT_TRUE(has(boxes, "Mancano le seguenti referenze d'ordine:\r\nMOD0002\r\n\r\nConfermi comunque la stampa?"))
        << testing::PrintToString(boxes);

    // One document: order 1's confirmation and its three sheets (colours 01
    // and 02, then 01 again, then the other model), order 2's confirmation
    // and one sheet, order 3's confirmation without rows; the season W25 and
    // the line PB stay out.
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    EXPECT_EQ(job.title, "Conferme Ordine");
    using O = prn::Orientation;
    EXPECT_EQ(job.orientations, (std::vector<O>{O::Landscape, O::Portrait, O::Portrait, O::Portrait, O::Landscape,
                                                O::Portrait, O::Landscape}));

    // Pages 0, 4 and 6 are the landscape ones, the confirmations of the three orders; the
    // reference sheets lie between them.
    const std::vector<std::string> it = texts(0), de = texts(4), gb = texts(6);
    // "MOD0001 TES1 01" is the article MOD0001TES101 split into seven, four and two characters,
    // and "6" is the sum of the first row's quantities. "44" and "34" come from different nations'
    // size rows.
    for (const char* t : {"Conferma d'ordine", "Rossi Moda", "Via Roma 1", "20100 Milano MI", "27-03-2026",
                          "05-03-2026", "ref: 2026-MPA-000101-19L007", "pag  1/1", "La merce viaggia a rischio del committente.",
                          "I reclami entro otto giorni.", "D-CH-NL", "XL", "MOD0001 TES1 01", "6", "120.50", "44", "34", "Drop 4",
                          "Prodotto e distribuito da Kesmo S.p.a.", "VETTORE"})
        EXPECT_TRUE(has(it, t)) << t << "\n" << testing::PrintToString(it);
    EXPECT_FALSE(has(it, "Nota di un'altra stagione"));
    for (const char* t : {"Auftragsbestaetigung", "Mode Berger", "Hauptstrasse 5", "27.03.2026", "Lieferung ab Werk."})
        EXPECT_TRUE(has(de, t)) << t << "\n" << testing::PrintToString(de);
    // The customer of order 3 is missing: said so, never the next party's
    // address; its order has no rows.
    for (const char* t : {"Order confirmation", "cliente non trovato", "RIGHE ORDINE MANCANTI", "27/03/2026"})
        EXPECT_TRUE(has(gb, t)) << t << "\n" << testing::PrintToString(gb);
    for (const char* t : {"Via Zeta 9", "00100 Roma RM"}) EXPECT_FALSE(has(gb, t)) << t;

    const std::vector<std::string> sheet1 = texts(1), sheet2 = texts(2), sheet3 = texts(3);
    // Items 1 and 2 share model and cloth in two colours, so they share a sheet. Item 3 repeats
    // colour 01 and opens a second one, and item 4 changes the model.
    for (const char* t : {"Referenze", "pag   1/3", "01", "02", "MOD0001", "TES1",
                          "cli: [0000011] Rossi Moda - ref: 2026-MPA-000101 - righe: 1-2", "Primavera/Estate '26"})
        EXPECT_TRUE(has(sheet1, t)) << t << "\n" << testing::PrintToString(sheet1);
    EXPECT_TRUE(has(sheet2, "cli: [0000011] Rossi Moda - ref: 2026-MPA-000101 - righe: 3"));
    EXPECT_TRUE(has(sheet3, "pag   3/3"));
    EXPECT_TRUE(has(sheet3, "MOD0002"));
}

TEST_F(ConfirmationTest, AnOrderTooLongForOnePageCarriesItsHeaderFirstAndItsTotalsLast) {
    // 30 rows of line PB on pages of 50 rows: 30 would fit the first page's
    // 30 but not with the closing block, so 29 and then 1 with the totals.
    std::vector<Row> rows;
    // Each row is one piece at 10, so the order's total is 300.00, a text that can appear only
    // with the closing block.
    for (int i = 1; i <= 30; ++i) rows.push_back(row("000004", i, "MOD0003TES301", {1, 0, 0, 0}, 10));
    appendRows("Q_RIORD", rows);
    keys({K_ENTER});
    type("PB");  // the line's two characters move on to the range, reset to PB's one order
    keys({K_PGDN, K_ESC});
    hl.answer(Answer::Ok);
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    EXPECT_TRUE(kesmo::fpr_Kesmo("ord_conf_st", "CS"));
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    ASSERT_EQ(hl.prints().jobs()[0]->pages.size(), 2u);
    const std::vector<std::string> one = texts(0), two = texts(1);
    for (const char* t : {"pag  1/2", "CODICE", "Cliente", "29", "S26 MPB 6 Linea Donna"})
        EXPECT_TRUE(has(one, t)) << t << "\n" << testing::PrintToString(one);
    // Drop 6 has no sizes: the nations show none, never another drop's.
    for (const char* t : {"30", "COND_VEN", "30.00", "XL", "44"}) EXPECT_FALSE(has(one, t)) << t;
    for (const char* t : {"pag  2/2", "30", "COND_VEN", "300.00"})
        EXPECT_TRUE(has(two, t)) << t << "\n" << testing::PrintToString(two);
    // The second page repeats neither the header nor the last row of the first.
    for (const char* t : {"CODICE", "29"}) EXPECT_FALSE(has(two, t)) << t;
}

TEST_F(ConfirmationTest, ChecksRefuseAWrongLineOrRangeBeforeAnythingIsPrinted) {
    using kesmo::transfer::ConfSelection;
    // Each case is wrong in one respect only: the first two have a good range, the third a good
    // line. The error text thus shows which check refused it.
    struct Case {
        ConfSelection selection;
        const char* error;
    } cases[] = {
        {{"2026", "M", "PZ", "000101", "000103"}, "Codice Linea Inesistente"},
        {{"2026", "M", "  ", "000101", "000103"}, "Codice Linea Inesistente"},
        {{"2026", "M", "PA", "000103", "000101"}, "Intervallo Errato"},
    };
    // The error comes back as the return value; showing it is left to the caller, so no message
    // box is expected.
    for (const Case& c : cases) EXPECT_EQ(kesmo::transfer::printConfirmations(c.selection), c.error);
    EXPECT_TRUE(hl.prints().jobs().empty());
    EXPECT_TRUE(hl.messageBoxes().empty());
    // A page too short for the first page with its closing block is refused
    // once the printer is chosen; nothing is printed on it.
    hl.prints().addPrinter("Etichette", prn::PaperInfo{{1000, 1000}, 0, 0, 1000, 1000});
    hl.answerPrinter(window::PrinterChoice{"Etichette", 1});
    EXPECT_EQ(kesmo::transfer::printConfirmations({"2026", "M", "PA", "000101", "000103"}),
              "Pagina troppo corta per le conferme d'ordine:;servono almeno 28 righe di stampa.");
    // Choosing the printer already creates a job, because the page height is known only then. The
    // refusal must come before that job is started.
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_FALSE(hl.prints().jobs()[0]->started);
    table::closeAll();
}

TEST_F(ConfirmationTest, CaptionsByKeyAndLanguage) {
    struct Case {
        std::string key, lang, text;
    } cases[] = {
        {"CONF_ORD", "IT", "Conferma d'ordine"},
        {"CONF_ORD", "DE", "Auftragsbestaetigung"},
        {"MODELLO", "US", "Style"},
        {"DEL", "GB", "of"},            // the whole key, not DELIVERY
        {"DELIV", "IT", "DELIV"},       // a key only begun is missing
        {"DATA", "DE", "DATA"},         // a missing key is itself, never DATA_PROP's text
        {"ZZZ", "IT", "ZZZ"},           // past the last key
        {"BLANK", "DE", ""},            // a text left blank
        {"BLANK", "US", ""},
        {"TOTALE", "FR", "Totale"},     // no such language: the Italian text
        {"TOTALE", "", "Totale"},
    };
    // Localize reads another table, so a known one is made current first. The loop checks after
    // every call that it is current again, whether the key was found or not.
    ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
    for (const Case& c : cases) {
        EXPECT_EQ(kesmo::transfer::Localize(c.key, c.lang), c.text) << c.key << " " << c.lang;
        EXPECT_EQ(table::current()->alias(), "Q_CLIENT");
    }
    EXPECT_EQ(kesmo::transfer::Localize(std::string("TOTALE")), "Totale");
    // Day and month differ, so the American order, month first, can be told from the British one.
    const base::Date d = base::Date::fromYmd(2017, 3, 5);
    struct DateCase {
        std::string lang, text;
    } dates[] = {{"IT", "05-03-2017"}, {"DE", "05.03.2017"}, {"GB", "05/03/2017"}, {"US", "03/05/2017"},
                 {"XX", base::Dtoc(d)}};
    for (const DateCase& c : dates) EXPECT_EQ(kesmo::transfer::Localize(d, c.lang), c.text) << c.lang;
    // An empty date keeps the separators of its language around blanks.
    EXPECT_EQ(kesmo::transfer::Localize(base::Date(), "DE"), "  .  .    ");
    // The tables must be closed before the file is removed, or the next call could still read the
    // captions from the open one.
    table::closeAll();
    std::filesystem::remove(dir_ / "KS_LANG.DBF");
    hl.answer(Answer::Ok);  // the table that is not there, told once
    EXPECT_EQ(kesmo::transfer::Localize(std::string("CONF_ORD"), "IT"), "CONF_ORD");
}

// Needs no fixture: the plan is worked out from the number of rows and the page height alone.
TEST(PagePlan, RowsPerPageEndOnEveryPageHeight) {
    using kesmo::transfer::pagePlan;
    struct Case {
        std::size_t rows;
        int maxRow;
        std::vector<int> plan;
    } cases[] = {
        {30, 52, {29, 1}},            // all fit, not with the closing block
        {20, 52, {20}},
        {100, 52, {32, 42, 26}},
        {114, 52, {32, 42, 39, 1}},
        {1, 52, {1}},
        {0, 52, {}},
    };
    // With 52 lines the first page takes up to 32 rows and a middle one 42. Of 100 rows, 26 remain
    // after 74 and fit above the closing block. Of 114, 40 remain, which would fit a middle page
    // but not one with the closing block, so 39 stay and 1 moves on with it.
    for (const Case& c : cases) EXPECT_EQ(pagePlan(c.rows, c.maxRow), c.plan) << c.rows << " on " << c.maxRow;
    // Short pages, down to none at all: every page takes a row, so the plan
    // ends and holds every row.
    for (int maxRow : {-5, 0, 10, 18, 19, 20, 21, 27}) {
        // The first page's 32 rows of 52 lines are twenty fewer than its height, so the heights 19
        // to 21 lie around the point where no room is left.
        const std::vector<int> plan = pagePlan(40, maxRow);
        int sum = 0;
        for (int n : plan) {
            EXPECT_GE(n, 1);
            sum += n;
        }
        // Together with the check on each page, this shows that no row is lost or planned twice.
        EXPECT_EQ(sum, 40) << maxRow;
    }
}
