#include "customers/kesmo/outlets/outlet_rows.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;

std::string textOf(const Value& v) { return v.isText() ? v.text() : std::string(); }

// The rows of `barcode` on tag BARCODE, in the order they were written.
template <class Fn>
void forEachRowOf(table::WorkArea& w, const std::string& barcode, Fn fn) {
    table::KeepArea keep;
    keep.position(w);
    w.setOrder(kTagBarcode);
    w.setScope(std::nullopt, std::nullopt);
    const std::string code = base::Padr(barcode, 12);
    for (w.seek(Value(code), false); !w.eof() && w.fieldGet("BARCODE").text() == code; w.skip(1))
        if (isOutletRow(w)) fn(w);
}

} // namespace

MovementType movementType(Movement m) {
    MovementType t;
    const Value all = macro::variable("sys_aSpcMov");
    const auto pos = static_cast<std::size_t>(m);
    if (!all.isArray() || all.array().size() < pos || !all.array()[pos - 1].isArray()) return t;
    const base::Array& e = all.array()[pos - 1].array();
    if (e.size() > 0) t.description = textOf(e[0]);
    if (e.size() > 1) t.code = textOf(e[1]);
    if (e.size() > 2 && e[2].isNumber()) t.sign = static_cast<int>(e[2].number());
    return t;
}

std::optional<Movement> movementOf(const std::string& code) {
    for (Movement m : {Movement::Sale, Movement::Return, Movement::Load, Movement::Unload})
        if (!code.empty() && movementType(m).code == code) return m;
    return std::nullopt;
}

std::string movementNumber(long n) { return base::StrZero(static_cast<double>(n), 6); }

bool isSent(const table::WorkArea& w) { return !w.eof() && !base::Trim(w.fieldGet("F_EXP").text()).empty(); }

void tellSent(const std::string& title, const std::string& refused) {
    ui::Msg(title, "Riga gia' inviata alla casa madre:;" + refused + ".;; Operazione annullata", "K", "!");
}

bool isOutletRow(const table::WorkArea& w) {
    if (w.eof()) return false;
    return !base::Trim(w.fieldGet("BARCODE").text()).empty() && movementOf(w.fieldGet("COD_VEN").text());
}

int garmentStock(table::WorkArea& w, const std::string& barcode) {
    double stock = 0;
    forEachRowOf(w, barcode, [&](table::WorkArea& a) { stock += a.fieldGet("QUANTIT").number(); });
    return static_cast<int>(base::Round(stock, 0));
}

std::uint32_t latestRow(table::WorkArea& w, const std::string& barcode) {
    std::uint32_t rec = 0;
    forEachRowOf(w, barcode, [&](table::WorkArea& a) { rec = a.recNo(); });
    return rec;
}

std::string nextMovementNumber(table::WorkArea& w, const std::string& year) {
    table::KeepArea keep;
    keep.position(w);
    w.setOrder(kTagNumber);
    w.setScope(std::nullopt, std::nullopt);
    long last = 0;
    if (w.seek(Value(base::Padr(year, 4)), false, true))
        last = static_cast<long>(base::Val(w.fieldGet("NUM_SCO").text()));
    return movementNumber(last + 1);
}

double wholeUnits(double x) { return base::Round(x, 0); }

double outletPrice(double prezzo, double sconto, int sign) { return wholeUnits(prezzo * sign * (1 - sconto / 100)); }

double secondDiscount(double outlet, double incasso) {
    if (outlet == 0) return 0;
    return std::clamp(base::Round((outlet - incasso) * 100 / outlet, 2), -99.99, 999.99);
}

table::WorkArea& outletRows() {
    ui::GSelect(kOutletRows);
    return *table::current();
}

RowsFileLock::RowsFileLock() : held_(ui::GSelect(kOutletRows) && ui::NetFunz("FLOCK")) {}

RowsFileLock::~RowsFileLock() {
    if (held_ && ui::GSelect(kOutletRows)) table::current()->unlock();
}

} // namespace kesmo::outlets
