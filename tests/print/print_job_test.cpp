// Graphic print jobs on the recording print service, text-mode jobs into the
// user's file or onto the LPT1 port, print routines run by name and the print
// menu of a screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "print/stampa.hpp"
#include "print_fixture.hpp"
#include "support/raw_terminal.hpp"
#include "support/required_tool.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"

using namespace print;

class PrintJobTest : public PrintTest {
protected:
    PrintJobTest() { graphicJob(1); }
    const headless::PrintedJob& job(std::size_t i = 0) { return *hl.prints().jobs().at(i); }
    std::string formTitle() { return ui::topForm() ? ui::topForm()->title() : std::string(); }
};

TEST_F(PrintJobTest, WithoutPrintersTheJobIsRefused) {
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(Stampa_ON("Listino"));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Printer");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Nessuna stampante Grafica configurata");
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Stop);
    EXPECT_EQ(ui::sysOPS(), nullptr);
    EXPECT_EQ(ui::formStackDepth(), 0u);
}

TEST_F(PrintJobTest, TheSizeAndColourTablesShapeThePage) {
    addPrinter();
    macro::setPublic("sys_XprLMargin", 2);
    macro::setPublic("sys_XprBMargin", 3);
    struct Case {
        int size, colour;
        double larg, alt, txt, maxcol, maxrow;
        window::Rgb dark, light, extra;
    } cases[] = {
        {5, 1, 14, 24, 1, 142, 119, {0, 0, 0}, {191, 191, 191}, {233, 233, 233}},
        {1, 0, 25, 42, 0, 80, 68, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
        {2, 3, 23, 40, 0, 86, 71, {127, 63, 0}, {231, 192, 155}, {247, 234, 221}},
        {3, 7, 22, 36, 1, 90, 79, {31, 63, 127}, {159, 223, 255}, {223, 244, 255}},
        {4, 6, 17, 28, 1, 117, 102, {0, 63, 127}, {200, 255, 255}, {236, 255, 255}},
    };
    for (const Case& c : cases) {
        macro::setPublic("prn_size", c.size);
        macro::setPublic("prn_color", c.colour);
        macro::setPublic("prn_copies", 2);
        hl.answerPrinter(window::PrinterChoice{"Ufficio", 2});
        ASSERT_TRUE(Stampa_ON("Listino"));
        EXPECT_EQ(num("sys_larg"), c.larg);
        EXPECT_EQ(num("sys_alt"), c.alt);
        EXPECT_EQ(num("prn_txt"), c.txt);
        EXPECT_EQ(num("prn_maxcol"), c.maxcol) << c.size;
        EXPECT_EQ(num("prn_maxrow"), c.maxrow) << c.size;
        EXPECT_EQ(text("prn_port"), "GRAF");
        window::PresSpace* page = ui::sysOPS();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->rgbOf(window::Color::index(16)), c.dark);
        EXPECT_EQ(page->rgbOf(window::Color::index(17)), c.light);
        EXPECT_EQ(page->rgbOf(window::Color::index(18)), c.extra);
        EXPECT_EQ(page->attrs().lineColor, window::Color::index(16));
        EXPECT_EQ(page->attrs().background, window::Color::index(17));
        // The margins narrow the view port; the cells count on the whole page.
        EXPECT_EQ(page->viewPort(), (window::Rect{20, 30, 1980, 2840}));
        EXPECT_EQ(formTitle(), "System");
        ui::GSay(2, 3, std::string("testo"));
        EXPECT_TRUE(Stampa_OFF());
        EXPECT_EQ(ui::sysOPS(), nullptr);
        EXPECT_EQ(ui::formStackDepth(), 0u);
    }
    ASSERT_EQ(hl.prints().jobs().size(), 5u);
    EXPECT_EQ(hl.prints().dialogs().back().copies, 2);
    const headless::PrintedJob& last = job(4);
    EXPECT_EQ(last.title, "Listino");
    EXPECT_TRUE(last.ended);
    ASSERT_EQ(last.pages.size(), 1u);
    // A text at row 2, column 3 of 17 x 28 cells, seen through the view port.
    const headless::DrawCall& t = last.pages[0].at(0);
    EXPECT_EQ(t.points[0], (window::Point{3 * 17, 2870 - 2 * 28}));
    EXPECT_EQ(t.viewPort, (window::Rect{20, 30, 1980, 2840}));
}

