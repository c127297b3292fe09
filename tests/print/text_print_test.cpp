// Text prints to FILE targets, byte for byte, through the calls a list print
// makes; the printer choice, the printer check and the graphic page of a
// "WIND" target.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <functional>

#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/print/outside_devices.hpp"
#include "print/control_codes.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/stampa.hpp"
#include "print/text_print.hpp"
#include "print_fixture.hpp"
#include "support/raw_terminal.hpp"
#include "support/required_tool.hpp"
#include "ui/stinc.hpp"

using namespace print;

namespace {

const std::string CRLF = "\r\n";

// The page line of the lists: "pag." + the next page in four digits.
std::string pageLine() { return "pag." + base::StrZero(num("prn_page") + 1, 4) + " Data 01-01-2026"; }

} // namespace

class TextPrintTest : public PrintTest {
protected:
    // A list print as the layouts write it: header of title, page line and
    // rule; `body(i)` writes line i (from 1) after PageHead. False when the
    // printer choice or check refused.
    bool list(int lines, const std::function<void(int)>& body, const std::function<void()>& beforeFirst = {}) {
        macro::PrivateScope scope;
        scope.declare("sys_model", "printer");
        scope.declare("sys_prn", "lpt1");
        if (!sel_prn(7) || !controlla()) return false;
        target = text("sys_prn");
        if (!openPrintOutput()) return false;
        PgHd_Init();
        base::Array header{std::string("Elenco"), pageLine(), std::string(10, '-')};
        scope.declare("header_", header);
        ui::StincON();
        if (beforeFirst) beforeFirst();
        for (int i = 1; i <= lines; ++i) {
            PageHead();
            body(i);
            header[1] = pageLine();
            macro::assignVariable("header_", header);
        }
        PrnEject();
        PrintOff();
        closePrintOutput();
        ui::StincOFF();
        return true;
    }
    std::string head(int page) const {
        return "Elenco" + CRLF + "pag." + base::StrZero(page, 4) + " Data 01-01-2026" + CRLF + std::string(10, '-');
    }
    std::string target;
};

TEST_F(TextPrintTest, TerminalWithoutRowPrintsSixtyThreeLinesAPageIntoItsFile) {
    makePrinters({printerRow("Altro", "lpt1", {}, {}, 0, 3)});
    ASSERT_TRUE(list(64, [](int i) { NextLine(1, "riga " + std::to_string(i)); }));
    EXPECT_EQ(target, "FILE007.TXT");

    std::string want = CRLF + head(1);
    for (int i = 1; i <= 63; ++i) want += CRLF + "riga " + std::to_string(i);
    // No form-feed codes: the next page's header follows the last line.
    want += CRLF + head(2) + CRLF + "riga 64";
    EXPECT_EQ(file("FILE007.TXT"), want);
    EXPECT_EQ(num("prn_page"), 2);

    // The print file is shown at the end, without waiting for the viewer.
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv, (std::vector<std::string>{"xdg-open", testsupport::handedFile("FILE007.TXT").string()}));
    EXPECT_EQ(launcher.calls[0].wait, devices::Wait::No);

    // The next print replaces the file.
    ASSERT_TRUE(list(1, [](int) { NextLine(1, "sola"); }));
    EXPECT_EQ(file("FILE007.TXT"), CRLF + head(1) + CRLF + "sola");
}

