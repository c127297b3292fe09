#include "customers/kesmo/outlets/outlet_stats.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "customers/kesmo/outlets/outlet_stats_print.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;

constexpr int kLabelWidth = 11, kCategoryWidth = 20, kArticleWidth = 20;
constexpr int kShopWidth = 44, kSeasonWidth = 26;
// Q_MOVMAG's tag NMAG+STAG+DTOS(DAT_MAG).
constexpr int kTagWarehouse = 5;

std::string centred(const std::string& text, int width) {
    const int before = (width - static_cast<int>(text.size())) / 2;
    return base::Padr(std::string(static_cast<std::size_t>(before), ' ') + text, width);
}

std::string textOf(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

bool isOutletCategory(const std::string& catst1) {
    const Value* v = macro::findVariable("sys_aCatst1");
    if (!v || !v->isArray()) return false;
    for (const Value& e : v->array())
        if (e.isText() && e.text() == catst1) return true;
    return false;
}

// Two digits from 10 to 19: the warehouses "- TUTTI I NEGOZI   -" takes. A
// shop of a higher code is listed and chosen alone, not counted among them.
bool allShopsWarehouse(std::string_view nmag) {
    return nmag.size() == 2 && nmag[0] == '1' && std::isdigit(static_cast<unsigned char>(nmag[1]));
}

const std::string& varie() {
    static const std::string v = base::Padr("Varie", kCategoryWidth);
    return v;
}

// The description of the article's statistical category, "Varie" when the
// article, its category or the description is missing.
std::string categoryOf(table::WorkArea& articles, table::WorkArea& categories, const std::string& article) {
    if (!articles.seek(Value(article), false)) return varie();
    const std::string categor = base::Padr(textOf(articles, "CATEGOR"), 3);
    if (!categories.seek(Value(categor), false)) return varie();
    const std::string d = base::Padr(textOf(categories, "DESCRIZ"), kCategoryWidth);
    return base::Trim(d).empty() ? varie() : d;
}

table::WorkArea* openOn(const char* alias, int order) {
    if (!ui::GSelect(alias)) return nullptr;
    table::WorkArea* w = table::current();
    w->setOrder(order);
    return w;
}

} // namespace

const std::string& allShopsEntry() {
    static const std::string e = centred("- TUTTI I NEGOZI   -", kShopWidth);
    return e;
}

const std::string& allSeasonsEntry() {
    static const std::string e = centred("- TUTTE -", kSeasonWidth);
    return e;
}

std::vector<std::string> shopList() {
    std::vector<std::string> list;
    if (table::WorkArea* c = openOn("Q_CLIENT", 2)) {
        for (c->goTop(); !c->eof(); c->skip(1)) {
            const std::string catst2 = base::Padr(textOf(*c, "CATST2"), 4);
            if (!isOutletCategory(textOf(*c, "CATST1")) || base::Val(catst2) <= 9) continue;
            list.push_back(catst2 + " - " + base::Padr(textOf(*c, "RAG_SOC"), 37));
        }
    }
    list.push_back(allShopsEntry());
    std::sort(list.begin(), list.end());
    return list;
}

std::vector<std::string> seasonList() {
    std::vector<std::string> list;
    if (table::WorkArea* s = openOn("KS_STAG", 1))
        for (s->goTop(); !s->eof(); s->skip(1))
            list.push_back(base::Padr(textOf(*s, "COD"), 3) + " - " + base::Padr(textOf(*s, "DESCRIZ"), 20));
    list.push_back(allSeasonsEntry());
    std::sort(list.begin(), list.end());
    return list;
}

std::string brandTypeLabel(std::string_view choice, std::string_view article) {
    const char second = article.size() > 1 ? article[1] : ' ';
    const std::string_view model = article.size() >= 13 ? article.substr(11, 2) : std::string_view();
    const char* label = "";
    if (choice == kByBrand) {
        if (second == 'X') label = "NV. ACCESS.";
        else if (second == 'R') label = "VIMO";
        else if (second == 'A' || second == 'B' || second == 'C') label = "SORBEL";
        else if (second == 'K') label = "KIDS";
        else label = "NUVELA";
    } else if (choice == kByType) {
        if (second == 'X') label = "NV. ACCESS.";
        else if (second == 'Y') label = "FORN. EXT.";
        else if (model == "97") label = "PROTOTIPO";
        else if (model == "98") label = "RICO";
        else if (model == "99") label = "CAMPIONARIO";
        else label = "REGOLARE";
    }
    return base::Padr(label, kLabelWidth);
}