TEST_F(PrintJobTest, ThePrinterComesFromTheDialogTheDefaultOrItsName) {
    addPrinter("Ufficio");
    addPrinter("Magazzino");
    macro::setPublic("prn_orient", 2);
    // "default": no dialog, the default printer in the job's orientation.
    ASSERT_TRUE(Stampa_ON("A", true, "default"));
    Stampa_OFF();
    EXPECT_TRUE(hl.prints().dialogs().empty());
    EXPECT_EQ(job(0).setup, (prn::PrinterSetup{"Ufficio", prn::Orientation::Landscape, 1}));
    // A landscape page: the printable area turned.
    EXPECT_EQ(job(0).paper.printableWidth(), 2870);
    // A name: that printer, without the orientation.
    ASSERT_TRUE(Stampa_ON("B", true, "Magazzino"));
    Stampa_OFF();
    EXPECT_EQ(job(1).setup.printer, "Magazzino");
    EXPECT_EQ(job(1).setup.orientation, prn::Orientation::Portrait);
    // A cancelled dialog cancels quietly.
    hl.answerPrinter(std::nullopt);
    EXPECT_FALSE(Stampa_ON("C"));
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(ui::formStackDepth(), 0u);
    // Not started: the routine starts the document itself.
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    ASSERT_TRUE(Stampa_ON("D", false));
    EXPECT_FALSE(job(2).started);
    Stampa_OFF();
    EXPECT_EQ(printedFile(), "");
}

TEST_F(PrintJobTest, APrintOnThePdfTargetKeepsTheFileItWrote) {
    addPrinter(prn::kPdfPrinter);
    addPrinter("Ufficio");
    // The default target: the title's file in the folder "PDF".
    ASSERT_TRUE(Stampa_ON("Stampa Etichette", true, "default"));
    Stampa_OFF();
    EXPECT_EQ(printedFile(), pdfTargetFile("Stampa Etichette"));
    EXPECT_NE(printedFile().find("PDF"), std::string::npos);
    // The dialog turned to a printer: no file.
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    ASSERT_TRUE(Stampa_ON("Stampa Etichette"));
    Stampa_OFF();
    EXPECT_EQ(printedFile(), "");
}

// A routine run by name that prints row after row on the PDF target writes
// one document of every row's pages, in order, finished by the run's end; on
// a printer, and outside a run, each print stays its own document.
TEST_F(PrintJobTest, ARunsPrintsIntoOnePdfFileMakeOneDocument) {
    addPrinter(prn::kPdfPrinter);
    addPrinter("Ufficio");
    std::string target = "default";
    macro::registerFunction("righe_st", [&](std::span<const base::Value>) {
        for (const char* row : {"uno", "due", "tre"}) {
            if (!Stampa_ON("Stampa Etichette", true, target)) break;
            ui::GSay(1, 1, std::string(row));
            NewPage();
            ui::GSay(1, 1, std::string(row) + " bis");
            Stampa_OFF();
            event::Inkey(0.01);  // a timed pause (a lock's retry) keeps the file open
        }
        return base::Value();
    });
    auto texts = [&](std::size_t j) {
        std::vector<std::string> out;
        for (const auto& page : job(j).pages)
            for (const headless::DrawCall& c : page)
                if (c.op == headless::Op::Text) out.push_back(c.text);
        return out;
    };

    GStampa("righe_st");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_TRUE(job(0).ended) << "finished by the run's end";
    EXPECT_EQ(job(0).setup.file, pdfTargetFile("Stampa Etichette"));
    ASSERT_EQ(job(0).pages.size(), 6u);
    EXPECT_EQ(texts(0), (std::vector<std::string>{"uno", "uno bis", "due", "due bis", "tre", "tre bis"}));
    EXPECT_EQ(printedFile(), pdfTargetFile("Stampa Etichette"));

    // Once the run waits for the clerk (a lock's question between two rows),
    // the file is whole: the run's print after the wait goes into a file
    // beside it, and the pages before the wait stay. A new run writes the
    // file anew.
    hl.prints().clearJobs();
    bool wholeAtTheWait = false;
    macro::registerFunction("righe_attesa", [&](std::span<const base::Value>) {
        for (const char* row : {"uno", "due"}) {
            if (!Stampa_ON("Stampa Etichette", true, "default")) break;
            ui::GSay(1, 1, std::string(row));
            Stampa_OFF();
            if (hl.prints().jobs().size() == 1) {
                event::Inkey(0);
                wholeAtTheWait = job(0).ended;
            }
        }
        return base::Value();
    });
    hl.script(event::K_ENTER);
    GStampa("righe_attesa");
    EXPECT_TRUE(wholeAtTheWait) << "the file stayed open while the clerk was asked";
    ASSERT_EQ(hl.prints().jobs().size(), 2u);
    const std::filesystem::path file = pdfTargetFile("Stampa Etichette");
    EXPECT_EQ(job(0).setup.file, file.string());
    EXPECT_EQ(job(1).setup.file, (file.parent_path() / "Stampa Etichette (2).pdf").string());
    EXPECT_EQ(texts(0), std::vector<std::string>{"uno"});
    EXPECT_EQ(texts(1), std::vector<std::string>{"due"});
    EXPECT_EQ(printedFile(), job(1).setup.file);
    hl.prints().clearJobs();
    hl.script(event::K_ENTER);
    GStampa("righe_attesa");
    ASSERT_EQ(hl.prints().jobs().size(), 2u);
    EXPECT_EQ(job(0).setup.file, file.string());

    hl.prints().clearJobs();
    target = "Ufficio";
    GStampa("righe_st");
    EXPECT_EQ(hl.prints().jobs().size(), 3u) << "a printer: one document a print";

    hl.prints().clearJobs();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Stampa_ON("Stampa Etichette", true, "default"));
        Stampa_OFF();
    }
    ASSERT_EQ(hl.prints().jobs().size(), 2u) << "outside a run each print writes its file";
    EXPECT_TRUE(job(0).ended);
}

