/*
 * Keeps the season's table of garments per article and size for the web shop, fills it from the
 * warehouse and sends it to a remote database over ODBC. Stock_web opens the table, scopes it to
 * the season and loops over one form, where import, export and the conversion table each end the
 * read, do their work and bring the form back. The import counts the season's own free garments,
 * then older ones recoded through the conversion table. The field checks and the totals reach the
 * open screen through `running`, which is null when there is none. Import and export work on the
 * table Stock_web has opened, so it must be open before they are called.
 */
#include "customers/kesmo/stock/web_stock.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/stock/stock_conv.hpp"
#include "customers/kesmo/stock/stock_lista.hpp"
#include "customers/kesmo/stock/stock_parts.hpp"
#include "customers/kesmo/transfer/adhoc_export.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/devices/registry.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/color.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/gauge.hpp"
#include "shell/registry.hpp"
#include "shell/settings_store.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::stock {

using base::Value;

namespace {

// Each code serves twice: the push button posts it and a binding around GRead ends the read on it,
// so button and keyboard arrive at the same branch of Stock_web.
constexpr int kAltI = event::altLetter('I'), kAltE = event::altLetter('E'), kAltT = event::altLetter('T');
constexpr const char* kSettings = "KS_STOCK";

// The running screen: its browse, categories and totals label.
struct WebScreen {
    // Set only while the form is being built and read; Stock_web clears it as soon as the read
    // ends, so its users test it for null.
    ui::TableBrowse* browse = nullptr;
    std::vector<std::pair<std::string, std::string>> categories;
    window::StaticText* totals = nullptr;
};
// Points to a local of Stock_web, which puts the former value back on leaving, so a nested call
// does not lose the outer screen.
WebScreen* running = nullptr;

// Position 1 gives "T01" and 12 gives "T12"; positions count from 1 while the label arrays count
// from 0.
std::string sizeField(int n) { return "T" + base::StrZero(n, 2); }

table::WorkArea* stockArea() { return table::area(kWebStock); }

// The KS_STOCK row of drop "6" and `art` of the season, appended when missing;
// false when it cannot be appended.
bool stockRow(table::WorkArea& s, const std::string& season, const std::string& art, const std::string& codicep,
              bool& added) {
    added = false;
    // The key is season, drop and the article padded to 20, so the table's current order must be
    // built that way; importWebStock sets order 1 first. On success the table stands on the row,
    // found or new, ready for the caller's fieldPut.
    if (s.seek(Value(season + kWebDrop + base::Padr(art, 20)), false)) return true;
    if (!s.appendBlank()) return false;
    s.fieldPut("STAG", Value(season));
    s.fieldPut("DROP", Value(std::string(kWebDrop)));
    s.fieldPut("COD_ART", Value(art));
    s.fieldPut("CODICEP", Value(codicep));
    added = true;
    return true;
}

// Adds one garment to the field at the position of its size label: a size equal to labels[4]
// raises T05 and TOTCAPI by one. A size without a label changes neither, which keeps the total
// equal to the sum of the twelve fields. Should a label occur twice, the first position takes the
// garment.
void countSize(table::WorkArea& s, const std::array<std::string, 12>& labels, const std::string& size) {
    const auto at = std::find(labels.begin(), labels.end(), size);
    if (at == labels.end()) return;
    const std::string f = sizeField(static_cast<int>(at - labels.begin()) + 1);
    s.fieldPut(f, Value(number(s, f.c_str()) + 1));
    s.fieldPut("TOTCAPI", Value(number(s, "TOTCAPI") + 1));
}

// The colour description of the season's "COLORE" row whose code begins with
// `fabricColour`, blank when there is none.
std::string colourOf(table::WorkArea& conv, const std::string& season, const std::string& fabricColour) {
    // The order is set at each call because the import's second pass switches this same table to
    // order 2 between colour look-ups.
    conv.setOrder(1);
    return conv.seek(Value(season + kKindColour + fabricColour), false) ? raw(conv, "DESCRIZ") : std::string();
}

// Walks the whole scoped table again for each redraw and does nothing without a label, so it may
// be called when no screen is open.
void drawTotals() {
    if (running && running->totals) running->totals->setCaption(totalsLabel(webTotals()));
}

std::string dateText() { return base::Dtoc(ui::sysData()); }

} // namespace

