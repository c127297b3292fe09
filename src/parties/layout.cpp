/*
 * Lays out labels and input fields relative to the cursor, so that a screen is written as a chain
 * of calls. A label leaves the cursor where its field begins, and adding a field moves it past
 * that field, which is where the calls ending in After measure from. The free functions serve the
 * same screens with variable access, a field check and a test for Esc.
 */
#include "parties/layout.hpp"

#include <optional>

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"

namespace parties {

using masters::cursorCol;

Layout& Layout::label(int row, int end, const std::string& text, bool bold) {
    ui::labelTo(row, end, text, bold);
    return *this;
}

Layout& Layout::labelAfter(int row, int n, const std::string& text) { return label(row, cursorCol() + n, text); }

Layout& Layout::labelFrom(int row, int col, const std::string& text) {
    ui::GSay(row, col, text);
    return *this;
}

// The field methods all end here; without this step labelAfter and fieldAfter would count from the
// position before the new field.
get::Get& Layout::placed(get::Get& g) {
    masters::pastLast(list_);
    return g;
}

get::Get& Layout::field(const std::string& v, const std::string& picture) {
    return placed(get::addGetAtCursor(list_, get::varByName(v), v, picture));
}

get::Get& Layout::fieldAt(int row, int col, const std::string& v, const std::string& picture) {
    return placed(get::addGet(list_, row, col, get::varByName(v), v, picture));
}

get::Get& Layout::fieldAfter(int row, int n, const std::string& v, const std::string& picture) {
    return fieldAt(row, cursorCol() + n, v, picture);
}

// Call it right after adding the field it is meant for, since it passes on the list alone.
Layout& Layout::kind(const char* k, get::GetBlock check) {
    ui::GetSet(k, list_, std::move(check));
    return *this;
}

int Layout::endOfLast() const { return cursorCol(); }

// A missing variable and one that is not text both give an empty string.
std::string var(const std::string& name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// Looks at the first character only and takes an empty value as a space: "SN " lets an empty field
// through, "SN" refuses it.
get::GetBlock oneOf(std::string allowed) {
    return [allowed](get::Get& g) {
        const base::Value v = g.varGet();
        const std::string t = v.isText() ? v.text() : std::string();
        const char c = t.empty() ? ' ' : t[0];
        return allowed.find(c) != std::string::npos;
    };
}

// Looks at the next event without removing it and takes it off the queue only when it is Esc, so
// other keys stay for the next read.
bool escPressed() {
    const std::optional<event::Event> e = event::NextAppEvent();
    if (!e || e->code != event::K_ESC) return false;
    event::AppEvent(0.0);
    return true;
}

} // namespace parties
