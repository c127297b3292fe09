/*
 * Runs the rules of a document header's fields, picked by a short key, directly on the current
 * record of the header's work area. headerValid is the way in: it selects the header table, hands
 * the key to one rule and, when that rule raised its refresh flag, reloads the form's fields from
 * the record. Several rules learn what the clerk typed from the active get, so they must run while
 * that field is being left. Other tables are read through withRecord, which puts the caller's work
 * area back. Results that are not header fields, the exchange rate and the journal causal, go into
 * the document context.
 */
#include "documents/header_rules.hpp"

#include <optional>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "documents/profile.hpp"
#include "documents/record_form.hpp"
#include "documents/totals.hpp"
#include "masters/field_checks.hpp"
#include "masters/master_table.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/cmd_list.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;
using masters::RecordInput;

bool has(const table::WorkArea& w, const char* field) { return w.fieldPos(field) > 0; }
// Writes only a field that the header has, so that one rule can serve header tables of different
// layouts.
void put(table::WorkArea& w, const char* field, const Value& v) {
    if (has(w, field)) w.fieldPut(field, v);
}
std::string text(const table::WorkArea& w, const char* field) {
    return has(w, field) ? w.fieldGet(field).text() : std::string();
}
// As many blanks as the field is long, which is the empty value of a text field; a field the table
// lacks gives an empty string.
std::string blanks(const table::WorkArea& w, const char* field) {
    const int pos = w.fieldPos(field);
    return std::string(pos > 0 ? static_cast<std::size_t>(w.field(pos).length) : 0, ' ');
}

// Without this the form would go on showing what its buffers held before a rule wrote to the
// record behind them.
void redisplay(const get::GetList* list) {
    if (!list) return;
    for (const get::GetPtr& g : *list)
        if (g) g->updateBuffer();
}

// A form over the header at the top left of the calling window whose Esc
// puts the header back as it was when the form opened.
bool formKeeping(table::WorkArea& w, const std::string& title, int rows, int cols,
                 const std::vector<RecordInput>& inputs) {
    return recordFormKeeping(w.alias(), title, rows, cols, "M", inputs);
}

// With a document year of 2023 and a working date of 10 March 2024, a date of 5 January 2024 is
// replaced by 31 December 2023; a working date within 2023 would itself be the suggestion.
bool dateRule(table::WorkArea& w, const DocumentProfile& p, const DocumentContext& ctx) {
    const base::Date date = w.fieldGet(p.dateField).date();
    const std::string year = w.fieldGet(p.yearField).text();
    const int yearValue = static_cast<int>(base::Val(year));
    if (date.year() != yearValue) {
        const base::Date today = masters::workingDate();
        const base::Date suggested = today.year() == yearValue ? today : base::Date::fromYmd(yearValue, 12, 31);
        ui::Msg("Campo Data",
                "Data " + base::Dtoc(date) + " NON CONGRUENTE;" + "con l'anno del documento (" + year + ").;;" +
                    "Suggerisco la data del " + base::Dtoc(suggested) + ".",
                "K", "!");
        // The suggestion goes into the record and the active get is reloaded, so the field that
        // keeps the focus already shows it.
        w.fieldPut(p.dateField, Value(suggested));
        if (const get::GetPtr g = get::GETACTIVE()) g->updateBuffer();
        return false;
    }
    // An empty old_dat_fat switches this check off, and a date equal to it passes. Either answer
    // accepts the field: only "N" changes the date.
    if (!ctx.old_dat_fat.empty() && date < ctx.old_dat_fat) {
        const std::string answer =
            ui::Msg("Campo Data",
                    "Data " + base::Dtoc(date) + " NON CORRETTA;" + "poiche' antecedente alla fattura precedente.;" +
                        "Mantieni comunque la tua data (SI);o ti suggerisco la prima utile (NO)?",
                    "SN", "!");
        if (answer == "N") {
            w.fieldPut(p.dateField, Value(ctx.old_dat_fat));
            if (const get::GetPtr g = get::GETACTIVE()) g->updateBuffer();
        }
    }
    return true;
}

// The rate of the currency `code` a document takes: 1 for none (the euro)
// or one not on file; none, told, for one on file without a rate, which the
// document refuses rather than count at par.
std::optional<double> currencyTaken(const std::string& code) {
    // A blank code needs no seek and counts at 1.
    if (base::Trim(code).empty()) return 1.0;
    double rate = 0;
    if (!withRecord("VALUTE", base::Padr(code, 3), [&](table::WorkArea& v) { rate = v.fieldGet("CAMBIO").number(); }))
        return 1.0;
    // Only a rate above 0 is taken; 0 or a negative one goes on to the message and the empty
    // result, which callers must tell apart from a rate.
    if (rate > 0) return rate;
    const std::string where = masters::keeperPath("VALUTE");
    ui::Msg("Valuta",
            "La valuta " + base::Trim(code) + " non ha un cambio:;il documento non puo' usarla." +
                (where.empty() ? std::string() : ";Il cambio si imposta in " + where + "."),
            "K", "!");
    return std::nullopt;
}

