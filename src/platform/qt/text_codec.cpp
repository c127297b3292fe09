#include "platform/qt/text_codec.hpp"

#include "platform/base/code_page.hpp"
#include "platform/event/codes.hpp"

namespace qtui {

QString toQt(std::string_view s) {
    QString out;
    out.reserve(static_cast<int>(s.size()));
    for (char c : s) out += QChar(static_cast<char16_t>(base::cp858ToUnicode(c)));
    return out;
}

int cp858Code(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return u;
    const char b = base::unicodeToCp858(u);
    // The stand-in byte means "no form in the code page" unless the character is the stand-in itself.
    return b == base::kFallbackChar ? 0 : static_cast<unsigned char>(b);
}

std::string fromQt(const QString& s) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (QChar c : s) {
        const int code = cp858Code(c);
        out += code ? static_cast<char>(code) : base::kFallbackChar;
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
