/*
 * Works out how much of each garment component the season needs and sets it against stock
 * movements and supplier orders. A Calculation reads the tables in steps that add into two keyed
 * tables, one of component rows and one of error counts; the customer orders also fill a store of
 * article entries that the releases step then reads, so their order matters. Afterwards the
 * article archive is brought up to date, the rows are sorted and fabb_impag puts in the totals.
 * requirementList and errorList turn the two results into text.
 */
#include "customers/kesmo/production/requirement.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/production/table_read.hpp"
#include "customers/kesmo/production/text_out.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "stock/ricagia.hpp"
#include "stock/warehouses.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::production {

using base::Value;

// --- the tables of one calculation

void ComponentTable::fabb_comp_update(const ReqRow& row) {
    // Merges by key: a new key adds a row, a known one has its six quantities summed while the
    // rest of the row stays. The index takes rows_.size() before the push, which is the position
    // the new row then gets.
    auto it = index_.find(row.key);
    if (it == index_.end()) {
        index_.emplace(row.key, rows_.size());
        rows_.push_back(row);
        return;
    }
    ReqRow& into = rows_[it->second];
    for (std::size_t i = 0; i < into.q.size(); ++i) into.q[i] += row.q[i];
}

void ComponentTable::reindex() {
    // The index holds positions, so whatever moves or removes rows must end here. Separators are
    // left out, as they are not rows to add to.
    index_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i].separator()) index_.emplace(rows_[i].key, i);
}

void ComponentTable::sort() {
    // Key order brings the sizes of a colour, and the colours of a component, next to each other,
    // which fabb_impag relies on.
    std::stable_sort(rows_.begin(), rows_.end(), [](const ReqRow& a, const ReqRow& b) { return a.key < b.key; });
    reindex();
}

void ComponentTable::keepIf(const std::function<bool(const ReqRow&)>& keep) {
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const ReqRow& r) { return !keep(r); }), rows_.end());
    reindex();
}

void ErrorTable::fabb_err_update(const std::string& xErrore, double numero) {
    // Counts are summed under the full error text. A negative number lowers an earlier count, as
    // the releases do, and a row that falls to 0 stays in the table.
    auto it = index_.find(xErrore);
    if (it == index_.end()) {
        index_.emplace(xErrore, rows_.size());
        rows_.push_back({xErrore, numero});
    } else {
        rows_[it->second].count += numero;
    }
}

void ErrorTable::sort() {
    std::stable_sort(rows_.begin(), rows_.end(), [](const ErrRow& a, const ErrRow& b) { return a.text < b.text; });
    index_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].text, i);
}

const std::vector<std::string>& totalsChoices() {
    // The order follows the values of Totals, which start at 1. The blanks pad the texts to one
    // width and are part of them.
    static const std::vector<std::string> c{"ERRORI (NO FABB) ", "STANDARD         ", "TOTALI           ",
                                            "TOTALI E PARZIALI"};
    return c;
}

Totals totalsChoice(const std::string& text) {
    const std::vector<std::string>& c = totalsChoices();
    // Compares with the blanks included, so a trimmed "TOTALI" is not found and gives Standard.
    // The third text, at index 2, gives the value 3.
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i] == text) return static_cast<Totals>(i + 1);
    return Totals::Standard;
}

const std::vector<std::string>& errorTitles() {
    static const std::vector<std::string> t{
        "01 ORDINI MANCANTI           ", "02 LINEA/DROP NON TROVATI    ", "03 MODELLI INESISTENTI       ",
        "04 TESSUTI/COLORI INESISTENTI", "05 COMPONENTI INESISTENTI    ", "06 COMPONENTI SENZA CATEGORIA",
        "07 CATEG. COMP. NON ABBINATA "};
    return t;
}

const std::array<std::string, 3>& errorHeads(int n) {
    // Indexed by the error number itself; entry 0 serves numbers out of range with blank heads.
    // Error 01 has blank heads too, since its text names no line, model or customer.
    static const std::array<std::string, 3> heads[] = {
        {"", "", ""},
        {"", "", ""},
        {"Linea", "Ordine n.", "Q.ta"},
        {"Modello", "Cliente", "Q.ta"},
        {"Articolo", "Cliente", "Q.ta"},
        {"Modello", "Componente", "Q.ta"},
        {"Componente", "Modello", "Q.ta"},
        {"Articolo", "Note", "Q.ta"},
    };
    return heads[n >= 1 && n <= 7 ? n : 0];
}