// "cli": the customer's block, asked for when the header names another one.
bool customerRule(table::WorkArea& w, const DocumentProfile& p, bool& refresh) {
    const CustomerTake take = customerTake(w, "ragione sociale,;banca, pagamento, spese, esenzioni");
    // customerTake has already put the old code back by now, so refusing leaves nothing to undo
    // here.
    if (take == CustomerTake::Refused) return false;
    if (take == CustomerTake::Keep) return true;
    const std::string party = text(w, "TIPO") + text(w, "CODICE");
    // The currency is tested after the copy, because COD_VAL then holds the new customer's code.
    // Blanking it leaves a currency that currencyTaken counts at 1.
    if (copyCustomerBlock(w, party)) {
        refresh = true;
        // The customer's currency, when it has no rate, is not the document's.
        if (!currencyTaken(text(w, "COD_VAL"))) put(w, "COD_VAL", Value(blanks(w, "COD_VAL")));
    }
    // refresh is set here only by a successful copy, so a customer who is not on file leaves the
    // destination and carrier fields as they were.
    if (refresh && p.shippingBlock)
        withRecord("Q_CLIENT", base::Padr(party, 9), [&](table::WorkArea& c) {
            for (const char* f : {"DESTINA", "DESINDI", "DESPRES", "DESLOCA", "DESPROV", "VETTORE", "VETTOR2",
                                  "VETTOR3", "COD_VET", "RESA"})
                if (has(c, f)) put(w, f, c.fieldGet(f));
        });
    return true;
}

// "vet": the carrier's name and address lines, on a header without a carrier name.
bool carrierRule(table::WorkArea& w, bool& refresh) {
    // A carrier name already in the header is kept, even when COD_VET now names another carrier;
    // blanking the name lets the lines be filled again. No outcome of this rule refuses the field.
    if (!has(w, "VETTORE") || !base::Trim(text(w, "VETTORE")).empty()) return true;
    withRecord("VETTORI", text(w, "COD_VET"), [&](table::WorkArea& v) {
        put(w, "VETTORE", v.fieldGet("DESCRIZ"));
        put(w, "VETTOR2", v.fieldGet("VETTOR2"));
        put(w, "VETTOR3", v.fieldGet("VETTOR3"));
        refresh = true;
    });
    return true;
}

bool causalRule(table::WorkArea& w, const DocumentProfile& p, DocumentContext& ctx, bool& refresh) {
    // The lookup runs first, and the header is selected again after it so that the rest does not
    // depend on the area the lookup leaves current.
    ui::PostMatch(nullptr, true, true);
    table::select(w.alias());
    const get::GetPtr g = get::GETACTIVE();
    // Merely passing through the field must not overwrite the causal text or ask for the
    // percentages again.
    if (!g || !ui::fieldChanged(*g)) return true;
    const Value code = g->varGet();
    std::string description, ritesn, journal;
    // The values are copied out inside the callback, because the caller's area is current again
    // once withRecord returns. A causal not found changes nothing and is accepted.
    if (!withRecord("Q_CAUVEN", code.isText() ? base::Padr(code.text(), 2) : std::string(), [&](table::WorkArea& c) {
            description = c.fieldGet("DES_VEN").text();
            ritesn = c.fieldGet("RITESN").text();
            journal = c.fieldGet("COD_CAU").text();
        }))
        return true;
    put(w, p.causalTextField.c_str(), Value(description));
    ctx.cod_cau = journal;
    if (!has(w, "RITEPERC")) {
        // a kind without withholding
    } else if (ritesn == "S") {
        // The causal text is written before this form opens, so Esc brings back the old
        // percentages but keeps the new text, and the causal stays accepted.
        formKeeping(w, "% ritenuta d'acconto", 8, 35,
                    {RecordInput::at(1, "% Ritenuta", 20, "RITEPERC", "@K 99.99", RecordInput::Kind::Spin),
                     RecordInput::at(3, "% Contributo integr.", 20, "CONTRPERC", "@K 99.99", RecordInput::Kind::Spin)});
    } else {
        put(w, "RITEPERC", Value(0.0));
        put(w, "CONTRPERC", Value(0.0));
    }
    // Drawn after the percentages are typed or zeroed, so that the totals take the new ones.
    screenTotals(p, ctx, false);
    refresh = true;
    return true;
}

