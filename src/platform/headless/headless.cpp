/*
 * Plays the part of screen, user and clock for a program under test. Events wait in a script, and
 * each wait of the program moves the front entry to the event queue or lets a pause pass on the
 * event clock. Dialogs record their request and then take the next prepared answer, so script and
 * answers must be filled before the program needs them.
 */
#include "platform/headless/headless.hpp"

#include "platform/base/error.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/tab_page.hpp"
#include "platform/window/toolkit.hpp"

namespace headless {

using namespace window;

Headless::Headless() {
    setBackend(this);
    event::setPump(this);
    previousPrints_ = prn::setPrintService(&prints_);
}

// The print recorder is a member, so the previous service is put back before the recorder is
// destroyed.
Headless::~Headless() {
    prn::setPrintService(previousPrints_);
    event::setPump(nullptr);
    setBackend(nullptr);
}

void Headless::script(int code, base::Value mp1, base::Value mp2, event::EventTarget* target) {
    script_.push_back({{code, std::move(mp1), std::move(mp2), target}});
}

void Headless::type(std::string_view keys) {
    // The cast keeps codes above 127 positive: byte 0xE0 becomes 224, not -32 where char is
    // signed.
    for (char c : keys) script(static_cast<unsigned char>(c));
}

void Headless::pause(double seconds) { script_.push_back({{}, seconds}); }

// Whether the window takes input is checked now, when scripting, not when the event is delivered.
bool Headless::click(Window& w) {
    if (!w.acceptsInput()) return false;
    if (w.kind() == Kind::PushButton || w.kind() == Kind::TabPage)
        script(event::E_ACTIVATE, {}, {}, &w);
    else if (w.kind() == Kind::Menu)
        return false;
    else
        script(event::E_LBCLICK, base::Array{0, 0}, {}, &w);
    return true;
}

bool Headless::clickCell(Form& f, int row, int col) {
    if (!f.acceptsInput()) return false;
    script(event::E_LBCLICK, base::Array{row, col}, {}, &f);
    return true;
}

void Headless::wait(std::optional<double> seconds) {
    if (!script_.empty() && (!seconds || timedWaitsScripted_)) {
        // A pause runs its full length even when the caller's limit is shorter.
        if (const double p = script_.front().pause; p > 0) {
            script_.pop_front();
            event::clock().sleep(p);
            return;
        }
        event::Event e = std::move(script_.front().e);
        script_.pop_front();
        // The target is resolved only now, since earlier events may have moved the focus. The
        // whole event is replaced, so parameters scripted with such a key are dropped.
        if (!e.target && event::isKey(e.code)) e = KeyEvent(e.code);
        event::PostAppEvent(e.code, std::move(e.mp1), std::move(e.mp2), e.target);
        return;
    }
    if (!seconds) throw base::RuntimeError("Script esaurito", "AppEvent");
    event::clock().sleep(*seconds);
}

// The cast holds because createPresSpace() makes this type for forms under this backend.
RecordingPresSpace& Headless::recording(Form& f) { return static_cast<RecordingPresSpace&>(f.ps()); }

std::unique_ptr<PresSpace> Headless::createPresSpace(Form& f) {
    return std::make_unique<RecordingPresSpace>(f.size());
}

void Headless::popupMenu(Menu& menu, Window& on, Point at) { popups_.push_back({&menu, &on, at}); }

namespace {
template <class Q> auto next(Q& q, const char* what) {
    if (q.empty()) throw base::RuntimeError("Risposta mancante", what);
    auto v = std::move(q.front());
    q.pop_front();
    return v;
}
} // namespace

Answer Headless::messageBox(const MessageBoxRequest& req) {
    // Recorded before the answer is sought, so the request is kept even when a missing answer
    // throws.
    boxes_.push_back(req);
    if (answers_.empty() && anyBox_) return *anyBox_;
    return next(answers_, req.title.c_str());
}

std::optional<std::string> Headless::fileDialog(const FileDialogRequest& req) {
    fileDialogs_.push_back(req);
    return next(files_, "FileDialog");
}

std::optional<PrinterChoice> Headless::printerDialog(const PrinterDialogRequest& req) {
    printerDialogs_.push_back(req);
    return next(printers_, "PrinterDialog");
}

} // namespace headless
