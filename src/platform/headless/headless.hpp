#pragma once
// The backend without a screen: a fixed 1024 × 768 desktop, forms drawn on
// recording presentation spaces, a script of events that tests fill before
// running a screen, and scripted answers for message boxes and dialogs.
// Constructing one installs it (backend and event pump); destroying it puts
// the model-only backend back. One at a time. It also puts its print service
// (prints()) in force for its lifetime.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/event/event.hpp"
#include "platform/window/backend.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/headless/recording_pres_space.hpp"

namespace headless {

class Headless : public window::Backend, public event::Pump {
public:
    Headless();
    ~Headless() override;

    // Script: each wait on the queue delivers the next scripted event (one per
    // wait, as a user types). A key scripted without target is addressed when
    // delivered, as the keyboard addresses it (window::KeyEvent). A wait
    // without limit when the script is empty throws base::RuntimeError
    // ("Script esaurito"): a screen waiting for input that never comes.
    void script(int code, base::Value mp1 = {}, base::Value mp2 = {}, event::EventTarget* target = nullptr);
    // Scripts each character of `keys` as its key code.
    void type(std::string_view keys);
    // A pause of the clerk's: the wait that reaches it lets `seconds` pass on
    // the event clock and delivers nothing.
    void pause(double seconds);
    std::size_t scripted() const { return script_.size(); }
    // Off: a wait with a time limit (a lock retry's pause, a poll for
    // type-ahead) delivers no scripted event, only a wait for input does, as a
    // user's keys reach the reads whatever pauses come between. For a
    // workstation of a multi-process test, whose locks may be refused for a
    // while. On at the start.
    void setTimedWaitsScripted(bool on) { timedWaitsScripted_ = on; }

    // Scripts a click: a push button or tab page is pressed, a form gets
    // E_LBCLICK at the cell. False (nothing scripted) when the window does not
    // take input now (an application-modal form is open over it).
    bool click(window::Window& w);
    bool clickCell(window::Form& f, int row, int col);

    // Answers for the dialogs, used in order. A dialog with no answer left
    // throws base::RuntimeError ("Risposta mancante").
    void answer(window::Answer a) { answers_.push_back(a); }
    // Once the scripted answers are used up, every message box gets `a`
    // (nullopt: none, a box with no answer throws again): for a run of cases
    // whose boxes are counted rather than scripted one by one.
    void answerEveryBox(std::optional<window::Answer> a) { anyBox_ = a; }
    void answerFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    void answerPrinter(std::optional<window::PrinterChoice> c) { printers_.push_back(std::move(c)); }
    // What was asked, in order.
    const std::vector<window::MessageBoxRequest>& messageBoxes() const { return boxes_; }
    const std::vector<window::FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
    const std::vector<window::PrinterDialogRequest>& printerDialogs() const { return printerDialogs_; }

    struct Popup {
        window::Menu* menu;
        window::Window* on;
        window::Point at;
    };
    const std::vector<Popup>& popups() const { return popups_; }
    // Tones played (hz, ticks); the bell is {0, 0}.
    const std::vector<std::pair<double, double>>& tones() const { return tones_; }

    // The print service: configured printers, recorded documents.
    PrintRecorder& prints() { return prints_; }

    // The recording surface of a form.
    static RecordingPresSpace& recording(window::Form& f);

    // Backend.
    window::Size desktopSize() override { return {1024, 768}; }
    std::unique_ptr<window::Peer> createPeer(window::Window&) override { return nullptr; }
    std::unique_ptr<window::PresSpace> createPresSpace(window::Form& f) override;
    void popupMenu(window::Menu& menu, window::Window& on, window::Point at) override;
    window::Answer messageBox(const window::MessageBoxRequest& req) override;
    std::optional<std::string> fileDialog(const window::FileDialogRequest& req) override;
    std::optional<window::PrinterChoice> printerDialog(const window::PrinterDialogRequest& req) override;
    std::string clipboardText() override { return clipboard_; }
    void setClipboardText(const std::string& t) override { clipboard_ = t; }
    void tone(double hz, double ticks) override { tones_.emplace_back(hz, ticks); }
    bool savePng(window::Window&, const std::string&) override { return false; }

    // Pump.
    void wait(std::optional<double> seconds) override;
    // Scripted events are typed once the program waits: none is ahead of it.
    void takeWaiting() override {}

private:
    struct Scripted {
        event::Event e;
        double pause = 0;  // a pause: the seconds it lasts
    };
    std::deque<Scripted> script_;
    std::deque<window::Answer> answers_;
    std::optional<window::Answer> anyBox_;
    std::deque<std::optional<std::string>> files_;
    std::deque<std::optional<window::PrinterChoice>> printers_;
    std::vector<window::MessageBoxRequest> boxes_;
    std::vector<window::FileDialogRequest> fileDialogs_;
    std::vector<window::PrinterDialogRequest> printerDialogs_;
    std::vector<Popup> popups_;
    std::vector<std::pair<double, double>> tones_;
    std::string clipboard_;
    bool timedWaitsScripted_ = true;
    PrintRecorder prints_;
    prn::PrintService* previousPrints_ = nullptr;
};

} // namespace headless
