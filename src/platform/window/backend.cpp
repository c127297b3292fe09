#include "platform/window/backend.hpp"

#include "platform/event/idle.hpp"
#include "platform/event/stop.hpp"

namespace window {

namespace {

class NullPresSpace : public PresSpace {
public:
    using PresSpace::PresSpace;
    void line(Point, Point) override {}
    void polyline(const std::vector<Point>&) override {}
    void box(Point, Point, FillMode, double, double) override {}
    void arc(Point, double, double, double, ArcShape, FillMode) override {}
    void path(const std::vector<Point>&, FillMode) override {}
    void text(Point, std::string_view) override {}
    void caption(Rect, std::string_view) override {}
    Size textExtent(std::string_view t) const override { return approximateExtent(attrs().font, t); }
    void bitmap(const Bitmap&, Rect, BitmapFit) override {}
};

// The model alone: no screen, dialogs answer as if the user pressed Esc.
class NullBackend : public Backend {
public:
    Size desktopSize() override { return {1024, 768}; }
    std::unique_ptr<Peer> createPeer(Window&) override { return nullptr; }
    std::unique_ptr<PresSpace> createPresSpace(Form& f) override { return makeNullPresSpace(f.size()); }
    void popupMenu(Menu&, Window&, Point) override {}
    Answer messageBox(const MessageBoxRequest& s) override { return escapeAnswer(s.buttons); }
    std::optional<std::string> fileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<PrinterChoice> printerDialog(const PrinterDialogRequest&) override { return std::nullopt; }
    std::string clipboardText() override { return clip_; }
    void setClipboardText(const std::string& t) override { clip_ = t; }
    void tone(double, double) override {}
    bool savePng(Window&, const std::string&) override { return false; }

private:
    std::string clip_;
};

NullBackend nullBackend;
Backend* current = &nullBackend;

} // namespace

void setBackend(Backend* b) { current = b ? b : &nullBackend; }
Backend& backend() { return *current; }

std::unique_ptr<PresSpace> makeNullPresSpace(Size page) { return std::make_unique<NullPresSpace>(page); }

bool SavePng(Window& w, const std::string& path) { return backend().savePng(w, path); }

std::vector<Answer> buttonsOf(Buttons b) {
    switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

Answer escapeAnswer(Buttons b) {
    auto set = buttonsOf(b);
    for (Answer a : set)
        if (a == Answer::Cancel) return a;
    return set.size() == 1 ? set.front() : set.back();
}

Answer stopAnswer(Buttons b) {
    for (Answer a : buttonsOf(b))
        if (a == Answer::No) return a;
    return escapeAnswer(b);
}

// The system's own dialogs wait for the user outside the event queue: what
// is left for that moment is done before they show.
Answer MessageBox(const MessageBoxRequest& req) {
    if (event::stopRequested()) return stopAnswer(req.buttons);
    event::RunWhenIdle();
    return backend().messageBox(req);
}
std::optional<std::string> FileDialog(const FileDialogRequest& req) {
    if (event::stopRequested()) return std::nullopt;
    event::RunWhenIdle();
    return backend().fileDialog(req);
}
std::optional<PrinterChoice> PrinterDialog(const PrinterDialogRequest& req) {
    if (event::stopRequested()) return std::nullopt;
    event::RunWhenIdle();
    return backend().printerDialog(req);
}
std::string ClipboardText() { return backend().clipboardText(); }
void SetClipboardText(const std::string& text) { backend().setClipboardText(text); }
void Tone(double hz, double ticks) { backend().tone(hz, ticks); }
void Bell() { backend().tone(0, 0); }

bool SaveScreenPng(const std::string& path) { return backend().saveScreenPng(path); }

} // namespace window
