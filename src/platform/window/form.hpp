#pragma once
// A text-cell window ("form"): rows × columns of character cells of a fixed
// pixel size, with a presentation space for graphics and a text-cell layer for
// text written at cells. Cell (r, c) spans x = c·cw … (c+1)·cw and
// y = (M − r)·ch … (M − r + 1)·ch with M = MaxRow(); fractional rows and
// columns are converted in floating point. A form is a top-level window: its
// rectangle is in desktop pixels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/pres_space.hpp"
#include "platform/window/window.hpp"

namespace window {

class Menu;

enum class Border { None, Thin, Dialog, Sizeable };
enum class ModalState { Modeless = 1, ApplicationModal = 2 };
enum class Pointer { Arrow, Wait };

struct FormSetup {
    std::string title;
    int rows = 25;
    int cols = 80;
    double cellWidth = 8;
    double cellHeight = 16;
    Point pos;                    // bottom-left corner on the desktop
    bool titleBar = true;
    Border border = Border::Dialog;
    bool minMaxButtons = false;
    bool sysMenu = true;
    bool closeable = true;
    Font font;                    // text-cell font; "" = the console font
    Window* owner = nullptr;
    // Drawn inside its owner form's window, as a part of it (a browse's cell
    // editor): the screen gives it no window of its own, and its modality is
    // the program's alone, so a click on the owner's other parts reaches the
    // program, which decides what it means.
    bool insideOwner = false;
};

class Form : public Window {
public:
    Form(Window* parent, const FormSetup& setup);
    ~Form() override;
    Kind kind() const override { return Kind::Form; }

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    bool titleBar() const { return titleBar_; }
    bool insideOwner() const { return insideOwner_; }
    void setTitleBar(bool on);
    Border border() const { return border_; }
    void setBorder(Border b);
    bool minMaxButtons() const { return minMax_; }
    bool closeable() const { return closeable_; }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int MaxRow() const { return rows_ - 1; }
    int MaxCol() const { return cols_ - 1; }
    double cellWidth() const { return cw_; }
    double cellHeight() const { return ch_; }
    // Changes the grid and cell size; the window's size follows, its bottom-left
    // corner stays. Cell contents are cleared.
    void configure(int rows, int cols, double cellWidth, double cellHeight);

    // Bottom-left corner of cell (row, col) in the form's pixels.
    Point cellPoint(double row, double col) const { return {col * cw_, (MaxRow() - row) * ch_}; }
    // Pixel rectangle of `nRows` × `nCols` cells whose top-left cell is (row, col).
    Rect cellRect(double row, double col, double nRows = 1, double nCols = 1) const {
        return {col * cw_, (MaxRow() - row - nRows + 1) * ch_, nCols * cw_, nRows * ch_};
    }
    // The cell under a pixel point (row, column), whole cells.
    std::pair<int, int> cellAt(Point p) const;

    ModalState modal() const { return modal_; }
    void setModal(ModalState m);
    Pointer pointer() const { return pointer_; }
    void setPointer(Pointer p);
    void toFront();

    // Drawing surface of the form (graphics stay until drawn over).
    PresSpace& ps() { return *ps_; }

    // Text cells: the colour set, text written at cells in one of its
    // colour slots (0 standard, 1 enhanced, 4 unselected ...), the cursor.
    void setColorSet(std::string colors);
    const std::string& colorSet() const { return colorSet_; }
    // Writes text from (row, col) on; what passes the last column is cut.
    // The cursor moves behind the text.
    void writeAt(int row, int col, std::string_view text, int slot = 0);
    // The same in colours of its own (those of an input field).
    void writeAt(int row, int col, std::string_view text, CellColors colors);
    void clearCells();
    const std::string& cellRow(int row) const { return cells_.at(row); }
    // True when text was written at the cell since the last clear (only written
    // cells cover the graphics under them).
    bool cellWritten(int row, int col) const { return written_.at(row).at(col) != 0; }
    CellColors cellColors(int row, int col) const { return colors_.at(row).at(col); }
    int cursorRow() const { return curRow_; }
    int cursorCol() const { return curCol_; }
    void setCursor(int row, int col);
    // The caret: 0 none, 1 normal, 3 insert. None until a field being read
    // sets it, and none again once that field loses the focus: a form where
    // no field is read (the desktop with no form open) shows no caret.
    int cursorShape() const { return cursorShape_; }
    void setCursorShape(int shape);

    // The menu bar of the form, made on first use.
    Menu& menuBar();
    Menu* menuBarIfAny() const { return menuBar_; }

    // What a close request (E_CLOSE reaching this form) does; none by default,
    // so a read loop can take the event as Esc.
    void setCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }
    bool handleEvent(const event::Event& e) override;

    // The labels written on the form's presentation space, each by its row
    // (as written, possibly fractional) and its left and right edge in
    // pixels: a click on one goes to the field it names.
    struct Label {
        double row;
        double left, right;
    };
    void addLabel(Label l);
    const std::vector<Label>& labels() const { return labels_; }

protected:
    void realize() override;

private:
    std::vector<Label> labels_;
    std::string title_;
    bool titleBar_, minMax_, sysMenu_, closeable_, insideOwner_;
    Border border_;
    int rows_, cols_;
    double cw_, ch_;
    ModalState modal_ = ModalState::Modeless;
    Pointer pointer_ = Pointer::Arrow;
    std::unique_ptr<PresSpace> ps_;
    std::string colorSet_ = "W/N, N/W, N/N, N/N, N/W";
    std::vector<CellColors> slots_;
    std::vector<std::string> cells_;
    std::vector<std::vector<CellColors>> colors_;
    std::vector<std::string> written_;
    int curRow_ = 0, curCol_ = 0, cursorShape_ = 0;
    Menu* menuBar_ = nullptr;
    std::function<void()> closeAction_;
};

// Opens a form on the desktop.
Form* CreateForm(const FormSetup& setup);

// Application-modal forms in the order they became modal (newest last).
const std::vector<Form*>& modalForms();

} // namespace window
