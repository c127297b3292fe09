// pr494: schedule maintenance, the filter band over the browse of Q_SCARIG
// and the edit form of one row.
#include "accounting/schedule_maintenance.hpp"

#include <memory>

#include "accounting/screen_parts.hpp"
#include "documents/context.hpp"
#include "documents/own_locks.hpp"
#include "documents/schedule.hpp"
#include "shell/intent_record.hpp"
#include "shell/look_again.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace accounting {
namespace {

using base::Value;

constexpr const char* kTable = "Q_SCARIG";

// Wraps a ScheduleFilter as the code block a work area takes for its filter. The arguments of
// eval() are ignored: passes() looks at the current area, so the schedule must be the selected one
// when the filter is evaluated.
class FilterBlock : public base::CodeBlock {
public:
    explicit FilterBlock(ScheduleFilter f)
        : f_(std::move(f)), text_("pr494: TIPOP " + f_.tipop + ", PAGATO " + f_.pagati + ", DAT_FAT " +
                                  f_.datada.dtos() + "-" + f_.dataa.dtos()) {}
    Value eval(std::span<const Value>) const override { return f_.passes(); }
    const std::string& text() const override { return text_; }

private:
    // Must stay declared before text_: the constructor moves its argument into f_ and then builds
    // text_ from f_, and members are initialised in the order of declaration.
    ScheduleFilter f_;
    std::string text_;
};

// Takes the filter from the private variables pr494() declares, so it works only while that scope
// is alive.
ScheduleFilter filterFromVariables() {
    ScheduleFilter f;
    f.tipop = textVar("tipop", 1);
    f.pagati = textVar("pagati", 1);
    f.datada = dateVar("datada");
    f.dataa = dateVar("dataa");
    return f;
}

// The four values the edit form corrects, and the row's key (its document,
// kind and instalment: a record another document's rows took since is not
// the row the form showed).
struct RowValues {
    std::string cod_ccp, pagato, emesso;
    double impo = 0;
    std::string key;
    bool operator==(const RowValues&) const = default;
};
// Texts are padded to fixed widths so that trailing blanks do not make two equal rows differ. The
// key joins year, number, document kind and the instalment in three places.
RowValues rowValues(const table::WorkArea& w) {
    return {base::Padr(textField(w, "COD_CCP"), 5), base::Padr(textField(w, "PAGATO"), 1),
            base::Padr(textField(w, "EMESSO"), 1), numberField(w, "IMPO"),
            textField(w, "ANNOFAT") + textField(w, "NUM_FAT") + textField(w, "TIPODOC") +
                base::Str(numberField(w, "ITEM"), 3, 0)};
}
// The form's values for the row whose values were `shown`.
RowValues formValues(const RowValues& shown) {
    // The amount is rounded to the two decimals the form shows, and anything but a number counts
    // as 0. The key is carried over from `shown`, so comparing the result with it tells whether
    // one of the four fields was edited.
    const base::Value* impo = macro::findVariable("impo");
    return {textVar("cod_ccp", 5), textVar("pagato", 1), textVar("emesso", 1),
            impo && impo->isNumber() ? base::Round(impo->number(), 2) : 0, shown.key};
}

std::uint32_t recordOf(const shell::IntentLines& lines, const char* name) {
    return static_cast<std::uint32_t>(base::Val(shell::lineOf(lines, name)));
}

// The four fields a change writes, each under its record's line of its name
// ("dopo:" + the field) as heldText writes it.
constexpr const char* kWritten[] = {"COD_CCP", "PAGATO", "EMESSO", "IMPO"};
// One function builds the name for save(), rowChangeLines() and finishRowChange(), so that writer,
// rules and reader agree on it.
std::string writtenLine(const char* field) { return std::string("dopo:") + field; }

constexpr const char* kChanged =
    "La riga e' stata modificata da un'altra postazione;mentre era aperta.;;Le modifiche non sono state salvate.";

// Writes the form's values over the row under its lock. The row's invoice
// is locked too, stamped, and takes the paid mark its rows give with this
// row's (documents::paidMark, read under both locks); it stays locked until
// the row is written, so that a change of another of its rows meanwhile
// reads this one as written. The two writes are recorded first (the row, the
// invoice): a change cut short between them is finished by finishRowChange.
// Under both locks a change another workstation left half-way on them is
// finished before the row is read again. The row was `before` when the form
// opened.
void save(table::WorkArea& s, const RowValues& before, const RowValues& after) {
    // The record number is kept because later steps move the record pointer; each write below goes
    // back to it first.
    const std::uint32_t rec = s.recNo();
    table::select(s.number());
    if (!ui::NetFunz("RLOCK")) return;
    // The way out for a row that is not written: drops the row's lock, selects the schedule again
    // and shows a message if there is one. It does not touch the invoice, so once that is locked
    // releaseInvoice() has to be called before it.
    const auto giveUp = [&](const char* text) {
        s.unlock(rec);
        table::select(s.number());
        if (text) ui::Msg("Scadenziario", text, "K", "!");
    };
    // Only an invoice's row stamps its invoice: a row of another kind would
    // find an invoice of the same number that is not its document.
    const documents::ScheduleKey key{kTable, textField(s, "ANNOFAT"), textField(s, "NUM_FAT"), textField(s, "TIPODOC")};
    // Stays null when the row has no invoice to stamp; the row is then written alone, with no
    // intent record.
    table::WorkArea* h = nullptr;
    std::uint32_t hrec = 0;
    bool heldBefore = false;
    if (!s.deleted() && key.tipodoc == "FT" && ui::GSelect("Q_FATTUR")) {
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        if (w.seek(Value(key.year + key.number), false)) {
            hrec = w.recNo();
            // Asked before the lock is taken, since afterwards the answer would be yes in either
            // case. releaseOwnLock() needs it to tell a lock taken here from one already held.
            heldBefore = documents::holdsLock(w, hrec);
            if (!ui::NetFunz("RLOCK")) return giveUp(nullptr);
            // Set only once the lock is obtained, so a non-null h means that the invoice is
            // locked.
            h = &w;
        }
    }
    if (h) {
        // Only interrupted changes that name this row or this invoice are picked, as those are the
        // two records locked here.
        shell::lookAgainAfterLocks(kRowChangeProgram, [&](const shell::IntentLines& l) {
            return recordOf(l, "riga") == rec || recordOf(l, "fattura") == hrec;
        });
        // Finishing such a change can move the pointer and alter the invoice, so the record is
        // read again.
        h->goTo(hrec);
    }
    const auto releaseInvoice = [&] {
        if (h) documents::releaseOwnLock(*h, hrec, heldBefore);
    };
    s.goTo(rec);
    // No lock is held while the form is open, so the row is compared with what the form showed.
    // The test comes before the one for an unedited form: the user learns of another's change even
    // when nothing was edited.
    if (s.deleted() || rowValues(s) != before) {
        releaseInvoice();
        return giveUp(kChanged);
    }
    // Nothing edited: the locks are dropped without a write, and the invoice keeps its time stamp.
    if (after == before) {
        releaseInvoice();
        return giveUp(nullptr);
    }
    shell::IntentRecord intent;
    // Has to be built before the first fieldPut: "prima" is the image of the row as it stood,
    // which finishRowChange() compares to tell whether the row was written. The names must match
    // those in rowChangeLines().
    const shell::IntentLines record{{"riga", std::to_string(rec)},
                                    {"prima", std::string(s.record().bytes())},
                                    {writtenLine("COD_CCP"), shell::heldText(Value(after.cod_ccp))},
                                    {writtenLine("PAGATO"), shell::heldText(Value(after.pagato))},
                                    {writtenLine("EMESSO"), shell::heldText(Value(after.emesso))},
                                    {writtenLine("IMPO"), shell::heldText(Value(after.impo))},
                                    {"fattura", std::to_string(hrec)},
                                    {"documento", key.year + key.number}};
    // Without an invoice there is a single write and nothing to finish later, so no record is
    // begun. When the record cannot be written, neither table is touched.
    if (h && !intent.begin(kRowChangeProgram, record)) {
        releaseInvoice();
        return giveUp("La riga NON e' stata salvata:;impossibile scrivere nella cartella dei dati.");
    }
    if (h) {
        // The row still holds its old mark on disk, so its new one is passed along under its
        // record number; otherwise the invoice would follow the value being replaced.
        const std::string mark = documents::paidMark(s, key, textField(*h, "PAGATO"), {{rec, after.pagato}});
        h->goTo(hrec);
        h->fieldPut("TIMESTAMP", Value(documents::timeStamp()));
        if (mark != textField(*h, "PAGATO")) h->fieldPut("PAGATO", Value(mark));
        h->commit();
    }
    table::select(s.number());
    s.goTo(rec);
    s.fieldPut("COD_CCP", Value(after.cod_ccp));
    s.fieldPut("PAGATO", Value(after.pagato));
    s.fieldPut("EMESSO", Value(after.emesso));
    s.fieldPut("IMPO", Value(after.impo));
    s.commit();
    // The record is closed only after both commits, and the invoice is released after that, so no
    // other holder of its lock sees the pair half written.
    if (h) intent.end();
    releaseInvoice();
    table::select(s.number());
    s.goTo(rec);
    s.unlock(rec);
}

// The post-validation of the four filter fields (pr494_browse).
bool filterLeft(get::Get& g, ui::TableBrowse*& browse, int position) {
    if (position == 1 && !ui::CmdList({" ", "R", "D", "B", "C"})) return false;
    if (position == 2 && !ui::CmdList({" ", "S", "N"})) return false;
    // An unchanged field skips the work below, so moving through the band does not send the browse
    // back to its top.
    if (!ui::fieldChanged(g)) return true;
    // Stores the edited text in its variable first; filterFromVariables() would otherwise read the
    // previous value.
    g.assign();
    ui::ElincON();
    ui::GSelect(kTable);
    installScheduleFilter(filterFromVariables());
    ui::Elincoff();
    if (browse) {
        browse->goTop();
        browse->refreshAll();
        browse->setHilite(false);
    }
    return true;
}

void addColumn(ui::TableBrowse& b, const table::WorkArea& w, const char* field, const char* heading) {
    // A field the table lacks has position 0: its column keeps a width of 10 and shows empty
    // cells.
    const int pos = w.fieldPos(field);
    const int width = pos ? w.field(pos).length : 10, decimals = pos ? w.field(pos).decimals : 0;
    window::BrowseColumn col;
    col.heading = heading;
    // A date is as wide as the program's date format writes it, not as its stored length.
    const int shown = pos && w.field(pos).type == 'D' ? static_cast<int>(base::Dtoc(base::Date()).size()) : width;
    const std::size_t chars = std::max<std::size_t>(static_cast<std::size_t>(shown), col.heading.size());
    // Room for the longer of heading and contents, plus one character less 3: 15 characters in a
    // font 8 wide give 125.
    col.width = static_cast<double>(chars) * ui::defFontWidth() + ui::defFontWidth() - 3;
    ui::TableBrowse* bp = &b;
    col.data = [bp, pos, width, decimals]() -> std::string {
        // The area is asked for at every cell, so the column follows the browse and shows blanks
        // past the last row.
        table::WorkArea* a = bp->area();
        if (!a || pos == 0 || a->eof()) return std::string();
        return ui::browseCellText(a->fieldGet(pos), "", width, decimals);
    };
    b.addColumn(std::move(col));
}

} // namespace

