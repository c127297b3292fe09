// The tax code of a natural person: calculation, check, and their two forms.
#include "admin/tax_code.hpp"

#include <array>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "shell/log_add.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

using base::Date;
using base::Value;

// Read in both directions: taxCode takes the letter at month minus 1, checkTaxCode turns a
// letter's position back into the month. H, at position 5, is June.
constexpr std::string_view kMonths = "ABCDEHLMPRST";
// The values of letters (and digits 0-9 as A-J) in the odd places.
constexpr std::array<int, 26> kOdd{1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                   20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};
// The letters that stand for 0 ... 9 in a code given twice, and the places
// (from 0) where they may stand.
constexpr std::string_view kDigitLetters = "LMNPQRSTUV";
// Year (6, 7), day (9, 10) and the three digits of the place (12 to 14). Places 8 and 11 are
// missing because the month and the place code hold a real letter there.
constexpr std::array<std::size_t, 7> kDigitPlaces{6, 7, 9, 10, 12, 13, 14};

// Knows capitals only, so CodCons raises the letters before asking.
bool isVowel(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A missing variable and one that holds no text both give "", so callers need no check of their
// own.
std::string textOf(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// The group as CodCons rebuilds it: every "X" after the last vowel can only
// be padding (consonants, X among them, always come first), so the run goes:
// "OXX" of the surname "O" is rebuilt from "O", "XAX" of "AX" from "XA".
std::string unpadded(std::string group) {
    const std::size_t vowel = group.find_last_of("AEIOU");
    // A group without a vowel stays whole, as its X may be real consonants. When the vowel comes
    // last, as in "FXO", the search starts at the end, finds nothing, and the resize changes
    // nothing.
    if (vowel != std::string::npos && group.find_first_not_of('X', vowel + 1) == std::string::npos)
        group.resize(vowel + 1);
    return group;
}

} // namespace

std::string CodCons(std::string_view cValore, std::string_view flag) {
    std::string letters;
    // Bytes outside the two letter ranges are dropped, so an accented letter is lost and not
    // turned into its plain form.
    for (char c : cValore) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') letters += c;
    }
    std::string out;
    // The name rule returns only once it has three letters, which takes four consonants:
    // "FRANCESCA" has F, R, N, C, skips the R and gives "FNC".
    if (flag == "N") {
        int consonants = 0;
        for (char c : letters) {
            // The order of the test matters: a vowel ends it before the counter moves, so only
            // consonants are counted and the second one is skipped.
            if (isVowel(c) || ++consonants == 2) continue;
            out += c;
            if (out.size() == 3) return out;
        }
        // With fewer than four consonants the partial result is thrown away and the name is
        // treated like a surname: "MARIO" had reached "M", and starts again to become "MRA".
        out.clear();
    }
    for (char c : letters)
        if (!isVowel(c) && out.size() < 3) out += c;
    for (char c : letters)
        if (isVowel(c) && out.size() < 3) out += c;
    // At most three letters were collected, so this only pads. A text without letters gives "XXX".
    out.resize(3, 'X');
    return out;
}

// Places count from 1 in the rule and from 0 here, so the first loop takes the even places and the
// second the odd ones. For "AAAAAA00A01A001" the even places add 0 and the odd ones 6, which gives
// G. Anything after the fifteenth character is ignored, so a full code can be passed as well.
char taxCodeCheckLetter(std::string_view first15) {
    int total = 0;
    for (std::size_t i = 1; i < 15 && i < first15.size(); i += 2) {
        const char c = first15[i];
        total += isDigit(c) ? c - '0' : static_cast<unsigned char>(c) - 65;
    }
    for (std::size_t i = 0; i < 15 && i < first15.size(); i += 2) {
        const char c = first15[i];
        // Digits share the table's first ten values with A to J. Any other character, such as a
        // blank, adds nothing in an odd place.
        if (isDigit(c)) total += kOdd[static_cast<std::size_t>(c - '0')];
        else if (c >= 'A' && c <= 'Z') total += kOdd[static_cast<std::size_t>(c - 'A')];
    }
    // Truncating division, as the code has always been computed: a blank in
    // an even place can make the total negative.
    return static_cast<char>(total % 26 + 65);
}

