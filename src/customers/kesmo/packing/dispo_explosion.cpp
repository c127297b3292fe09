/*
 * Turns a production disposition into the models, fabrics, components and accessories its garments
 * need, with the problems found on the way. explode runs an Exploder, which goes from releases to
 * garments and from each garment to its masters, collecting the results in one Explosion. Items
 * all pass through merge, which adds up repeated ones and has incomplete masters completed. merge
 * reads the master at its current record, so the caller must have positioned it just before. A
 * problem adds a marked entry and sets the error flag, but the run goes on, so the memo can show
 * the problems together.
 */
#include "customers/kesmo/packing/dispo_explosion.hpp"

#include <algorithm>
#include <functional>

#include "customers/kesmo/haberdashery/comp_dett.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/packing/screen.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace kesmo::packing {

using base::Value;

namespace {

// The marks start with an asterisk because ItemEntry::error() recognises an error by the first
// character of the description.
constexpr const char* kMissing = "***INESISTENTE***";
constexpr const char* kIncomplete = "***DATI INCOMPLETI***";
constexpr const char* kNoColour = "***MANCA COLORE***";
constexpr const char* kNoCategory = "***SENZA CATEGORIA***";
constexpr const char* kUnmatched = "***NON ABBINATO***";
constexpr const char* kWrongPlant = "***ERRORE Cod. Stab.***";

// An open table is returned without being made current; one that isn't open is selected through
// GSelect, which changes the current area. That is why explode puts the caller's area back at the
// end.
table::WorkArea& area(const char* alias) {
    if (table::WorkArea* w = table::area(alias)) return *w;
    ui::GSelect(alias);
    return *table::current();
}

// A record of a season-bound master by its key after the season.
bool seasonSeek(table::WorkArea& w, const std::string& key, bool soft = false) {
    return w.seekIn(1, Value(haberdashery::season() + key), soft);
}

ItemEntry errorEntry(const std::string& kind, const std::string& code, const char* mark) {
    ItemEntry e;
    e.kind = kind;
    e.code = code;
    e.descr = mark;
    // A faulty accessory stands with quantity 1, a faulty fabric or component with 0. merge
    // doesn't add to marked entries, so the figure stays as set here.
    e.qty = kind == "P" ? 1 : 0;
    return e;
}

// A candidate built from the master current in `alias`, with what its
// completion needs.
struct Master {
    const char* alias;
    const char* categoryField;
    const char* word;      // the details form's title
    const char* codeField;
    // Builds the entry from the record the table stands on. The code and, for components, the
    // quantity are filled in by the caller, since they don't come from the master alone.
    std::function<ItemEntry(const table::WorkArea&)> build;
};

// A blank category or a zero weight, cost or price is enough to make the master incomplete.
bool incomplete(const table::WorkArea& m, const char* category) {
    return base::Trim(fieldText(m, category)).empty() || fieldNumber(m, "PESO") == 0 ||
           fieldNumber(m, "COSTO") == 0 || fieldNumber(m, "PREZZO") == 0;
}

class Exploder {
public:
    Exploder(std::string disp, std::string plant) : disp_(std::move(disp)), plant_(std::move(plant)) {}

    bool run() {
        const std::string stag = haberdashery::season();
        table::WorkArea& headers = area("KS_T_BAR");
        if (!headers.seekIn(2, Value(stag + disp_), false)) return false;
        // The record numbers are collected before the loop, so the walk doesn't depend on where
        // the work done for a release leaves the table.
        const std::vector<std::uint32_t> releases = table::recordsOfKey(headers, 2, Value(stag + disp_));
        ui::ElincON();
        for (const std::uint32_t r : releases) {
            headers.goTo(r);
            const std::string code = fieldText(headers, "COD_RIL");
            if (fieldText(headers, "COD_STAB") == plant_) {
                e_.releases.push_back({code, "OK"});
                garments(stag, code);
            } else {
                // A release of another plant is listed with its mark and raises the error, but its
                // garments are not exploded.
                e_.releases.push_back({code, kWrongPlant});
                e_.error = true;
            }
        }
        ui::Elincoff();
        std::stable_sort(e_.releases.begin(), e_.releases.end(),
                         [](const ReleaseEntry& a, const ReleaseEntry& b) { return a.code < b.code; });
        std::stable_sort(e_.models.begin(), e_.models.end(),
                         [](const ModelEntry& a, const ModelEntry& b) { return a.key < b.key; });
        // Kind is a single letter, so comparing the joined strings sorts by kind and then by code:
        // fabrics, components, accessories.
        std::stable_sort(e_.items.begin(), e_.items.end(),
                         [](const ItemEntry& a, const ItemEntry& b) { return a.kind + a.code < b.kind + b.code; });
        return true;
    }

