/*
 * Turns garments and outlet movements into lines of fixed columns and back. Writing appends the
 * fields in layout order, so a field's position is the sum of the widths before it. Reading starts
 * with exchangeLines, which cuts the file's bytes into lines; each then goes through a Columns
 * object that extracts the fields and remembers the first fault. A parse function returns its line
 * only if no fault was recorded. The lines from exchangeLines are views, so the file's bytes must
 * stay alive while they are used.
 */
#include "customers/kesmo/garments/exchange_lines.hpp"

#include "platform/base/fixed_record.hpp"
#include "platform/base/intake.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace kesmo {

namespace {

// Always appends exactly `width` characters; changing one width moves all the columns after it.
void text(std::string& out, std::string_view s, int width) { out += base::fixedText(s, width); }
void number(std::string& out, double n, int width, int decimals) { base::appendStr(out, n, width, decimals); }

// Reads the columns of one line, first to last, and keeps the first fault.
class Columns {
public:
    // Keeps only a view, so the line's bytes must outlive this object.
    explicit Columns(std::string_view line) : line_(line) {}

    // The raw bytes of a column (blanks past the end of a short line).
    std::string raw(int from, int to) {
        // Columns count from 1 and include both ends: 3-10 becomes offset 2 and width 8.
        const auto at = static_cast<std::size_t>(from - 1), width = static_cast<std::size_t>(to - from + 1);
        // The start is tested because substr throws when it lies beyond the end of the line.
        std::string t = at < line_.size() ? std::string(line_.substr(at, width)) : std::string();
        t.resize(width, ' ');
        return t;
    }

    // A text or code column: a control character (a NUL, a line break, an
    // escape) is no character of the layout, and refused.
    std::string text(int from, int to, const char* name = "testo") {
        // A fault does not stop the reading: the text is returned all the same, and the caller
        // learns of the fault from error().
        std::string t = raw(from, to);
        if (base::hasControls(t)) fail(from, to, name, "\"" + base::shownText(t) + "\" contiene caratteri di controllo");
        return t;
    }

    // A number of the layout's `decimals`, as the writer writes it back:
    // one with more decimals, or too wide for its columns, is refused.
    double number(int from, int to, const char* name, int decimals) {
        const std::string t = text(from, to);
        std::size_t i = 0;
        while (i < t.size() && t[i] == ' ') ++i;
        if (i == t.size()) return 0;
        std::size_t j = i;
        if (t[j] == '-') ++j;
        int digits = 0, points = 0;
        // After the leading blanks and an optional minus sign only digits and one point may
        // follow, up to the last column. "  1.50" passes; "1.50  " meets a blank, which resets the
        // digit count to 0 and so marks the field as no number. A lone "." or "-" fails for lack
        // of digits.
        for (std::size_t k = j; k < t.size(); ++k) {
            if (t[k] >= '0' && t[k] <= '9') ++digits;
            else if (t[k] == '.' && points == 0) ++points;
            else { digits = 0; break; }
        }
        if (digits == 0) {
            fail(from, to, name, "\"" + base::shownText(t) + "\" non e' un numero");
            return 0;
        }
        const double n = base::Val(t);
        // With 2 decimals in 6 columns "1.234" is refused because rounding changes it, and "
        // 1000" because it would be written as "1000.00", 7 characters.
        if (base::Round(n, decimals) != n || !base::fitsField(n, to - from + 1, decimals))
            fail(from, to, name, "\"" + t + "\" non sta in " + std::to_string(to - from + 1) + " caratteri con " +
                                     std::to_string(decimals) + " decimali");
        return n;
    }

    // A yyyymmdd date; with `blankEmpty` all blanks are the empty date.
    base::Date date(int from, int to, bool blankEmpty = false) {
        const std::string t = raw(from, to);
        if (blankEmpty && base::Trim(t).empty()) return {};
        bool digits = true;
        for (char c : t) digits = digits && c >= '0' && c <= '9';
        // Only eight digits are handed to fromDtos; anything else becomes the empty date, which
        // the next step reports as a fault.
        const base::Date d = digits ? base::Date::fromDtos(t) : base::Date();
        if (d.empty()) fail(from, to, "data", "\"" + base::shownText(t) + "\" non e' una data AAAAMMGG");
        return d;
    }

    // Blanks are refused too, so the column must be filled completely.
    std::string digits(int from, int to, const char* name) {
        const std::string t = raw(from, to);
        for (char c : t)
            if (c < '0' || c > '9') {
                fail(from, to, name, "\"" + base::shownText(t) + "\" non e' fatto di cifre");
                break;
            }
        return t;
    }

    // Plain ASCII letters only: a blank or an accented letter is a fault.
    std::string lettersOrDigits(int from, int to, const char* name) {
        const std::string t = raw(from, to);
        for (char c : t)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
                fail(from, to, name, "\"" + base::shownText(t) + "\" non e' fatto di lettere o cifre");
                break;
            }
        return t;
    }

    // One character other than a blank is enough: " 2" passes.
    std::string notBlank(int from, int to, const char* name) {
        std::string t = text(from, to, name);
        if (base::Trim(t).empty()) fail(from, to, name, "vuoto");
        return t;
    }

    // Later faults are dropped. As the parse functions read from left to right, the message names
    // the leftmost faulty column.
    void fail(int from, int to, const char* name, const std::string& why) {
        if (!error_.empty()) return;
        error_ = "colonne " + std::to_string(from) + "-" + std::to_string(to) + " (" + name + "): " + why;
    }

