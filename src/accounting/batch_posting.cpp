#include "accounting/batch_posting.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounting/journal_print.hpp"
#include "documents/context.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "accounting/invoice_journal.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace accounting {
namespace {

using base::Value;

constexpr int kByDocumentRow = 3;  // Q_IVAK3  ANNOFAT + NDOCUME + STR(ITEMSCAD,3,0)

// The form's defaults from the journal's last invoice entry: its year, the
// number after its document number, the widest number.
void declareDefaults(macro::PrivateScope& scope) {
    std::string year = "    ", from = "000001";
    if (ui::GSelect("Q_IVA")) {
        table::WorkArea& iva = *table::current();
        iva.setOrder(kByDocumentRow);
        iva.goBottom();
        if (!iva.eof()) {
            year = table::fieldText(iva, "ANN_IVA");
            from = base::StrZero(static_cast<long long>(base::Val(table::fieldText(iva, "NDOCUME"))) + 1, 6);
        }
        iva.setOrder(1);
    }
    std::string contas;
    if (ui::GSelect("Q_TABE01")) {
        table::WorkArea& c = *table::current();
        c.goTop();
        if (!c.eof()) contas = table::fieldText(c, "CONTAS");
    }
    scope.declare("annofat", Value(year));
    scope.declare("num_fat1", Value(from));
    scope.declare("num_fat2", Value(std::string(6, '9')));
    scope.declare("datac", Value(workingDate()));
    scope.declare("contas", Value(contas));
}

// The invoice being walked, on the last text row of the wait cue.
void showProgress(const std::string& year, const std::string& number) {
    window::Form* f = ui::topForm();
    if (!f) return;
    window::Window* old = window::SetAppWindow(f);
    ui::GSay(f->rows() - 1, 1, year + " " + number);
    window::SetAppWindow(old);
}

// How an invoice is posted: not at all (nothing), as an invoice or as a
// credit note, with the revenue account of its sales causal.
struct Posting {
    bool creditNote = false;
    std::string cod_cau, codicec;
};
// Why registration date `datac` may not hold the entry of an invoice of
// `dat_fat` (empty: it may): a date before the invoice's, or in another
// month, whose settlement would count the invoice's VAT.
std::string dateRefused(base::Date datac, base::Date dat_fat) {
    if (datac.empty() || dat_fat.empty()) return {};
    if (datac < dat_fat)
        return "data di registrazione " + base::Dtoc(datac) + " anteriore alla fattura del " + base::Dtoc(dat_fat);
    if (datac.year() != dat_fat.year() || datac.month() != dat_fat.month())
        return "data di registrazione " + base::Dtoc(datac) + " in un altro periodo IVA della fattura del " +
               base::Dtoc(dat_fat);
    return {};
}

// How invoice `key` is posted on `datac`; none, with `why` saying so, when
// it is not.
std::optional<Posting> postingOf(const std::string& key, base::Date datac, std::string& why) {
    why = "testata non trovata";
    if (!ui::GSelect("Q_FATTUR")) return std::nullopt;
    table::WorkArea& h = *table::current();
    h.setOrder(1);
    if (!h.seek(Value(key), false)) return std::nullopt;
    why = dateRefused(datac, h.fieldGet("DAT_FAT").date());
    if (!why.empty()) return std::nullopt;
    const std::string cod_ven = table::fieldText(h, "COD_VEN");
    if (base::Trim(cod_ven).empty()) {
        why = "senza causale di vendita";
        return std::nullopt;
    }
    why = "causale di vendita " + base::Trim(cod_ven) + " non in archivio";
    if (!ui::GSelect("Q_CAUVEN")) return std::nullopt;
    table::WorkArea& c = *table::current();
    if (!c.seekIn(1, Value(cod_ven), false)) return std::nullopt;
    const std::string cod_cau = table::fieldText(c, "COD_CAU");
    why = "la causale di vendita " + base::Trim(cod_ven) + " non porta a una causale contabile 01 o 02";
    if (cod_cau != "01" && cod_cau != "02") return std::nullopt;
    Posting p;
    p.creditNote = cod_ven == "NC" || cod_cau == "02";
    p.cod_cau = p.creditNote ? "02" : "01";
    p.codicec = table::fieldText(c, "CODICE");
    return p;
}

// Stamps the priced rows of invoice `key` (Q_RIFATT on its first row; past
// its last row on return), whole or not at all: every priced row is locked
// before one is stamped. The record of the first row stamped, 0 for none;
// nothing, with no row changed, when a row lock was refused.
std::optional<std::uint32_t> stampRows(table::WorkArea& rows, const std::string& key, const Posting& p) {
    std::vector<std::uint32_t> priced;
    for (; !rows.eof() && table::fieldText(rows, "ANNOFAT") + table::fieldText(rows, "NUM_FAT") == key; rows.skip(1))
        if (rows.fieldGet("PREZZO").number() != 0) priced.push_back(rows.recNo());
    const std::uint32_t past = rows.eof() ? 0 : rows.recNo();
    std::vector<std::uint32_t> taken;
    bool all = true;
    for (std::uint32_t rec : priced) {
        rows.goTo(rec);
        if (!ui::NetFunz("RLOCK")) {
            all = false;
            break;
        }
        taken.push_back(rec);
    }
    if (all)
        for (std::uint32_t rec : priced) {
            rows.goTo(rec);
            rows.fieldPut("TIPOC", Value(std::string("P")));
            rows.fieldPut("CODICEC", Value(p.codicec));
            rows.fieldPut("GIACON", Value(std::string("S")));
            rows.fieldPut("COD_CAU", Value(p.cod_cau));
            rows.commit();
        }
    for (std::uint32_t rec : taken) rows.unlock(rec);
    if (past) {
        rows.goTo(past);
    } else {
        rows.goBottom();
        rows.skip(1);
    }
    if (!all) return std::nullopt;
    return priced.empty() ? 0 : priced.front();
}

// What a walk did: the invoices posted, those left out with why, and the
// number of the invoice at which it stopped (a row lock refused: that
// invoice untouched), empty when it went through.
struct Walk {
    int posted = 0;
    std::vector<std::string> skipped;  // "YYYY/NNNNNN: why"
    std::vector<std::string> dues;     // the collections left out: "YYYY/NNNNNN rata ...: why"
    std::string stopped;
};

// The walk over the invoices of `year` from `from` to `to`.
Walk postInvoices(const std::string& year, const std::string& from, const std::string& to, base::Date datac,
                  bool collections) {
    Walk walk;
    if (!ui::GSelect("Q_RIFATT")) return walk;
    table::WorkArea& rows = *table::current();
    rows.setOrder(1);
    rows.seek(Value(year + from), true);
    while (!rows.eof() && table::fieldText(rows, "ANNOFAT") == year && table::fieldText(rows, "NUM_FAT") <= to) {
        documents::DocumentContext ctx;
        ctx.annofat = year;
        ctx.num_fat = table::fieldText(rows, "NUM_FAT");
        const std::string key = ctx.key();
        showProgress(year, ctx.num_fat);
        std::string why;
        const std::optional<Posting> p = postingOf(key, datac, why);
        ui::GSelect("Q_RIFATT");
        if (!p) {
            walk.skipped.push_back(base::Trim(year) + "/" + ctx.num_fat + ": " + why);
            while (!rows.eof() && table::fieldText(rows, "ANNOFAT") + table::fieldText(rows, "NUM_FAT") == key)
                rows.skip(1);
            continue;
        }
        const std::optional<std::uint32_t> stamped = stampRows(rows, key, *p);
        if (!stamped) {
            walk.stopped = ctx.num_fat;
            return walk;
        }
        if (!*stamped) {
            walk.skipped.push_back(base::Trim(year) + "/" + ctx.num_fat + ": nessuna riga con prezzo");
            continue;
        }
        ++walk.posted;
        const std::uint32_t next = rows.eof() ? 0 : rows.recNo();
        rows.goTo(*stamped);
        pr41_pp2(ctx, nullptr, {datac, p->creditNote});
        if (collections && !p->creditNote) {
            std::string codice, cod_ccp;
            base::Date dat_fat;
            if (table::WorkArea* h = table::area("Q_FATTUR"); h && h->seekIn(1, Value(key), false)) {
                codice = table::fieldText(*h, "CODICE");
                dat_fat = h->fieldGet("DAT_FAT").date();
                cod_ccp = table::fieldText(*h, "COD_CCP");
            }
            for (const std::string& due : pr41_scc({year, ctx.num_fat, codice, dat_fat, datac, cod_ccp}))
                walk.dues.push_back(base::Trim(year) + "/" + ctx.num_fat + " " + due);
        }
        ui::GSelect("Q_RIFATT");
        rows.setOrder(1);
        if (next) {
            rows.goTo(next);
        } else {
            rows.goBottom();
            rows.skip(1);
        }
    }
    return walk;
}

// The closing word of a walk that went through and left invoices or
// collections out: how many were posted and which were left out, and why
// (the first ten of each by number).
std::string walkReport(const Walk& walk) {
    constexpr std::size_t kListed = 10;
    std::string text =
        walk.posted == 1 ? "Contabilizzata 1 fattura." : "Contabilizzate " + std::to_string(walk.posted) + " fatture.";
    const auto list = [&](const std::vector<std::string>& lines) {
        for (std::size_t i = 0; i < lines.size() && i < kListed; ++i) text += ";" + lines[i];
        if (lines.size() > kListed) text += ";... e altre " + std::to_string(lines.size() - kListed);
    };
    if (!walk.skipped.empty()) {
        text += ";;" + std::string(walk.skipped.size() == 1 ? "Non contabilizzata 1 fattura:"
                                                          : "Non contabilizzate " +
                                                                std::to_string(walk.skipped.size()) + " fatture:");
        list(walk.skipped);
    }
    if (!walk.dues.empty()) {
        text += ";;Incassi non contabilizzati:";
        list(walk.dues);
    }
    return text;
}

} // namespace