// "ant", "spe", "ese": the flag's pick list and, for "S", its form.
bool flagRule(table::WorkArea& w, const DocumentProfile& p, DocumentContext& ctx, const std::string& key) {
    bool result = ui::CmdList({" ", "N", "S"});
    table::select(w.alias());
    const get::GetPtr g = get::GETACTIVE();
    // Until the field is really being left, no form may open and no amount may be cleared.
    if (!g || g->exitState == get::GE_NOEXIT) return true;
    // An unchanged field left by a jump stops here. One left by a key goes on, so the clerk can
    // reopen the amounts behind an "S" that was already there.
    if (!ui::fieldChanged(*g) && g->exitState == get::GE_JUMP) return true;
    const Value v = g->varGet();
    const bool yes = v.isText() && v.text() == "S";
    if (key == "ant") {
        if (!yes) put(w, "ANTICIPO", Value(0.0));
        else if (!formKeeping(w, "Anticipo", 8, 60,
                              {RecordInput::at(2, "Anticipo Data Fattura", 26, "ANTICIPO", "@S 999999999.99")}))
            result = false;
    } else if (key == "spe") {
        // Clearing the amounts together with their accounts keeps charges from staying in the
        // totals behind a flag that no longer says "S".
        if (!yes) {
            put(w, "SPESEBA", Value(0.0));
            put(w, "CODICESB", Value(blanks(w, "CODICESB")));
            put(w, "SPESETR", Value(0.0));
            put(w, "CODICEST", Value(blanks(w, "CODICEST")));
        } else if (!formKeeping(w, "Spese", 15, 78,
                                {RecordInput::at(2, "Spese singola rimessa", 26, "SPESEBA", "@K 9999999.99"),
                                 accountInput(4, "CODICESB"),
                                 RecordInput::at(6, "Spese Trasporto", 26, "SPESETR", "@K 9999999.99"),
                                 accountInput(8, "CODICEST")})) {
            result = false;
        }
    } else {
        // This branch changes text lines, not amounts, and both its ways out return before
        // screenTotals.
        if (!yes) {
            for (const char* f : {"ESE1", "ESE2", "ESE3"}) put(w, f, Value(blanks(w, f)));
            return true;
        }
        if (!formKeeping(w, "Esenzione", 10, 78,
                         {RecordInput::at(1, "Esente", 14, "ESE1"), RecordInput::at(3, "", 0, "ESE2").column(15),
                          RecordInput::at(5, "", 0, "ESE3").column(15)}))
            result = false;
        return result;
    }
    screenTotals(p, ctx, false);
    return result;
}

} // namespace

// `read` runs while the sought table is current and stands on the record; whatever is needed later
// must be copied out there, as `keep` restores the area on return. The key has to be as wide as
// the tag expects, which is why callers pad it.
bool withRecord(const char* alias, const std::string& key, const std::function<void(table::WorkArea&)>& read) {
    table::KeepArea keep;
    bool found = false;
    if (ui::GSelect(alias)) {
        table::WorkArea& t = *table::current();
        found = t.seekIn(1, Value(key), false);
        if (found) read(t);
    }
    return found;
}

// The field holds the code alone, while the party check wants the type in front: code "00000123"
// is checked as "P00000123". The callback takes the last get of the list, so it relies on running
// right after this input's own get was added.
RecordInput accountInput(int row, const char* field, int labelEnd) {
    RecordInput in = RecordInput::at(row, "Conto Contabile", labelEnd, field, "@K!", RecordInput::Kind::Lookup);
    const std::string name = field;
    in.then([name](get::GetList& list) {
        get::Get& g = *list.back();
        window::StaticText* label = ui::Descriz_cli(Value("P" + g.varGet().text()));
        g.postBlock = [label](get::Get& self) { return ui::partyValid(Value("P" + self.varGet().text()), label); };
    });
    return in;
}

