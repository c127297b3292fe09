// The table listing on the graphic page, the company heading, text templates
// and the viewer of the user's print file.
#include <gtest/gtest.h>

#include "dictionary/z_stru.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/mle.hpp"
#include "ui/form_stack.hpp"
#include "print/dbf2xpr.hpp"
#include "print/heading.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "print_fixture.hpp"

using namespace print;

class ListingTest : public PrintTest {
protected:
    ListingTest() {
        graphicJob(3);
        addPrinter();
    }
    // ARTICOLI with n rows: CODICE "A001" ..., DESCR, PREZZO i * 1.5.
    void makeArticles(int n) {
        ASSERT_TRUE(table::create("ARTICOLI", {{"CODICE", 'C', 8, 0}, {"DESCR", 'C', 20, 0}, {"PREZZO", 'N', 10, 2}}));
        ASSERT_EQ(table::use("ARTICOLI"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CODICE", "A" + std::to_string(1000 + i).substr(1));
            w.fieldPut("DESCR", "Articolo " + std::to_string(i));
            w.fieldPut("PREZZO", i * 1.5);
        }
        w.unlock();
    }
    // Opens the job with 10 rows a page (5 rows of records).
    void open() {
        hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
        ASSERT_TRUE(Stampa_ON("Lista"));
        put("prn_maxrow", 10);
    }
    static std::vector<headless::DrawCall> texts(const std::vector<headless::DrawCall>& page) {
        std::vector<headless::DrawCall> out;
        for (const auto& c : page)
            if (c.op == headless::Op::Text) out.push_back(c);
        return out;
    }
    static const headless::DrawCall* find(const std::vector<headless::DrawCall>& page, const std::string& s) {
        for (const auto& c : page)
            if (c.op == headless::Op::Text && c.text == s) return &c;
        return nullptr;
    }
    static double row(const headless::DrawCall& c) { return (2870 - c.points[0].y) / 42; }
};

TEST_F(ListingTest, RowsSplitIntoPagesWithPageNumbersFollowMarksAndTheClosingLine) {
    struct Case {
        int rows, pages;
        double closingRow;
    } cases[] = {{0, 1, 6.5}, {3, 1, 7.5}, {5, 1, 9.5}, {6, 2, 5.5}, {10, 2, 9.5}};
    for (const Case& c : cases) {
        hl.prints().clearJobs();
        makeArticles(c.rows);
        table::current()->goTo(2);
        open();
        ASSERT_TRUE(DBF2XPR());
        EXPECT_EQ(table::current()->recNo(), c.rows >= 2 ? 2u : static_cast<unsigned>(c.rows + 1));
        Stampa_OFF();
        table::closeAll();

        const headless::PrintedJob& job = *hl.prints().jobs().at(0);
        ASSERT_EQ(job.pages.size(), static_cast<std::size_t>(c.pages)) << c.rows;
        for (int p = 0; p < c.pages; ++p) {
            const auto& page = job.pages[static_cast<std::size_t>(p)];
            const bool more = p + 1 < c.pages;
            EXPECT_EQ(find(page, "segue ->") != nullptr, more) << c.rows;
            const std::string title = "Stampa Archivio ARTICOLI  Pag. " + std::to_string(p + 1) + "/" + std::to_string(c.pages);
            EXPECT_EQ(find(page, title) != nullptr, c.rows > 0) << title;
        }
        const auto& last = job.pages.back();
        const headless::DrawCall* closing = find(last, "Totale item: " + std::to_string(c.rows));
        ASSERT_NE(closing, nullptr) << c.rows;
        EXPECT_DOUBLE_EQ(row(*closing), c.closingRow) << c.rows;
        EXPECT_EQ(closing->attrs.halign, window::HAlign::Right);
        if (const headless::DrawCall* follow = find(job.pages[0], "segue ->")) {
            EXPECT_DOUBLE_EQ(row(*follow), 9.5);
        }
    }
}

TEST_F(ListingTest, ColumnsTakeTheirWidthFromTheCurrentRecordAndAlignByType) {
    makeArticles(6);
    table::current()->goTop();
    open();
    Dbf2XprArgs args;
    args.aCampi = {"CODICE", "DESCR", "PREZZO"};
    args.aTesta = {"Codice", "Descrizione", "Prezzo"};
    args.bFor = [] { return table::current()->fieldGet("PREZZO").number() > 2; };
    args.nSum = 3;
    ASSERT_TRUE(DBF2XPR(args));
    Stampa_OFF();
    const headless::PrintedJob& job = *hl.prints().jobs().at(0);
    ASSERT_EQ(job.pages.size(), 1u);
    const auto& page = job.pages[0];
    // Boundaries 0, 10 (8-character code), 32 (20-character description, blanks kept) ...
    const headless::DrawCall* code = find(page, "A002    ");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->points[0].x, 1 * 25);
    EXPECT_DOUBLE_EQ(row(*code), 4);
    EXPECT_EQ(code->attrs.font.family, "Lucida Console");
    const headless::DrawCall* head = find(page, "Descrizione");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->points[0].x, 21 * 25);
    EXPECT_EQ(head->attrs.halign, window::HAlign::Center);
    EXPECT_DOUBLE_EQ(row(*head), 2.75);
    // ... and the number ends one column before the last boundary.
    std::vector<headless::DrawCall> t = texts(page);
    auto price = std::find_if(t.begin(), t.end(), [](const auto& c) { return c.attrs.halign == window::HAlign::Right && row(c) == 4; });
    ASSERT_NE(price, t.end());
    const double last = (price->points[0].x / 25) + 1;
    // Five rows pass the condition: 3 + 4.5 + 6 + 7.5 + 9 = 30.
    EXPECT_NE(find(page, "Totale Prezzo su 5 item: 30"), nullptr);
    const headless::DrawCall* closing = find(page, "Totale Prezzo su 5 item: 30");
    EXPECT_EQ(closing->points[0].x, (last - 1) * 25);

    // The bands: the heading band and alternate rows filled in the page colours.
    int lightRows = 0, heading = 0;
    for (const auto& c : page) {
        if (c.op != headless::Op::Box || c.fill == window::FillMode::Outline) continue;
        if (c.attrs.fillColor == window::Color::index(18)) ++lightRows;
        if (c.attrs.fillColor == window::Color::index(17)) ++heading;
    }
    EXPECT_EQ(lightRows, 2);  // rows 1 and 3 of the five (0-based last row 4)
    EXPECT_GE(heading, 2);    // heading band and totals band
}