// The lines an intent record of save() must have, all of them needed. "documento" is 10 long, the
// year in 4 and the number in 6, and finishRowChange() cuts it at the same place.
shell::IntentLineRules rowChangeLines() {
    shell::IntentLineRules l{shell::recordLine("riga").needed(), shell::imageLine("prima").needed(),
                             shell::recordLine("fattura").needed(), shell::codeLine("documento", 10).needed()};
    for (const char* field : kWritten) l.push_back(shell::heldLine(writtenLine(field)).needed());
    return l;
}

// Brings the invoice's paid mark in line with its rows as they now stand; the row itself is
// neither rewritten nor put back. Returns false when a table cannot be opened or the invoice
// cannot be locked, and true also when the invoice no longer exists.
bool finishRowChange(const shell::IntentLines& lines, const std::string& host, bool tell) {
    table::KeepArea keep;
    if (!ui::GSelect(kTable) || !ui::GSelect("Q_FATTUR")) return false;
    table::WorkArea& s = *table::area(kTable);
    table::WorkArea& h = *table::area("Q_FATTUR");
    const std::string document = base::Padr(shell::lineOf(lines, "documento"), 10);
    // The kind is fixed because save() begins a record only for a row of kind "FT".
    const documents::ScheduleKey key{kTable, document.substr(0, 4), document.substr(4), "FT"};
    // The invoice the record names, found again by its key when its record
    // no longer holds it; a document gone takes no mark.
    std::uint32_t hrec = recordOf(lines, "fattura");
    const auto holdsKey = [&] {
        return !h.deleted() && textField(h, "ANNOFAT") + textField(h, "NUM_FAT") == document;
    };
    // The comma moves to the record before holdsKey() reads it, and the two tests ahead of it keep
    // a number outside the table from being visited.
    if (hrec == 0 || hrec > h.recCount() || (h.goTo(hrec), !holdsKey())) {
        hrec = h.seekIn(1, Value(document), false) ? h.recNo() : 0;
    }
    if (hrec) {
        const bool heldBefore = documents::holdsLock(h, hrec);
        if (!heldBefore && !h.rlock(hrec)) return false;
        h.goTo(hrec);
        // Tested again under the lock: the record may have changed between the search and the
        // lock.
        if (holdsKey()) {
            // Read under the invoice's lock, which every writer of its rows
            // holds while it writes them.
            const std::string held = textField(h, "PAGATO");
            // No row is overridden here, unlike in save(): whatever the interrupted change did or
            // did not write is what counts.
            const std::string mark = documents::paidMark(s, key, held);
            h.goTo(hrec);
            // With the mark already right nothing is written, so running this twice leaves the
            // invoice as it is.
            if (mark != held) {
                h.fieldPut("PAGATO", Value(mark));
                h.fieldPut("TIMESTAMP", Value(documents::timeStamp()));
                h.commit();
            }
        }
        documents::releaseOwnLock(h, hrec, heldBefore);
    }
    if (tell) {
        // What became of the row: the values the change wrote, what it held
        // before, or neither (changed since at another workstation).
        const std::uint32_t rec = recordOf(lines, "riga");
        std::string row = "La riga e' stata cambiata in seguito";
        if (rec > 0 && rec <= s.recCount()) {
            s.goTo(rec);
            bool written = true;
            // One field that differs is enough to say that the row does not hold the change; only
            // then is the old image compared.
            for (const char* field : kWritten)
                written = written && shell::stores(s, field, shell::heldValue(shell::lineOf(lines, writtenLine(field))));
            if (written) row = "La riga e' stata salvata";
            else if (s.record().bytes() == shell::lineOf(lines, "prima")) row = "La riga NON e' stata salvata";
        }
        ui::Msg("Scadenziario",
                "La modifica di una scadenza della fattura " + base::Trim(key.number) + "/" + key.year +
                    ";era stata interrotta" + (host.empty() ? std::string() : " sulla postazione " + host) + ".;;" +
                    row + ";e il pagato della fattura segue le sue scadenze.",
                "K", "!");
    }
    return true;
}