std::string countText(double n) { return base::NumberText(base::Round(n, 3)); }

// --- reading the tables

namespace {

constexpr int kComp = 10;  // width of KS_COMP COD: the component inside a key

// What the calculation needs of a KS_COMP record. With tg set the component is required by size,
// otherwise as one quantity; with x1 set it is left out; alt, when not blank, is the code of the
// component that takes its place.
struct Component {
    std::string cat, um;
    bool tg = false, x1 = false;
    std::string alt;
};

// The components of the season, read once; a code asked for again after the
// component form is read anew.
class Components {
public:
    explicit Components(std::string season) : season_(std::move(season)) {
        w_ = open("KS_COMP", 1);
        if (!w_) return;
        // Starts at the first record of the season and stops at the first of another, which needs
        // the table's order to begin with the season. Codes are stored at full field width, so
        // they must be looked up with their trailing blanks.
        for (w_->seek(Value(season_), true); !w_->eof() && rawOf(*w_, "STAG") == season_; w_->skip(1))
            byCode_[rawOf(*w_, "COD")] = current();
    }
    const Component* find(const std::string& code) const {
        auto it = byCode_.find(code);
        return it == byCode_.end() ? nullptr : &it->second;
    }
    // After the component form, which may have made the component.
    const Component* reread(const std::string& code) {
        // Dropped first, so that a component still missing after the form gives null and not old
        // values. Pointers to this code's earlier entry end here.
        byCode_.erase(code);
        w_ = open("KS_COMP", 1);
        if (exact(w_, season_ + code)) byCode_[code] = current();
        return find(code);
    }

private:
    Component current() const {
        Component c;
        c.cat = rawOf(*w_, "CAT_COD");
        c.um = rawOf(*w_, "UM");
        c.tg = !blank(rawOf(*w_, "TG"));
        // These two fields work as marks: anything but blank sets them.
        c.x1 = !blank(rawOf(*w_, "X1"));
        c.alt = rawOf(*w_, "CMP_ALT");
        return c;
    }
    table::WorkArea* w_;
    std::string season_;
    std::unordered_map<std::string, Component> byCode_;
};

// The size labels of one drop: label k belongs to the order quantity in field QTAT(k + 1).
struct SizeTable {
    std::string drop;
    std::array<std::string, 12> labels;
};

// The state of one calculation. It keeps references to the result, options and hooks, so it must
// not outlive the call that made it.
class Calculation {
public:
    Calculation(Requirement& r, const Options& o, const Hooks& h)
        : r_(r), o_(o), h_(h), season_(haberdashery::season()) {}

    void run() {
        // The result is emptied first, so nothing of an earlier calculation is added to.
        r_ = Requirement{};
        r_.errorsOnly = o_.totals == Totals::ErrorsOnly;
        Components comps(season_);
        comps_ = &comps;
        openSeasonTables();
        readSizes();
        // The first two steps bring in quantities alone, which a run for errors has no use for.
        // The steps after them still run, as the errors come from there.
        if (!r_.errorsOnly) {
            movements();
            supplierOrders();
        }
        customerOrders();
        // Must follow the customer orders, because it looks up articles in the entries they have
        // built.
        releases();
        // Done before keepIf, so that rows about to be dropped still get their article, and before
        // fabb_impag, whose total rows are not articles.
        fabb_art_update(r_.components.rows());
        // Judged on the need from customer orders alone: a component with just stock or supplier
        // orders is dropped.
        if (o_.onlyRequired) r_.components.keepIf([](const ReqRow& row) { return row.q[0] > 0; });
        r_.errors.sort();
        r_.components.sort();
        fabb_impag(r_.components.rows(), o_.totals);
        comps_ = nullptr;
    }

private:
    // The season's tables on their season order (again after the component
    // form, which works on the same tables).
    void openSeasonTables() {
        cat_ = open("KS_CAT_C", 1);
        tab_ = open("KS_TAB_C", 1);
        mod_ = open("KS_MOD", 1);
        modR_ = open("KS_MOD_R", 1);
        linee_ = open("KS_LINEE", 1);
    }
    void show(const std::string& text) {
        if (h_.progress) h_.progress(base::Padr(text, 30));
    }
    // The six quantities are: 0 required by customer orders, 1 given back by releases (negative),
    // 2 loaded into the warehouse, 3 and 4 the supplier rows' QUANTIT and QTAORD, 5 the other
    // movements.
    void add(const std::string& key, std::array<double, 6> q) { r_.components.fabb_comp_update({key, q, {}}); }

