/*
 * Decides what happens when a garment enters or leaves a movement document and when a document
 * changes state, and looks up numbers, rows and past shipments in the tables. The load, unload and
 * status rules are pure functions of the strings passed in: they touch no table and return a
 * result that the caller applies. A load into a return also sets a flag that asks for returnCheck,
 * which reads the tables. The functions that move in a table put its position back before they
 * return.
 */
#include "customers/kesmo/readers/movement_docs.hpp"

#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/no_filter.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

Refusal already(std::string_view status) { return {"Barcode gia' ", statusName(std::string(status))}; }


} // namespace

LoadRule loadRule(std::string_view type, std::string_view status, std::string_view owner,
                  std::string_view docCodice) {
    LoadRule r;
    const std::string own(owner);
    // Takes the new status, then the customer for the row, then the one the garment keeps. A
    // refused rule never passes here, so its three strings stay empty.
    const auto to = [&](std::string_view next, std::string row, std::string keeps) {
        r.newStatus = std::string(next);
        r.rowCodice = std::move(row);
        r.garmentCodice = std::move(keeps);
    };
    if (type == kShipment) {
        if (status == kStatusAssigned) to(kStatusShipped, own, own);
        else if (status == kStatusFaulty) to(kStatusShipped, kNoOrderCustomer, kNoOrderCustomer);
        else if (status == kStatusSetAside) {
            // Only the customer it was set aside for may receive it; row and garment then both
            // pass to kFreeStock.
            if (owner == docCodice) to(kStatusShipped, kFreeStock, kFreeStock);
            else r.refused = Refusal{"APPARTATO a  ", "CLIENTE DIV. "};
        } else r.refused = already(status);
    } else if (type == kReturn || type == kFinalReturn) {
        if (status == kStatusShipped) {
            // The row records who returned it in both cases, but a definitive return frees the
            // garment itself: owner X gives row X, garment kFreeStock.
            to(kStatusAssigned, own, type == kReturn ? own : std::string(kFreeStock));
            r.returnCheck = true;
        } else r.refused = already(status);
    } else if (type == kInventory) {
        // An inventory changes neither status nor owner; only the customer written on the row
        // varies with the status.
        if (status == kStatusAssigned) to(status, own, own);
        else if (status == kStatusSetAside) to(status, kFreeStock, own);
        else if (status == kStatusFaulty) to(status, kNoOrderCustomer, own);
        else r.refused = already(status);
    } else {
        r.refused = already(status);
    }
    return r;
}

UnloadRule unloadRule(std::string_view type, std::string_view status, std::string_view owner,
                      std::string_view docCodice) {
    UnloadRule r;
    r.garmentCodice = std::string(owner);
    if (type == kShipment) r.newStatus = std::string(kStatusAssigned);
    else if (type == kReturn) r.newStatus = std::string(kStatusShipped);
    else if (type == kFinalReturn) {
        r.newStatus = std::string(kStatusShipped);
        // Loading replaced the garment's customer with kFreeStock, so the document's customer is
        // the one to give back.
        r.garmentCodice = std::string(docCodice);
    } else {
        r.newStatus = std::string(status);
        r.posts = false;
    }
    return r;
}

std::optional<Refusal> returnCheck(const std::string& stag, const std::string& barcode,
                                   const std::string& docCodice) {
    table::KeepArea keep;
    table::WorkArea* rows = table::area(kDocRows);
    table::WorkArea* headers = table::area(kDocHeaders);
    if (!rows || !headers) return Refusal{"Err. KS_R_BAR", "MAI SPEDITO  "};
    keep.position(*rows).position(*headers);
    if (!rows->seekIn(kTagDocBarcode, Value(stag + barcode), false, true))
        return Refusal{"Err. KS_R_BAR", "MAI SPEDITO  "};
    const std::string num = raw(*rows, "MOV_NUM");
    // A filter on the headers could hide the shipment and turn a valid return into a refusal.
    const table::NoFilter all(*headers);
    if (!headers->seekIn(1, Value(stag + num), false)) return Refusal{"Err. KS_T_BAR", "ERRORE GRAVE "};
    if (raw(*headers, "MOV_TIPO") != kShipment || raw(*headers, "MOV_STATUS") != kDocClosed)
        return Refusal{"RESO INVALIDO", "STATUS APERTO"};
    if (raw(*headers, "CODICE") != docCodice) return Refusal{"RESO INVALIDO", "CLIENTE DIFF."};
    return std::nullopt;
}

// An empty refusal means the step is allowed. The target status is filled in even on a refusal, so
// test the refusal first.
StatusStep statusStep(char key, std::string_view status, std::string_view type) {
    StatusStep s;
    if (key == 'A') {
        if (status == kDocOpen) s.refusal = "Il movimento e' gia' APERTO!";
        else if (status == kDocClosed && type != kInventory) {
            s.refusal = "Il movimento non puo' essere riaperto.";
            s.afterConfirm = true;
        }
        s.to = std::string(kDocOpen);
    } else if (key == 'C') {
        if (status == kDocClosed) s.refusal = "Il movimento e' gia' CHIUSO!";
        s.to = std::string(kDocClosed);
    } else {
        if (status != kDocOpen) s.refusal = "Solo un movimento APERTO puo' essere SOSPESO!";
        s.to = std::string(kDocSuspended);
    }
    return s;
}

std::string nextDocumentNumber(table::WorkArea& headers, const std::string& stag) {
    const int order = headers.order();
    const std::uint32_t rec = headers.recNo();
    double last = 0;
    {
        // Lifted so that a filtered-out higher number still counts; the inner block ends this
        // before order and record are restored.
        const table::NoFilter all(headers);
        if (headers.seekIn(1, Value(stag), false, true)) last = base::Val(raw(headers, "MOV_NUM"));
    }
    headers.setOrder(order);
    headers.goTo(rec);
    // With "00000041" as the last number this gives "00000042"; a season without documents starts
    // at "00000001".
    return base::StrZero(last + 1, 8);
}

bool documentHasRows(const std::string& stag, const std::string& num) {
    table::KeepArea keep;
    table::WorkArea* rows = table::area(kDocRows);
    if (!rows) {
        // Opening changes the current area, which is why keep is built first. A table that cannot
        // be opened reads as no rows.
        if (!ui::GSelect(kDocRows)) return false;
        rows = table::current();
    }
    keep.position(*rows);
    return rows->seekIn(kTagDocRow, Value(stag + num), false);
}

} // namespace kesmo::readers
