/*
 * Prints, agent by agent, the invoices of a period whose payment terms are of kind 'D', with their
 * totals and what was collected on them. The agents are read first as groups, then the invoices
 * are scanned once and placed in them, and the printing starts when all the groups are complete.
 * Collected loads the schedule rows once and hands them out as the scan asks, so the order of the
 * invoices decides which one gets a row.
 */
#include "stats/pr48_inca.hpp"

#include <map>
#include <vector>

#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/base/numbers.hpp"
#include "stats/form.hpp"
#include "stats/report.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace stats {
namespace {

using base::Value;

struct Invoice {
    std::string date, num_fat, rag_soc;
    double total = 0, collected = 0;
};

struct Group {
    std::string code, name;
    std::vector<Invoice> invoices;
};

// What the schedule rows collected, by the text that names an invoice
// (number + "/" + year). Each row counts once, for the first invoice that
// takes it, and an invoice never collects more than its total.
class Collected {
public:
    // Without the table the list stays empty, and each invoice then shows 0 collected.
    Collected() {
        if (!ui::GSelect("Q_SCARIG")) return;
        table::WorkArea& s = *table::current();
        for (s.goTop(); !s.eof(); s.skip(1)) rows_.push_back({fieldText(s, "DESCRIZ"), fieldNumber(s, "IMPO"), false});
    }
    // Adds up the free rows whose text contains the invoice's name, such as "123/2024", and marks
    // them taken. A second call for the same invoice finds those rows used, so it has to be called
    // once per invoice.
    double take(const std::string& num_fat, const std::string& annofat, double total) {
        const std::string name = num_fat + "/" + annofat;
        double sum = 0;
        for (Row& r : rows_)
            if (!r.taken && r.text.find(name) != std::string::npos) {
                r.taken = true;
                sum += r.impo;
            }
        // With a total of 100 and rows of 80 and 50 the result is 100; the other 30 go to no
        // invoice, as both rows are already taken. A total of 0 or less sets no limit.
        return total > 0 && sum > total ? total : sum;
    }

private:
    struct Row {
        std::string text;
        double impo;
        bool taken;
    };
    std::vector<Row> rows_;
};

} // namespace