    void readSizes() {
        table::WorkArea* w = open("KS_TAG", 1);
        if (!w) return;
        for (w->goTop(); !w->eof(); w->skip(1)) {
            if (rawOf(*w, "NAZ") != "IT") continue;
            SizeTable t;
            t.drop = rawOf(*w, "DROP");
            for (int k = 0; k < 12; ++k) {
                // k = 0 reads T01 and k = 11 reads T12.
                const std::string f = "T" + base::StrZero(k + 1, 2);
                t.labels[static_cast<std::size_t>(k)] = rawOf(*w, f.c_str());
            }
            sizes_.push_back(t);
        }
    }

    // Step 1: the haberdashery warehouse's movements of the season.
    void movements() {
        table::WorkArea* w = open("Q_MOVMAG", 5);
        if (!w) return;
        // Field positions are looked up once, ahead of the loop, so that no name is searched for
        // on each record.
        const int pArt = w->fieldPos("COD_ART"), pVen = w->fieldPos("COD_VEN"), pQta = w->fieldPos("QUANTIT");
        const int pAnno = w->fieldPos("ANNOMAG"), pNum = w->fieldPos("NUM_MAG"), pMag = w->fieldPos("NMAG"),
                  pStag = w->fieldPos("STAG");
        const std::string from = "02" + season_;
        for (w->seek(Value(from), true); !w->eof(); w->skip(1)) {
            // Warehouse 02 and the season lead the order used, so the first record outside them
            // ends the step.
            if (rawAt(*w, pMag) != "02" || rawAt(*w, pStag) != season_) break;
            if (h_.progress) show("Mov. Mag.:" + std::string(rawAt(*w, pAnno)) + std::string(rawAt(*w, pNum)));
            const std::string_view art = rawAt(*w, pArt);
            // The first ten characters of an article code are its component. Articles of no known
            // component are passed over.
            const Component* c = comps_->find(std::string(art.substr(0, kComp)));
            if (!c) continue;
            const std::string_view ven = rawAt(*w, pVen);
            const double qta = w->fieldGet(pQta).number();
            const double load = ven == "CI" ? qta : 0;
            // The underscores keep a pair that spans two codes, such as MC, from matching. A
            // movement of another kind adds zeros, yet its article still gets a row.
            const double other = std::string_view("SM_CO_ST").find(ven) != std::string_view::npos ? qta : 0;
            add(c->cat + std::string(art), {0, 0, load, 0, 0, other});
        }
    }

    // Step 2: the supplier order rows of the season, whatever their state.
    void supplierOrders() {
        table::WorkArea* w = open("ORDRIG", 1);
        if (!w) return;
        const int pArt = w->fieldPos("COD_ART"), pStag = w->fieldPos("STAG"), pQta = w->fieldPos("QUANTIT"),
                  pOrd = w->fieldPos("QTAORD");
        for (w->goTop(); !w->eof(); w->skip(1)) {
            // Records of other seasons are skipped and do not end the loop, because the whole
            // table is read from the top.
            if (rawAt(*w, pStag) != season_) continue;
            if (h_.progress)
                show("Ord. For.:" + rawOf(*w, "ANNOFOR") + rawOf(*w, "ORDFOR") +
                     base::Str(w->fieldGet("ITEM").number(), 3));
            const std::string_view art = rawAt(*w, pArt);
            const Component* c = comps_->find(std::string(art.substr(0, kComp)));
            if (!c) continue;
            add(c->cat + std::string(art), {0, 0, 0, w->fieldGet(pQta).number(), w->fieldGet(pOrd).number(), 0});
        }
    }

