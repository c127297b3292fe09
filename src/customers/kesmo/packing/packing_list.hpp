#pragma once
// The packing lists for the outside work centres: a header of KS_T_EXT and
// its rows of KS_R_EXT, keyed by season and five-digit list number; the four
// states, the parcel check, the numbering of new lists, the deletion of a
// list, the rule that a disposition stands in one list of a season, and the
// accounting file of a closed list.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/table/numbering_lock.hpp"

namespace table {
class WorkArea;
}

namespace kesmo::packing {

inline constexpr const char* kHeaders = "KS_T_EXT";
inline constexpr const char* kRows = "KS_R_EXT";
// The tags of the rows, by position.
inline constexpr int kTagCode = 1;       // STAG+MOV_NUM+T_COD+COD
inline constexpr int kTagDispo = 2;      // STAG+MOV_NUM+DISP+T_COD
inline constexpr int kTagParcel = 3;     // STAG+MOV_NUM+STR(COLLO,3,0)+T_COD+COD
inline constexpr int kTagDispEvase = 4;  // STAG+DISP

// The states, compared as whole 8-character texts.
inline constexpr const char* kOpen = "APERTO  ";
inline constexpr const char* kClosed = "CHIUSO  ";
inline constexpr const char* kSuspended = "SOSPESO ";
inline constexpr const char* kCancelled = "ANNULL. ";

// The state a status key leads to from `from`, nullopt when the key refuses
// it (the refusal is refusal(key)). Keys: 'A' reopen, 'C' close, 'S' suspend.
std::optional<std::string> transition(char key, const std::string& from);
// "Solo un movimento ... puo' essere ..." for a refused key.
std::string refusal(char key);
// Whether a list in state `state` may be deleted (every state but closed).
bool deletable(const std::string& state);

// The errors of the parcel check over the parcels of a list's rows in the
// order of tag COLLO; "" when the list is valid.
std::string parcelErrors(const std::vector<int>& parcels);
// The parcels of the rows of list stag+num in that order, whatever scope the
// row table carries (KS_R_EXT selected or opened; the caller's place stays).
std::vector<int> listParcels(const std::string& stag, const std::string& num);
// pack_ext_s_valid: the parcel check of the current list of KS_T_EXT, told in
// a box titled "Validazione Spedizione " + season + "-" + number (also when
// valid with lSayOk). The caller's area, order and record stay.
bool pack_ext_s_valid(bool lSayOk = false);

// Creates the season's next list (state open, opened on the working date),
// the number drawn under the numbering lock of KS_T_EXT so that two
// workstations creating at once get two numbers. KS_T_EXT is current and on
// the new header afterwards; "" when the append or the lock was given up
// (nothing is left behind).
std::string createList(const std::string& plantText, const base::Date& shipment);
// The next number of the season: the last plus one, "00001" for none.
std::string nextNumber(table::WorkArea& headers, const std::string& stag);

// What the deletion of the current list did.
enum class Deleted { Refused, Removed, Cancelled };
// Deletes the rows of the current list of KS_T_EXT (header record lock, then
// the row table's file lock); removes the header when it is the season's
// last list, else marks it cancelled. Decided and written under the
// numbering lock, so a list created meanwhile never leaves a gap. Refused
// when a lock is given up. The locks go and the rows' tag 1 keeps the season
// scope afterwards.
Deleted deleteList();

// The number of another list of season `stag` holding disposition `disp`
// (tag DISP_EVASE), nullopt when none but `num` does. A blank one is free.
std::optional<std::string> listHolding(const std::string& stag, const std::string& disp, const std::string& num);
// "Disposizione gia' inserita nel packlist n. " + number + ".".
std::string heldText(const std::string& number);
// The lock under which a disposition is looked up and stored into a list:
// every workstation that puts dispositions into lists takes it, so no two
// lists can both take one.
class DispositionLock {
public:
    explicit DispositionLock(const table::WorkArea& rows);
    bool held() const { return lock_.held(); }

private:
    table::NumberingLock lock_;
};

// Stores the disposition of the current row of KS_R_EXT (locked by the
// caller) under the disposition lock. When another list of the row's season
// holds it already, the row gets `before` back and that list's number comes
// back; nullopt when the row keeps it (or holds none).
std::optional<std::string> claimDisposition(const std::string& before);

// The accounting file of a list: its proposed name, and its text, one line
// of 105 characters and CR LF per row whose delivered quantity is not 0, in
// parcel order. A "|" inside a text field is written as "/" and control
// characters as blanks, so every separator stays in its column.
std::string exportName(const std::string& stag, const std::string& num);
std::string exportLine(const table::WorkArea& row);
std::string exportText(const std::string& stag, const std::string& num);
// Writes `text` whole at `path` (base::writeWholeFile). False (the old file,
// when there was one, untouched and no side file left) on any failure.
bool writeExport(const std::filesystem::path& path, const std::string& text);

} // namespace kesmo::packing
