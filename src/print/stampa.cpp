// The print key of the desktop (Stampa).
#include "print/stampa.hpp"

#include <algorithm>

#include "dictionary/z_print.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "print/heading.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"

namespace print {

void bindPrintKey() {
    event::boundEvents().bind(event::K_F12, [](const base::Value&, const base::Value&, event::EventTarget*) {
        Stampa();
        return base::Value();
    });
}

// Looks up the entry, publishes its settings and then evaluates its call as a macro. When there is
// no entry it leaves after the message, before the settings of the last print or the F12 binding
// are changed.
bool Stampa(std::optional<std::string> cFunz) {
    for (const char* v : {"prn_tit", "prn_copies", "prn_device", "prn_port", "prn_orient", "prn_color", "prn_fill",
                          "prn_size", "prn_maxrow", "prn_maxcol"})
        if (!macro::findPublic(v)) macro::setPublic(v, {});
    macro::setPublic("prn_cFont", "Lucida Console");
    macro::setPublic("prn_pFont", "Arial");

    std::string key = cFunz ? *cFunz : ui::windowKey(3);
    // An empty cFunz ends up here too, not just a window without a print key.
    if (key.empty()) key = "index";
    const dict::PrintEntry* entry = dict::z_print(key);
    if (!entry) {
        ui::Msg("Funzione di Stampa", "Nessuna stampa disponibile ;in questo punto del programma.", "K", "X");
        return true;
    }
    macro::PrivateScope scope;
    // The call is wrapped as a code block: an entry call Foo(1) becomes {||Foo(1) }.
    scope.declare("prn_bFunz", "{||" + entry->call + " }");
    macro::setPublic("prn_tit", entry->title);
    macro::setPublic("prn_copies", 1);
    // A 0 in the entry becomes 1, here and for the orientation and the size.
    macro::setPublic("prn_device", std::max(1, entry->device));
    macro::setPublic("prn_orient", std::max(1, entry->orientation));
    macro::setPublic("prn_color", entry->colour);
    macro::setPublic("prn_fill", entry->fill != 0);
    macro::setPublic("prn_size", std::max(1, entry->size));
    // Flat wins when both settings are 1: colour 0 without fill.
    if (num("sys_XprIsFlat") == 1) {
        macro::setPublic("prn_color", 0);
        macro::setPublic("prn_fill", false);
    } else if (num("sys_XprIsBW") == 1) {
        macro::setPublic("prn_color", 1);
    }

    event::boundEvents().unbind(event::K_F12);
    // The destructor binds F12 again, so the key comes back even when the entry's call throws.
    struct Rebind {
        ~Rebind() { bindPrintKey(); }
    } rebind;
    macro::evaluate(text("prn_bFunz")).eval();
    return true;
}

} // namespace print
