// The till receipt screen, the document screen with forms of its own: the key
// form (year, number, date, customer), the receipt form over the receipt's
// rows with the row fields, the row browse and the totals, the total form of
// the confirmation, what each key of the receipt form comes to, and the end
// of every pass through it (the deleted receipt told, stock posted). The
// loop, the delete and the release of locks and restriction are the screen's.
#include "sales/pr49s.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "documents/document_screen.hpp"
#include "documents/numbering.hpp"
#include "documents/row_helpers.hpp"
#include "documents/save_intent.hpp"
#include "documents/stock_poster.hpp"
#include "masters/field_checks.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "sales/pr49s_rows.hpp"
#include "sales/profiles.hpp"
#include "shell/look_again.hpp"
#include "shell/settings_store.hpp"
#include "ui/field_domains.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales {
namespace {

using base::Value;
using namespace event;
using documents::DocumentContext;
using documents::Pass;

TillReceipt& tillOf(DocumentContext& ctx) { return static_cast<TillReceipt&>(ctx); }

void label(double row, double endCol, const std::string& text) { ui::GSay(row, endCol, Value(text), {.justy = 1}); }

int endOf(const get::Get& g) { return g.col() + g.width(); }

get::GetPtr fieldNamed(const std::string& upperName) {
    for (const get::GetPtr& g : ui::Getlist())
        if (g && get::GetVarName(*g) == upperName) return g;
    return nullptr;
}

// The next receipt number of `year`: the last of the year on file plus one.
std::string proposedNumber(const std::string& year) {
    documents::DocumentContext c;
    c.profile = &tillReceiptProfile();
    c.annofat = year;
    c.num_fat = std::string(6, ' ');
    documents::proposeNumber(tillReceiptProfile(), c);
    return base::Padr(c.num_fat, 6);
}

// The date and customer fields of the key form: shown as stored and closed
// to the cursor (an existing receipt), or open.
void keyFieldsOpen(bool open) {
    for (const char* name : {"M->DAT_SCO", "M->CODICE"}) {
        const get::GetPtr g = fieldNamed(name);
        if (!g) continue;
        g->preBlock = open ? get::GetBlock{} : get::GetBlock{[](get::Get&) { return false; }};
        g->colorSet = open ? "N/W*,W+/B" : "R+/W*";
    }
}

// The defaults of the key form.
void keyDefaults(TillReceipt& r) {
    const base::Date today = ui::sysData();
    r.annosco = Value(base::StrZero(today.year(), 4));
    r.num_sco = Value(proposedNumber(r.year()));
    r.proposal = r.typedKey();
    r.dat_sco = Value(today);
    r.cod_art = Value(std::string(20, ' '));
    r.sconto = Value(0.0);
    r.sconto1 = 0;
    r.quantit = Value(1.0);
    r.xReso = Value(std::string(" "));
    r.codice = Value(std::string(8, ' '));
    r.company = documents::loadCompanySwitches();
    macro::assignVariable("tipo", std::string("C"));
    r.syncKey();
}

Value f4(const Value&, const Value&, EventTarget*) {
    documents::prcomm_F4CliArt();
    return Value(true);
}

// The key form's fields: year and number, date, customer.
void keyFields(TillReceipt& r, get::GetList& list) {
    auto valid = [&r](get::Get&) { return pr49s_numvalid(r); };
    label(1, 14, "Anno/Numero");
    get::addGet(list, 1, 15, get::varOf(r.annosco), "m->annosco", "@K 9999", valid);
    ui::GetSet("...", list, valid);
    // The number one column after the year's lookup button, which stands
    // right after the year.
    get::addGet(list, 1, ui::currentForm()->cursorCol() + 1, get::varOf(r.num_sco), "m->num_sco", "@K 999999", valid);
    label(1, 36, "Data");
    get::addGet(list, 1, 37, get::varOf(r.dat_sco), "m->dat_sco", "@K!");
    ui::GetSet("date", list);
    label(1, 60, "Cliente");
    get::addGet(list, 1, 61, get::varOf(r.codice), "m->codice", "@K!");
    ui::GetSet("...", list);
}

// The key of the key form looked up once, and what the form does decided
// from that one look: a key shown as the next free one that another till
// took since gives way to the next free one again (as often as one is taken
// meanwhile), so that the receipt opens new, never as the other till's.
// Whether the key that stands is on file (positioned on its last row with
// `last`), and whether it moved on. A till that takes the shown number after
// the look is met by the first row's numbering, which moves on in its turn.
struct KeyLook {
    bool onFile = false;
    bool movedOn = false;
};
KeyLook lookAtKey(TillReceipt& r, bool last = false) {
    KeyLook look;
    for (int tries = 0; tries < 100; ++tries) {
        look.onFile = receipts().seekIn(1, Value(r.typedKey()), false, last);
        if (!look.onFile || r.proposal.empty() || r.typedKey() != r.proposal) break;
        r.num_sco = Value(proposedNumber(r.year()));
        r.proposal = r.typedKey();
        look.movedOn = true;
    }
    receipts();
    return look;
}

// Opens the receipt of the key form: new or existing, the customer's discount
// and VAT code. Nothing is written.
void openReceipt(TillReceipt& r) {
    r.isNew = !lookAtKey(r).onFile;
    r.syncKey();
    r.owned = !r.isNew;
    r.sconto = Value(0.0);
    r.cl_cod_iva.clear();
    r.cl_ali_iva = 0;
    if (!base::Trim(r.codice.text()).empty()) {
        if (ui::GSelect("Q_CLIENT")) {
            table::WorkArea& c = *table::current();
            if (c.seekIn(1, Value("C" + base::Padr(r.codice.text(), 8)), false)) {
                r.sconto = Value(c.fieldGet("SCONTO").number());
                r.cl_cod_iva = c.fieldGet("COD_IVA").text();
                r.cl_ali_iva = vatRate(r.cl_cod_iva);
            }
        }
    }
    receipts();
}

// The receipt form; what the read ended with. Its row browse goes into
// r.oFBrowse.
int receiptForm(TillReceipt& r) {
    ui::TableBrowse*& browse = r.oFBrowse;
    table::WorkArea& s = receipts();
    s.setOrder(1);
    s.setScope(Value(r.typedKey()), Value(r.typedKey()));
    s.goTop();
    const int level = ui::sysLiv();
    const bool edit = level < 3;
    window::Form& f = *ui::currentForm();

    ui::Puli(r.isNew ? "UP_DN_NEW" : "UP_DN_EDIT");
    get::GetList list;
    label(1, 14, "Anno-Numero");
    get::Get& year = get::addGet(list, 1, 15, get::varOf(r.annosco), "m->annosco", "");
    ui::GetSet("false", list, {}, false);
    get::addGet(list, 1, endOf(year) + 1, get::varOf(r.num_sco), "m->num_sco", "");
    ui::GetSet("false", list, {}, false);
    label(1, 36, "Data");
    get::addGet(list, 1, 37, get::varOf(r.dat_sco), "m->dat_sco", "");
    ui::GetSet("false", list, {}, false);
    label(1, 60, "Cliente");
    get::addGet(list, 1, 61, get::varOf(r.codice), "m->codice", "");
    ui::GetSet("false", list, {}, false);

    browse = nullptr;
    if (edit) {
        ui::GSay(4, 2, Value(std::string("Q.ta")));
        get::Get& q = get::addGetAtCursor(list, get::varOf(r.quantit), "m->quantit", "@K 9999999.999");
        ui::GetSet("spin", list);
        // A sale's quantity: a return is typed the same, with its "Reso" mark.
        if (const std::optional<get::FieldDomain> d = ui::domainOf("SCONTRI", "QUANTIT")) {
            get::FieldDomain sold = get::countDomain(d->len, d->dec);
            sold.hint = "Per un reso si spunta la casella Reso.";
            ui::checkDomain(q, sold);
        }
        ui::GSay(4, endOf(q) + 4, Value(std::string("Articolo")));
        get::Get& art = get::addGetAtCursor(list, get::varOf(r.cod_art), "m->cod_art", "@K!",
                                            [&r](get::Get&) { return Pr49S_art(r, r.oFBrowse); });
        ui::GetSet("...", list, [&r](get::Get&) { return Pr49S_art(r, r.oFBrowse); });
        ui::GSay(4, endOf(art) + 4, Value(std::string("Sconto")));
        get::Get& disc = get::addGetAtCursor(list, get::varOf(r.sconto), "m->sconto", "@S 999.99",
                                             masters::percentCheck());
        ui::GSay(4, endOf(disc) + 4, Value(std::string("Reso")));
        get::addGetAtCursor(list, get::varOf(r.xReso), "m->xReso", "!");
        ui::GetSet("check", list);
    }

    browse = ui::GetBrowse(list, 7, 2, f.MaxRow() - 6, 105, Value(std::string("pr49s_righe")),
                           Value(std::string("N")));
    receipts();
    if (edit) {
        if (browse) {
            ui::TableBrowse* b = browse;
            b->onItemSelected([&r, b] { pr49s_r(r, b); });
        }
        ui::PBUTT("ok");
        ui::PBUTT("canc");
        std::array<double, 2> at{static_cast<double>(f.MaxRow()) - 0.5, static_cast<double>(f.MaxCol()) - 70};
        ui::PushButton(at, {25.5 * ui::defFontWidth(), 1.5 * ui::defFontHeight()},
                       std::string("Converti Scontrino in ~Fattura"), [] { PostAppEvent(kConvertEvent); });
    }
    pr49s_calc(r);
    receipts();
    ui::PBUTT("exit");

    int key;
    {
        ScopedBinding f4Binding(K_F4, f4);
        std::optional<ScopedBinding> convert;
        if (edit) convert.emplace(kConvertEvent, masters::endReadAction);
        key = ui::GRead(list, level == 3 ? -1 : 0, 6);
    }
    receipts();
    return key == E_CLOSE ? K_ESC : key;
}

// The total form of the confirmation: the amount confirmed, nullopt on Esc.
std::optional<double> totalForm(double t0) {
    Value t1(t0);
    ui::GForm("Totale Scontrino", 8, 32, "C");
    ui::Puli("DN");
    get::GetList list;
    label(2, 12, "Totale");
    get::addGet(list, 2, 13, get::varOf(t1), "m->T1", "@K 999999999.99");
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    ui::GForm();
    receipts();
    if (key == K_ESC || key == E_CLOSE) return std::nullopt;
    return t1.isNumber() ? t1.number() : t0;
}

Pass confirm(TillReceipt& r) {
    const double t0 = pr49s_calc(r);
    const std::optional<double> t1 = totalForm(t0);
    if (!t1) return Pass::Again;
    const double amount = base::Round(*t1, 2);
    if (amount > base::Round(t0, 2)) {
        ui::Msg("Errore", "Importo arrotondato MAGGIORE del totale originale", "K", "!");
        return Pass::Again;
    }
    if (amount != base::Round(t0, 2)) {
        if (!roundReceipt(t0, amount)) return Pass::Again;
        pr49s_calc(r);
        if (ui::TableBrowse* browse = r.oFBrowse) {
            browse->goTop();
            browse->refreshAll();
            browse->setHilite(false);
        }
    }
    receipts();
    if (r.fiscal) pr49s_scfisc();
    else print::GStampa("pr49s_st", 1, 1, 1, 1, 1);
    receipts();
    return Pass::Leave;
}

// What the key that ended the receipt form comes to; a delete is asked here
// (No the default) and carried out by the document screen.
Pass afterRead(TillReceipt& r, int key, bool& remove) {
    const bool edit = ui::sysLiv() < 3;
    switch (key) {
    case K_ESC: return Pass::Leave;
    case K_PGDN: return edit ? confirm(r) : Pass::Leave;
    case K_PGUP:
        if (!edit || ui::Msg("scontrino", "Confermi cancellazione Scontrino?", "SN", "!", 2) != "S") return Pass::Again;
        remove = true;
        return Pass::Leave;
    case kConvertEvent:
        if (edit) {
            bool failed = false;
            if (convertReceipt(r, &failed)) return Pass::Leave;
            return failed ? Pass::Continue : Pass::Again;
        }
        return Pass::Continue;
    default: return Pass::Continue;
    }
}

// The end of every pass through the receipt form, after a delete too: the
// deleted receipt told, the stock posted from the rows left; false when the
// posting was given up or not started (the user was told).
bool endOfPass(TillReceipt& r, const documents::Leaving& l) {
    if (l.deleted) {
        ui::Msg("cancellazione Scontrino", "Scontrino " + r.year() + "/" + r.number() + " cancellato.", "K", "I");
        receipts();
    }
    return !r.company.postsStock() || pr49s_mag(r);
}

const documents::ScreenKind& tillScreen() {
    static const documents::ScreenKind kind = [] {
        documents::ScreenKind k;
        k.profile = &tillReceiptProfile();
        k.title = "Scontrini di vendita";
        k.width = 154;
        k.placement = "C";
        k.helpKey = "scontrini";
        k.info = k.title;
        k.tables = {"Q_TABE01", "Q_CLIENT", "Q_ARTICO", "Q_TABE03"};
        k.privates = {"tipo"};
        k.deleteLog = "Cancellazione SCONRINO n. ";
        k.noun = "lo scontrino";
        k.keyButtons = {"ok", "exit"};
        k.deleteOrder = {"SCONTRI"};
        k.propose = [](DocumentContext& ctx) { keyDefaults(tillOf(ctx)); };
        k.opened = [](DocumentContext& ctx, bool) { openReceipt(tillOf(ctx)); };
        k.post = [](DocumentContext& ctx, const documents::Leaving& l) { return endOfPass(tillOf(ctx), l); };
        k.own.keyFields = [](DocumentContext& ctx, get::GetList& list) { keyFields(tillOf(ctx), list); };
        k.own.keyRead = [](DocumentContext& ctx) { tillOf(ctx).syncKey(); };
        k.own.keyActions = {{K_F4, [](DocumentContext&) { documents::prcomm_F4CliArt(); }}};
        k.own.editForm = [](DocumentContext& ctx) { return receiptForm(tillOf(ctx)); };
        k.own.afterEdit = [](DocumentContext& ctx, int key, bool& remove) { return afterRead(tillOf(ctx), key, remove); };
        return k;
    }();
    return kind;
}

} // namespace

