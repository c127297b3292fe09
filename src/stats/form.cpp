/*
 * Builds a filter form from a list of field descriptions, reads it and reports the key that ended
 * it. formLoop() repeats this until Esc and prints in between. The values themselves travel
 * through the named variables, not through the return value.
 */
#include "stats/form.hpp"

#include "platform/base/value.hpp"
#include <optional>

#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "stats/report.hpp"
#include "ui/cmd_list.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"

namespace stats {

int readForm(const std::vector<FormField>& fields, const std::vector<std::string>& buttons, ReadMode mode,
             const std::function<void()>& paint, bool articleFinder) {
    ui::Puli("DN");
    if (paint) paint();
    get::GetList list;
    for (const FormField& f : fields) {
        if (!f.label.empty()) ui::GSay(f.row, f.labelEnd, base::Value(f.label), {.justy = 1});
        // The field edits the variable found under this name, so the caller must have declared it
        // beforehand.
        get::addGet(list, f.row, f.labelEnd + 1, get::varByName(f.var), "m->" + f.var, f.picture);
        if (f.kind == "list") {
            const std::vector<std::string> choices = f.choices;
            ui::GetSet(f.kind, list, [choices](get::Get&) { return ui::CmdList(choices); });
        } else if (!f.kind.empty()) {
            ui::GetSet(f.kind, list);
        }
        if (f.description > 0) ui::Descriz(list, f.describes, f.description, false, true);
    }
    for (const std::string& b : buttons) ui::PBUTT(b);
    ui::Getframe(list);
    // Empty unless asked for; the binding ends when this function returns, so F4 is bound only
    // during the read.
    std::optional<event::ScopedBinding> f4;
    if (articleFinder)
        f4.emplace(event::K_F4, [](const base::Value&, const base::Value&, event::EventTarget*) {
            // Looked up at each key press; if no such function is registered, F4 yields false.
            return macro::findFunction("FineArt2") ? macro::callFunction("FineArt2") : base::Value(false);
        });
    int key;
    if (mode == ReadMode::Confirming) {
        key = ui::GRead(list);
    } else {
        ui::READMODAL(list);
        // This read's result is taken from the last event.
        key = event::LastAppEvent().code;
    }
    return key == event::E_CLOSE ? event::K_ESC : key;
}

void formLoop(const std::vector<FormField>& fields, const std::vector<std::string>& buttons, ReadMode mode,
              const std::function<void()>& print, const std::function<void()>& paint, bool articleFinder) {
    for (;;) {
        const int key = readForm(fields, buttons, mode, paint, articleFinder);
        if (key == event::K_ESC) break;
        // The printer is asked for only after PgDn; a refusal returns to the form with its values
        // kept.
        if (key != event::K_PGDN || !choosePrinter()) continue;
        print();
    }
}

} // namespace stats
