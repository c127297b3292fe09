#include "support/books_check.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "documents/context.hpp"
#include "documents/totals.hpp"
#include "masters/article.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "service/rappo.hpp"
#include "stock/ricagia.hpp"
#include "ui/table_access.hpp"

namespace testsupport {
namespace {

using base::Value;

struct Kind {
    const char* name;      // as findings name it
    const char* header;
    const char* rows;
    const char* year;
    const char* number;
    const char* zz;        // its movements' ZZ
    const char* tipodoc;   // its due rows' TIPODOC (empty: none)
    const documents::RoundingProfile* totals;  // its stored IMPORTO and IVA (null: not checked)
    bool onlyWithMagasn;   // posts stock only when MAGASN is "S"
};

const Kind kKinds[] = {
    {"fattura", "Q_FATTUR", "Q_RIFATT", "ANNOFAT", "NUM_FAT", "4", "FT", &documents::kDocumentAmounts, true},
    {"DDT", "Q_BOLLE", "Q_RIBOLL", "ANNOBOL", "NUM_BOL", "1", "", nullptr, false},
    {"fattura accompagnatoria", "Q_FATACC", "Q_RIFFAC", "ANNOFAC", "NUM_FAC", "2", "FC",
     &documents::kDocumentAmounts, false},
    {"ricevuta", "Q_RICEVU", "Q_RIRICE", "ANNORIC", "NUM_RIC", "3", "", nullptr, false},
};

bool present(const char* t) { return std::filesystem::exists(table::resolveFile(t, ".DBF")); }

std::string text(const table::WorkArea& w, const std::string& f) {
    if (w.fieldPos(f) <= 0) return {};
    const Value v = w.fieldGet(f);
    return v.isText() ? v.text() : std::string();
}
double number(const table::WorkArea& w, const std::string& f) {
    if (w.fieldPos(f) <= 0) return 0;
    const Value v = w.fieldGet(f);
    return v.isNumber() ? v.number() : 0;
}
std::string amount(double v) { return base::Alltrim(base::Str(v, 15, 2)); }
bool same(double a, double b) { return base::Round(a - b, 2) == 0; }

// Opens `t` as the program does; null when it is not in the folder.
table::WorkArea* open(const char* t) {
    if (table::WorkArea* w = table::area(t)) return w;
    if (!present(t)) return nullptr;
    return ui::GSelect(t) ? table::current() : nullptr;
}

// Every visible record of w in record order.
template <class F>
void each(table::WorkArea& w, F f) {
    w.setFilter(nullptr);
    w.setOrder(0);
    for (w.goTop(); !w.eof(); w.skip(1))
        if (!w.deleted()) f(w);
}

struct Doc {
    std::uint32_t rec = 0;
    bool posts = false;
    std::string codVen;
    std::set<int> articleItems;  // article rows (TIPOREG "A"), the rows a posting moves
    std::set<int> onFile;        // those whose article is on file
    std::set<int> otherItems;    // every other row
};

class Check {
public:
    std::vector<std::string> run() {
        table::closeAll();
        company();
        articles();
        for (const Kind& k : kKinds) documents(k);
        movements();
        schedules();
        journal();
        stock();
        emptyDocuments();
        outletRows();
        intents();
        // The modules beyond the sales documents.
        productions();
        reports();
        unreadableNumbers();
        table::closeAll();
        return std::move(out_);
    }
    std::vector<std::string> runModules() {
        table::closeAll();
        movementRows();
        garments();
        table::closeAll();
        return std::move(out_);
    }

private:
    void find(std::string s) { out_.push_back(std::move(s)); }

    void company() {
        if (table::WorkArea* w = open("Q_TABE01")) {
            w->setOrder(0);
            w->goTop();
            if (!w->eof()) {
                postsStock_ = text(*w, "MAGAZZ") == "S" || text(*w, "MAGAZZ") == "P";
                accounting_ = text(*w, "CONTAB") == "S";
            }
        }
    }
    void articles() {
        if (table::WorkArea* w = open("Q_ARTICO"))
            each(*w, [&](table::WorkArea& a) { articles_.insert(base::Trim(text(a, "COD_ART"))); });
    }

