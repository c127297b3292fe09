#pragma once
// The stock movement table Q_MOVMAG: the journal of every change of stock, one
// row per article, quantity and warehouse moved. The direction of a movement
// is the sign of its quantity alone (above 0 loads, 0 or less unloads); the
// kind of the document that wrote it fixes its causal text and, when it is
// written, the sign.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace stock {

// The order numbers of Q_MOVMAG's tags.
inline constexpr int kMovByNumber = 1;       // Q_MOVMK1  ANNOMAG+NUM_MAG
inline constexpr int kMovByDocument = 2;     // Q_MOVMK2  ANNOMAG+ZZ+NUM_BOL+COD_ART+STR(ITEM,3,0)
inline constexpr int kMovByArticle = 3;      // Q_MOVMK3  COD_ART+ANNOMAG+NUM_MAG
inline constexpr int kMovByDocumentRow = 4;  // Q_MOVMK4  ANNOMAG+ZZ+NUM_BOL+STR(ITEM,3,0)
inline constexpr int kMovByWarehouse = 5;    // Q_MOVMK5  NMAG+STAG+DTOS(DAT_MAG)

// Document kinds (ZZ).
inline constexpr char kKindTransport = '1';
inline constexpr char kKindAccompanying = '2';
inline constexpr char kKindReceipt = '3';
inline constexpr char kKindInvoice = '4';
inline constexpr char kKindTill = '5';
inline constexpr char kKindQuote = '6';
inline constexpr char kKindPurchase = '9';
inline constexpr char kKindProduction = 'P';

// The 13-character text that leads the causal of a document movement of kind
// `zz` ("FATTURA    N." for "4"); nullopt for production, manual and any other
// kind, which have no fixed text.
std::optional<std::string> documentCausalText(std::string_view zz);

// The stored quantity of a document movement: quantit x consumo, positive for
// a purchase invoice (the only document that loads), negated for every other
// kind, so a return row (negative quantity) moves the other way. Never -0.
double signedQuantity(std::string_view zz, double quantit, double consumo);

// Whether a warehouse causal of Q_CAUVEN unloads: MOV_NEG "S" or "X" (a blank
// or any other value loads).
inline bool causalUnloads(std::string_view mov_neg) { return mov_neg == "S" || mov_neg == "X"; }
// The quantity of a manual movement when its causal is chosen or changed: its
// size, negated when the causal unloads. Only the choice or change of the
// causal gives the sign: a quantity typed afterwards, and a movement opened
// and saved again, keep theirs. Never -0.
double quantityForCausal(double quantit, std::string_view mov_neg);

// Whether a stored quantity loads stock.
inline bool isLoad(double quantit) { return quantit > 0; }

// The numbering of movements: each year counts from "000001", and a new
// movement takes the highest number of its year present in the table plus one
// (six digits, leading zeros), deleted rows not seen. Numbers that are not six
// digits (typed elsewhere by hand) are passed over, so they never bring the
// count back to a number in use.
struct NextNumber {
    std::string num_mag;     // the number to give; empty when the year is full
    std::string highest;     // the year's highest number found, empty for none
    bool duplicate = false;  // that number is stored on two rows
};
// Reads the next number of `annomag` from Q_MOVMAG, which must be the current
// work area; its controlling order and record come back as they were.
NextNumber nextMovementNumber(std::string_view annomag);

// Appends a movement with the next number of its year, as one step with
// respect to other workstations: the blank row is appended (NetFunz "APPEND",
// which keeps it locked), then, under the table's numbering lock, the year's
// highest number is read and ANNOMAG and NUM_MAG are written and stored before
// the lock goes. Q_MOVMAG must be the current work area; on success it stands
// on the new row, still locked. A highest number found on two rows is reported
// in the activity log and passed over. False when the append was given up, or
// the year has no number left (the user is told; the blank row is removed).
// `onNumber`, when given, learns the new row's record number and its number
// under the numbering lock, before the number is stored.
using OnMovementNumber = std::function<void(std::uint32_t rec, const std::string& num_mag)>;
bool appendNumberedMovement(std::string_view annomag, std::string* num_mag = nullptr,
                            const OnMovementNumber& onNumber = {});

// The movements a kill left with their year and number and nothing else (an
// append killed between its number and its fields, a start's posting of a
// save among them) that no workstation holds, deleted; how many. Nothing
// refers to such a row: the action that drew it posts again into rows of its
// own. Run by the start after the records of the actions are dealt with.
int dropNumberedBlankMovements();
// Registers that sweep with the start's recovery.
void registerMovementSweep();

} // namespace stock
