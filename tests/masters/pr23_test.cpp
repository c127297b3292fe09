// The article master form end to end: keys through the event queue over real
// tables (articles, bills, price lists, order rows), the tables checked after.
#include "masters/pr23.hpp"

#include "masters/article_picture.hpp"
#include "masters/fine_art.hpp"
#include "platform/base/numbers.hpp"
#include "ui/table_access.hpp"

#include <filesystem>
#include <fstream>

#include "masters/master_fixture.hpp"
#include "masters/programs.hpp"
#include "masters/stock_figures.hpp"
#include "platform/get/read.hpp"
#include "platform/headless/recording_pres_space.hpp"
#include "platform/table/workspace.hpp"
#include "support/full_disk.hpp"
#include "support/temp_dir.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_fixture.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

std::string code(const std::string& c) { return base::Padr(c, 20); }

// A JPEG header of w x h pixels (32 x 16 unless told): enough for the picture's size.
void writeJpeg(const std::filesystem::path& p, int w = 32, int h = 16) {
    std::filesystem::create_directories(p.parent_path());
    const auto hi = [](int v) { return static_cast<unsigned char>(v >> 8); };
    const auto lo = [](int v) { return static_cast<unsigned char>(v & 0xFF); };
    const unsigned char b[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, hi(h), lo(h), hi(w), lo(w),
                               0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b), sizeof b);
}

} // namespace

TEST(ArticlePrices, Derivations) {
    using masters::ArticlePrices;
    struct Case {
        const char* what;
        void (*op)(ArticlePrices&);
        ArticlePrices in, out;
    } cases[] = {
        {"net 10 at 22%, 2 decimals", [](ArticlePrices& p) { masters::pr23_pzz(p, 22, 2); },
         {10, 0}, {10, 12.2}},
        {"12.20 back to 10", [](ArticlePrices& p) { masters::pr23_pzz2(p, 22, 2); }, {0, 12.2}, {10, 12.2}},
        {"no decimals round half away", [](ArticlePrices& p) { masters::pr23_pzz(p, 10, 0); }, {5, 0}, {5, 6}},
        {"cost from 100 less 50 and 10", masters::pr23_cst, {100, 0, 0, 0, 50, 10, 0}, {100, 0, 45, 0, 50, 10, 0}},
        {"a cost is kept", masters::pr23_cst, {100, 0, 7, 0, 50, 10, 0}, {100, 0, 7, 0, 50, 10, 0}},
        {"no discount: no cost", masters::pr23_cst, {100, 0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0, 0}},
        {"mark-up 100 on 45, the price with VAT follows", [](ArticlePrices& p) { masters::pr23_ric(p, 22, 2); },
         {1, 12.2, 45, 100}, {90, 109.8, 45, 100}},
        {"mark-up 0 changes nothing", [](ArticlePrices& p) { masters::pr23_ric(p, 22, 2); }, {1, 2, 45, 0},
         {1, 2, 45, 0}},
        {"cost 0 changes nothing", [](ArticlePrices& p) { masters::pr23_ric(p, 22, 2); }, {1, 2, 0, 30},
         {1, 2, 0, 30}},
    };
    for (const Case& c : cases) {
        ArticlePrices p = c.in;
        c.op(p);
        EXPECT_NEAR(p.prezzo, c.out.prezzo, 1e-9) << c.what;
        EXPECT_NEAR(p.prezzoi, c.out.prezzoi, 1e-9) << c.what;
        EXPECT_NEAR(p.costo, c.out.costo, 1e-9) << c.what;
    }
}