    // Step 3: the customer orders of the season and the components of their
    // garments.
    void customerOrders() {
        table::WorkArea* h = open("Q_ORDINI", 3);
        table::WorkArea* rows = open("Q_RIORD", 1);
        bool any = false;
        if (h) {
            for (h->seek(Value(season_), true); !h->eof() && rawOf(*h, "STAG") == season_; h->skip(1)) {
                any = true;
                order(*h, rows);
                // order() moves to other tables, so the order table is selected again before the
                // skip.
                table::select(h->alias());
            }
        }
        // Also reached when the order table could not be opened.
        if (!any) r_.errors.fabb_err_update("01 NESSUN ORDINE PRESENTE", 1);
    }

    void order(table::WorkArea& h, table::WorkArea* rows) {
        const std::string sgl = rawOf(h, "SGL_ORD");
        show("Ord. Cli.:" + sgl);
        // The line is characters 7 and 8 of the order's code: ABCDEFGH gives GH. A shorter code
        // gives two blanks.
        const std::string line = base::Padr(sgl.size() >= 8 ? sgl.substr(6, 2) : std::string(), 2);
        const std::string number = rawOf(h, "ANNOORD") + rawOf(h, "ORDINE");
        const SizeTable* sizes = nullptr;
        if (exact(linee_, season_ + line)) {
            const std::string drop = rawOf(*linee_, "DROP");
            for (const SizeTable& t : sizes_)
                if (t.drop == drop) {
                    sizes = &t;
                    break;
                }
        }
        // Without a size table the quantities cannot be given a size, so the whole order is set
        // aside with one error of count 1.
        if (!sizes) {
            r_.errors.fabb_err_update("02 " + base::Padr(line, 10) + " " +
                                          base::Padr(rawOf(h, "ANNOORD") + " " + rawOf(h, "ORDINE"), 20),
                                      1);
            return;
        }
        if (!rows) return;
        const std::string customer = rawOf(h, "RAG_SOC");
        std::vector<int> pSize;
        // QTAT01 to QTAT12, matching labels 0 to 11. A position of 0 stands for a column the table
        // lacks, and its quantity is then taken as 0.
        for (int k = 1; k <= 12; ++k) pSize.push_back(rows->fieldPos("QTAT" + base::StrZero(k, 2)));
        const int pArt = rows->fieldPos("COD_ART"), pQta = rows->fieldPos("QUANTIT");
        // The order's rows are read before any component is resolved: the
        // component form may be run in between.
        struct OrderRow {
            std::string art;
            double garments;
            std::array<double, 12> bySize;
        };
        std::vector<OrderRow> list;
        for (rows->seek(Value(number), true); !rows->eof(); rows->skip(1)) {
            if (rawOf(*rows, "ANNOORD") + rawOf(*rows, "ORDINE") != number) break;
            OrderRow o{std::string(rawAt(*rows, pArt)), rows->fieldGet(pQta).number(), {}};
            for (std::size_t k = 0; k < 12; ++k) o.bySize[k] = pSize[k] ? rows->fieldGet(pSize[k]).number() : 0;
            list.push_back(o);
        }
        for (const OrderRow& o : list) {
            const ArticleEntry& a = article(o.art);
            // The article code is 7 characters of model, 4 of tes and 2 of colour: ABCDEFG1234XY
            // splits into ABCDEFG, 1234 and XY. The errors below count garments, and one article
            // can raise both.
            const std::string model = base::Padr(o.art.substr(0, 7), 7);
            if (!a.model) r_.errors.fabb_err_update("03 " + base::Padr(model, 10) + " " + customer, o.garments);
            if (!a.colours)
                r_.errors.fabb_err_update(
                    "04 " + base::Padr(o.art.substr(7, 4) + " " + o.art.substr(11, 2), 10) + " " + customer,
                    o.garments);
            for (const ArticleComponent& c : a.components) {
                // The customer is added to error 07 alone, so errors 05 and 06 of different
                // customers run together into one row per model and component.
                if (c.kind == 'E') {
                    r_.errors.fabb_err_update(c.error + " " + (c.error.compare(0, 2, "07") == 0 ? customer : ""),
                                              o.garments);
                } else if (c.kind == 'N') {
                    // One row for all sizes: 2 per garment on 30 garments add 60 under the size
                    // ---.
                    add(c.key + " ---", {c.qta * o.garments, 0, 0, 0, 0, 0});
                } else {
                    // One row per size ordered: 2 per garment with 10 and 5 garments in two sizes
                    // add 20 and 10. The drop and the label fill the last three characters of the
                    // key.
                    for (std::size_t k = 0; k < 12; ++k)
                        if (o.bySize[k] != 0)
                            add(c.key + " " + sizes->drop + sizes->labels[k], {c.qta * o.bySize[k], 0, 0, 0, 0, 0});
                }
            }
        }
    }