std::string TillReceipt::year() const { return base::Padr(annosco.isText() ? annosco.text() : "", 4); }
std::string TillReceipt::number() const { return base::Padr(num_sco.isText() ? num_sco.text() : "", 6); }
void TillReceipt::syncKey() {
    annofat = year();
    num_fat = number();
}

bool pr49s() {
    TillReceipt r;
    r.fiscal = shell::ReadIni("SYSTEM", "scfisc", 1) == "X";
    return documents::runDocumentScreen(tillScreen(), r);
}

bool pr49s_numvalid(TillReceipt& r) {
    ui::riempi();
    if (const get::GetPtr g = get::GETACTIVE()) {
        const Value v = g->varGet();
        if (base::Val(v.isText() ? v.text() : std::string()) == 0) return false;
    }
    table::WorkArea& s = receipts();
    if (const KeyLook look = lookAtKey(r, true); look.movedOn) {
        // The date and the customer stay as they are, open.
    } else if (look.onFile) {
        r.dat_sco = s.fieldGet("DAT_SCO");
        r.codice = s.fieldGet("CODICE");
        r.proposal.clear();
        keyFieldsOpen(false);
    } else {
        r.num_sco = Value(proposedNumber(r.year()));
        r.proposal = r.typedKey();
        r.dat_sco = Value(ui::sysData());
        r.codice = Value(std::string(8, ' '));
        keyFieldsOpen(true);
    }
    receipts();
    redisplayFields();
    return true;
}

