// The domains of the tables' numeric fields against their structures, field by
// field from the dictionary (a field added later is held to the same rules),
// and what each kind of domain refuses, with its words.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "dictionary/z_domain.hpp"
#include "dictionary/z_stru.hpp"

namespace {

using dict::FieldDef;
using dict::StruEntry;
using get::FieldDomain;
using Sense = FieldDomain::Sense;

// Every table the program keeps: the dictionary's and the site's.
std::vector<const StruEntry*> allTables() {
    // The result holds pointers into the two lists, not copies, so it stays usable only as long as
    // those lists keep their entries in place.
    std::vector<const StruEntry*> out;
    for (const StruEntry& e : dict::sys_zStru()) out.push_back(&e);
    for (const StruEntry& e : dict::siteStru()) out.push_back(&e);
    return out;
}

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
// The length test must come first: sizes are unsigned, so for a name shorter than the suffix the
// subtraction would wrap and compare would throw.
bool endsWith(const std::string& s, const char* p) {
    const std::string q = p;
    return s.size() >= q.size() && s.compare(s.size() - q.size(), q.size(), q) == 0;
}

// What the field's name says it is, whatever the rules say.
bool namedPercentage(const std::string& f) {
    // The PRC form needs exactly one digit after it: PRC1 counts as a percentage, PRC10 and PRCX
    // do not. The cast is there because isdigit is undefined for a negative char.
    return startsWith(f, "PROVV") || startsWith(f, "SCONTO") || endsWith(f, "PERC") || f == "ALI_IVA" ||
           f == "INDETRA" || (f.size() == 4 && startsWith(f, "PRC") && std::isdigit(static_cast<unsigned char>(f[3])));
}
bool namedCount(const std::string& f) {
    return f == "NCOLLI" || startsWith(f, "PESO") || startsWith(f, "ITEM") || f == "NRIM";
}

// Walks the tables field by field and checks the domain twice: against the sense it declares, then
// against what the field's name implies. The second check catches a percentage or count that was
// given no rule, since its sense alone would look consistent.
TEST(FieldDomains, EveryNumericFieldHasOneOfItsWidthAndEveryPercentageAndCountIsBounded) {
    int numeric = 0;
    for (const StruEntry* e : allTables()) {
        for (const FieldDef& f : e->fields) {
            SCOPED_TRACE(e->file + "." + f.name);
            const std::optional<FieldDomain> d = dict::fieldDomain(e->file, f.name);
            // A field of another type must have no domain at all, and the loop moves on before
            // anything below reads it.
            if (f.type != 'N') {
                EXPECT_FALSE(d.has_value());
                continue;
            }
            ++numeric;
            // An assertion rather than an expectation, because the lines below dereference the
            // domain; the first numeric field without one ends the whole test.
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(d->len, f.len);
            EXPECT_EQ(d->dec, f.dec);
            // The largest value fits the width: no asterisks stored.
            const double whole = f.dec > 0 ? f.len - f.dec - 1 : f.len;
            // With decimals, one place goes to the point: length 12 with 2 decimals leaves 9 whole
            // digits, so the largest value is 10^9 - 0.01 = 999999999.99, twelve characters.
            // Without decimals, length 3 gives 10^3 - 1 = 999.
            EXPECT_NEAR(d->largest(), std::pow(10.0, whole) - std::pow(10.0, -f.dec), 1e-9);
            if (d->sense == Sense::Percent) {
                EXPECT_FALSE(d->negative);
                // The -1 fallback makes a missing bound fail the comparison, since no expected
                // bound is negative.
                EXPECT_EQ(d->min.value_or(-1), 0);
                EXPECT_EQ(d->max.value_or(-1), 100);
            }
            // Only the upper bound is required here. A discount may be negative, as the Q_RIFATT
            // SCONTO case of -10 shows further down.
            if (d->sense == Sense::Discount) {
                EXPECT_EQ(d->max.value_or(-1), 100);
            }
            if (d->sense == Sense::Count || d->sense == Sense::Rate) {
                EXPECT_FALSE(d->negative);
                EXPECT_GE(d->min.value_or(-1), 0);
            }
            // The minimum may itself be 0 for a rate, so the exclusion of zero is a separate flag
            // and is checked separately.
            if (d->sense == Sense::Rate) {
                EXPECT_FALSE(d->zero);
            }
            if (namedPercentage(f.name)) {
                EXPECT_TRUE(d->sense == Sense::Percent || d->sense == Sense::Discount) << "a percentage";
            }
            if (namedCount(f.name)) {
                EXPECT_FALSE(d->negative) << "a count";
            }
        }
    }
    // Keeps the test from passing with nothing checked, as it would if the table lists came back
    // empty.
    EXPECT_GT(numeric, 400);
}

// The reverse of the test above: a rule whose file or field matches no numeric field would
// otherwise go unnoticed, because it would simply never apply.
TEST(FieldDomains, EveryRuleNamesANumericFieldOnFile) {
    for (const dict::DomainRule& r : dict::domainRules()) {
        bool named = false;
        for (const StruEntry* e : allTables())
            for (const FieldDef& f : e->fields) named = named || (f.type == 'N' && dict::ruleNames(r, e->file, f.name));
        EXPECT_TRUE(named) << r.file << "." << r.field;
    }
}

// The figures the clerks typed, field by field: taken, or refused with the words shown.
TEST(FieldDomains, WhatEachFieldRefusesAndItsWords) {
    struct Case {
        const char* file;
        const char* field;
        double value;
        const char* words;  // nullptr: taken
    };
    // The refused figure is shown with the field's own decimals, so -1 reads -1.0000 for COSTO and
    // -1 for NCOLLI. Values at a limit sit beside values past it: PROVVI takes 100 and refuses
    // 100.01, NRIM takes 5 and refuses 0 and 9. NDECIM accepts a list rather than a range, so 1 is
    // refused though it lies between 0 and 4.
    const Case cases[] = {
        {"Q_ARTICO", "PROVVI", -5, "Valore -5.00 non ammesso:;una percentuale non puo' essere negativa."},
        {"Q_ARTICO", "PROVVI", 100.01, "Valore 100.01 non ammesso:;una percentuale non puo' superare 100."},
        {"Q_ARTICO", "PROVVI", 100, nullptr},
        {"Q_AGENTE", "PROVVIG", -5, "Valore -5.00 non ammesso:;una percentuale non puo' essere negativa."},
        {"Q_ARTICO", "COSTO", -1, "Valore -1.0000 non ammesso:;il valore non puo' essere negativo."},
        {"Q_ARTICO", "RICARICO", -57, "Valore -57.00 non ammesso:;il valore non puo' essere negativo."},
        {"Q_ARTICO", "RICARICO", 150, nullptr},
        {"Q_ARTICO", "SCOMIN", -1, "Valore -1.000 non ammesso:;il valore non puo' essere negativo."},
        {"Q_ARTICO", "PESO", -1, "Valore -1.000 non ammesso:;il valore non puo' essere negativo."},
        {"Q_ARTICO", "MINFATT", -1, "Valore -1.0000 non ammesso:;il valore non puo' essere negativo."},
        {"Q_ARTICO", "SCONTO", -1, "Valore -1.00 non ammesso:;una percentuale non puo' essere negativa."},
        {"Q_ARTICO", "PREZZO", 123456789.5, nullptr},
        {"Q_BOLLE", "NCOLLI", -1, "Valore -1 non ammesso:;il valore non puo' essere negativo."},
        {"Q_BOLLE", "NCOLLI", 12345, "Valore troppo grande: il campo accetta al massimo 3 cifre prima della virgola"},
        {"Q_BOLLE", "NCOLLI", 999, nullptr},
        {"Q_BOLLE", "PESO", -2.5, "Valore -2.50 non ammesso:;il valore non puo' essere negativo."},
        {"Q_TABE02", "GG1", -30, "Valore -30 non ammesso:;il valore non puo' essere negativo."},
        {"Q_TABE02", "GG5", 9999, nullptr},
        {"Q_TABE02", "NRIM", 9, "Valore 9 non ammesso:;il valore deve essere compreso tra 1 e 5."},
        {"Q_TABE02", "NRIM", -1, "Valore -1 non ammesso:;il valore deve essere compreso tra 1 e 5."},
        {"Q_TABE02", "NRIM", 0, "Valore 0 non ammesso:;il valore deve essere compreso tra 1 e 5."},
        {"Q_TABE02", "NRIM", 5, nullptr},
        {"Q_TABE02", "MESEES1", 13, "Valore 13 non ammesso:;il valore deve essere compreso tra 0 e 12."},
        {"Q_TABE03", "ALI_IVA", -5, "Valore -5.00 non ammesso:;una percentuale non puo' essere negativa."},
        {"Q_TABE03", "ALI_IVA", 22, nullptr},
        {"Q_TABE01", "NDECIM", 9, "Valore 9 non ammesso:;i valori ammessi sono 0, 2, 3, 4."},
        {"Q_TABE01", "NDECIM", 1, "Valore 1 non ammesso:;i valori ammessi sono 0, 2, 3, 4."},
        {"Q_TABE01", "NDECIM", 4, nullptr},
        {"VALUTE", "CAMBIO", 0, "Valore 0.0000 non ammesso:;il valore deve essere maggiore di zero."},
        {"VALUTE", "CAMBIO", -1.1, "Valore -1.1000 non ammesso:;il valore non puo' essere negativo."},
        {"VALUTE", "CAMBIO", 1.0825, nullptr},
        // A row's quantity is negative on a return; its discount, negative, a surcharge.
        {"Q_RIFATT", "QUANTIT", -2, nullptr},
        {"Q_RIFATT", "QUANTIT", 12345678,
         "Valore troppo grande: il campo accetta al massimo 7 cifre prima della virgola"},
        // The sign takes one of the places.
        {"Q_RIFATT", "QUANTIT", -1234567,
         "Valore troppo grande: il campo accetta al massimo 6 cifre prima della virgola"},
        {"Q_RIFATT", "SCONTO", -10, nullptr},
        {"Q_RIFATT", "SCONTO", 101, "Valore 101.00 non ammesso:;una percentuale non puo' superare 100."},
    };
    for (const Case& c : cases) {
        // The trace names the table, field and value, as a failure inside the loop would otherwise
        // not tell which case it came from.
        SCOPED_TRACE(std::string(c.file) + "." + c.field + " " + std::to_string(c.value));
        const std::optional<FieldDomain> d = dict::fieldDomain(c.file, c.field);
        ASSERT_TRUE(d.has_value());
        const std::optional<get::Refusal> r = get::refusal(*d, base::Value(c.value));
        if (!c.words) {
            // The text is streamed only when the expectation fails, which is when a refusal
            // exists, so the dereference never meets an empty optional.
            EXPECT_FALSE(r.has_value()) << r->text;
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->text, c.words);
    }
    // Not a number: left to the field's own check.
    EXPECT_FALSE(get::refusal(*dict::fieldDomain("Q_BOLLE", "NCOLLI"), base::Value(std::string("x"))));
}

} // namespace
