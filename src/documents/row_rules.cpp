#include "documents/row_rules.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "documents/context.hpp"
#include "documents/document_rows.hpp"
#include "documents/profile.hpp"
#include "documents/record_form.hpp"
#include "documents/row_helpers.hpp"
#include "documents/totals.hpp"
#include "masters/article.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/cmd_list.hpp"
#include "ui/gread.hpp"
#include "ui/lookup.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace documents {
namespace {

using base::Value;
using masters::RecordInput;

bool blank(const Value& v) { return v.isText() ? base::Trim(v.text()).empty() : v.isNil(); }

// What the completion reads of the customer and of its price-list entry.
struct Customer {
    RowPrice discounts;
    std::string cod_iva;
    std::string cod_val;  // the currency its price list is kept in
};

Customer customerOf(const std::string& party) {
    Customer c;
    table::KeepArea keep;
    if (ui::GSelect("Q_CLIENT")) {
        table::WorkArea& t = *table::current();
        if (t.seekIn(1, Value(base::Padr(party, 9)), false)) {
            c.discounts = {0, t.fieldGet("SCONTO").number(), t.fieldGet("SCONTO1").number(),
                           t.fieldGet("SCONTO2").number()};
            c.cod_iva = t.fieldGet("COD_IVA").text();
            if (t.fieldPos("COD_VAL") > 0) c.cod_val = t.fieldGet("COD_VAL").text();
        }
    }
    return c;
}

// The customer's price-list row of the article; its price with VAT into *withVat.
RowPrice priceListOf(const std::string& party, const std::string& cod_art, double* withVat = nullptr) {
    RowPrice r;
    table::KeepArea keep;
    if (ui::GSelect("LISTINI")) {
        table::WorkArea& t = *table::current();
        if (t.seekIn(1, Value(base::Padr(party, 9) + base::Padr(cod_art, masters::kArticleCodeWidth)), false))
        {
            r = {t.fieldGet("PREZZO").number(), t.fieldGet("SCONTO").number(), t.fieldGet("SCONTO1").number(),
                 t.fieldGet("SCONTO2").number()};
            if (withVat) *withVat = t.fieldGet("PREZZOI").number();
        }
    }
    return r;
}

std::string partyOf(const DocumentProfile& p) {
    const table::WorkArea* h = table::area(p.header);
    if (!h) return std::string();
    const std::string tipo = p.rowPartyType.empty() ? h->fieldGet("TIPO").text() : p.rowPartyType;
    return tipo + h->fieldGet("CODICE").text();
}

void minimumCheck(const DocumentProfile& p) {
    if (p.minimumCheck) prcomm_minfatt();
}

void completeArticle(table::WorkArea& w, const DocumentProfile& p) {
    const std::string party = partyOf(p);
    const std::string code = w.fieldGet("COD_ART").text();
    const std::optional<masters::Article> a = masters::readArticle(code);
    const Customer customer = customerOf(party);
    const bool sales = p.pricing == RowPricing::Sales;
    double listWithVat = 0;
    const RowPrice list = sales ? priceListOf(party, code, &listWithVat) : RowPrice{};
    table::select(w.alias());
    const masters::Article none;
    const masters::Article& art = a ? *a : none;
    w.fieldPut("DESCRIZ", Value(art.descriz));
    w.fieldPut("DESCRI2", Value(art.descri2));
    if (!p.rowUnitKept || blank(w.fieldGet("UNIMIS"))) w.fieldPut("UNIMIS", Value(art.unimis));
    putIfPresent(w, "PROVVIG", Value(art.provvi));
    if (w.fieldGet("PREZZO").number() == 0) {
        RowPrice r = sales ? rowPrice({list, customer.discounts, {art.prezzo, art.sconto, art.sconto1, art.sconto2}})
                           : rowPrice({{}, customer.discounts, {art.costo, art.sconto3, art.sconto4, art.sconto5}});
        // Rows priced with VAT take the prices with VAT of the same sources.
        if (p.rowPricesWithVat) r.prezzo = list.prezzo != 0 ? listWithVat : art.prezzoi;
        // The article's price and cost are in euro, the party's list in its
        // currency: either enters the row in the row's currency.
        const std::string from = list.prezzo != 0 ? customer.cod_val : std::string();
        w.fieldPut("PREZZO", priceIntoRow(r.prezzo, from, RowCurrency::of(table::area(p.header), w)));
        w.fieldPut("SCONTO", r.sconto);
        w.fieldPut("SCONTO1", r.sconto1);
        w.fieldPut("SCONTO2", r.sconto2);
    }
    if (blank(w.fieldGet("COD_IVA"))) w.fieldPut("COD_IVA", Value(rowVatCode(customer.cod_iva, art.cod_iva)));
    minimumCheck(p);
}

// The row's revenue account and journal causal, in a small form.
void accountingForm(table::WorkArea& w) {
    const std::string alias = w.alias();
    const Value snapshot = ui::SaveRecord();
    w.fieldPut("TIPOC", Value(std::string("P")));
    w.fieldPut("GIACON", Value(std::string("S")));
    if (blank(w.fieldGet("CODICEC"))) {
        const std::optional<masters::Article> a = masters::readArticle(w.fieldGet("COD_ART").text());
        table::select(alias);
        w.fieldPut("CODICEC", Value(a ? a->codicep : std::string()));
    }
    if (blank(w.fieldGet("COD_CAU"))) w.fieldPut("COD_CAU", Value(std::string("01")));

    RecordInput account =
        RecordInput::at(2, "Codice Piano dei Conti", 25, "CODICEC", "@K!", RecordInput::Kind::Lookup);
    account.then([](get::GetList& l) {
        get::Get& g = *l.back();
        window::StaticText* oTemp = ui::Descriz_cli(Value("P" + g.varGet().text()));
        g.postBlock = [oTemp](get::Get& self) { return ui::partyValid(Value("P" + self.varGet().text()), oTemp); };
    });
    RecordInput causal = RecordInput::at(4, "Causale Contabile", 25, "COD_CAU", "@K!", RecordInput::Kind::Lookup);
    causal.then([](get::GetList& l) { ui::Descriz(l, "DES_CAU", 20, true, true); });
    const int key = recordForm(alias, "Contabilizzazione Riga", 10, 65, "C", {account, causal});
    if (escaped(key)) ui::RestRecord(snapshot);
}

} // namespace

