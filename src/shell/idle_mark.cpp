#include "shell/idle_mark.hpp"

#include "platform/event/queue.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/menu_bar.hpp"
#include "shell/shell_settings.hpp"

namespace shell {
namespace {

constexpr double kRetrySeconds = 5;
constexpr const char* kAlias = "USER_MARK";

int timer = 0;

// One quiet attempt in a work area of its own: true once the mark is written.
bool tryMark() {
    const std::string utnr = sysUtnrOrBlank();
    table::KeepArea keep;
    struct Back {
        ~Back() {
            if (table::area(kAlias)) {
                table::select(kAlias);
                table::closeArea();
            }
        }
    } back;
    if (table::use("USER", table::OpenMode::Shared, kAlias) != table::OpenResult::Ok) return false;
    table::WorkArea& wa = *table::current();
    for (wa.goTop(); !wa.eof(); wa.skip()) {
        if (wa.fieldGet("UTNR").text() != utnr) continue;
        if (!wa.rlock()) return false;
        wa.fieldPut("LAST_POSIZ", positionMark("Menu"));
        wa.commit();
        wa.unlock();
        return true;
    }
    return true;  // no such record any more: nothing to write
}

} // namespace

void writeIdleMarkLater() {
    cancelIdleMarkLater();
    timer = event::SetTimer(kRetrySeconds, [] {
        if (tryMark()) cancelIdleMarkLater();
    });
}

void cancelIdleMarkLater() {
    if (timer) event::KillTimer(timer);
    timer = 0;
}

bool idleMarkPending() { return timer != 0; }

} // namespace shell