std::string taxCode(const TaxCodeData& d) {
    std::string code = CodCons(d.cf_cognome, "C") + CodCons(d.cf_nome, "N");
    const Date date = d.cf_nato_il;
    // Blanks hold the year and month places so that what follows keeps its position, and kMonths
    // is indexed only for a date that has a month.
    if (date.empty()) {
        code += "   ";
    } else {
        // Only the last two digits of the year survive, 2005 becoming "05"; checkTaxCode has to
        // work out the century again.
        code += base::StrZero(date.year() % 100, 2);
        code += kMonths[static_cast<std::size_t>(date.month() - 1)];
    }
    // A woman born on the 7th gets "47". Any sex other than "M", an empty one included, adds the
    // 40.
    code += base::StrZero(date.day() + (d.cf_sesso == "M" ? 0 : 40), 2);
    code += base::Padr(d.cf_codcat, 4);
    // Must come last: it is computed from the fifteen characters already in place, and the padding
    // of the place code to four keeps that count.
    code += taxCodeCheckLetter(code);
    return code;
}

std::string cod_fisccreate() {
    TaxCodeData d{textOf("cf_cognome"), textOf("cf_nome"), textOf("cf_sesso"), {}, textOf("cf_codcat")};
    // The date is filled in separately because textOf returns text only; without a date value it
    // stays empty.
    if (const Value* v = macro::findVariable("cf_nato_il"); v && v->isDate()) d.cf_nato_il = v->date();
    return taxCode(d);
}

// The tests run from length to digits, place, month, date, groups and check letter, and the first
// that fails gives the reason. A code wrong in both place and month is therefore refused for its
// place.
TaxCodeCheck checkTaxCode(std::string_view value, const BirthPlaceLookup& lookup, Date today) {
    TaxCodeCheck r;
    // A code is the same in small letters: it is read in capitals.
    const std::string typed = base::Upper(base::Trim(value));
    // The returned copy keeps whatever was decoded before the refusal, which c_fisc_valid uses to
    // fill the form's variables even for a refused code.
    auto refuse = [&r](const char* reason) {
        r.reason = reason;
        return r;
    };
    // Also guards the fixed positions read below, the highest of which is 14.
    if (typed.size() < 15 || typed.size() > 16) return refuse("Inserimento Errato");
    // The digits as they stand for a code given once.
    std::string plain = typed;
    // Two versions are kept from here: plain with digits, for the place, the date and the
    // comparison, and typed as written, for the check letter. "8L" in the year reads as "80"; a
    // letter outside the ten is refused.
    for (std::size_t at : kDigitPlaces) {
        if (const std::size_t d = kDigitLetters.find(plain[at]); d != std::string_view::npos)
            plain[at] = static_cast<char>('0' + d);
        if (!isDigit(plain[at])) return refuse("Inserimento Errato");
    }
    r.decoded.cf_codcat = plain.substr(11, 4);
    const std::optional<BirthPlace> place = lookup(r.decoded.cf_codcat);
    if (!place) return refuse("Codice Citta'/Nazione");
    const std::size_t month = kMonths.find(plain[8]);
    if (month == std::string_view::npos) return refuse("Data Errata1");

    // The groups are not tested here. A wrong one shows up in the rebuilding: "R1S" comes back as
    // "RSX", and "ARS" as "RSA" because consonants go first.
    r.decoded.cf_cognome = typed.substr(0, 3);
    r.decoded.cf_nome = typed.substr(3, 3);
    const int dd = static_cast<int>(base::Val(plain.substr(9, 2)));
    r.decoded.cf_sesso = dd > 40 ? "F" : "M";
    r.place = *place;
    // Set before the date is tested, so after "Data Errata2" the other parts are usable while the
    // date is still empty.
    r.decodedParts = true;
    const int day = dd > 40 ? dd - 40 : dd;
    const int yy = static_cast<int>(base::Val(plain.substr(6, 2)));
    // The latest century that does not put the birth after today.
    int year = today.year() / 100 * 100 + yy;
    // With today in 2030, 35 gives 2035 and becomes 1935, while 30 stays 2030 for now.
    if (year > today.year()) year -= 100;
    Date born = Date::fromYmd(year, static_cast<int>(month) + 1, day);
    // Settles the case of the current year: a day still to come in 2030 becomes 1930. A year
    // already lowered can't be after today, so at most one century is taken off.
    if (!born.empty() && born > today) born = Date::fromYmd(year - 100, static_cast<int>(month) + 1, day);
    // Catches days that don't exist in their month, such as 31 April, also when the change of
    // century removed a 29 February.
    if (born.empty()) return refuse("Data Errata2");
    r.decoded.cf_nato_il = born;

    // A copy is unpadded so that r.decoded keeps the groups as they stand in the code.
    TaxCodeData again = r.decoded;
    again.cf_cognome = unpadded(again.cf_cognome);
    again.cf_nome = unpadded(again.cf_nome);
    const std::string rebuilt = taxCode(again);
    // Compared with plain because taxCode writes digits only. The sixteenth character is left out,
    // since the rebuilt one belongs to the digits and not to letters in their places.
    if (rebuilt.compare(0, 15, plain, 0, 15) != 0) return refuse("CheckSum Errato");
    // Computed on typed because a substituted letter counts with its own value: L in an even place
    // adds 11, the 0 it stands for adds nothing.
    const char check = taxCodeCheckLetter(typed);
    if (typed.size() == 16 && typed[15] != check) return refuse("CheckSum Errato");
    r.code = typed.substr(0, 15) + check;
    r.completed = typed.size() == 15;
    r.ok = true;
    return r;
}

