/*
 * Works out a document's amounts from its rows and header, then stores them in the header or draws
 * them in a band on the form. readTotalsRows and readTotalsHeader first copy table fields into
 * plain structs, sharing one VatRates, and computeTotals works on those copies without touching a
 * table. A ByCode profile is handed on to documentAmounts; the others round as their own fields
 * say. Both ways gather the rows first and add charges and contribution afterwards, since the
 * later steps start from the sums the earlier ones left.
 */
#include "documents/totals.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "documents/context.hpp"
#include "documents/profile.hpp"
#include "masters/company.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

// Negative decimals hand x back as it is, so a profile turns a rounding off without a branch at
// the call.
double roundTo(double x, int decimals) { return decimals < 0 ? x : base::Round(x, decimals); }

double numberOf(const table::WorkArea& w, int pos) { return pos > 0 ? w.fieldGet(pos).number() : 0.0; }
std::string textOf(const table::WorkArea& w, int pos) { return pos > 0 ? w.fieldGet(pos).text() : std::string(); }

// A record sought exactly on tag 1 of `alias` (opened shared when it is not
// open); the caller's work area is current again on return.
template <class F>
void withRecord(const char* alias, const std::string& key, F&& read) {
    // The area is put back when keep goes out of scope, after read has run, so read must copy what
    // it needs into the caller's variables. When the table cannot be selected or the key is not
    // found, read is not called and the caller's defaults stand.
    table::KeepArea keep;
    if (ui::GSelect(alias)) {
        table::WorkArea& t = *table::current();
        if (t.seekIn(1, Value(key), false)) read(t);
    }
}

// Adds `amount` to the first group of `rate` (a charge's VAT goes by rate),
// or opens a group of `code` for it, also for a rate of 0.
void joinGroupOfRate(std::vector<VatGroup>& groups, const std::string& code, double rate, double amount) {
    // The match is on the rate alone: a charge at 22 goes into the first group of rate 22 even
    // when its own code differs, and code matters just for a new group.
    for (VatGroup& g : groups)
        if (g.ali_iva == rate) {
            g.taxable += amount;
            return;
        }
    groups.push_back({code, rate, amount});
}

// Must run once the rows are gathered: Apart and EachApart round the sums already in t before
// adding to them. Grouped leaves ivaf alone, because computeTotals takes that VAT from the groups
// afterwards.
void addCharges(const RoundingProfile& p, const TotalsHeader& h, DocumentTotals& t) {
    if (p.charges == RoundingProfile::Charges::None) return;
    t.totspe = h.speseba * h.nrim / p.divisor;
    const double spesetr = h.spesetr / p.divisor;
    if (p.charges == RoundingProfile::Charges::Grouped) {
        // The charges are in the document's currency: in euro they join the groups.
        t.totspe = inEuro(t.totspe, h.cambio);
        t.spesetr = inEuro(spesetr, h.cambio);
        t.totf += t.totspe + t.spesetr;
        joinGroupOfRate(t.groups, h.codivac, h.aliivac, t.totspe);
        joinGroupOfRate(t.groups, h.codivat, h.aliivat, t.spesetr);
    } else if (p.charges == RoundingProfile::Charges::Apart) {
        t.spesetr = spesetr;
        // The two charges are rounded as one sum here, but separately under EachApart: charges of
        // 1.004 and 1.004 add 2.01 here and 2.00 there.
        t.totf = base::Round(t.totf, 2) + base::Round(t.totspe + spesetr, 2);
        t.ivaf = base::Round(t.ivaf, 2) + base::Round(vatUnrounded(t.totspe, h.aliivac) + vatUnrounded(spesetr, h.aliivat), 2);
    } else if (p.charges == RoundingProfile::Charges::EachApart) {
        // Amounts stored in lire: the divisor is their conversion.
        t.spesetr = spesetr;
        t.totf = base::Round(t.totf, 2) + base::Round(t.totspe, 2) + base::Round(spesetr, 2);
        t.ivaf = base::Round(t.ivaf, 2) + vatAt(t.totspe, h.aliivac) + vatAt(spesetr, h.aliivat);
    } else {
        t.spesetr = inEuro(h.spesetr, h.cambio);
        t.totf += inEuro(t.totspe + h.spesetr, h.cambio);
        t.ivaf += inEuro(vatUnrounded(t.totspe, h.aliivac), h.cambio);
        t.ivaf += inEuro(vatUnrounded(h.spesetr, h.aliivat), h.cambio);
    }
}

