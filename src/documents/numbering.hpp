#pragma once
// Document numbering: a document's number is six characters, zero-filled on
// the left; with a series (the company's SERIEFT, for the kinds numbered in
// series) the first character is the series and the other five count within
// it, so each series has its own sequence in the year. There is no counter file: the next number is the last
// of the year (and series) on file plus one, and, when the company shares one
// counter between invoices and accompanying invoices (CNFATT "S"), never less
// than the next number of the other kind.
//
// A proposal reserves nothing. A number becomes taken when its header is
// appended, and appendHeader does that under the header table's numbering lock
// (platform/table/numbering_lock.hpp), looking the key up again there, so that two
// workstations never store the same key (with the shared counter both kinds
// number under one lock and a key on either table is taken): a proposed number that another
// workstation took meanwhile is replaced by the next free one, a typed number
// so taken is refused with a message (the key the user typed stays in the
// context). The numbering lock keeps out of the record locks, so numbering
// never waits for a workstation that holds a header open for editing.
#include <functional>
#include <string>

namespace table {
class WorkArea;
}

namespace documents {

struct DocumentContext;
struct DocumentProfile;

// What proposeNumber found.
struct NumberProposal {
    bool existing = false;  // ctx's year and number name a document on file: nothing was changed
    std::string num_fac;    // the next number of the kind sharing the counter (CNFATT "S"), else empty
};

// pr41_num: the number to propose for ctx.annofat. The profile's header table
// must be open (it is made current, its tag 1 searched without changing its
// order). Steps: when ctx.annofat + ctx.num_fat is on file, nothing changes and
// the table stands on it. Otherwise a year below 1992 (a blank one too) becomes
// the working date's year; with ctx.fbflg the number is the series' last of the
// year plus one, without it the year's last number of any series as it stands
// (blank when the year has none); with the shared counter the next number of
// the other kind wins when it is greater as text. A series or year whose
// numbers are used up gives a blank number. The header table is left current,
// on the last document of the year (and series) sought, or at its end.
NumberProposal proposeNumber(const DocumentProfile& profile, DocumentContext& ctx);

// How the number being appended came.
enum class NumberOrigin {
    Proposed,  // the proposal taken as it was: when taken meanwhile, the next free number is used
    Typed,     // chosen by the user: when taken meanwhile, refused
    Next,      // whatever was proposed or typed, the year's next number as found under the lock
};

enum class NewHeader {
    Appended,  // appended with ctx's key (ctx.num_fat updated), current and record-locked
    Taken,     // the typed number was taken by another workstation meanwhile (the user was told)
    Refused,   // not allowed, no valid key, numbers used up, or a lock or the append was given up
};

// Appends the header ctx.annofat + ctx.num_fat to the profile's header table.
// Refused, with "Inserimento nuova voce::;Privilegi insufficienti." in a box
// titled after the screen's routine, at a level of 3 or more; refused without
// a message when the year's value is below 1991 or the number's below 1. The
// blank record is appended first (NetFunz "APPEND BLANK", with its retries),
// then, under the numbering lock, the key is sought again (on profiles so
// marked a typed number past every key on file becomes the year's next one),
// `record` (when given) writes the save's record of the header's record,
// the year and number
// are written, `fill` writes the rest of the new header, and the record is
// stored before the lock goes: a numbered header is never without its save's
// record. A record that cannot be written takes the blank record back (Refused,
// the user told). An error `fill` raises takes the record back
// (deleted, its number free again) and goes on to the caller. Leaves the
// header table current, on the new record (Appended), or where the seek left
// it.
NewHeader appendHeader(const DocumentProfile& profile, DocumentContext& ctx, NumberOrigin origin,
                       const std::function<void(table::WorkArea&)>& fill = {},
                       const std::function<bool(table::WorkArea&)>& record = {});

// The fields of a new sales header as the invoice screen writes them: the date
// (the working date when the year is the working date's, else 31 December of
// the year), TIPO "C", MAGASN and NMAG from the company's defaults when the
// company posts stock, and the time stamp. On the current record of `w`.
void fillNewHeader(const DocumentProfile& profile, const DocumentContext& ctx, table::WorkArea& w);

} // namespace documents