    const std::string& error() const { return error_; }

private:
    std::string_view line_;
    std::string error_;
};

std::string wrongLength(std::size_t got, int want) {
    return "lunghezza " + std::to_string(got) + " invece di " + std::to_string(want);
}

} // namespace

// With a year of 4 and a number of 6 characters this makes 15, which fits the causal's 20 columns
// uncut.
std::string dayCausal(std::string_view year, std::string_view number) {
    return "SPC " + std::string(year) + "/" + std::string(number);
}

// The text fields fill 92 columns, the three amounts bring them to 128 and the three zero fields
// to 146. The 2 extra characters reserved are for CR LF.
std::string formatShipmentLine(const ShipmentLine& l) {
    std::string out;
    out.reserve(kShipmentLineWidth + 2);
    text(out, l.movementCode, 2);
    text(out, l.date.dtos(), 8);
    text(out, l.documentNumber, 8);
    text(out, l.season, 3);
    text(out, l.barcode, 12);
    text(out, l.drop, 1);
    text(out, l.size, 2);
    text(out, l.article, 20);
    text(out, l.description, 34);
    text(out, l.unit, 2);
    number(out, l.cost, 12, 2);
    number(out, l.price, 12, 2);
    // Head office writes no takings: "0" in twelve, as the outlet expects.
    number(out, l.takings, 12, l.takings == static_cast<double>(static_cast<long long>(l.takings)) ? 0 : 2);
    for (int i = 0; i < 3; ++i) number(out, 0, 6, 0);
    out += "\r\n";
    return out;
}

std::string formatDayLine(const DayLine& l) {
    std::string out;
    out.reserve(kDayLineWidth + 2);
    text(out, l.year, 4);
    text(out, l.number, 6);
    text(out, l.date.dtos(), 8);
    text(out, l.article, 20);
    text(out, l.causal, 20);
    // Two columns hold -9 to 99.
    number(out, l.quantity, 2, 0);
    number(out, l.cost, 12, 2);
    number(out, l.price, 12, 2);
    number(out, l.takings, 12, 2);
    number(out, l.discount, 6, 2);
    number(out, l.discount2, 6, 2);
    text(out, l.outlet, 2);
    text(out, l.movementCode, 2);
    text(out, l.barcode, 12);
    text(out, l.season, 3);
    out += "\r\n";
    return out;
}

LineRead<ShipmentLine> parseShipmentLine(std::string_view line) {
    // Positions 1-128 are read; a shorter line reads as blanks where it
    // ends, what follows position 128 is not read.
    LineRead<ShipmentLine> r;
    Columns c(line);
    ShipmentLine l;
    l.movementCode = c.notBlank(1, 2, "codice movimento");
    // Here a blank date is accepted as the empty date; the day line refuses it.
    l.date = c.date(3, 10, true);
    l.documentNumber = base::blankControls(c.raw(11, 18));   // not read
    l.season = c.text(19, 21, "stagione");
    l.barcode = c.text(22, 33, "barcode");
    l.drop = c.text(34, 34, "drop");
    l.size = c.text(35, 36, "taglia");
    l.article = c.text(37, 56, "articolo");
    l.description = c.text(57, 90, "descrizione");
    l.unit = c.text(91, 92, "unita' di misura");
    l.cost = c.number(93, 104, "costo", 2);
    l.price = c.number(105, 116, "prezzo", 2);
    l.takings = c.number(117, 128, "incasso", 2);
    // One check after all columns suffices, because the first fault is kept. On a fault `line`
    // stays unset, which makes the result false.
    if (!c.error().empty()) r.error = c.error();
    else r.line = std::move(l);
    return r;
}

LineRead<DayLine> parseDayLine(std::string_view line) {
    LineRead<DayLine> r;
    // The length is tested before any column, so a cut or shifted line is reported as such and not
    // as a wrong field. It counts without CR LF, which exchangeLines has removed.
    if (line.size() != static_cast<std::size_t>(kDayLineWidth)) {
        r.error = wrongLength(line.size(), kDayLineWidth);
        return r;
    }
    Columns c(line);
    DayLine l;
    l.year = c.digits(1, 4, "anno");
    l.number = c.text(5, 10, "numero");
    l.date = c.date(11, 18);
    l.article = c.text(19, 38, "articolo");
    l.causal = c.text(39, 58, "causale");
    l.quantity = c.number(59, 60, "quantita'", 0);
    l.cost = c.number(61, 72, "costo", 2);
    l.price = c.number(73, 84, "prezzo", 2);
    l.takings = c.number(85, 96, "incasso", 2);
    l.discount = c.number(97, 102, "sconto", 2);
    l.discount2 = c.number(103, 108, "sconto 2", 2);
    l.outlet = c.lettersOrDigits(109, 110, "magazzino");
    l.movementCode = c.notBlank(111, 112, "codice movimento");
    l.barcode = c.text(113, 124, "barcode");
    l.season = c.text(125, 127, "stagione");
    if (!c.error().empty()) r.error = c.error();
    else r.line = std::move(l);
    return r;
}

// "A\r\nB" gives "A" and "B"; empty input gives no lines, and "\n\n" gives two empty ones.
std::vector<std::string_view> exchangeLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = bytes.size();
        std::size_t stop = end;
        // The CR is dropped only in front of an LF. A CR that ends the file without one stays in
        // its line.
        if (!last && stop > start && bytes[stop - 1] == '\r') --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = last ? bytes.size() : end + 1;
    }
    return lines;
}

} // namespace kesmo
