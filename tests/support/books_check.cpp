#include "support/books_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "documents/context.hpp"
#include "documents/due_dates.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru.hpp"
#include "dictionary/z_stru_install.hpp"
#include "documents/fulfilment.hpp"
#include "documents/profile.hpp"
#include "documents/schedule.hpp"
#include "documents/totals.hpp"
#include "masters/article.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "service/rappo.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "stock/warehouses.hpp"
#include "support/temp_dir.hpp"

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
    const char* schedule;  // the table of its due rows
    const documents::RoundingProfile* totals;  // its stored IMPORTO and IVA (null: not checked)
    bool onlyWithMagasn;   // posts stock only when MAGASN is "S"
    const char* orders;    // the rows of the orders its rows deliver (ANNOORD + ORDINE), empty: none
    const char* dateField; // the header's date
};

const Kind kKinds[] = {
    {"fattura", "Q_FATTUR", "Q_RIFATT", "ANNOFAT", "NUM_FAT", "4", "FT", "Q_SCARIG", &documents::kDocumentAmounts,
     true, "Q_RIORD", "DAT_FAT"},
    {"DDT", "Q_BOLLE", "Q_RIBOLL", "ANNOBOL", "NUM_BOL", "1", "", "", nullptr, false, "Q_RIORD", "DAT_BOL"},
    {"fattura accompagnatoria", "Q_FATACC", "Q_RIFFAC", "ANNOFAC", "NUM_FAC", "2", "FC", "Q_SCARIG",
     &documents::kDocumentAmounts, false, "Q_RIORD", "DAT_FAC"},
    {"ricevuta", "Q_RICEVU", "Q_RIRICE", "ANNORIC", "NUM_RIC", "3", "", "", nullptr, false, "Q_RIORD", "DAT_RIC"},
    {"fattura d'acquisto", "Q_FTACQ", "Q_RIACQ", "ANNOACQ", "NUM_ACQ", "9", "FA", "Q_SCAFOR",
     &documents::kPurchaseScheduleTotals, true, "ORDRIG", "DAT_FAT"},
};

// The orders the documents deliver: their rows' table and key fields.
struct OrderKind {
    const char* name;
    const char* header;
    const char* rows;
    const char* year;
    const char* number;
};
const OrderKind kOrders[] = {
    {"ordine cliente", "Q_ORDINI", "Q_RIORD", "ANNOORD", "ORDINE"},
    {"ordine fornitore", "ORDFOR", "ORDRIG", "ANNOFOR", "ORDFOR"},
};

// The stamp duty a stamp row (VAT code "E15") counts, in euro, each.
constexpr double kStampDuty = 2.00;

bool present(const char* t) { return base::fileExists(table::resolveFile(t, ".DBF")); }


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

// Opens `t` shared, with its index, asking nothing (a table the test left
// read-only is read all the same); null when it is not in the folder or its
// index is damaged (the next start builds it again).
table::WorkArea* open(const char* t) {
    if (table::WorkArea* w = table::area(t)) return w;
    if (!present(t)) return nullptr;
    table::select(0);  // a free area: the tables opened before stay open
    const table::OpenResult r = table::use(t);
    if (r == table::OpenResult::Ok) return table::current();
    if (r == table::OpenResult::IndexDamaged) table::closeArea();
    return nullptr;
}

// Whether the tables looked up by key (the rows by document, the payment
// terms, the VAT codes, the articles and their movements) have their
// indexes: a folder of bare tables (as a backup archive or an exchange
// folder holds them) is read in record order only, and what is looked up by
// key is left until the next start builds the indexes.
bool lookupsIndexed() {
    for (const char* t : {"Q_RIFATT", "Q_RIFFAC", "Q_RIACQ", "Q_TABE02", "Q_TABE03", "Q_ARTICO", "Q_MOVMAG"})
        if (table::WorkArea* w = open(t); w && w->orderCount() == 0) return false;
    return true;
}

// Every visible record of w in record order.
template <class F>
void each(table::WorkArea& w, F f) {
    w.setFilter(nullptr);
    w.setOrder(0);
    for (w.goTop(); !w.eof(); w.skip(1))
        if (!w.deleted()) f(w);
}

// The test whose clerk changes an invoice after its electronic invoice was
// exported, as the program lets him (allowChangesAfterExport), "" when none.
std::string& changesAfterExportAllowedIn() {
    static std::string test;
    return test;
}
std::string runningTest() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    return t ? std::string(t->test_suite_name()) + "." + t->name() : std::string();
}
bool changesAfterExportAllowed() {
    return !changesAfterExportAllowedIn().empty() && changesAfterExportAllowedIn() == runningTest();
}

