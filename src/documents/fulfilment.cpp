#include "documents/fulfilment.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "documents/context.hpp"
#include "documents/document_rows.hpp"
#include "documents/profile.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

constexpr int kQtaordDecimals = 3;

// A document row that came from an order.
struct OrderedRow {
    std::string order;  // ANNOORD + ORDINE
    std::string cod_art;
    double quantit = 0;
};

// An order row as it was before this run changed it.
struct Before {
    double qtaord = 0;
    std::string status;
};

std::string orderName(const std::string& key) { return base::Left(key, 4) + "/" + base::Substr(key, 5); }

// `what` is busy at another workstation: the run changed nothing.
void tellRefused(const std::string& what) {
    ui::Msg("Ordini",
            "L'aggiornamento degli ordini NON e' riuscito:;" + what +
                " da un'altra postazione.;;Gli ordini sono rimasti come prima.;Si prega di riprovare piu' avanti.",
            "K", "!");
}

// The order key of the current row of the order tables' rows.
std::string orderOf(const table::WorkArea& r, const OrderTables& t) {
    return r.fieldGet(t.yearField).text() + r.fieldGet(t.numberField).text();
}

// The first article row of `order` with the article `cod_art` (the order
// rows current, on tag 1): it is current and true, or false.
bool seekOrderRow(table::WorkArea& r, const OrderTables& t, const std::string& order, const std::string& cod_art) {
    for (r.seek(Value(order), false); !r.eof() && orderOf(r, t) == order; r.skip(1))
        if (r.fieldGet("TIPOREG").text() == "A" && r.fieldGet("COD_ART").text() == cod_art) return true;
    return false;
}

// Whether the order `key` has rows and every article row is delivered.
bool delivered(table::WorkArea& r, const OrderTables& t, const std::string& key) {
    std::vector<OrderRowKind> kinds;
    for (r.seek(Value(key), false); !r.eof() && orderOf(r, t) == key; r.skip(1))
        kinds.push_back({r.fieldGet("TIPOREG").text(), r.fieldGet("STATUS").text()});
    return orderHeaderState(kinds) == "E";
}

} // namespace

std::string orderRowState(double qtaord, double quantit) {
    if (qtaord <= 0) return "E";
    return qtaord >= quantit ? " " : "I";
}

OrderRowState orderRowAfterQuantity(const OrderRowState& row, double quantit) {
    if (row.status == "E") return {"E", 0};
    if (row.status == "I") return row;
    return {row.status, quantit};
}

OrderRowState orderRowAfterStatus(const std::string& status, double qtaord, double quantit) {
    if (status == "I") {
        if (qtaord <= 0) return {"E", qtaord};
        if (qtaord >= quantit) return {" ", quantit};
        return {"I", qtaord};
    }
    if (status == "E") return {"E", std::min(0.0, qtaord)};
    return {status, quantit};
}

std::string orderHeaderState(const std::vector<OrderRowKind>& rows) {
    if (rows.empty()) return " ";
    for (const OrderRowKind& r : rows)
        if (r.tiporeg == "A" && r.status != "E") return " ";
    return "E";
}

Fulfilment fulfilOrders(const DocumentProfile& p, const DocumentContext& ctx, bool apply) {
    if (!mayChange()) return Fulfilment::Nothing;
    table::KeepArea keep;
    const std::string key = ctx.key();
    if (!ui::GSelect(p.header)) return Fulfilment::Nothing;
    table::WorkArea& h = *table::current();
    if (!h.seekIn(1, Value(key), false)) return Fulfilment::Nothing;
    const bool applied = !base::Trim(h.fieldGet("ANNOORD").text()).empty();
    if (!apply && !applied) return Fulfilment::Nothing;
    if (apply && applied) return Fulfilment::AlreadyApplied;
    if (apply && p.postsOnlyWithMagasn && h.fieldGet("MAGASN").text() != "S") return Fulfilment::Nothing;
    const std::uint32_t headerRec = h.recNo();

    std::vector<OrderedRow> rows;
    std::vector<std::string> orders;
    forEachRow(p, key, [&](table::WorkArea& w) {
        const std::string year = w.fieldGet("ANNOORD").text();
        if (base::Trim(year).empty()) return;
        const std::string order = year + w.fieldGet("ORDINE").text();
        rows.push_back({order, w.fieldGet("COD_ART").text(), w.fieldGet("QUANTIT").number()});
        if (std::find(orders.begin(), orders.end(), order) == orders.end()) orders.push_back(order);
    });

    const OrderTables& t = p.orders;
    if (!ui::GSelect(t.header) || !ui::GSelect(t.rows)) return Fulfilment::Refused;
    table::WorkArea& o = *table::area(t.header);
    table::WorkArea& r = *table::area(t.rows);
    for (table::WorkArea* t : {&o, &r}) {
        t->setOrder(1);
        t->setScope(std::nullopt, std::nullopt);
    }
    const auto release = [&] {
        o.unlock();
        r.unlock();
    };

    // The headers first, in key order.
    std::vector<std::string> lockOrder = orders;
    std::sort(lockOrder.begin(), lockOrder.end());
    table::select(t.header);
    for (const std::string& order : lockOrder) {
        if (!o.seek(Value(order), false)) continue;
        if (!ui::NetFunz("RLOCK")) {
            release();
            tellRefused("l'ordine " + orderName(order) + " e' occupato");
            return Fulfilment::Refused;
        }
    }

    // The rows, remembering what each changed row held.
    std::map<std::uint32_t, Before> changed;
    table::select(t.rows);
    for (const OrderedRow& row : rows) {
        if (!seekOrderRow(r, t, row.order, row.cod_art)) continue;
        if (!ui::NetFunz("RLOCK")) {
            for (const auto& [rec, was] : changed) {
                r.goTo(rec);
                r.fieldPut("QTAORD", Value(was.qtaord));
                r.fieldPut("STATUS", Value(was.status));
            }
            release();
            tellRefused("la riga dell'ordine " + orderName(row.order) + " (articolo " + base::Trim(row.cod_art) +
                        ") e' occupata");
            return Fulfilment::Refused;
        }
        const double qtaord = r.fieldGet("QTAORD").number();
        changed.try_emplace(r.recNo(), Before{qtaord, r.fieldGet("STATUS").text()});
        const double now = base::Round(apply ? qtaord - row.quantit : qtaord + row.quantit, kQtaordDecimals);
        r.fieldPut("QTAORD", Value(now));
        r.fieldPut("STATUS", Value(orderRowState(now, r.fieldGet("QUANTIT").number())));
    }

    // The headers' states.
    for (const std::string& order : orders) {
        if (!o.seek(Value(order), false)) continue;
        const bool done = delivered(r, t, order);
        o.fieldPut("STATUS", Value(std::string(done ? "E" : " ")));
    }
    release();

    h.goTo(headerRec);
    h.fieldPut("ANNOORD", Value(apply ? h.fieldGet(p.yearField).text() : std::string(4, ' ')));
    return Fulfilment::Done;
}

} // namespace documents
