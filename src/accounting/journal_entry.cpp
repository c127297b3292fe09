#include "accounting/journal_entry.hpp"

#include <array>
#include <optional>
#include <vector>

#include "accounting/account_card.hpp"
#include "documents/journal.hpp"
#include "documents/protfun.hpp"
#include "documents/totals.hpp"
#include "masters/form_parts.hpp"
#include "masters/master_table.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/log_add.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/browse_read.hpp"
#include "ui/toolkit_settings.hpp"

namespace accounting {
namespace {

using base::Value;

constexpr int kLabelEnd = 20;  // c0: the column at which the labels end

// What the row callbacks need of the running screen.
struct EntryScreen {
    ui::TableBrowse* oCBrowse = nullptr;
    window::Form* CurWindow = nullptr;
};
EntryScreen* active = nullptr;

class ActiveEntry {
public:
    explicit ActiveEntry(EntryScreen& s) : before_(active) { active = &s; }
    ~ActiveEntry() { active = before_; }
    ActiveEntry(const ActiveEntry&) = delete;
    ActiveEntry& operator=(const ActiveEntry&) = delete;

private:
    EntryScreen* before_;
};

std::string var(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

bool blank(const std::string& s) { return base::Trim(s).empty(); }

// A new entry's registration date: the working date in its own year, else
// 31 December of the entry's year.
base::Date suggestedDate(const std::string& year) {
    const base::Date today = ui::sysData();
    const int y = static_cast<int>(base::Val(year));
    return today.year() == y ? today : base::Date::fromYmd(y, 12, 31);
}

// The causal rules of causals "01" to "06", by position.
struct CausalRule {
    const char* cod_cau;
    const char* tipo1;
    const char* segno1;
    const char* tipo2;
    const char* segno2;
};
constexpr std::array<CausalRule, 6> kRules{{
    {"01", "C", "D", "P", "A"},
    {"02", "C", "A", "P", "D"},
    {"03", "F", "A", "P", "D"},
    {"04", "F", "D", "P", "A"},
    {"05", "P", "D", "P", "A"},
    {"06", "P", "D", "P", "A"},
}};

// Position 1 to 6 of the causal among the ruled ones, 0 for any other.
int rulePosition(const std::string& cod_cau) {
    for (std::size_t i = 0; i < kRules.size(); ++i)
        if (cod_cau == kRules[i].cod_cau) return static_cast<int>(i) + 1;
    return 0;
}

// The party's name as a row keeps it (25 characters), or the mark of a
// missing one. Q_CLIENT sought exactly; the caller's area comes back.
std::string partyName(const std::string& tipo, const std::string& codice) {
    table::KeepArea keep;
    std::string name = "* INESISTENTE *";
    if (ui::GSelect("Q_CLIENT") && ui::GSeek(Value(base::Padr(tipo, 1) + base::Padr(codice, 8)), false, 1))
        name = base::Left(table::fieldText(*table::current(), "RAG_SOC"), 25);
    return name;
}

// The key of the open entry (the header Q_IVA stands on).
std::string entryKey() {
    const table::WorkArea* h = table::area("Q_IVA");
    return h ? table::fieldText(*h, "ANN_IVA") + table::fieldText(*h, "NUM_IVA") : std::string();
}

// Row 1 of the entry `key` (exact seek on tag 1 of Q_MOVIVA, which must be
// current): its kind and code, blank when there is none. The row pointer
// comes back.
std::pair<std::string, std::string> firstRow(table::WorkArea& rows, const std::string& key) {
    const std::uint32_t rec = rows.recNo();
    std::pair<std::string, std::string> r;
    if (rows.seekIn(1, Value(key + base::Str(1, 3, 0)), false))
        r = {table::fieldText(rows, "TIPO"), table::fieldText(rows, "CODICE")};
    rows.goTo(rec);
    return r;
}

get::Get& fieldAtCursor(get::GetList& list, get::VarBlock var, const std::string& name, const std::string& picture) {
    get::Get& g = get::addGetAtCursor(list, std::move(var), name, picture);
    masters::pastLast(list);
    return g;
}

// A header field of Q_IVA, after its label (ending at `end`) or at a column.
get::Get& headerField(get::GetList& list, int row, int end, const std::string& labelText, const char* field,
                      const std::string& picture) {
    masters::labelTo(row, end, labelText);
    return fieldAtCursor(list, get::fieldVar("Q_IVA", field), field, picture);
}

// ------------------------------------------------------------------ balance

void drawBalance(double saldo) {
    window::Form* f = active ? active->CurWindow : nullptr;
    if (!f) return;
    window::Window* before = window::AppWindow();
    window::SetAppWindow(f);
    const double R = f->MaxRow(), C = f->MaxCol();
    ui::Ubarra(R - 4.5, 40, R - 3, C - 2, true);
    ui::SayStyle s;
    s.justy = 1;
    if (const Value* font = macro::findVariable("sys_font"); font && font->isText()) s.sfont = font->text();
    ui::GSay(R - 4, C - 4, Value("SALDO: " + base::Transform(Value(saldo), "999,999,999.99")), s);
    window::SetAppWindow(before);
}

double balanceOfRows() {
    table::WorkArea* rows = table::area("Q_MOVIVA");
    if (!rows) return 0;
    const std::uint32_t rec = rows->recNo();
    double saldo = 0;
    for (rows->goTop(); !rows->eof(); rows->skip(1)) {
        const std::string segno = table::fieldText(*rows, "SEGNO");
        if (segno == "A") saldo -= rows->fieldGet("IMPORTO").number();
        else if (segno == "D") saldo += rows->fieldGet("IMPORTO").number();
    }
    rows->goTo(rec);
    return saldo;
}

// Whether the registration date of the open entry may stand: an entry of a
// VAT causal ("01" to "06") registered before its document's date, or one of
// the sales causals ("01", "02", "05", "06") registered in another month than
// its document's, would bring the document's VAT into a settlement it does
// not belong to, and is kept only when the user says so.
bool registrationDateAgreed() {
    table::WorkArea* h = table::area("Q_IVA");
    if (!h) return true;
    const std::string cau = table::fieldText(*h, "COD_CAU");
    const bool sales = cau == "01" || cau == "02" || cau == "05" || cau == "06";
    const base::Date reg = h->fieldGet("DAT_IVA").date(), doc = h->fieldGet("DATA").date();
    if (reg.empty() || doc.empty() || (!sales && cau != "03" && cau != "04")) return true;
    std::string why;
    if (reg < doc)
        why = "precede la data del documento (" + base::Dtoc(doc) + ")";
    else if (sales && (reg.year() != doc.year() || reg.month() != doc.month()))
        why = "e' in un altro periodo IVA del documento (" + base::Dtoc(doc) + ")";
    if (why.empty()) return true;
    return ui::Msg("Primanota",
                   "La data di registrazione " + base::Dtoc(reg) + " " + why +
                       ":;l'IVA andrebbe nella liquidazione di un altro periodo.;;Registro con questa data?",
                   "SN", "?", 2) == "S";
}

// Whether the open entry may be left as its rows stand, whichever way the
// form is left (confirm, Esc, the close box, a key the screen refuses): a
// row with an amount and no sign is refused, since it would count in no
// balance; an entry whose debits and credits differ, or whose registration
// date is not its document's period (registrationDateAgreed), is kept only
// when the user says so.
bool mayLeave() {
    table::WorkArea* rows = table::area("Q_MOVIVA");
    if (!rows) return true;
    {
        table::KeepArea keep;
        keep.position(*rows);
        for (rows->goTop(); !rows->eof(); rows->skip(1)) {
            const std::string segno = table::fieldText(*rows, "SEGNO");
            if (rows->fieldGet("IMPORTO").number() == 0 || segno == "D" || segno == "A") continue;
            ui::Msg("Primanota",
                    "La riga " + base::Alltrim(base::Str(rows->fieldGet("ITEM").number(), 3, 0)) +
                        " ha un importo senza segno:;indicare D (Dare) o A (Avere).",
                    "K", "X");
            return false;
        }
    }
    if (!registrationDateAgreed()) return false;
    const double saldo = base::Round(balanceOfRows(), 2);
    if (saldo == 0) return true;
    return ui::Msg("Primanota",
                   "Primanota non quadrata: il totale Dare differisce dal totale Avere.;Differenza: " +
                       base::Alltrim(base::Transform(Value(saldo), "@E 999,999,999.99")) +
                       ";;Lascio la primanota non quadrata?",
                   "SN", "?", 2) == "S";
}

// ------------------------------------------------------------ entry actions

// Every row of the open entry locked (earlier locks kept) and deleted, then
// the header; nothing deleted when a row lock is given up.
void deleteEntry(std::uint32_t header) {
    ui::GSelect("Q_MOVIVA");
    table::WorkArea& rows = *table::current();
    for (rows.goTop(); !rows.eof(); rows.skip(1))
        if (!ui::NetFunz("RLOCK")) {
            ui::GSelect("Q_IVA");
            return;
        }
    const std::vector<std::uint32_t> locked = rows.lockList();
    for (std::uint32_t r : locked) {
        rows.goTo(r);
        rows.deleteRecord();
    }
    rows.goTop();
    ui::GSelect("Q_IVA");
    table::WorkArea& h = *table::current();
    h.goTo(header);
    const std::string key = table::fieldText(h, "ANN_IVA") + table::fieldText(h, "NUM_IVA");
    h.deleteRecord();
    h.skip(1);
    if (h.eof()) h.goBottom();
    shell::LogAdd("Cancellazione Primanota n. " + key);
}

// The warning when another entry of the same causal records the same
// document of the same party.
void duplicateWarning(std::uint32_t header) {
    table::WorkArea& h = *table::area("Q_IVA");
    h.goTo(header);
    const base::Date data = h.fieldGet("DATA").date();
    const std::string ndocume = table::fieldText(h, "NDOCUME"), cod_cau = table::fieldText(h, "COD_CAU"),
                      key = entryKey();
    table::WorkArea& rows = *table::area("Q_MOVIVA");
    const auto top = rows.scopeTop(), bottom = rows.scopeBottom();
    rows.setScope(std::nullopt, std::nullopt);
    const auto party = firstRow(rows, key);
    if (!data.empty() && !blank(ndocume) && (party.first == "C" || party.first == "F")) {
        int count = 0;
        const int order = h.order();
        h.setOrder(1);
        for (h.goTop(); !h.eof() && count < 2; h.skip(1)) {
            if (h.fieldGet("DATA").date() != data || table::fieldText(h, "NDOCUME") != ndocume ||
                table::fieldText(h, "COD_CAU") != cod_cau)
                continue;
            if (firstRow(rows, table::fieldText(h, "ANN_IVA") + table::fieldText(h, "NUM_IVA")) == party) ++count;
        }
        h.setOrder(order);
        if (count > 1)
            ui::Msg("Duplicazione Primanota", "E' gia' stata inserita una primanota con quel documento!", "K", "!");
    }
    rows.setScope(top, bottom);
    rows.goTop();
    ui::GSelect("Q_IVA");
    h.goTo(header);
}

// The confirmation of the key form: the entry opened (a new one appended),
// its header locked, the rows scoped. nullopt when refused; the header's
// record number otherwise.
std::optional<std::uint32_t> openEntry(bool lNew) {
    const std::string ann_iva = var("ann_iva"), num_iva = var("num_iva");
    table::WorkArea& h = *table::area("Q_IVA");
    if (lNew) {
        if (ui::sysLiv() >= 3) {
            ui::Msg("PR32", "Inserimento nuova voce::;Privilegi insufficienti.", "K", "X");
            return std::nullopt;
        }
        if (base::Val(ann_iva) < 1991 || base::Val(num_iva) < 1) return std::nullopt;
        const auto key = documents::appendTypedJournalEntry(ann_iva, num_iva, [&ann_iva](table::WorkArea& w) {
            w.fieldPut("DAT_IVA", Value(suggestedDate(ann_iva)));
            w.fieldPut("PROTIVA", Value(std::string(6, ' ')));
        });
        if (!key) return std::nullopt;
        macro::assignVariable("num_iva", Value(key->num_iva));
    } else if (!ui::NetFunz("RLOCK")) {
        return std::nullopt;
    }
    const std::uint32_t rec = h.recNo();
    shell::LogAdd(std::string(lNew ? "Nuova " : "Edit  ") + "Primanota : " + ann_iva + "/" + var("num_iva"));
    ui::GSelect("Q_MOVIVA");
    table::WorkArea& rows = *table::current();
    rows.setOrder(1);
    const Value scope(ann_iva + var("num_iva"));
    rows.setScope(scope, scope);
    rows.goTop();
    ui::GSelect("Q_IVA");
    h.goTo(rec);
    return rec;
}

// The key form: the key typed or looked up; its exit key.
int keyForm() {
    ui::GSelect("Q_IVA");
    table::current()->setOrder(1);
    const std::string year = base::StrZero(ui::sysData().year(), 4);
    macro::assignVariable("ann_iva", Value(year));
    macro::assignVariable("num_iva", Value(documents::nextJournalNumber(year)));
    ui::Puli("UP_DN");
    masters::labelTo(1, kLabelEnd, "Anno,Numero Reg.", true);
    get::GetList list;
    fieldAtCursor(list, get::varByName("ann_iva"), "ann_iva", "@K 9999");
    ui::GetSet("...", list, [](get::Get& g) { return base::Val(g.varGet().isText() ? g.varGet().text() : "") >= 1992; });
    window::Form* f = ui::currentForm();
    get::addGet(list, 1, f ? f->cursorCol() + 2 : 28, get::varByName("num_iva"), "num_iva", "@K 999999").postBlock = [](get::Get& g) {
        ui::riempi();
        return base::Val(g.varGet().isText() ? g.varGet().text() : "") > 0;
    };
    for (const char* b : {"ok", "exit", "stampa"}) ui::PBUTT(b);
    event::ScopedBinding f9(event::K_F9, masters::endReadAction);
    const int tasto = ui::GRead(list, 0);
    list.clear();
    ui::GSelect("Q_IVA");
    return tasto;
}

// The header form of the open entry; its exit key once the entry may be left.
int headerForm(bool lNew, bool view) {
    ui::Puli(std::string("UP_DN_") + (lNew ? "NEW" : view ? "VIEW" : "EDIT"));
    get::GetList list;
    masters::labelTo(1, kLabelEnd, "Anno,Numero Reg.", true);
    get::addGet(list, 1, 21, get::varByName("ann_iva"), "ann_iva");
    ui::GetSet("false", list, {}, false);
    get::addGet(list, 1, 28, get::varByName("num_iva"), "num_iva");
    ui::GetSet("false", list, {}, false);

    headerField(list, 4, kLabelEnd, "Causale", "COD_CAU", "@K!");
    ui::GetSet("...", list, [&list](get::Get&) { return pr32_T_valid("cod_cau", list); });
    get::addGet(list, 4, 28, get::fieldVar("Q_IVA", "CAUSALE"), "CAUSALE", "@K!");
    headerField(list, 4, 68, "Data Registrazione", "DAT_IVA", "@K");
    ui::GetSet("date", list, [&list](get::Get&) { return pr32_T_valid("dat_iva", list); });
    headerField(list, 6, kLabelEnd, "Protocollo Iva", "PROTIVA", "@K!").postBlock = [](get::Get&) {
        return ui::riempi();
    };
    headerField(list, 6, 37, "Scadenza", "SCADENZ", "@K ");
    ui::GetSet("date", list);
    headerField(list, 6, 68, "Data Documento", "DATA", "@K ");
    ui::GetSet("date", list);
    headerField(list, 8, kLabelEnd, "Numero Documento", "NDOCUME", "@K!").postBlock = [&list](get::Get&) {
        return pr32_T_valid("ndocume", list);
    };
    headerField(list, 10, kLabelEnd, "Note", "NOTE", "@K");

    window::Form* f = ui::currentForm();
    active->oCBrowse =
        ui::GetBrowse(list, 13, 2, f ? f->MaxRow() - 6 : 20, {}, std::string("pr32_righe"), std::string(view ? "N" : "I"));
    const int rowsPos = static_cast<int>(list.size());  // the rows' field, counted from 1
    ui::GSelect("Q_IVA");
    pr32_tot();
    ui::PBUTT("exit");
    if (!view) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
        return macro::callFunction("prcomm_F4CliArt");
    });
    const std::uint32_t rec = table::area("Q_IVA")->recNo();
    // An entry the user chose not to leave unbalanced is read again from its
    // rows, where the difference is mended.
    for (int start = 0;; start = rowsPos) {
        if (start) list[start - 1]->exitState = get::GE_NOEXIT;
        const int tasto = ui::GRead(list, view ? -1 : 1, start);
        ui::GSelect("Q_IVA");
        table::current()->goTo(rec);
        if (view) return tasto;
        // Deleting the entry, or leaving a new one unsaved, takes it out of
        // the books: nothing left to check.
        if (tasto == event::K_PGUP || (tasto == event::K_ESC && lNew)) return tasto;
        if (mayLeave()) return tasto;
    }
}

// A VAT code's rate and non-deductible share (Q_TABE03, exact on tag 1); 0
// and 0 for a blank or missing code. The caller's area comes back.
struct VatCode {
    double rate = 0, indetra = 0;
};
VatCode vatCode(const std::string& aliquot) {
    table::KeepArea keep;
    VatCode c;
    if (!blank(aliquot) && ui::GSelect("Q_TABE03") && ui::GSeek(Value(base::Padr(aliquot, 3)), false, 1)) {
        c.rate = table::current()->fieldGet("ALI_IVA").number();
        c.indetra = table::current()->fieldGet("INDETRA").number();
    }
    return c;
}

// Whether a row at `code` keeps its VAT off the causal's VAT account: under
// causal "05", a code with a non-deductible share. The screen computes no VAT
// for such a row, and its VAT is none of the VAT row's.
bool vatKeptOff(const std::string& cod_cau, const VatCode& code) { return cod_cau == "05" && code.indetra != 0; }

// The figures of the open entry's rows from which the VAT row is made: the
// amount of row 1, the amounts and the VAT of rows 2 to n, and the part of
// that VAT the causal's VAT account takes: none of the VAT kept off it
// (vatKeptOff), which the clerk posts as a cost and the settlement counts
// nowhere. The rows' position is kept.
struct VatSplit {
    double total = 0, taxable = 0, vat = 0, carried = 0;
};
VatSplit vatSplit(table::WorkArea& rows, const std::string& cod_cau) {
    const std::uint32_t rec = rows.recNo();
    VatSplit s;
    std::vector<std::pair<std::string, double>> vatByCode;  // rows 2 to n
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        if (rows.fieldGet("ITEM").number() == 1) {
            s.total = rows.fieldGet("IMPORTO").number();
            continue;
        }
        s.taxable += rows.fieldGet("IMPORTO").number();
        vatByCode.emplace_back(table::fieldText(rows, "ALIQUOT"), rows.fieldGet("IMPOSTA").number());
    }
    rows.goTo(rec);
    // The codes are sought once the walk is over, so it is not interrupted.
    for (const auto& [aliquot, vat] : vatByCode) {
        s.vat += vat;
        if (!vatKeptOff(cod_cau, vatCode(aliquot))) s.carried += vat;
    }
    return s;
}

} // namespace

