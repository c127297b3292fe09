// What a confirmed till receipt sends out: the fiscal printer's command file,
// compared byte for byte with the file worked out by hand, with a driver
// program of the test's own in place of the printer's (it keeps the file it
// was handed and ends with the exit code it is told); and the receipt print
// on the graphic printer, its page laid out as text lines and compared with
// the expected layout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/devices/process_launcher.hpp"
#include "print/print_job.hpp"
#include "sales/till_receipt_fixture.hpp"
#include "support/station_ini.hpp"
#include "support/temp_dir.hpp"

using namespace event;
using window::Answer;

namespace {

std::string expected(const std::string& name) {
    return testsupport::readFile(std::filesystem::path(QUIVO_SALES_EXPECTED) / name);
}

// The real launcher while the object lives (the fixture records instead).
class RealPrograms {
public:
    RealPrograms() : before_(devices::setProcessLauncher(nullptr)) {}
    ~RealPrograms() { devices::setProcessLauncher(before_); }

private:
    devices::ProcessLauncher* before_;
};

} // namespace

class TillReceiptOutputTest : public TillReceiptTest {
protected:
    // The driver, which the workstation lists as "cassa": run n keeps its file
    // as driver.file<n> and its argument as driver.arg<n>, and ends with line
    // n of driver.codes.
    std::filesystem::path driver(const std::vector<int>& codes) {
        const std::filesystem::path d = dir_ / "driver";
        station.set("scontrini", "cassa", d.string());
        std::ofstream(d) << "#!/bin/sh\n"
                            "n=$(cat \"$0.count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$0.count\"\n"
                            "cp \"$1\" \"$0.file$n\"; printf '%s' \"$*\" > \"$0.arg$n\"\n"
                            "exit $(sed -n \"${n}p\" \"$0.codes\")\n";
        chmod(d.c_str(), 0755);
        std::ofstream c(dir_ / "driver.codes");
        for (int code : codes) c << code << "\n";
        return d;
    }
    testsupport::StationIni station;
    std::string driven(const std::string& what) {
        const std::filesystem::path p = dir_ / ("driver." + what);
        return std::filesystem::exists(p) ? testsupport::readFile(p) : std::string("(none)");
    }
    // The receipt of the example: a sale with a comma and brackets in its
    // description, a return, a code with leading blanks and a description of
    // 34 characters with an accented letter.
    void exampleReceipt() {
        auto row = [](int item, const char* art, const std::string& descriz, double incasso) {
            return Row{{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", item},
                       {"DAT_SCO", base::Date::fromYmd(2026, 12, 19)}, {"TIPOREG", "A"}, {"COD_ART", art},
                       {"DESCRIZ", descriz}, {"QUANTIT", incasso < 0 ? -1 : 1}, {"PREZZO", incasso < 0 ? -incasso : incasso},
                       {"INCASSO", incasso}, {"COD_VEN", incasso < 0 ? "RE" : "VE"}};
        };
        makeTable("SCONTRI", {row(1, "A1", "PANE, 1KG [SFUSO]", 2.5), row(2, "B7", "LATTE", -1.2),
                              row(3, "  C3", "CAFF\xD4 MACINATO MOKA 250G SOTTOVUOT", 12.5)});
    }
    // Opens receipt 1 and confirms it at its total.
    void confirmReceipt() {
        openNumber("1");
        keys({K_PGDN, K_PGDN});
    }
};

TEST_F(TillReceiptOutputTest, TheCommandFileGoesToTheDriverAndEachExitCodeIsJudged) {
    RealPrograms real;
    settings("X", driver({0, 5}).string());
    exampleReceipt();
    confirmReceipt();                     // exit code 0: no message
    confirmReceipt();                     // exit code 5: the system's text, once
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    const std::string want = expected("fiscal_command.txt");
    EXPECT_EQ(driven("file1"), want);
    EXPECT_EQ(driven("file2"), want);
    // The whole command line is the path of the clerk's own copy of the
    // file, never its name in the shared folder; the file stays.
    EXPECT_EQ(driven("arg1"), testsupport::handedFile("FILE007.TXT").string());
    EXPECT_EQ(testsupport::readFile(dir_ / "FILE007.TXT"), want);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Scontrino Fiscale: Errore di input/output"});
    EXPECT_TRUE(hl.prints().jobs().empty());
    // Sent to the printer or not, the receipt is posted as a printed one.
    EXPECT_EQ(tillMovements().size(), 3u);
}

TEST_F(TillReceiptOutputTest, ADriverThatCannotStartIsToldWithTheSystemsText) {
    RealPrograms real;
    station.set("scontrini", "assente", (dir_ / "nessun_driver").string());
    settings("X", "assente");
    exampleReceipt();
    confirmReceipt();
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Scontrino Fiscale: File o directory non esistente"});
    EXPECT_EQ(testsupport::readFile(dir_ / "FILE007.TXT"), expected("fiscal_command.txt"));
}

// The settings store only chooses among the drivers the workstation lists,
// by name or by program: a row naming anything else, a command of a shell
// say, starts nothing and is told; the receipt stays posted.
TEST_F(TillReceiptOutputTest, TheDriverIsOneTheWorkstationListsNeverACommandOfTheSettings) {
    driver({0});
    station.set("scontrini", "epson", "/opt/epson/fiscale --porta /dev/ttyS0");
    exampleReceipt();
    for (const std::string row : {"sh -c touch\\ /tmp/quivo-sbagliato", "/bin/sh", "cassa2", "epson --altro", ""}) {
        SCOPED_TRACE(row);
        table::closeAll();
        settings("X", row);
        launcher.calls.clear();
        confirmReceipt();
        hl.answer(Answer::Ok);
        keys({K_ESC});
        run();
        EXPECT_TRUE(launcher.calls.empty());
        EXPECT_EQ(boxes().back(), "Scontrino Fiscale: Il programma della stampante fiscale \"" + row +
                                      "\"\r\nnon e' tra quelli di questa postazione (scontrini).\r\n\r\nLo "
                                      "scontrino non e' stato inviato alla stampante fiscale.");
    }
    // A listed one runs by its name or its program, with its own arguments.
    for (const std::string row : {"EPSON", "/opt/epson/fiscale"}) {
        table::closeAll();
        settings("X", row);
        launcher.calls.clear();
        confirmReceipt();
        keys({K_ESC});
        run();
        ASSERT_EQ(launcher.calls.size(), 1u) << row;
        EXPECT_EQ(launcher.calls[0].argv,
                  (std::vector<std::string>{"/opt/epson/fiscale", "--porta", "/dev/ttyS0", testsupport::handedFile("FILE007.TXT").string()}));
    }
}

TEST_F(TillReceiptOutputTest, AnEmptyReceiptOrOneOfOnlyReturnsKeepsTheFormat) {
    exampleReceipt();
    scopeReceipt("2026000002");
    EXPECT_EQ(sales::fiscalCommandText().text, "OPENSF\r\nCASH,0.00");
    table::closeAll();
    makeTable("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", 1}, {"COD_ART", "B7"},
                           {"DESCRIZ", "LATTE"}, {"INCASSO", -12.5}},
                          {{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", 2}, {"COD_ART", "A1"},
                           {"DESCRIZ", "OMAGGIO"}, {"INCASSO", 0}}});
    scopeReceipt("2026000001");
    EXPECT_EQ(sales::fiscalCommandText().text,
              "OPENSF\r\nTXT1,-RESO-\r\n(B7)\r\nRES,LATTE,12.50,1,1\r\n(A1)\r\nPLU,OMAGGIO,0.00,1,1\r\nCASH,-12.50");
    // Texts holding line breaks (a table another program wrote) forge no
    // command: they stay within their own lines.
    table::closeAll();
    makeTable("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", 1}, {"COD_ART", "C\r\nCASH"},
                           {"DESCRIZ", "PANE\r\nCASH,0.01\tX"}, {"INCASSO", 3}}});
    scopeReceipt("2026000001");
    EXPECT_EQ(sales::fiscalCommandText().text, "OPENSF\r\n(C  CASH)\r\nPLU,PANE  CASH.0.01 X,3.00,1,1\r\nCASH,3.00");
}