// The VAT of `groups` moved by a cent at a time so that, with their taxable,
// they make `takings` (documentAmounts, an invoice replacing a till receipt).
void meetTakings(std::vector<VatGroup>& groups, double takings) {
    // Counted in whole cents so that the test for 0 is exact. One group of 10.00 at 22 with VAT
    // 2.20, against takings of 12.21, leaves off at 1, and its VAT becomes 2.21.
    std::int64_t off = cents(takings);
    for (const VatGroup& g : groups) off -= cents(g.taxable) + cents(g.vat);
    if (off == 0) return;
    const double step = off > 0 ? 0.01 : -0.01;
    // How far a group's VAT would stand from its taxable x rate once moved.
    const auto after = [step](const VatGroup& g) { return g.vat + step - vatUnrounded(g.taxable, g.ali_iva); };
    std::vector<VatGroup*> fit;
    // A group of rate 0 has no VAT to move. The 1e-9 admits a distance of exactly one cent, which
    // binary fractions may put just above 0.01. fit points into groups, so groups must not grow
    // while it is in use.
    for (VatGroup& g : groups)
        if (g.ali_iva != 0 && std::abs(after(g)) <= kVatTolerance + 1e-9) fit.push_back(&g);
    // A group takes one cent at most, so when more cents are missing than groups fit, nothing is
    // changed rather than meeting the takings in part.
    if (static_cast<std::int64_t>(fit.size()) < std::llabs(off)) return;
    // The smallest distance after the move comes first, and equals keep the order of the groups.
    // With a step of 0.01, a VAT of 2.20 rounded from 2.204 (0.006 away once moved) goes before a
    // VAT of 1.10 that was exact (0.01 away).
    std::stable_sort(fit.begin(), fit.end(),
                     [&](const VatGroup* a, const VatGroup* b) { return std::abs(after(*a)) < std::abs(after(*b)); });
    for (std::int64_t k = 0; k < std::llabs(off); ++k) fit[static_cast<std::size_t>(k)]->vat = toCent(fit[static_cast<std::size_t>(k)]->vat + step);
}

std::string figure(double v) { return base::Alltrim(base::Transform(Value(v), "999,999,999.99")); }

void say(double row, double col, const std::string& text, int justy) {
    ui::SayStyle s;
    s.clr = 2;
    s.justy = justy;
    // If sys_font is missing or holds no text, the style keeps its default font.
    if (const Value* font = macro::findVariable("sys_font"); font && font->isText()) s.sfont = font->text();
    ui::GSay(row, col, Value(text), s);
}

} // namespace

// The product can fall just short of a whole number (0.29 * 100 gives 28.999999999999996), so it
// is rounded to an integer; cutting it would lose a cent.
std::int64_t cents(double amount) { return std::llround(base::Round(amount, 2) * 100); }

double toCent(double amount) { return static_cast<double>(cents(amount)) / 100; }

double inEuro(double amount, double rate) { return amount * (rate == 0 ? 1 : rate); }

double vatAt(double taxable, double rate) { return base::Round(vatUnrounded(taxable, rate), 2); }

double vatUnrounded(double taxable, double rate) { return taxable * rate / 100; }

// A total of 122 at 22 gives 100; at a rate of 0 the whole total is taxable.
double taxableIn(double total, double rate) { return total * 100 / (100 + rate); }

