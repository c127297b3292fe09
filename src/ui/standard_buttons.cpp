#include "ui/standard_buttons.hpp"

#include <utility>

#include "platform/event/codes.hpp"

namespace ui {
namespace {

constexpr int kConferma = 0;

} // namespace

std::vector<ButtonPlacement> standardButtons(std::string_view k, const ButtonContext& c) {
    const double fw = c.fontWidth, fh = c.fontHeight;
    const double bottom = c.maxRow - 0.5;
    const double right = c.maxCol - 13;
    const auto pic = [&](int offset) { return c.pictureSeries * 100 + offset; };
    // Bottom row and right-hand column buttons, with a picture or a text caption.
    const auto dn = [&](double col, int picture, int event, std::string text = {}) {
        return std::vector<ButtonPlacement>{{bottom, col, fw * 12.5, fh * 1.5, picture, std::move(text), event, false}};
    };
    const auto rt = [&](double row, int picture, int event, std::string text = {}) {
        return std::vector<ButtonPlacement>{{row, right, fw * 12.5, fh * 2, picture, std::move(text), event, false}};
    };
    const auto picker = [&](int picture, int base) {
        return std::vector<ButtonPlacement>{{c.cursorRow, c.cursorCol, fh, fh, pic(picture), {}, base + c.field, true}};
    };

    using namespace event;
    if (k == "esci" || k == "exit") return dn(c.maxCol - 13, pic(1), K_ESC);
    if (k == "ok") return dn(c.maxCol - 26, pic(10), K_PGDN);
    if (k == "apri") return dn(c.maxCol - 26, pic(11), kConferma);
    if (k == "canc") return dn(c.maxCol - 39, pic(3), K_F3);
    if (k == "foto") return dn(c.maxCol - 65, 0, K_CTRL_W, "Foto (Ctrl-W)");
    if (k == "stampa")
        return c.makerBrand ? dn(2, pic(12), K_F12) : dn(15, pic(9), K_F9);
    if (k == "edit") return dn(1, 0, K_ENTER, "Edit (INVIO)");
    if (k == "avanti" || k == "next") return dn(c.maxCol - 26, pic(8), K_F8);
    if (k == "indietro" || k == "back") return dn(c.maxCol - 39, pic(7), K_F7);
    if (k == "opzioni") return dn(2, 0, K_CTRL_P, "Opzioni (Ctrl-P)");
    if (k == "match" || k == "F2") return dn(2, pic(2), K_F2);
    if (k == "ESCI" || k == "EXIT") return rt(4, pic(21), K_ESC);
    if (k == "OK") return rt(2, pic(30), kConferma);
    if (k == "APRI") return rt(2, pic(31), K_PGDN);
    if (k == "STAMPA")
        return c.makerBrand ? rt(c.maxRow - 2, pic(32), K_F12) : rt(c.maxRow - 2, pic(29), K_F9);
    if (k == "EDIT") return rt(2, 0, K_ENTER, "Modifica (F10)");
    if (k == "INS") return rt(7, pic(33), K_CTRL_INS);
    if (k == "CANC") return rt(9, pic(34), K_CTRL_DEL);
    if (k == "OPT") return rt(7, pic(35), K_ALT_P);
    if (k == "list" || k == "date") return picker(41, E_PICK_LIST);
    if (k == "...") return picker(42, E_PICK_LOOKUP);
    if (k == "spin" || k == "time") {
        return {{c.cursorRow - 0.5, c.cursorCol, fh, fh / 2, pic(43), {}, E_PICK_SPIN_UP + c.field, true},
                {c.cursorRow, c.cursorCol, fh, fh / 2, pic(44), {}, E_PICK_SPIN_DOWN + c.field, true}};
    }
    return {};
}

std::string pictureWords(int resourceId) {
    static const std::pair<int, const char*> kWords[] = {
        {1, "Esci Esc"},
        {2, "Cerca F2"},
        {3, "Cancella F3"},
        {7, "Indietro F7"},
        {8, "Avanti F8"},
        {9, "Stampa F9"},
        {10, "Conferma F10"},
        {11, "Apri F10"},
        {12, "Stampa F12"},
        {21, "Esci Esc"},
        {29, "Stampa F9"},
        {30, "Conferma F10"},
        {31, "Apri F10"},
        {32, "Stampa F12"},
        {33, "Nuovo Ctrl+Ins"},
        {34, "Cancella\nCtrl+Canc"},  // on two lines, or it would be cut
        {35, "Opzioni Alt+P"},
        {41, "v"},
        {42, "..."},
        {43, "^"},
        {44, "v"},
    };
    if (resourceId < 100) return {};
    for (const auto& [offset, words] : kWords)
        if (resourceId % 100 == offset) return words;
    return {};
}

} // namespace ui