RowCurrency RowCurrency::of(const table::WorkArea* header, const table::WorkArea& row) {
    RowCurrency c;
    if (header && header->fieldPos("COD_VAL") > 0) c.currency = currencyCode(header->fieldGet("COD_VAL").text());
    if (row.fieldPos("CAMBIO") > 0) c.rate = row.fieldGet("CAMBIO").number();
    if (c.rate == 0) c.rate = 1;
    if (const int at = row.fieldPos("PREZZO"); at > 0) c.decimals = row.field(at).decimals;
    return c;
}

std::string currencyCode(const std::string& cod_val) {
    const std::string c = base::Upper(base::Alltrim(cod_val));
    return c == "EUR" ? std::string() : c;
}

double priceIntoRow(double price, const std::string& priceCurrency, const RowCurrency& row) {
    const std::string from = currencyCode(priceCurrency);
    if (from == row.currency) return price;
    const double euro = from.empty() ? price : inEuro(price, currencyRate(from));
    if (row.rate == 1) return base::Round(euro, row.decimals);
    const std::int64_t wanted = cents(euro);
    const double step = std::pow(10.0, -row.decimals);
    const double first = base::Round(euro / row.rate, row.decimals);
    // The rounding to the row's decimals may move the euro figure by a cent
    // at a rate above 1: the nearest figure that gives it back.
    for (int k = 0; k < 50; ++k)
        for (const double p : {first + k * step, first - k * step}) {
            const double candidate = base::Round(p, row.decimals);
            if (cents(inEuro(candidate, row.rate)) == wanted) return candidate;
        }
    return first;
}

