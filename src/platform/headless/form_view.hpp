#pragma once
// A text view of a form for assertions: which text stands at which cell (the
// text-cell layer with the horizontal texts drawn on the form laid over it,
// a filled box blanking what lies under it), and which parts exist with their
// captions, cells and focus.
#include <string>
#include <vector>

#include "platform/window/form.hpp"

namespace headless {

struct PartView {
    window::Kind kind;
    std::string text;        // caption, edit text, browse heading line
    int row = 0, col = 0;    // top-left cell
    int rows = 0, cols = 0;  // cells covered (at least 1)
    bool visible = true;
    bool focus = false;
    window::Window* window = nullptr;
};

class FormView {
public:
    explicit FormView(window::Form& f);

    const std::vector<std::string>& lines() const { return lines_; }
    // `len` characters from (row, col); cut at the edges.
    std::string at(int row, int col, int len) const;
    // The row with its trailing blanks removed.
    std::string line(int row) const;
    const std::vector<PartView>& parts() const { return parts_; }
    // The first part whose text is `text`, nullptr when none.
    const PartView* find(const std::string& text) const;
    const PartView* focused() const;
    // The text cursor: the caret of the field being read (shape 0 none,
    // 1 overstrike, 3 insert).
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    int cursorShape() const { return cursorShape_; }
    // The whole view, one line per row, then one line per part.
    std::string dump() const;

private:
    std::vector<std::string> lines_;
    std::vector<PartView> parts_;
    int cursorRow_ = 0, cursorCol_ = 0, cursorShape_ = 0;
};

} // namespace headless