    // The entry of garment article `art`, built when first met.
    const ArticleEntry& article(const std::string& art) {
        // Entries are kept for the whole calculation under the full article code, so a component
        // is resolved, and the user asked about it, once per article.
        auto it = r_.articles.find(art);
        if (it != r_.articles.end()) return it->second;
        ArticleEntry a;
        const std::string model = base::Padr(art.substr(0, 7), 7);
        const std::string tes = base::Padr(art.substr(7, 4), 4), col = base::Padr(art.substr(11, 2), 2);
        a.model = exact(mod_, season_ + model);
        a.colours = exact(tab_, season_ + tes + col);
        // If the model or the colour is missing the entry is stored without components; order()
        // then reports error 03 or 04 from the two flags.
        if (a.model && a.colours && modR_) {
            struct ModelRow {
                std::string comp;
                double qta;
            };
            // Collected before any is resolved, because resolve may run the component form and
            // open these tables again, which would lose the place in the loop.
            std::vector<ModelRow> list;
            for (modR_->seek(Value(season_ + model), true); !modR_->eof(); modR_->skip(1)) {
                if (rawOf(*modR_, "STAG") != season_ || rawOf(*modR_, "MOD_COD") != model) break;
                list.push_back({rawOf(*modR_, "COMP_COD"), modR_->fieldGet("QTA").number()});
            }
            for (const ModelRow& m : list)
                if (std::optional<ArticleComponent> c = resolve(m.comp, m.qta, model, tes, col))
                    a.components.push_back(*c);
        }
        return r_.articles.emplace(art, std::move(a)).first->second;
    }

    static ArticleComponent error(std::string text) { return {'E', {}, 0, std::move(text)}; }

    // One row of the model's components: its entry, an error entry, or
    // nothing when the component is left out of the requirement.
    std::optional<ArticleComponent> resolve(const std::string& code, double qta, const std::string& model,
                                            const std::string& tes, const std::string& col) {
        const Component* c = comps_->find(code);
        // Asks again until the component exists or the user declines. A run for errors, or one
        // without the hook, goes straight to error 05.
        while (!c) {
            if (r_.errorsOnly || !h_.askInsert || !h_.askInsert(code))
                return error("05 " + model + "    " + code);
            c = comps_->reread(code);
            openSeasonTables();
        }
        if (c->x1) return std::nullopt;
        // Copied, since the category and colour below stay those of the named component even when
        // another one is used in its place.
        const Component named = *c;
        if (!exact(cat_, season_ + named.cat)) return error("06 " + code + " " + model);
        const std::string catName = rawOf(*cat_, "NOME");
        // The category's TAB_COL_C names the column of KS_TAB_C that holds this component's colour
        // for the garment's cloth and colour.
        const std::string colour = componentColour(tes, col, rawOf(*cat_, "TAB_COL_C"));
        if (colour.empty()) return error("07 " + tes + " " + col + "    " + catName + " " + model);
        std::string usedCode = code;
        Component used = named;
        // The replacement gives its own code, category and by-size mark, while the colour found
        // above is kept. If it is missing that is error 05 at once, without asking, and its own
        // CMP_ALT is not followed.
        if (!blank(named.alt)) {
            const Component* alt = comps_->find(named.alt);
            if (!alt) return error("05 " + model + "    " + named.alt);
            if (alt->x1) return std::nullopt;
            used = *alt;
            usedCode = named.alt;
        }
        // Placed after the checks, so that a run for errors still finds them but collects no
        // quantities.
        if (r_.errorsOnly) return std::nullopt;
        // The key so far is 4 characters of category, 10 of component and 6 of colour; the callers
        // add a blank and three characters of size, 24 in all.
        return ArticleComponent{used.tg ? 'T' : 'N', used.cat + usedCode + base::Padr(colour, 6), qta, {}};
    }

