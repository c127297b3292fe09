#include "platform/base/date.hpp"
#include "platform/macro/compile.hpp"
#include "platform/window/mle.hpp"
#include "shell/computer_time.hpp"
#include "shell/log_add.hpp"
#include "shell_fixture.hpp"
#include "ui/form_stack.hpp"

using shell::LogAdd;

class LogAddTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeTable("LOGFILE");
        base::Date::setToday(base::Date::fromYmd(2024, 3, 5));
        shell::setComputerTime("09:07:45");
        setPublic("cNpad", std::string());
    }
    void TearDown() override {
        setPublic("sys_logscr", 0);
        shell::placeLogWindow();
        base::Date::setToday({});
        shell::setComputerTime({});
        ShellTest::TearDown();
    }
    std::vector<std::string> fileRows() {
        table::closeAll();
        EXPECT_EQ(table::use("LOGFILE"), table::OpenResult::Ok);
        std::vector<std::string> out;
        table::WorkArea& w = *table::current();
        for (w.goTop(); !w.eof(); w.skip(1))
            out.push_back(w.fieldGet("DATA").date().dtos() + "|" + w.fieldGet("ORA").text() + "|" +
                          w.fieldGet("CHI").text() + "|" + base::Trim(w.fieldGet("COSA").text()));
        EXPECT_TRUE(w.lockList().empty());
        table::closeAll();
        return out;
    }
};

TEST_F(LogAddTest, FileLinesOnlyWhenMarkedAndSwitchedOn) {
    setPublic("sys_logfile", 0);
    LogAdd("spento", true);
    setPublic("sys_logfile", 1);
    LogAdd("solo schermo");
    LogAdd("prima del login", true);
    setPublic("sys_utnr", std::string("005"));
    const std::string longText(60, 'x');
    LogAdd(longText, true);
    EXPECT_EQ(fileRows(), (std::vector<std::string>{"20240305|09:07|   |prima del login",
                                                    "20240305|09:07|005|" + std::string(50, 'x')}));
}

TEST_F(LogAddTest, FileLineLostWhenLogTableMissingCallerKeepsArea) {
    setPublic("sys_logfile", 1);
    setPublic("sys_logscr", 1);
    std::filesystem::remove(dir_ / "LOGFILE.DBF");
    hl.answer(window::Answer::Ok);  // "L'archivio LOGFILE non esiste."
    table::select(4);
    LogAdd("perso", true);
    EXPECT_EQ(table::currentArea(), 4);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "L'archivio LOGFILE non esiste.");
    EXPECT_EQ(shell::logText(), "perso\r\n");  // the screen line stays
}

TEST_F(LogAddTest, ScreenLinesNewestFirstInTheLogWindow) {
    setPublic("sys_logscr", 1);
    shell::placeLogWindow();
    window::Mle* box = shell::logWindow();
    ASSERT_NE(box, nullptr);
    // Main window of 40 x 120 cells: 42 columns along the right edge.
    EXPECT_EQ(box->rect(), (window::Rect{(119 - 43) * 8, 2 * 16, 42 * 8, (39 - 2) * 16}));
    EXPECT_EQ(box->text(), "Finestra di LOG.\r\n");

    ui::GForm("Altro", 10, 40);
    window::Window* caller = window::AppWindow();
    LogAdd("a");
    LogAdd("b");
    LogAdd();
    LogAdd(12);
    EXPECT_EQ(window::AppWindow(), caller);
    const std::string want = "        12\r\n \r\nb\r\na\r\nFinestra di LOG.\r\n";
    EXPECT_EQ(box->text(), want);
    EXPECT_EQ(shell::logText(), want);

    box->userEdited("scritto a mano\r\n");  // what the box holds is read back first
    LogAdd("c");
    EXPECT_EQ(box->text(), "c\r\nscritto a mano\r\n");

    setPublic("sys_title", 1);
    shell::placeLogWindow();
    EXPECT_EQ(shell::logWindow(), box);
    EXPECT_EQ(box->rect(), (window::Rect{(119 - 43) * 8, 5 * 16, 42 * 8, (39 - 5) * 16}));
}

// Values of every type are lines: lists and code blocks as well, element by
// element and by their source.
TEST_F(LogAddTest, ListsAndCodeBlocksAreLoggedAsText) {
    setPublic("sys_logscr", 1);
    setPublic("sys_logfile", 1);
    const base::Value list(base::Array{base::Value("a"), base::Value(2), base::Value(base::Array{}), base::Value()});
    LogAdd(list, true);
    macro::CompileResult block = macro::compile("{|x| x + 1}");
    ASSERT_TRUE(block);
    LogAdd(block.expression().eval(), true);
    EXPECT_EQ(shell::logText(), "{|x| x + 1}\r\n{a, 2, {}, NIL}\r\n");
    EXPECT_EQ(fileRows(), (std::vector<std::string>{"20240305|09:07|   |{a, 2, {}, NIL}",
                                                    "20240305|09:07|   |{|x| x + 1}"}));
}

TEST_F(LogAddTest, ScreenSwitchedOffLeavesWindowAndTextAlone) {
    setPublic("sys_logscr", 1);
    shell::placeLogWindow();
    setPublic("sys_logscr", 0);
    shell::placeLogWindow();
    EXPECT_EQ(shell::logWindow(), nullptr);
    setPublic("cNpad", std::string("fermo"));
    LogAdd("x");
    EXPECT_EQ(shell::logText(), "fermo");
}
