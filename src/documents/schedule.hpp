#pragma once
// Payment schedules: the due rows of a document in a schedule table (Q_SCARIG
// for customers, Q_SCAFOR for suppliers), one per instalment of its payment
// terms and one for an advance, keyed by the document's year, number and row
// number and told apart from other kinds of the same key by TIPODOC ("FT"
// sales invoice, "FC" accompanying invoice).
//
// A schedule is derived from its document and rebuilt whenever the document
// is saved, but its payment history is not: a row paid (PAGATO "S", also the
// paid part of a split), presented to the bank (EMESSO "S": the bank collects
// it as presented) or left open by a payment that split a row (DESCRIZ
// "Sospeso su tot. di ...") stays as it stands. Only the other rows are
// rebuilt: the instalments they held take the new date and amount (with
// PAGATO and EMESSO cleared), the instalments held by a kept row are not
// written again, and
// the rows written carry what the kept rows leave of the amount due, the last
// of them the rounding. When every instalment is held and the kept rows no
// longer add up to the amount due, one more row carries the difference. Old
// records are taken again in row order before any is appended, and those left
// over stay deleted, so repeated saves do not make the table grow.
//
// A rebuild is whole or nothing: it locks every row of the document's kind
// before it changes one, and appends the records it needs before it writes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "documents/due_dates.hpp"
#include "platform/base/date.hpp"
#include "platform/table/keep_area.hpp"

namespace documents {

struct DocumentProfile;
struct RoundingProfile;

// The beginning of DESCRIZ on the open rest of a row that a payment split:
// the payment of open items writes it, the rebuild keeps such rows.
inline constexpr const char* kOpenRemainderText = "Sospeso su tot. di ";

// The rows of one document in a schedule table.
struct ScheduleKey {
    std::string table = "Q_SCARIG";
    std::string year;     // ANNOFAT, four characters
    std::string number;   // NUM_FAT, six characters
    std::string tipodoc;  // "FT", "FC" ...
};

// One row of a schedule as planned.
struct Instalment {
    int item = 0;
    std::string tipop;    // "A" on an advance row, else the terms' payment kind
    std::string descriz;  // "ANTICIPO" on an advance row, else a blank
    base::Date scad;
    double impo = 0;      // as planned; stored to 2 decimals
};

// The rows of a schedule: an advance row due on the document date (TIPOP "A",
// DESCRIZ "ANTICIPO") when `advance` is above 0, then the terms' instalments
// (at least one), each (due - advance) / instalments, due on the dates of
// DueDateRule. A negative advance gets no row but still lowers the
// instalments.
std::vector<Instalment> planInstalments(const PaymentTerms& terms, base::Date date, double due, double advance);

// The party and date every row of a document carries.
struct ScheduleParty {
    base::Date dat_fat;
    std::string tipo, codice, rag_soc;
};

// The schedule text of the rebuild's failure, in a box titled "Scadenziario".
void scheduleFailed();

// One rebuild of a document's schedule. The constructor remembers the current
// work area; the destructor releases every lock the rebuild took on the
// schedule table and makes that work area current again.
class ScheduleRebuild {
public:
    explicit ScheduleRebuild(ScheduleKey key);
    ~ScheduleRebuild();
    ScheduleRebuild(const ScheduleRebuild&) = delete;
    ScheduleRebuild& operator=(const ScheduleRebuild&) = delete;

    // Locks every row of the key and kind (NetFunz "RLOCK", with its retries)
    // and reads them; rows of other kinds are not touched. When one is given
    // up: every lock taken goes, the user is told (scheduleFailed) and the
    // result is false, nothing changed. Call once, before drop or write.
    bool lockRows();

    // Every row of its kind is marked deleted: the document is gone (the
    // delete refused one with a settled row under its locks), or, with
    // `keepSettled`, it asks nothing, and the kept rows (settledDueRow, as
    // read under the lock) stay. Whether one stayed.
    bool drop(bool keepSettled = false);