double tillTakings(const std::string& ord_op, double spesebo) {
    // The constant is ten characters long with its closing blank, so ord_op is brought to that
    // width before the comparison.
    return base::Padr(ord_op, 10) == kFromTillReceipt ? spesebo : 0;
}

double taxableOfTakings(double gross, double rate) {
    const double near = toCent(taxableIn(gross, rate));
    // Some totals cannot be split exactly. For 0.03 at 22, near is 0.02, which with its VAT makes
    // 0.02; 0.01 makes 0.01 and 0.03 makes 0.04, so near is returned and the VAT has to be taken
    // as the remainder, 0.01.
    for (const double t : {near, near - 0.01, near + 0.01})
        if (cents(t) + cents(vatAt(t, rate)) == cents(gross)) return toCent(t);
    return near;
}

bool withholdsContribution() {
    return base::Upper(base::Alltrim(masters::company().pa_cassa)) == "TC22";
}

// A row of 3 x 10.00 with discounts of 10 and 5 gives 30.00, less 3.00, less 1.35 (5 % of 27.00),
// so 25.65, and adds 4.35 to *discounts. That variable is added to, not reset, so one passed for
// row after row gathers the document's discounts.
double rowAmount(const RoundingProfile& p, const TotalsRow& r, double* discounts) {
    double amount = (r.quantit == 0 ? 1 : r.quantit) * r.prezzo;
    if (p.rowRate) amount = inEuro(amount, r.cambio);
    amount = roundTo(amount / p.divisor, p.rowDecimals);
    for (const double percent : {r.sconto, r.sconto1, r.sconto2}) {
        if (percent == 0) continue;
        const double d = roundTo(amount * percent / 100, p.discountDecimals);
        if (discounts) *discounts += d;
        amount -= d;
    }
    return amount;
}

