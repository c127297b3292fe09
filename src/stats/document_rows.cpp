/*
 * Collects the rows of one document at a time by moving a single position along the rows' table.
 * of() compares the key under that position with the one asked for, skips lower keys and gathers
 * equal ones through read(). The position, last_ and started_ carry over between calls, so the
 * table must not be moved by others during a scan.
 */
#include "stats/document_rows.hpp"

#include "platform/base/value.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/work_area.hpp"

namespace stats {
namespace {

// Position 0 stands for a field the table lacks; that, or a value of another type, gives empty
// text.
std::string textAt(const table::WorkArea& w, int p) {
    if (p == 0) return {};
    const base::Value v = w.fieldGet(p);
    return v.isText() ? v.text() : std::string();
}

double numberAt(const table::WorkArea& w, int p) {
    if (p == 0) return 0;
    const base::Value v = w.fieldGet(p);
    return v.isNumber() ? v.number() : 0;
}

} // namespace

DocumentRows::DocumentRows(table::WorkArea& w, const char* year, const char* number)
    : w_(w), year_(w.fieldPos(year)), number_(w.fieldPos(number)), art_(w.fieldPos("COD_ART")),
      des_(w.fieldPos("DESCRIZ")), status_(w.fieldPos("STATUS")), qtaord_(w.fieldPos("QTAORD")),
      sca_(w.fieldPos("SCA_ORD")), amounts_(w) {}

// Joined without a separator, so year and number must come in with the same widths as stored here.
std::string DocumentRows::keyHere() const { return textAt(w_, year_) + textAt(w_, number_); }

StatRow DocumentRows::read() {
    StatRow r;
    r.cod_art = textAt(w_, art_);
    r.descriz = textAt(w_, des_);
    r.status = textAt(w_, status_);
    r.qtaord = numberAt(w_, qtaord_);
    if (sca_ != 0) {
        const base::Value v = w_.fieldGet(sca_);
        if (v.isDate()) r.sca_ord = v.date();
    }
    r.totals = amounts_.read(w_);
    r.cod_iva = r.totals.cod_iva;
    r.quantit = r.totals.quantit;
    r.prezzo = r.totals.prezzo;
    // Needs the VAT code, so it follows the read of the amounts.
    r.totals.ali_iva = rates_.rate(r.cod_iva);
    return r;
}

const std::vector<StatRow>& DocumentRows::of(const std::string& year, const std::string& number) {
    const std::string key = year + number;
    found_.clear();
    if (started_ && key < last_) {
        // Behind the walk: sought on its own; the walk starts again after it.
        table::eachOfKey(w_, 1, base::Value(key), [&](table::WorkArea&) {
            found_.push_back(read());
            return true;
        });
        // The separate search has moved the table, so the next call must seek again.
        started_ = false;
        return found_;
    }
    if (!started_) {
        w_.setOrder(1);
        w_.seekIn(1, base::Value(key), true);
        started_ = true;
    }
    last_ = key;
    // Holds the first key not below the wanted one; if that is higher, the document has no rows
    // and the list stays empty.
    std::string here;
    while (!w_.eof() && (here = keyHere()) < key) w_.skip(1);
    while (!w_.eof() && here == key) {
        found_.push_back(read());
        w_.skip(1);
        if (!w_.eof()) here = keyHere();
    }
    return found_;
}

} // namespace stats
