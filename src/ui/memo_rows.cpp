#include "ui/memo_rows.hpp"

#include <cstdint>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/memo_text.hpp"
#include "ui/table_access.hpp"

namespace ui {

std::string Dbf2Memo(std::optional<std::string_view> cDBF) {
    table::KeepArea keep;
    const std::string alias = cDBF ? std::string(*cDBF) : table::current() ? table::current()->alias() : "";
    if (!GSelect(alias))
        return {};
    table::WorkArea& wa = *table::current();
    std::string text;
    for (wa.goTop(); !wa.eof(); wa.skip(1))
        text += wa.fieldGet("TEXT").text();
    return base::Trim(text);
}

bool Memo2Dbf(std::string_view cDBF, std::string_view cMemo) {
    table::KeepArea keep;
    if (!GSelect(cDBF))
        return false;
    table::WorkArea& wa = *table::current();
    // A table that is no text table is refused before anything is locked.
    for (const char* name : {"FILTRO", "ITEM", "TEXT"})
        if (wa.fieldPos(name) == 0)
            throw base::RuntimeError("Campo inesistente", wa.alias() + "->" + name);
    const int width = wa.field(wa.fieldPos("TEXT")).length;
    const std::vector<std::string> slices = memoSlices(cMemo, width);
    const auto top = wa.order() > 0 ? wa.scopeTop() : std::nullopt;
    const base::Value filtro = top ? *top : base::Value(base::Space(wa.field(wa.fieldPos("FILTRO")).length));

    std::vector<std::uint32_t> rows, appended;
    for (wa.goTop(); !wa.eof(); wa.skip(1))
        rows.push_back(wa.recNo());

    bool ready = true;
    for (std::size_t i = 0; ready && i < rows.size(); ++i) {
        wa.goTo(rows[i]);
        ready = NetFunz("RLOCK");
    }
    for (std::size_t i = rows.size(); ready && i < slices.size(); ++i) {
        ready = NetFunz("APPEND");
        if (ready)
            appended.push_back(wa.recNo());
    }
    if (!ready) {
        // Nothing is written: only the blank rows appended so far go again.
        for (auto rec : appended) {
            wa.goTo(rec);
            wa.deleteRecord();
        }
        wa.unlock();
        return false;
    }

    std::vector<std::uint32_t> targets = rows;
    targets.insert(targets.end(), appended.begin(), appended.end());
    for (std::size_t k = 0; k < slices.size(); ++k) {
        wa.goTo(targets[k]);
        wa.fieldPut("FILTRO", filtro);
        wa.fieldPut("ITEM", static_cast<double>(k + 1));
        wa.fieldPut("TEXT", slices[k]);
    }
    for (std::size_t k = slices.size(); k < rows.size(); ++k) {
        wa.goTo(rows[k]);
        wa.deleteRecord();
    }
    wa.unlock();
    return true;
}

base::Array Dbf2Arr(std::string_view cDBF) {
    table::KeepArea keep;
    base::Array out;
    if (!GSelect(cDBF))
        return out;
    table::WorkArea& wa = *table::current();
    wa.setOrder(1);
    for (wa.goTop(); !wa.eof(); wa.skip(1)) {
        base::Array record;
        for (int n = 1; n <= wa.fieldCount(); ++n)
            record.push_back(wa.fieldGet(n));
        out.push_back(base::Value(std::move(record)));
    }
    return out;
}

} // namespace ui