DocumentTotals documentAmounts(const TotalsHeader& h, std::span<const TotalsRow> rows) {
    const RoundingProfile& p = kDocumentAmounts;
    DocumentTotals t;
    t.riteperc = h.riteperc;
    t.nrim = h.nrim;
    t.contrperc = h.contrperc;
    // A code keeps the rate it was first met with; a later rate for the same code is ignored. The
    // reference returned is valid until the next call that adds a group, since the vector may then
    // move its elements.
    const auto groupOf = [&](const std::string& code, double rate) -> VatGroup& {
        for (VatGroup& g : t.groups)
            if (g.cod_iva == code) return g;
        return t.groups.emplace_back(VatGroup{code, rate});
    };
    for (const TotalsRow& r : rows) {
        const double amount = rowAmount(p, r, &t.scotot);
        t.imptot = amount;
        t.amounts.push_back(amount);
        // These lists hold the rows' codes alone, while t.groups may gain further codes from the
        // charges.
        const auto at = std::find(t.acodiva.begin(), t.acodiva.end(), r.cod_iva);
        if (at == t.acodiva.end()) {
            t.acodiva.push_back(r.cod_iva);
            t.aimpiva.push_back(amount);
        } else {
            t.aimpiva[static_cast<std::size_t>(at - t.acodiva.begin())] += amount;
        }
        VatGroup& g = groupOf(r.cod_iva, r.ali_iva);
        g.taxable += amount;
        // Kept apart from taxable, which will also take charges and contribution, so that the main
        // supply is chosen on the rows alone.
        g.goods += amount;
        if (r.cod_iva != "E15") t.withheldBase += amount;
    }
    // The main supply: the rows' code of the largest amount (stamps aside), the
    // lowest code of equals, so that the order of the rows does not matter.
    const VatGroup* main = nullptr;
    for (const VatGroup& g : t.groups) {
        if (g.cod_iva == "E15" || g.goods == 0) continue;
        // Compared to the cent, so that sums equal on paper count as equal: 0.1 + 0.2 and 0.3
        // differ as doubles, and without the rounding that residue would decide instead of the
        // code.
        const double a = base::Round(g.goods, 2), b = main ? base::Round(main->goods, 2) : 0;
        if (!main || a > b || (a == b && g.cod_iva < main->cod_iva)) main = &g;
    }
    // Copied before any charge is added: main points into t.groups, and groupOf below may add a
    // group and leave that pointer dangling. With no main supply, the code is three blanks at rate
    // 0.
    const std::string mainCode = main ? main->cod_iva : std::string(3, ' ');
    const double mainRate = main ? main->ali_iva : 0;
    // The test is on the code, not the rate, so a customer's code with rate 0 is kept and does not
    // fall back to the main supply.
    const auto chargeCode = [&](const std::string& code, double rate) {
        return base::Trim(code).empty() ? std::pair{mainCode, mainRate} : std::pair{code, rate};
    };
    std::tie(t.codivac, t.aliivac) = chargeCode(h.codivac, h.aliivac);
    std::tie(t.codivat, t.aliivat) = chargeCode(h.codivat, h.aliivat);
    // Rounded before joining a group, so the charge shown is the figure its group contains.
    // Payment terms without instalments make the collection charge 0.
    t.totspe = base::Round(inEuro(h.speseba * h.nrim, h.cambio), 2);
    t.spesetr = base::Round(inEuro(h.spesetr, h.cambio), 2);
    // A charge of 0 is skipped so that it does not open an empty group for its code.
    if (t.totspe != 0) {
        VatGroup& g = groupOf(t.codivac, t.aliivac);
        g.taxable += t.totspe;
        g.charges += t.totspe;
    }
    if (t.spesetr != 0) {
        VatGroup& g = groupOf(t.codivat, t.aliivat);
        g.taxable += t.spesetr;
        g.charges += t.spesetr;
    }
    if (h.contrperc > 0) {
        // Summed before the contribution joins its group, so the contribution is not reckoned on
        // itself. Rows of 1000.00 and a charge of 20.00, all at 22, with 4 % give 40.80; the
        // taxable becomes 1060.80 and its VAT 233.38.
        double rated = 0;
        for (const VatGroup& g : t.groups)
            if (g.ali_iva != 0) rated += g.taxable;
        t.contr = base::Round(rated * h.contrperc / 100, 2);
        t.codcontr = mainCode;
        if (t.contr != 0) {
            VatGroup& g = groupOf(mainCode, mainRate);
            g.taxable += t.contr;
            g.contribution += t.contr;
        }
    }
    // The VAT is taken from the rounded taxable, so it can be worked out again from the figures
    // shown.
    for (VatGroup& g : t.groups) {
        g.taxable = base::Round(g.taxable, 2);
        g.vat = vatAt(g.taxable, g.ali_iva);
    }
    // Has to stand between the two loops: it adjusts the VAT just computed, and the sums below
    // must take up the moved cents.
    if (h.takings != 0) meetTakings(t.groups, h.takings);
    for (const VatGroup& g : t.groups) {
        t.ivaf += g.vat;
        if (g.ali_iva != 0) t.totf += g.taxable;
        else (g.cod_iva == "E15" ? t.tot99 : t.tot00) += g.taxable;
    }
    t.totf = base::Round(t.totf, 2);
    t.ivaf = base::Round(t.ivaf, 2);
    t.tot00 = base::Round(t.tot00, 2);
    t.tot99 = base::Round(t.tot99, 2);
    // The charges stay out of this base. With rows of 1000.00, a contribution of 40.00 and 20 %,
    // the withholding is 208.00 when the contribution is withheld and 200.00 when it is not.
    const double withheld = t.withheldBase + (h.contributionWithheld ? t.contr : 0);
    t.totrite = h.riteperc > 0 ? base::Round(withheld * h.riteperc / 100, 2) : 0;
    return t;
}