// The print file lies in the shared folder: a link planted under its name,
// to another user's file, is refused with the print's message and the file
// behind it left as it was. A printer's spool is the workstation's own: a
// link planted at the name it once had in the shared folder is not touched.
TEST_F(TextPrintTest, ALinkPlantedAsThePrintFileIsNeverWrittenThrough) {
    const std::filesystem::path victim = dir_ / "altrui.txt";
    testsupport::writeFile(victim, "di un altro");
    macro::setPublic("sys_lpt1", "/dev/null");
    station.set("porte", "nulla", "/dev/null");
    for (const char* name : {"FILE007.TXT", "SPOOL007.PRN"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_symlink(victim, dir_ / name);
        table::closeAll();
        if (std::string_view(name) == "FILE007.TXT") makePrinters({printerRow("Altro", "lpt1", {}, {}, 0, 3)});
        else makePrinters({printerRow("Aghi", "lpt1", {}, {{"PINIT", "'I'"}})});
        const bool spool = std::string_view(name) == "SPOOL007.PRN";
        if (!spool) hl.answer(window::Answer::Ok);
        EXPECT_EQ(list(1, [](int) { NextLine(1, "riga"); }), spool);
        if (!spool) {
            EXPECT_EQ(hl.messageBoxes().back().text, "Impossibile scrivere il file di stampa\r\n" + target);
        }
        EXPECT_EQ(testsupport::readFile(victim), "di un altro");
        EXPECT_TRUE(std::filesystem::is_symlink(dir_ / name));
        std::filesystem::remove(dir_ / name);
    }
}

TEST_F(TextPrintTest, OneRowLoadsItsCodesAndPageLengthAndTheAttributesReachThePrinter) {
    makePrinters({printerRow("Aghi", "FILE_A.TXT", "epson",
                             {{"PINIT", "CHR(27)+'@'"},
                              {"PEXIT", "CHR(27) + [E]"},
                              {"PEJECT", "CHR(12)"},
                              {"PCOND1", "CHR(15)"},
                              {"PCOND0", "CHR(18)"},
                              {"PBOLD1", "CHR(27)+\"G\""},
                              {"PUND1", "CHR(27)+'-1'"}},
                             9)});
    // A page of 9 lines with the bottom margin 5 takes lines 1 to 5: the
    // three header lines and two body lines.
    hl.answer(window::Answer::Ok);
    ASSERT_TRUE(list(
        6,
        [](int i) {
            if (i == 2) {
                NextLine(1, "a");
                SameLine(2, "b");
                SameLine(0, Cond("c"));
                SameLine(1, "d");
                NextLine(0, "X");
            } else if (i == 4) {
                put("prn_line", 9999);  // a block that must not be split
                PageHead();
                NextLine(1, Bold("grassetto") + UndScr("sotto"));
            } else if (i == 5) {
                NextLine(1, GText("[   ]|[      ]|", base::Array{std::string("ab"), 12.5},
                                  base::Array{std::string(""), std::string("@E 999.99")}));
            } else {
                NextLine(1, std::to_string(i));
            }
        },
        [] { Cond_ON(); }));
    EXPECT_EQ(target, "FILE_A.TXT");
    const std::string init = "\x1b@\x0f";  // reset codes, then the early condensed switch
    std::string want = init + CRLF + head(1) + CRLF + "1" + CRLF + "a  b\x0f" "c\x12 d\rX";
    want += "\x0c" + CRLF + head(2) + CRLF + "3";
    // Line 4 forces page 3; bold has no off-code: the text goes unchanged.
    want += "\x0c" + CRLF + head(3) + CRLF + "grassettosotto";
    want += CRLF + "ab   | 12,50  |" + "\x0c" + CRLF + head(4) + CRLF + "6";
    want += "\x0c\x1b" "E";
    EXPECT_EQ(file("FILE_A.TXT"), want);
    // StincOFF shows the user's own file for any FILE target; there is none.
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Non ci sono stampe");
}

TEST_F(TextPrintTest, SeveralRowsAskWithThePickListOpenOnTheRoutinesPrinter) {
    makePrinters({printerRow("Primo", "FILE_1.TXT", "laser", {}, 50), printerRow("Secondo", "lpt1", "printer", {}, 0),
                  printerRow("Terzo", "FILE_3.TXT", "printer", {{"PINIT", "'I'"}}, 30),
                  printerRow("Altrui", "FILE_8.TXT", {}, {}, 0, 8)});
    macro::PrivateScope scope;
    scope.declare("sys_model", "printer");
    scope.declare("sys_prn", "lpt1");
    // Enter takes the preselected row.
    hl.script(event::K_ENTER);
    ASSERT_TRUE(sel_prn(7));
    EXPECT_EQ(text("sys_prn"), "lpt1");
    EXPECT_EQ(num("prn_plen"), 70);  // a row without page length keeps the default

    // A letter moves to the next name beginning with it.
    hl.type("t\r");
    ASSERT_TRUE(sel_prn(7));
    EXPECT_EQ(text("sys_prn"), "FILE_3.TXT");
    EXPECT_EQ(text("sys_model"), "printer");
    EXPECT_EQ(text("prn_init"), "'I'");

    // Esc: nothing chosen, the routine's values and the defaults stay.
    macro::assignVariable("sys_prn", "lpt1");
    hl.script(event::K_DOWN);
    hl.script(event::K_ESC);
    EXPECT_FALSE(sel_prn(7));
    EXPECT_EQ(text("sys_prn"), "lpt1");
    EXPECT_EQ(text("prn_init"), "");
    EXPECT_EQ(num("prn_plen"), 70);
    EXPECT_EQ(ui::formStackDepth(), 0u);
}

TEST_F(TextPrintTest, ControlCodesAreTextsAndCharactersOnly) {
    struct Case {
        const char* text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"", true, ""},
        {"   ", true, ""},
        {"CHR(27)+'@'", true, "\x1b@"},
        {"chr( 27 ) + [(s] + \"3B\"", true, "\x1b(s3B"},
        {"(CHR(27)+CHR(0))+'x'", true, std::string("\x1b\0x", 3)},
        {"CHR(256)", false, ""},
        {"CHR(27)+sys_utnr", false, ""},
        {"MEMOWRIT('x.bat','del')", false, ""},
        {"CHR(27)-'a'", false, ""},
        {"'non chiuso", false, ""},
        {"CHR(27", false, ""},
        {"{|| RUN('x') }", false, ""},
    };
    for (const Case& c : cases) {
        Codes r = evalCodes(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.bytes, c.bytes) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(r.error.empty()) << c.text;
        }
    }

    // A row holding a code that is not one is refused before anything prints.
    makePrinters({printerRow("Aghi", "FILE_A.TXT", {}, {{"PEJECT", "FERASE('Q_CLIENT.DBF')"}})});
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(list(1, [](int) { NextLine(1, "x"); }));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Printer");
    EXPECT_NE(hl.messageBoxes()[0].text.find("PEJECT"), std::string::npos);
    EXPECT_EQ(text("prn_eject"), "");
}