    Explosion& result() { return e_; }

private:
    void garments(const std::string& stag, const std::string& release) {
        table::WorkArea& g = area("KS_R_BAR");
        for (const std::uint32_t r : table::recordsOfKey(g, 1, Value(stag + release))) {
            g.goTo(r);
            // Only rows marked "M" whose status isn't "ANN" count as garments.
            if (fieldText(g, "MOD_ACC") != "M" || fieldText(g, "X_STATUS") == "ANN") continue;
            garment(fieldText(g, "COD_ART"), fieldText(g, "COD_ACC"));
        }
    }

    void garment(const std::string& art, const std::string& accessory) {
        // The article code is cut by position, 1-based: "ABC1234TES1RO" gives model "ABC1234",
        // fabric "TES1" and colour "RO". Padding keeps a short code's parts at full width, as the
        // seeks and the 13-character key expect.
        const std::string model = base::Padr(base::Left(art, 7), 7);
        const std::string fabric = base::Padr(base::Substr(art, 8, 4), 4);
        const std::string colour = base::Padr(base::Substr(art, 12, 2), 2);
        const std::string key = model + fabric + colour;
        table::WorkArea& models = area("KS_MOD");
        const bool known = seasonSeek(models, model);
        // Models are counted per model, fabric and colour, so the same model in two colours makes
        // two entries.
        auto m = std::find_if(e_.models.begin(), e_.models.end(), [&](const ModelEntry& x) { return x.key == key; });
        if (m == e_.models.end()) {
            e_.models.push_back({key, known ? fieldText(models, "DESCRIZ") : std::string(kMissing), 0});
            if (!known) e_.error = true;
            // push_back may move the vector's storage, so the iterator is taken again before it is
            // used.
            m = e_.models.end() - 1;
        }
        ++m->count;
        // A garment of an unknown model is still counted, but its accessory, fabric and components
        // are not looked at.
        if (!known) return;
        if (!base::Trim(accessory).empty()) accessoryOf(accessory);
        // Components are matched by fabric and colour, so a garment whose fabric or colour is
        // missing stops here; its accessory has already been added.
        if (!fabricOf(fabric, colour)) return;
        componentsOf(model, fabric, colour);
    }

    void accessoryOf(const std::string& code) {
        table::WorkArea& a = area("Q_ARTICO");
        // Accessories are sought by the code alone, padded to 20 characters, without the season
        // that the other masters' keys begin with.
        if (!a.seekIn(1, Value(base::Padr(code, 20)), false)) {
            e_.error = true;
            merge(errorEntry("P", code, kMissing), nullptr);
            return;
        }
        // Built once and kept for the program's life; the builder captures nothing, so the same
        // one serves each later call.
        static const Master article{"Q_ARTICO", "CODICEP", "Accessorio", "COD_ART", [](const table::WorkArea& w) {
                                        return ItemEntry{"P", fieldText(w, "COD_ART"), fieldText(w, "DESCRIZ"), 1,
                                                         fieldText(w, "UNIMIS"), fieldText(w, "CODICEP"),
                                                         fieldNumber(w, "PESO"), fieldNumber(w, "COSTO"),
                                                         fieldNumber(w, "PREZZO")};
                                    }};
        ItemEntry c = article.build(a);
        // The code as the garment row gives it replaces the master's, so good and faulty entries
        // for one accessory are found under the same code.
        c.code = code;
        merge(std::move(c), &article);
    }

