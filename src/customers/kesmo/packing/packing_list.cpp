/*
 * Ties each packing list's header to its rows by season and list number, and guards what several
 * workstations may change at once. Creation and deletion both work out the season's last list
 * under the same numbering lock, and leave the header table current. The parcel check, the
 * disposition look-up and the export text walk the rows by key and then put the caller's place
 * back. A disposition is stored in its row first and claimed afterwards, the claim undoing the
 * store when another list has it.
 */
#include "customers/kesmo/packing/packing_list.hpp"

#include <system_error>

#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/packing/screen.hpp"
#include "platform/base/fixed_record.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/no_filter.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::packing {

using base::Value;

namespace {

// Makes the area current as well as returning it, which matters because ui::NetFunz names no table
// and works on the current one. Callers that must not disturb the screen set up a KeepArea first.
table::WorkArea* select(const char* alias) { return ui::GSelect(alias) ? table::current() : nullptr; }


// The record of the season's last list, 0 when the season has none.
std::uint32_t lastList(table::WorkArea& headers, const std::string& stag) {
    // The filter is lifted for the search, so a list hidden from the user still counts as the
    // last. The header table is left on the record found: nextNumber reads MOV_NUM from there, and
    // the other callers have to go back to their own record.
    const table::NoFilter all(headers);
    return headers.seekIn(kTagCode, Value(stag), false, true) ? headers.recNo() : 0;
}

// A text column of the accounting file: control characters blanked, cut or
// padded to its width. A "|" in the text is written as it is: the columns
// are of fixed width, so it moves no separator.
std::string column(const table::WorkArea& w, const char* f, int width) {
    return base::fixedText(fieldText(w, f), width);
}

std::string figure(const table::WorkArea& w, const char* f, int width, int decimals) {
    return base::Str(fieldNumber(w, f), width, decimals);
}

} // namespace

// The states are compared with their padding, so `from` must be the full 8-character field:
// "SOSPESO " with 'A' gives "APERTO  ", a trimmed "SOSPESO" gives nothing. No key leads out of the
// closed or the cancelled state.
std::optional<std::string> transition(char key, const std::string& from) {
    switch (key) {
    case 'A': return from == kSuspended ? std::optional<std::string>(kOpen) : std::nullopt;
    case 'C': return from == kOpen ? std::optional<std::string>(kClosed) : std::nullopt;
    case 'S': return from == kOpen ? std::optional<std::string>(kSuspended) : std::nullopt;
    default: return std::nullopt;
    }
}

std::string refusal(char key) {
    if (key == 'A') return std::string("Solo un movimento ") + kSuspended + " puo' essere riaperto.";
    if (key == 'C') return std::string("Solo un movimento ") + kOpen + " puo' essere CHIUSO.";
    return std::string("Solo un movimento ") + kOpen + " puo' essere SOSPESO.";
}

// A cancelled list passes too: deleteList removes its header if it has become the season's last
// one meanwhile. deleteList does not look at the state itself, so this is to be asked before
// calling it.
bool deletable(const std::string& state) { return state != kClosed; }

std::string parcelErrors(const std::vector<int>& parcels) {
    std::string errors;
    if (parcels.empty()) return errors;
    // Starting one below the first parcel makes that parcel the base of the numbering, so a list
    // beginning at 3 shows no jump. With 0, 0, 1, 2, 4 the first 0 reports the rows without a
    // parcel, the second equals `previous` and is passed over, 1 and 2 follow on, and 4 reports a
    // jump from 2 to 4.
    int previous = parcels.front() - 1;
    for (const int p : parcels) {
        if (p != previous) {
            if (p == 0)
                errors += "Presenti Righe senza l'abbinamento del COLLO.;;";
            else if (p != previous + 1)
                errors += "Numerazione colli con salto dal " + base::Str(previous, 3, 0) + " al " + base::Str(p, 3, 0) +
                          ";";
        }
        previous = p;
    }
    return errors;
}

std::vector<int> listParcels(const std::string& stag, const std::string& num) {
    std::vector<int> out;
    table::KeepArea keep;
    table::WorkArea* rows = select(kRows);
    if (!rows) return out;
    // The place is noted before the walk moves the record. The key is only the front part of the
    // parcel tag, so every row of the list matches, and rows without a parcel come first as 0. A
    // parcel appears once for each of its rows.
    keep.position(*rows);
    table::eachOfKey(*rows, kTagParcel, Value(stag + num), [&out](table::WorkArea& r) {
        out.push_back(static_cast<int>(fieldNumber(r, "COLLO")));
        return true;
    });
    return out;
}