// Only the first letter of the season decides: "W" gives the coats, anything else, an empty season
// included, gives the second list. The codes are eight characters wide with their trailing blank,
// because isWebCategory compares them whole.
std::vector<std::pair<std::string, std::string>> webCategories(const std::string& season) {
    if (!season.empty() && season[0] == 'W')
        return {{"8001005 ", "Cappotti / Coats"},
                {"8001010 ", "Giacconi / Short Coats"},
                {"8001015 ", "Ninicappotti / 3quarter Coats"},
                {"8001022 ", "Padded Short Coats"}};
    return {{"8002005 ", "Giacca"}, {"8002010 ", "Tailleur"}, {"8002015 ", "Soprabito"}};
}

// The match is exact, so callers pad CODICEP to 8 first; a trimmed "8002005" would not match
// "8002005 ".
bool isWebCategory(const std::vector<std::pair<std::string, std::string>>& cats, const std::string& codicep) {
    return std::any_of(cats.begin(), cats.end(), [&](const auto& c) { return c.first == codicep; });
}

// "ABITO" and "LANA" give "ABITO\LANA"; with a blank second part the first stands alone, without
// the backslash. The result is cut at 40 characters.
std::string webDescription(const std::string& desl11, const std::string& desl12) {
    std::string d = base::Trim(desl11);
    if (!base::Trim(desl12).empty()) d += "\\" + desl12;
    return base::Left(d, 40);
}