    bool fabricOf(const std::string& fabric, const std::string& colour) {
        const std::string code = fabric + "-" + colour;
        table::WorkArea& t = area("KS_TES");
        if (!seasonSeek(t, fabric)) {
            e_.error = true;
            merge(errorEntry("A", code, kMissing), nullptr);
            return false;
        }
        // The fabric must also have a row for this colour in KS_TAB_C; componentsOf reads the
        // component colours from that row.
        if (!seasonSeek(area("KS_TAB_C"), fabric + colour)) {
            e_.error = true;
            merge(errorEntry("A", code, kNoColour), nullptr);
            return false;
        }
        // Fabrics carry quantity 0, so further garments add nothing: the list tells which fabrics
        // are needed, not how much.
        static const Master master{"KS_TES", "CONTROVEN", "Tessuto", "COD", [](const table::WorkArea& w) {
                                       return ItemEntry{"A", "", fieldText(w, "DESCRIZ"), 0, fieldText(w, "UM"),
                                                        fieldText(w, "CONTROVEN"), fieldNumber(w, "PESO"),
                                                        fieldNumber(w, "COSTO"), fieldNumber(w, "PREZZO")};
                                   }};
        ItemEntry c = master.build(t);
        c.code = code;
        merge(std::move(c), &master);
        return true;
    }

    void componentsOf(const std::string& model, const std::string& fabric, const std::string& colour) {
        table::WorkArea& rows = area("KS_MOD_R");
        table::WorkArea& comps = area("KS_COMP");
        table::WorkArea& cats = area("KS_CAT_C");
        table::WorkArea& colours = area("KS_TAB_C");
        const std::string stag = haberdashery::season();
        for (const std::uint32_t r : table::recordsOfKey(rows, 1, Value(stag + model))) {
            rows.goTo(r);
            const std::string comp = fieldText(rows, "COMP_COD");
            const double qty = fieldNumber(rows, "QTA");
            const bool found = seasonSeek(comps, comp);
            // A component with anything in X3 is passed over silently, with neither an entry nor
            // an error.
            if (found && !base::Trim(fieldText(comps, "X3")).empty()) continue;
            if (!found) {
                e_.error = true;
                merge(errorEntry("C", base::Padr(comp, 20), kMissing), nullptr);
                continue;
            }
            if (!seasonSeek(cats, fieldText(comps, "CAT_COD"), true)) {
                e_.error = true;
                merge(errorEntry("C", base::Padr(comp, 20), kNoCategory), nullptr);
                continue;
            }
            // The result isn't tested because fabricOf has already found this fabric and colour;
            // the eof check below covers a seek that ends past the last row.
            seasonSeek(colours, fabric + colour, true);
            const std::string column = base::Trim(fieldText(cats, "TAB_COL_C"));
            // The category names the column of the colour table that holds this component's
            // colour. A blank name, a column the table doesn't have or an empty cell all end as
            // not matched.
            const std::string match =
                !colours.eof() && !column.empty() && colours.fieldPos(column) > 0 ? fieldText(colours, column.c_str())
                                                                                  : std::string();
            if (base::Trim(match).empty()) {
                e_.error = true;
                // The code names fabric and colour too, so one component lacking a match in two
                // colours gives two entries.
                merge(errorEntry("C", base::Padr(comp + "(" + fabric + "-" + colour + ")", 20), kUnmatched), nullptr);
                continue;
            }
            static const Master master{"KS_COMP", "CONTROVEN", "Componente", "COD", [](const table::WorkArea& w) {
                                           return ItemEntry{"C", "", fieldText(w, "DESCRIZ"), 0, fieldText(w, "UM"),
                                                            fieldText(w, "CONTROVEN"), fieldNumber(w, "PESO"),
                                                            fieldNumber(w, "COSTO"), fieldNumber(w, "PREZZO")};
                                       }};
            ItemEntry c = master.build(comps);
            // The matched colour is part of the code, so one component in two colours makes two
            // items, each with its own quantity.
            c.code = comp + base::Padr(match, 6) + " ---";
            // This is the quantity for one garment; merge adds it again for each further one, so
            // 2.5 over 3 garments comes to 7.5.
            c.qty = qty;
            merge(std::move(c), &master);
        }
    }