    void documents(const Kind& k) {
        table::WorkArea* h = open(k.header);
        table::WorkArea* r = open(k.rows);
        if (!h) return;
        std::map<std::string, Doc>& docs = docs_[k.zz];
        each(*h, [&](table::WorkArea& w) {
            const std::string key = text(w, k.year) + text(w, k.number);
            if (base::Trim(key).empty()) {
                find(std::string(k.header) + " record " + std::to_string(w.recNo()) + ": " + k.name + " senza numero");
                return;
            }
            if (docs.count(key)) find(std::string(k.name) + " " + key + ": numero ripetuto");
            Doc d;
            d.rec = w.recNo();
            d.posts = postsStock_ && (!k.onlyWithMagasn || text(w, "MAGASN") == "S");
            d.codVen = text(w, "COD_VEN");
            docs[key] = d;
        });
        if (!r) return;
        each(*r, [&](table::WorkArea& w) {
            const std::string key = text(w, k.year) + text(w, k.number);
            const auto it = docs.find(key);
            const int item = static_cast<int>(number(w, "ITEM"));
            if (it == docs.end()) {
                find(std::string(k.rows) + " riga " + key + "/" + std::to_string(item) + ": " + k.name +
                     " inesistente");
                return;
            }
            const std::string art = base::Trim(text(w, "COD_ART"));
            if (text(w, "TIPOREG") == "A") {
                it->second.articleItems.insert(item);
                if (!art.empty() && articles_.count(art)) it->second.onFile.insert(item);
            } else {
                it->second.otherItems.insert(item);
            }
        });
        if (k.totals) totals(k, *h, *r);
    }

    // The stored totals against the rows, and what the document is due.
    void totals(const Kind& k, table::WorkArea& h, table::WorkArea& r) {
        r.setOrder(1);
        for (auto& [key, d] : docs_[k.zz]) {
            table::select(k.header);
            h.setOrder(0);
            h.goTo(d.rec);
            documents::VatRates rates;
            const documents::TotalsHeader th = documents::readTotalsHeader(h, rates);
            table::select(k.rows);
            r.setScope(Value(key), Value(key));
            r.goTop();
            const std::vector<documents::TotalsRow> rows = documents::readTotalsRows(r, rates);
            r.setScope(std::nullopt, std::nullopt);
            const documents::DocumentTotals t = documents::computeTotals(*k.totals, th, rows);
            table::select(k.header);
            h.goTo(d.rec);
            // The document's own amounts: IMPORTO holds every row, the charges and the contribution.
            const double importo = number(h, "IMPORTO"), iva = number(h, "IVA");
            if (!same(importo, t.importo()) || !same(iva, t.ivaf))
                find(std::string(k.name) + " " + key + ": IMPORTO/IVA " + amount(importo) + "/" + amount(iva) +
                     " ma le righe danno " + amount(t.importo()) + "/" + amount(t.ivaf));
            due_[std::string(k.tipodoc) + key] = {d.codVen != "NC", base::Round(t.due(), 2)};
        }
    }

    void movements() {
        table::WorkArea* m = open("Q_MOVMAG");
        std::map<std::string, std::set<int>> items;  // zz + key -> items moved
        if (m)
            each(*m, [&](table::WorkArea& w) {
                const std::string zz = text(w, "ZZ");
                if (!docs_.count(zz)) return;
                const std::string key = text(w, "ANNOMAG") + text(w, "NUM_BOL");
                const auto it = docs_[zz].find(key);
                const int item = static_cast<int>(number(w, "ITEM"));
                if (it == docs_[zz].end()) {
                    find("movimento " + std::to_string(w.recNo()) + " (" + zz + " " + key + "): documento inesistente");
                    return;
                }
                items[zz + key].insert(item);
                if (!it->second.articleItems.count(item))
                    find("movimento " + std::to_string(w.recNo()) + " (" + zz + " " + key + "/" +
                         std::to_string(item) + "): nessuna riga articolo del documento");
            });
        for (const Kind& k : kKinds)
            for (const auto& [key, d] : docs_[k.zz]) {
                if (!d.posts) continue;
                const std::set<int>& moved = items[std::string(k.zz) + key];
                for (int item : d.onFile)
                    if (!moved.count(item))
                        find(std::string(k.name) + " " + key + ": riga " + std::to_string(item) + " senza movimento");
            }
    }

