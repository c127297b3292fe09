#pragma once
// A headless screen whose dialogs are answered as eagerly as a user could:
// for the crawls that choose every entry of the menu.
#include <memory>
#include <optional>
#include <string>

#include "dictionary/z_menu.hpp"
#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/backend.hpp"
#include "platform/headless/headless.hpp"
#include "shell/menu_bar.hpp"
#include "ui/form_stack.hpp"

// The headless screen with its dialogs answered yes: each box by the button
// that goes ahead, a file or printer dialog cancelled (no file to read), and
// a box past the limit of one entry ends the entry (a question that comes
// back for ever).
class YesToEverything : public window::Backend {
public:
    explicit YesToEverything(window::Backend& screen) : screen_(screen) {}
    void nextEntry() { boxes_ = 0; }
    // The boxes answered since the entry began; the crawl's own taken back.
    int boxes() const { return boxes_; }
    void takeBack(int n) { boxes_ -= n; }

    window::Size desktopSize() override { return screen_.desktopSize(); }
    std::unique_ptr<window::Peer> createPeer(window::Window& w) override { return screen_.createPeer(w); }
    std::unique_ptr<window::PresSpace> createPresSpace(window::Form& f) override {
        return screen_.createPresSpace(f);
    }
    void popupMenu(window::Menu& m, window::Window& on, window::Point at) override { screen_.popupMenu(m, on, at); }
    window::Answer messageBox(const window::MessageBoxRequest& req) override {
        if (++boxes_ > 40) throw base::RuntimeError("Domande senza fine", req.title);
        return window::buttonsOf(req.buttons).front();  // OK, Yes, Retry (Abort of the three)
    }
    std::optional<std::string> fileDialog(const window::FileDialogRequest&) override { return std::nullopt; }
    std::optional<window::PrinterChoice> printerDialog(const window::PrinterDialogRequest&) override {
        return std::nullopt;
    }
    std::string clipboardText() override { return screen_.clipboardText(); }
    void setClipboardText(const std::string& t) override { screen_.setClipboardText(t); }
    void tone(double, double) override {}
    bool savePng(window::Window&, const std::string&) override { return false; }

private:
    window::Backend& screen_;
    int boxes_ = 0;
};

// While it lives, the backend answering every box of the headless screen.
class YesToEverythingInstalled {
public:
    YesToEverythingInstalled(YesToEverything& yes, window::Backend& back) : back_(back) { window::setBackend(&yes); }
    ~YesToEverythingInstalled() { window::setBackend(&back_); }
    YesToEverythingInstalled(const YesToEverythingInstalled&) = delete;
    YesToEverythingInstalled& operator=(const YesToEverythingInstalled&) = delete;

private:
    window::Backend& back_;
};

// Chooses every action item of the menu tree but the session's own ends (the
// exit, the change of user) through the menu's dispatcher, each answered as
// eagerly as a user could be: every field passed, every form confirmed (PgDn,
// F10), a Yes typed where a letter is asked, then Esc out of whatever is
// left; `each` is called with the entry before it runs. How many ran.
template <class Each>
std::size_t chooseEveryEntryEagerly(headless::Headless& hl, YesToEverything& yes, Each each) {
    const auto& tree = dict::sys_zMenu();
    std::size_t items = 0;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const dict::MenuEntry& e = tree[i];
        if (!e.isItem()) continue;
        const std::string program = base::Lower(e.action->program);
        if (program == "appquit" || program == "ingresso") continue;
        ++items;
        each(e);
        yes.nextEntry();
        for (int round = 0; round < 3; ++round) {
            for (int k : {event::K_ENTER, event::K_ENTER, event::K_ENTER, event::K_PGDN, int('S'), event::K_ENTER,
                          event::K_F10, event::K_PGDN})
                hl.script(k);
        }
        for (int n = 0; n < 12; ++n) hl.script(event::K_ESC);
        try {
            shell::FprEntry(i);
        } catch (const base::RuntimeError&) {
            // A screen that waits past the script, or a question without end.
        }
        while (hl.scripted() > 0) event::Inkey();  // what the entry left of the script
        event::ClearQueue();
        table::closeAll();
        while (ui::formStackDepth() > 0) ui::GForm();
        EXPECT_FALSE(shell::menuProgramRunning()) << e.caption;
    }
    return items;
}