bool c_fisc_valid(bool lSilent) {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const int last = event::LastAppEvent().code;
    const Value v = g->varGet();
    const std::string value = v.isText() ? v.text() : std::string();
    if (last == event::K_TAB || last == event::K_ESC || base::Trim(value).empty()) return true;

    TaxCodeCheck r;
    {
        // The block ends before the variables are set and the boxes open, so the caller's work
        // area is already back by then.
        table::KeepArea keep;
        const bool open = ui::GSelect("COMUNI");
        table::WorkArea* comuni = open ? table::current() : nullptr;
        const BirthPlaceLookup lookup = [comuni](std::string_view codcat) -> std::optional<BirthPlace> {
            // Without an open table or its tag the place counts as not found. The lambda holds a
            // bare pointer to the area, so it must not be used after this block.
            const int tag = comuni ? comuni->orderPos("C_FISC") : 0;
            if (tag == 0 || !comuni->seekIn(tag, Value(std::string(codcat)), false)) return std::nullopt;
            auto text = [comuni](const char* f) {
                const Value x = comuni->fieldGet(f);
                return x.isText() ? x.text() : std::string();
            };
            return BirthPlace{text("COMUNE"), text("PR")};
        };
        r = checkTaxCode(value, lookup, ui::sysData());
    }
    // Done before the result is looked at: a code refused for its check letter still fills these
    // variables.
    if (r.decodedParts) {
        macro::assignVariable("cf_cognome", Value(r.decoded.cf_cognome));
        macro::assignVariable("cf_nome", Value(r.decoded.cf_nome));
        macro::assignVariable("cf_sesso", Value(r.decoded.cf_sesso));
        macro::assignVariable("cf_nato_il", Value(r.decoded.cf_nato_il));
        macro::assignVariable("cf_codcat", Value(r.decoded.cf_codcat));
        macro::assignVariable("CITTA", Value(r.place.comune));
        macro::assignVariable("PR", Value(r.place.pr));
    }
    if (!r.ok) {
        if (!lSilent) {
            shell::LogAdd(Value("  (" + r.reason + ")"));
            shell::LogAdd(Value("Cod. Fisc.: " + value + " ERRATO"));
        }
        // Stands outside the lSilent test, so a refusal is told in silent mode too.
        ui::Msg("Verifica Cod.Fisc.", "Codice Fiscale Errato;(" + r.reason + ")", "K", "!");
        // Sixteen blanks keep the field's full width. The variable is set first, then the edit
        // buffer is taken from it, then the field is redrawn; the accepted code below follows the
        // same order.
        g->varPut(Value(std::string(16, ' ')));
        g->updateBuffer();
        g->display();
        return false;
    }
    // The accepted code stands in the field as the check read it: in
    // capitals, with its check letter.
    if (r.completed || r.code != base::Trim(value)) {
        g->varPut(Value(r.code));
        g->updateBuffer();
        g->display();
    }
    if (!lSilent) {
        const std::string result = r.completed ? " CORRETTO! " : " VALIDO! ";
        shell::LogAdd(Value("  Prov.   : " + r.place.pr));
        shell::LogAdd(Value("  Nato a  : " + base::Trim(r.place.comune)));
        shell::LogAdd(Value("  Nato il : " + base::Dtoc(r.decoded.cf_nato_il) + " Sesso: " + r.decoded.cf_sesso));
        shell::LogAdd(Value("  Nome    : " + r.decoded.cf_nome));
        shell::LogAdd(Value("  Cognome : " + r.decoded.cf_cognome));
        shell::LogAdd(Value("Cod. Fisc.: " + (r.completed ? r.code : value) + result));
        ui::Msg("Verifica Cod.Fisc.", "Codice Fiscale " + result, "K", "I");
    }
    return true;
}