    void schedules() {
        table::WorkArea* s = open("Q_SCARIG");
        std::map<std::string, double> sums;
        if (s)
            each(*s, [&](table::WorkArea& w) {
                const std::string tipodoc = text(w, "TIPODOC");
                const std::string key = text(w, "ANNOFAT") + text(w, "NUM_FAT");
                const char* zz = tipodoc == "FT" ? "4" : tipodoc == "FC" ? "2" : nullptr;
                if (!zz) return;
                if (!docs_[zz].count(key)) {
                    find("scadenza " + std::to_string(w.recNo()) + " (" + tipodoc + " " + key +
                         "): documento inesistente");
                    return;
                }
                sums[tipodoc + key] += number(w, "IMPO");
            });
        for (const auto& [key, d] : due_) {
            if (!d.first) continue;
            const double sum = sums.count(key) ? sums[key] : 0;
            if (!same(sum, d.second))
                find("scadenzario " + key + ": " + amount(sum) + " ma il documento deve " + amount(d.second));
        }
    }

    void journal() {
        table::WorkArea* e = open("Q_IVA");
        table::WorkArea* r = open("Q_MOVIVA");
        if (!e) return;
        std::map<std::string, double> balance;
        std::map<std::string, std::uint32_t> entries;
        std::set<std::string> invoicesPosted;
        const std::set<std::string> invoiceCausals = salesCausals();
        // An entry keyed by hand names no document of ours: a document number
        // it carries is the other party's (a purchase's is the supplier's
        // invoice; a day's takings, a collection keyed by hand), and it is
        // looked up nowhere.
        each(*e, [&](table::WorkArea& w) {
            const std::string key = text(w, "ANN_IVA") + text(w, "NUM_IVA");
            if (base::Trim(text(w, "ANN_IVA")).empty() || base::Trim(text(w, "NUM_IVA")).empty()) {
                find("registrazione " + std::to_string(w.recNo()) + ": senza anno o numero");
                return;
            }
            if (entries.count(key)) find("registrazione " + key + ": numero ripetuto");
            entries[key] = w.recNo();
            const std::string doc = text(w, "ANNOFAT") + text(w, "NDOCUME");
            if (base::Trim(text(w, "NDOCUME")).empty()) return;
            // An entry of a sales document: its causal is one the postings
            // of invoices write (the invoice's own, "08" for the payment of
            // one of its due rows), and it names the invoice's year.
            const std::string causal = text(w, "COD_CAU");
            const bool payment = causal == "08" && number(w, "ITEMSCAD") > 0;
            const bool sales = (payment || (invoiceCausals.count(causal) && number(w, "ITEMSCAD") == 0)) &&
                               !base::Trim(text(w, "ANNOFAT")).empty();
            if (!sales) return;
            if (!docs_["4"].count(doc) && !docs_["2"].count(doc))
                find("registrazione " + key + ": documento " + doc + " inesistente");
            if (!payment) invoicesPosted.insert(doc);
        });
        std::set<std::string> withRows;
        if (r)
            each(*r, [&](table::WorkArea& w) {
                const std::string key = text(w, "ANN_IVA") + text(w, "NUM_IVA");
                if (!entries.count(key)) {
                    find("riga di registrazione " + std::to_string(w.recNo()) + " (" + key + "): registrazione inesistente");
                    return;
                }
                withRows.insert(key);
                const std::string segno = text(w, "SEGNO");
                balance[key] += segno == "D" ? number(w, "IMPORTO") : segno == "A" ? -number(w, "IMPORTO") : 0;
            });
        for (const auto& [key, rec] : entries) {
            if (!withRows.count(key)) find("registrazione " + key + ": senza righe");
            else if (!same(balance[key], 0)) find("registrazione " + key + ": sbilanciata di " + amount(balance[key]));
        }
        if (!accounting_) return;
        for (const auto& [key, d] : docs_["4"])
            if (d.codVen != "NC" && !(d.articleItems.empty() && d.otherItems.empty()) && !invoicesPosted.count(key))
                find("fattura " + key + ": senza registrazione");
    }