class Pr23Test : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        makeTable("Q_TABE01", {{{"NDECIM", 2}}});
        makeTable("Q_TABE03", {{{"COD_IVA", "22"}, {"DES_IVA", "Iva 22"}, {"ALI_IVA", 22}}});
        makeTable("Q_CLIENT", {{{"TIPO", "F"}, {"CODICE", "F1"}, {"RAG_SOC", "Fornitore uno"}}});
        makeTable("CATSTAT");
        makeTable("Q_ARTICO", {{{"COD_ART", "P"}, {"DESCRIZ", "PRODOTTO"}, {"PRIMARI", "N"}, {"GIACENZ", 3.0},
                                {"PREZZO", 5.0}},
                               {{"COD_ART", "D"}, {"DESCRIZ", "DA CANCELLARE"}},
                               {{"COD_ART", "X"}, {"DESCRIZ", "ALTRO"}}});
        makeTable("Q_DIBASE", {{{"COD_ART", "C3"}, {"COD_ART1", "C4"}, {"CONSUM", 1.0}, {"COMPOSIT", "C"}},
                               {{"COD_ART", "C4"}, {"COD_ART1", "P"}, {"CONSUM", 1.0}, {"COMPOSIT", "E"}},
                               {{"COD_ART", "D"}, {"COD_ART1", "X"}, {"CONSUM", 1.0}, {"COMPOSIT", "E"}},
                               {{"COD_ART", "X"}, {"COD_ART1", "D"}, {"CONSUM", 1.0}, {"COMPOSIT", "E"}}});
        makeTable("LISTINI", {{{"TIPO", "C"}, {"CODICE", "1"}, {"COD_ART", "D"}, {"PREZZO", 1.0}},
                              {{"TIPO", "C"}, {"CODICE", "2"}, {"COD_ART", "D"}, {"PREZZO", 2.0}},
                              {{"TIPO", "C"}, {"CODICE", "1"}, {"COD_ART", "X"}, {"PREZZO", 3.0}}});
        makeTable("Q_RIORD", {{{"ANNOORD", "2026"}, {"ORDINE", "1"}, {"TIPOREG", "A"}, {"COD_ART", "P"},
                               {"QTAORD", 4.0}, {"STATUS", " "}}});
        makeTable("ORDRIG");
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "1"}, {"COD_ART", "P"}, {"QUANTIT", 3.0}}});
        testsupport::sumArticleStock();
        setPublic("sys_q_doc", "\\Q_DOC\\");
        // F11 inside a read: what the edit form holds and drew.
        event::hotKeys().bind(K_F11, [this](const Value&, const Value&, event::EventTarget*) {
            for (const auto& g : ui::Getlist())
                if (g->name() == "impegna") shownImpegna.push_back(g->varGet().number());
            pictures.push_back(0);
            for (const auto& c : drawn().callsOf(headless::Op::Bitmap))
                if (c.text.find("articoli") != std::string::npos) pictures.back() += 1;
            bool missing = false;
            for (const auto& c : drawn().callsOf(headless::Op::Text))
                if (c.text == "IMMAGINE NON TROVATA") missing = true;
            missingTexts.push_back(missing);
            drawn().clearCalls();
            return Value();
        });
    }
    void TearDown() override {
        event::hotKeys().unbind(K_F11);
        MasterTableTest::TearDown();
    }
    void run() {
        masters::pr23();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    void enters(int n) {
        for (int i = 0; i < n; ++i) hl.script(K_ENTER);
    }
    Row article(const std::string& c) {
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "DESCRIZ", "PREZZO", "PREZZOI", "COSTO", "RICARICO",
                                                "SCONTO3", "SCONTO4", "PRIMARI", "ULT_MOV", "COD_IVA", "GIACENZ"}))
            if (r.at("COD_ART").text() == code(c)) return r;
        return {};
    }
    std::vector<std::string> bill() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_DIBASE", {"COD_ART", "COD_ART1", "CONSUM", "COMPOSIT"}))
            out.push_back(base::Trim(r.at("COD_ART").text()) + ">" + base::Trim(r.at("COD_ART1").text()) + " " +
                          base::Str(r.at("CONSUM").number(), 5, 1) + r.at("COMPOSIT").text());
        return out;
    }
    std::vector<double> shownImpegna;
    std::vector<int> pictures;
    std::vector<bool> missingTexts;
};