TEST_F(TextPrintTest, PortTargetsAreCheckedAndGetTheSpooledBytesThemselves) {
    makePrinters({printerRow("Aghi", "lpt1", {}, {{"PINIT", "'I'"}})});
    // No queue: "Stampante spenta o guasta" and why, nothing printed.
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(list(1, [](int) { NextLine(1, "x"); }));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Stampante spenta o guasta\r\nla porta \"LPT1\" non e' tra quelle di questa "
                                         "postazione (porte) ne' una coda di stampa");
    EXPECT_TRUE(launcher.calls.empty());

    // With the queue the bytes go to it as a raw job, on the print command's
    // standard input: no name for it to open again.
    addPrinter("LPT1");
    ASSERT_TRUE(list(1, [](int) { NextLine(1, "x"); }));
    const std::string spool = testsupport::handedFile("SPOOL007.PRN").string();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv, (std::vector<std::string>{"lp", "-s", "-d", "LPT1", "-o", "raw", "--"}));
    EXPECT_EQ(launcher.calls[0].input, "I" + CRLF + head(1) + CRLF + "x");
    EXPECT_FALSE(std::filesystem::exists(spool));

    // A refused job is told and the spooled print stays.
    launcher.result = {true, 1};
    hl.answer(window::Answer::Ok);
    ASSERT_TRUE(list(1, [](int) { NextLine(1, "y"); }));
    EXPECT_EQ(hl.messageBoxes().back().text, "Stampante spenta o guasta\r\nla coda \"LPT1\" ha rifiutato la stampa");
    EXPECT_EQ(testsupport::readFile(spool), "I" + CRLF + head(1) + CRLF + "y");

    // A device of the workstation's list is written directly: a terminal in
    // raw mode, read back at its other end. The port's name chooses it, or
    // its device as the list writes it.
    testsupport::RawTerminal port;
    QUIVO_REQUIRE_TOOL(port.ready(), port.why());
    station.set("porte", "LPT1", port.path());
    ASSERT_TRUE(list(1, [](int) { NextLine(1, "z"); }));
    EXPECT_EQ(port.written(), "I" + CRLF + head(1) + CRLF + "z");
    station.set("porte", "LPT1", "").set("porte", "aghi", port.path());
    macro::setPublic("sys_lpt1", port.path());
    ASSERT_TRUE(list(1, [](int) { NextLine(1, "w"); }));
    EXPECT_EQ(port.written(), "I" + CRLF + head(1) + CRLF + "w");
    EXPECT_EQ(launcher.calls.size(), 2u);
}