    // The journal causals the postings of sales invoices write: each
    // invoice row's (Q_RIFATT COD_CAU, taken from its sales causal), "01"
    // where a row has none, and the sales causals' own.
    std::set<std::string> salesCausals() {
        std::set<std::string> out{"01"};
        for (const char* t : {"Q_RIFATT", "Q_CAUVEN"})
            if (table::WorkArea* w = open(t); w && w->fieldPos("COD_CAU") > 0)
                each(*w, [&](table::WorkArea& r) {
                    if (!base::Trim(text(r, "COD_CAU")).empty()) out.insert(text(r, "COD_CAU"));
                });
        return out;
    }

    void stock() {
        if (!open("Q_ARTICO")) return;
        for (const std::string& code : articles_) {
            table::WorkArea& a = *table::area("Q_ARTICO");
            table::select("Q_ARTICO");
            a.setOrder(1);
            if (!a.seek(Value(base::Padr(code, masters::kArticleCodeWidth)), false)) continue;
            const double stored = number(a, "GIACENZ");
            const masters::StockFigures f = stock::articleStock(code);
            if (!same(stored, masters::units(f.giacenz)))
                find("articolo " + code + ": giacenza " + amount(stored) + " ma i movimenti danno " +
                     amount(masters::units(f.giacenz)));
        }
    }

    // A numbered document with neither customer nor rows: a creation that
    // stopped between its number and its first field.
    void emptyDocuments() {
        for (const Kind& k : kKinds) {
            table::WorkArea* h = open(k.header);
            if (!h || h->fieldPos("CODICE") <= 0) continue;
            std::set<std::string> withRows;
            if (table::WorkArea* r = open(k.rows))
                each(*r, [&](table::WorkArea& w) { withRows.insert(text(w, k.year) + text(w, k.number)); });
            each(*h, [&](table::WorkArea& w) {
                const std::string key = text(w, k.year) + text(w, k.number);
                if (!base::Trim(text(w, k.number)).empty() && !withRows.count(key) &&
                    base::Trim(text(w, "CODICE")).empty())
                    find(std::string(k.name) + " " + key + ": numerata senza cliente e senza righe");
            });
        }
    }

    // The outlet's rows (SCONTRI): each keyed, each movement's row numbers
    // once, and each garment at the outlet once at most (loaded and sold or
    // sent back, never loaded twice).
    void outletRows() {
        table::WorkArea* w = open("SCONTRI");
        if (!w) return;
        std::set<std::string> items;
        std::map<std::string, double> pieces;
        each(*w, [&](table::WorkArea& r) {
            const std::string key = text(r, "ANNOSCO") + text(r, "NUM_SCO");
            if (base::Trim(text(r, "ANNOSCO")).empty() || base::Trim(text(r, "NUM_SCO")).empty()) {
                find("SCONTRI record " + std::to_string(r.recNo()) + ": senza anno o numero");
                return;
            }
            const std::string item = std::to_string(static_cast<int>(number(r, "ITEM")));
            if (!items.insert(key + "/" + item).second) find("movimento spaccio " + key + ": riga " + item + " ripetuta");
            const std::string code = text(r, "COD_VEN"), barcode = base::Trim(text(r, "BARCODE"));
            if (!barcode.empty() && (code == "VE" || code == "RE" || code == "CA" || code == "SA"))
                pieces[barcode] += number(r, "QUANTIT");
        });
        for (const auto& [barcode, n] : pieces)
            if (n != 0 && n != 1) find("capo " + barcode + " allo spaccio: giacenza " + amount(n));
    }

    void intents() {
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path())) {
            const std::string n = e.path().filename().string();
            if (n.rfind("QSAVE_", 0) == 0) find("salvataggio interrotto: " + n);
            for (const char* other : {"QPROD_", "QDUPL_", "QRS_"})
                if (n.rfind(other, 0) == 0) find("modifica interrotta: " + n);
        }
    }