    // Step 4: the garments of the releases without a disposition give back
    // their article's components.
    void releases() {
        table::WorkArea* t = open("KS_T_BAR", 1);
        table::WorkArea* g = open("KS_R_BAR", 1);
        if (!t || !g) return;
        std::vector<std::string> codes;
        for (t->seek(Value(season_), true); !t->eof() && rawOf(*t, "STAG") == season_; t->skip(1))
            if (blank(rawOf(*t, "DISP"))) codes.push_back(rawOf(*t, "COD_RIL"));
        const int pArt = g->fieldPos("COD_ART"), pDrop = g->fieldPos("DROP"), pTag = g->fieldPos("TAGLIA");
        for (const std::string& code : codes) {
            show("Rilascio: " + code);
            for (g->seek(Value(season_ + code), true); !g->eof(); g->skip(1)) {
                if (rawOf(*g, "STAG") != season_ || rawOf(*g, "COD_RIL") != code) break;
                // An article that no customer order has brought in is passed over; nothing is
                // resolved here.
                auto it = r_.articles.find(std::string(rawAt(*g, pArt)));
                if (it == r_.articles.end()) continue;
                // Must read the same as drop plus label in order(), or the return would land in a
                // row of its own.
                const std::string size = std::string(rawAt(*g, pDrop)) + std::string(rawAt(*g, pTag));
                for (const ArticleComponent& c : it->second.components) {
                    // A record stands for one garment. Errors 05 and 06 have the same text as in
                    // order(), so 10 garments ordered and 3 released leave 7; error 07 names no
                    // customer here and counts down in a separate row.
                    if (c.kind == 'E')
                        r_.errors.fabb_err_update(
                            c.error + " " + (c.error.compare(0, 2, "07") == 0 ? "riass/rico" : ""), -1);
                    else
                        add(c.key + " " + (c.kind == 'N' ? std::string("---") : size), {0, -c.qta, 0, 0, 0, 0});
                }
            }
        }
    }

    Requirement& r_;
    const Options& o_;
    const Hooks& h_;
    std::string season_;
    // Points to a local of run() and is set just while that runs.
    Components* comps_ = nullptr;
    table::WorkArea *cat_ = nullptr, *tab_ = nullptr, *mod_ = nullptr, *modR_ = nullptr,
                    *linee_ = nullptr;
    std::vector<SizeTable> sizes_;
};

} // namespace

void calculate(Requirement& r, const Options& o, const Hooks& h) {
    table::KeepArea keep;
    Calculation(r, o, h).run();
}

std::string componentColour(const std::string& tes, const std::string& col, const std::string& column) {
    table::KeepArea keep;
    table::WorkArea* w = open("KS_TAB_C", 1);
    if (!w || !exact(w, haberdashery::season() + base::Padr(tes, 4) + base::Padr(col, 2))) return {};
    const std::string name = base::Upper(base::Trim(column));
    // Accepts C01 to C60 after trimming and raising to upper case: c07 passes, C00 and C61 do not.
    // As the length is fixed at three, comparing text gives the order of the numbers.
    const bool valid = name.size() == 3 && name[0] == 'C' && name[1] >= '0' && name[1] <= '6' && name[2] >= '0' &&
                       name[2] <= '9' && name != "C00" && name <= "C60";
    const int pos = valid ? w->fieldPos(name) : 0;
    const std::string colour = pos ? std::string(rawAt(*w, pos)) : std::string();
    // Blank and missing colours both come back empty, which resolve reports as error 07.
    return blank(colour) ? std::string() : colour;
}