TEST_F(ListingTest, TheCompanyHeadingPrintsFieldsTheRecordLacksEmpty) {
    ASSERT_TRUE(table::create("Q_TABE01", dict::engineFields("Q_TABE01")));
    ASSERT_EQ(table::use("Q_TABE01"), table::OpenResult::Ok);
    ASSERT_TRUE(table::current()->appendBlank());
    table::current()->fieldPut("DES_DIT", "Rossi Srl");
    table::current()->fieldPut("VIA", "Via Roma 1");
    table::current()->fieldPut("COMUNE", "Milano");
    table::current()->fieldPut("PROV", "MI");
    table::current()->unlock();
    open();
    ASSERT_TRUE(st_intestaz());
    Stampa_OFF();
    std::vector<headless::DrawCall> t = texts(hl.prints().jobs().at(0)->pages[0]);
    ASSERT_EQ(t.size(), 5u);
    const std::vector<std::string> want{"ISTITUTO VARMOLE", "Rossi Srl", "Via Roma 1 -  Milano (MI)", "TEL:   FAX: ", "Email: "};
    const double rows[] = {1, 2, 2.75, 3.5, 4.25};
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].text, want[i]);
        EXPECT_DOUBLE_EQ(row(t[i]), rows[i]);
        EXPECT_EQ(t[i].points[0].x, 40 * 25);  // centred on the middle column (80 / 2)
        EXPECT_EQ(t[i].attrs.font.family, "Times New Roman");
        EXPECT_EQ(t[i].attrs.font.height, i < 2 ? 42 : 0.75 * 42);
    }
}