RowPrice rowPrice(const PriceSources& s) {
    if (s.list.prezzo != 0) return s.list;
    if (s.customer.sconto != 0) return {s.article.prezzo, s.customer.sconto, s.customer.sconto1, s.customer.sconto2};
    return s.article;
}

std::string rowVatCode(const std::string& customer, const std::string& article) {
    return base::Trim(customer).empty() ? article : customer;
}

bool rowInsert(const DocumentProfile& p, const DocumentContext& ctx) {
    table::WorkArea* w = table::current();
    const table::WorkArea* h = table::area(p.header);
    if (!w || !h || !mayChange()) return true;
    w->fieldPut(p.yearField, h->fieldGet(p.yearField));
    w->fieldPut(p.numberField, h->fieldGet(p.numberField));
    w->fieldPut("TIPOREG", Value(std::string("A")));
    putIfPresent(*w, "CAMBIO", Value(ctx.cambio));
    if (h->fieldPos("STAG") > 0) putIfPresent(*w, "STAG", h->fieldGet("STAG"));
    return true;
}

bool rowValid(const DocumentProfile& p, const DocumentContext& ctx) {
    table::WorkArea* w = table::current();
    const get::GetPtr g = get::GETACTIVE();
    if (!w || !g) return true;
    // A purchase row's first discount may be a surcharge, as on the supplier
    // order it comes from.
    if (!rowDiscountAccepted(p.pricing == RowPricing::Purchase)) return false;
    if (!mayChange()) return true;
    const std::string column = base::Lower(g->name());
    bool totals = true, browse = false, result = true;
    const bool article = w->fieldGet("TIPOREG").text() == "A";
    if (column == "tiporeg") {
        result = ui::CmdList({"Articolo", "Commento"}) || !p.rowTypeRefusedOnEsc;
        table::select(w->alias());
        if (w->fieldGet("TIPOREG").text() != "A") putIfPresent(*w, "PROVVIG", Value(0.0));
    } else if (column == "cod_art") {
        if (p.completeArticleAfterF2 || event::LastAppEvent().code != event::K_F2) {
            if (article) completeArticle(*w, p);
            else putIfPresent(*w, "PROVVIG", Value(0.0));
            const table::WorkArea* h = table::area(p.header);
            if (p.rowAccounting && ctx.company.postsToAccounting() && h && h->fieldGet("COD_VEN").text() != "NC")
                accountingForm(*w);
            browse = true;
        }
    } else if (column == "descriz" || column == "unimis") {
        totals = false;
    } else if (column == "quantit") {
        minimumCheck(p);
    } else if (column == "prezzo") {
        minimumCheck(p);
        if (p.commentRowVat && ui::fieldChanged(*g) && w->fieldGet("TIPOREG").text() == "C") {
            if (w->fieldGet("PREZZO").number() != 0) {
                const Customer c = customerOf(partyOf(p));
                if (!base::Trim(c.cod_iva).empty()) w->fieldPut("COD_IVA", Value(c.cod_iva));
            } else {
                w->fieldPut("COD_IVA", Value(std::string(3, ' ')));
            }
        }
    } else if (column == "sconto") {
        // No first discount, none at all (a negative one, a surcharge, is
        // refused above where it may not be).
        if (w->fieldGet("SCONTO").number() == 0)
            for (const char* f : {"SCONTO", "SCONTO1", "SCONTO2"}) w->fieldPut(f, 0.0);
        browse = true;
    }
    table::select(w->alias());
    if (totals) screenTotals(p, ctx, false);
    if (browse && ctx.oFBrowse) ctx.oFBrowse->refreshAll();
    return result;
}

bool rowDelete(const DocumentProfile& p, const DocumentContext& ctx) {
    table::KeepArea keep;
    keep.position();
    screenTotals(p, ctx, false);
    return true;
}

} // namespace documents
