// The technical sheet end to end over real tables (articles, movements, the
// stock recomputation), and its prints on the recording print service.
#include "masters/pr23_tech.hpp"

#include <filesystem>
#include <fstream>

#include "masters/master_fixture.hpp"
#include "masters/programs.hpp"
#include "masters/stock_figures.hpp"
#include "masters/stock_recompute.hpp"
#include "platform/headless/print_recorder.hpp"
#include "print/print_job.hpp"
#include "stock/ricagia.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

std::string code(const std::string& c) { return base::Padr(c, 20); }

void writeJpeg(const std::filesystem::path& p, unsigned char w, unsigned char h) {
    std::filesystem::create_directories(p.parent_path());
    const unsigned char b[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, h, 0x00, w, 0x03,
                               0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b), sizeof b);
}

} // namespace

class TechnicalSheetTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        makeTable("Q_TABE01", {{{"NDECIM", 2}}});
        makeTable("CATSTAT", {{{"CATEGOR", "MAC"}, {"DESCRIZ", "Macchine"}}});
        makeTable("MAGAZZ");
        makeTable("Q_ARTICO", {{{"COD_ART", "M1"}, {"DESCRIZ", "TORNIO"}, {"CATEGOR", "MAC"}, {"MARCA", "ACME"},
                                {"ORE", 1200}, {"PREZZO", 1500.0}},
                               {{"COD_ART", "M10"}, {"DESCRIZ", "FRESA"}, {"CATEGOR", "MAC"}},
                               {{"COD_ART", "X1"}, {"DESCRIZ", "ALTRO"}, {"CATEGOR", "ALT"}}});
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "1"}, {"COD_ART", "M1"}, {"QUANTIT", 2.0},
                                {"NMAG", "00"}},
                               {{"ANNOMAG", "2026"}, {"NUM_MAG", "2"}, {"COD_ART", "M1"}, {"QUANTIT", 12.5},
                                {"NMAG", "00"}},
                               {{"ANNOMAG", "2026"}, {"NUM_MAG", "3"}, {"COD_ART", "M10"}, {"QUANTIT", 7.0},
                                {"NMAG", "00"}}});
        testsupport::sumArticleStock();
        setPublic("sys_q_doc", "\\Q_DOC\\");
        masters::registerPrograms();
        masters::setStockRecompute([](std::string_view t, std::string_view c, bool a) { return stock::Ricagia(t, c, a); });
        event::hotKeys().bind(K_F11, [this](const Value&, const Value&, event::EventTarget*) {
            table::WorkArea* m = table::area("Q_MOVMAG");
            const std::uint32_t rec = m->recNo();
            int n = 0;
            for (m->goTop(); !m->eof(); m->skip(1)) ++n;
            m->goTo(rec);
            listed.push_back(n);
            return Value();
        });
    }
    void TearDown() override {
        event::hotKeys().unbind(K_F11);
        masters::setStockRecompute({});
        MasterTableTest::TearDown();
    }
    void run() {
        EXPECT_TRUE(masters::pr23_tech());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    Row article(const std::string& c) {
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "DESCRIZ", "GIACENZ", "ULT_MOV", "PRIMARI"}))
            if (r.at("COD_ART").text() == code(c)) return r;
        return {};
    }
    // An A4 printer "Ufficio" and the settings of a plain graphic job.
    void graphicPrinter() {
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        prn::PaperInfo paper{{2100, 2970}, 50, 50, 2050, 2920};
        hl.prints().addPrinter("Ufficio", paper);
    }
    std::vector<int> listed;
};

TEST_F(TechnicalSheetTest, NewArticlesAreAppendedKeptByPgDnAndGoneAgainOnEsc) {
    type("t1");
    keys({K_ENTER});
    type("tornio");
    keys({K_PGDN});
    type("t2");
    keys({K_ENTER, K_ESC});          // left unchanged: the new record goes again
    keys({K_ENTER});                 // a blank code opens nothing
    keys({K_ESC});
    run();
    const Row r = article("T1");
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(base::Trim(r.at("DESCRIZ").text()), "TORNIO");
    EXPECT_EQ(r.at("PRIMARI").text(), " ");
    EXPECT_TRUE(article("T2").empty());
    EXPECT_EQ(screenLog(), "Canc. COD_ART: " + code("T2") + "\r\nNuovo COD_ART: " + code("T2") +
                               "\r\nNuovo COD_ART: " + code("T1") + "\r\n");
}

