#include "platform/qt/text_codec.hpp"

#include "platform/event/codes.hpp"

namespace qtui {

namespace {

// Unicode of CP858 bytes 0x80-0xFF (CP850 with the euro at 0xD5).
const char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x20AC, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

} // namespace

QString toQt(std::string_view s) {
    QString out;
    out.reserve(static_cast<int>(s.size()));
    for (unsigned char c : s) out += c < 0x80 ? QChar(c) : QChar(kHigh[c - 0x80]);
    return out;
}

int cp858Code(QChar c) {
    char16_t u = c.unicode();
    if (u < 0x80) return u;
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return 0;
}

std::string fromQt(const QString& s) {
    std::string out;
    for (QChar c : s) {
        int code = cp858Code(c);
        out += code ? static_cast<char>(code) : '?';
    }
    return out;
}

int keyCode(const QKeyEvent& e) {
    using namespace event;
    const int k = e.key();
    const auto mods = e.modifiers();
    const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier, shift = mods & Qt::ShiftModifier;
    auto withMods = [&](int vk) {
        return kVirtual + vk + (shift ? kShift : 0) + (alt ? kAlt : 0) + (ctrl ? kCtrl : 0);
    };
    switch (k) {
    case Qt::Key_PageUp: return withMods(33);
    case Qt::Key_PageDown: return withMods(34);
    case Qt::Key_End: return withMods(35);
    case Qt::Key_Home: return withMods(36);
    case Qt::Key_Left: return withMods(37);
    case Qt::Key_Up: return withMods(38);
    case Qt::Key_Right: return withMods(39);
    case Qt::Key_Down: return withMods(40);
    case Qt::Key_Insert: return withMods(45);
    case Qt::Key_Delete: return withMods(46);
    case Qt::Key_Escape: return K_ESC;
    case Qt::Key_Backtab: return K_SH_TAB;
    case Qt::Key_Tab: return shift ? K_SH_TAB : K_TAB;
    case Qt::Key_Backspace: return ctrl ? K_CTRL_BS : K_BS;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? K_CTRL_ENTER : alt ? K_ALT_ENTER : K_ENTER;
    default: break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return withMods(112 + (k - Qt::Key_F1));
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        if (ctrl && !alt) return k - Qt::Key_A + 1;
        if (alt && !ctrl) return kVirtual + kAlt + k;  // Alt + the capital letter
    }
    if (!ctrl && !alt && !e.text().isEmpty()) {
        int c = cp858Code(e.text().at(0));
        if (c >= 32) return c;
    }
    return 0;
}

} // namespace qtui