TEST_F(PrintJobTest, TextModeIntoTheFileEndsWithAFormFeedInTheViewer) {
    macro::setPublic("prn_device", 2);
    // A value that is no choice opens the list on the nearest, which Enter takes.
    hl.type("Stampa su");
    hl.script(event::K_PGDN);
    hl.script(event::K_ENTER);
    ASSERT_TRUE(Stampa_ON("Testo"));
    EXPECT_EQ(text("prn_port"), "FILE007.TXT");
    EXPECT_EQ(num("prn_maxrow"), 999999);
    EXPECT_EQ(num("prn_maxcol"), 200);
    EXPECT_EQ(ui::sysOPS(), nullptr);
    prn::printer().write("riga 1\r\n");
    NewPage();
    prn::printer().write("riga 2");
    ASSERT_TRUE(Stampa_OFF());
    EXPECT_EQ(file("FILE007.TXT"), "riga 1\r\nriga 2\f");
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv, (std::vector<std::string>{"xdg-open", testsupport::handedFile("FILE007.TXT").string()}));
    EXPECT_EQ(launcher.calls[0].wait, devices::Wait::Yes);
    EXPECT_EQ(ui::formStackDepth(), 0u);

    // Esc in the form: nothing opens.
    hl.script(event::K_ESC);
    EXPECT_FALSE(Stampa_ON("Testo"));
    EXPECT_EQ(ui::formStackDepth(), 0u);
}

TEST_F(PrintJobTest, TextModeOnLpt1WaitsForThePortAndCopiesTheFileAtTheClose) {
    macro::setPublic("prn_device", 2);
    macro::setPublic("prn_orient", 2);
    macro::setPublic("prn_size", 4);
    testsupport::RawTerminal port;
    QUIVO_REQUIRE_TOOL(port.ready(), port.why());
    station.set("porte", "LPT1", port.path() + "-spenta");   // no such device yet
    // The port does not answer: retry, then cancel.
    hl.script(event::K_PGDN);  // the first choice, LPT1
    hl.answer(window::Answer::Retry);
    hl.answer(window::Answer::Cancel);
    EXPECT_FALSE(Stampa_ON());
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Stampante Testo");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "La stampante LPT1 non risponde.\r\nVerificare se la stampante e' collegata correttamente\r\n"
              "e se e' predisposta su ONLINE.");
    EXPECT_EQ(hl.messageBoxes()[0].buttons, window::Buttons::RetryCancel);

    station.set("porte", "LPT1", port.path());
    hl.script(event::K_ENTER);  // Enter past the only field
    ASSERT_TRUE(Stampa_ON());
    EXPECT_EQ(text("prn_port"), "LPT1");
    EXPECT_EQ(num("prn_maxrow"), 40);
    EXPECT_EQ(num("prn_maxcol"), 180);
    prn::printer().write("a");
    NewPage();
    prn::printer().write("b");
    ASSERT_TRUE(Stampa_OFF());
    EXPECT_EQ(port.written(), "a\fb\f");
    EXPECT_EQ(file("FILE007.TXT"), "a\fb\f");
}

