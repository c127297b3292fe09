#pragma once
// The Italian tax code of a natural person: its calculation (cod_fisccreate,
// the calculator form cod_fisc) and its check (c_fisc_valid, the check form
// cod_fisc_ver). Reached by name only.
//
// A code holds 16 characters: surname group (3), name group (3), year (2),
// month letter, day (plus 40 for women, 2), cadastral code of the place of
// birth (letter and 3 digits), check letter. Codes given to people born on
// the same day in the same place with the same groups differ by letters in
// place of the digits of year, day and place (L M N P Q R S T U V for 0 to 9,
// from the last digit backwards); the check accepts them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/date.hpp"

namespace admin {

// CodCons: the three-letter group of a surname (flag "C", or any flag but
// "N") or of a name (flag "N"): consonants, then vowels, then "X" up to three;
// a name of four or more consonants gives its first, third and fourth. Only
// the letters A to Z count (small letters as capitals): blanks, apostrophes
// and other marks are skipped.
std::string CodCons(std::string_view cValore, std::string_view flag);

// What the code is computed from (the variables cf_... of the callers).
struct TaxCodeData {
    std::string cf_cognome;  // surname
    std::string cf_nome;     // name or names
    std::string cf_sesso;    // "M" male, anything else female
    base::Date cf_nato_il;   // date of birth
    std::string cf_codcat;   // cadastral code, 4 characters (COMUNI N_FC)
};

// The 16-character code of `d`; an empty date gives blanks in the year, month
// and day places.
std::string taxCode(const TaxCodeData& d);
// The check letter of the first 15 characters of a code (digits, capitals).
char taxCodeCheckLetter(std::string_view first15);

// cod_fisccreate: taxCode of the visible variables cf_cognome, cf_nome,
// cf_sesso, cf_nato_il and cf_codcat (a missing one counts as empty).
std::string cod_fisccreate();

// A place of birth of COMUNI, found by its cadastral code.
struct BirthPlace {
    std::string comune;  // COMUNE
    std::string pr;      // PR
};
using BirthPlaceLookup = std::function<std::optional<BirthPlace>(std::string_view codcat)>;

// The outcome of checking one code.
struct TaxCodeCheck {
    bool ok = false;
    std::string reason;     // of a refusal: "Inserimento Errato", "Codice Citta'/Nazione",
                            // "Data Errata1", "Data Errata2", "CheckSum Errato"
    std::string code;       // the accepted code, with its check letter (completed when 15)
    bool completed = false; // 15 characters given, check letter added (" CORRETTO! ")
    TaxCodeData decoded;    // groups, sex, date and place as read from the code
    BirthPlace place;
    bool decodedParts = false;  // place and month were read: decoded and place hold them
};

// Checks `value` (trailing blanks ignored, small letters read as capitals):
// 15 or 16 characters; the place
// sought through `lookup` (with letters in place of its digits read back);
// the month letter; the day (41 to 71 a woman's, day minus 40; 40 and 00 are
// no day); the year's century the latest that does not put the birth after
// `today`; then the code rebuilt from what was read must give back the same
// groups and digits, and the check letter must be that of the 15 characters
// as written. Groups padded with "X" (LIX, OXX of a one-letter surname, XAX
// of "AX") are read back as padded.
TaxCodeCheck checkTaxCode(std::string_view value, const BirthPlaceLookup& lookup, base::Date today);

// c_fisc_valid: the post-validation of a field holding a tax code. Skipped
// (true, nothing opened) when the field was left with Tab or Esc or is empty;
// otherwise the code is checked against COMUNI (tag C_FISC, opened shared
// when not open): the variables cf_cognome, cf_nome, cf_sesso, cf_nato_il,
// cf_codcat, CITTA and PR get what it holds, a 15-character code is completed
// in the field, and, unless lSilent, the screen log gets the decoded lines and
// a box "Verifica Cod.Fisc." says " VALIDO! " or " CORRETTO! "; an accepted
// code typed in small letters is put back in capitals. A refused code
// is logged (unless lSilent), always told in a box with its reason, and
// blanked in the field; false. The current work area comes back.
bool c_fisc_valid(bool lSilent = false);

// cod_fisc: the calculator form "Codice Fiscale". Each confirm computes the
// code, logs it on screen, shows it and, on Yes, puts it on the clipboard.
// True.
bool cod_fisc();

// cod_fisc_ver: the check form "Validazione Codice Fiscale", one field checked
// by c_fisc_valid, read again until Esc. True.
bool cod_fisc_ver();

} // namespace admin
