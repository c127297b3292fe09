#include "dictionary/z_domain.hpp"

#include "platform/base/strings.hpp"

namespace dict {

namespace {

using get::FieldDomain;

FieldDomain instalments(int len, int dec) { return get::rangeDomain(len, dec, 1, 5); }
FieldDomain month(int len, int dec) { return get::rangeDomain(len, dec, 0, 12); }
FieldDomain priceDecimals(int len, int dec) { return get::choiceDomain(len, dec, {0, 2, 3, 4}); }

} // namespace

const std::vector<DomainRule>& domainRules() {
    static const std::vector<DomainRule> rules = {
        // the company's decimals of prices
        {"Q_TABE01", "NDECIM", priceDecimals},
        // payment terms: instalments, their days and the months they skip
        {"Q_TABE02", "NRIM", instalments},
        {"Q_TABE02", "GG*", get::countDomain},
        {"Q_TABE02", "GV*", get::countDomain},
        {"Q_TABE02", "MESEES*", month},
        // VAT codes: the rate and the share that cannot be deducted
        {"Q_TABE03", "ALI_IVA", get::percentDomain},
        {"Q_TABE03", "INDETRA", get::percentDomain},
        // a currency's rate: a currency is never worth nothing
        {"VALUTE", "CAMBIO", get::rateDomain},
        // the article card: its discounts are no surcharge, its cost, markup,
        // stock floor, weight and least billable amount never below 0
        {"Q_ARTICO", "SCONTO*", get::percentDomain},
        {"Q_ARTICO", "COSTO", get::countDomain},
        {"Q_ARTICO", "RICARICO", get::countDomain},
        {"Q_ARTICO", "SCOMIN", get::countDomain},
        {"Q_ARTICO", "MINFATT", get::countDomain},
        // withholding and social-security shares of an invoice
        {"Q_FATTUR", "RITEPERC", get::percentDomain},
        {"Q_FATTUR", "CONTRPERC", get::percentDomain},
        // the employees' hours ledger: advances, hours taken, strikes,
        // nursing and lay-off hours, optional absences never below 0; the
        // part-time shares of a contract are percentages over its months
        {"CONT_DIP", "ACCONTO*", get::countDomain},
        {"CONT_DIP", "OFRU*", get::countDomain},
        {"CONT_DIP", "SCI_MAT", get::countDomain},
        {"CONT_DIP", "ALL_MAT", get::countDomain},
        {"CONT_DIP", "CAS_MAT", get::countDomain},
        {"CONT_DIP", "AF_*", get::countDomain},
        {"CONT_DIP", "RAPP1_MAT", month},
        {"CONT_DIP", "RAPP2_MAT", month},
        {"CONT_DIP", "RAPP1_VAL", get::percentDomain},
        {"CONT_DIP", "RAPP2_VAL", get::percentDomain},
        // a service report's pause, hours, kilometres and expenses; an
        // installed service's price and seats
        {"RAPPO", "PAUSA", get::countDomain},
        {"RAPPO", "ORE", get::countDomain},
        {"RAPPO", "KM", get::countDomain},
        {"RAPPO", "HVIAGGIO", get::countDomain},
        {"RAPPO", "SPESE", get::countDomain},
        {"RAPPO", "AUTO", get::countDomain},
        {"APPARECC", "PREZZO", get::countDomain},
        {"APPARECC", "NPOSTI", get::countDomain},
        // a haberdashery component's and a fabric's cost and price
        {"KS_COMP", "COSTO", get::countDomain},
        {"KS_COMP", "PREZZO", get::countDomain},
        {"KS_TES", "COSTO", get::countDomain},
        {"KS_TES", "PREZZO", get::countDomain},
        // every table: commissions and shares are percentages, discounts at most 100
        // (a negative one a surcharge, where a form allows it), packages,
        // weights, row numbers and a row's exchange rate never below 0
        {"*", "PROVV*", get::percentDomain},
        {"*", "PRC*", get::percentDomain},   // a label's share of each material
        {"*", "SCONTO*", get::discountDomain},
        {"*", "NCOLLI", get::countDomain},
        {"*", "PESO*", get::countDomain},
        {"*", "ITEM*", get::countDomain},
        {"*", "CAMBIO", get::countDomain},
    };
    return rules;
}

bool ruleNames(const DomainRule& rule, std::string_view file, std::string_view field) {
    const std::string_view f = rule.file, n = rule.field;
    if (f != "*" && f != file) return false;
    if (!n.empty() && n.back() == '*') return field.substr(0, n.size() - 1) == n.substr(0, n.size() - 1);
    return field == n;
}

get::FieldDomain fieldDomain(const StruEntry& entry, const FieldDef& field) {
    for (const DomainRule& r : domainRules())
        if (ruleNames(r, entry.file, field.name)) return r.make(field.len, field.dec);
    return get::figureDomain(field.len, field.dec);
}

std::optional<get::FieldDomain> fieldDomain(std::string_view file, std::string_view field) {
    const std::string f = base::Upper(base::Trim(file)), n = base::Upper(base::Trim(field));
    const StruEntry* entry = z_stru(f);
    if (!entry) {
        for (const StruEntry& e : siteStru())
            if (e.file == f) entry = &e;
    }
    if (!entry) return std::nullopt;
    for (const FieldDef& d : entry->fields)
        if (d.name == n) return d.type == 'N' ? std::optional(fieldDomain(*entry, d)) : std::nullopt;
    return std::nullopt;
}

} // namespace dict