    // --- the modules beyond the sales documents

    // A movement appended and never written: a number, no article, no kind.
    void movementRows() {
        table::WorkArea* m = open("Q_MOVMAG");
        if (!m) return;
        each(*m, [&](table::WorkArea& w) {
            if (base::Trim(text(w, "COD_ART")).empty() && base::Trim(text(w, "ZZ")).empty() &&
                base::Trim(text(w, "COD_VEN")).empty())
                find("movimento " + std::to_string(w.recNo()) + " (" + text(w, "ANNOMAG") + text(w, "NUM_MAG") +
                     "): vuoto");
        });
    }

    // Each production posted whole: its load ("CP") of the finished article,
    // one only, and its unloads ("SP") beside it; no production row of
    // another causal.
    void productions() {
        table::WorkArea* m = open("Q_MOVMAG");
        if (!m) return;
        std::map<std::string, std::pair<int, int>> posted;  // year + number -> (loads, unloads)
        each(*m, [&](table::WorkArea& w) {
            if (text(w, "ZZ") != "P") return;
            const std::string key = text(w, "ANNOMAG") + "/" + text(w, "NUM_BOL");
            const std::string ven = text(w, "COD_VEN");
            if (ven == "CP") ++posted[key].first;
            else if (ven == "SP") ++posted[key].second;
            else find("movimento " + std::to_string(w.recNo()) + " (produzione " + key + "): causale " + ven);
        });
        for (const auto& [key, n] : posted)
            if (n.first != 1)
                find("produzione " + key + ": " + std::to_string(n.first) + " carichi e " + std::to_string(n.second) +
                     " scarichi");
    }

    // A garment's status is the one its last status movement leads to (none:
    // the garment was never moved, and still has the status of a new one).
    void garments() {
        table::WorkArea* g = open("KS_R_BAR");
        table::WorkArea* m = open("Q_MOVMAG");
        if (!g || !m || m->fieldPos("BARCODE") <= 0) return;
        // barcode -> (year and number, COD_VEN) of its last movement by number
        std::map<std::string, std::pair<std::string, std::string>> last;
        each(*m, [&](table::WorkArea& w) {
            const std::string ven = base::Trim(text(w, "COD_VEN"));
            static const std::set<std::string> moves{"CA", "SA", "VE", "RE", "SR", "CR", "AC"};
            const std::string barcode = text(w, "BARCODE"), number = text(w, "ANNOMAG") + text(w, "NUM_MAG");
            if (base::Trim(barcode).empty() || !moves.count(ven)) return;
            auto& l = last[barcode];
            if (number >= l.first) l = {number, ven};
        });
        each(*g, [&](table::WorkArea& w) {
            const std::string barcode = text(w, "BARCODE"), status = text(w, "X_STATUS");
            if (base::Trim(barcode).empty()) return;
            const auto it = last.find(barcode);
            if (it == last.end()) return;  // never moved: released, not yet assigned
            const std::string& v = it->second.second;
            const bool inStock = status == "ASS" || status == "FAL" || status == "APP";
            const bool agrees = v == "CA"   ? inStock
                                : v == "SA" ? status == "   "
                                : v == "VE" ? status == "SPE"
                                : v == "RE" ? status != "SPE" && status != "ANN"
                                : v == "CR" ? status != "ANN"
                                            : status == "ANN";  // SR, AC
            if (!agrees)
                find("capo " + base::Trim(barcode) + ": stato '" + status + "' ma l'ultimo movimento e' " + v);
        });
    }

    // The service reports: none blank (an append cut before its fields),
    // each row of the source imported once, and an imported report's hours
    // those of its times and break.
    void reports() {
        table::WorkArea* w = open("RAPPO");
        if (!w) return;
        std::map<double, int> ids;
        each(*w, [&](table::WorkArea& r) {
            const std::string which = "rapportino " + std::to_string(r.recNo());
            if (base::Trim(text(r, "TIPO") + text(r, "CODICE")).empty()) {
                find(which + ": vuoto");
                return;
            }
            const double id = number(r, "ID_MYSQL");
            if (id <= 0) return;
            if (++ids[id] == 2) find(which + ": riga " + base::Alltrim(base::Str(id, 11, 0)) + " importata due volte");
            const double ore = service::oreLavoro(text(r, "DALLE"), text(r, "ALLE"), number(r, "PAUSA"));
            if (!same(number(r, "ORE"), ore))
                find(which + ": ore " + amount(number(r, "ORE")) + " ma gli orari danno " + amount(ore));
        });
    }