// Rebuilds the counts from nothing: it zeroes the season's rows, counts the season's free
// garments, then adds free garments of other seasons whose model and fabric have a new code in the
// conversion table. The stock table must be open already. Rows are never removed for want of
// garments; they stay with a zero total, and webRows passes over them.
void importWebStock(const std::string& season, const std::array<std::string, 12>& labels) {
    table::KeepArea keep;
    const auto cats = webCategories(season);
    table::WorkArea& s = *stockArea();
    table::select(s.alias());
    // Packing can renumber the records, so it must come before the walk below stores record
    // numbers in `rows`.
    s.pack();
    s.setOrder(1);
    s.setScope(Value(season), Value(season));
    // The season's rows by article code, with their record numbers, so that
    // each garment goes straight to its row.
    std::unordered_map<std::string, std::uint32_t> rows;
    for (s.goTop(); !s.eof(); s.skip(1)) {
        // Only the counts and the colour are reset. The description, the note and XFLAG survive,
        // so what the user entered is not lost by a new import.
        for (int n = 1; n <= 12; ++n) s.fieldPut(sizeField(n), Value(0.0));
        s.fieldPut("TOTCAPI", Value(0.0));
        s.fieldPut("COLORE", Value(std::string()));
        // The key is padded to 20 just as `row` pads it, or the look-up would miss and a second
        // row would be appended. For a repeated article the first record is kept.
        if (raw(s, "DROP") == kWebDrop) rows.emplace(base::Padr(raw(s, "COD_ART"), 20), s.recNo());
    }
    s.commit();
    ui::GSelect(kWebConversion);
    table::WorkArea& conv = *table::current();
    ui::GSelect("Q_ARTICO");
    table::WorkArea& art = *table::current();
    art.setOrder(1);
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();

    // What the walks look up again and again: the articles, the colours and
    // the old fabric-and-colour codes, each read once.
    struct Article {
        bool found = false;
        std::string codicep, description;
    };
    // A code that is not found is stored too, with `found` false, so it is sought only once.
    // References handed out stay valid while the map grows, as std::unordered_map does not move
    // its elements.
    std::unordered_map<std::string, Article> articles;
    auto article = [&](const std::string& code) -> const Article& {
        auto [it, fresh] = articles.try_emplace(code);
        if (fresh && art.seek(Value(code), false))
            it->second = {true, base::Padr(raw(art, "CODICEP"), 8), webDescription(raw(art, "DESL1_1"), raw(art, "DESL1_2"))};
        return it->second;
    };
    // A fabric and colour without a description is remembered as blank and not sought again.
    std::unordered_map<std::string, std::string> colours;
    auto colour = [&](const std::string& fabricColour) -> const std::string& {
        auto [it, fresh] = colours.try_emplace(fabricColour);
        if (fresh) it->second = colourOf(conv, season, fabricColour);
        return it->second;
    };
    // The row of drop "6" and `code`, appended when missing; false when it
    // cannot be appended.
    auto row = [&](const std::string& code, const std::string& codicep) {
        const std::string key = base::Padr(code, 20);
        if (auto it = rows.find(key); it != rows.end()) {
            s.goTo(it->second);
            return true;
        }
        bool added;
        if (!stockRow(s, season, code, codicep, added)) return false;
        // The new record joins the map, so the article's next garment goes straight to it instead
        // of seeking again.
        rows.emplace(key, s.recNo());
        return true;
    };
    // Books the garment on which the garment table stands, since the size is read from there. The
    // description is written only where it is blank, which spares one typed by hand, while the
    // colour is written every time because the reset has blanked it.
    auto count = [&](const std::string& code, const Article& a, const std::string& colourText) {
        if (!row(code, a.codicep)) return;
        if (base::Trim(raw(s, "DESCRIZ")).empty()) s.fieldPut("DESCRIZ", Value(a.description));
        s.fieldPut("COLORE", Value(colourText));
        countSize(s, labels, raw(g, "TAGLIA"));
    };

    shell::GaugeGuard gauge("Importazione Stock", std::nullopt, "Capi stagione " + season);
    g.setOrder(kTagCustomer);
    g.goTop();
    // The loop stops at the first record that is not free stock, so it needs an order that keeps
    // these garments together, beginning with MOD_ACC and CODICE as the sought key does.
    ui::GSeek(Value(std::string(kGarmentRow) + kFreeStock), true);
    for (; !g.eof() && raw(g, "MOD_ACC") == kGarmentRow && raw(g, "CODICE") == kFreeStock; g.skip(1)) {
        if (raw(g, "DROP") != kWebDrop) continue;
        const std::string status = raw(g, "X_STATUS");
        // Ready garments and those still to cut are added into the same counts; any other status
        // is left out.
        if (status != kStockStatuses[0] && status != kStockStatuses[1]) continue;
        const std::string code = raw(g, "COD_ART");
        const Article& a = article(code);
        if (!a.found || !isWebCategory(cats, a.codicep)) continue;
        // Characters 8 to 13 of the article hold fabric and colour: "1234ABC567890" gives
        // "567890". Padding to 20 first keeps substr within the text when the code is short.
        count(code, a, colour(base::Padr(code, 20).substr(7, 6)));
    }
    s.commit();

    shell::Gauge2("Importazione Stock", std::nullopt, "Capi fuori stagione");
    // The pairs are gathered before the garments are walked, because the walk below seeks in the
    // conversion table under both of its orders and would lose the place in this loop. Both models
    // are cut to their first four characters, padded before the cut when shorter.
    std::vector<std::pair<std::string, std::string>> models;   // old model, new model
    conv.setOrder(1);
    for (conv.seek(Value(season + kKindModel), true);
         !conv.eof() && raw(conv, "STAG") == season && raw(conv, "COSA") == kKindModel; conv.skip(1))
        models.emplace_back(base::Left(base::Padr(raw(conv, "DESCRIZ"), 20), 4), base::Left(base::Padr(raw(conv, "COD"), 10), 4));
    g.setOrder(kTagArticleAll);
    for (const auto& [oldModel, newModel] : models) {
        // One character can never equal a code padded to 20, so the first garment of each model is
        // taken as a new article.
        std::string previous = std::string(1, '\x01');
        bool skipArticle = false;
        std::string newCode, colourText;
        Article old;
        for (g.seek(Value(oldModel), true); !g.eof() && base::Left(raw(g, "COD_ART"), 4) == oldModel; g.skip(1)) {
            // The season's own garments were counted in the first pass; leaving them out here
            // keeps them from being counted twice.
            if (raw(g, "STAG") == season || raw(g, "CODICE") != kFreeStock) continue;
            const std::string status = raw(g, "X_STATUS");
            if (status != kStockStatuses[0] && status != kStockStatuses[1]) continue;
            if (raw(g, "DROP") != kWebDrop) continue;
            const std::string code = base::Padr(raw(g, "COD_ART"), 20);
            // The conversion is looked up once per article, at the change of code, and its outcome
            // serves the garments that follow. This needs an order in which the garments of one
            // article are adjacent.
            if (code != previous) {
                previous = code;
                // Set again for each article, since the colour look-up at the end of this block
                // may have left the table on order 1.
                conv.setOrder(2);
                skipArticle = !conv.seek(Value(season + kKindArticle + code.substr(7, 6)), false);
                if (skipArticle) continue;
                shell::Gauge2("Importazione Stock", std::nullopt, code);
                const std::string fabricColour = base::Left(base::Padr(raw(conv, "COD"), 10), 6);
                // The old article is the one the count stands on: without it
                // in the articles the garment has no category to be shown
                // under, and is left out as in the season's pass.
                old = article(code);
                skipArticle = !old.found;
                if (skipArticle) continue;
                // The new code takes the new model, keeps characters 5 to 7 of the old one and
                // ends in the new fabric and colour: "1234ABC567890" with model "9876" and fabric
                // "112233" becomes "9876ABC112233". The colour text is then sought for "112233".
                newCode = newModel + code.substr(4, 3) + fabricColour;
                colourText = colour(base::Padr(newCode, 20).substr(7, 6));
            }
            if (skipArticle) continue;
            // The garment is booked under the new code but with the category and description of
            // the old article.
            count(newCode, old, colourText);
        }
    }
    s.commit();
    g.setOrder(kTagCustomer);
    gauge.close();
    s.goTop();
}