void fabb_impag(std::vector<ReqRow>& rows, Totals choice) {
    // Expects rows sorted by key. It inserts straight into the vector, so the index of a
    // ComponentTable does not follow: nothing may be added by key afterwards, which is why run()
    // calls it last.
    std::array<double, 6> partial{}, total{};
    auto sep = [](const std::string& key, char c) { return ReqRow{base::Padr(key.substr(0, 14), 24), {}, std::string(20, c)}; };
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const std::string key = base::Padr(rows[n].key, 24);
        // comp is category and component (14 characters), cc adds the colour (20), and size is the
        // last three.
        const std::string size = key.substr(key.size() - 3), comp = key.substr(0, 14), cc = key.substr(0, 20);
        const bool last = n + 1 >= rows.size();
        // Taken as copies before anything is inserted, because an insert moves the rows.
        const std::string next = last ? std::string() : base::Padr(rows[n + 1].key, 24);
        for (std::size_t i = 0; i < 6; ++i) {
            // Rows without size count in the total but not in the partial, which sums the sizes of
            // one colour.
            if (size != "---") partial[i] += rows[n].q[i];
            total[i] += rows[n].q[i];
        }
        // Sizes of 10 and 5 in one colour give a partial of 15; a second colour of 4 gives its own
        // partial, and the component's total is 19.
        if (last || next.substr(0, 20) != cc) {
            if (choice == Totals::TotalsAndPartials && size != "---") {
                const ReqRow p{cc + " PAR", partial, {}};
                rows.insert(rows.begin() + static_cast<long>(n) + 1, {sep(key, '-'), p, sep(key, '-')});
                // Steps over the three rows just put in, so that they are not summed again and a
                // total goes in after them.
                n += 3;
            }
            partial = {};
        }
        if (last || next.substr(0, 14) != comp) {
            if (choice == Totals::Totals || choice == Totals::TotalsAndPartials) {
                const ReqRow t{comp + " TOTALE", total, {}};
                rows.insert(rows.begin() + static_cast<long>(n) + 1, {t, sep(key, '=')});
                n += 2;
            }
            // Both sums start again with the next component, whether or not a total was shown.
            partial = {};
            total = {};
        }
    }
}

namespace {

// The stock figures of the articles just appended (code -> record of `art`),
// summed in one pass over the movements, as the stock engine sums them; the
// movements' order, filter and record are kept.
void sumNewArticles(table::WorkArea& art, const std::map<std::string, std::uint32_t, std::less<>>& made) {
    if (made.empty()) return;
    // If the movements cannot be opened, the new articles stay without stock figures.
    if (!table::area("Q_MOVMAG") && table::use("Q_MOVMAG") != table::OpenResult::Ok) return;
    table::WorkArea& m = *table::area("Q_MOVMAG");
    const stock::WarehouseFlags flags = stock::WarehouseFlags::load();
    const int order = m.order();
    const base::BlockPtr filter = m.filter();
    const std::uint32_t at = m.recNo();
    // A filter left on by a screen would hide movements from the sum, and physical order is enough
    // because nothing is sought.
    m.setFilter(nullptr);
    m.setOrder(0);
    const auto& layout = m.layout();
    const int fArt = *layout.position("COD_ART"), fQty = *layout.position("QUANTIT"), fMag = *layout.position("NMAG");
    std::map<std::string, masters::StockFigures> figures;
    for (m.goTop(); !m.eof(); m.skip(1)) {
        const table::RecordView r = m.record();
        // std::less<> lets the map be searched with the raw view, without making a string for each
        // movement.
        const auto it = made.find(r.raw(fArt));
        if (it == made.end()) continue;
        const std::string_view nmag = r.raw(fMag);
        // Summed in whole thousandths, so that many additions leave no rounding remainder; 1.5
        // counts as 1500. Raw text that does not parse goes through the field's number.
        const auto milli = masters::parseThousandths(r.raw(fQty));
        figures[it->first].add(milli ? *milli : masters::thousandths(r.get(fQty).number()), nmag, flags.counts(nmag));
    }
    m.setOrder(order);
    m.setFilter(filter);
    m.goTo(at);
    table::select(art.alias());
    // writeArticleStock is given no record, so the article must be current first. An article
    // without movements gets figures of zero.
    for (const auto& [code, rec] : made) {
        art.goTo(rec);
        stock::writeArticleStock(figures[code]);
    }
}

} // namespace