TEST_F(Pr23Test, ANewArticleDerivesItsPricesAndIsAppendedOnlyWhenSaved) {
    type("n1");
    keys({K_ENTER});
    keys({K_F11});          // "Creazione" form: nothing in the order rows
    keys({K_ENTER});        // Lista di Carico
    type("vite");
    enters(8);              // description, second line, technical data, unit, minimum stock
    type("22");
    keys({K_ENTER});        // VAT code
    type("10");
    keys({K_ENTER});        // net 10: with VAT 12.20
    keys({K_ENTER});        // and back: 10
    enters(6);              // supplier, account, three sales discounts, commission
    type("50");
    keys({K_ENTER});
    type("10");
    keys({K_ENTER, K_ENTER});  // third discount: cost 10 less 50% less 10% = 4.50
    keys({K_ENTER, K_ENTER});  // category, cost
    type("100");
    keys({K_ENTER});        // mark-up 100: net 9, with VAT 10.98
    keys({K_PGDN, K_ESC});
    run();
    const Row r = article("N1");
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(base::Trim(r.at("DESCRIZ").text()), "VITE");
    EXPECT_EQ(r.at("COD_IVA").text(), "22 ");
    EXPECT_DOUBLE_EQ(r.at("PREZZO").number(), 9);
    EXPECT_DOUBLE_EQ(r.at("PREZZOI").number(), 10.98);
    EXPECT_DOUBLE_EQ(r.at("COSTO").number(), 4.5);
    EXPECT_DOUBLE_EQ(r.at("RICARICO").number(), 100);
    EXPECT_EQ(r.at("PRIMARI").text(), "N");
    EXPECT_TRUE(r.at("ULT_MOV").date().empty());  // shown as the working date, never saved
    EXPECT_EQ(shownImpegna, std::vector<double>{0});
    EXPECT_EQ(missingTexts, std::vector<bool>{true});
    EXPECT_EQ(pictures, std::vector<int>{0});
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(logFileRows(), 0u);
}

// The net price worked out from a price with VAT is drawn at once, not only
// stored; a discount over 100 is refused with a word.
TEST_F(Pr23Test, TheNetPriceIsDrawnAgainAtOnceAndADiscountOver100IsRefused) {
    std::vector<std::string> shown;
    event::hotKeys().bind(K_F12, [&shown](const Value&, const Value&, event::EventTarget*) {
        for (const auto& g : ui::Getlist())
            if (g->name() == "prezzo" || g->name() == "prezzoi") shown.push_back(base::Alltrim(g->buffer()));
        return Value();
    });
    type("P");
    keys({K_ENTER});
    enters(9);              // to the VAT code
    type("22");
    keys({K_ENTER, K_ENTER});  // the net price 5 kept: with VAT 6.10
    keys({K_F12});
    type("12.21");
    keys({K_ENTER});        // with VAT 12.21: net 10.01
    keys({K_F12});
    enters(2);              // supplier, account
    type("123");
    keys({K_ENTER});        // refused: the first sales discount keeps the focus
    hl.answer(Answer::Ok);
    type("100");
    keys({K_ENTER, K_PGDN, K_ESC});
    run();
    event::hotKeys().unbind(K_F12);
    EXPECT_EQ(shown, (std::vector<std::string>{"5.00", "6.10", "10.01", "12.21"}));
    const Row r = article("P");
    EXPECT_DOUBLE_EQ(r.at("PREZZO").number(), 10.01);
    EXPECT_DOUBLE_EQ(r.at("PREZZOI").number(), 12.21);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Percentuale");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Valore 123.00 non ammesso:\r\nuna percentuale non puo' superare 100.");
    EXPECT_EQ(rowsOf("Q_ARTICO", {"SCONTO"})[0].at("SCONTO").number(), 100);
}