DocumentTotals computeTotals(const RoundingProfile& p, const TotalsHeader& h, std::span<const TotalsRow> rows) {
    // documentAmounts uses kDocumentAmounts itself, so the other fields of a ByCode profile passed
    // in have no effect.
    if (p.vat == RoundingProfile::Vat::ByCode) return documentAmounts(h, rows);
    DocumentTotals t;
    t.riteperc = h.riteperc;
    t.nrim = h.nrim;
    t.aliivac = h.aliivac;
    t.aliivat = h.aliivat;
    const bool byGroup = p.vat == RoundingProfile::Vat::ByGroup;
    for (const TotalsRow& r : rows) {
        const double amount = rowAmount(p, r, &t.scotot);
        t.imptot = amount;
        t.amounts.push_back(amount);
        if (p.withholding) t.totrite += roundTo(amount * h.riteperc / 100, p.withholdingRowDecimals);

        const auto at = std::find(t.acodiva.begin(), t.acodiva.end(), r.cod_iva);
        if (at == t.acodiva.end()) {
            t.acodiva.push_back(r.cod_iva);
            t.aimpiva.push_back(amount);
        } else {
            t.aimpiva[static_cast<std::size_t>(at - t.acodiva.begin())] += amount;
        }

        if (byGroup) {
            // Rows find their group by code; a code of rate 0 (or unknown) has none.
            auto g = std::find_if(t.groups.begin(), t.groups.end(),
                                  [&](const VatGroup& v) { return v.cod_iva == r.cod_iva; });
            // A row left without a group still counts in totf below; it just brings no VAT.
            if (g == t.groups.end() && r.ali_iva != 0) g = t.groups.insert(t.groups.end(), VatGroup{r.cod_iva, r.ali_iva, 0});
            if (g != t.groups.end()) g->taxable += amount;
            t.totf += amount;
        } else if (p.zeroRateApart && r.ali_iva == 0) {
            (r.cod_iva == "E15" ? t.tot99 : t.tot00) += amount;
        } else {
            t.totf += amount;
            t.ivaf += vatUnrounded(amount, r.ali_iva);
        }
        // Rounds the running sum, not the row's own VAT, so each rounding carries into the next
        // row. By group, ivaf is still 0 here.
        t.ivaf = roundTo(t.ivaf, p.vatRunningDecimals);
    }
    // Comes before the VAT of the groups, because Grouped charges raise their taxable, and before
    // the contribution, which is a percentage of totals that include the charges.
    addCharges(p, h, t);
    // Rounding once per group differs from rounding per row: two rows of 1.02 at 22 give 0.45 on
    // 2.04, where 0.22 twice would give 0.44.
    if (byGroup)
        for (const VatGroup& g : t.groups) t.ivaf += roundTo(vatUnrounded(g.taxable, g.ali_iva), p.vatGroupDecimals);
    // Both totals grow by the same percentage: 100 and 22 with 4 % become 104 and 22.88.
    if (p.contribution && h.contrperc > 0) {
        t.totf += t.totf * h.contrperc / 100;
        t.ivaf += t.ivaf * h.contrperc / 100;
    }
    t.totf = roundTo(t.totf, p.totalDecimals);
    t.ivaf = roundTo(t.ivaf, p.totalDecimals);
    if (p.roundWithholding) t.totrite = roundTo(t.totrite, p.totalDecimals);
    return t;
}

double VatRates::rate(const std::string& cod_iva) {
    // Padded first, so a code with or without its trailing blanks finds the same entry in known_.
    const std::string code = base::Padr(cod_iva, 3);
    for (const auto& [c, r] : known_)
        if (c == code) return r;
    double r = 0;
    withRecord("Q_TABE03", code, [&](table::WorkArea& t) { r = t.fieldGet("ALI_IVA").number(); });
    // The 0 of a missing code is remembered too, so it is not sought again for later rows.
    known_.emplace_back(code, r);
    return r;
}

