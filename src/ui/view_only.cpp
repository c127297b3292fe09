/*
 * Turns the user's level into a read-only data folder for the length of a run. LookOnlyRun puts
 * the refusal reason on the folder and keeps in the shared Runs the reason it replaced;
 * SessionNote uses that note to lift the refusal and then restore it. A SessionNote must end
 * before the run it interrupts, since the run's end empties the note.
 */
#include "ui/view_only.hpp"

#include "platform/base/data_path.hpp"
#include "platform/base/error.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

namespace {

// The look-only runs on, and the data folder's reason before the first.
struct Runs {
    int on = 0;
    std::string folder, kept;
};
Runs& runs() {
    static Runs r;
    return r;
}

} // namespace

bool viewOnly() { return sysLiv() >= 3; }

void tellViewOnly(const std::string& what) {
    Msg("Consultazione", what + ":;l'utente ha solo diritti di consultazione.", "K", "!");
}

std::string lookOnlyReason() { return "Privilegi insufficienti:;l'utente ha solo diritti di consultazione."; }

// A run begun inside another stays inert, so its end cannot lift the outer refusal.
LookOnlyRun::LookOnlyRun(bool on) : on_(on && runs().on == 0) {
    if (!on_) return;
    folder_ = base::dataFolder().string();
    kept_ = table::folderReadOnly(folder_);
    table::setReadOnlyFolder(folder_, lookOnlyReason());
    runs() = {1, folder_, kept_};
}

LookOnlyRun::~LookOnlyRun() {
    if (!on_) return;
    runs() = {};
    table::setReadOnlyFolder(folder_, kept_);
}

bool lookOnlyRunning() { return runs().on > 0; }

void requireMayWrite() {
    if (lookOnlyRunning()) throw base::RuntimeError("Errore di scrittura", lookOnlyReason());
}

bool lookOnlyRefusal(const base::RuntimeError& e) {
    return e.description() == "Errore di scrittura" && e.operation() == lookOnlyReason();
}

SessionNote::SessionNote() : lifted_(lookOnlyRunning()) {
    if (lifted_) table::setReadOnlyFolder(runs().folder, runs().kept);
}

SessionNote::~SessionNote() {
    if (lifted_) table::setReadOnlyFolder(runs().folder, lookOnlyReason());
}

} // namespace ui