// The card's figures that are never below 0 (weight, minimum stock, the
// commission, cost, markup, least billable amount): -5 typed in each is
// refused with its word at the Return, the field kept for the figure typed
// next. Each figure is told as its field shows it (the prices in the firm's
// decimals).
TEST_F(Pr23Test, NegativeFiguresOfTheCardAreRefusedWithAWord) {
    type("n2");
    keys({K_ENTER, K_ENTER});   // to the description
    enters(5);                  // second line, technical data: the weight
    const auto refused = [this](const char* typed, const char* retyped) {
        type(typed);
        keys({K_ENTER});
        hl.answer(Answer::Ok);
        type(retyped);
        keys({K_ENTER});
    };
    refused("-5", "2");         // weight
    keys({K_ENTER});            // unit
    refused("-1", "3");         // minimum stock
    type("22");
    keys({K_ENTER});            // VAT code
    type("10");
    enters(2);                  // the prices
    enters(5);                  // supplier, account, three sales discounts
    refused("-5", "4");         // commission
    enters(4);                  // purchase discounts, category
    refused("-1", "4");         // cost
    refused("-57", "100");      // markup
    refused("-1", "1");         // least billable
    keys({K_PGDN, K_ESC});
    run();
    std::vector<double> stored;
    for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "PESO", "SCOMIN", "PROVVI", "COSTO", "RICARICO", "MINFATT"}))
        if (r.at("COD_ART").text() == code("N2"))
            for (const char* f : {"PESO", "SCOMIN", "PROVVI", "COSTO", "RICARICO", "MINFATT"})
                stored.push_back(r.at(f).number());
    EXPECT_EQ(stored, (std::vector<double>{2, 3, 4, 4, 100, 1}));
    std::vector<std::string> words;
    for (const auto& b : hl.messageBoxes()) words.push_back(b.title + ": " + b.text);
    const std::string negative = "Valore non ammesso: Valore %s non ammesso:\r\nil valore non puo' essere negativo.";
    const auto told = [&negative](const std::string& v) { return base::Strtran(negative, "%s", v); };
    EXPECT_EQ(words, (std::vector<std::string>{
                         told("-5.000"), told("-1.000"),
                         "Percentuale: Valore -5.00 non ammesso:\r\nuna percentuale non puo' essere negativa.",
                         told("-1.00"), told("-57.00"), told("-1.00")}));
}

TEST_F(Pr23Test, EscWritesNothingPgDnSavesTheCommittedFigureIsNeverSaved) {
    type("P");
    keys({K_ENTER, K_ENTER});
    type("cambiata");
    keys({K_F11, K_ESC});          // left: nothing written, the lock released
    type("P");
    keys({K_ENTER, K_ENTER});
    type("nuova");
    enters(26);                    // down to "Impegnato"
    type("77");
    keys({K_PGDN});                // PgDn on it: the list of its open rows first
    keys({K_ESC});                 // out of the list: the article is saved
    keys({K_ESC});
    run();
    const Row r = article("P");
    EXPECT_EQ(base::Trim(r.at("DESCRIZ").text()), "NUOVATTO");  // typed over "PRODOTTO"
    EXPECT_DOUBLE_EQ(r.at("GIACENZ").number(), 3);
    EXPECT_EQ(shownImpegna, std::vector<double>{4});  // the open customer-order row
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 3u);
}

// A disk full when a new article is saved: the box names the table, the form
// comes back with the description typed, ERROR.LOG is told, and the article
// is stored once when saved again with room on the disk.
TEST_F(Pr23Test, AFullDiskKeepsTheNewArticleOnItsFormUntilItCanBeSaved) {
    table::closeAll();
    auto disk = std::make_shared<testsupport::FullDisk>();
    table::setFileSystem(disk);
    disk->fill();
    std::string shown;
    event::hotKeys().bind(K_F12, [&](const Value&, const Value&, event::EventTarget*) {
        for (const auto& g : ui::Getlist())
            if (g->name() == "descriz") shown = base::Trim(g->varGet().text());
        disk->free();
        return Value();
    });
    type("n1");
    keys({K_ENTER, K_ENTER});
    type("vite");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_F12, K_PGDN, K_ESC});
    run();
    table::setFileSystem(nullptr);
    event::hotKeys().unbind(K_F12);
    EXPECT_GT(disk->refused(), 0);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Spazio su disco");
    EXPECT_NE(hl.messageBoxes()[0].text.find("l'archivio Q_ARTICO non puo' essere scritto."), std::string::npos);
    EXPECT_EQ(shown, "VITE");
    EXPECT_NE(testsupport::readFile(dir_.path() / "ERROR.LOG").find("Spazio su disco esaurito"), std::string::npos);
    EXPECT_EQ(base::Trim(article("N1").at("DESCRIZ").text()), "VITE");
    EXPECT_EQ(rowsInFileOrder("Q_ARTICO", {"COD_ART"}).size(), 4u);
}