// Rows with anything in XFLAG count in `all` but not in `available`: 10 garments flagged and 5 not
// give 15 and 5. The walk obeys the scope in force and returns to the record it started from, so
// the browse keeps its place. With the table closed both totals are zero.
WebTotals webTotals() {
    WebTotals t;
    table::WorkArea* s = stockArea();
    if (!s) return t;
    const std::uint32_t rec = s->recNo();
    for (s->goTop(); !s->eof(); s->skip(1)) {
        const double n = number(*s, "TOTCAPI");
        t.all += n;
        if (base::Trim(raw(*s, "XFLAG")).empty()) t.available += n;
    }
    s->goTo(rec);
    return t;
}

// Str pads to six places and Ltrim takes the blanks off again, giving "TOT. CAPI: 15 -
// (Disponibili: 5)".
std::string totalsLabel(const WebTotals& t) {
    return "TOT. CAPI: " + base::Ltrim(base::Str(t.all, 6, 0)) + " - (Disponibili: " +
           base::Ltrim(base::Str(t.available, 6, 0)) + ")";
}

// webRows must fill its values in this same order, 5 descriptive columns, 12 sizes, then total and
// colour; a column added here needs its value there. The list is static because exportWebStock
// passes on its address.
const std::vector<std::string>& webColumns() {
    static const std::vector<std::string> c = [] {
        std::vector<std::string> v{"COD_ART", "COD_MOD", "CODICEP", "DESCRIZ", "STAG"};
        for (int n = 1; n <= 12; ++n) v.push_back(sizeField(n));
        v.push_back("TOTCAPI");
        v.push_back("COLORE");
        return v;
    }();
    return c;
}

std::vector<std::vector<std::optional<std::string>>> webRows() {
    using transfer::remoteNumber;
    using transfer::remoteText;
    std::vector<std::vector<std::optional<std::string>>> rows;
    table::WorkArea* s = stockArea();
    if (!s) return rows;
    const std::uint32_t rec = s->recNo();
    for (s->goTop(); !s->eof(); s->skip(1)) {
        // A flagged article or one without garments is not sent, so the remote table holds only
        // what can be offered.
        if (!base::Trim(raw(*s, "XFLAG")).empty() || number(*s, "TOTCAPI") == 0) continue;
        const std::string code = raw(*s, "COD_ART");
        // COD_MOD is derived here from the first four characters of the article, and the note is
        // joined to the description with a blank between them.
        std::vector<std::optional<std::string>> row{
            remoteText(code), remoteText(base::Left(code, 4)), remoteText(raw(*s, "CODICEP")),
            remoteText(base::Trim(raw(*s, "DESCRIZ")) + " " + base::Trim(raw(*s, "NOTE"))), remoteText(raw(*s, "STAG"))};
        for (int n = 1; n <= 12; ++n) row.push_back(remoteNumber(number(*s, sizeField(n).c_str()), 0));
        row.push_back(remoteNumber(number(*s, "TOTCAPI"), 0));
        row.push_back(remoteText(raw(*s, "COLORE")));
        rows.push_back(std::move(row));
    }
    s->goTo(rec);
    return rows;
}