bool StatRow::brandTypeRow() const {
    return !base::Trim(label).empty() && base::Trim(category).empty() && base::Trim(article).empty();
}
bool StatRow::categoryRow() const { return !base::Trim(category).empty() && base::Trim(article).empty(); }

StatFigures statFigures(const StatRow& r, double vatRate) {
    StatFigures f;
    f.lastLoad = r.loadedPieces == 0 ? base::Date() : r.lastLoad;
    f.loadedPieces = r.loadedPieces;
    f.loadedCost = r.loadedCost;
    f.loadedRetail = r.loadedRetail;
    f.soldPieces = r.soldPieces;
    f.soldCost = r.soldCost;
    f.soldRetail = r.soldRetail;
    f.soldTakings = r.soldTakings;
    f.discount = r.soldRetail == 0 ? 0 : (r.soldRetail - r.soldTakings) * 100 / r.soldRetail;
    f.costRatio = r.loadedCost == 0 ? 0 : r.soldCost / r.loadedCost * 100;
    f.margin = r.soldTakings * 100 / (100 + vatRate) - r.soldCost;
    f.stockPieces = r.loadedPieces - r.soldPieces;
    f.stockCost = r.loadedCost - r.soldCost;
    f.stockRetail = r.loadedRetail - r.soldRetail;
    f.stockPiecesPct = r.loadedPieces == 0 ? 0 : f.stockPieces / r.loadedPieces * 100;
    f.stockCostPct = r.loadedCost == 0 ? 0 : f.stockCost / r.loadedCost * 100;
    return f;
}

double standardVatRate() {
    const Value* v = macro::findVariable("sys_nIva");
    return v && v->isNumber() ? v->number() : 21;
}

StatMovement statMovement(const table::WorkArea& w) {
    StatMovement m;
    m.cod_ven = textOf(w, "COD_VEN");
    const Value d = w.fieldGet("DAT_MAG");
    if (d.isDate()) m.dat_mag = d.date();
    m.costo = w.fieldGet("COSTO").number();
    m.prezzo = w.fieldGet("PREZZO").number();
    m.incasso = w.fieldGet("INCASSO").number();
    return m;
}

OutletCodes outletCodes() {
    return {movementType(Movement::Sale).code, movementType(Movement::Return).code,
            movementType(Movement::Load).code, movementType(Movement::Unload).code};
}

StatTable::StatTable() { add({}, {}, {}); }

std::size_t StatTable::find(const std::string& key) const {
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? 0 : it->second;
}

std::size_t StatTable::articleItem(const std::string& article) const {
    const auto it = byArticle_.find(base::Padr(article, kArticleWidth));
    return it == byArticle_.end() ? 0 : it->second;
}

std::size_t StatTable::add(const std::string& label, const std::string& category, const std::string& article) {
    StatRow r;
    r.label = base::Padr(label, kLabelWidth);
    r.category = base::Padr(category, kCategoryWidth);
    r.article = base::Padr(article, kArticleWidth);
    const std::string key = r.key();
    if (const std::size_t n = find(key)) return n;
    rows_.push_back(std::move(r));
    const std::size_t n = rows_.size();
    byKey_.emplace(key, n);
    if (!base::Trim(rows_.back().article).empty()) byArticle_.emplace(rows_.back().article, n);
    return n;
}

void StatTable::sort() {
    std::sort(rows_.begin(), rows_.end(), [](const StatRow& a, const StatRow& b) { return a.key() < b.key(); });
    byKey_.clear();
    byArticle_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        byKey_.emplace(rows_[i].key(), i + 1);
        if (!base::Trim(rows_[i].article).empty()) byArticle_.emplace(rows_[i].article, i + 1);
    }
}