// The code is sought again under the table's file lock when the new article
// is saved: stored meanwhile at another workstation, it is not stored twice,
// the clerk is told and the other workstation's record is left as it is.
TEST_F(Pr23Test, ANewArticleStoredMeanwhileAtAnotherWorkstationIsToldNotStoredTwice) {
    table::closeAll();
    bool stored = false;
    event::hotKeys().bind(K_F12, [&](const Value&, const Value&, event::EventTarget*) {
        stored = testsupport::appendElsewhere("Q_ARTICO", [](table::WorkArea& w) {
            w.fieldPut("COD_ART", Value(code("N1")));
            w.fieldPut("DESCRIZ", Value("ALTRA"));
        });
        return Value();
    });
    type("n1");
    keys({K_ENTER, K_ENTER});
    type("vite");
    keys({K_F12, K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_ESC, K_ESC});
    run();
    event::hotKeys().unbind(K_F12);
    ASSERT_TRUE(stored);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "L'articolo N1 e' stato creato nel frattempo da un altro utente.\r\nI dati non sono stati salvati.");
    int n1 = 0;
    for (const Row& r : rowsInFileOrder("Q_ARTICO", {"COD_ART", "DESCRIZ"}))
        if (r.at("COD_ART").text() == code("N1")) {
            ++n1;
            EXPECT_EQ(base::Trim(r.at("DESCRIZ").text()), "ALTRA");
        }
    EXPECT_EQ(n1, 1);
}

TEST_F(Pr23Test, PicturesFromTheCodesFileOrItsFolderAndTheTextWhenMissing) {
    writeJpeg(dir_ / "Q_DOC" / "articoli" / "P.jpg");
    writeJpeg(dir_ / "Q_DOC" / "articoli" / "X" / "001.jpg");
    writeJpeg(dir_ / "Q_DOC" / "articoli" / "D" / "002.jpg");  // a folder without 001: no picture
    for (const char* c : {"P", "X", "D"}) {
        type(c);
        keys({K_ENTER, K_F11, K_ESC});
    }
    keys({K_ESC});
    run();
    EXPECT_EQ(pictures, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(masters::GLoadArt("X")->size().w, 32);
    EXPECT_FALSE(masters::GLoadArt("P", "002"));
    EXPECT_FALSE(masters::GLoadArt("..\\..\\etc"));
}

TEST_F(Pr23Test, PictureFitsThePageCentredAndFillsTheWindow) {
    writeJpeg(dir_ / "Q_DOC" / "articoli" / "ABC" / "S002.jpg", 400, 200);
    const auto bmp = masters::GLoadArt("ABC   ", "002", "S");
    ASSERT_TRUE(bmp);
    EXPECT_FALSE(masters::GLoadArt("ABC", "003", "S"));
    EXPECT_FALSE(masters::GLoadArt("ABC"));  // the folder without 001
    // 20 x 10 cells of 25 x 42: 500 x 250 with 85 above and below.
    headless::RecordingPresSpace page({2100, 2970});
    ui::setSysOPS(&page);
    setPublic("sys_larg", 25.0);
    setPublic("sys_alt", 42.0);
    EXPECT_TRUE(masters::GDraw(bmp, 5, 2, 14, 21));
    EXPECT_TRUE(masters::GDraw(std::nullopt, 5, 2, 14, 21));
    auto calls = page.callsOf(headless::Op::Bitmap);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect, (window::Rect{50, 2970 - 15 * 42 + 85, 500, 250}));
    ui::setSysOPS(nullptr);
    // In a window it is stretched over the whole rectangle.
    ui::GForm("F", 20, 60, "C");
    EXPECT_TRUE(masters::GDraw(bmp, 5, 2, 14, 21));
    calls = drawn().callsOf(headless::Op::Bitmap);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect, ui::currentForm()->cellRect(5, 2, 10, 20));
    EXPECT_EQ(calls[0].fit, window::BitmapFit::Stretch);
    ui::GForm();
}