std::string figureText(double v) { return base::Alltrim(base::Str(v, 20, 6)); }

documents::IntentLines takingsRecord(table::WorkArea& rows, const std::string& key,
                                     const std::vector<std::uint32_t>& recs,
                                     const std::vector<std::pair<double, double>>& figures) {
    documents::IntentLines lines{{"SCONTRINO", key}};
    for (std::size_t i = 0; i < recs.size() && i < figures.size(); ++i) {
        rows.goTo(recs[i]);
        lines.emplace_back("RIGA", std::to_string(recs[i]) + " " + figureText(figures[i].first) + " " +
                                       figureText(figures[i].second) + " " +
                                       figureText(rows.fieldGet("INCASSO").number()) + " " +
                                       figureText(rows.fieldGet("SCONTO1").number()));
    }
    return lines;
}

shell::IntentLineRules takingsLines() {
    const shell::IntentLine figure = shell::numberLine("importo", -1e12, 1e12);
    return {shell::textLine("SCONTRINO", 10).needed(),
            shell::partsLine("RIGA", ' ', {shell::recordLine("record"), figure, figure, figure, figure})};
}

std::string recordedKey(const documents::IntentLines& lines) {
    for (const auto& [name, value] : lines)
        if (name == "SCONTRINO") return value;
    return {};
}