bool pr32() {
    macro::RunningProgram running("pr32");
    macro::PrivateScope scope;
    scope.declare("tipo", Value(std::string("P")));
    scope.declare("ann_iva", Value(std::string(4, ' ')));
    scope.declare("num_iva", Value(std::string(6, ' ')));
    scope.declare("protiva", Value(std::string(6, ' ')));
    scope.declare("cod_cau", Value(std::string(2, ' ')));
    for (const char* t : {"Q_CAUCON", "Q_MOVIVA", "Q_IVA"}) {
        if (!ui::GSelect(t)) return true;
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    ui::GForm("Inserimento Primanota", {}, 87, "L");
    ui::GInfo("PR32", "Inserimento Primanota");
    EntryScreen screen;
    screen.CurWindow = ui::topForm();
    ActiveEntry guard(screen);

    for (bool lExit = false; !lExit;) {
        const int tasto = keyForm();
        if (tasto == event::K_ESC) {
            lExit = true;
            continue;
        }
        if (tasto == event::K_F9) {
            pr34();
            continue;
        }
        if (tasto != event::K_PGDN) continue;
        const bool lNew = !ui::GSeek(Value(var("ann_iva") + var("num_iva")), false, 1);
        const std::optional<std::uint32_t> header = openEntry(lNew);
        if (!header) continue;

        const bool view = ui::sysLiv() >= 3;
        const int key = headerForm(lNew, view);
        table::WorkArea& h = *table::area("Q_IVA");
        if (!view && key == event::K_PGDN) duplicateWarning(*header);
        else if (!view && (key == event::K_PGUP || (key == event::K_ESC && lNew))) deleteEntry(*header);
        else if (key != event::K_ESC && key != event::K_PGDN) ui::Msg("System", "Funzione non abilitata.");
        screen.oCBrowse = nullptr;
        table::WorkArea& rows = *table::area("Q_MOVIVA");
        rows.unlock();
        rows.setScope(std::nullopt, std::nullopt);
        h.unlock();
        ui::GSelect("Q_IVA");
    }
    ui::GForm();
    return true;
}

bool pr32_T_valid(const std::string& cCosa, const get::GetList& list) {
    const std::string what = base::Lower(cCosa);
    table::WorkArea* h = table::area("Q_IVA");
    if (!h) return true;
    const std::string year = table::fieldText(*h, "ANN_IVA");
    if (what == "dat_iva") {
        const base::Date d = h->fieldGet("DAT_IVA").date();
        if (base::StrZero(d.year(), 4) == year) return true;
        const base::Date suggested = suggestedDate(year);
        ui::Msg("Campo Data",
                "Data " + base::Dtoc(d) + " NON CONGRUENTE;" + "con l'anno del documento (" + year + ").;;" +
                    "Suggerisco la data del " + base::Dtoc(suggested) + ".",
                "K", "!");
        h->fieldPut("DAT_IVA", Value(suggested));
        for (const get::GetPtr& g : list) g->display();
        return false;
    }
    if (what == "cod_cau") {
        {
            table::KeepArea keep;
            documents::ProtocolRequest p{year, table::fieldText(*h, "COD_CAU"), table::fieldText(*h, "PROTIVA")};
            macro::assignVariable("protiva", Value(p.protiva));
            macro::assignVariable("cod_cau", Value(p.cod_cau));
            documents::protfun(p);
            macro::assignVariable("protiva", Value(p.protiva));
            h->fieldPut("PROTIVA", Value(p.protiva));
            if (blank(table::fieldText(*h, "CAUSALE"))) {
                std::string des;
                if (ui::GSelect("Q_CAUCON") && ui::GSeek(Value(base::Padr(p.cod_cau, 2)), false, 1))
                    des = table::fieldText(*table::current(), "DES_CAU");
                h->fieldPut("CAUSALE", Value(des));
            }
        }
        for (const get::GetPtr& g : list) g->display();
    }
    return true;
}

bool pr32_R_ins() {
    table::WorkArea* w = table::current();
    const table::WorkArea* h = table::area("Q_IVA");
    if (!w || !h) return true;
    w->fieldPut("ANN_IVA", h->fieldGet("ANN_IVA"));
    w->fieldPut("NUM_IVA", h->fieldGet("NUM_IVA"));
    return true;
}

bool pr32_R_valid() {
    table::WorkArea* cur = table::current();
    const get::GetPtr g = get::GETACTIVE();
    table::WorkArea* rows = table::area("Q_MOVIVA");
    const table::WorkArea* h = table::area("Q_IVA");
    if (!cur || !rows || !h) return true;
    table::KeepArea keep;
    const std::string column = g ? base::Lower(g->name()) : std::string();
    table::WorkArea& w = *rows;
    table::select(w.alias());

    if (column == "tipo") {
        ui::CmdList({"C", "F", "P"});
    } else if (column == "codice") {
        if (table::fieldText(w, "TIPO") == "P" && blank(table::fieldText(w, "CODICE"))) {
            const auto [tipo1, codice1] = firstRow(w, entryKey());
            if (tipo1 == "C" || tipo1 == "F") {
                if (ui::GSelect("Q_CLIENT") && ui::GSeek(Value(tipo1 + base::Padr(codice1, 8)), false, 1))
                    w.fieldPut("CODICE", table::current()->fieldGet("CODICEP"));
                table::select(w.alias());
            }
        }
        w.fieldPut("RAG_SOC", Value(partyName(table::fieldText(w, "TIPO"), table::fieldText(w, "CODICE"))));
    } else if (column == "segno") {
        ui::CmdList({"AVERE", "DARE"});
    }
    table::select(w.alias());

    const std::string cod_cau = table::fieldText(*h, "COD_CAU");
    if (const int n = rulePosition(cod_cau)) {
        const CausalRule& rule = kRules[n - 1];
        if (w.fieldGet("ITEM").number() == 1) {
            if (n < 5 || blank(table::fieldText(w, "TIPO"))) w.fieldPut("TIPO", Value(std::string(rule.tipo1)));
            w.fieldPut("SEGNO", Value(std::string(rule.segno1)));
        } else {
            w.fieldPut("TIPO", Value(std::string(rule.tipo2)));
            w.fieldPut("SEGNO", Value(std::string(rule.segno2)));
        }
        std::string vatTipo, vatCodice;
        if (ui::GSelect("Q_CAUCON") && ui::GSeek(Value(cod_cau), false, 1)) {
            vatTipo = table::fieldText(*table::current(), "TIPO");
            vatCodice = table::fieldText(*table::current(), "CODICE");
        }
        const VatCode code = vatCode(table::fieldText(w, "ALIQUOT"));
        table::select(w.alias());
        if (!vatKeptOff(cod_cau, code)) {
            if (w.fieldGet("IMPOSTA").number() == 0)
                w.fieldPut("IMPOSTA", documents::vatAt(w.fieldGet("IMPORTO").number(), code.rate));
            const VatSplit split = vatSplit(w, cod_cau);
            if (w.fieldGet("ITEM").number() > 2 && blank(table::fieldText(w, "CODICE")) &&
                documents::cents(split.total) == documents::cents(split.vat + split.taxable) &&
                !(documents::cents(split.carried) == 0 && documents::cents(split.vat) != 0)) {
                w.fieldPut("TIPO", Value(base::Padr(vatTipo, 1)));
                w.fieldPut("CODICE", Value(base::Padr(vatCodice, 8)));
                w.fieldPut("RAG_SOC", Value(partyName(vatTipo, vatCodice)));
                w.fieldPut("SEGNO", Value(std::string(rule.segno2)));
                w.fieldPut("IMPORTO", split.carried);
            }
        }
    }
    pr32_tot();
    if (active && active->oCBrowse) active->oCBrowse->refreshAll();
    return true;
}

bool pr32_R_del() {
    table::KeepArea keep;
    keep.position();
    pr32_tot();
    return true;
}

double pr32_tot() {
    double saldo = 0;
    {
        table::KeepArea keep;
        saldo = balanceOfRows();
    }
    drawBalance(saldo);
    return saldo;
}

} // namespace accounting
