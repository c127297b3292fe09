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

namespace {

std::optional<double> number(std::span<const base::Value> a, std::size_t i) {
    if (i < a.size() && a[i].isNumber()) return a[i].number();
    return std::nullopt;
}

std::optional<std::string> textArg(std::span<const base::Value> a, std::size_t i) {
    if (i < a.size() && a[i].isText()) return a[i].text();
    return std::nullopt;
}

base::Value arg(std::span<const base::Value> a, std::size_t i) { return i < a.size() ? a[i] : base::Value(); }

std::optional<int> whole(std::span<const base::Value> a, std::size_t i) {
    if (auto n = number(a, i)) return static_cast<int>(*n);
    return std::nullopt;
}

} // namespace

void bindPrintKey() {
    event::boundEvents().bind(event::K_F12, [](const base::Value&, const base::Value&, event::EventTarget*) {
        Stampa();
        return base::Value();
    });
}

bool Stampa(std::optional<std::string> cFunz) {
    for (const char* v : {"prn_tit", "prn_copies", "prn_device", "prn_port", "prn_orient", "prn_color", "prn_fill",
                          "prn_size", "prn_maxrow", "prn_maxcol"})
        if (!macro::findPublic(v)) macro::setPublic(v, {});
    macro::setPublic("prn_cFont", "Lucida Console");
    macro::setPublic("prn_pFont", "Arial");

    std::string key = cFunz ? *cFunz : ui::windowKey(3);
    if (key.empty()) key = "index";
    const dict::PrintEntry* entry = dict::z_print(key);
    if (!entry) {
        ui::Msg("Funzione di Stampa", "Nessuna stampa disponibile ;in questo punto del programma.", "K", "X");
        return true;
    }
    macro::PrivateScope scope;
    scope.declare("prn_bFunz", "{||" + entry->call + " }");
    macro::setPublic("prn_tit", entry->title);
    macro::setPublic("prn_copies", 1);
    macro::setPublic("prn_device", std::max(1, entry->device));
    macro::setPublic("prn_orient", std::max(1, entry->orientation));
    macro::setPublic("prn_color", entry->colour);
    macro::setPublic("prn_fill", entry->fill != 0);
    macro::setPublic("prn_size", std::max(1, entry->size));
    if (num("sys_XprIsFlat") == 1) {
        macro::setPublic("prn_color", 0);
        macro::setPublic("prn_fill", false);
    } else if (num("sys_XprIsBW") == 1) {
        macro::setPublic("prn_color", 1);
    }

    event::boundEvents().unbind(event::K_F12);
    struct Rebind {
        ~Rebind() { bindPrintKey(); }
    } rebind;
    macro::evaluate(text("prn_bFunz")).eval();
    return true;
}

void registerPrograms() {
    using Args = std::span<const base::Value>;
    macro::registerFunction("pr73", [](Args) { pr73(); return base::Value(); });
    macro::registerFunction("Stampa", [](Args a) { return base::Value(Stampa(textArg(a, 0))); });
    macro::registerFunction("GStampa", [](Args a) {
        return base::Value(GStampa(textArg(a, 0).value_or(""), number(a, 1), number(a, 2), number(a, 3), number(a, 4),
                                   number(a, 5)));
    });
    macro::registerFunction("st_intestaz", [](Args a) { return base::Value(st_intestaz(number(a, 0), number(a, 1))); });
    macro::registerFunction("GText", [](Args a) { return base::Value(GText(arg(a, 0), arg(a, 1), arg(a, 2))); });
    macro::registerFunction("sel_prn", [](Args a) { return base::Value(sel_prn(number(a, 0))); });
    macro::registerFunction("controlla", [](Args) { return base::Value(controlla()); });
    macro::registerFunction("PgHd_Init", [](Args) { return base::Value(PgHd_Init()); });
    macro::registerFunction("PageHead", [](Args) { return base::Value(PageHead()); });
    macro::registerFunction("NextLine", [](Args a) {
        return base::Value(NextLine(whole(a, 0), a.size() > 1 && !a[1].isNil() ? a[1] : base::Value(std::string())));
    });
    macro::registerFunction("SameLine", [](Args a) {
        return base::Value(SameLine(whole(a, 0), a.size() > 1 && !a[1].isNil() ? a[1] : base::Value(std::string()), arg(a, 2)));
    });
    macro::registerFunction("PrnEject", [](Args) { return base::Value(PrnEject()); });
    macro::registerFunction("PrintOff", [](Args) { return base::Value(PrintOff()); });
    macro::registerFunction("Stampa_ON", [](Args a) {
        std::optional<bool> start;
        if (a.size() > 1 && a[1].isLogical()) start = a[1].logical();
        return base::Value(Stampa_ON(textArg(a, 0), start, textArg(a, 2)));
    });
    macro::registerFunction("Stampa_OFF", [](Args) { return base::Value(Stampa_OFF()); });
    macro::registerFunction("NewPage", [](Args) { return base::Value(NewPage()); });
}

} // namespace print