void writeTakings(table::WorkArea& s, const documents::IntentLines& lines, shell::LaterChanges* later) {
    const std::string key = recordedKey(lines);
    for (const auto& [name, value] : lines) {
        if (name != "RIGA") continue;
        const std::vector<std::string> parts = shell::partsOf(value, ' ');
        if (parts.size() < 3) continue;
        const auto rec = static_cast<std::uint32_t>(base::Val(parts[0]));
        if (rec < 1 || rec > s.recCount()) continue;
        s.goTo(rec);
        if (s.deleted() || s.fieldGet("ANNOSCO").text() + s.fieldGet("NUM_SCO").text() != key) continue;
        const Value incasso(base::Val(parts[1])), sconto1(base::Val(parts[2]));
        if (parts.size() >= 5) {
            const Value was(base::Val(parts[3])), wasSconto1(base::Val(parts[4]));
            const bool before = shell::stores(s, "INCASSO", was) && shell::stores(s, "SCONTO1", wasSconto1);
            const bool after = shell::stores(s, "INCASSO", incasso) && shell::stores(s, "SCONTO1", sconto1);
            if (!before && !after) {
                if (later) later->add(s.alias(), rec);
                continue;
            }
        }
        s.fieldPut("INCASSO", incasso);
        s.fieldPut("SCONTO1", sconto1);
    }
    s.commit();
}

