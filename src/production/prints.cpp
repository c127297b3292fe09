// The text lists of production: where-used and the serial numbers delivered.
#include "platform/base/numbers.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "masters/bill_of_materials.hpp"
#include "production/form_values.hpp"
#include "production/prints.hpp"
#include "stock/report.hpp"
#include "ui/table_access.hpp"

namespace production {
namespace {

// The text of the field at pos, or an empty string for a value that is not text, so that callers
// can join, pad and compare without testing the type.
std::string textField(const table::WorkArea& w, int pos) {
    const base::Value v = w.fieldGet(pos);
    return v.isText() ? v.text() : std::string();
}

// RAG_SOC of the transport document annobol + num_bol, blank without a header.
std::string documentParty(const std::string& key) {
    // Called in the middle of the loop over Q_RIBOLL. The guard stands before GSelect changes the
    // current table, and h is given to it before the order and the seek move h.
    table::KeepArea keep;
    if (!ui::GSelect("Q_BOLLE")) return {};
    table::WorkArea& h = *table::current();
    keep.position(h);
    h.setOrder(1);
    // The key is year and number joined without a separator: "2024" and "000123" are sought as
    // "2024000123".
    if (!h.seek(base::Value(key), false)) return {};
    const base::Value v = h.fieldGet("RAG_SOC");
    return v.isText() ? v.text() : std::string();
}

// The rows of Q_RIBOLL from the first, those `take` accepts printed.
template <class Take>
void serialLines(const std::string& title, Take take) {
    // Left before the report is created, so without the table nothing at all is printed.
    if (!ui::GSelect("Q_RIBOLL")) return;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    // The positions are looked up once, before the loop, and each row is then read by position.
    const int fYear = w.fieldPos("ANNOBOL"), fNum = w.fieldPos("NUM_BOL"), fArt = w.fieldPos("COD_ART"),
              fSer = w.fieldPos("N_SERIE"), fQty = w.fieldPos("QUANTIT"), fNote = w.fieldPos("DES_AGG");
    stock::report::TextReport out(
        {title,
         "N.Prog.   Bolla       Cliente         Articolo      N.Serie                         Quantita'       Note",
         std::string(131, '\xC4')},
        105, 8);
    out.setPageBlanks(80);
    int numprog = 0;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        // Tested before the row is judged, so Esc also stops a long run of rows that take refuses.
        // finish still closes what was printed.
        if (stock::report::escPending()) break;
        // The serial is padded to 30 here, for the test as well as for the printed column.
        const std::string art = textField(w, fArt), serial = base::Padr(textField(w, fSer), 30);
        if (!take(art, serial)) continue;
        // The register's test selects Q_ARTICO, so the table of the rows is made current again
        // before the line is built.
        table::select(w.alias());
        const std::string year = textField(w, fYear), num = textField(w, fNum);
        // Counts printed rows, not table rows: if only the first and the fourth are taken, they
        // are numbered 000001 and 000002.
        out.line(base::StrZero(++numprog, 6));
        out.same(year);
        out.same(num);
        // A document without a header gives fifteen blanks, which keeps the later columns in
        // place.
        out.same(base::Padr(documentParty(year + num), 15));
        out.same(art);
        out.same(serial);
        out.same(stock::report::fixed(w.fieldGet(fQty).number(), 11, 3));
        out.same(textField(w, fNote));
        out.pageCheck();
    }
    out.finish(true);
}

} // namespace

// Example: "ABCD 0000100-0000200" holds 0000100 from index 5 and 0000200 from index 13. Typed
// "150" does not occur in it but lies between 100 and 200, so the row is listed; typed "100"
// occurs as text and is listed by the first test, although the range test is strict.
bool serialMatches(const std::string& typed, const std::string& n_serie) {
    const std::string t = base::Trim(typed);
    if (n_serie.find(t) != std::string::npos) return true;
    // substr throws when its start lies past the end of the string, so a short serial text must be
    // padded before the two cuts.
    const std::string s = base::Padr(n_serie, 30);
    const double n = base::Val(t);
    return n > base::Val(s.substr(5, 7)) && n < base::Val(s.substr(13, 7));
}

void printSerialList(const std::string& n_serie) {
    serialLines("Lista numeri di serie : " + base::Padr(n_serie, 30),
                [&n_serie](const std::string&, const std::string& serial) { return serialMatches(n_serie, serial); });
}

void printSerialRegister(const std::string& cod_art1, const std::string& cod_art2, const std::string& categor,
                         const std::string& firstSerial) {
    // Bounds and codes are all padded to 20 and compared as text: "100" lies between "1" and "2",
    // and "10" comes before "9".
    const std::string lo = base::Padr(cod_art1, 20), hi = base::Padr(cod_art2, 20);
    // A blank category skips the article lookup altogether, so rows whose code is not in Q_ARTICO
    // are printed too. With a category given, such rows are refused.
    const bool byCategory = !base::Trim(categor).empty();
    serialLines("Registro numeri di serie : " + firstSerial, [&](const std::string& art, const std::string&) {
        const std::string code = base::Padr(art, 20);
        if (code < lo || code > hi) return false;
        if (!byCategory) return true;
        table::KeepArea keep;
        if (!ui::GSelect("Q_ARTICO")) return false;
        table::WorkArea& a = *table::current();
        keep.position(a);
        a.setOrder(1);
        if (!a.seek(base::Value(code), false)) return false;
        const base::Value c = a.fieldGet("CATEGOR");
        return c.isText() && base::Trim(c.text()) == base::Trim(categor);
    });
}

// Uses the same tag and the same padded code as printWhereUsed, so the answer agrees with what
// that print will find.
bool whereUsedHasRows(const std::string& cod_art) {
    table::KeepArea keep;
    if (!ui::GSelect("Q_DIBASE")) return false;
    table::WorkArea& w = *table::current();
    keep.position(w);
    w.setOrder(masters::kBillByComponent);
    return w.seek(base::Value(base::Padr(cod_art, 20)), false);
}

void printWhereUsed(const std::string& cod_art) {
    const std::string code = base::Padr(cod_art, 20);
    const ArticleFields material = articleOf(code);
    if (!ui::GSelect("Q_DIBASE")) return;
    table::WorkArea& w = *table::current();
    // In this order the rows of one component stand together, so the loop starts at the row found
    // and ends at the first with another COD_ART1.
    w.setOrder(masters::kBillByComponent);
    if (!w.seek(base::Value(code), false)) return;
    stock::report::TextReport out({"Lista prodotti finiti per materia prima : " + code + " " + material.descriz,
                                   " Codice          Descrizione                    Fabbisogno",
                                   std::string(131, '-')},
                                  105, 8);
    out.setPageBlanks(80);
    const int fArt = w.fieldPos("COD_ART"), fArt1 = w.fieldPos("COD_ART1"), fCons = w.fieldPos("CONSUM"),
              fComp = w.fieldPos("COMPOSIT");
    // The comparison is exact, trailing blanks included, which is why code was padded to 20
    // beforehand.
    for (; !w.eof() && textField(w, fArt1) == code; w.skip(1)) {
        if (stock::report::escPending()) break;
        const std::string parent = textField(w, fArt);
        out.line(parent);
        out.same(base::Padr(articleOf(parent).descriz, 34));
        out.same(stock::report::fixed(w.fieldGet(fCons).number(), 7, 3));
        out.same(textField(w, fComp));
        out.pageCheck();
    }
    out.finish(true);
}

} // namespace production
