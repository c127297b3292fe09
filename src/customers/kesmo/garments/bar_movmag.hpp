#pragma once
// Garment status postings: every change of a garment's status goes to stock
// as one movement of Q_MOVMAG in warehouse "00" (Bar_movmag), and the stock
// of the articles a card posted is summed again when the card is left
// (Bar_ricagia). Bar_movmag is the one place where a garment's status
// changes: it writes the movement first and the status after it, as one step
// for the books (a workstation that dies between the two is finished by the
// next start's recovery), so status and stock never disagree.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace table {
class WorkArea;
}

namespace kesmo {

// The garment movement codes (COD_VEN) in their order, numbered 1 to 6, with
// their meaning and the quantity they write.
struct GarmentMovement {
    std::string_view code;
    std::string_view meaning;
    int quantity;
};
inline constexpr std::array<GarmentMovement, 6> kGarmentMovements{{
    {"CA", "CARICO IN MAGAZZINO", 1},
    {"SA", "SCARICO DA MAGAZZINO", -1},
    {"VE", "SPEDIZIONE - VENDITA", -1},
    {"RE", "ANNULL. SPED. - RESO", 1},
    {"SR", "SCAR. PER RIASSEGNAZ", -1},
    {"CR", "CAR. PER RIASSEGNAZ.", 1},
}};

// The movement number (1 to 6) that a change from oldStatus to newStatus
// posts, 0 when the two are equal (nothing posted), -1 when the pair is not
// expected. Statuses compare exactly ("   " is three blanks).
int garmentMovement(std::string_view oldStatus, std::string_view newStatus);

// One element of a card's posting list: the article code (20), the party code
// and the movement code, and the record of the movement written.
struct GarmentPosting {
    std::string key;
    std::uint32_t rec = 0;
};
// A card's posting list. Until Bar_ricagia has summed them again, the
// articles posted are also on record for the books (a workstation that dies
// before has them summed by the next start's recovery).
class PostingList : public std::vector<GarmentPosting> {
public:
    std::shared_ptr<void> pending;        // the record of the articles to sum again
    std::vector<std::string> articles;    // those articles, each once
};

// Bar_movmag: changes the status of the garment current in the work area
// KS_R_BAR from oldStatus to newStatus and posts its movement: party cCodice,
// causal cCausale, season this_stag; the article, barcode, cost and price
// come from the garment. The garment's record is locked, the movement
// appended with the year's next number drawn under the movements' numbering
// lock and written whole, and only then is X_STATUS written. True when the
// garment stands at newStatus with its movement (also for equal statuses,
// where nothing is written); false, with nothing written and the list
// unchanged, for an unexpected pair ("Situazione imprevista"), a garment
// record or movement append given up ("ERRORE BAR_MOVMAG", also in the
// activity log). The work area current on entry is current again on return.
bool Bar_movmag(PostingList& aMovMag, std::string_view cCodice, std::string_view cCausale,
                std::string_view oldStatus, std::string_view newStatus, std::string_view this_stag);

// The same with the movement chosen by the pair oldStatus / newStatus while
// the garment holds `heldStatus` (what it must still hold under the lock, and
// what a recovery finds it at): a recoding posts its reassignment codes
// whatever status the old garment held and the new one was missing.
bool Bar_movmag(PostingList& aMovMag, std::string_view cCodice, std::string_view cCausale,
                std::string_view oldStatus, std::string_view newStatus, std::string_view this_stag,
                std::string_view heldStatus);

// Bar_ricagia: recomputes the stock of every distinct article of the list,
// once each at its first occurrence, in list order, showing the position at
// row 1, column 50 of the current form. Each article is locked before it is
// summed, and a recompute of it another workstation left half-way is
// finished first under that lock. True when each was summed; an
// article refused (held elsewhere) keeps the list's record of articles to
// sum for the next start, otherwise that record goes afterwards. Without
// `show` (a recovery at the start) no position is shown.
bool Bar_ricagia(PostingList& aMovMag, bool show = true);

// The recovery of a status posting a workstation left half-way, run by the
// start's recovery of interrupted saves: a movement written whole gets its
// status, unless the garment has a movement after it (moved since at another
// workstation: its status stays, and the box names it); a movement appended
// but not written goes. Registered by the garment programs.
void registerPostingRecovery();

// The first movement of the garment `barcode` standing in Q_MOVMAG (the work
// area `m`) at a record after `after`, 0 when there is none: the garment was
// moved after that record was appended, and a take-back of a step before it
// leaves the garment as that later movement left it. `m`'s record moves.
std::uint32_t garmentMovementAfter(table::WorkArea& m, std::string_view barcode, std::uint32_t after);

} // namespace kesmo
