#include "documents/numbering.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "documents/context.hpp"
#include "documents/profile.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

std::string seriesOf(const DocumentProfile& p, const DocumentContext& ctx) {
    return p.numberedInSeries ? base::Trim(ctx.company.serieft).substr(0, 1) : std::string();
}

std::string right(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

// Steps 3 to 5 of the proposal: the number after the last of the year (and
// series) on file, or the year's last number; the shared counter's next
// number. The header table is current on return, where its seek left it.
std::string nextNumber(const DocumentProfile& p, DocumentContext& ctx, NumberProposal& out) {
    table::WorkArea& w = *table::area(p.header);
    table::select(p.header);
    const std::string year = base::Padr(ctx.annofat, 4);
    const std::string series = seriesOf(p, ctx);
    std::string num;
    if (ctx.fbflg) {
        const int width = 6 - static_cast<int>(series.size());
        double last = 0;
        if (w.seekIn(1, Value(year + series), false, true)) last = base::Val(right(w.fieldGet(p.numberField).text(), width));
        const double next = std::floor(last) + 1;
        num = next < std::pow(10.0, width) ? series + base::StrZero(next, width) : std::string(6, ' ');
    } else {
        num = w.seekIn(1, Value(year), false, true) ? w.fieldGet(p.numberField).text() : std::string(6, ' ');
    }
    if (ctx.company.sharedCounter() && !p.sharedCounter.empty() && ui::GSelect(p.sharedCounter)) {
        table::WorkArea& shared = *table::current();
        double last = 0;
        if (shared.seekIn(1, Value(year + series), false, true)) last = base::Val(shared.fieldGet(p.sharedNumberField).text());
        const double next = std::floor(last) + 1;
        out.num_fac = next < 1e6 ? base::StrZero(next, 6) : std::string(6, ' ');
        if (out.num_fac > num) num = out.num_fac;
        table::select(p.header);
    }
    return num;
}

void dropBlank(table::WorkArea& w, std::uint32_t rec) {
    w.goTo(rec);
    w.deleteRecord();
    w.goTo(rec);
    w.unlock(rec);
}

} // namespace

NumberProposal proposeNumber(const DocumentProfile& p, DocumentContext& ctx) {
    NumberProposal out;
    if (!ui::GSelect(p.header)) return out;
    table::WorkArea& w = *table::current();
    if (w.seekIn(1, Value(ctx.key()), false)) {
        out.existing = true;
        return out;
    }
    if (base::Val(ctx.annofat) < 1992) ctx.annofat = base::StrZero(masters::workingDate().year(), 4);
    ctx.num_fat = nextNumber(p, ctx, out);
    return out;
}