bool spc_stat_add(StatTable& aDati, std::size_t nItem, const StatMovement& m, const OutletCodes& codes) {
    if (nItem == 0 || nItem > aDati.size() || m.cod_ven.empty()) return true;
    StatRow& r = aDati.item(nItem);
    // One piece in (+1) or out (-1) of the loads or of the sales; the
    // takings always with the sign the outlet stored.
    const auto loaded = [&](double sign) {
        r.loadedPieces += sign;
        r.loadedCost += sign * m.costo;
        r.loadedRetail += sign * m.prezzo;
    };
    const auto sold = [&](double sign) {
        r.soldPieces += sign;
        r.soldCost += sign * m.costo;
        r.soldRetail += sign * m.prezzo;
        r.soldTakings += m.incasso;
    };
    if (m.cod_ven == codes.load) {
        if (m.dat_mag > r.lastLoad) r.lastLoad = m.dat_mag;
        loaded(1);
    } else if (m.cod_ven == codes.unload) {
        loaded(-1);
    } else if (m.cod_ven == codes.sale) {
        sold(1);
    } else if (m.cod_ven == codes.ret) {
        sold(-1);
    }
    return true;
}

bool StatSelection::allShops() const { return shop == allShopsEntry(); }
std::string StatSelection::warehouse() const { return base::Padr(shop, 2); }
std::string StatSelection::seasonCode() const { return base::Padr(season, 3); }
bool StatSelection::articlesTicked() const { return !base::Trim(articles).empty(); }

StatTable gatherStats(const StatSelection& s) {
    StatTable t;
    table::KeepArea keep;
    table::WorkArea* articles = openOn("Q_ARTICO", 1);
    table::WorkArea* categories = openOn("CATSTAT", 1);
    if (!ui::GSelect("Q_MOVMAG")) return t;
    table::WorkArea& m = *table::current();
    keep.order(m);
    m.setOrder(kTagWarehouse);
    const bool all = s.allShops();
    if (all) m.setScope(Value(std::string("10")), Value(std::string("19")));
    else m.setScope(Value(s.warehouse()), Value(s.warehouse()));

    const OutletCodes codes = outletCodes();
    const std::string season = s.seasonCode();
    const bool anySeason = base::Trim(season).empty(), ticked = s.articlesTicked();
    const std::string choice = base::Padr(s.brandType, 5);
    const std::string blanks(kCategoryWidth, ' ');
    for (m.goTop(); !m.eof(); m.skip(1)) {
        if (all && !allShopsWarehouse(textOf(m, "NMAG"))) continue;
        const StatMovement mv = statMovement(m);
        if (mv.dat_mag < s.from || mv.dat_mag > s.to) continue;
        if (!anySeason && textOf(m, "STAG") != season) continue;
        const std::string article = base::Padr(textOf(m, "COD_ART"), kArticleWidth);
        const bool noArticle = base::Trim(article).empty();
        std::size_t brandItem = 0, categoryItem = 0, articleItem = noArticle ? 0 : t.articleItem(article);
        if (articleItem) {
            const StatRow& r = t.item(articleItem);
            if (!base::Trim(r.label).empty()) brandItem = t.find(r.label + blanks + blanks);
            categoryItem = t.find(r.label + r.category + blanks);
        } else {
            const std::string label = brandTypeLabel(choice, article);
            const std::string category =
                noArticle || !articles || !categories ? varie() : categoryOf(*articles, *categories, article);
            if (!base::Trim(label).empty()) brandItem = t.add(label, {}, {});
            categoryItem = t.add(label, category, {});
            if (ticked && !noArticle) articleItem = t.add(label, category, article);
        }
        for (std::size_t item : {std::size_t(1), brandItem, categoryItem, articleItem})
            spc_stat_add(t, item, mv, codes);
    }
    t.sort();
    return t;
}

// ---- the dialog -----------------------------------------------------------