TEST_F(TechnicalSheetTest, OpeningRecomputesTheStockListsOnlyItsMovementsAndDeletesTheRecordOnly) {
    // M1's figures left behind its movements, as a posting cut before its sum leaves them.
    ASSERT_EQ(table::use("Q_ARTICO", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::current()->goTop();
    for (const char* f : {"GIACENZ", "CARICHI", "QTA00"}) table::current()->fieldPut(f, 0.0);
    table::closeAll();
    type("m1");
    keys({K_ENTER, K_F11, K_ESC});   // M1's two movements, not M10's
    type("m10");
    keys({K_ENTER, K_F11, K_PGUP});
    hl.answer(Answer::Ok);           // "Confermi cancellazione Record?"
    keys({K_ESC});
    run();
    EXPECT_EQ(listed, (std::vector<int>{2, 1}));
    const Row m1 = article("M1");
    EXPECT_DOUBLE_EQ(m1.at("GIACENZ").number(), 14.5);
    EXPECT_EQ(m1.at("ULT_MOV").date(), base::Date::fromYmd(2026, 12, 19));
    EXPECT_TRUE(article("M10").empty());
    EXPECT_EQ(rowsOf("Q_MOVMAG", {"COD_ART"}).size(), 3u);  // the movements stay
    EXPECT_EQ(screenLog(), "Canc. COD_ART: " + code("M10") + "\r\nEdit  COD_ART: " + code("M10") +
                               "\r\nEdit  COD_ART: " + code("M1") + "\r\n");
}

// Another workstation holds the file lock and stores the same new code
// under it: once the lock is free, the code is found and not stored twice.
TEST_F(TechnicalSheetTest, ANewCodeStoredMeanwhileElsewhereIsToldNotDoubled) {
    table::closeAll();
    LockHolder other("Q_ARTICO", 0, [](table::WorkArea& w) {
        if (w.appendBlank()) w.fieldPut("COD_ART", "T9");
    });
    ASSERT_TRUE(other.locked());
    // The retry's waits take no key: the lock goes at the timer's first run,
    // the Esc that leaves the key phase comes at its second.
    int timer = 0, fired = 0;
    timer = event::SetTimer(1.5, [&] {
        if (++fired == 1) {
            other.release();
            return;
        }
        event::KillTimer(timer);
        hl.script(K_ESC);
    });
    type("t9");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Codice T9 gia' esistente\r\n(creato da un'altra postazione).");
    int t9 = 0;
    for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART"})) t9 += r.at("COD_ART").text() == code("T9");
    EXPECT_EQ(t9, 1);
    EXPECT_EQ(screenLog(), "");
}

TEST_F(TechnicalSheetTest, ViewOnlyCreatesNothingAndDeletesNothing) {
    setPublic("sys_liv", 3);
    type("nuovo");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    type("m1");
    keys({K_ENTER, K_PGUP, K_ESC});  // viewed: PgUp leaves it, deleting nothing
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Inserimento nuova voce:\r\nPrivilegi insufficienti.");
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 3u);
}