// The settings are read at each call, so a change takes effect at the next export. Without a
// STOCK_DBNAME no DATABASE is passed on, and the choice is left to the data source.
bool connectWebStock(devices::OdbcSession& session) {
    std::vector<std::pair<std::string, std::string>> extra;
    const std::string database = shell::RegSeek("STOCK_DBNAME");
    if (!database.empty()) extra.emplace_back("DATABASE", database);
    return session.connectDsn(kWebDataSource, shell::RegSeek("STOCK_DBUID"), shell::RegSeek("STOCK_DBPWD"), extra);
}

// Hands back the text from replaceRemoteRows; Stock_web takes an empty one as success and shows
// any other as the reason of the failure.
std::string exportWebStock(devices::OdbcSession& session) {
    transfer::RemoteTable t;
    t.name = kWebTable;
    t.columns = &webColumns();
    t.rows = webRows();
    return transfer::replaceRemoteRows(session, {t});
}

Value stock_tot() {
    drawTotals();
    return Value(true);
}

// Gives the current row its season; without it the row would fall outside the scope that Stock_web
// sets and vanish from the browse.
Value stock_web_ins() {
    if (table::WorkArea* s = stockArea()) s->fieldPut("STAG", Value(currentSeason()));
    return Value(true);
}

// Checks the field being edited, told apart by its name, and fills in what depends on it. Only the
// XFLAG branch can return false; a doubtful article code is accepted and merely marked in its
// description.
Value Stock_web_v() {
    table::WorkArea* s = stockArea();
    const get::GetPtr g = get::GETACTIVE();
    if (!s || !g) return Value(true);
    const std::string name = base::Lower(g->name());
    bool result = true;
    if (name == "cod_art") {
        const Value typed = g->varGet();
        // What was typed is looked up, not what the record holds; the stored code serves only when
        // the entry is not a text.
        const std::string code = typed.isText() ? typed.text() : raw(*s, "COD_ART");
        ui::GSelect("Q_ARTICO");
        table::WorkArea& art = *table::current();
        art.setOrder(1);
        const bool known = art.seek(Value(code), false);
        s->fieldPut("DROP", Value(std::string(kWebDrop)));
        if (base::Trim(raw(*s, "DESCRIZ")).empty() && known)
            s->fieldPut("DESCRIZ", Value(webDescription(raw(art, "DESL1_1"), raw(art, "DESL1_2"))));
        const std::string codicep = known ? base::Padr(raw(art, "CODICEP"), 8) : std::string(8, ' ');
        s->fieldPut("CODICEP", Value(codicep));
        const auto cats = running ? running->categories : webCategories(currentSeason());
        // The tests run from the gravest down and only the first that applies is written: unknown
        // code, then wrong season, then a category outside the season's list. Each message
        // replaces the description set above.
        if (!known) s->fieldPut("DESCRIZ", Value(std::string("- CODICE SCONOSCIUTO  -")));
        else if (raw(art, "STAG") != currentSeason()) s->fieldPut("DESCRIZ", Value(std::string("- STAGIONE ERRATA -")));
        else if (!isWebCategory(cats, codicep)) s->fieldPut("DESCRIZ", Value(std::string("- CATEG. NON COMPRESA -")));
        // The article look-up has changed the selected table, so the stock table must be selected
        // again for the browse.
        table::select(s->alias());
        if (running && running->browse) running->browse->refreshCurrent();
    } else if (name == "xflag") {
        // The flag moves the row's garments in or out of the available total, hence the redraw.
        result = ui::chk();
        drawTotals();
    } else if (!name.empty() && name[0] == 't') {
        // Serves the size fields and the total alike. The total is always the sum of the sizes:
        // with T03 = 2, T04 = 1 and the rest zero, a typed total of 9 becomes 3. It is put into
        // the active field too, so that the typed figure does not stay there.
        double sum = 0;
        for (int n = 1; n <= 12; ++n) sum += number(*s, sizeField(n).c_str());
        s->fieldPut("TOTCAPI", Value(sum));
        if (name == "totcapi") g->varPut(Value(sum));
        if (running && running->browse) running->browse->refreshCurrent();
        drawTotals();
    }
    s->commit();
    return Value(result);
}