double currencyRate(const std::string& cod_val) {
    if (base::Trim(cod_val).empty()) return 1;
    double rate = 0;
    withRecord("VALUTE", base::Padr(cod_val, 3), [&](table::WorkArea& t) { rate = t.fieldGet("CAMBIO").number(); });
    return rate == 0 ? 1 : rate;
}

TotalsRowFields::TotalsRowFields(const table::WorkArea& w)
    : quantit_(w.fieldPos("QUANTIT")), prezzo_(w.fieldPos("PREZZO")), sconto_(w.fieldPos("SCONTO")),
      sconto1_(w.fieldPos("SCONTO1")), sconto2_(w.fieldPos("SCONTO2")), cambio_(w.fieldPos("CAMBIO")),
      cod_iva_(w.fieldPos("COD_IVA")) {}

TotalsRow TotalsRowFields::read(const table::WorkArea& w) const {
    TotalsRow r;
    r.quantit = numberOf(w, quantit_);
    r.prezzo = numberOf(w, prezzo_);
    r.sconto = numberOf(w, sconto_);
    r.sconto1 = numberOf(w, sconto1_);
    r.sconto2 = numberOf(w, sconto2_);
    r.cambio = numberOf(w, cambio_);
    r.cod_iva = textOf(w, cod_iva_);
    return r;
}

std::vector<TotalsRow> readTotalsRows(table::WorkArea& w, VatRates& rates) {
    const TotalsRowFields fields(w);
    std::vector<TotalsRow> out;
    for (w.goTop(); !w.eof(); w.skip(1)) out.push_back(fields.read(w));
    // The rates are sought once the walk is over, so it is not interrupted.
    for (TotalsRow& r : out) r.ali_iva = rates.rate(r.cod_iva);
    return out;
}

TotalsHeader readTotalsHeader(table::WorkArea& w, VatRates& rates) {
    TotalsHeader h;
    h.riteperc = numberOf(w, w.fieldPos("RITEPERC"));
    h.contrperc = numberOf(w, w.fieldPos("CONTRPERC"));
    h.speseba = numberOf(w, w.fieldPos("SPESEBA"));
    h.spesetr = numberOf(w, w.fieldPos("SPESETR"));
    const std::string cod_pag = textOf(w, w.fieldPos("COD_PAG"));
    const std::string party = textOf(w, w.fieldPos("TIPO")) + textOf(w, w.fieldPos("CODICE"));
    // When the payment terms are not found, nrim stays 0 and the collection charge drops out of
    // the totals.
    withRecord("Q_TABE02", base::Padr(cod_pag, 3),
               [&](table::WorkArea& t) { h.nrim = static_cast<int>(t.fieldGet("NRIM").number()); });
    h.cambio = currencyRate(textOf(w, w.fieldPos("COD_VAL")));
    h.takings = tillTakings(textOf(w, w.fieldPos("ORD_OP")), numberOf(w, w.fieldPos("SPESEBO")));
    // Asked just when both percentages are above 0, as the answer changes nothing otherwise.
    if (h.riteperc > 0 && h.contrperc > 0) h.contributionWithheld = withholdsContribution();
    std::string codivac, codivat;
    bool customer = false;
    // The callback copies the two codes and no more; their rates, which need a seek in another
    // table, are looked up after this one is finished.
    withRecord("Q_CLIENT", base::Padr(party, 9), [&](table::WorkArea& t) {
        customer = true;
        codivac = t.fieldGet("COD_IVA1").text();
        codivat = t.fieldGet("COD_IVA").text();
    });
    if (customer) {
        h.codivac = codivac;
        h.codivat = codivat;
        h.aliivac = rates.rate(codivac);
        h.aliivat = rates.rate(codivat);
    }
    return h;
}

DocumentTotals prcomm_totfatt() {
    table::WorkArea* header = table::current();
    table::WorkArea* rows = table::area("Q_RIFATT");
    // Without either table the totals come back all zero and nothing is written to the header.
    if (!header || !rows) return {};
    VatRates rates;
    const TotalsHeader h = readTotalsHeader(*header, rates);
    const std::vector<TotalsRow> r = readTotalsRows(*rows, rates);
    const DocumentTotals t = documentAmounts(h, r);
    header->fieldPut("IMPORTO", t.importo());
    header->fieldPut("IVA", t.ivaf);
    return t;
}