    // A number stored wider than its field reads back as stars, and counts as
    // 0: the service reports' hours and expenses, and the movements'.
    void unreadableNumbers() {
        for (const char* t : {"RAPPO", "Q_MOVMAG"}) {
            table::WorkArea* w = open(t);
            if (!w) continue;
            const auto& fields = w->layout().fields();
            each(*w, [&](table::WorkArea& r) {
                const table::RecordView rec = r.record();
                for (std::size_t i = 0; i < fields.size(); ++i)
                    if (fields[i].type == 'N' && rec.raw(static_cast<int>(i)).find('*') != std::string_view::npos)
                        find(std::string(t) + " record " + std::to_string(r.recNo()) + ": " + fields[i].name +
                             " illeggibile (" + std::string(rec.raw(static_cast<int>(i))) + ")");
            });
        }
    }

    bool postsStock_ = false, accounting_ = false;
    std::set<std::string> articles_;
    std::map<std::string, std::map<std::string, Doc>> docs_;      // zz -> key -> document
    std::map<std::string, std::pair<bool, double>> due_;          // tipodoc + key -> (scheduled, due)
    std::vector<std::string> out_;
};

} // namespace

std::vector<std::string> unpostedInvoices() {
    std::vector<std::string> out;
    table::closeAll();
    table::WorkArea* company = open("Q_TABE01");
    if (company) company->goTop();
    const bool accounting = company && !company->eof() && text(*company, "CONTAB") == "S";
    table::WorkArea* h = accounting ? open("Q_FATTUR") : nullptr;
    table::WorkArea* r = accounting ? open("Q_RIFATT") : nullptr;
    table::WorkArea* iva = accounting ? open("Q_IVA") : nullptr;
    if (h) {
        std::set<std::string> withRows, posted;
        if (r) each(*r, [&](table::WorkArea& w) { withRows.insert(text(w, "ANNOFAT") + text(w, "NUM_FAT")); });
        if (iva)
            each(*iva, [&](table::WorkArea& w) {
                if (number(w, "ITEMSCAD") == 0 && text(w, "NOTE").rfind("DA FATTURA N. ", 0) == 0)
                    posted.insert(text(w, "ANNOFAT") + text(w, "NDOCUME"));
            });
        each(*h, [&](table::WorkArea& w) {
            const std::string key = text(w, "ANNOFAT") + text(w, "NUM_FAT");
            const double due = base::Round(number(w, "IMPORTO") + number(w, "IVA"), 2);
            if (text(w, "COD_VEN") != "NC" && due != 0 && !withRows.count(key) && !posted.count(key))
                out.push_back("fattura " + text(w, "ANNOFAT") + "/" + text(w, "NUM_FAT") + " (" + amount(due) +
                              ") senza registrazione in prima nota");
        });
    }
    table::closeAll();
    return out;
}

namespace {

// A check run with an error raised inside it told as its one finding.
template <class F>
std::vector<std::string> guarded(F run) {
    try {
        Check c;
        return (c.*run)();
    } catch (const std::exception& e) {
        table::closeAll();
        return {std::string("controllo interrotto: ") + e.what()};
    }
}

} // namespace

std::vector<std::string> booksFindings() {
    std::vector<std::string> found = guarded(&Check::run);
    for (std::string& f : unpostedInvoices()) found.push_back(std::move(f));
    return found;
}
std::vector<std::string> moduleFindings() { return guarded(&Check::runModules); }

int recordsLeft(const std::string& prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
        n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
}

std::string booksReport(const std::vector<std::string>& findings) {
    std::string s;
    for (const std::string& f : findings) s += f + "\n";
    return s;
}

} // namespace testsupport
