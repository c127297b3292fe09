#pragma once
// The text that an EAN-13 barcode font ("Code EAN13") draws as a complete symbol.
#include <string>
#include <string_view>

namespace ui {

struct Ean13Text {
    std::string text;    // 15 characters, or 13 letters "a" when the code was rejected
    std::string error;   // empty, "Errore lunghezza Codice." or "Caratteri non consentiti."
};

// Requires nothing. A code of exactly 12 digits gets its check digit; the 13
// digits are written in the font's character sets ("0"-"9" for the first digit,
// "A"-"J" / "K"-"T" for the left half by the first digit's parity pattern,
// "a"-"j" for the right half), with "*" after the 7th character and "+" at the
// end. A code of another length, or with a character other than a digit, gives
// thirteen letters "a" and the error: bars of the right half with no guards,
// which no reader takes for a code.
Ean13Text ean13Encode(std::string_view code);

// Ean13: the barcode text of ean13Encode; a rejected code is told to the user
// ("Codice: " + code + ":" and the error on the next line, title "Ean13", stop
// icon) and gives its thirteen "a".
std::string Ean13(std::string_view cCode);

// The standard modulo-10 check digit of 12 data digits (requires 12 digits).
int ean13CheckDigit(std::string_view digits12);

} // namespace ui