bool pr394() {
    macro::RunningProgram running("pr394");
    macro::PrivateScope scope;
    declareDefaults(scope);
    ui::GSelect("Q_FATTUR");
    table::current()->goTop();
    ui::GForm("Contabilizzazione Fatture", 12, 60, "L");
    for (;;) {
        const int key = readDialog(
            [](get::GetList& list) {
                dialogField(list, 2, 12, "Anno", "annofat", "9999", "...");
                dialogField(list, 4, 12, "Da numero", "num_fat1", "@K 999999", nullptr, padded());
                dialogField(list, 4, 37, "A numero", "num_fat2", "@K 999999", nullptr, padded());
                dialogField(list, 6, 37, "Data Reg.Contab.", "datac", "", "date");
            },
            {"esci", "ok", "match"});
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN || textVar("num_fat2") < textVar("num_fat1")) continue;
        ui::ElincON();
        const Walk walk = postInvoices(textVar("annofat"), textVar("num_fat1"), textVar("num_fat2"),
                                       dateVar("datac"), textVar("contas") == "S");
        const std::string& stopped = walk.stopped;
        ui::Elincoff();
        if (stopped.empty()) {
            // A walk that posted all it met closes without a word.
            if (!walk.skipped.empty() || !walk.dues.empty()) ui::Msg("Contabilizzazione Fatture", walkReport(walk), "K", "!");
        } else
            ui::Msg("Contabilizzazione Fatture",
                    "Contabilizzazione interrotta alla fattura " + base::Trim(textVar("annofat")) + "/" + stopped +
                        ":;una sua riga e' in uso presso un'altra postazione.;;Quella fattura e le seguenti NON sono "
                        "state contabilizzate.",
                    "K", "!");
        break;
    }
    ui::GForm();
    return true;
}

} // namespace accounting