TEST_F(TechnicalSheetTest, F9PrintsTheListBlocksWithTheirPictures) {
    graphicPrinter();
    writeJpeg(dir_ / "Q_DOC" / "articoli" / "M1.jpg", 40, 20);
    keys({K_F9});
    keys({K_ENTER});
    type("l");                       // the last code below the first
    keys({K_ENTER, K_ENTER, K_ENTER});
    hl.answer(Answer::Ok);           // "Range codici errato"
    keys({K_ENTER});
    type("x1");
    keys({K_ENTER});
    type("mac");
    keys({K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC, K_ESC});
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Range codici errato");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    EXPECT_EQ(job.title, "stampa LISTA ");
    ASSERT_EQ(job.pages.size(), 1u);
    std::vector<std::string> texts;
    std::vector<window::Rect> pictures;
    for (const headless::DrawCall& c : job.pages[0]) {
        if (c.op == headless::Op::Text) texts.push_back(c.text);
        if (c.op == headless::Op::Bitmap) pictures.push_back(c.rect);
    }
    // M1 and M10 (category MAC), not X1.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Categoria"), 2);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "MAC - " + base::Padr("Macchine", 20)), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "TORNIO " + std::string(34, ' ')), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "     1500.00"), texts.end());  // "@K! 999999999.99"
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "ALTRO " + std::string(34, ' ')), texts.end());
    // Only M1 has a picture: 40 x 20 fitted into rows 1 to 15, columns 71 to
    // 88 (396 x 540), 396 x 198 with 171 above and below.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], (window::Rect{71 * 22.0, 2870 - 16 * 36.0 + 171, 18 * 22.0, 198}));
    // The first block as drawn: labels ending at column 12, values from 13,
    // on rows 2 to 14 of cells 22 x 36 on a page 2870 high; the second block 16 rows lower.
    std::vector<std::pair<std::string, window::Point>> drawn;
    for (const headless::DrawCall& c : job.pages[0])
        if (c.op == headless::Op::Text) drawn.emplace_back(c.text, c.points[0]);
    const std::vector<std::string> want{"Categoria", "MAC - " + base::Padr("Macchine", 20), "Marca",
                                        base::Padr("ACME", 20), "Modello", std::string(20, ' '), "Anno",
                                        std::string(4, ' '), "Ore", "      1200", "Descrizione",
                                        "TORNIO " + std::string(34, ' '), "Prezzo Euro", "     1500.00"};
    ASSERT_GE(drawn.size(), 2 * want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const double row = 2 + 2 * static_cast<double>(i / 2);
        const double col = i % 2 == 0 ? 12 : 13;
        EXPECT_EQ(drawn[i].first, want[i]) << i;
        EXPECT_EQ(drawn[i].second, (window::Point{col * 22, 2870 - row * 36})) << i;
        EXPECT_EQ(drawn[want.size() + i].second, (window::Point{col * 22, 2870 - (row + 16) * 36})) << i;
    }
}

TEST_F(TechnicalSheetTest, SheetsTakeAPagePerArticleWithTheTwoPicturesOfItsFolder) {
    graphicPrinter();
    writeJpeg(dir_ / "Q_DOC" / "articoli" / "M1.jpg", 40, 20);  // the list's picture only
    writeJpeg(dir_ / "Q_DOC" / "articoli" / "M10" / "S001.jpg", 40, 20);
    writeJpeg(dir_ / "Q_DOC" / "articoli" / "M10" / "S002.jpg", 20, 40);
    keys({K_F9, K_ENTER, K_ENTER});
    type("mac");                     // full: on to the kind of print
    type("s");
    keys({K_PGDN, K_ENTER});         // "S" alone is no choice: the pick list, on "SCHEDA"
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC, K_ESC});
    run();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    EXPECT_EQ(job.title, "stampa SCHEDA");
    ASSERT_EQ(job.pages.size(), 2u);
    std::vector<std::vector<window::Rect>> pictures(2);
    bool doubleHeight = false;
    for (std::size_t p = 0; p < 2; ++p)
        for (const headless::DrawCall& c : job.pages[p]) {
            if (c.op == headless::Op::Bitmap) pictures[p].push_back(c.rect);
            if (p == 1 && c.op == headless::Op::Text && c.text == code("M10")) doubleHeight = c.attrs.font.height == 72;
        }
    EXPECT_TRUE(pictures[0].empty());
    ASSERT_EQ(pictures[1].size(), 2u);
    // Side by side on the same rows, each centred in its rectangle.
    EXPECT_DOUBLE_EQ(pictures[1][0].y + pictures[1][0].h / 2, pictures[1][1].y + pictures[1][1].h / 2);
    EXPECT_LT(pictures[1][0].x + pictures[1][0].w, pictures[1][1].x);
    EXPECT_TRUE(doubleHeight);       // the code in double height
}
