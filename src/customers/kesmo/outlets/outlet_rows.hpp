#pragma once
// The outlet's garment movements: one row of SCONTRI per garment that enters
// or leaves the outlet (a sale, a customer return, a load or an unload from
// head office), keyed by year, movement number and row number, with no
// header record. The till receipts of the sales programs use the same table:
// an outlet row is told from a till row by its garment barcode (never blank
// on an outlet row, always blank on a till row) together with a movement code
// of the outlet's four. Every routine here that rewrites rows of a movement,
// marks rows as sent or counts a garment's stock looks at outlet rows only.
#include <optional>
#include <string>

#include "platform/base/date.hpp"

namespace table {
class WorkArea;
}

namespace kesmo::outlets {

inline constexpr const char* kOutletRows = "SCONTRI";
// Tags of SCONTRI by position.
inline constexpr int kTagNumber = 1;             // ANNOSCO+NUM_SCO+STR(ITEM,3,0)
inline constexpr int kTagBarcodeInMovement = 2;  // ANNOSCO+NUM_SCO+BARCODE
inline constexpr int kTagBarcode = 3;            // BARCODE
inline constexpr int kTagDate = 4;               // DAT_SCO

// The outlet movement types, by their position in sys_aSpcMov.
enum class Movement { Sale = 1, Return = 2, Load = 3, Unload = 4 };

struct MovementType {
    std::string description;  // 7 characters, "VENDITA" ...
    std::string code;         // "VE", "RE", "CA", "SA"
    int sign = 0;             // the row's QUANTIT
};
// The entry of sys_aSpcMov at the type's position.
MovementType movementType(Movement m);
// The type whose code is `code` (exact, two characters), nullopt for none.
std::optional<Movement> movementOf(const std::string& code);

// A movement: year (4 characters) and number (6 digits).
struct MovementKey {
    std::string year, number;
    std::string key() const { return year + number; }
};
// The number as six digits with leading zeros.
std::string movementNumber(long n);

// Whether the current row of `w` (SCONTRI) is an outlet row.
bool isOutletRow(const table::WorkArea& w);

// Whether the current row was sent to head office (F_EXP marked by the day
// end): a sent row is never changed, renumbered or removed again, as head
// office would never hear of it.
bool isSent(const table::WorkArea& w);
// The box that says a row was sent, under `title`, telling what is refused.
void tellSent(const std::string& title, const std::string& refused);

// The garment's stock at the outlet: the sum of QUANTIT over its outlet rows.
// Reads tag BARCODE; the area's order, scope and record come back.
int garmentStock(table::WorkArea& w, const std::string& barcode);
// The record of the garment's latest outlet row (the one written last), 0
// when it has none. Order, scope and record come back.
std::uint32_t latestRow(table::WorkArea& w, const std::string& barcode);

// The next movement number of `year`: the highest number of the year on
// file (of any row, till receipts included, so the two never share a number)
// plus one. Order, scope and record come back.
std::string nextMovementNumber(table::WorkArea& w, const std::string& year);

// Whole currency units, halves away from zero.
double wholeUnits(double x);
// A garment's takings with its first discount alone, signed: the sign of a
// sale +1, of a return -1.
double outletPrice(double prezzo, double sconto, int sign);
// The second discount that explains `incasso` against `outlet` (the takings
// with the first discount alone): (outlet - incasso) * 100 / outlet, two
// decimals, kept within what SCONTO1 holds (-99.99 to 999.99); 0 when
// `outlet` is 0.
double secondDiscount(double outlet, double incasso);

// SCONTRI selected, opened shared when needed; the area.
table::WorkArea& outletRows();

// The file lock of SCONTRI (NetFunz "FLOCK", with its retries), released
// with every other lock of the table when the guard goes, however the
// routine that took it ends.
class RowsFileLock {
public:
    RowsFileLock();
    ~RowsFileLock();
    RowsFileLock(const RowsFileLock&) = delete;
    RowsFileLock& operator=(const RowsFileLock&) = delete;
    bool held() const { return held_; }

private:
    bool held_;
};

} // namespace kesmo::outlets