TEST_F(Pr23Test, BillOfMaterialsFromTheBaseFlagRefusesTheArticleAsItsOwnComponent) {
    // One-character fields are left as soon as they are typed in.
    type("P");
    keys({K_ENTER});
    enters(28);                        // leaving "Impegnato" lists P's open order row
    keys({K_ESC, K_ENTER});            // out of the list, on to "Cod.Base (S/N)"
    type("S");                         // the editor opens
    type("c1");
    keys({K_ENTER, K_ENTER});          // new component: yes
    type("2");
    keys({K_ENTER, K_ENTER});          // consumption 2, elementary
    type("c1");
    keys({K_ENTER});
    type("S");                         // already there: deleted
    type("c2");
    keys({K_ENTER, K_ENTER});
    type("3");
    keys({K_ENTER, K_ESC});            // Esc on the kind: nothing added
    type("p");
    keys({K_ENTER, K_ENTER});          // itself: refused
    hl.answer(Answer::Ok);
    type("c3");
    keys({K_ENTER, K_ENTER});
    type("1");
    keys({K_ENTER});
    type("C");                         // C3 holds C4, which holds P: refused
    hl.answer(Answer::Ok);
    type("c5");
    keys({K_ENTER, K_ENTER});
    type("1.5");
    keys({K_ENTER, K_ENTER});
    keys({K_ENTER});                   // empty code: the article form again, with "S"
    keys({K_PGDN, K_ESC});
    run();
    EXPECT_EQ(article("P").at("PRIMARI").text(), "S");
    const auto rows = bill();
    EXPECT_EQ(rows, (std::vector<std::string>{"C3>C4   1.0C", "C4>P   1.0E", "D>X   1.0E", "X>D   1.0E",
                                              "P>C5   1.5E"}));
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Un articolo non puo' essere componente di se stesso.\r\nComponente non inserito.");
    EXPECT_EQ(hl.messageBoxes()[1].text,
              "Il componente C3 contiene l'articolo P\r\nnella propria distinta base.\r\nComponente non inserito.");
}

TEST_F(Pr23Test, ComponentsOfANewArticleLeftUnsavedGoAgain) {
    type("N2");
    keys({K_ENTER});
    enters(29);
    type("S");
    type("X");
    keys({K_ENTER, K_ENTER});
    type("1");
    keys({K_ENTER, K_ENTER});
    keys({K_ESC});                     // the editor's exit: the article is left unsaved
    keys({K_ESC});
    run();
    EXPECT_TRUE(article("N2").empty());
    EXPECT_EQ(bill().size(), 4u);      // the row added for N2 is gone again
}