    // The candidate into the item list: a new item from an incomplete master
    // asks its details once (the record locked meanwhile); an item with an
    // error mark keeps its first quantity.
    void merge(ItemEntry c, const Master* master) {
        const auto same = std::find_if(e_.items.begin(), e_.items.end(), [&c](const ItemEntry& x) {
            return x.kind == c.kind && x.code == c.code;
        });
        if (same != e_.items.end()) {
            // Returning here also means that an item already listed, complete or marked, doesn't
            // open the details form again.
            if (!same->error()) same->qty += c.qty;
            return;
        }
        // Error entries come with a null master: there is no record to complete, so they go
        // straight into the list.
        if (master) {
            table::WorkArea& m = area(master->alias);
            if (incomplete(m, master->categoryField)) {
                const std::uint32_t rec = m.recNo();
                const int current = table::currentArea();
                // The lock call names no table, so the master has to be the current area first;
                // the caller's area is selected again below.
                table::select(m.number());
                const bool done =
                    ui::NetFunz("RLOCK") && haberdashery::comp_dett(master->word, fieldText(m, master->codeField));
                // The form may have left the table on another record, so the master's own is
                // restored before it is read again.
                m.goTo(rec);
                if (done) {
                    // The details were changed in the table, so the entry is built afresh; code
                    // and quantity are carried over because the builder doesn't know them.
                    ItemEntry again = master->build(m);
                    again.code = c.code;
                    again.qty = c.qty;
                    c = std::move(again);
                } else {
                    // A refused lock or a form that returns false ends here: the item stays in the
                    // list, marked, and the error flag is set.
                    c = errorEntry(c.kind, c.code, kIncomplete);
                    e_.error = true;
                }
                m.unlock(rec);
                table::select(current);
            }
        }
        e_.items.push_back(std::move(c));
    }

    std::string disp_, plant_;
    Explosion e_;
};

} // namespace

std::optional<Explosion> explode(const std::string& disp, const std::string& plant, int memoWidth) {
    const int current = table::currentArea();
    Exploder x(disp, plant);
    const bool found = x.run();
    // Done before the result is tested, so the caller's area comes back also when the disposition
    // isn't found.
    table::select(current);
    if (!found) return std::nullopt;
    Explosion e = std::move(x.result());
    // Written last, from the sorted lists, so the memo follows their order.
    e.memo = developmentMemo(e, haberdashery::season(), disp, memoWidth);
    return e;
}

std::string developmentMemo(const Explosion& e, const std::string& stag, const std::string& disp, int memoWidth) {
    const std::string crlf = "\r\n";
    std::string m = base::Padc("SVILUPPO DISPOSIZIONE N. " + stag + "/" + disp, memoWidth) + crlf + crlf;
    m += "= Rilasci associati: =" + crlf;
    for (const ReleaseEntry& r : e.releases) m += base::Padr(r.code, 21) + base::Padr(r.status, 31) + crlf;
    m += crlf + "= Modelli: =" + crlf;
    for (const ModelEntry& x : e.models)
        m += base::Padr(x.key, 21) + base::Padr(x.descr, 31) + base::Str(x.count, 5) + crlf;
    // One pass over the items for each kind, in the order of this table.
    const struct {
        const char* kind;
        const char* heading;
    } sections[] = {{"A", "= Tessuti: ="}, {"C", "= Componenti: ="}, {"P", "= Accessori: ="}};
    for (const auto& s : sections) {
        bool first = true;
        for (const ItemEntry& i : e.items) {
            if (i.kind != s.kind) continue;
            // The heading waits for the first item of its kind, so a kind without items leaves no
            // trace in the memo.
            if (first) m += crlf + s.heading + crlf;
            first = false;
            // Accessories are counted in whole pieces; the other kinds may have fractions and get
            // two decimals, so fabrics show 0.00.
            const std::string qty = i.kind == "P" ? base::Str(i.qty, 5) : base::Str(i.qty, 8, 2);
            m += base::Padr(i.code, 21) + base::Padr(i.descr, 31) + qty + crlf;
        }
    }
    return m;
}

} // namespace kesmo::packing