// The port comes from the workstation's own list; what stands at a listed
// name is looked at on the one descriptor the print opens. A device the
// list does not name, and a listed name that a colleague made a link (to
// the clerk's login file), a plain file, a folder or a queue nobody reads,
// are refused and told: nothing is appended anywhere, nothing waits, nothing
// is reported printed. The same when the name is swapped for a link between
// the check and the print.
TEST_F(TextPrintTest, APortOutsideTheListOrNoDeviceIsRefusedAndNothingAppended) {
    makePrinters({printerRow("Aghi", "lpt1", {}, {{"PINIT", "'I'"}})});
    testsupport::writeFile(dir_ / ".profile", "export A=1\n");
    const std::filesystem::path shared = dir_ / "shm";
    std::filesystem::create_directories(shared / "folder");
    const std::string listed = (shared / "lp0").string();
    station.set("porte", "LPT1", listed);
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string fault;
    };
    const std::string named = "la porta \"" + listed + "\" ";
    const std::vector<Case> cases = {
        {"a device not listed", [&] { macro::setPublic("sys_lpt1", "/dev/null"); },
         "la porta \"/dev/null\" non e' tra quelle di questa postazione (porte) ne' una coda di stampa"},
        {"a link", [&] { std::filesystem::create_symlink(dir_ / ".profile", listed); },
         named + "e' un collegamento (link): non viene seguito"},
        {"a plain file", [&] { std::filesystem::copy_file(dir_ / ".profile", listed); },
         named + "non e' un dispositivo ne' una coda (un file o una cartella)"},
        {"a folder", [&] { std::filesystem::create_directory_symlink(shared / "folder", listed); },
         named + "e' un collegamento (link): non viene seguito"},
        {"a real folder", [&] { std::filesystem::create_directory(listed); },
         named + "non e' un dispositivo ne' una coda (un file o una cartella)"},
        {"a queue nobody reads", [&] { ASSERT_EQ(::mkfifo(listed.c_str(), 0600), 0); },
         named + "nessun programma legge la coda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        macro::setPublic("sys_lpt1", "LPT1");
        c.plant();
        hl.answer(window::Answer::Ok);
        // A queue is looked at only: its reader is missing at the print.
        const bool queue = std::string_view(c.what) == "a queue nobody reads";
        EXPECT_EQ(list(1, [](int) { NextLine(1, "x"); }), queue);
        EXPECT_EQ(hl.messageBoxes().back().text, "Stampante spenta o guasta\r\n" + c.fault);
        if (queue) {
            EXPECT_TRUE(std::filesystem::exists(testsupport::handedFile("SPOOL007.PRN")));  // kept, not printed
        }
        std::filesystem::remove_all(listed);
        std::filesystem::remove(testsupport::handedFile("SPOOL007.PRN"));
    }
    EXPECT_EQ(file(".profile"), "export A=1\n");
    EXPECT_TRUE(launcher.calls.empty());

    // A queue read at the check, swapped for a link to the login file before
    // the spool reaches it.
    ASSERT_EQ(::mkfifo(listed.c_str(), 0600), 0);
    const int reader = ::open(listed.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    hl.answer(window::Answer::Ok);
    ASSERT_TRUE(list(1, [](int) { NextLine(1, "x"); }, [&] {
        std::filesystem::create_symlink(dir_ / ".profile", shared / "swap");
        std::filesystem::rename(shared / "swap", listed);
    }));
    EXPECT_EQ(hl.messageBoxes().back().text, "Stampante spenta o guasta\r\n" + named +
                                                 "e' un collegamento (link): non viene seguito");
    EXPECT_TRUE(std::filesystem::exists(testsupport::handedFile("SPOOL007.PRN")));
    ::close(reader);
    EXPECT_EQ(file(".profile"), "export A=1\n");
    EXPECT_FALSE(prn::copyToPort(testsupport::handedFile("SPOOL007.PRN").string(), (dir_ / ".profile").string()));
    EXPECT_EQ(file(".profile"), "export A=1\n");
}

TEST_F(TextPrintTest, FileAndHtmlTargetsNeedNoCheckAndACancelledDialogPrintsNothing) {
    macro::PrivateScope scope;
    scope.declare("sys_prn", "HTML");
    EXPECT_TRUE(controlla());
    macro::assignVariable("sys_prn", "FILE_X.TXT");
    EXPECT_TRUE(controlla());
    addPrinter();
    macro::assignVariable("sys_prn", "WIND01");
    hl.answerPrinter(std::nullopt);
    EXPECT_FALSE(controlla());
    EXPECT_EQ(ui::sysOPS(), nullptr);
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(TextPrintTest, AGraphicPrinterTargetDrawsTheLinesInCellsAndNeverBelowThePrintableArea) {
    makePrinters({printerRow("Laser", "WIND01", {}, {{"PCOND1", "CHR(15)"}, {"PCOND0", "CHR(18)"}})});
    addPrinter();
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    ASSERT_TRUE(list(130, [](int i) {
        if (i == 2) {
            Cond_ON();
            NextLine(1, Cond("stretto"));
            SameLine(2, "x");
            Cond_OFF();
        } else {
            NextLine(1, "riga " + std::to_string(i));
        }
    }));
    EXPECT_EQ(target, "WIND01");
    EXPECT_EQ(text("sys_prn"), "");  // so that no text file is shown afterwards
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(ui::sysOPS(), nullptr);

    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    EXPECT_TRUE(job.ended);
    // 2870 / 42 = 68 whole rows; rows 1 to 68 hold 3 header and 65 body lines.
    ASSERT_EQ(job.pages.size(), 2u);
    auto texts = [](const std::vector<headless::DrawCall>& page) {
        std::vector<headless::DrawCall> out;
        for (const auto& c : page)
            if (c.op == headless::Op::Text) out.push_back(c);
        return out;
    };
    std::vector<headless::DrawCall> first = texts(job.pages[0]);
    ASSERT_EQ(first.size(), 3u + 65u + 1u);
    for (const auto& c : first) EXPECT_GE(c.points[0].y, 0) << c.text;
    EXPECT_EQ(first[0].text, "Elenco");
    EXPECT_EQ(first[0].points[0], (window::Point{21, 2870 - 42}));
    EXPECT_EQ(first[0].attrs.font.family, "Lucida Console");
    EXPECT_EQ(first[0].attrs.font.height, 42);
    // The condensed line: height 28, columns 1.4 mm wide, normal row spacing.
    EXPECT_EQ(first[4].text, "stretto");
    EXPECT_EQ(first[4].points[0], (window::Point{14, 2870 - 5 * 42}));
    EXPECT_EQ(first[4].attrs.font.height, 28);
    EXPECT_EQ(first[5].text, "x");
    EXPECT_EQ(first[5].points[0], (window::Point{(1 + 7 + 2) * 14, 2870 - 5 * 42}));
    EXPECT_EQ(first[6].attrs.font.height, 42);
    EXPECT_EQ(first.back().text, "riga 65");
    EXPECT_EQ(first.back().points[0].y, 2870 - 68 * 42);
    EXPECT_EQ(texts(job.pages[1])[1].text, "pag.0002 Data 01-01-2026");
}

TEST_F(TextPrintTest, PageheadnewDrawsTheHeaderFromRowFiveAndSetsRiga) {
    addPrinter();
    macro::PrivateScope scope;
    scope.declare("sys_prn", "WIND");
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    ASSERT_TRUE(controlla());
    PgHd_Init();
    scope.declare("header_", base::Array{std::string("uno"), std::string("due"), std::string("tre")});
    scope.declare("riga", 0);
    prn::PrintDocument* doc = runningDocument();
    ASSERT_NE(doc, nullptr);
    doc->start("Documento");
    EXPECT_TRUE(pageheadnew());
    EXPECT_EQ(num("riga"), 7);
    EXPECT_EQ(num("prn_page"), 0);  // no page started
    PrintOff();
    const auto& page = hl.prints().jobs().at(0)->pages.at(0);
    ASSERT_EQ(page.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page[i].points[0], (window::Point{0, 2870 - (5.0 + i) * 42}));
        EXPECT_EQ(page[i].attrs.font.family, "Verdana");
        EXPECT_EQ(page[i].attrs.font.height, 38);
    }
}