DocumentTotals screenTotals(const DocumentProfile& profile, const DocumentContext& ctx, bool silent) {
    table::KeepArea keep;
    DocumentTotals t;
    if (!ui::GSelect(profile.rows)) return t;
    table::WorkArea& rows = *table::current();
    // Reading the rows moves the table to its end, so the record is noted here and gone back to
    // before anything is drawn.
    const std::uint32_t rec = rows.recNo();
    VatRates rates;
    const std::vector<TotalsRow> r = readTotalsRows(rows, rates);
    rows.goTo(rec);

    const RoundingProfile& p = *profile.screenTotals;
    TotalsHeader h;
    // The header and its master records are read just for profiles that use them; for the rest h
    // keeps its defaults.
    if (p.withholding || p.charges != RoundingProfile::Charges::None || p.contribution)
        if (table::WorkArea* header = table::area(profile.header)) h = readTotalsHeader(*header, rates);
    // Set after the header is read, since that assignment replaces the whole of h, including the
    // rate found in VALUTE. The screen's own rate is the one that counts.
    h.cambio = ctx.cambio;
    t = computeTotals(p, h, r);
    if (!silent && ctx.CurWindow) drawTotalsBand(ctx.CurWindow, profile.band, t);
    return t;
}

void drawTotalsBand(window::Window* w, TotalsBand band, const DocumentTotals& t) {
    // A null window, or one that is not a Form, is left undrawn.
    auto* f = dynamic_cast<window::Form*>(w);
    if (!f) return;
    window::Window* before = window::AppWindow();
    // Makes f the window drawn in. There must be no return between here and the call that puts
    // before back, or the caller would go on in the wrong window.
    window::SetAppWindow(f);
    // Positions count back from the form's last row and column, so the band stays at the bottom
    // edge whatever the form's size.
    const double R = f->MaxRow(), C = f->MaxCol();
    if (band == TotalsBand::Invoice) {
        ui::Ubarra(R - 5, 1.3, R - 3, C - 1, true);
        say(R - 4.3, C - 92, "IMPONIBILE: " + figure(t.importo()), 1);
        say(R - 4.3, C - 62, "       IVA: " + figure(t.ivaf), 1);
        say(R - 4.3, C - 32, "  RITENUTE: " + figure(t.totrite), 1);
        say(R - 4.3, C - 2, "TOT. FATT.: " + figure(t.due()), 1);
    } else if (band == TotalsBand::Receipt) {
        ui::Ubarra(R - 5, 1.3, R - 3, C - 1, true);
        say(R - 4.3, C - 2, "TOT. RIC.: " + figure(t.totf), 1);
    } else if (band == TotalsBand::Purchase) {
        ui::Ubarra(R - 5, 1.3, R - 3, C - 1, true);
        say(R - 4.3, C - 92, "IMPONIBILE: " + figure(t.importo()), 1);
        say(R - 4.3, C - 62, "       IVA: " + figure(t.ivaf), 1);
        say(R - 4.3, C - 2, "TOT. FATT.: " + figure(t.due()), 1);
    } else {
        ui::Ubarra(R - 4.5, 40, R - 3, C - 2, true);
        // Unlike figure, this keeps the picture's leading blanks, so amounts of different length
        // take the same width.
        const auto shown = [](double v) { return base::Transform(Value(v), "999,999,999.99"); };
        say(R - 4, 42, "IMP: " + shown(t.totf), -1);
        say(R - 4, 72, "IVA: " + shown(t.ivaf), -1);
        say(R - 4, C - 4, "TOT: " + shown(t.due()), 1);
    }
    window::SetAppWindow(before);
}

} // namespace documents