// Judges the current record of the current area. A blank tipop lets every payment type through,
// and both ends of the date range are included.
bool ScheduleFilter::passes() const {
    const table::WorkArea* w = table::current();
    if (!w) return false;
    if (tipop != " " && textField(*w, "TIPOP") != tipop) return false;
    const base::Date d = dateField(*w, "DAT_FAT");
    if (d < datada || d > dataa) return false;
    const std::string p = textField(*w, "PAGATO");
    // "S" takes paid rows only; blank takes rows marked "S", "N" or blank; any other choice takes
    // the unpaid ones, where a blank mark counts as "N".
    if (pagati == "S") return p == "S";
    if (pagati == " ") return p == "S" || p == "N" || p == " ";
    return p == "N" || p == " ";
}

// Acts on the current area, so the caller selects the schedule first. The move to the top follows
// because the record it stood on may not pass the new filter.
void installScheduleFilter(const ScheduleFilter& f) {
    table::WorkArea& w = *table::current();
    w.setFilter(std::make_shared<FilterBlock>(f));
    w.goTop();
}

// Edits the row the browse stands on: its values are copied into private variables, and on a
// confirmed form save() gets both the copy and the edited values. The row is not locked while the
// form is open; save() takes the locks and compares.
void pr494_ed(ui::TableBrowse& browse) {
    table::WorkArea* sp = table::area(kTable);
    if (!sp || sp->eof()) {
        ui::Msg("Scadenziario", "Non ci sono voci per i filtri selezionati.", "K", "X");
        return;
    }
    table::WorkArea& s = *sp;
    table::select(s.number());
    const RowValues before = rowValues(s);
    // From level 3 up the form only shows the row: there is no "ok" button, and nothing is saved
    // whichever key ends the read.
    const bool viewOnly = ui::sysLiv() >= 3;
    macro::PrivateScope scope;
    scope.declare("cod_ccp", before.cod_ccp);
    scope.declare("pagato", before.pagato);
    scope.declare("emesso", before.emesso);
    scope.declare("impo", before.impo);
    ui::GForm(std::string_view("Editing Scadenziario"), 14, 31, "M");
    ui::Puli("TOP_DN");
    ui::GSay(1, 14, Value(std::string("N. Fattura")), {.justy = 1});
    ui::GSay(1, 15, Value(textField(s, "NUM_FAT") + "/" + textField(s, "ANNOFAT")), {.sfont = "Lucida Console"});
    get::GetList list;
    labelled(list, 3, 14, "Codice Banca", "cod_ccp");
    ui::GetSet("...", list);
    labelled(list, 5, 14, "Pagato", "pagato", "!");
    pickList(list, {" ", "S", "N"});
    labelled(list, 7, 14, "Emesso", "emesso", "!");
    pickList(list, {" ", "S", "N"});
    labelled(list, 9, 14, "Importo", "impo", "@K 999999999.99");
    ui::PBUTT("esci");
    if (!viewOnly) ui::PBUTT("ok");
    ui::Getframe(list);
    const int key = endKey(ui::GRead(list, viewOnly ? -1 : 0));
    if (key != event::K_ESC && !viewOnly) {
        save(s, before, formValues(before));
        // Redrawn even when save() refused, so that the browse shows what the row holds now.
        browse.refreshAll();
    }
    ui::GForm();
    table::select(s.number());
}

