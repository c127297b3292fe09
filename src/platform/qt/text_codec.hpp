#pragma once
// Text of the tables (CP858 bytes) to and from the screen's Unicode, and Qt
// keys to the application's key codes. Only this folder sees Qt.
#include <QKeyEvent>
#include <QString>
#include <string>
#include <string_view>

namespace qtui {

QString toQt(std::string_view cp858);
// Characters without a CP858 form become '?'.
std::string fromQt(const QString& s);
// The CP858 code of one character, 0 when it has none.
int cp858Code(QChar c);

// The key code of a key press (0 for a lone modifier or an unknown key).
int keyCode(const QKeyEvent& e);

} // namespace qtui
