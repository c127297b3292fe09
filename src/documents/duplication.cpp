#include "documents/duplication.hpp"

#include <cstdint>
#include <vector>

#include "dictionary/z_match.hpp"
#include "documents/context.hpp"
#include "documents/document_rows.hpp"
#include "documents/profile.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "ui/gread.hpp"
#include "ui/match_list.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace documents {
namespace {

using base::Value;

// What a copy never takes from its source.
void freshStart(table::WorkArea& h) {
    putIfPresent(h, "PAGATO", Value(std::string(" ")));
    putIfPresent(h, "IMPORTO", Value(0.0));
    putIfPresent(h, "IVA", Value(0.0));
    putIfPresent(h, "PA_NUM", Value(std::string()));
    putIfPresent(h, "ANNOORD", Value(std::string()));
}

} // namespace

bool duplicateDocument(const DocumentProfile& p, const DocumentContext& ctx) {
    if (!ui::GSelect(p.header)) return false;
    table::WorkArea& h = *table::current();
    const std::uint32_t oldPos = h.recNo();
    const auto back = [&](bool copied) {
        table::select(p.header);
        h.goTo(oldPos);
        return copied;
    };
    const dict::MatchEntry* entry = dict::z_match(p.copy.lookup);
    if (!entry) return back(false);
    ui::GSeek(Value(base::Padr(ctx.annofat, 4)), true, 1);
    if (!ui::MatchTab(*entry)) return back(false);
    table::select(p.header);
    if (h.recNo() == oldPos) return back(false);  // the new document itself: nothing to copy
    const std::string year = h.fieldGet(p.yearField).text(), number = h.fieldGet(p.numberField).text();
    if (ui::Msg(p.copy.title, p.copy.question + year + "/" + number + "?", "SN", "?") != "S") return back(false);
    table::select(p.header);
    const Value source = ui::SaveRecord();

    std::vector<Value> rows;
    forEachRow(p, year + number, [&](table::WorkArea&) { rows.push_back(ui::SaveRecord()); });

    h.goTo(oldPos);
    ui::RestRecord(source);
    h.fieldPut(p.yearField, Value(base::Padr(ctx.annofat, 4)));
    h.fieldPut(p.numberField, Value(base::Padr(ctx.num_fat, 6)));
    h.fieldPut(p.dateField, Value(ui::sysData()));
    putIfPresent(h, "ORD_OP", Value(ctx.ord_op));
    putIfPresent(h, "TIMESTAMP", Value(timeStamp()));
    freshStart(h);

    if (ui::GSelect(p.rows)) {
        table::WorkArea& r = *table::current();
        const std::uint32_t rec = r.eof() ? 0 : r.recNo();
        for (const Value& row : rows) {
            if (!ui::NetFunz("APPEND")) continue;
            ui::RestRecord(row);
            r.fieldPut(p.yearField, Value(base::Padr(ctx.annofat, 4)));
            r.fieldPut(p.numberField, Value(base::Padr(ctx.num_fat, 6)));
        }
        r.unlock();
        r.goTo(rec);
    }
    return back(true);
}

} // namespace documents