namespace {

constexpr const char* kRoundingProgram = "pr49s_arrotonda";
constexpr const char* kZeroTotal =
    "Il totale dello scontrino e' zero:;non c'e' importo da arrotondare.;;Lo scontrino non e' stato modificato.";

// A rounding a kill cut short: written whole under the receipt rows' locks
// (one held elsewhere: the record waits for a later run); a row changed
// since stays as it is, and the user is told which.
bool finishRounding(const documents::IntentLines& lines, const std::string&, bool tell) {
    table::KeepArea keep;
    if (!ui::GSelect("SCONTRI")) return false;
    table::WorkArea& s = *table::current();
    std::vector<std::uint32_t> taken;
    for (const auto& [name, value] : lines) {
        if (name != "RIGA") continue;
        const auto rec = static_cast<std::uint32_t>(base::Val(value.substr(0, value.find(' '))));
        if (rec < 1 || rec > s.recCount()) continue;
        if (!s.rlock(rec)) {
            for (std::uint32_t r : taken) s.unlock(r);
            return false;
        }
        taken.push_back(rec);
    }
    shell::LaterChanges later;
    writeTakings(s, lines, &later);
    for (std::uint32_t r : taken) s.unlock(r);
    const std::string key = recordedKey(lines);
    if (tell && !later.empty() && key.size() > 4)
        ui::Msg("Ripristino", "L'arrotondamento dello scontrino " + base::Trim(key.substr(0, 4)) + "/" + key.substr(4) +
                                  ";e' stato completato dopo un'interruzione." + later.told(), "K", "!");
    return true;
}

} // namespace