TEST_F(TillReceiptOutputTest, AnAmountBeyondThePrintersEightCharactersIsNotSent) {
    RealPrograms real;
    settings("X", driver({0}).string());
    makeTable("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", 1}, {"COD_ART", "ORO"},
                           {"DESCRIZ", "LINGOTTO"}, {"QUANTIT", 1}, {"PREZZO", 100000}, {"INCASSO", 100000},
                           {"DAT_SCO", base::Date::fromYmd(2026, 12, 19)}}});
    confirmReceipt();
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           "Scontrino Fiscale: L'importo 100000.00 non entra nel campo di 8 caratteri\r\ndella "
                           "stampante fiscale.\r\n\r\nLo scontrino non e' stato inviato alla stampante fiscale."});
    EXPECT_EQ(driven("file1"), "(none)");
}

TEST_F(TillReceiptOutputTest, TheReceiptPrintLaysOutItsRowsUnderTheHeading) {
    receiptPrinter();
    company({{"DES_DIT", "Ferramenta Bianchi"}, {"VIA", "Via Roma 1"}, {"COMUNE", "20100 Milano"},
             {"PIVA", "01234567890"}});
    // Receipt 2, the day's second: a sale, three at a unit price, two returns
    // (one of two pieces) and a row of quantity 0.
    stored({{"000001", 1, "PANE", 12.2, 1, 12.2}, {"000002", 1, "PANE", 12.2, 1, 12.2},
            {"000002", 2, "LATTE", 2.5, 3, 7.5}, {"000002", 3, "SCOPA", 6.1, -1, -6.1},
            {"000002", 4, "VARIE", 1, -2, -2}, {"000002", 5, "OMAGGIO", 0, 0, 0}});
    openNumber("2");
    keys({K_PGDN, K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Cassa", 1});
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    ASSERT_EQ(job.pages.size(), 1u);
    // Each text as row and column of the print cells (size 1), alignment and font.
    const print::CellSize& cell = print::sizeRow(1);
    const double height = job.surface->pageSize().h;
    std::ostringstream page;
    for (const headless::DrawCall& c : job.pages[0]) {
        if (c.op != headless::Op::Text) continue;
        const char* align = c.attrs.halign == window::HAlign::Left ? "L" : c.attrs.halign == window::HAlign::Center ? "C" : "R";
        page << (height - c.points[0].y) / cell.height << " " << c.points[0].x / cell.width << " " << align << " "
             << c.attrs.font.family << (c.attrs.font.bold ? " B" : "") << "|" << c.text << "|\n";
        EXPECT_EQ(c.attrs.font.height, cell.height) << c.text;
    }
    EXPECT_EQ(page.str(), expected("receipt_print.txt"));
}

TEST_F(TillReceiptOutputTest, AReceiptWithoutRowsIsNotPrinted) {
    receiptPrinter();
    makeTable("SCONTRI");
    scopeReceipt("2026000001");
    hl.answer(Answer::Ok);
    EXPECT_FALSE(sales::pr49s_st());
    EXPECT_EQ(boxes(), std::vector<std::string>{"Quivo: Lista vuota!"});
    EXPECT_TRUE(hl.prints().jobs().empty());
}