void printCollections(const CollectionFilter& f) {
    std::vector<Group> groups;
    if (ui::GSelect("Q_AGENTE")) {
        table::WorkArea& a = *table::current();
        a.setOrder(1);
        for (a.goTop(); !a.eof(); a.skip(1))
            groups.push_back({fieldText(a, "COD_AGE"), base::Left(fieldText(a, "DES_AGE"), 20), {}});
    }
    // An invoice of an agent removed since keeps its agent's code, in a group
    // of its own after the agents; the invoices without an agent come last.
    std::vector<Group> removed;
    Group none{"   ", "(Non Def.)", {}};
    const std::string cod_age = base::Padr(f.cod_age, 3);

    StatReport out({"Statistica Incassi per Agente su fatture", "",
                    "Dalla data :" + dateText(f.data_da) + " alla Data :" + dateText(f.data_a),
                    "   DATA    N.DOC. CLIENTE                  TOT.DOCUM.        INCASSO", std::string(68, '=')},
                   false);
    Collected collected;
    // Remembers the kind per payment code, so Q_TABE02 is searched once for each code. A code that
    // is not found is remembered as a space and its invoices are left out.
    std::map<std::string, char> direct;  // payment terms: their kind
    if (ui::GSelect("Q_FATTUR")) {
        table::WorkArea& h = *table::current();
        h.setOrder(1);
        // Every invoice dated in the period counts, whatever its year.
        for (h.goTop(); !h.eof(); h.skip(1)) {
            const base::Date d = fieldDate(h, "DAT_FAT");
            if (d < f.data_da || d > f.data_a) continue;
            const std::string cod_pag = fieldText(h, "COD_PAG");
            auto kind = direct.find(cod_pag);
            if (kind == direct.end()) {
                char tipop = ' ';
                {
                    // Held in a block of its own, so that it is released as soon as the lookup is
                    // over.
                    table::KeepArea keep;
                    if (ui::GSelect("Q_TABE02") && table::current()->seekIn(1, Value(cod_pag), false))
                        tipop = base::Padr(fieldText(*table::current(), "TIPOP"), 1)[0];
                }
                kind = direct.emplace(cod_pag, tipop).first;
            }
            if (kind->second != 'D') continue;
            const std::string num = fieldText(h, "NUM_FAT"), year = fieldText(h, "ANNOFAT");
            const double docTotal = fieldNumber(h, "IMPORTO") + fieldNumber(h, "IVA");
            Invoice inv{dateText(d), num, base::Left(fieldText(h, "RAG_SOC"), 20), docTotal,
                        collected.take(num, year, docTotal)};
            const std::string agent = base::Padr(fieldText(h, "COD_AGE"), 3);
            Group* g = nullptr;
            // A blank agent goes to none first, and the !g tests below then keep that choice and
            // otherwise the first match.
            if (base::Trim(agent).empty()) g = &none;
            for (Group& x : groups)
                if (!g && x.code == agent) g = &x;
            for (Group& x : removed)
                if (!g && x.code == agent) g = &x;
            // emplace_back may move the groups in removed, so g is used at once and looked up
            // afresh for the next invoice.
            if (!g) g = &removed.emplace_back(Group{agent, "", {}});
            g->invoices.push_back(std::move(inv));
        }
    }
    // Appended after the scan, which fixes the printed order: the agents, the removed ones, then
    // the invoices without an agent.
    groups.insert(groups.end(), removed.begin(), removed.end());
    groups.push_back(std::move(none));

    int count = 0;
    double total = 0, sum = 0;
    // Both labels are 14 characters long, so the counts and amounts of the two kinds of total line
    // up.
    const auto totalLine = [&](const char* label, int n, double t, double c) {
        out.line(label + base::Str(n, 3) + std::string(22, ' ') + pic(t, "@E 999,999,999.99") + " " +
                 pic(c, "@E 999,999,999.99"));
    };
    for (const Group& g : groups) {
        // The agent is chosen here and not in the scan: a schedule row goes to the same invoice
        // whichever agent is printed. A blank code prints each group, those without invoices too,
        // with zero totals.
        if (!base::Trim(cod_age).empty() && g.code != cod_age) continue;
        out.line(g.code + " - " + g.name);
        int n = 0;
        double t = 0, c = 0;
        for (const Invoice& i : g.invoices) {
            out.line(i.date + " " + i.num_fat + " " + base::Padr(i.rag_soc, 20) + " " +
                     pic(i.total, "@E 999,999,999.99") + " " + pic(i.collected, "@E 999,999,999.99"));
            ++n;
            t += i.total;
            c += i.collected;
        }
        out.line(std::string(68, '-'));
        totalLine("TOTALE        ", n, t, c);
        out.line("");
        count += n;
        total += t;
        sum += c;
    }
    out.line(std::string(68, '='));
    totalLine("TOT. GENERALE ", count, total, sum);
    out.finish();
}

void pr48_inca() {
    macro::PrivateScope scope;
    scope.declare("cod_age", std::string(3, ' '));
    scope.declare("data_da", ui::sysData());
    scope.declare("data_a", ui::sysData());
    ui::GSelect("Q_AGENTE");
    FormField agent(2, 12, "Agente", "cod_age", "@K!", "...");
    // Set before the field is copied into the list below; a later change would not reach that
    // copy.
    agent.description = 30;
    agent.describes = "DES_AGE";
    const std::vector<FormField> fields{agent, {4, 12, "Periodo dal", "data_da", "", ""}, {4, 29, "al", "data_a", "", ""}};
    ui::GForm("Statistica Incasso Agente", 11, 51, "C");
    formLoop(fields, {"esci", "ok"}, ReadMode::Plain, [] {
        CollectionFilter f;
        const Value* a = macro::findVariable("cod_age");
        const Value* d1 = macro::findVariable("data_da");
        const Value* d2 = macro::findVariable("data_a");
        // A variable that is missing or of another type gives an empty code, which means all
        // agents, or a default date.
        f.cod_age = a && a->isText() ? a->text() : std::string();
        f.data_da = d1 && d1->isDate() ? d1->date() : base::Date();
        f.data_a = d2 && d2->isDate() ? d2->date() : base::Date();
        printCollections(f);
    });
    ui::GForm();
}

} // namespace stats