TEST_F(PrintJobTest, GStampaRunsTheRoutineWithSettingsPrivateToTheRun) {
    addPrinter();
    macro::setPublic("prn_device", 7);
    macro::setPublic("prn_size", 3);
    const event::Action none = [](const base::Value&, const base::Value&, event::EventTarget*) { return base::Value(); };
    event::hotKeys().bind(event::K_F9, none);
    event::boundEvents().bind(event::K_F9, none);
    struct Seen {
        double device = 0, orient = 0, larg = 0, alt = 0, afterOn = 0, fill = -1;
        bool f9 = true, dispatcher = false;
        std::string pFont;
    } seen;
    macro::registerFunction("prova_st", [&](std::span<const base::Value>) {
        seen.device = num("prn_device");
        seen.orient = num("prn_orient");
        seen.larg = num("sys_larg");
        seen.alt = num("sys_alt");
        seen.fill = logical("prn_fill") ? 1 : 0;
        seen.f9 = event::hotKeys().bound(event::K_F9) || event::boundEvents().bound(event::K_F9);
        seen.pFont = text("prn_pFont");
        seen.dispatcher = ui::printDispatcherRunning();
        hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
        if (Stampa_ON()) {
            seen.afterOn = num("sys_larg");
            Stampa_OFF();
        }
        return base::Value();
    });
    EXPECT_TRUE(GStampa("Prova_st", 0, 2, 5, 0, 2));
    EXPECT_EQ(seen.device, 1);
    EXPECT_EQ(seen.orient, 2);
    EXPECT_EQ(seen.larg, 24);   // the preset of size 2 ...
    EXPECT_EQ(seen.afterOn, 23);  // ... and the size table's
    EXPECT_EQ(seen.alt, 40);
    EXPECT_EQ(seen.fill, 0);
    EXPECT_EQ(seen.pFont, "Verdana");
    EXPECT_FALSE(seen.f9);
    EXPECT_TRUE(seen.dispatcher);
    // Afterwards the caller's settings are back, but for colour and prn_txt.
    EXPECT_EQ(num("prn_device"), 7);
    EXPECT_EQ(num("prn_size"), 3);
    EXPECT_EQ(num("prn_color"), 5);
    EXPECT_EQ(num("prn_txt"), 0);
    EXPECT_TRUE(event::hotKeys().bound(event::K_F9));
    EXPECT_TRUE(event::boundEvents().bound(event::K_F9));
    EXPECT_FALSE(ui::printDispatcherRunning());
    event::hotKeys().unbind(event::K_F9);
    event::boundEvents().unbind(event::K_F9);
}

TEST_F(PrintJobTest, StampaRunsThePrintEntryOfTheScreenWithTheSiteAdjustments) {
    struct Seen {
        double device, orient, colour, size;
        bool fill;
        std::string title, cFont, pFont;
    };
    std::vector<Seen> seen;
    macro::registerFunction("pr12_st", [&](std::span<const base::Value>) {
        seen.push_back({num("prn_device"), num("prn_orient"), num("prn_color"), num("prn_size"), logical("prn_fill"),
                        text("prn_tit"), text("prn_cFont"), text("prn_pFont")});
        EXPECT_FALSE(event::boundEvents().bound(event::K_F12));
        return base::Value();
    });
    event::boundEvents().unbind(event::K_F12);
    struct Case {
        int flat, bw;
        double colour;
        bool fill;
    } cases[] = {{0, 0, 1, true}, {1, 0, 0, false}, {1, 1, 0, false}, {0, 1, 1, true}};
    for (const Case& c : cases) {
        macro::setPublic("sys_XprIsFlat", c.flat);
        macro::setPublic("sys_XprIsBW", c.bw);
        EXPECT_TRUE(Stampa("PR12_ST   "));
        EXPECT_EQ(seen.back().colour, c.colour);
        EXPECT_EQ(seen.back().fill, c.fill);
    }
    EXPECT_EQ(seen[0].title, "Stampa IVA");
    EXPECT_EQ(seen[0].device, 1);
    EXPECT_EQ(seen[0].size, 1);
    EXPECT_EQ(seen[0].cFont, "Lucida Console");
    EXPECT_EQ(seen[0].pFont, "Arial");
    EXPECT_TRUE(event::boundEvents().bound(event::K_F12));

    // The key of the window in front: the main window's "index" has no entry.
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(Stampa());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Funzione di Stampa");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Nessuna stampa disponibile \r\nin questo punto del programma.");
    EXPECT_EQ(seen.size(), 4u);
    event::boundEvents().unbind(event::K_F12);
}