NewHeader appendHeader(const DocumentProfile& p, DocumentContext& ctx, NumberOrigin origin,
                       const std::function<void(table::WorkArea&)>& fill,
                       const std::function<bool(table::WorkArea&)>& record) {
    if (!mayChange()) {
        ui::Msg(p.program, "Inserimento nuova voce::;Privilegi insufficienti.", "K", "X");
        return NewHeader::Refused;
    }
    if (base::Val(ctx.annofat) < 1991 || base::Val(ctx.num_fat) < 1) return NewHeader::Refused;
    if (!ui::GSelect(p.header) || !ui::NetFunz("APPEND BLANK")) return NewHeader::Refused;
    table::WorkArea& w = *table::current();
    const std::uint32_t rec = w.recNo();

    // A counter shared with another kind is one sequence over both tables:
    // both kinds number under one lock (the numbering lock of whichever
    // table's path sorts first), and a number either table holds is taken.
    table::WorkArea* shared = nullptr;
    std::string lockPath = w.path();
    if (ctx.company.sharedCounter() && !p.sharedCounter.empty() && ui::GSelect(p.sharedCounter)) {
        shared = table::current();
        lockPath = std::min(lockPath, shared->path());
        table::select(p.header);
    }
    std::optional<table::NumberingLock> lock(std::in_place, lockPath);
    if (!lock->held()) {
        dropBlank(w, rec);
        ui::Msg(p.program, "Impossibile riservare il numero del documento:;l'archivio non e' accessibile.", "K", "X");
        return NewHeader::Refused;
    }
    const bool taken = w.seekIn(1, Value(ctx.key()), false) || (shared && shared->seekIn(1, Value(ctx.key()), false));
    if (!taken && origin == NumberOrigin::Typed && p.typedPastEndFollows) {
        // A number past every key on file follows the year's last one; one
        // typed into a gap, or below a later key, stays as typed.
        w.seekIn(1, Value(ctx.key()), true);
        if (w.eof()) {
            const DocumentContext before = ctx;
            ctx.fbflg = true;
            NumberProposal unused;
            ctx.num_fat = nextNumber(p, ctx, unused);
            ctx.fbflg = before.fbflg;
            if (base::Val(ctx.num_fat) < 1) ctx.num_fat = before.num_fat;
        }
    }
    if (taken || origin == NumberOrigin::Next) {
        if (taken && origin == NumberOrigin::Typed) {
            const std::string key = base::Trim(ctx.annofat) + "/" + ctx.num_fat;
            lock.reset();
            dropBlank(w, rec);
            ui::Msg(p.program,
                    "Il numero " + key + " e' stato appena usato;da un'altra postazione.;;Il documento non e' stato "
                    "creato: scegliere un altro numero.",
                    "K", "!");
            return NewHeader::Taken;
        }
        const DocumentContext before = ctx;
        ctx.fbflg = true;
        NumberProposal unused;
        ctx.num_fat = nextNumber(p, ctx, unused);
        ctx.fbflg = before.fbflg;
        if (base::Val(ctx.num_fat) < 1) {
            lock.reset();
            dropBlank(w, rec);
            ui::Msg(p.program, "Numerazione esaurita per l'anno " + base::Trim(ctx.annofat) + ".", "K", "X");
            ctx.num_fat = before.num_fat;
            return NewHeader::Refused;
        }
    }
    w.goTo(rec);
    bool recorded = true;
    if (record) {
        try {
            recorded = record(w);
        } catch (const std::exception&) {
            // Recording the save failed (an index it reads found damaged):
            // the blank record goes, as a refused record's does, and the
            // error goes on.
            lock.reset();
            try {
                table::select(p.header);
                dropBlank(w, rec);
            } catch (const std::exception&) {
            }
            throw;
        }
    }
    if (!recorded) {
        lock.reset();
        table::select(p.header);
        dropBlank(w, rec);
        ui::Msg(p.program, "Il documento non e' stato creato:;impossibile scrivere nella cartella dei dati.", "K", "X");
        return NewHeader::Refused;
    }
    table::select(p.header);
    w.goTo(rec);
    w.fieldPut(p.yearField, Value(base::Padr(ctx.annofat, 4)));
    w.fieldPut(p.numberField, Value(base::Padr(ctx.num_fat, 6)));
    if (fill) {
        try {
            fill(w);
        } catch (const std::exception&) {
            // Filling the header failed (an index of another table found
            // damaged on the way): the record goes with its number, as an
            // abandoned new document's does, and the error goes on.
            try {
                dropBlank(w, rec);
            } catch (const std::exception&) {
            }
            throw;
        }
    }
    w.goTo(rec);  // stored before the lock goes, so the next workstation's seek finds it
    return NewHeader::Appended;
}

void fillNewHeader(const DocumentProfile& p, const DocumentContext& ctx, table::WorkArea& w) {
    const base::Date today = masters::workingDate();
    const int year = static_cast<int>(base::Val(ctx.annofat));
    w.fieldPut(p.dateField, Value(year == today.year() ? today : base::Date::fromYmd(year, 12, 31)));
    w.fieldPut("TIPO", Value(std::string("C")));
    if (ctx.company.postsStock()) {
        if (w.fieldPos("MAGASN") > 0) w.fieldPut("MAGASN", Value(ctx.company.magfat));
        if (w.fieldPos("NMAG") > 0) w.fieldPut("NMAG", Value(ctx.company.nmag));
    }
    if (w.fieldPos("TIMESTAMP") > 0) w.fieldPut("TIMESTAMP", Value(timeStamp()));
}

} // namespace documents
