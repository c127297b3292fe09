#include "ui/get_set.hpp"

#include <cstdio>
#include <optional>

#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/popup_window.hpp"
#include "ui/push_buttons.hpp"

namespace ui {

using base::Value;

void GetSet(std::string_view cValue, get::GetList& list, get::GetBlock Obj, bool lButt) {
    if (list.empty()) return;
    get::Get& g = *list.back();
    const std::string kind = base::Lower(cValue);
    g.cargo = Value((g.cargo.isText() ? g.cargo.text() : std::string()) + "_" + kind);
    if (Obj) g.postBlock = std::move(Obj);
    if (lButt && PBUTT(kind, static_cast<int>(list.size()))) {
        if (window::Form* f = currentForm()) f->setCursor(f->cursorRow(), f->cursorCol() + 2);
    }
    if (kind == "false") {
        g.colorSet = "B/W*";
        g.preBlock = [](get::Get&) { return false; };
        g.display();
    }
}

namespace {

const char* const kNotANumber = "Valore non numerico";

// The field information box's text.
std::string fieldInfo(get::Get& g) {
    auto number = [](int n) { return std::to_string(n); };
    std::string proc;
    const auto running = macro::runningPrograms();
    if (!running.empty()) proc = running.front();
    else proc = get::readStatus().procName;
    table::WorkArea* area = table::current();
    return "Nome variabile      : " + g.name() + ";Tipo variabile        : " + std::string(1, g.type()) +
           ";Valore originale     : " + base::Transform(g.original(), g.picture()) +
           ";Riga / Colonna      : " + number(g.row()) + " / " + number(g.col()) +
           ";Dimensioni campo : " + number(static_cast<int>(g.buffer().size())) +
           ";DB attivo               : " + (area ? area->alias() : std::string()) +
           ";Help Index            : " + windowKey(1) + ";Procedura in uso   : " + proc;
}

// A pasted text in the field's type, as its edit buffer writes it; nullopt,
// with a word to the clerk, for a value the field cannot take whole (a text
// wider than the field, a figure that is no number or is wider than its
// places, a text that is no date): the field keeps what it had, never a
// value cut to its width, zeroed or blanked (a field with a list aside). A
// line break or another control byte pastes as a space.
std::optional<std::string> pasted(get::Get& g, std::string text) {
    text = base::Strtran(text, "\r\n", " ");
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    switch (g.type()) {
    case 'C': {
        const int width = static_cast<int>(g.buffer().size());
        text = base::Trim(text);
        // A field with a list takes its width of an item pasted, as it does
        // of one chosen: the item's code.
        if (static_cast<int>(text.size()) > width && !get::hasTag(g, "_list")) {
            get::notice("Testo troppo lungo: il campo accetta al massimo " + std::to_string(width) +
                        (width == 1 ? " carattere" : " caratteri"));
            return std::nullopt;
        }
        return base::Padr(g.editText(Value(text)), width);
    }
    case 'N': {
        if (base::Trim(text).empty()) return g.editText(Value(0.0));
        const std::optional<base::Figure> f = base::ReadFigure(text);
        if (!f) {
            get::notice(kNotANumber);
            return std::nullopt;
        }
        const int places = static_cast<int>(f->whole.size()) + (f->negative ? 1 : 0);
        if (places > g.integerDigits() || (f->whole.empty() && f->negative && g.integerDigits() < 2)) {
            get::notice(get::overflowText(g.integerDigits(), f->negative));
            return std::nullopt;
        }
        if (static_cast<int>(f->decimals.size()) > g.decimals() &&
            f->decimals.find_first_not_of('0', static_cast<std::size_t>(g.decimals())) != std::string::npos) {
            get::notice(get::decimalsText(g.decimals()));
            return std::nullopt;
        }
        return g.editText(Value(f->value));
    }
    case 'D': {
        const base::Date d = base::Ctod(text);
        if (d.empty() && !base::Alltrim(text).empty()) {
            get::notice("Data non valida");
            return std::nullopt;
        }
        return g.editText(Value(d));
    }
    default: return text;
    }
}

} // namespace

void GetFunz(std::string_view opt, get::Get& oGet) {
    // What is typed in a password field never reaches the clipboard, where
    // any other program could read it: copy does nothing, cut only clears.
    const bool secret = get::hasTag(oGet, "_pwd");
    if (opt == "C") {
        if (secret) return;
        window::SetClipboardText("");
        window::SetClipboardText(oGet.buffer());
    } else if (opt == "V") {
        if (std::optional<std::string> b = pasted(oGet, window::ClipboardText())) putChosen(oGet, std::move(*b));
    } else if (opt == "X") {
        if (!secret) window::SetClipboardText(oGet.buffer());
        oGet.home();
        oGet.delEnd();
        oGet.setChanged(true);
        get::READUPDATED(true);
    } else if (opt == "Z" || opt == "U") {
        event::PostAppEvent(event::K_CTRL_U);
    } else if (opt == "A") {
        putChosen(oGet, base::Upper(oGet.buffer()));
    } else if (opt == "D") {
        putChosen(oGet, oGet.editText(Value(base::Date::today())));
    } else if (opt == "I") {
        Msg("Informazioni campo", fieldInfo(oGet), "K", "I");
    }
}

bool GetTime(int nSkip) {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const std::string cVal = g->buffer();
    auto part = [&](int start) { return static_cast<int>(base::Val(cVal.substr(start, 2))); };
    auto carry = [](int v) { return v > 59 ? 1 : v < 0 ? -1 : 0; };
    auto wrap = [](int v, int m) { return ((v % m) + m) % m; };
    auto two = [](int v) {
        char b[16];
        std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    if (cVal.size() == 5) {
        const int cm = part(3) + nSkip;
        const int ch = part(0) + carry(cm);
        g->varPut(Value(two(wrap(ch, 24)) + ":" + two(wrap(cm, 60))));
    } else if (cVal.size() == 8) {
        const int cs = part(6) + nSkip;
        const int cm = part(3) + carry(cs);
        const int ch = part(0) + carry(cm);
        g->varPut(Value(two(wrap(ch, 24)) + ":" + two(wrap(cm, 60)) + ":" + two(wrap(cs, 60))));
    }
    g->updateBuffer();
    return true;
}

void cursorPastLast(const get::GetList& list) {
    window::Form* f = currentForm();
    if (!f || list.empty()) return;
    const get::Get& g = *list.back();
    f->setCursor(g.row(), endOfLast(list));
}

int endOfLast(const get::GetList& list) {
    const get::Get& g = *list.back();
    return g.col() + g.width();
}

} // namespace ui
