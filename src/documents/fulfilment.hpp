#pragma once
// Order fulfilment: a sales document whose rows were imported from customer
// orders (each such row carries its order's ANNOORD + ORDINE) delivers those
// orders. Applying it takes each row's quantity off the quantity still to
// deliver (QTAORD) of the matching row of the kind's order rows (Q_RIORD for
// customer orders, ORDRIG for supplier orders, profile.hpp), the first article
// row (TIPOREG "A") of that order with the same article code; giving it back
// adds the quantity again. After either, each changed order row gets its
// state from its two quantities ("E" when nothing is left to deliver, " " when
// nothing was delivered yet, "I" in between; QTAORD may go below 0) and each
// order header concerned its state ("E" when the order has rows and every
// article row is "E", " " otherwise).
//
// The document header's ANNOORD is the fulfilment mark: blank when the
// document's quantities are not on the orders, the document's own year when
// they are. The mark makes both directions safe to repeat: a document is
// applied at most once, given back only when applied, and the mark says
// "applied" only when every quantity of the document was taken off, so a
// give-back returns exactly what the apply took.
//
// A run is whole or nothing. Every order header of the document is locked
// first (in key order, so two workstations fulfilling the same orders never
// hold one each and wait for the other), then each order row as it is
// changed; all are held to the end of the run. When a lock is given up (the
// user gives up NetFunz's retries) every row already changed is put back, no
// header or mark is written, the locks are released and the user is told.
// Two documents fulfilling one order from two workstations therefore follow
// one another: the order ends with the sum of both.
#include <string>
#include <vector>

namespace documents {

struct DocumentContext;
struct DocumentProfile;

enum class Fulfilment {
    Done,            // applied or given back; the mark moved
    Nothing,         // nothing to give back (blank mark), or a document that fulfils no order: nothing changed
    AlreadyApplied,  // apply asked of a document already applied: nothing changed, the mark kept
    Refused,         // a lock was given up: nothing changed (the user was told)
};

// Applies (apply true) or gives back the document ctx.annofat + ctx.num_fat
// of the profile's kind. Its header is sought on tag 1 of the header table and
// must be locked by the caller (the screen holds it while the document is
// open); its rows are read on tag 1 of the row table, whose order, scope and
// record are kept. Profiles marked postsOnlyWithMagasn apply only a header
// whose MAGASN is "S" (giving back does not look at it). Rows without an order
// key are passed over, as are orders or order rows that are not on file. A
// level of 3 or more changes nothing (Nothing). The caller's work area is
// current again on return; the locks of the order tables are released.
Fulfilment fulfilOrders(const DocumentProfile& profile, const DocumentContext& ctx, bool apply);

// Whether the orders stand as the document leaves them: every outcome but a
// lock given up.
inline bool ordersFollow(Fulfilment f) { return f != Fulfilment::Refused; }

// The state of an order row whose quantity still to deliver is `qtaord` of the
// ordered `quantit`: "E", " " or "I".
std::string orderRowState(double qtaord, double quantit);

// An order row's state and quantity still to deliver (the rows of customer
// and supplier orders alike).
struct OrderRowState {
    std::string status;  // " " open, "I" partly delivered, "E" delivered
    double qtaord = 0;
    bool operator==(const OrderRowState&) const = default;
};

// The row after the quantity cell was confirmed: "E" keeps nothing to
// deliver, "I" keeps what is left, an open row has all of `quantit` left.
OrderRowState orderRowAfterQuantity(const OrderRowState& row, double quantit);

// The row after its state was set by hand to `status` ("E", "I" or blank),
// with `qtaord` the quantity the user gave as still to deliver ("I" only):
// for "I" nothing or less left delivers it, all of it or more reopens it
// with the whole quantity; "E" leaves 0 (or a quantity already below it);
// blank reopens it with the whole quantity.
OrderRowState orderRowAfterStatus(const std::string& status, double qtaord, double quantit);

// An order row as the header's state sees it.
struct OrderRowKind {
    std::string tiporeg;  // "A" article row, anything else a comment row
    std::string status;
};

// The header's state: "E" when the order has rows and every article row is
// "E" (an order of comment rows only is delivered), " " otherwise.
std::string orderHeaderState(const std::vector<OrderRowKind>& rows);

} // namespace documents
