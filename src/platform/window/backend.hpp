#pragma once
// What a screen backend supplies: the desktop size, a peer per window, the
// drawing surface of forms, menus shown as pop-ups, the dialogs and the
// event pump. One backend is installed per process (headless or Qt); without
// one the model runs alone on a 1024 × 768 desktop and dialogs answer as Esc.
#include <memory>
#include <optional>
#include <string>

#include "platform/event/queue.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/form.hpp"
#include "platform/window/menu.hpp"

namespace window {

class Backend {
public:
    virtual ~Backend() = default;
    virtual Size desktopSize() = 0;
    // A peer for a window just added to the tree; nullptr for none.
    virtual std::unique_ptr<Peer> createPeer(Window& w) = 0;
    // The drawing surface of a form, sized to it.
    virtual std::unique_ptr<PresSpace> createPresSpace(Form& f) = 0;
    virtual void popupMenu(Menu& menu, Window& on, Point at) = 0;
    virtual Answer messageBox(const MessageBoxRequest& req) = 0;
    virtual std::optional<std::string> fileDialog(const FileDialogRequest& req) = 0;
    virtual std::optional<PrinterChoice> printerDialog(const PrinterDialogRequest& req) = 0;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    // A tone; hz 0 and ticks 0 is the bell.
    virtual void tone(double hz, double ticks) = 0;
    // Writes the window as it shows now to a PNG file; false when it cannot.
    virtual bool savePng(Window& w, const std::string& path) = 0;
    // Writes the whole screen as it shows now (every window, open menus on
    // top) to a PNG file; false when the backend has no screen to draw.
    virtual bool saveScreenPng(const std::string& path) { (void)path; return false; }
};

// Installs a backend (the caller keeps it alive until replaced); nullptr
// restores the built-in one without screen. Install before making windows.
void setBackend(Backend* b);
Backend& backend();

// A drawing surface that draws nothing (the model without backend).
std::unique_ptr<PresSpace> makeNullPresSpace(Size page);

// Writes window `w` as a PNG through the backend.
bool SavePng(Window& w, const std::string& path);
// Writes the screen as a PNG through the backend.
bool SaveScreenPng(const std::string& path);

} // namespace window