TEST_F(Pr23Test, DeleteTakesItsLocksFirstAndDeletesAllOrNothing) {
    {
        LockHolder other("LISTINI", 0);  // another workstation holds the price lists
        ASSERT_TRUE(other.locked());
        type("D");
        keys({K_ENTER, K_PGUP});
        hl.answer(Answer::Yes);          // "Confermi cancellazione"
        keys({K_ESC});                   // gives the lock retries up
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        keys({K_ESC});
        run();
    }
    EXPECT_FALSE(article("D").empty());
    EXPECT_EQ(bill().size(), 4u);
    EXPECT_EQ(rowsOf("LISTINI", {"COD_ART"}).size(), 3u);
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[2].text,
              "Distinta base o listini in uso da altro utente.\r\nL'articolo D non e' stato cancellato.");
    {
        LockHolder check("Q_DIBASE", 0);  // every lock was given back
        EXPECT_TRUE(check.locked());
    }

    type("D");
    keys({K_ENTER, K_PGUP});
    hl.answer(Answer::No);               // not confirmed: nothing deleted
    type("D");
    keys({K_ENTER, K_PGUP});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    run();
    EXPECT_TRUE(article("D").empty());
    EXPECT_EQ(bill(), (std::vector<std::string>{"C3>C4   1.0C", "C4>P   1.0E", "X>D   1.0E"}));
    const auto prices = rowsOf("LISTINI", {"COD_ART"});
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].at("COD_ART").text(), code("X"));
    LockHolder check("LISTINI", 0);
    EXPECT_TRUE(check.locked());
}

TEST_F(Pr23Test, ViewOnlyLevelShowsTheArticleAndWritesNothing) {
    setPublic("sys_liv", 3);
    type("P");
    keys({K_ENTER, K_PGDN, K_PGUP, K_ESC, K_ESC});
    run();
    EXPECT_FALSE(article("P").empty());
    EXPECT_EQ(base::Trim(article("P").at("DESCRIZ").text()), "PRODOTTO");
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(Pr23Test, KeyFormLookupAndListsThenEscWithACodeLocksItAndLeaves) {
    masters::registerPrograms();
    keys({K_F4, K_DOWN, K_ENTER});   // the lookup by code: D, then P
    keys({K_ENTER, K_F11, K_ESC});   // P opened and left
    keys({K_F9, K_ESC});             // the article lists, left at once
    keys({K_ESC});                   // after the lists: the key form again
    type("X");
    keys({K_F9, K_ESC, K_ESC});      // with a code: looked up, then the program ends
    masters::pr23();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(shownImpegna, std::vector<double>{4});
    table::WorkArea* a = table::area("Q_ARTICO");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->lockList().size(), 1u);  // until the menu closes the tables
    a->goTo(a->lockList()[0]);
    EXPECT_EQ(a->fieldGet("COD_ART").text(), code("X"));
}

class Pr23OrdersTest : public Pr23Test {};

TEST_F(Pr23OrdersTest, OpenRowsListOnlyWhenThereAreAndPutTheTableBack) {
    appendRows("Q_RIORD", {{{"ANNOORD", "2026"}, {"ORDINE", "2"}, {"TIPOREG", "A"}, {"COD_ART", "X"},
                            {"QTAORD", 1.0}, {"STATUS", "E"}}});
    testsupport::leavesBrokenBooks("a row marked delivered that still holds a quantity, as data of older years may: "
                                   "the list leaves it out",
                                   "ordine cliente 2026/2      riga 0: stato 'E' ma resta da evadere 1.00");
    std::vector<std::string> titles;
    event::hotKeys().bind(K_F12, [&titles](const Value&, const Value&, event::EventTarget*) {
        titles.push_back(ui::topForm()->title());
        return Value();
    });
    keys({K_F12, K_ESC});
    ui::GSelect("Q_RIORD");
    table::current()->setOrder(2);
    EXPECT_TRUE(masters::pr23_imp(code("P")));
    EXPECT_TRUE(masters::pr23_imp(code("X")));   // delivered only: no form
    EXPECT_TRUE(masters::pr23_ord(code("P")));   // no supplier rows
    event::hotKeys().unbind(K_F12);
    EXPECT_EQ(titles, std::vector<std::string>{"Lista Impegno Ordini"});
    EXPECT_EQ(table::current()->alias(), "Q_ARTICO");
    EXPECT_EQ(table::area("Q_RIORD")->order(), 2);
    EXPECT_EQ(table::area("Q_RIORD")->filter(), nullptr);
    EXPECT_EQ(hl.scripted(), 0u);
}
