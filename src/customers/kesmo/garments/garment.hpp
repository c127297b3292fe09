#pragma once
// The garment barcode records: a release header per season and release code
// (KS_T_BAR) and one row per season and barcode (KS_R_BAR), a garment ("M")
// or an accessory ("A"), with the codes they are built from and the six
// garment statuses. The release import is the only writer that appends;
// the reader terminals move a row between statuses.
#include <array>
#include <string>
#include <string_view>

namespace kesmo {

// The tables and the positions of their tags (code selects them by position).
inline constexpr const char* kReleaseHeaders = "KS_T_BAR";
inline constexpr const char* kGarments = "KS_R_BAR";
enum ReleaseTag { kTagRelease = 1, kTagDisposition = 2 };
enum GarmentTag { kTagGarmentRelease = 1, kTagBarcode = 2, kTagOrderRow = 3, kTagCustomer = 4, kTagBarcodeAll = 5,
                  kTagArticleAll = 6 };

// Reserved customer codes of CODICE: free stock (a release row carrying it
// makes a stock release; a cancelled garment moves to it), and a second code
// for which, as for free stock, no customer order row is looked up.
inline constexpr const char* kFreeStock = "C0000000";
inline constexpr const char* kNoOrderCustomer = "C0099999";
// MOD_ACC: a garment or an accessory.
inline constexpr const char* kGarmentRow = "M";
inline constexpr const char* kAccessoryRow = "A";

// The garment statuses in the one order every program uses: code (three
// characters, compared exactly: "   " is three blanks) and label (nine).
struct GarmentStatus {
    std::string_view code;
    std::string_view label;
};
inline constexpr std::array<GarmentStatus, 6> kGarmentStatuses{{
    {"ANN", "ANNULLATO"},
    {"   ", "MANCANTE "},
    {"ASS", "ASSEGNATO"},
    {"FAL", "FALLATO  "},
    {"APP", "APPARTATO"},
    {"SPE", "SPEDITO  "},
}};
inline constexpr std::string_view kStatusCancelled = "ANN";
inline constexpr std::string_view kStatusMissing = "   ";   // every new garment
inline constexpr std::string_view kStatusAssigned = "ASS";
inline constexpr std::string_view kStatusFaulty = "FAL";
inline constexpr std::string_view kStatusSetAside = "APP";
inline constexpr std::string_view kStatusShipped = "SPE";

// Position (1 to 6) of a status code, 0 for a code outside the table.
int statusPosition(std::string_view code);
// The label of a status code, "" for a code outside the table.
std::string statusLabel(std::string_view code);

// A release code (COD_RIL, 10 characters): the line code (2), "R" for a
// reassignment release (ERP release number above 100000) else "0", "S" for a
// stock release else "0", and the ERP release number in six digits.
std::string releaseCode(std::string_view line, long erpRelease, bool stock);
// Positions 3 and 4 of a release code.
bool reassignmentRelease(std::string_view codRil);
bool stockRelease(std::string_view codRil);

// A garment's barcode (12 characters): the season's year digits, the line
// code, the reassignment and stock marks (positions 3 and 4 of its release
// code) and the last six characters of the release file's barcode.
std::string garmentBarcode(std::string_view season, std::string_view codRil, std::string_view fileBarcode);

// The ERP order-row key (SGL_ORDEXT, 20 characters): the year (4), "-", the
// line-season code (3), "-", the order number in six digits, "-", the row
// number modulo 500 in four digits.
std::string orderRowKey(std::string_view year, std::string_view lineSeason, long order, long row);
// The part of an order-row key that finds a customer order row (Q_RIORD tag
// SGLORD_NA = STAG + this): its last fifteen characters.
std::string orderRowLookup(std::string_view sglOrdext);

// An article code (COD_ART, 20 characters): model (7), fabric (4), colour
// (2), each padded with blanks, then blanks. Screens and labels show it with
// kArticlePicture.
std::string articleCode(std::string_view model, std::string_view fabric, std::string_view colour);
inline constexpr const char* kArticlePicture = "@R XXXXXXX-XXXX-XX";

} // namespace kesmo