namespace {

constexpr const char* kTitle = "SPC_STAT";

std::string valueText(const Value& v) { return v.isText() ? v.text() : std::string(); }
base::Date valueDate(const Value& v) { return v.isDate() ? v.date() : base::Date(); }

// The first entry that begins with the current season, else every season.
std::string proposedSeason(const std::vector<std::string>& seasons) {
    const std::string current = kesmo::currentSeason();
    for (const std::string& e : seasons)
        if (e.compare(0, current.size(), current) == 0) return e;
    return allSeasonsEntry();
}

void listField(get::GetList& list, int row, int labelEnd, const char* label, Value& v, const char* name,
               const std::string& picture, const std::vector<std::string>& items) {
    ui::labelTo(row, labelEnd, label);
    get::addGet(list, row, labelEnd + 1, get::varOf(v), name, picture);
    ui::GetSet("list", list, [&items](get::Get&) { return ui::CmdList(items); });
}

void dateField(get::GetList& list, int row, int labelEnd, const char* label, Value& v, const char* name) {
    ui::labelTo(row, labelEnd, label);
    get::addGet(list, row, labelEnd + 1, get::varOf(v), name, "@K");
    ui::GetSet("spin", list);
}

void run(const StatSelection& s) {
    StatTable t = gatherStats(s);
    printStatTable(t, s);
}

} // namespace

bool spc_stat() {
    macro::RunningProgram program("spc_stat");
    table::WorkArea* categories = openOn("CATSTAT", 1);
    if (!categories || (categories->goTop(), categories->eof())) {
        ui::Msg(kTitle, "Nessuno categoria configurata.;;Verificare Tabella Categorie Statistiche Articoli.", "K",
                "X");
        return false;
    }
    openOn("Q_ARTICO", 1);
    const std::vector<std::string> shops = shopList();
    if (shops.size() < 2) {
        ui::Msg(kTitle,
                "Nessun punto vendita configurato.;;Verificare nella Tabella Clienti le schede dei negozi,;"
                "opportunamente alimentate nei campi CATST1 e CATST2",
                "K", "X");
        return false;
    }
    const std::vector<std::string> seasons = seasonList();
    const std::vector<std::string> choices = {kNoGrouping, kByBrand, kByType};
    const base::Date today = ui::sysData();
    Value shop(shops.front()), from(base::Date::fromYmd(today.year(), today.month(), 1)), to(today);
    Value season{proposedSeason(seasons)}, brandType{std::string(kNoGrouping)}, articles{std::string(" ")};

    ui::GForm(std::string_view("Statistica Negozi"), 16, 62, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view("cont\\statspc"), std::string_view("Statistica generale Punti vendita"));
    window::Form& f = *ui::currentForm();
    for (;;) {
        get::GetList list;
        ui::labelTo(1, 12, "FILTRI");
        // No upper-case function: the names in the list are as the parties hold them.
        listField(list, 2, 12, "Negozio", shop, "cShop", "@K", shops);
        dateField(list, 4, 12, "Periodo da", from, "dDataDa");
        dateField(list, 4, 28, "a", to, "dDataA");
        listField(list, 6, 12, "Stagione", season, "cStag", "@K !" + std::string(25, 'X'), seasons);
        ui::Ubarra(8, 0, 8, f.MaxCol());
        ui::labelTo(9, 12, "DETTAGLI");
        listField(list, 10, 12, "Brand/Tipo", brandType, "cBrT", "@K!", choices);
        ui::labelTo(10, 30, "Articoli");
        get::addGet(list, 10, 31, get::varOf(articles), "xSpcArt", "@K!");
        ui::GetSet("check", list);
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        if (key != event::K_PGDN) continue;
        StatSelection s{valueText(shop), valueText(season), valueText(brandType), valueText(articles),
                        valueDate(from), valueDate(to)};
        if (s.from > s.to) {
            ui::Msg(kTitle, "Date incongruenti.", "K", "X");
            continue;
        }
        if (!print::Stampa_ON()) continue;
        run(s);
        ui::Msg(kTitle, "Stampa Completata!", "K", "I");
        print::Stampa_OFF();
    }
    ui::GForm();
    return true;
}

} // namespace kesmo::outlets