bool fabb_art_update(const std::vector<ReqRow>& rows) {
    table::KeepArea keep;
    table::WorkArea* art = open("Q_ARTICO", 1);
    // A failed open or lock is told to the user and still returns true; the calculation goes on
    // without the update.
    if (!art || !ui::NetFunz("FLOCK")) {
        ui::Msg("Fabbisogno Componenti", "L'archivio Articoli NON e' stato aggiornato.", "K", "!");
        return true;
    }
    const std::string season = haberdashery::season();
    table::WorkArea* comp = open("KS_COMP", 1);
    table::WorkArea* cat = open("KS_CAT_C", 1);
    // Parallel lists: names[n] and kinds[n] describe the same group.
    const std::vector<std::string> names = haberdashery::siteList("sys_aSupCat");
    const std::vector<std::string> kinds = haberdashery::siteList("sys_catMerc");
    std::map<std::string, std::uint32_t, std::less<>> made;  // the articles appended: code -> record
    for (const ReqRow& row : rows) {
        if (row.separator()) continue;
        const std::string key = base::Padr(row.key, 24);
        const std::string um = exact(comp, season + key.substr(4, kComp)) ? rawOf(*comp, "UM") : std::string();
        const std::string sup = exact(cat, season + key.substr(0, 4)) ? base::Trim(rawOf(*cat, "SUP")) : std::string();
        // The first name that begins with the category's SUP is taken. When none does, n stays 0
        // and the first entry is used.
        std::size_t n = 0;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].compare(0, sup.size(), sup) == 0) {
                n = i;
                break;
            }
        // The key without its four characters of category is the article code.
        const std::string code = key.substr(4, 20);
        // The lookups above work on other tables, so the article table is made current again.
        table::select(art->alias());
        // A new article is noted in `made` for the stock sum, an existing one is locked first. A
        // row whose append or lock fails is left as it is and the next one follows.
        if (!exact(art, code)) {
            if (!art->appendBlank()) continue;
            art->fieldPut("COD_ART", Value(code));
            made.emplace(code, art->recNo());
        } else if (!art->rlock()) {
            continue;
        }
        art->fieldPut("DESCRIZ", Value(n < names.size() ? names[n] : std::string()));
        art->fieldPut("CATEGOR", Value(n < kinds.size() ? kinds[n] : std::string()));
        art->fieldPut("UNIMIS", Value(um));
        art->fieldPut("STAG", Value(season));
    }
    // A component moved before it had its article: the new article holds
    // the stock of those movements.
    sumNewArticles(*art, made);
    art->commit();
    art->unlock();
    return true;
}

std::string requirementList(const std::vector<ReqRow>& rows) {
    std::string out;
    for (const ReqRow& r : rows) {
        if (r.separator()) {
            out += base::Padr(r.rule, 30) + kCrlf;
            continue;
        }
        out += base::Padr(r.key, 30);
        // Prints the required, loaded and supplier-ordered quantities; a line takes 30 + 3 x 11 =
        // 63 columns.
        for (std::size_t i : {0u, 2u, 3u}) out += base::Str(r.q[i], 10, 2) + " ";
        out += kCrlf;
    }
    return out;
}

std::string errorList(const std::vector<ErrRow>& rows) {
    std::string out;
    int group = 0;
    for (const ErrRow& r : rows) {
        // The first two characters of the text are the error number, so "05 ..." gives 5. A
        // heading is written when the number changes, which yields one per group provided the rows
        // are sorted by text.
        const int code = static_cast<int>(base::Val(r.text.substr(0, 2)));
        if (code != group) {
            group = code;
            // Titles are stored from index 0, so error 5 takes title 4; the heads are indexed by
            // the number itself.
            const std::string title = code >= 1 && code <= 7 ? errorTitles()[static_cast<std::size_t>(code - 1)] : "";
            const std::array<std::string, 3>& h = errorHeads(code);
            out += std::string(kCrlf) + base::Padc(title, 58) + kCrlf + kCrlf;
            out += fill(" [          ] [                                  ]    [     ]",
                        {Value(h[0]), Value(h[1]), Value(h[2])}) +
                   kCrlf;
            out += std::string(58, '-') + kCrlf;
        }
        out += fill("[                                              ][        ]",
                    {Value(r.text), Value(base::Padl(countText(r.count), 10))}) +
               kCrlf;
    }
    return out;
}

} // namespace kesmo::production
