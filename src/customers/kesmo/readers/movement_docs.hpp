#pragma once
// The movement documents of the garment warehouse: a header per season and
// number (KS_T_MAG) gathering garments (KS_R_MAG rows, one per barcode) into
// a shipment, a return, an inventory or a definitive return; the rules by
// which a garment is loaded into or unloaded from a document of each type,
// the document's numbering and its states.
#include <optional>
#include <string>
#include <string_view>

namespace table {
class WorkArea;
}

namespace kesmo::readers {

inline constexpr const char* kDocHeaders = "KS_T_MAG";
inline constexpr const char* kDocRows = "KS_R_MAG";
// Tag positions: KS_T_MAG 1 = STAG+MOV_NUM; KS_R_MAG 1 = STAG+MOV_NUM+BARCODE,
// 2 = STAG+MOV_NUM+SGL_ORD+COD_ART+TAGLIA, 3 = STAG+BARCODE, 4 = BARCODE.
enum DocRowTag { kTagDocRow = 1, kTagDocOrder = 2, kTagDocBarcode = 3, kTagDocBarcodeAll = 4 };

// Types and statuses: eight characters each, compared exactly.
inline constexpr std::string_view kShipment = "SPEDIZ. ";
inline constexpr std::string_view kReturn = "RESO    ";
inline constexpr std::string_view kInventory = "INVENTAR";
inline constexpr std::string_view kFinalReturn = "RESO DEF";
inline constexpr std::string_view kDocOpen = "APERTO  ";
inline constexpr std::string_view kDocClosed = "CHIUSO  ";
inline constexpr std::string_view kDocSuspended = "SOSPESO ";
inline constexpr std::string_view kDocCancelled = "ANNULL. ";

// The two lines a refused garment shows (on the screen and the reader).
struct Refusal {
    std::string l1, l2;
};

// What loading a garment into a document of type `type` does, from its
// status and customer (`owner`) and the document's customer: the refusal, or
// the status it goes to, the customer its row carries and the one it keeps.
// `returnCheck` asks the caller to check the garment's last shipment first.
struct LoadRule {
    std::optional<Refusal> refused;
    std::string newStatus;
    std::string rowCodice;
    std::string garmentCodice;
    bool returnCheck = false;
};
LoadRule loadRule(std::string_view type, std::string_view status, std::string_view owner,
                  std::string_view docCodice);

// What unloading does: the status the garment goes to, the customer it
// keeps, and whether a movement is posted (not for an inventory).
struct UnloadRule {
    std::string newStatus;
    std::string garmentCodice;
    bool posts = true;
};
UnloadRule unloadRule(std::string_view type, std::string_view status, std::string_view owner,
                      std::string_view docCodice);

// The return check of a shipped garment loaded into a return: its latest row
// in the season's documents must belong to a closed shipment to the same
// customer. KS_R_MAG and KS_T_MAG are open; the work areas, orders, scopes
// and records come back as they were.
std::optional<Refusal> returnCheck(const std::string& stag, const std::string& barcode,
                                   const std::string& docCodice);

// The status change the keys Alt+A, Alt+C, Alt+S ask for ('A', 'C', 'S'):
// the new status, or the refusal (the message text); `afterConfirm` tells a
// refusal that comes after the question (a closed document reopened).
struct StatusStep {
    std::string to;
    std::string refusal;
    bool afterConfirm = false;
};
StatusStep statusStep(char key, std::string_view status, std::string_view type);

// The next document number of season `stag` (eight digits): the greatest
// MOV_NUM of the season + 1. KS_T_MAG is the work area `headers`; its order,
// filter and record come back as they were.
std::string nextDocumentNumber(table::WorkArea& headers, const std::string& stag);

// A document has garments when a row carries its season and number.
bool documentHasRows(const std::string& stag, const std::string& num);

} // namespace kesmo::readers