bool cod_fisc() {
    macro::RunningProgram running("COD_FISC");
    macro::PrivateScope scope;
    // The blank texts give the fields their widths. cf_codcat has no field of its own: the
    // calculation takes what the variable holds when the form is confirmed.
    scope.declare("cf_nome", Value(std::string(20, ' ')));
    scope.declare("cf_cognome", Value(std::string(20, ' ')));
    scope.declare("cf_sesso", Value(std::string(" ")));
    scope.declare("cf_nato_il", Value(ui::sysData()));
    scope.declare("cf_codcat", Value(std::string(4, ' ')));
    macro::assignVariable("CITTA", Value(std::string(25, ' ')));
    macro::assignVariable("PR", Value(std::string(2, ' ')));

    ui::GForm(std::string_view("Codice Fiscale"), 13, 50, std::string_view("C"));
    ui::GInfo(std::string_view("cod_fisc"), std::string_view("Calcolo codice fiscale"));
    ui::Puli("DN");
    get::GetList list;
    ui::labelTo(2, 12, "Cognome");
    get::addGetAtCursor(list, get::varByName("cf_cognome"), "M->CF_COGNOME", "@K!");
    ui::labelTo(4, 12, "Nome");
    get::addGetAtCursor(list, get::varByName("cf_nome"), "M->CF_NOME", "@K!");
    ui::labelTo(6, 12, "Sesso");
    get::addGetAtCursor(list, get::varByName("cf_sesso"), "M->CF_SESSO", "@!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({"M", "F"}); });
    ui::labelTo(6, 22, "Nato il");
    get::addGetAtCursor(list, get::varByName("cf_nato_il"), "M->CF_NATO_IL");
    ui::GetSet("date", list);
    ui::labelTo(8, 12, "Nato a");
    get::Get& town = get::addGetAtCursor(list, get::varByName("CITTA"), "M->CITTA", "@K!");
    ui::GetSet("...", list, [](get::Get&) { return ui::citta_v(); });
    // Placed one column after the 25 characters of CITTA. The condition that returns false keeps
    // the cursor out, so the province is shown but not typed.
    get::addGet(list, 8, town.col() + 26, get::varByName("PR"), "M->PR", "", {},
                [](get::Get&) { return false; });
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    ui::Getframe(list);

    // Page Down is the confirm and each one starts a new round with the values still in the
    // fields; any other key that ends the read leaves the form.
    while (ui::GRead(list, 0) == event::K_PGDN) {
        // The year, month and day of the code come from the date of birth:
        // without one there is no code to compute.
        if (const Value* born = macro::findVariable("cf_nato_il"); !born || !born->isDate() || born->date().empty()) {
            ui::Msg("Calcolo Codice Fiscale", "Indicare la data di nascita:;senza, il codice non si calcola.", "K",
                    "!");
            continue;
        }
        const std::string code = cod_fisccreate();
        const std::string pr = textOf("PR"), citta = textOf("CITTA");
        const Value* born = macro::findVariable("cf_nato_il");
        const std::string date = born && born->isDate() ? base::Dtoc(born->date()) : std::string();
        shell::LogAdd(Value(std::string(39, '-')));
        shell::LogAdd(Value("Cod. Fisc.: " + code));
        shell::LogAdd(Value("(Prov)    : " + pr));
        shell::LogAdd(Value("Nato a    : " + citta));
        shell::LogAdd(Value("Nato il   : " + date + " Sesso: " + textOf("cf_sesso")));
        shell::LogAdd(Value("Nome      : " + textOf("cf_nome")));
        shell::LogAdd(Value("Cognome   : " + textOf("cf_cognome")));
        shell::LogAdd(Value(base::Padc(" Cod. Fiscale ", 39, '-')));
        // Spaces are for reading only, as in "AAA AAA 00A01 A001 G"; the clipboard gets the code
        // without them.
        const std::string shown = code.substr(0, 3) + " " + code.substr(3, 3) + " " + code.substr(6, 5) + " " +
                                  code.substr(11, 4) + " " + code.substr(15, 1);
        if (ui::Msg("Calcolo Codice Fiscale",
                    "Il codice fiscale calcolato e';;" + shown + ";;Copio il codice nella clipboard?", "SN",
                    "I") == "S")
            window::SetClipboardText(code);
    }
    ui::GForm();
    return true;
}

bool cod_fisc_ver() {
    macro::RunningProgram running("COD_FISC_VER");
    macro::PrivateScope scope;  // what the check reads from a code lives with the form
    // Declared before the list whose field refers to it, so it outlives that field.
    Value cCodFisc(std::string(16, ' '));
    ui::GForm(std::string_view("Validazione Codice Fiscale"), 8, 36, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    ui::labelTo(2, 14, "Cod. Fiscale");
    // Letters may stand in the digit places of a code given twice.
    get::addGetAtCursor(list, get::varOf(cCodFisc), "cCodFisc", "@K! AAAAAAXXAXXAXXXA",
                        [](get::Get&) { return c_fisc_valid(false); });
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    ui::Getframe(list);
    // Only Esc or closing the window ends the loop; OK simply reads the field again, so several
    // codes can be checked in a row.
    for (;;) {
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC || key == event::E_CLOSE) break;
    }
    ui::GForm();
    return true;
}

} // namespace admin