Value Stock_web() {
    macro::RunningProgram program("Stock_web");
    const std::string season = currentSeason();
    WebScreen screen;
    screen.categories = webCategories(season);
    ui::GSelect(kWebConversion);
    table::current()->setOrder(1);
    ui::GSelect("Q_ARTICO");
    table::current()->setOrder(1);
    const std::vector<SizeSet> sets = sizeSets();
    std::array<std::string, 12> labels;
    // Two blanks stand for each size when the web drop has no size table, so the columns still
    // appear, under blank headings.
    labels.fill("  ");
    for (const SizeSet& set : sets)
        if (set.drop == kWebDrop) labels = set.labels;
    if (!ui::NetFunz(std::string("XUSE ") + kWebStock)) return Value(false);
    table::WorkArea& s = *table::area(kWebStock);
    table::select(s.alias());
    s.setOrder(1);
    // The scope confines the browse, webTotals and webRows to the season; none of them tests STAG
    // itself.
    s.setScope(Value(season), Value(season));
    s.goTop();
    std::string lastImp = shell::ReadIni(kSettings, "last_imp", 10);
    std::string lastExp = shell::ReadIni(kSettings, "last_exp", 10);
    Value note(shell::ReadIni(kSettings, "last_note", 100));
    WebScreen* before = running;
    running = &screen;
    // The destructor resets `running` however the function is left. Being declared after `screen`,
    // it runs before `screen` is destroyed, so the pointer never outlasts its target.
    struct Restore {
        WebScreen* before;
        ~Restore() { running = before; }
    } restore{before};
    // 167 columns, or as many as the desktop shows: a form wider than the
    // desktop would be moved left past its edge, the codes out of sight; the
    // browse scrolls sideways instead.
    const int fit = static_cast<int>(window::DesktopSize().w / ui::defFontWidth()) - 4;
    ui::GForm(std::string_view(season + " - Stock WEB"), std::nullopt, std::clamp(fit, 80, 167), std::string_view("L"));
    window::Form& f = *ui::currentForm();
    // The controls are built anew at each turn; what must last between turns, the note and the two
    // dates, lives outside the loop.
    for (;;) {
        ui::Puli("DN");
        screen.totals = nullptr;
        get::GetList list;
        ui::GSay(1, 2, Value("Ultima Importazione: " + lastImp));
        ui::GSay(2, 2, Value("Ultima Esportazione: " + lastExp));
        ui::labelTo(4, 6, "Note:");
        get::addGetAtCursor(list, get::varOf(note), "cNote", "@K");
        table::select(s.alias());
        screen.browse = ui::GetBrowse(list, 6, 2, f.MaxRow() - 4, f.MaxCol() - 4, Value(std::string("stock_web")),
                                      Value(std::string("C")));
        if (ui::TableBrowse* b = screen.browse) {
            const double fw = ui::defFontWidth();
            auto column = [b, fw](const std::string& field, const std::string& heading, const std::string& picture,
                                  int width) {
                window::BrowseColumn c;
                c.heading = heading;
                c.width = std::max<double>(width, static_cast<double>(heading.size())) * fw + 8;
                // The callback runs later, when the browse draws, so it holds field, picture and
                // width by value; the caller's strings are gone by then.
                c.data = [b, field, picture, width]() -> std::string {
                    table::WorkArea* a = b->area();
                    if (!a || a->eof()) return std::string();
                    return ui::browseCellText(a->fieldGet(field), picture, width, 0);
                };
                // The field entry and the visible column are added together, so both lists keep
                // the same order.
                b->fields.push_back({field, picture});
                b->addColumn(std::move(c));
            };
            for (int n = 1; n <= 12; ++n) column(sizeField(n), labels[static_cast<std::size_t>(n - 1)], "@K 999", 3);
            column("TOTCAPI", "Tot.", "@K 99999", 5);
            // A row flagged "X" shows its first column in colour 3; the others keep the browse's
            // own colours.
            b->setColumnColors(1, [b] {
                table::WorkArea* a = b->area();
                const bool held = a && !a->eof() && raw(*a, "XFLAG") == "X";
                return std::pair{held ? window::Color::index(3) : b->foreground(), b->backgroundColor()};
            });
            b->refreshAll();
            b->setHilite(false);
        }
        for (const auto& [col, caption, key] : {std::tuple{20.0, "~Importa", kAltI}, std::tuple{35.0, "~Esporta", kAltE},
                                                std::tuple{50.0, "~Tab.Conv", kAltT}}) {
            std::array<double, 2> at{static_cast<double>(f.MaxRow()) - 0.5, col};
            // The button's action runs after this loop has ended, so it must own its key; the
            // plain copy is also needed because a structured binding cannot be captured before
            // C++20.
            const int k = key;
            ui::PushButton(at, {13 * ui::defFontWidth(), 24}, std::string(caption), [k] { event::PostAppEvent(k); });
        }
        // The totals label, 35 characters wide beside the buttons.
        const double cw = f.cellWidth(), ch = f.cellHeight();
        screen.totals = f.add<window::StaticText>(window::Rect{66 * cw, 0.5 * ch, 35 * cw, ch});
        stock_tot();
        ui::PBUTT("exit");
        int key;
        {
            // The bindings live only for the read, so the three keys do not act during the
            // questions, the import or the conversion screen.
            event::ScopedBinding i(kAltI, ui::endReadAction), e(kAltE, ui::endReadAction),
                t(kAltT, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        // Keys typed ahead are dropped, or they could answer the question that comes next.
        event::ClearTypeahead();
        // The controls belong to the read that has ended; with both pointers cleared, drawTotals
        // and the field checks leave them alone until the next turn.
        screen.browse = nullptr;
        screen.totals = nullptr;
        if (key == event::E_CLOSE || key == event::K_ESC) break;
        if (key == kAltI && ui::Msg("Importazione", "Vuoi IMPORTARE i dati dal magazzino?", "SN", "?", 2) == "S") {
            importWebStock(season, labels);
            // The new date is only held here and shown at the next turn; it reaches the settings
            // after the loop.
            lastImp = base::Padr(dateText(), 10);
        } else if (key == kAltE &&
                   ui::Msg("Esportazione", "Vuoi ESPORTARE la tabella sul WEB?", "SN", "?", 2) == "S") {
            shell::GaugeGuard gauge("Esportazione WEB");
            devices::OdbcSession session;
            std::string outcome;
            bool connected = connectWebStock(session);
            if (connected) {
                shell::Gauge2("Esportazione WEB", std::nullopt, "Reset tabella");
                outcome = exportWebStock(session);
            }
            // The gauge and the connection are closed before any message, so neither stays open
            // while the user reads it.
            gauge.close();
            session.disconnect();
            if (!connected) ui::Msg("Esportazione", "Database WEB non connesso!", "K", "X");
            else if (!outcome.empty())
                ui::Msg("Esportazione",
                        "Esportazione NON effettuata:;la tabella del WEB e' rimasta come prima.;;" +
                            base::utf8ToCp858(devices::maskSecrets(outcome)),
                        "K", "X");
            else {
                ui::Msg("Esportazione", "Esportazione effettuata.", "K", "I");
                // The date changes only after a successful export; a failed one leaves the former
                // date on the form.
                lastExp = base::Padr(dateText(), 10);
            }
            table::select(s.alias());
            s.goTop();
        } else if (key == kAltT) {
            stock_conv();
        }
        table::select(s.alias());
    }
    ui::GForm();
    shell::SaveIni(kSettings, "----------", "Kesmo Stock Su WEB");
    shell::SaveIni(kSettings, "last_imp", lastImp);
    shell::SaveIni(kSettings, "last_exp", lastExp);
    shell::SaveIni(kSettings, "last_note", note.isText() ? note.text() : std::string());
    // closeArea takes no table and closes the selected one, so the stock table has to be selected
    // first.
    table::select(s.alias());
    table::closeArea();
    return Value(true);
}

} // namespace kesmo::stock
