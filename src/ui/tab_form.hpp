#pragma once
// The tabbed forms (configuration, maintenance, the table editor, the
// customers' note screens): the form with its tab area, each pass's pages and
// read, the keys bound to ending the read and the page each key brings to the front.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"

namespace window {
class TabPage;
}

namespace ui {

// A form opened centred, with its help key and status text, over a tab area
// from row 2, column 2 to three rows above its last row and two columns left
// of its last column. Closed with the object.
class TabbedForm {
public:
    TabbedForm(std::string_view title, int rows, int cols, std::string_view help, std::string_view info);
    ~TabbedForm();
    TabbedForm(const TabbedForm&) = delete;
    TabbedForm& operator=(const TabbedForm&) = delete;

    // Clears the form with its button bar, puts up the pages with `page` in
    // front (a click on a tab ends the read and empties `list`) and draws the
    // bar under the tabs.
    std::vector<window::TabPage*> pages(const std::vector<std::string>& captions, int page, get::GetList& list);
    // The buttons "ok" and "exit", the frames and the plain read of `list`,
    // which is emptied afterwards; the key that ended the read (readEndKey).
    int read(get::GetList& list);

    int r0 = 2, c0 = 2, r1 = 0, c1 = 0;
};

// Binds each key to ending the running read while the object lives; what the
// keys did before comes back when it ends.
class ReadEndingKeys {
public:
    explicit ReadEndingKeys(const std::vector<int>& keys);
    ReadEndingKeys(const ReadEndingKeys&) = delete;
    ReadEndingKeys& operator=(const ReadEndingKeys&) = delete;

private:
    std::vector<std::unique_ptr<event::ScopedBinding>> bindings_;
};

// The page to bring to the front after `key` on page `current` (1-based) of
// `pages`: Alt+PgUp the previous one (the first goes to the last), Alt+PgDn
// the next (the last goes to the first), direct[i] page i + 1; 0 for any
// other key.
int pageForKey(int key, int current, int pages, const std::vector<int>& direct);

// The key that ended the last read: a key that a browse passed on counts as
// itself, the window's close request as Esc.
int readEndKey();

// The page in front: the one that is not minimised (1 when every page is).
int frontPage(const std::vector<window::TabPage*>& pages);

} // namespace ui