bool roundReceipt(double t0, double t1) {
    if (t0 == 0) {
        ui::Msg("Errore", kZeroTotal, "K", "!");
        return false;
    }
    table::WorkArea& s = receipts();
    std::vector<std::uint32_t> rows;
    for (s.goTop(); !s.eof(); s.skip(1)) {
        if (!ui::NetFunz("RLOCK")) {
            s.unlock();
            s.goTop();
            ui::Msg("Errore",
                    "Arrotondamento non eseguito: una riga dello scontrino;e' in uso presso un'altra postazione.;;Lo "
                    "scontrino non e' stato modificato ne' stampato.",
                    "K", "!");
            return false;
        }
        rows.push_back(s.recNo());
    }
    std::string key;
    if (!rows.empty()) {
        s.goTo(rows.front());
        key = s.fieldGet("ANNOSCO").text() + s.fieldGet("NUM_SCO").text();
    }
    // A rounding of this receipt another workstation left half-way is
    // written whole under these locks, before the rows are read: the total
    // shown may be that of half its rows, and this rounding starts from
    // what that one left. The total is summed again under the locks
    // whatever the look found: a rounding another workstation ended while
    // this one waited changed the rows just as much.
    shell::lookAgainAfterLocks(kRoundingProgram, [&](const documents::IntentLines& l) { return recordedKey(l) == key; });
    t0 = 0;
    for (std::uint32_t rec : rows) {
        s.goTo(rec);
        t0 = base::Round(t0 + s.fieldGet("INCASSO").number(), 2);
    }
    const double wanted = base::Round(t1, 2);
    if (wanted == t0 || wanted > t0 || t0 == 0) {
        // Already the total asked for, or no longer above it.
        s.goTop();
        s.unlock();
        if (wanted == t0) return true;
        ui::Msg("Errore", t0 == 0 ? kZeroTotal : "Importo arrotondato MAGGIORE del totale originale", "K", "!");
        return false;
    }
    // Every row's new figures first; recorded, then written: a kill half-way
    // leaves a record the next start writes again whole.
    const double ratio = t1 / t0;
    double sum = 0;
    std::vector<std::pair<double, double>> figures;  // INCASSO, SCONTO1 of each row
    for (std::uint32_t rec : rows) {
        s.goTo(rec);
        const double incasso = base::Round(s.fieldGet("INCASSO").number() * ratio, 2);
        const double m = fullAmount(s);
        figures.emplace_back(incasso, incasso >= 0 && incasso <= m ? secondDiscount(m, incasso)
                                                                   : s.fieldGet("SCONTO1").number());
        sum = base::Round(sum + incasso, 2);
    }
    if (!rows.empty() && sum != base::Round(t1, 2))
        figures.back().first = base::Round(figures.back().first + (t1 - sum), 2);
    const documents::IntentLines lines = takingsRecord(s, key, rows, figures);
    documents::SaveIntent intent;
    if (!intent.begin(kRoundingProgram, lines)) {
        s.unlock();
        s.goTop();
        ui::Msg("Errore", "Arrotondamento non eseguito: impossibile scrivere nella cartella dei dati.;;Lo scontrino "
                          "non e' stato modificato ne' stampato.", "K", "!");
        return false;
    }
    writeTakings(s, lines);
    intent.end();
    s.goTop();
    s.unlock();
    return true;
}

