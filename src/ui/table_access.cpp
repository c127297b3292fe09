#include "ui/table_access.hpp"

#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"

namespace ui {

bool GSelect(std::string_view cFile) {
    const std::string name = base::Trim(base::Upper(cFile));
    if (table::select(name))
        return true;  // selected again: its order and record stay as they were
    if (!NetFunz("USE " + name))
        return false;
    // A table opened here walks its first tag: callers that seek and skip
    // without setting an order rely on it.
    table::WorkArea* wa = table::current();
    if (wa && wa->orderCount() > 0 && wa->order() == 0)
        wa->setOrder(1);
    return true;
}

bool GSeek(const base::Value& xVal, std::optional<bool> lSoftSeek, std::optional<int> nIndex, bool lLast) {
    table::WorkArea* wa = table::current();
    if (!wa)
        return false;
    const int previous = wa->order();
    const int n = nIndex.value_or(previous);
    if (n < 1 || n > wa->orderCount())
        return false;  // record order has no keys to seek
    base::Value key = xVal;
    if (wa->setOrder(n)) {
        const auto top = wa->scopeTop();
        if (top && top->isText() && xVal.isText())
            key = top->text() + xVal.text();
        wa->setOrder(previous);
    }
    return wa->seekIn(n, key, lSoftSeek.value_or(true), lLast);
}

bool IsRecord() {
    table::WorkArea* wa = table::current();
    if (!wa || wa->eof()) {
        Msg("Fine del File", "Operazione non disponibile:;l'archivio in uso e' VUOTO.", "K", "X");
        return false;
    }
    return true;
}

bool cod_2(const base::Value& cCod, bool lInField) {
    table::WorkArea* wa = table::current();
    if (!wa)
        return false;
    const int order = wa->orderPos("COD");
    const auto rec = wa->recNo();
    bool result = GSeek(cCod, false, order, false);
    if (lInField) {
        const auto first = wa->recNo();
        GSeek(cCod, false, order, true);
        result = first != wa->recNo();
    }
    wa->goTo(rec);
    if (result)
        Msg("Duplicazione Codice", "Il codice inserito e' gia'presente nell'archivio.", "K", "X");
    return result;
}

} // namespace ui