TEST_F(PrintJobTest, TheLogoIsLoadedOnceAndKeptFromPrintToPrint) {
    addPrinter();
    // A BMP header of a 2 x 1 picture is all the page needs to know.
    std::string bmp = "BM" + std::string(52, '\0');
    bmp[14] = 40;  // the info header's size
    bmp[18] = 2;   // width
    bmp[22] = 1;   // height
    testsupport::writeFile(dir_ / "logo.bmp", bmp);
    macro::setPublic("sys_dbf", ".\\");
    macro::setPublic("sys_XprIsLogo", 1);
    ASSERT_TRUE(Stampa_ON("A", true, "default"));
    Stampa_OFF();
    ASSERT_TRUE(xprLogo().has_value());
    EXPECT_EQ(xprLogo()->size(), (window::Size{2, 1}));
    std::filesystem::remove(dir_ / "logo.bmp");
    ASSERT_TRUE(Stampa_ON("B", true, "default"));
    Stampa_OFF();
    EXPECT_TRUE(xprLogo().has_value());  // kept, although the file is gone
    macro::setPublic("sys_XprIsLogo", 0);
    ASSERT_TRUE(Stampa_ON("C", true, "default"));
    Stampa_OFF();
    EXPECT_FALSE(xprLogo().has_value());
}

TEST_F(PrintJobTest, TheTextModeChoiceDrawsItsExplanation) {
    ui::GForm("Stampa Testo", 18, 50, "L");
    struct Case {
        std::string value;
        const char* line;
    } cases[] = {{textChoices()[0], "attraverso la stampante sulla porta LPT1."},
                 {textChoices()[1], "La stampa viene salvata in un FILE DI TESTO."}};
    for (const Case& c : cases) {
        base::Value choice(c.value);
        get::GetList list;
        get::addGet(list, 5, 12, get::varOf(choice), "cPrinter", "@K");
        list[0]->setFocus();
        get::GETACTIVE(list[0]);
        drawn().clearCalls();
        EXPECT_TRUE(stampa_txt_valid(textChoices()));
        std::vector<std::string> texts;
        for (const auto& call : drawn().callsOf(headless::Op::Text)) texts.push_back(call.text);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.line), texts.end()) << c.value;
        list[0]->killFocus();
        get::GETACTIVE(nullptr);
    }
    // Without the check: the first choice, whatever the field holds.
    drawn().clearCalls();
    EXPECT_TRUE(stampa_txt_valid(textChoices(), false));
    EXPECT_EQ(drawn().callsOf(headless::Op::Text).at(0).text, "La stampa viene eseguita in MODALITA' TESTO,");
}

// A print run by name goes where the clerk chose: device 1 onto the graphic
// printer picked in the dialog; in text mode the file shown in the viewer, or
// the port LPT1, here a queue of the print service, which gets the file's
// bytes as they are. Each destination gets the routine's one line, and only
// it.
TEST_F(PrintJobTest, ARoutineRunByNamePrintsWhereTheClerkChose) {
    addPrinter("Ufficio");
    macro::registerFunction("prova_dest", [](std::span<const base::Value>) {
        if (!Stampa_ON("Destinazione")) return base::Value(false);
        if (text("prn_port") == "GRAF") ui::GSay(1, 1, std::string("riga uno"));
        else prn::printer().write("riga uno\r\n");
        Stampa_OFF();
        return base::Value(true);
    });
    // The graphic printer: one page with the line, nothing launched.
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    GStampa("Prova_dest", 1);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(job(0).setup.printer, "Ufficio");
    ASSERT_EQ(job(0).pages.size(), 1u);
    std::vector<std::string> drawn;
    for (const headless::DrawCall& c : job(0).pages[0])
        if (c.op == headless::Op::Text) drawn.push_back(c.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"riga uno"}));
    EXPECT_TRUE(launcher.calls.empty());

    // The text file: in the viewer, waited for.
    hl.type("Stampa su");
    hl.script(event::K_PGDN);
    hl.script(event::K_ENTER);
    GStampa("Prova_dest", 2);
    const std::string path = testsupport::handedFile("FILE007.TXT").string();
    EXPECT_EQ(file("FILE007.TXT"), "riga uno\r\n\f");
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv, (std::vector<std::string>{"xdg-open", path}));

    // LPT1 on a queue: the same file handed raw to it, no viewer.
    macro::setPublic("sys_lpt1", "Ufficio");
    hl.script(event::K_PGDN);  // the first choice, LPT1
    GStampa("Prova_dest", 2);
    EXPECT_EQ(file("FILE007.TXT"), "riga uno\r\n\f");
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[1].argv, (std::vector<std::string>{"lp", "-s", "-d", "Ufficio", "-o", "raw", "--"}));
    EXPECT_EQ(launcher.calls[1].input, "riga uno\r\n\f");
    EXPECT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(ui::formStackDepth(), 0u);
}