bool pack_ext_s_valid(bool lSayOk) {
    table::KeepArea keep;
    if (table::WorkArea* w = table::current()) keep.position(*w);
    table::WorkArea* headers = table::area(kHeaders);
    if (!headers || headers->eof()) return true;
    const std::string stag = fieldText(*headers, "STAG"), num = fieldText(*headers, "MOV_NUM");
    const std::string title = "Validazione Spedizione " + haberdashery::season() + "-" + num;
    const std::string errors = parcelErrors(listParcels(stag, num));
    if (errors.empty()) {
        if (lSayOk) ui::Msg(title, "Lista Valida.", "K", "I");
        return true;
    }
    ui::Msg(title, errors, "K", "X");
    return false;
}

std::string nextNumber(table::WorkArea& headers, const std::string& stag) {
    const std::uint32_t last = lastList(headers, stag);
    // Reads MOV_NUM from the record lastList has just moved to, so nothing may move the table in
    // between. After "00041" comes "00042". The caller holds the numbering lock until the number
    // is stored, otherwise two lists could draw the same one.
    return base::StrZero(last ? base::Val(fieldText(headers, "MOV_NUM")) + 1 : 1, 5);
}

std::string createList(const std::string& plantText, const base::Date& shipment) {
    table::WorkArea* headers = select(kHeaders);
    if (!headers || !ui::NetFunz("APPEND BLANK")) return {};
    table::WorkArea& h = *headers;
    const std::uint32_t rec = h.recNo();
    const std::string stag = haberdashery::season();
    std::string num;
    {
        // Held from the look at the last number until the new one is stored:
        // the next workstation to look sees it.
        const table::NumberingLock numbering(h.path());
        if (numbering.held()) {
            num = nextNumber(h, stag);
            // nextNumber has moved the table to the last list, so without this step the fields
            // below would overwrite that list instead of the new header.
            h.goTo(rec);
            h.fieldPut("STAG", Value(stag));
            h.fieldPut("MOV_NUM", Value(num));
            h.fieldPut("DATA_APER", Value(ui::sysData()));
            h.fieldPut("DATA_SPED", Value(shipment));
            h.fieldPut("COD_STAB", Value(base::Left(plantText, 2)));
            h.fieldPut("DESCRIZ", Value(base::Right(plantText, 12)));
            h.fieldPut("MOV_STATUS", Value(std::string(kOpen)));
            h.commit();
        }
    }
    if (num.empty()) {
        // An empty number means the lock was not obtained. The header was appended before that was
        // known, so it is deleted here while its record lock still stands.
        h.goTo(rec);
        h.deleteRecord();
        h.unlock(rec);
        ui::Msg("Nuovo PackList", "Impossibile riservare il numero del packing list:;l'archivio non e' accessibile.",
                "K", "X");
        return {};
    }
    h.unlock(rec);
    return num;
}

Deleted deleteList() {
    table::WorkArea* headers = select(kHeaders);
    if (!headers || headers->eof()) return Deleted::Refused;
    table::WorkArea& h = *headers;
    const std::string stag = fieldText(h, "STAG"), num = fieldText(h, "MOV_NUM");
    const std::uint32_t rec = h.recNo();
    Deleted result = Deleted::Refused;
    // The locks are taken in the order header record, row file, numbering lock. Each NetFunz call
    // follows the select of its own table, since it acts on the current area. If one is not
    // obtained, the result stays Refused and nothing has been deleted.
    if (ui::NetFunz("RLOCK")) {
        table::WorkArea* rows = select(kRows);
        if (rows) {
            rows->setOrder(kTagCode);
            rows->setScope(Value(stag + num), Value(stag + num));
            rows->goTop();
        }
        if (rows && ui::NetFunz("FLOCK")) {
            const table::NumberingLock numbering(h.path());
            if (numbering.held()) {
                for (const std::uint32_t r : table::recordsOfKey(*rows, kTagCode, Value(stag + num))) {
                    rows->goTo(r);
                    rows->deleteRecord();
                }
                rows->commit();
                // Only the last number can go without leaving a hole. With lists 00005 to 00007,
                // deleting 00007 removes its header, while deleting 00005 keeps the header as
                // cancelled. The look-up moves the header table, hence the return to `rec` before
                // anything is written.
                const bool last = lastList(h, stag) == rec;
                h.goTo(rec);
                if (last) {
                    h.deleteRecord();
                    h.commit();
                    // Called for its side effect: it moves the header table off the deleted record
                    // and onto the list that is now the season's last, if there is one.
                    lastList(h, stag);
                    result = Deleted::Removed;
                } else {
                    h.fieldPut("MOV_STATUS", Value(std::string(kCancelled)));
                    h.commit();
                    result = Deleted::Cancelled;
                }
            }
        }
        // Runs after a refusal as well, because the scope set above would otherwise leave the row
        // table limited to this one list.
        if (rows) {
            rows->unlock();
            rows->setOrder(kTagCode);
            haberdashery::narrow(*rows, "");
            rows->goTop();
        }
    }
    h.unlock();
    table::select(h.number());
    return result;
}