namespace {

constexpr const char* kPostingProgram = "pr49s_mag";

// The rows in the scope of `s` (SCONTRI) locked, with NetFunz's waits when
// `wait` (else one try each); those this area did not hold before listed in
// `taken`. False, with those let go again, when a lock is refused.
bool holdRows(table::WorkArea& s, bool wait, std::vector<std::uint32_t>& taken) {
    const std::vector<std::uint32_t> held = s.lockList();
    for (s.goTop(); !s.eof(); s.skip(1)) {
        const std::uint32_t rec = s.recNo();
        const bool had = s.fileLocked() || std::find(held.begin(), held.end(), rec) != held.end();
        if (!(wait ? ui::NetFunz("RLOCK") : s.rlock(rec))) {
            for (std::uint32_t t : taken) s.unlock(t);
            taken.clear();
            return false;
        }
        if (!had) taken.push_back(rec);
    }
    return true;
}

void letGo(table::WorkArea& s, const std::vector<std::uint32_t>& taken) {
    for (std::uint32_t t : taken) s.unlock(t);
}

bool sameReceipt(const documents::IntentLines& lines, const std::string& key) {
    return shell::lineOf(lines, "SCONTRINO") == key;
}

// A receipt's posting a kill cut short: posted again from its rows.
bool finishReceiptPosting(const documents::IntentLines& lines, const std::string&, bool) {
    const std::string key = shell::lineOf(lines, "SCONTRINO");
    return key.size() != 10 || postReceiptStock(key, documents::loadCompanySwitches());
}

} // namespace

bool postReceiptStock(const std::string& key, const documents::CompanySwitches& company) {
    table::KeepArea keep;
    if (!ui::GSelect("SCONTRI")) return false;
    table::WorkArea& s = *table::current();
    keep.order(s);
    s.setOrder(1);
    s.setScope(Value(key), Value(key));
    // Under the rows' locks, as a till's posting of the receipt: one held
    // elsewhere is being posted there, and the record waits.
    std::vector<std::uint32_t> taken;
    if (!holdRows(s, false, taken)) return false;
    documents::DocumentContext rc;
    rc.profile = &tillReceiptProfile();
    rc.company = company;
    rc.annofat = key.substr(0, 4);
    rc.num_fat = key.substr(4);
    const bool posted = documents::postDocumentStock(tillReceiptProfile(), rc);
    ui::GSelect("SCONTRI");
    letGo(s, taken);
    return posted;
}

bool pr49s_mag(TillReceipt& r) {
    const table::KeepArea keep;
    r.syncKey();
    const std::string key = r.typedKey();
    // Recorded while under way: a posting cut short, or given up, is posted
    // again from the receipt's rows at the next start.
    documents::SaveIntent intent;
    if (!intent.begin(kPostingProgram, {{"SCONTRINO", key}})) {
        receipts();
        ui::Msg("Scontrino", "Il magazzino dello scontrino non e' stato aggiornato:;impossibile scrivere nella "
                "cartella dei dati.", "K", "X");
        return false;
    }
    // The receipt's rows held while its goods are posted: a till leaving the
    // same receipt at once waits here, then posts from the rows and the
    // movements as this one leaves them. A posting of it left half-way is
    // done again first; whatever that look found, the rows and the
    // movements are read only now.
    table::WorkArea& s = receipts();
    std::vector<std::uint32_t> taken;
    if (!holdRows(s, true, taken)) {
        intent.keep();
        receipts();
        ui::Msg("Scontrino", "Il magazzino dello scontrino non e' stato aggiornato:;una riga dello scontrino e' in "
                "uso presso un'altra postazione.;;Sara' aggiornato al prossimo avvio.", "K", "X");
        return false;
    }
    shell::lookAgainAfterLocks(kPostingProgram, [&key](const documents::IntentLines& l) { return sameReceipt(l, key); });
    receipts();
    const bool posted = documents::postDocumentStock(tillReceiptProfile(), r);
    if (posted) intent.end();
    else intent.keep();
    letGo(receipts(), taken);
    return posted;
}

void registerTillReceiptRecoveries() {
    documents::registerIntentRecovery(kPostingProgram, {shell::textLine("SCONTRINO", 10).needed()}, finishReceiptPosting);
    documents::registerIntentRecovery(kRoundingProgram, takingsLines(), finishRounding);
    registerConversionRecovery();
}

} // namespace sales