struct Doc {
    std::uint32_t rec = 0;
    bool posts = false;
    std::string codVen;
    std::string codice;          // its party
    base::Date date;             // its date
    double amount = 0;           // its stored IMPORTO + IVA
    bool ordersApplied = false;  // the header's ANNOORD: its quantities are on the orders
    std::set<int> articleItems;  // article rows (TIPOREG "A"), the rows a posting moves
    std::set<int> onFile;        // those whose article is on file
    std::set<int> otherItems;    // every other row
    // What the further rules read of the header and rows.
    std::string number;          // its number as stored (the register is its first character)
    std::string codPag;          // its payment terms
    std::string paNum;           // the progressive of its electronic invoice's file (blank: none)
    std::string pagato;          // its payment mark (PAGATO), "?" where the header has none
    struct Row {
        std::string cod_art;
        double quantit = 0, prezzo = 0, cambio = 0, sconto = 0, sconto1 = 0, sconto2 = 0;
    };
    std::map<int, Row> articleRows;                 // article rows by ITEM
    std::map<std::string, double> vatByCode;        // the VAT its rows give each code (the totals' groups)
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
        invoicedDdts();
        orders();
        stamps();
        eInvoicePayments();
        journal();
        numberedInDateOrder();
        dueRowsByTerms();
        paidDueRows();
        journalVat();
        journalAccounts();
        registerVat();
        eInvoiceTotals();
        movementFigures();
        exemptRows();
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
        onFile_.insert(k.zz);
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
            d.codice = base::Trim(text(w, "CODICE"));
            d.date = w.fieldGet(k.dateField).date();
            if (w.fieldPos("IMPORTO") > 0) d.amount = base::Round(number(w, "IMPORTO") + number(w, "IVA"), 2);
            d.ordersApplied = !base::Trim(text(w, "ANNOORD")).empty();
            d.number = text(w, k.number);
            d.codPag = text(w, "COD_PAG");
            d.paNum = base::Trim(text(w, "PA_NUM"));
            d.pagato = w.fieldPos("PAGATO") > 0 ? text(w, "PAGATO") : std::string("?");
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
            if (it->second.ordersApplied && *k.orders && !base::Trim(text(w, "ANNOORD")).empty())
                deliveries_[k.orders].push_back(
                    {text(w, "ANNOORD") + text(w, "ORDINE"), text(w, "COD_ART"), number(w, "QUANTIT")});
            if (text(w, "TIPOREG") == "A") {
                it->second.articleItems.insert(item);
                it->second.articleRows[item] = {text(w, "COD_ART"), number(w, "QUANTIT"), number(w, "PREZZO"),
                                                number(w, "CAMBIO"), number(w, "SCONTO"), number(w, "SCONTO1"),
                                                number(w, "SCONTO2")};
                if (!art.empty() && articles_.count(art)) it->second.onFile.insert(item);
            } else {
                it->second.otherItems.insert(item);
            }
        });
        if (k.totals) totals(k, *h, *r);
    }

    // The stored totals against the rows, and what the document is due.
    void totals(const Kind& k, table::WorkArea& h, table::WorkArea& r) {
        if (!lookupsIndexed()) return;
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
            for (const documents::VatGroup& g : t.groups) d.vatByCode[base::Padr(g.cod_iva, 3)] += g.vat;
            table::select(k.header);
            h.goTo(d.rec);
            // The document's own amounts: IMPORTO holds every row, the charges
            // and the contribution; a supplier's, its taxable total.
            const bool own = k.totals->vat == documents::RoundingProfile::Vat::ByCode;
            const double importo = number(h, "IMPORTO"), iva = number(h, "IVA");
            const double rowsImporto = own ? t.importo() : t.totf;
            if (!same(importo, rowsImporto) || !same(iva, t.ivaf))
                find(std::string(k.name) + " " + key + ": IMPORTO/IVA " + amount(importo) + "/" + amount(iva) +
                     " ma le righe danno " + amount(rowsImporto) + "/" + amount(t.ivaf));
            // Each code's VAT its taxable's to the cent; an invoice that replaces
            // a till receipt (which may state what the till took, or rows
            // changed since) each code's VAT within the electronic invoice's
            // tolerance of its taxable x rate.
            for (const documents::VatGroup& g : own ? t.groups : std::vector<documents::VatGroup>{})
                if (th.takings != 0 ? std::abs(g.vat - documents::vatUnrounded(g.taxable, g.ali_iva)) >
                                          documents::kVatTolerance + 1e-9
                                    : !same(g.vat, documents::vatAt(g.taxable, g.ali_iva)))
                    find(std::string(k.name) + " " + key + ": IVA " + amount(g.vat) + " del codice " + g.cod_iva +
                         " su " + amount(g.taxable));
            // A credit note asks nothing of the other party: no due row.
            const double due = own ? t.due() : t.totf + t.ivaf - t.totrite;
            due_[std::string(k.tipodoc) + key] = {d.codVen != "NC", base::Round(due, 2)};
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

    // Each document's due rows as its kind and causal ask: what it is due,
    // in all; none for a credit note.
    void schedules() {
        std::map<std::string, double> sums;
        std::map<std::string, int> counts;
        for (const Kind& k : kKinds) {
            if (!*k.tipodoc) continue;
            table::WorkArea* s = open(k.schedule);
            if (!s) continue;
            each(*s, [&](table::WorkArea& w) {
                if (text(w, "TIPODOC") != k.tipodoc) return;
                const std::string key = text(w, "ANNOFAT") + text(w, "NUM_FAT");
                if (!docs_[k.zz].count(key)) {
                    find("scadenza " + std::to_string(w.recNo()) + " (" + k.tipodoc + " " + key +
                         "): documento inesistente");
                    return;
                }
                const std::string at = std::string(k.tipodoc) + key;
                // A due row asks the document's own party.
                const std::string codice = base::Trim(text(w, "CODICE")), owner = docs_[k.zz][key].codice;
                if (!codice.empty() && codice != owner)
                    find("scadenzario " + at + " rata " + std::to_string(static_cast<int>(number(w, "ITEM"))) +
                         ": intestata a " + codice + " ma il documento e' di " + owner);
                sums[at] += number(w, "IMPO");
                ++counts[at];
            });
        }
        for (const auto& [key, d] : due_) {
            const double sum = sums.count(key) ? sums[key] : 0;
            if (!d.first) {
                if (counts[key] > 0)
                    find("scadenzario " + key + ": nota di credito con " + std::to_string(counts[key]) +
                         " scadenze (" + amount(sum) + ")");
            } else if (!same(sum, d.second)) {
                find("scadenzario " + key + ": " + amount(sum) + " ma il documento deve " + amount(d.second));
            }
        }
    }

    // Each DDT invoiced at most once, told by its year, number and date (its
    // numbers start again each year): the invoices that hold it are those
    // linked to it (Q_FATBOL: number and date, the year the date's) and those
    // whose comment rows announce it ("DDT N.<number> Del <date>" or
    // "D.D.T. <year>/<number> Del <date>"); an invoice announcing a DDT it
    // has no link to is found as well.
    void invoicedDdts() {
        std::map<std::string, std::set<std::string>> holders;  // year/number del date -> invoices
        std::map<std::string, std::set<std::string>> linked;   // invoice -> number del date
        if (table::WorkArea* l = open("Q_FATBOL"))
            each(*l, [&](table::WorkArea& w) {
                const base::Date date = w.fieldGet("DAT_BOL").date();
                const std::string invoice = text(w, "ANNOFAT") + "/" + text(w, "NUM_FAT");
                const std::string ddt = text(w, "NUM_BOL") + " del " + dayText(date);
                const std::string year = date.empty() ? std::string("????") : base::StrZero(date.year(), 4);
                linked[invoice].insert(ddt);
                holders[year + "/" + ddt].insert(invoice);
                // A link names an invoice on file.
                if (onFile_.count("4") && !docs_["4"].count(text(w, "ANNOFAT") + text(w, "NUM_FAT")))
                    find("collegamento DDT " + ddt + ": fattura " + invoice + " inesistente");
            });
        if (table::WorkArea* r = open("Q_RIFATT"))
            each(*r, [&](table::WorkArea& w) {
                if (text(w, "TIPOREG") == "A") return;
                const std::string d = base::Trim(text(w, "DESCRIZ"));
                std::string number, year;
                const std::size_t del = d.find(" Del ");
                if (del == std::string::npos) return;
                if (d.rfind("DDT N.", 0) == 0) {
                    number = d.substr(6, del - 6);
                } else if (d.rfind("D.D.T. ", 0) == 0 && d.find('/') < del) {
                    year = d.substr(7, d.find('/') - 7);
                    number = d.substr(d.find('/') + 1, del - d.find('/') - 1);
                } else {
                    return;
                }
                const std::string date = dayText(base::Trim(d.substr(del + 5)));
                if (year.empty()) year = date.substr(date.size() - 4);
                const std::string invoice = text(w, "ANNOFAT") + "/" + text(w, "NUM_FAT");
                const std::string ddt = number + " del " + date;
                holders[year + "/" + ddt].insert(invoice);
                if (!linked[invoice].count(ddt)) find("fattura " + invoice + ": DDT " + ddt + " senza collegamento");
            });
        for (const auto& [ddt, invoices] : holders)
            if (invoices.size() > 1) {
                std::string names;
                for (const std::string& i : invoices) names += " " + i;
                find("DDT " + ddt + ": fatturato " + std::to_string(invoices.size()) + " volte (fatture" + names + ")");
            }
    }

    // A date as "dd/mm/yyyy", from a date or from a comment's text of it
    // (day, month and year in that order, any separator, the year of two
    // digits or four, as the date setting wrote it).
    static std::string dayText(base::Date d) {
        if (d.empty()) return "  /  /    ";
        return base::StrZero(d.day(), 2) + "/" + base::StrZero(d.month(), 2) + "/" + base::StrZero(d.year(), 4);
    }
    static std::string dayText(const std::string& t) {
        std::vector<std::string> parts(1);
        for (char c : t) {
            if (std::isdigit(static_cast<unsigned char>(c))) parts.back() += c;
            else if (!parts.back().empty()) parts.emplace_back();
        }
        if (parts.size() < 3 || parts[2].empty()) return t + "    ";
        const int year = static_cast<int>(base::Val(parts[2]));
        return base::StrZero(static_cast<int>(base::Val(parts[0])), 2) + "/" +
               base::StrZero(static_cast<int>(base::Val(parts[1])), 2) + "/" +
               base::StrZero(parts[2].size() <= 2 ? 2000 + year : year, 4);
    }

    // Each order row: its state as its quantity left to deliver says, the
    // quantity the documents that applied it delivered taken off it (the
    // first article row of the order with the article, as the fulfilment
    // takes it), and its order's state as its rows'. A supplier order row is
    // also served by the goods arrivals, whose loading movements name its
    // number and row (and an arrival may lower it with no movement): it has
    // served at least what they moved.
    void orders() {
        const std::map<std::string, double> arrived = arrivals();
        for (const OrderKind& k : kOrders) {
            table::WorkArea* r = open(k.rows);
            if (!r) continue;
            // order -> first article row by article; row -> served, delivered
            std::map<std::string, std::map<std::string, std::uint32_t>> firstRow;
            std::map<std::string, std::vector<documents::OrderRowKind>> states;
            struct Row {
                std::string name, cod_art, ordfor;
                int item = 0;
                double quantit = 0, qtaord = 0;
            };
            std::map<std::uint32_t, Row> rows;
            r->setFilter(nullptr);
            r->setOrder(1);
            for (r->goTop(); !r->eof(); r->skip(1)) {
                if (r->deleted()) continue;
                const std::string order = text(*r, k.year) + text(*r, k.number);
                const std::string tiporeg = text(*r, "TIPOREG"), status = text(*r, "STATUS");
                states[order].push_back({tiporeg, status});
                if (tiporeg != "A") continue;
                Row row{std::string(k.name) + " " + text(*r, k.year) + "/" + text(*r, k.number) + " riga " +
                            std::to_string(static_cast<int>(number(*r, "ITEM"))),
                        text(*r, "COD_ART"), text(*r, k.number), static_cast<int>(number(*r, "ITEM")),
                        number(*r, "QUANTIT"), number(*r, "QTAORD")};
                firstRow[order].try_emplace(row.cod_art, r->recNo());
                // A row of no quantity has all of it left and none: open or
                // delivered alike (an open row keeps its 0 as typed).
                const std::string should = documents::orderRowState(row.qtaord, row.quantit);
                if (status != should && !(row.quantit == 0 && row.qtaord == 0 && base::Trim(status).empty()))
                    find(row.name + ": stato '" + status + "' ma resta da evadere " + amount(row.qtaord) + " di " +
                         amount(row.quantit));
                rows[r->recNo()] = std::move(row);
            }
            std::map<std::uint32_t, double> delivered;
            for (const Delivery& d : deliveries_[k.rows]) {
                const auto o = firstRow.find(d.order);
                if (o == firstRow.end()) continue;
                const auto at = o->second.find(d.cod_art);
                if (at != o->second.end()) delivered[at->second] += d.quantit;
            }
            for (const auto& [rec, row] : rows) {
                const double served = row.quantit - row.qtaord;
                const auto moved = arrived.find(base::Trim(row.ordfor) + "/" + std::to_string(row.item) + "/" +
                                                base::Trim(row.cod_art));
                const double byDocuments = delivered.count(rec) ? delivered[rec] : 0;
                if (moved != arrived.end() && std::string(k.rows) == "ORDRIG") {
                    if (base::Round(served - byDocuments - moved->second, 3) < 0)
                        find(row.name + ": evaso " + amount(served) + " ma gli arrivi hanno caricato " +
                             amount(moved->second + byDocuments));
                } else if (delivered.count(rec) && base::Round(served - byDocuments, 3) != 0) {
                    find(row.name + ": evaso " + amount(served) + " ma i documenti hanno consegnato " +
                         amount(byDocuments));
                }
            }
            if (table::WorkArea* h = open(k.header))
                each(*h, [&](table::WorkArea& w) {
                    const std::string order = text(w, k.year) + text(w, k.number);
                    const auto it = states.find(order);
                    if (it == states.end()) return;
                    const std::string should = documents::orderHeaderState(it->second), status = text(w, "STATUS");
                    if (base::Trim(status) != base::Trim(should))
                        find(std::string(k.name) + " " + text(w, k.year) + "/" + text(w, k.number) + ": stato '" +
                             status + "' ma le righe danno '" + should + "'");
                });
        }
    }

    // What the goods arrivals loaded on each supplier order row: their
    // movements (no document kind, the supplier's "F", a season) name the
    // order's number in NUM_BOL and its row in ITEM. Number/row/article ->
    // quantity.
    std::map<std::string, double> arrivals() {
        std::map<std::string, double> out;
        table::WorkArea* m = open("Q_MOVMAG");
        if (!m || m->fieldPos("STAG") <= 0) return out;
        each(*m, [&](table::WorkArea& w) {
            if (!base::Trim(text(w, "ZZ")).empty() || text(w, "TIPO") != "F" || base::Trim(text(w, "STAG")).empty())
                return;
            out[base::Trim(text(w, "NUM_BOL")) + "/" + std::to_string(static_cast<int>(number(w, "ITEM"))) + "/" +
                base::Trim(text(w, "COD_ART"))] += number(w, "QUANTIT");
        });
        return out;
    }

    // Each stamp row (VAT code "E15") of a document, a quote or an order
    // counts the stamp duty in euro, whatever the document's currency: its
    // price at the row's rate (0 counting as 1) is 2.00 each.
    void stamps() {
        for (const char* t : {"Q_RIFATT", "Q_RIBOLL", "Q_RIFFAC", "Q_RIRICE", "Q_RIACQ", "Q_RIPRE", "Q_RIORD", "ORDRIG"}) {
            table::WorkArea* r = open(t);
            if (!r || r->fieldPos("COD_IVA") <= 0) continue;
            const documents::TotalsRowFields fields(*r);
            const auto& key = r->layout().fields();  // year and number first, as every row table
            each(*r, [&](table::WorkArea& w) {
                const documents::TotalsRow row = fields.read(w);
                if (base::Trim(row.cod_iva) != "E15") return;
                const double euro = base::Round(row.prezzo * (row.cambio == 0 ? 1 : row.cambio), 2);
                if (!same(euro, kStampDuty))
                    find(std::string(t) + " riga " + text(w, key[0].name) + text(w, key[1].name) + "/" +
                         std::to_string(static_cast<int>(number(w, "ITEM"))) + ": bollo di " + amount(euro) +
                         " euro (prezzo " + base::Alltrim(base::Str(row.prezzo, 15, 4)) + " al cambio " +
                         base::Alltrim(base::Str(row.cambio, 15, 6)) + ")");
            });
        }
    }

    // Each electronic invoice of the folder (an XML file holding
    // "FatturaElettronicaBody"): every payment amount of the side of what is
    // due and not beyond it, and each
    // body's payment amounts adding up to what it is due, its total less
    // its withholdings (and, under split payment, less its VAT).
    void eInvoicePayments() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(base::dataFolder(), ec)) {
            std::string ext = e.path().extension().string();
            for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext != ".xml" || !e.is_regular_file(ec)) continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string name = e.path().filename().string();
            std::size_t at = 0;
            for (int body = 1; (at = xml.find("<FatturaElettronicaBody", at)) != std::string::npos; ++body) {
                const std::size_t end = std::min(xml.find("</FatturaElettronicaBody", at), xml.size());
                const std::string b = xml.substr(at, end - at);
                at = end;
                const std::vector<std::string> totals = elements(b, "ImportoTotaleDocumento");
                if (totals.empty()) continue;
                double due = base::Val(totals.front()), paid = 0;
                for (const std::string& r : elements(b, "ImportoRitenuta")) due -= base::Val(r);
                if (b.find("<EsigibilitaIVA>S<") != std::string::npos)
                    for (const std::string& v : elements(b, "Imposta")) due -= base::Val(v);
                const std::string which = "fattura elettronica " + name + " (" + std::to_string(body) + ")";
                // Each payment of the side of what is due (a credit note of
                // returns keyed with negative quantities owes below 0), and
                // none beyond it.
                for (const std::string& p : elements(b, "ImportoPagamento")) {
                    const double v = base::Val(p);
                    paid += v;
                    if (v == 0 || (v < 0) != (due < 0) || std::abs(v) > std::abs(due) + 0.005)
                        find(which + ": importo del pagamento " + p + " su " + amount(due) + " dovuti");
                }
                if (!same(paid, due))
                    find(which + ": pagamenti per " + amount(paid) + " ma il dovuto e' " + amount(due));
            }
        }
    }
    // The texts of every element `tag` of `xml`.
    static std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
        std::vector<std::string> out;
        const std::string open = "<" + tag + ">", close = "</" + tag + ">";
        for (std::size_t at = 0; (at = xml.find(open, at)) != std::string::npos;) {
            at += open.size();
            const std::size_t end = xml.find(close, at);
            if (end == std::string::npos) break;
            out.push_back(xml.substr(at, end - at));
            at = end;
        }
        return out;
    }

    void journal() {
        table::WorkArea* e = open("Q_IVA");
        table::WorkArea* r = open("Q_MOVIVA");
        if (!e) return;
        std::map<std::string, double> balance;
        std::map<std::string, std::uint32_t> entries;
        std::set<std::string> invoicesPosted;
        std::map<std::string, std::pair<const Doc*, int>>& own = own_;  // an invoice's own entry -> invoice, side
        std::map<std::string, double> customer;                 // its customer's rows, debit less credit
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
            // The invoice postings' own entry of an invoice: dated in its
            // period, not before it; a credit note's (causal "NC", or the
            // journal causal "02") credits the customer.
            const auto inv = docs_["4"].find(doc);
            if (payment || inv == docs_["4"].end() || !text(w, "NOTE").starts_with("DA FATTURA N. ")) return;
            own[key] = {&inv->second, causal == "02" || inv->second.codVen == "NC" ? -1 : 1};
            const base::Date reg = w.fieldGet("DAT_IVA").date(), date = inv->second.date;
            if (reg.empty() || date.empty()) return;
            if (reg < date)
                find("registrazione " + key + ": del " + dayText(reg) + ", prima della fattura " + doc + " del " +
                     dayText(date));
            else if (reg.year() != date.year() || reg.month() != date.month())
                find("registrazione " + key + ": del " + dayText(reg) + ", in un altro periodo IVA della fattura " +
                     doc + " del " + dayText(date));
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
                const double value = segno == "D" ? number(w, "IMPORTO") : segno == "A" ? -number(w, "IMPORTO") : 0;
                balance[key] += value;
                const auto o = own.find(key);
                if (o == own.end() || text(w, "TIPO") != "C") return;
                customer[key] += value;
                if (base::Trim(text(w, "CODICE")) != o->second.first->codice)
                    find("registrazione " + key + " riga " + std::to_string(static_cast<int>(number(w, "ITEM"))) +
                         ": cliente " + base::Trim(text(w, "CODICE")) + " ma la fattura e' di " +
                         o->second.first->codice);
            });
        // Its customer's rows carry what the invoice stores, on the invoice's side.
        for (const auto& [key, o] : own) {
            const double want = o.second * o.first->amount;
            if (!same(customer[key], want))
                find("registrazione " + key + ": cliente per " + amount(customer[key]) + " ma la fattura da' " +
                     amount(want));
        }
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

    // The kinds of invoice: the documents whose due rows are the customer's.
    static bool invoiceKind(const Kind& k) { return std::string(k.schedule) == "Q_SCARIG"; }
    // A document's due rows as the further rules read them.
    struct DueRow {
        int item = 0;
        base::Date scad;
        std::string tipop;
        bool settled = false;  // documents::settledDueRow
        std::string pagato;
    };
    // tipodoc + key -> its due rows, for the kinds on file with a schedule.
    std::map<std::string, std::vector<DueRow>> dueRows() {
        std::map<std::string, std::vector<DueRow>> out;
        for (const Kind& k : kKinds) {
            if (!*k.tipodoc || !onFile_.count(k.zz)) continue;
            table::WorkArea* s = open(k.schedule);
            if (!s) continue;
            each(*s, [&](table::WorkArea& w) {
                if (text(w, "TIPODOC") != k.tipodoc) return;
                out[std::string(k.tipodoc) + text(w, "ANNOFAT") + text(w, "NUM_FAT")].push_back(
                    {static_cast<int>(number(w, "ITEM")), w.fieldGet("SCAD").date(), text(w, "TIPOP"),
                     documents::settledDueRow(w), text(w, "PAGATO")});
            });
        }
        return out;
    }

    // Dates follow the numbering: in each kind of invoice, year and register
    // (the number's first character, its series), no invoice is dated before
    // one of a lower number.
    void numberedInDateOrder() {
        for (const Kind& k : kKinds) {
            if (!invoiceKind(k)) continue;
            // year + register -> the latest date so far in number order, and whose
            std::map<std::string, std::pair<base::Date, std::string>> latest;
            for (const auto& [key, d] : docs_[k.zz]) {
                if (d.date.empty() || base::Trim(d.number).empty()) continue;
                auto& l = latest[key.substr(0, key.size() - d.number.size()) + d.number.substr(0, 1)];
                if (!l.first.empty() && d.date < l.first)
                    find(std::string(k.name) + " " + key + " del " + dayText(d.date) + ": datata prima della " +
                         k.name + " " + l.second + " del " + dayText(l.first) + ", di numero inferiore");
                else
                    l = {d.date, key};
            }
        }
    }

    // The due rows follow the document's payment terms, where they are on
    // file: the rows the schedule's rebuild writes (those a payment or the
    // bank holds stay as they were) are due on the dates the terms give for
    // the document's date, an advance row on the document's date, and no
    // more of them than the terms' instalments.
    void dueRowsByTerms() {
        if (!open("Q_TABE02") || !lookupsIndexed()) return;
        const std::map<std::string, std::vector<DueRow>> due = dueRows();
        for (const Kind& k : kKinds) {
            if (!*k.tipodoc) continue;
            for (const auto& [key, d] : docs_[k.zz]) {
                const auto it = due.find(std::string(k.tipodoc) + key);
                if (it == due.end() || d.codVen == "NC" || d.date.empty()) continue;
                const documents::PaymentTerms terms = documents::readPaymentTerms(d.codPag);
                if (!terms.found) continue;
                documents::DueDateRule rule(terms, d.date);
                std::set<base::Date> dates;
                for (int n = 1; n <= terms.instalments(); ++n) dates.insert(rule.next(n));
                int instalments = 0;
                const std::string which = "scadenzario " + std::string(k.tipodoc) + key;
                for (const DueRow& r : it->second) {
                    if (r.settled) continue;
                    const bool advance = r.tipop == "A";
                    instalments += !advance;
                    if (advance ? r.scad == d.date : dates.count(r.scad) > 0) continue;
                    find(which + " rata " + std::to_string(r.item) + ": scade il " + dayText(r.scad) +
                         ", data che il pagamento " + base::Trim(d.codPag) + " dal " + dayText(d.date) + " non da'");
                }
                if (instalments > terms.instalments())
                    find(which + ": " + std::to_string(instalments) + " rate aperte ma il pagamento " +
                         base::Trim(d.codPag) + " ne da' " + std::to_string(terms.instalments()));
            }
        }
    }

    // A paid due row has its payment: the sales invoice it belongs to (the
    // one kind whose header mark, PAGATO, the payment and the schedule's
    // maintenance keep; a purchase's is the clerk's own, no schedule's) is
    // marked paid ("S") or part paid ("P"); one marked paid has no open row
    // left.
    void paidDueRows() {
        const std::map<std::string, std::vector<DueRow>> due = dueRows();
        for (const Kind& k : kKinds) {
            if (std::string(k.tipodoc) != "FT") continue;
            for (const auto& [key, d] : docs_[k.zz]) {
                const auto it = due.find(std::string(k.tipodoc) + key);
                if (it == due.end() || d.pagato == "?") continue;
                bool paid = false, open = false;
                for (const DueRow& r : it->second) (r.pagato == "S" ? paid : open) = true;
                if (paid && d.pagato != "S" && d.pagato != "P")
                    find(std::string(k.name) + " " + key + ": rate pagate ma il documento e' segnato pagato '" +
                         d.pagato + "'");
                else if (open && d.pagato == "S")
                    find(std::string(k.name) + " " + key + ": segnato pagato con rate aperte");
            }
        }
    }

    // Each invoice's own journal entry: its VAT register rows (the rows of a
    // VAT code, ALIQUOT) carry the VAT the invoice's rows give each code, and
    // its rows on the VAT account of its causal (Q_CAUCON) the invoice's VAT
    // (the margin scheme's causal "40" has none), on the invoice's side.
    void journalVat() {
        table::WorkArea* e = open("Q_IVA");
        table::WorkArea* r = open("Q_MOVIVA");
        if (!e || !r || own_.empty()) return;
        std::map<std::string, std::string> accountOf;  // journal causal -> its VAT account
        if (table::WorkArea* c = open("Q_CAUCON"))
            each(*c, [&](table::WorkArea& w) { accountOf[text(w, "COD_CAU")] = base::Trim(text(w, "CODICE")); });
        std::map<std::string, std::string> causalOf;  // entry -> its causal
        each(*e, [&](table::WorkArea& w) {
            const std::string key = text(w, "ANN_IVA") + text(w, "NUM_IVA");
            if (own_.count(key)) causalOf[key] = text(w, "COD_CAU");
        });
        std::map<std::string, std::map<std::string, double>> byCode;  // entry -> code -> VAT, credit above 0
        std::map<std::string, double> onAccount;                       // entry -> its VAT account's rows
        each(*r, [&](table::WorkArea& w) {
            const std::string key = text(w, "ANN_IVA") + text(w, "NUM_IVA");
            if (!own_.count(key)) return;
            const double side = text(w, "SEGNO") == "A" ? 1 : text(w, "SEGNO") == "D" ? -1 : 0;
            const std::string code = text(w, "ALIQUOT");
            if (!base::Trim(code).empty()) byCode[key][base::Padr(code, 3)] += side * number(w, "IMPOSTA");
            else if (text(w, "TIPO") != "C" && base::Trim(text(w, "CODICE")) == accountOf[causalOf[key]])
                onAccount[key] += side * number(w, "IMPORTO");
        });
        for (const auto& [key, o] : own_) {
            std::map<std::string, double> want = o.first->vatByCode, got = byCode[key];
            double vat = 0;
            for (auto& [code, v] : want) {
                v *= o.second;
                vat += v;
                got.try_emplace(code, 0.0);
            }
            for (const auto& [code, v] : got)
                if (!same(v, want[code]))
                    find("registrazione " + key + ": IVA " + amount(v) + " al codice " + base::Trim(code) +
                         " ma la fattura da' " + amount(want[code]));
            if (causalOf[key] != "40" && !same(onAccount[key], vat))
                find("registrazione " + key + ": conto IVA per " + amount(onAccount[key]) + " ma la fattura da' " +
                     amount(vat));
        }
    }

    // No journal row on a blank account.
    void journalAccounts() {
        table::WorkArea* r = open("Q_MOVIVA");
        if (!r) return;
        each(*r, [&](table::WorkArea& w) {
            if (base::Trim(text(w, "CODICE")).empty())
                find("registrazione " + text(w, "ANN_IVA") + text(w, "NUM_IVA") + " riga " +
                     std::to_string(static_cast<int>(number(w, "ITEM"))) + ": senza conto");
        });
    }

    // Each entry the VAT registers list (a protocol other than 0): the VAT
    // its rows give each code, as the registers add it (credit above 0), is
    // in all what its rows on its causal's VAT account (Q_CAUCON) hold, on
    // the same side; the margin scheme's causals "40" and "41" post no VAT
    // of their own. Under causal "05" only the deductible VAT goes there: a
    // row whose code (Q_TABE03, by COD_IVA) has a non-deductible share
    // (INDETRA not 0) is one the entry screen neither gives its VAT nor
    // carries to the VAT account, and the settlement counts none of its VAT.
    void registerVat() {
        table::WorkArea* e = open("Q_IVA");
        table::WorkArea* r = open("Q_MOVIVA");
        table::WorkArea* c = open("Q_CAUCON");
        if (!e || !r || !c) return;
        std::set<std::string> nonDeductible;  // codes with a non-deductible share
        if (table::WorkArea* t = open("Q_TABE03"))
            each(*t, [&](table::WorkArea& w) {
                if (number(w, "INDETRA") != 0) nonDeductible.insert(base::Trim(text(w, "COD_IVA")));
            });
        std::map<std::string, std::string> accountOf;  // journal causal -> its VAT account
        each(*c, [&](table::WorkArea& w) { accountOf[text(w, "COD_CAU")] = base::Trim(text(w, "CODICE")); });
        std::map<std::string, std::string> account;  // entry of the registers -> its VAT account
        std::set<std::string> deductibleOnly;        // entries of causal "05"
        each(*e, [&](table::WorkArea& w) {
            const std::string causal = text(w, "COD_CAU");
            const auto a = accountOf.find(causal);
            if (base::Val(text(w, "PROTIVA")) == 0 || causal == "40" || causal == "41" || a == accountOf.end() ||
                a->second.empty())
                return;
            account[text(w, "ANN_IVA") + text(w, "NUM_IVA")] = a->second;
            if (causal == "05") deductibleOnly.insert(text(w, "ANN_IVA") + text(w, "NUM_IVA"));
        });
        std::map<std::string, std::map<std::string, std::int64_t>> byCode;  // entry -> code -> VAT in cents
        std::map<std::string, std::int64_t> onAccount;                       // entry -> its VAT account's rows
        each(*r, [&](table::WorkArea& w) {
            const std::string key = text(w, "ANN_IVA") + text(w, "NUM_IVA");
            const auto a = account.find(key);
            if (a == account.end()) return;
            const std::int64_t side = text(w, "SEGNO") == "A" ? 1 : text(w, "SEGNO") == "D" ? -1 : 0;
            const std::string code = base::Trim(text(w, "ALIQUOT"));
            if (!code.empty())
                byCode[key][code] += side * static_cast<std::int64_t>(std::llround(number(w, "IMPOSTA") * 100));
            else if (text(w, "TIPO") != "C" && text(w, "TIPO") != "F" && base::Trim(text(w, "CODICE")) == a->second)
                onAccount[key] += side * static_cast<std::int64_t>(std::llround(number(w, "IMPORTO") * 100));
        });
        const auto euro = [](std::int64_t cents) { return amount(static_cast<double>(cents) / 100); };
        for (const auto& [key, vatAccount] : account) {
            std::int64_t vat = 0, kept = 0;  // kept: the non-deductible VAT, not on the account
            std::string codes;
            for (const auto& [code, v] : byCode[key]) {
                if (deductibleOnly.count(key) && nonDeductible.count(code)) kept += v;
                else vat += v;
                codes += (codes.empty() ? "" : ", ") + code + " " + euro(v);
            }
            if (vat == onAccount[key]) continue;
            if (kept == 0)
                find("registrazione " + key + ": registro IVA per " + euro(vat) + (codes.empty() ? "" : " (" + codes + ")") +
                     " ma il conto IVA " + vatAccount + " per " + euro(onAccount[key]));
            else
                find("registrazione " + key + ": registro IVA per " + euro(vat + kept) + " (" + codes + "), detraibile " +
                     euro(vat) + ", ma il conto IVA " + vatAccount + " per " + euro(onAccount[key]));
        }
    }

    // Each electronic invoice the program keeps (the file of the invoice's
    // progressive, PA_NUM, in the folder FATT_PA, or the data folder): its
    // total is what the invoice stores, IMPORTO + IVA. The export writes the
    // invoice as it stands, under its lock, and marks it with nothing but
    // PA_NUM; the invoice screen lets the clerk change it afterwards. So a
    // file whose own summaries (DatiRiepilogo: taxable + VAT) add up to its
    // total states the invoice as it was exported, and a total the invoice
    // no longer stores is the clerk's change after the export: a finding of
    // its own, which names the rule the clerk broke, found in every test but
    // one whose clerk chose to break it (allowChangesAfterExport). A file
    // that does not add up is the export's fault, found as it is.
    void eInvoiceTotals() {
        const auto kind = docs_.find("4");
        if (kind == docs_.end()) return;
        std::map<std::string, std::string> byProgressive;  // PA_NUM -> invoice
        for (const auto& [key, d] : kind->second)
            if (!d.paNum.empty()) byProgressive[d.paNum] = key;
        if (byProgressive.empty()) return;
        const auto cents = [](const std::string& v) { return std::llround(base::Val(v) * 100); };
        for (const std::filesystem::path& folder : {base::dataFolder() / "FATT_PA", base::dataFolder()}) {
            std::error_code ec;
            for (const auto& f : std::filesystem::directory_iterator(folder, ec)) {
                const std::string name = f.path().filename().string();
                std::string lower = name;
                for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                const std::size_t us = name.rfind('_');
                if (!lower.ends_with(".xml") || us == std::string::npos || !f.is_regular_file(ec)) continue;
                const auto inv = byProgressive.find(name.substr(us + 1, name.size() - us - 5));
                if (inv == byProgressive.end()) continue;
                std::ifstream in(f.path(), std::ios::binary);
                const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                for (const std::string& b : elements(xml, "FatturaElettronicaBody")) {
                    const std::vector<std::string> number = elements(b, "Numero"), total = elements(b, "ImportoTotaleDocumento");
                    if (number.empty() || number.front() != inv->second || total.empty()) continue;
                    const double stored = kind->second.at(inv->second).amount;
                    if (same(base::Val(total.front()), stored)) continue;
                    long long parts = 0;
                    const std::vector<std::string> summaries = elements(b, "DatiRiepilogo");
                    for (const std::string& r : summaries) {
                        for (const std::string& v : elements(r, "ImponibileImporto")) parts += cents(v);
                        for (const std::string& v : elements(r, "Imposta")) parts += cents(v);
                    }
                    if (summaries.empty() || parts != cents(total.front()))
                        find("fattura elettronica " + name + ": totale " + total.front() + " ma la fattura " +
                             inv->second + " da' " + amount(stored));
                    else if (!changesAfterExportAllowed())
                        find("fattura elettronica " + name + ": la fattura " + inv->second +
                             " e' stata cambiata dopo l'esportazione (il file da' " + total.front() + ", la fattura " +
                             amount(stored) + ")");
                }
            }
        }
    }

    // A movement posted from a document's article row, of the row's article
    // (the components of a bill of materials move at their own prices),
    // carries the row's quantity, of the kind's sign, and its price in euro
    // (the one conversion, at the row's rate) net of its three discounts.
    void movementFigures() {
        table::WorkArea* m = open("Q_MOVMAG");
        if (!m) return;
        const auto net = [](double price, double discount) { return price - price * discount / 100; };
        each(*m, [&](table::WorkArea& w) {
            const std::string zz = text(w, "ZZ");
            const auto kind = docs_.find(zz);
            if (kind == docs_.end()) return;
            const auto doc = kind->second.find(text(w, "ANNOMAG") + text(w, "NUM_BOL"));
            if (doc == kind->second.end()) return;
            const auto row = doc->second.articleRows.find(static_cast<int>(number(w, "ITEM")));
            if (row == doc->second.articleRows.end() ||
                base::Trim(row->second.cod_art) != base::Trim(text(w, "COD_ART")))
                return;
            const Doc::Row& r = row->second;
            const double quantit = stock::signedQuantity(zz, r.quantit, 1);
            const double prezzo =
                net(net(net(documents::inEuro(r.prezzo, r.cambio), r.sconto), r.sconto1), r.sconto2);
            const std::string which = "movimento " + text(w, "ANNOMAG") + text(w, "NUM_MAG") + " (" + zz + " " +
                                      doc->first + "/" + std::to_string(row->first) + ")";
            if (base::Round(number(w, "QUANTIT"), 3) != base::Round(quantit, 3))
                find(which + ": quantita' " + base::Alltrim(base::Str(number(w, "QUANTIT"), 15, 3)) +
                     " ma la riga da' " + base::Alltrim(base::Str(quantit, 15, 3)));
            if (base::Round(number(w, "PREZZO"), 4) != base::Round(prezzo, 4))
                find(which + ": prezzo " + base::Alltrim(base::Str(number(w, "PREZZO"), 15, 4)) +
                     " ma la riga da' " + base::Alltrim(base::Str(prezzo, 15, 4)) + " euro");
        });
    }

    // An exempt row (a VAT code of rate 0, or marked exempt) carries no VAT:
    // in its document's totals, in the journal's rows of its code, and in an
    // electronic invoice's summary of a nature.
    void exemptRows() {
        std::set<std::string> exempt;
        if (table::WorkArea* c = open("Q_TABE03"))
            each(*c, [&](table::WorkArea& w) {
                if (number(w, "ALI_IVA") == 0 || text(w, "ESENTE") == "S")
                    exempt.insert(base::Padr(text(w, "COD_IVA"), 3));
            });
        for (const Kind& k : kKinds)
            for (const auto& [key, d] : docs_[k.zz])
                for (const auto& [code, vat] : d.vatByCode)
                    if (exempt.count(code) && !same(vat, 0))
                        find(std::string(k.name) + " " + key + ": IVA " + amount(vat) + " al codice esente " +
                             base::Trim(code));
        if (table::WorkArea* r = open("Q_MOVIVA"))
            each(*r, [&](table::WorkArea& w) {
                if (exempt.count(base::Padr(text(w, "ALIQUOT"), 3)) && !same(number(w, "IMPOSTA"), 0))
                    find("registrazione " + text(w, "ANN_IVA") + text(w, "NUM_IVA") + " riga " +
                         std::to_string(static_cast<int>(number(w, "ITEM"))) + ": IVA " +
                         amount(number(w, "IMPOSTA")) + " al codice esente " + base::Trim(text(w, "ALIQUOT")));
            });
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(base::dataFolder(), ec)) {
            std::string ext = f.path().extension().string();
            for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext != ".xml" || !f.is_regular_file(ec)) continue;
            std::ifstream in(f.path(), std::ios::binary);
            const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const std::string& s : elements(xml, "DatiRiepilogo")) {
                const std::vector<std::string> vat = elements(s, "Imposta");
                if (!elements(s, "Natura").empty() && !vat.empty() && !same(base::Val(vat.front()), 0))
                    find("fattura elettronica " + f.path().filename().string() + ": imposta " + vat.front() +
                         " su un riepilogo di natura " + elements(s, "Natura").front());
            }
        }
    }

    void stock() {
        if (!open("Q_ARTICO") || !lookupsIndexed()) return;
        // The warehouses and the movements opened here, so that the stock's
        // own reading finds them open (a missing table: none, no movement).
        open("MAGAZZ");
        const stock::WarehouseFlags flags =
            table::area("MAGAZZ") ? stock::WarehouseFlags::load()
                                  : stock::WarehouseFlags(std::vector<std::pair<std::string, std::string>>{});
        const bool moved = open("Q_MOVMAG") != nullptr;
        for (const std::string& code : articles_) {
            table::WorkArea& a = *table::area("Q_ARTICO");
            table::select("Q_ARTICO");
            a.setOrder(1);
            if (!a.seek(Value(base::Padr(code, masters::kArticleCodeWidth)), false)) continue;
            const masters::StockFigures f = moved ? stock::articleStock(code, flags) : masters::StockFigures{};
            // The stock, the loads and unloads, and each warehouse's figure.
            std::vector<std::pair<std::string, std::int64_t>> figures{
                {"GIACENZ", f.giacenz}, {"CARICHI", f.carichi}, {"SCARICH", f.scarich}};
            for (int c = 0; c < masters::kWarehouseColumns; ++c)
                figures.emplace_back(masters::warehouseField(c), f.qta[static_cast<std::size_t>(c)]);
            table::select("Q_ARTICO");
            for (const auto& [field, moved] : figures) {
                if (a.fieldPos(field) <= 0) continue;
                const double stored = number(a, field);
                if (!same(stored, masters::units(moved)))
                    find("articolo " + code + ": " + (field == "GIACENZ" ? std::string("giacenza") : field) + " " +
                         amount(stored) + " ma i movimenti danno " + amount(masters::units(moved)));
            }
        }
    }

    // A numbered document without rows, whatever its header holds: a
    // creation or an import that stopped between its number and its rows
    // (a document left without rows on its screen is taken away).
    void emptyDocuments() {
        for (const Kind& k : kKinds) {
            table::WorkArea* h = open(k.header);
            if (!h) continue;
            std::set<std::string> withRows;
            if (table::WorkArea* r = open(k.rows))
                each(*r, [&](table::WorkArea& w) { withRows.insert(text(w, k.year) + text(w, k.number)); });
            each(*h, [&](table::WorkArea& w) {
                const std::string key = text(w, k.year) + text(w, k.number);
                if (base::Trim(text(w, k.number)).empty() || withRows.count(key)) return;
                const bool party = w.fieldPos("CODICE") > 0 && !base::Trim(text(w, "CODICE")).empty();
                find(std::string(k.name) + " " + key + (party ? ": numerata senza righe" : ": numerata senza cliente e senza righe"));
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
        for (const auto& e : std::filesystem::directory_iterator(base::dataFolder())) {
            const std::string n = e.path().filename().string();
            if (n.rfind("QSAVE_", 0) == 0 || n.rfind("QSAVW_", 0) == 0) find("salvataggio interrotto: " + n);
            for (const char* other : {"QPROD_", "QDUPL_", "QRS_", "CONT_DIP_ANNO", "DBU_TEMP"})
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
        // barcode, and season + barcode -> (year and number, COD_VEN) of its
        // last movement by number. A movement names the season it was
        // posted in, not always the garment's: it is the garment's of that
        // season only where the barcode comes again in another season.
        std::map<std::string, std::pair<std::string, std::string>> last, lastOfSeason;
        each(*m, [&](table::WorkArea& w) {
            const std::string ven = base::Trim(text(w, "COD_VEN"));
            static const std::set<std::string> moves{"CA", "SA", "VE", "RE", "SR", "CR", "AC"};
            const std::string barcode = text(w, "BARCODE"), number = text(w, "ANNOMAG") + text(w, "NUM_MAG");
            if (base::Trim(barcode).empty() || !moves.count(ven)) return;
            for (auto* l : {&last[barcode], &lastOfSeason[text(w, "STAG") + barcode]})
                if (number >= l->first) *l = {number, ven};
        });
        std::map<std::string, int> seasons;  // barcode -> garments holding it
        each(*g, [&](table::WorkArea& w) { ++seasons[text(w, "BARCODE")]; });
        each(*g, [&](table::WorkArea& w) {
            const std::string barcode = text(w, "BARCODE"), status = text(w, "X_STATUS");
            if (base::Trim(barcode).empty()) return;
            const bool shared = seasons[barcode] > 1;
            const auto it = shared ? lastOfSeason.find(text(w, "STAG") + barcode) : last.find(barcode);
            if (it == (shared ? lastOfSeason.end() : last.end())) return;  // never moved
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
    std::set<std::string> onFile_;  // the zz of the kinds whose header table is in the folder
    std::set<std::string> articles_;
    std::map<std::string, std::map<std::string, Doc>> docs_;      // zz -> key -> document
    std::map<std::string, std::pair<bool, double>> due_;          // tipodoc + key -> (scheduled, due)
    std::map<std::string, std::pair<const Doc*, int>> own_;       // an invoice's own entry -> invoice, side
    struct Delivery {
        std::string order, cod_art;  // ANNOORD + ORDINE, the article
        double quantit = 0;
    };
    std::map<std::string, std::vector<Delivery>> deliveries_;     // order rows' table -> rows delivering them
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

// A check run with an error raised inside it told as its one finding. The
// books are read as the program reads them, its deleted records hidden
// (the stock engine's own walk over the movements follows that switch),
// whatever the caller's fixture left the switch at.
template <class F>
std::vector<std::string> guarded(F run) {
    struct DeletedHidden {
        bool was = base::deletedHidden();
        DeletedHidden() { base::setDeletedHidden(true); }
        ~DeletedHidden() { base::setDeletedHidden(was); }
    } hidden;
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
std::vector<std::string> allFindings() {
    std::vector<std::string> found = booksFindings();
    for (std::string& f : moduleFindings()) found.push_back(std::move(f));
    return found;
}

namespace {

// The tables and files whose presence makes a folder one the check looks at.
bool holdsBooks(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::string n = e.path().filename().string();
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (n.size() > 4 && (n.ends_with(".DBF") || n.ends_with(".XML"))) return true;
        if (n.rfind("QSAVE_", 0) == 0 || n.rfind("QSAVW_", 0) == 0) return true;
    }
    return false;
}

// The books of a folder a test leaves: every finding of both checks, run
// as the program runs, in the folder (the current one and the data folder
// meanwhile, both put back after).
std::vector<std::string> leftFolderFindings(const std::filesystem::path& folder) {
    if (!holdsBooks(folder)) return {};
    const bool current = base::dataFolderIsCurrent();
    const std::filesystem::path was = base::dataFolder();
    std::vector<std::string> found;
    try {
        table::closeAll();
        const CurrentDir in(folder);
        base::setDataFolder(folder);
        found = allFindings();
    } catch (const std::exception& e) {
        found.push_back(std::string("controllo interrotto: ") + e.what());
    }
    table::closeAll();
    base::setDataFolder(current ? std::filesystem::path() : was);
    return found;
}

[[maybe_unused]] const bool registered = (registerLeftFolderCheck(&leftFolderFindings), true);

} // namespace

void allowChangesAfterExport() { changesAfterExportAllowedIn() = runningTest(); }

void expectBooksAgreeAfter(const std::string& round) {
    std::vector<std::string> found = allFindings();
    std::erase_if(found, [](const std::string& f) { return brokenOnPurpose(f); });
    if (!found.empty()) ADD_FAILURE() << "the books after " << round << ":\n" << booksReport(found);
}

void documentLeftOnScreen(const std::string& kind, const std::string& key) {
    const std::string why = "the " + kind + " " + key + " is left open on its screen";
    for (const Kind& k : kKinds) {
        if (kind != k.name) continue;
        for (const char* what : {": IMPORTO/IVA ", ": riga ", ": numerata "})
            leavesBrokenBooks(why, kind + " " + key + what);
        if (*k.tipodoc) leavesBrokenBooks(why, "scadenzario " + std::string(k.tipodoc) + key + ": ");
    }
}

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

void settleStock() {
    table::closeAll();
    std::set<std::string> codes;
    if (table::WorkArea* m = open("Q_MOVMAG"))
        each(*m, [&](table::WorkArea& w) {
            if (!base::Trim(text(w, "COD_ART")).empty()) codes.insert(text(w, "COD_ART"));
        });
    table::closeAll();
    for (const std::string& c : codes)
        if (!stock::Ricagia(c, false)) throw std::runtime_error("settleStock: " + c);
    table::closeAll();
}

void settleDocuments() {
    table::closeAll();
    for (const Kind& k : kKinds) {
        if (!k.totals || !*k.tipodoc || !present(k.header) || !present(k.rows)) continue;
        if (!present(k.schedule)) {
            const dict::StruEntry* e = dict::z_stru(k.schedule);
            if (!e || !table::create(k.schedule, dict::engineFields(*e)) ||
                table::use(k.schedule, table::OpenMode::Exclusive) != table::OpenResult::Ok)
                throw std::runtime_error(std::string("settleDocuments: ") + k.schedule);
            std::vector<std::pair<std::string, std::string>> tags;
            if (const dict::FileEntry* fe = dict::z_file(k.schedule))
                for (const auto& t : fe->tags) tags.emplace_back(t.name, t.key);
            if (!tags.empty() && !table::current()->createTags(tags))
                throw std::runtime_error(std::string("settleDocuments: ") + k.schedule);
            table::closeAll();
        }
        documents::DocumentProfile profile;
        profile.header = k.header;
        profile.rows = k.rows;
        profile.yearField = k.year;
        profile.numberField = k.number;
        profile.dateField = k.dateField;
        const documents::ScheduleKind schedule{k.schedule, k.tipodoc, k.totals, false};
        table::WorkArea* h = open(k.header);
        table::WorkArea* r = open(k.rows);
        if (!h || !r || !open(k.schedule)) continue;
        std::vector<std::pair<std::string, std::string>> keys;  // year, number; a credit note's marked "NC"
        std::vector<bool> credit;
        each(*h, [&](table::WorkArea& w) {
            keys.emplace_back(text(w, k.year), text(w, k.number));
            credit.push_back(text(w, "COD_VEN") == "NC");
        });
        r->setOrder(1);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto& [year, number] = keys[i];
            table::select(k.rows);
            r->setScope(Value(year + number), Value(year + number));
            r->goTop();
            const bool done = documents::rebuildSchedule(profile, schedule, year, number) &&
                              (!credit[i] || documents::dropSchedule(schedule, year, number));
            table::select(k.rows);
            r->setScope(std::nullopt, std::nullopt);
            if (!done) throw std::runtime_error("settleDocuments: " + std::string(k.name) + " " + year + number);
        }
        table::closeAll();
    }
}

} // namespace testsupport
