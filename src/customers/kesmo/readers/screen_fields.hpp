#pragma once
// The left panel both reader screens are built of (actions, filters or
// checks under their headings), the pass-through field that starts a
// session when the last check is left forward, the memo field, and the
// buttons that start a session.
#include <string>
#include <vector>

#include "platform/get/get.hpp"

namespace window {
class Form;
class Mle;
}

namespace kesmo::readers {

// The sunken outline behind the left panel: rows 0 to the last - 3,
// columns 0 to 29.
void actionPanel(window::Form& f);
// A heading of the left panel, centred on column 14, fixed-pitch.
void heading(double row, const std::string& text);
// The action field (cScelta) at row 3, column 3: a pick list of `items`.
get::Get& actionField(get::GetList& list, const std::vector<std::string>& items);
// A field at the form's text cursor with the lookup picker its name finds.
void lookupField(get::GetList& list, const std::string& variable, const std::string& name, get::GetBlock valid);
// A check box (" " / "X") at the form's text cursor.
void checkField(get::GetList& list, const std::string& variable, const std::string& name, const std::string& picture);
// The invisible field at row 2, column 2: Tab and Shift+Tab pass over it,
// any other way into it (Enter, Down) confirms the form.
void passThrough(get::GetList& list);
// The read-only memo (cMemo) at rows 12 to the last - 4, columns 32 to the
// last - 2, refreshed by memoLine while the object lives.
class MemoOnScreen {
public:
    MemoOnScreen(get::GetList& list, window::Form& f);
    ~MemoOnScreen();
    MemoOnScreen(const MemoOnScreen&) = delete;
    MemoOnScreen& operator=(const MemoOnScreen&) = delete;

private:
    window::Mle* field_ = nullptr;
};
// "Lettore Barcode (F10)" at row last - 5, column 2, and the standard
// "exit" and "ok": each of the three ends the read (Esc, PgDn, PgDn).
void readerButtons(window::Form& f);

} // namespace kesmo::readers
