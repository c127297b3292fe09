#include "production/comprod.hpp"

#include <filesystem>
#include <unordered_map>

#include "dictionary/z_stru_install.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace production {
namespace {

bool openRow(const std::string& status, const std::string& art) {
    return (status == " " || status == "I") && !base::Trim(art).empty();
}

// One scan of an order-row table in article order: `share` gives, for the
// rows of one article, the components it moves and by how much per unit.
template <class Share>
std::map<std::string, Figures> scanOrders(const char* table, const std::vector<std::string>& components,
                                          const MonthOf& monthOf, Share share) {
    std::map<std::string, Figures> out;
    for (const std::string& c : components) out[c];
    table::KeepArea keep;
    if (!ui::GSelect(table)) return out;
    table::WorkArea& w = *table::current();
    keep.order(w);
    w.setOrder(2);
    const int fStatus = w.fieldPos("STATUS"), fArt = w.fieldPos("COD_ART"), fQta = w.fieldPos("QTAORD"),
              fDue = w.fieldPos("SCA_ORD");
    std::string current;
    std::vector<std::pair<Figures*, double>> moved;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        const std::string art = w.fieldGet(fArt).text();
        if (!openRow(w.fieldGet(fStatus).text(), art)) continue;
        if (art != current) {
            current = art;
            moved.clear();
            share(art, out, moved);
        }
        if (moved.empty()) continue;
        const double qta = w.fieldGet(fQta).number();
        const base::Value due = w.fieldGet(fDue);
        const int month = due.isDate() && !due.date().empty() ? monthOf(due.date()) : 0;
        for (auto& [fig, per] : moved) {
            const double part = qta * per;
            fig->total += part;
            if (month > 0) fig->months[static_cast<std::size_t>(month - 1)] += part;
        }
    }
    return out;
}

std::string fieldText(table::WorkArea& w, const char* name) {
    const base::Value v = w.fieldGet(name);
    return v.isText() ? v.text() : std::string();
}

} // namespace

bool openComprod() {
    const std::string file = table::resolveFile("COMPROD", ".DBF");
    if (!base::fileExists(file)) {
        // A folder prepared before the table was known: it is made here,
        // only while still missing (one another workstation made meanwhile
        // is opened as it is).
        if (!table::create("COMPROD", dict::engineFields("COMPROD"), table::Replace::Missing))
            return ui::NetFunz("XUSE COMPROD");
        const int area = table::currentArea();
        table::select(0);
        if (table::use("COMPROD", table::OpenMode::Exclusive) == table::OpenResult::Ok) {
            table::current()->createTag("K1", "COD_ART");
            table::closeArea();
        }
        table::select(area);
    }
    return ui::NetFunz("XUSE COMPROD");
}

std::map<std::string, Figures> commitments(Explosion& e, const std::vector<std::string>& components,
                                           const MonthOf& monthOf) {
    return scanOrders("Q_RIORD", components, monthOf,
                      [&e](const std::string& art, std::map<std::string, Figures>& out,
                           std::vector<std::pair<Figures*, double>>& moved) {
                          if (auto it = out.find(art); it != out.end()) moved.push_back({&it->second, 1.0});
                          for (const auto& [code, q] : e.contents(art)) {
                              if (code == art) continue;  // a row of the component itself counts once
                              if (auto it = out.find(code); it != out.end()) moved.push_back({&it->second, q});
                          }
                      });
}

std::map<std::string, Figures> arrivals(const std::vector<std::string>& components, const MonthOf& monthOf) {
    return scanOrders("ORDRIG", components, monthOf,
                      [](const std::string& art, std::map<std::string, Figures>& out,
                         std::vector<std::pair<Figures*, double>>& moved) {
                          if (auto it = out.find(art); it != out.end()) moved.push_back({&it->second, 1.0});
                      });
}