// The order of the tests matters: a header without a name copies without asking, and the question
// comes only for a code that was changed in the active CODICE field and belongs to a customer on
// file.
CustomerTake customerTake(table::WorkArea& w, std::string_view block) {
    if (base::Trim(text(w, "RAG_SOC")).empty()) return CustomerTake::Copy;
    const get::GetPtr g = get::GETACTIVE();
    if (!g || base::Upper(g->name()) != "CODICE" || !ui::fieldChanged(*g)) return CustomerTake::Keep;
    const std::string codice = text(w, "CODICE");
    const Value before = g->original();
    // A code typed over and then typed back counts as changed, but equals the original and must
    // not raise the question.
    if (before.isText() && before.text() == codice) return CustomerTake::Keep;
    std::string name;
    if (!withRecord("Q_CLIENT", text(w, "TIPO") + codice,
                    [&](table::WorkArea& c) { name = c.fieldGet("RAG_SOC").text(); }))
        return CustomerTake::Keep;
    const std::string answer =
        ui::Msg("Codice Cliente",
                "Il codice " + base::Trim(codice) + " e' del cliente " + base::Trim(name) + ",;" +
                    "ma il documento riporta i dati di " + base::Trim(text(w, "RAG_SOC")) + ".;;" +
                    "Riporto i dati del nuovo cliente (" + std::string(block) + ")?",
                "SN", "?");
    if (answer == "S") return CustomerTake::Copy;
    // CODICE is the only field to put back, since nothing of the new customer has been copied at
    // this point.
    w.fieldPut("CODICE", before);
    g->updateBuffer();
    return CustomerTake::Refused;
}

bool copyCustomerBlock(table::WorkArea& w, const std::string& party) {
    return withRecord("Q_CLIENT", base::Padr(party, 9), [&](table::WorkArea& c) {
        put(w, "RAG_SOC", c.fieldGet("RAG_SOC"));
        put(w, "COD_CCP", c.fieldGet("COD_CCP"));
        put(w, "BANAPPO", c.fieldGet("BANCA"));
        put(w, "COD_PAG", c.fieldGet("COD_PAG"));
        put(w, "COD_VAL", c.fieldGet("COD_VAL"));
        put(w, "COD_AGE", c.fieldGet("COD_AGE"));
        put(w, "SPESE", c.fieldGet("SPESE"));
        put(w, "CODICESB", c.fieldGet("CODICESB"));
        put(w, "CODICEST", c.fieldGet("CODICEST"));
        // The flag is read back from the header just written: on a header without SPESE it reads
        // as empty, and the amounts become 0 whatever the customer has.
        const bool charges = text(w, "SPESE") == "S";
        put(w, "SPESEBA", Value(charges ? c.fieldGet("SPESEBA").number() : 0.0));
        put(w, "SPESETR", Value(charges ? c.fieldGet("SPESETR").number() : 0.0));
        put(w, "ESE", c.fieldGet("ESE"));
        const bool exempt = text(w, "ESE") == "S";
        // A customer who is not exempt gets blanks, so that the previous customer's exemption
        // lines do not stay.
        for (const char* f : {"ESE1", "ESE2", "ESE3"}) put(w, f, exempt ? c.fieldGet(f) : Value(blanks(w, f)));
    });
}

bool partyCodeValid(table::WorkArea& header) {
    const get::GetPtr g = get::GETACTIVE();
    if (!g || base::Upper(g->name()) != "CODICE") return true;
    // The check can open the party list, so the header is selected again before its answer is
    // returned.
    const bool valid = ui::partyValid(Value(text(header, "TIPO") + text(header, "CODICE")), nullptr);
    table::select(header.alias());
    return valid;
}

bool headerValid(const DocumentProfile& p, DocumentContext& ctx, std::string_view cCosa, const get::GetList* oldList) {
    const std::string key = base::Lower(cCosa);
    table::WorkArea* w = table::area(p.header);
    if (!w) return true;
    table::KeepArea keep;
    table::select(p.header);
    bool result = true, refresh = false;
    if (key == "val") {
        // Stands before the test of mayChange because it only reads the header. Without a usable
        // rate ctx.cambio keeps its former value and the field is refused.
        const std::optional<double> rate = currencyTaken(text(*w, "COD_VAL"));
        if (rate) ctx.cambio = *rate;
        result = rate.has_value();
    } else if (!mayChange()) {
        // a read-only user's header is only shown
    } else if (key == "data") {
        result = dateRule(*w, p, ctx);
    } else if (key == "cli") {
        // The order counts: customerRule runs only after the code has passed, so a refused code
        // copies no block.
        result = partyCodeValid(*w) && customerRule(*w, p, refresh);
    } else if (key == "vet") {
        result = carrierRule(*w, refresh);
    } else if (key == "cau") {
        result = causalRule(*w, p, ctx, refresh);
    } else if (key == "ccp") {
        std::string description;
        // An account on file replaces the bank text even when one was already there; an unknown
        // account leaves it and is still accepted.
        if (withRecord("CCPCO", base::Padr(text(*w, "COD_CCP"), 5),
                       [&](table::WorkArea& c) { description = c.fieldGet("DES_CCP").text(); })) {
            put(*w, "BANAPPO", Value(description));
            refresh = true;
        }
    } else if (key == "ant" || key == "spe" || key == "ese") {
        result = flagRule(*w, p, ctx, key);
    }
    if (refresh) redisplay(oldList);
    return result;
}

} // namespace documents