    // Writes `plan` as the schedule (see the header comment): rows whose
    // amounts, with the kept rows', add up to `due` (rounded to 2). With
    // `descriz` the rows' DESCRIZ is written, else a reused record keeps its
    // own. False, with the user told and nothing changed, when a record could
    // not be appended.
    bool write(const ScheduleParty& party, const std::vector<Instalment>& plan, double due, bool descriz);

private:
    struct OldRow {
        std::uint32_t rec = 0;
        int item = 0;
        double impo = 0;
        bool kept = false;  // settledDueRow
    };
    ScheduleKey key_;
    table::KeepArea keep_;  // the caller's selection, back when the rebuild goes
    std::vector<OldRow> old_;
    std::vector<std::uint32_t> taken_;  // the records this rebuild locked
};

// How a kind of document is scheduled: where its rows go, the rounding of its
// amounts, and whether the rows carry DESCRIZ.
struct ScheduleKind {
    std::string table;       // "Q_SCARIG"
    std::string tipodoc;     // "FT"
    const RoundingProfile* totals = nullptr;
    bool descriz = false;    // the rows' DESCRIZ ("ANTICIPO" / a blank) is written
    std::string view = "viscad_v";  // the lookup entry of the schedule view
    // The header's paid mark (PAGATO) follows the rows (paidMark): the sales
    // invoice's, which the payment keeps; elsewhere the mark is the clerk's.
    bool paidMark = false;
};

// The paid mark (PAGATO) of the header of document `key` as its due rows of
// key.tipodoc in key.table give it, every row read as it stands now (the
// table's filter and scope lifted; its order and record come back): "S"
// when every row is paid (PAGATO "S"), "P" when some are; when none is,
// `held` (what the header holds: blank, or the "N" of the form), but blank
// for a mark that says paid or part paid. A document without due rows keeps
// `held`. `planned` gives the paid mark of rows about to be written (record
// -> PAGATO) and `openToCome` an open row about to be appended, for a writer
// that records its writes before it makes them. The caller holds the rows
// and the header locked: the one computation of the mark, for every writer
// of a schedule or of its header.
std::string paidMark(table::WorkArea& schedule, const ScheduleKey& key, const std::string& held,
                     const std::map<std::uint32_t, std::string>& planned = {}, bool openToCome = false);

// rebuildSchedule (pr41_sca, pr46_sca): the schedule of the document `year` +
// `number` of `profile`, whose rows are the visible rows of the profile's row
// table (the caller scopes it to the document; its record is put back).
//
// The old rows of the kind are locked first (given up: told, nothing else
// happens). A document that is no longer on file loses them all. Otherwise
// the totals of `kind.totals` over the rows, the header's charges and
// withholding and its terms' instalments (documents/totals.hpp) become the
// header's IMPORTO and IVA, written under the header's record lock (a lock
// the caller holds, as the document screen does, stays with it), held until
// a kind whose mark follows its rows (ScheduleKind::paidMark) has the mark
// they give, whatever the form left there; the rows are written
// for what is due (documentAmounts: the total less the withholding; the
// supplier's: taxable + VAT), with the header's ANTICIPO as advance (in the
// document's currency: at its rate, to the cent). The
// wait form shows meanwhile. The caller's work area is current again on
// return. False when a lock was given up: the user was told, and the header
// and its due rows are as they were (the save is then left for the recovery).
bool rebuildSchedule(const DocumentProfile& profile, const ScheduleKind& kind, const std::string& year,
                     const std::string& number);

// The schedule of a document that asks none (a credit note): every row of
// `kind` for year + number marked deleted, as a new document of its causal
// has none, but for the settled rows (settledDueRow, read under the rows'
// locks), which stay and are told to the clerk (scheduleStays). False when
// a lock was given up (told, nothing changed).
bool dropSchedule(const ScheduleKind& kind, const std::string& year, const std::string& number);

// Whether the due row current in `w` holds what a change of its document may
// not take away: a payment (PAGATO "S"), a receipt presented to the bank
// (EMESSO "S") or the open rest of a part payment (kOpenRemainderText).
bool settledDueRow(const table::WorkArea& w);

// The settled rows of `key` as the clerk is told them, in row order: "rata 1
// del 31/01/2027 di 513,24 pagata" ("presentata in banca", "sospesa dopo un
// acconto"). Empty when the document may lose its schedule.
std::vector<std::string> settledDueRows(const ScheduleKey& key);

// What a document with settled due rows was about to undergo.
enum class ScheduleLoss { CreditNote, Delete };

// The one rule every kind with a schedule keeps: what was paid or presented
// to the bank stays. True, with the clerk told in a box "Scadenziario" which
// rows of document year + number of `kind` stand (settledDueRows) and that
// the document is corrected by a credit note against it, when it has any;
// false, telling nothing, when the change may take the schedule away. The
// caller then refuses the change (the document screen reads the edit form
// again, or keeps the document it was to delete).
bool scheduleStays(const ScheduleKey& key, ScheduleLoss loss);

// Whether the document that due row `tipodoc` + year + number of schedule
// table `table` (Q_SCARIG, Q_SCAFOR) belongs to is a credit note (causal
// COD_VEN "NC"): the kind is found among the registered document screens by
// its schedule table and TIPODOC. A credit note asks nothing to be
// collected, whatever rows stand in its name.
bool creditNoteDue(const std::string& table, const std::string& tipodoc, const std::string& year,
                   const std::string& number);

// The stored IMPORTO and IVA of a document without a schedule (a credit
// note left on the screen, of any kind): the totals of `kind.totals` over the
// visible rows of the profile's row table, written under the header's record
// lock as the schedule's rebuild writes them (the one computation of both),
// with the paid mark the rows its drop kept give, as the rebuild does.
// The caller's work area is current again on return. False when the lock was
// given up (the user was told).
bool storeDocumentAmounts(const DocumentProfile& profile, const ScheduleKind& kind, const std::string& year,
                          const std::string& number);

// The schedule view of pr41_viscad, pr46_viscad and pr59_viscad: the rows of
// `key` in a view-only browse of the lookup entry `lookup` in a form "Scadenziario"
// (15 x 54, at the top left of the calling window) with the exit button,
// until the user leaves it; without rows, the message "Per questo documento
// NON sono presenti righe di scadenziario." instead. The schedule table loses
// the scope and filter it was given and goes to its top; the caller's work
// area is current again.
void viewSchedule(const ScheduleKey& key, const std::string& lookup = "viscad_v");

// pr41_viscad, pr46_viscad: the schedule of the active document (context.hpp)
// of `profile` in the view above. False, doing nothing, without an active
// document or unless the current table is the profile's header table (the
// user is on the document's header); true after the view.
bool viewActiveSchedule(const DocumentProfile& profile, const ScheduleKind& kind);

} // namespace documents