void fillComprod(Explosion& e, const ComprodRun& run) {
    table::WorkArea* cp = table::area("COMPROD");
    if (!cp) return;
    table::select(cp->alias());
    cp->zap();
    cp->createTag("K1", "COD_ART");
    const std::vector<Explosion::Component> comps = e.components(run.root);
    std::vector<std::string> codes;
    for (const Explosion::Component& c : comps) codes.push_back(c.cod_art);
    const std::map<std::string, Figures> imp = commitments(e, codes, run.monthOf);
    const std::map<std::string, Figures> ord = arrivals(codes, run.monthOf);

    struct ArticleData {
        std::string descriz, unimis, codice;
        double giacenz = 0;
    };
    std::unordered_map<std::string, ArticleData> arts;
    if (ui::GSelect("Q_ARTICO")) {
        table::WorkArea& a = *table::current();
        table::KeepArea keep;
        keep.position(a);
        a.setOrder(1);
        for (const std::string& c : codes) {
            ArticleData d;
            if (a.seek(base::Value(c), false)) {
                d.descriz = fieldText(a, "DESCRIZ");
                d.unimis = fieldText(a, "UNIMIS");
                d.codice = fieldText(a, "CODICE");
                d.giacenz = a.fieldGet("GIACENZ").number();
            }
            arts[c] = d;
        }
    }
    std::unordered_map<std::string, std::string> names;
    if (run.withSupplier && ui::GSelect("Q_CLIENT")) {
        table::WorkArea& q = *table::current();
        table::KeepArea keep;
        keep.position(q);
        q.setOrder(1);
        for (const auto& [code, d] : arts) {
            const std::string key = "F" + base::Padr(d.codice, 8);
            if (names.count(key)) continue;
            names[key] = q.seek(base::Value(key), false) ? fieldText(q, "RAG_SOC").substr(0, 30) : std::string();
        }
    }

    table::select(cp->alias());
    const int fMonth1 = cp->fieldPos("ORDINA1");
    for (const Explosion::Component& c : comps) {
        if (!ui::NetFunz("APPEND")) break;
        const ArticleData& d = arts[c.cod_art];
        cp->fieldPut("COD_ART", c.cod_art);
        cp->fieldPut("COMPOSIT", c.composit);
        if (run.withSupplier) {
            cp->fieldPut("CODICE", d.codice);
            cp->fieldPut("RAG_SOC", names["F" + base::Padr(d.codice, 8)]);
        }
        cp->fieldPut("DESCRIZ", d.descriz);
        cp->fieldPut("UNIMIS", d.unimis);
        const Figures& i = imp.at(c.cod_art);
        const Figures& o = ord.at(c.cod_art);
        cp->fieldPut("IMPEGNATO", i.total);
        cp->fieldPut("ORDINATO", o.total);
        cp->fieldPut("CONSUMO", e.contained(run.root, c.cod_art) * run.pieces);
        cp->fieldPut("GIACENZA", d.giacenz);
        for (int m = 0; m < 12; ++m) {
            cp->fieldPut(fMonth1 + 2 * m, o.months[static_cast<std::size_t>(m)]);
            cp->fieldPut(fMonth1 + 2 * m + 1, i.months[static_cast<std::size_t>(m)]);
        }
    }
    cp->commit();
    cp->setOrder(1);
    cp->goTop();
}

std::vector<ComprodRow> comprodRows() {
    std::vector<ComprodRow> rows;
    table::WorkArea* cp = table::area("COMPROD");
    if (!cp) return rows;
    table::KeepArea keep;
    keep.position(*cp);
    cp->setOrder(1);
    for (cp->goTop(); !cp->eof(); cp->skip(1))
        rows.push_back({fieldText(*cp, "COD_ART"), fieldText(*cp, "COMPOSIT"), fieldText(*cp, "DESCRIZ"),
                        fieldText(*cp, "UNIMIS"), cp->fieldGet("CONSUMO").number()});
    return rows;
}

} // namespace production