TEST_F(ListingTest, TemplatesFillTheirBracketedFields) {
    const std::string tpl = "   [     ] - [                            ]   - Qta [    ]";
    struct Case {
        base::Value testo, items, picts;
        std::string want;
    } cases[] = {
        {tpl, base::Array{std::string("A1"), std::string("Bulloni zincati"), 12},
         base::Array{std::string(""), std::string(""), std::string("9999")},
         "   A1      - " + base::Padr("Bulloni zincati", 30) + "   - Qta   12  "},
        {tpl, base::Array{std::string("CODICE-LUNGO")}, {},
         "   CODICE- - [                            ]   - Qta [    ]"},
        // One picture text serves the first value only; 2 without one is STR's ten characters, cut.
        {std::string("[  ]|[  ]"), base::Array{1, 2, 3}, std::string("9"), "1   |    "},
        {std::string("senza campi"), std::string("x"), {}, "senza campi"},
        // The "[" of a value starts the next field.
        {std::string("[   ][   ]"), base::Array{std::string("a[b"), std::string("c")}, {}, "ac        "},
        {std::string("[        ]"), 123456, std::string("@K 999,999"), "123,456   "},
        {{}, std::string("x"), {}, "DATI MANCANTI"},
        {std::string("[ ]"), {}, {}, "[ ]"},
    };
    for (const Case& c : cases) EXPECT_EQ(GText(c.testo, c.items, c.picts), c.want) << c.want;
    EXPECT_EQ(GText(tpl, base::Array{std::string("A1"), std::string("x"), 1}).size(), 58u);
}

TEST_F(ListingTest, TheViewerShowsTheUsersPrintFileWithoutWaiting) {
    hl.answer(window::Answer::Ok);
    pr73();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Non ci sono stampe");
    EXPECT_TRUE(launcher.calls.empty());

    testsupport::writeFile(dir_ / "FILE007.TXT", "stampa");
    pr73();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv, (std::vector<std::string>{"xdg-open", testsupport::handedFile("FILE007.TXT").string()}));
    EXPECT_EQ(launcher.calls[0].wait, devices::Wait::No);

    // Neither the setting's viewer nor the desktop's opener can be started:
    // the program's own window shows the file, read-only; no failure is told.
    macro::setPublic("sys_viewer", "visore-assente --nuovo");
    launcher.result = {false, -1};
    testsupport::writeFile(dir_ / "FILE007.TXT", "RIGA 1\r\nRIGA 2 \x85\r\n\f");
    std::string title, shown;
    bool editable = true;
    // Events above the keys reach the read whatever part has the keyboard
    // (here the text); they look at the window and leave it as "exit" does.
    constexpr int kLook = event::E_FIRST + 0x7001, kExit = event::E_FIRST + 0x7004;
    event::boundEvents().bind(kExit, [](const base::Value&, const base::Value&, event::EventTarget*) {
        event::PostAppEvent(event::K_ESC);
        return base::Value();
    });
    event::boundEvents().bind(kLook, [&](const base::Value&, const base::Value&, event::EventTarget*) {
        title = ui::topForm()->title();
        for (const auto& w : ui::topForm()->children())
            if (w->kind() == window::Kind::Mle) {
                shown = static_cast<window::Mle&>(*w).text();
                editable = static_cast<window::Mle&>(*w).editable();
            }
        return base::Value();
    });
    hl.script(kLook);
    hl.script(kExit);
    pr73();
    ASSERT_EQ(launcher.calls.size(), 3u);
    EXPECT_EQ(launcher.calls[1].argv,
              (std::vector<std::string>{"visore-assente", "--nuovo", testsupport::handedFile("FILE007.TXT").string()}));
    EXPECT_EQ(launcher.calls[2].argv.front(), "xdg-open");
    EXPECT_EQ(title, "FILE007.TXT - Visualizza stampe");
    EXPECT_EQ(shown, "RIGA 1\r\nRIGA 2 \x85\r\n\f");
    EXPECT_FALSE(editable);
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(file("FILE007.TXT"), "RIGA 1\r\nRIGA 2 \x85\r\n\f");

    // No setting and no desktop session (a bare X server): the opener is
    // not even tried, the program's own window shows the file.
    macro::setPublic("sys_viewer", "");
    testsupport::ScopedEnv noDesktop{"XDG_CURRENT_DESKTOP", nullptr}, noSession{"DESKTOP_SESSION", nullptr};
    title.clear();
    hl.script(kLook);
    hl.script(kExit);
    pr73();
    EXPECT_EQ(launcher.calls.size(), 3u);
    EXPECT_EQ(title, "FILE007.TXT - Visualizza stampe");
    event::boundEvents().unbind(kLook);
    event::boundEvents().unbind(kExit);

    // HTML pages go to the browser of the settings.
    macro::setPublic("sys_browser", base::Array{std::string("firefox"), std::string("--new-window")});
    launcher.result = {true, 0};
    testsupport::writeFile(dir_ / "file007.htm", "<html></html>");
    EXPECT_TRUE(openHtml("file007.htm"));
    EXPECT_EQ(launcher.calls.back().argv,
              (std::vector<std::string>{"firefox", "--new-window", testsupport::handedFile("file007.htm").string()}));
}
