/*
 * Reads and creates the records of Q_ARTICO, and converts warehouse codes and quantities for the
 * stock sums. Reading and appending both pad the code to its full width and look it up with
 * seekCode, which leaves the table on the record found; the reader then copies that record, while
 * the append decides from it whether the code is taken. The conversions touch no table and work in
 * whole thousandths, so that sums carry no binary rounding.
 */
#include "masters/article.hpp"

#include <cmath>

#include "masters/new_code.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace masters {
namespace {

// Copies the record `w` stands on, so the caller must have found it first. The result is a
// snapshot that later writes to the table do not change.
Article readRecord(const table::WorkArea& w) {
    const auto text = [&](const char* f) { return w.fieldGet(f).text(); };
    const auto num = [&](const char* f) { return w.fieldGet(f).number(); };
    Article a;
    a.cod_art = text("COD_ART");
    a.descriz = text("DESCRIZ");
    a.descri2 = text("DESCRI2");
    a.unimis = text("UNIMIS");
    a.cod_iva = text("COD_IVA");
    a.codice = text("CODICE");
    a.codicep = text("CODICEP");
    a.note = text("NOTE");
    a.note1 = text("NOTE1");
    a.categor = text("CATEGOR");
    a.primari = text("PRIMARI");
    a.cod_alt = text("COD_ALT");
    a.stag = text("STAG");
    a.prezzo = num("PREZZO");
    a.prezzo2 = num("PREZZO2");
    a.prezzoi = num("PREZZOI");
    a.costo = num("COSTO");
    a.ricarico = num("RICARICO");
    a.minfatt = num("MINFATT");
    a.sconto = num("SCONTO");
    a.sconto1 = num("SCONTO1");
    a.sconto2 = num("SCONTO2");
    a.sconto3 = num("SCONTO3");
    a.sconto4 = num("SCONTO4");
    a.sconto5 = num("SCONTO5");
    a.provvi = num("PROVVI");
    a.giacenz = num("GIACENZ");
    a.carichi = num("CARICHI");
    a.scarich = num("SCARICH");
    a.impegna = num("IMPEGNA");
    a.ordinat = num("ORDINAT");
    a.scomin = num("SCOMIN");
    a.consumo = num("CONSUMO");
    a.peso = num("PESO");
    // Stock column i lands in qta[i]: QTA07 goes to qta[7].
    for (int c = 0; c < kWarehouseColumns; ++c) a.qta[static_cast<std::size_t>(c)] = num(warehouseField(c).c_str());
    a.ult_mov = w.fieldGet("ULT_MOV").date();
    return a;
}

// Seeks the code exactly on tag 1 of the current area (Q_ARTICO).
bool seekCode(table::WorkArea& w, const std::string& code) {
    // Set at each call, because the area may have been left in another order.
    w.setOrder(kArticleByCode);
    // The stored field is compared at its full width, so `code` must come padded; an unpadded one
    // would never match.
    return w.seek(base::Value(code), false) && w.fieldGet("COD_ART").text() == code;
}

} // namespace

std::optional<int> warehouseColumn(std::string_view nmag) {
    // The length is tested first, so both characters exist when they are read. "07" gives 7 and
    // "19" gives 19.
    if (nmag.size() != 2 || nmag[0] < '0' || nmag[0] > '1' || nmag[1] < '0' || nmag[1] > '9')
        return std::nullopt;
    return (nmag[0] - '0') * 10 + (nmag[1] - '0');
}

// Overwrites the two digits of the pattern: column 7 gives "QTA07". The range is not checked, so
// the caller keeps to 0 to 19.
std::string warehouseField(int column) {
    std::string name = "QTA00";
    name[3] = static_cast<char>('0' + column / 10);
    name[4] = static_cast<char>('0' + column % 10);
    return name;
}

std::int64_t thousandths(double quantity) {
    // Rounded rather than cut, since a product may fall just short of the whole number meant.
    return static_cast<std::int64_t>(std::llround(quantity * 1000.0));
}

// Reads sign, whole part and decimals apart, then joins them: "   -12.500" gives 12 and 500, so
// 12500, then -12500.
std::optional<std::int64_t> parseThousandths(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    // Kept apart from the digits, because in "-0.500" the whole part is 0 and could not carry the
    // sign.
    bool negative = false;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    std::int64_t whole = 0;
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        whole = whole * 10 + (s[i] - '0');
        digits = true;
        ++i;
    }
    std::int64_t fraction = 0;
    int places = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // A fourth decimal cannot be held in thousandths, so the text is refused rather than
            // rounded.
            if (places == 3)
                return std::nullopt;
            fraction = fraction * 10 + (s[i] - '0');
            ++places;
            digits = true;
            ++i;
        }
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    // Anything left after the closing blanks, such as an asterisk or a second number, makes the
    // text invalid.
    if (i != s.size())
        return std::nullopt;
    if (!digits)
        return 0;  // a blank field reads as 0
    // Brings short decimals to thousandths: "1.5" has fraction 5 and one place, which becomes 500,
    // so the result is 1500.
    for (; places < 3; ++places)
        fraction *= 10;
    const std::int64_t v = whole * 1000 + fraction;
    return negative ? -v : v;
}

std::optional<Article> readArticle(std::string_view cod_art) {
    // Declared before the table is selected, so the caller's area comes back on both returns.
    table::KeepArea keep;
    if (ui::GSelect("Q_ARTICO")) {
        table::WorkArea& w = *table::current();
        if (seekCode(w, base::Padr(cod_art, kArticleCodeWidth))) return readRecord(w);
    }
    return std::nullopt;
}

NewArticle appendArticle(std::string_view cod_art, const std::function<void(table::WorkArea&)>& fill) {
    const std::string code = base::Padr(cod_art, kArticleCodeWidth);
    if (!ui::GSelect("Q_ARTICO")) return NewArticle::Refused;
    table::WorkArea& w = *table::current();
    // An early answer for a code in use. A deleted record does not hold its code, nor does one
    // that newCodeTakenBack takes back: both go on to the append.
    if (seekCode(w, code) && !w.deleted() && !newCodeTakenBack(w)) return NewArticle::Exists;
    ui::UniqueRecord r;
    r.tag = kArticleByCode;
    r.key = base::Value(code);
    // The code is stored before the file lock goes, so the next workstation's search finds it.
    r.fill = [&code, &fill](table::WorkArea& a) {
        a.fieldPut("COD_ART", code);
        if (fill) fill(a);
    };
    // `r.fill` holds references to this call's `code` and `fill`, so it must not be used after the
    // call returns.
    switch (appendWholeCode(r, base::Trim(code))) {
    case ui::Appended::New: return NewArticle::Appended;
    case ui::Appended::Exists: return NewArticle::Exists;
    case ui::Appended::Refused: break;
    }
    return NewArticle::Refused;
}

} // namespace masters