std::optional<std::string> listHolding(const std::string& stag, const std::string& disp, const std::string& num) {
    if (base::Trim(disp).empty()) return std::nullopt;
    table::KeepArea keep;
    table::WorkArea* rows = select(kRows);
    if (!rows) return std::nullopt;
    keep.position(*rows);
    std::optional<std::string> holder;
    // The disposition is padded to 4 characters to fill its part of the key. Rows of list `num`
    // itself are passed over, and the walk stops at the first row of another list: asked for
    // 00012, rows in 00012 and 00009 give "00009".
    table::eachOfKey(*rows, kTagDispEvase, Value(stag + base::Padr(disp, 4)), [&](table::WorkArea& r) {
        const std::string other = fieldText(r, "MOV_NUM");
        if (other != num) holder = other;
        return !holder;
    });
    return holder;
}

std::string heldText(const std::string& number) { return "Disposizione gia' inserita nel packlist n. " + number + "."; }

// The byte next above the numbering lock of the same file.
DispositionLock::DispositionLock(const table::WorkArea& rows) : lock_(rows.path(), 1) {}

std::optional<std::string> claimDisposition(const std::string& before) {
    table::WorkArea* row = table::area(kRows);
    if (!row || row->eof()) return std::nullopt;
    const std::string disp = fieldText(*row, "DISP");
    if (base::Trim(disp).empty()) return std::nullopt;
    const DispositionLock lock(*row);
    // The stored disposition is written out before the search, so that another workstation
    // searching afterwards finds this row.
    row->commit();
    const auto other = listHolding(fieldText(*row, "STAG"), disp, fieldText(*row, "MOV_NUM"));
    if (other) {
        // listHolding has put the row table back on the caller's record, so the old value returns
        // to the right row. If "0031" was changed to "0047" and list 00009 holds "0047", the row
        // shows "0031" again and "00009" is returned.
        row->fieldPut("DISP", Value(before));
        row->commit();
    }
    return other;
}

std::string exportName(const std::string& stag, const std::string& num) { return "EXT-" + stag + num + ".TXT"; }

std::string exportLine(const table::WorkArea& r) {
    // The widths 3, 1, 20, 30, 8, 2, 8, 8, 8 and 8 add up to 96, and nine separators bring the
    // line to 105. Changing one width shifts every column after it.
    const std::string line = figure(r, "COLLO", 3, 0) + "|" + column(r, "T_COD", 1) + "|" + column(r, "COD", 20) + "|" +
                             column(r, "DESCRIZ", 30) + "|" + figure(r, "QTA_CONS", 8, 2) + "|" + column(r, "UM", 2) +
                             "|" + column(r, "CONTROVEN", 8) + "|" + figure(r, "PESO_UN", 8, 3) + "|" +
                             figure(r, "COSTO_UN", 8, 2) + "|" + figure(r, "PREZZO_UN", 8, 2);
    return base::fixedLine(line);
}

std::string exportText(const std::string& stag, const std::string& num) {
    std::string out;
    table::KeepArea keep;
    table::WorkArea* rows = select(kRows);
    if (!rows) return out;
    keep.position(*rows);
    table::eachOfKey(*rows, kTagParcel, Value(stag + num), [&out](table::WorkArea& r) {
        // Returning true for a skipped row keeps the walk going. The text is empty both when no
        // row has a quantity and when the row table cannot be selected.
        if (fieldNumber(r, "QTA_CONS") != 0) out += exportLine(r);
        return true;
    });
    return out;
}

bool writeExport(const std::filesystem::path& path, const std::string& text) { return base::writeWholeFile(path, text); }

} // namespace kesmo::packing