void pr494() {
    macro::PrivateScope scope;
    const base::Date today = ui::sysData();
    scope.declare("tipop", std::string(" "));
    scope.declare("pagati", std::string(" "));
    // The range opens on the working date's year, from 1 January to that date.
    scope.declare("datada", base::Date::fromYmd(today.year(), 1, 1));
    scope.declare("dataa", today);
    if (!ui::GSelect(kTable)) return;
    installScheduleFilter(filterFromVariables());
    ui::GForm(std::string_view("Manutenzione Scadenziario"), std::nullopt, std::nullopt, "L");
    ui::Puli("UP_DN");
    // The checks below capture this variable by reference, so they see the browse as soon as
    // GetBrowse() has set it. It must live as long as the list.
    ui::TableBrowse* browse = nullptr;
    get::GetList list;
    labelled(list, 1, 16, "Tipo pagamento", "tipop", "!");
    ui::GetSet("list", list, [&browse](get::Get& g) { return filterLeft(g, browse, 1); });
    labelled(list, 1, 32, "Pagati", "pagati", "!");
    ui::GetSet("list", list, [&browse](get::Get& g) { return filterLeft(g, browse, 2); });
    labelled(list, 1, 64, "Data fattura da", "datada");
    ui::GetSet("date", list, [&browse](get::Get& g) { return filterLeft(g, browse, 3); });
    labelled(list, 1, 78, "a", "dataa");
    ui::GetSet("date", list, [&browse](get::Get& g) { return filterLeft(g, browse, 4); });
    window::Form& form = *ui::currentForm();
    browse = ui::GetBrowse(list, 4, Value(), form.MaxRow() - 4, Value(), Value(std::string("SCADENZIARIO")),
                           Value(std::string("N")));
    if (browse) {
        if (table::WorkArea* w = browse->area()) {
            static const char* const columns[][2] = {
                {"COD_CCP", "Banca"},   {"RAG_SOC", "Ragione Sociale"}, {"SCAD", "Scadenza"},
                {"IMPO", "Importo"},    {"DAT_FAT", "Data Fat"},        {"ANNOFAT", "Anno"},
                {"NUM_FAT", "Num.Fat"}, {"ITEM", "Item"},               {"TIPOP", "Pag"},
                {"TIPODOC", "Doc"},     {"TIPO", "T"},                  {"CODICE", "Codice"},
                {"DESCRIZ", "Descrizione"}, {"PAGATO", "pagato"},       {"EMESSO", "emesso"}};
            for (const auto& c : columns) addColumn(*browse, *w, c[0], c[1]);
        }
        browse->refreshAll();
        browse->setHilite(false);
        ui::TableBrowse* b = browse;
        // Captures a copy of the pointer, not the local variable the field checks refer to.
        browse->onItemSelected([b] { pr494_ed(*b); });
    }
    ui::PBUTT("esci");
    ui::Getframe(list);
    // A read that ends with another key starts over; only Esc leaves the program.
    while (endKey(ui::GRead(list)) != event::K_ESC) {
    }
    list.clear();
    ui::GForm();
}

} // namespace accounting
