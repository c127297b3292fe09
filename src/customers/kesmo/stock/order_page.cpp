/*
 * Turns the order on which Q_ORDINI stands into two row models and their plain export texts. Both
 * builders start with orderFacts, which checks the order and leaves Q_RIORD on its first row;
 * buildGeneral walks on from there and then moves garments from the not-produced figure to their
 * status column. The filters run on the finished rows, and the totals cover what the filter
 * leaves. The results stay in the OrderPage, from which generalItems and releaseItems make cells
 * in the order of the column lists, so columns, figures and filter choices share one numbering.
 */
#include "customers/kesmo/stock/order_page.hpp"

#include <algorithm>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/stock/stock_parts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "ui/ean13.hpp"
#include "ui/table_access.hpp"

namespace kesmo::stock {

using base::Value;

namespace {

// Twelve characters wide, while the amount column has 16: the five blanks written before it in the
// text are one separator and four of padding.
constexpr const char* kAmount = "9,999,999.99";
// Counting its brackets, the last field is 13 wide, the length of an EAN-13 with its check digit.
constexpr const char* kEanTemplate = "[            ] [] [           ]";
// Borrowed, not owned: the page must outlive its registration here.
OrderPage* runningPage = nullptr;

// "ABCDEFG123456" becomes "ABCDEFG-1234-56". The padding to 20 comes first because substr throws
// when it starts beyond the end of a short code.
std::string displayArticle(const std::string& art) {
    const std::string a = base::Padr(art, 20);
    return a.substr(0, 7) + "-" + a.substr(7, 4) + "-" + a.substr(11, 2);
}

std::string eanLine(const std::string& a, const std::string& b, const std::string& c) {
    return print::GText(Value(std::string(kEanTemplate)), Value(base::Array{Value(a), Value(b), Value(c)})) + kCrLf;
}

// The order's key and its line code; false, with the reason, when the order
// has no rows in the season or its line no drop.
struct OrderFacts {
    std::string key, line, drop;
};
// The seek in Q_RIORD may stop on a row of another order, so season and 15-character key are
// compared afterwards. On success Q_RIORD is left in order 3 on the order's first row, and
// buildGeneral depends on that position.
bool orderFacts(const std::string& season, OrderFacts& f, std::string& why) {
    table::WorkArea* o = table::area("Q_ORDINI");
    f.key = o ? base::Padr(raw(*o, "SGL_ORD"), 15) : std::string(15, ' ');
    // The line code is the 7th and 8th character of the order key.
    f.line = f.key.substr(6, 2);
    ui::GSelect("Q_RIORD");
    table::WorkArea& r = *table::current();
    r.setOrder(3);
    r.seek(Value(season + f.key), true);
    if (r.eof() || raw(r, "STAG") != season || base::Left(raw(r, "SGL_ORDEXT"), 15) != f.key) {
        why = "Ordine privo di righe.";
        return false;
    }
    ui::GSelect("KS_LINEE");
    table::WorkArea& l = *table::current();
    l.setOrder(1);
    if (!l.seek(Value(season + f.line), false)) {
        why = "Drop mancante. Verificare linea di produzione " + f.line;
        return false;
    }
    f.drop = raw(l, "DROP");
    return true;
}

} // namespace

// The position is the meaning: choices 1 to 6 filter on the figure n[choice] of a GeneralRow, and
// 7 folds the sizes. Being built on first call, the list is ready for the default members of any
// OrderPage.
const std::vector<std::string>& generalChoices() {
    static const std::vector<std::string> c{"TUTTI I CAPI  ", "NON PRODOTTI  ", "PROD. MANCANTI", "ASSEGNATI     ",
                                            "FALLATI       ", "APPARTATI     ", "SPEDITI       ", "SERIE COMPLETA"};
    return c;
}

// Here position k selects kGarmentStatuses[k], so this list must keep the order of that table.
const std::vector<std::string>& releaseChoices() {
    static const std::vector<std::string> c{"TUTTI I CAPI  ", "PROD. MANCANTI", "ASSEGNATI     ",
                                            "FALLATI       ", "APPARTATI     ", "SPEDITI       "};
    return c;
}

// Column i + 2 shows the figure n[i] of a GeneralRow. The status at s = 1 lands in column 4 and
// heads n[2]; the amount, pushed last, heads n[7].
const std::vector<PageColumn>& generalColumns() {
    static const std::vector<PageColumn> c = [] {
        std::vector<PageColumn> v{{15, "Articolo", ""}, {2, "Tg", ""}, {6, "Ord.", "999999"}, {5, "NP/KS", "99999"}};
        for (std::size_t s = 1; s < kGarmentStatuses.size(); ++s)
            v.push_back({5, std::string(kGarmentStatuses[s].label.substr(0, 3)), "99999"});
        v.push_back({16, "Importo", "9,999,999,999.99"});
        return v;
    }();
    return c;
}

// Same order as the cells that buildReleases puts into a ReleaseRow; the text loop there uses one
// index for both.
const std::vector<PageColumn>& releaseColumns() {
    static const std::vector<PageColumn> c{{15, "Articolo", ""}, {2, "Tg", ""},        {6, "Status", ""},
                                           {10, "Cod. Ril.", ""}, {4, "Disp", ""},     {3, "St", ""},
                                           {12, "BarCode", ""},   {8, "Cliente", ""}};
    return c;
}

OrderPage* runningOrderPage() { return runningPage; }
void setRunningOrderPage(OrderPage* page) { runningPage = page; }

std::string buildGeneral(OrderPage& page, const std::string& season) {
    table::KeepArea keep;
    page.general.clear();
    page.aTotCapi.clear();
    page.nTotPrezzo = 0;
    page.cEanMemo.clear();
    OrderFacts f;
    std::string why;
    // The page was cleared above, so each early return leaves it without rows, totals or EAN list,
    // and the reason becomes the page's text.
    if (!orderFacts(season, f, why)) return why;
    std::array<std::string, 12> labels;
    labels.fill("  ");
    ui::GSelect("KS_TAG");
    table::WorkArea& t = *table::current();
    t.setOrder(1);
    // The size labels are those of the line's drop; without its record the
    // order cannot be read against its sizes, and says so.
    if (!t.seek(Value("IT" + f.drop), false)) return "Taglie mancanti per il Drop " + f.drop;
    for (int k = 0; k < 12; ++k) labels[static_cast<std::size_t>(k)] = raw(t, ("T" + base::StrZero(k + 1, 2)).c_str());

    // No seek here: orderFacts left the area on the order's first row, and only other tables have
    // moved since.
    table::WorkArea& r = *table::area("Q_RIORD");
    for (; !r.eof() && raw(r, "STAG") == season && base::Left(raw(r, "SGL_ORDEXT"), 15) == f.key; r.skip(1)) {
        const std::string art = raw(r, "COD_ART");
        const double price = number(r, "PREZZO");
        // Quantity k belongs to label k of the drop: QTAT03 is the quantity of the size named in
        // T03.
        for (int k = 1; k <= 12; ++k) {
            const double q = number(r, ("QTAT" + base::StrZero(k, 2)).c_str());
            if (q <= 0) continue;
            const std::string& size = labels[static_cast<std::size_t>(k - 1)];
            // An article and size may come on several order rows, which add up at their own
            // prices: 2 pieces at 50 and 3 at 40 give 5 ordered, 5 not produced and an amount of
            // 220.
            auto row = std::find_if(page.general.begin(), page.general.end(),
                                    [&](const GeneralRow& g) { return g.article == art && g.size == size; });
            if (row == page.general.end()) page.general.push_back({art, size, {q, q, 0, 0, 0, 0, 0, q * price}});
            else {
                row->n[0] += q;
                row->n[1] += q;
                row->n[7] += q * price;
            }
        }
    }
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();
    g.setOrder(kTagOrderRow);
    // The key sought carries no season, so the walk relies on the season scope in force; a garment
    // of another season ends the loop.
    ui::GSeek(Value(std::string(kGarmentRow) + f.key), true);
    for (; !g.eof() && raw(g, "STAG") == season && raw(g, "MOD_ACC") == kGarmentRow &&
           base::Left(raw(g, "SGL_ORDEXT"), 15) == f.key;
         g.skip(1)) {
        // Garments of the order held by another customer are passed over, so their pieces stay in
        // the not-produced figure.
        if (raw(g, "CODICE") != page.thisClient) continue;
        const std::string art = raw(g, "COD_ART"), size = raw(g, "TAGLIA");
        auto row = std::find_if(page.general.begin(), page.general.end(),
                                [&](const GeneralRow& x) { return x.article == art && x.size == size; });
        const int p = statusPosition(raw(g, "X_STATUS"));
        // Garments whose article and size were not ordered, and those at position 1 or below,
        // change nothing. Each other one moves a piece: 5 ordered with two "ASS" and one "SPE"
        // leaves n[1] = 2, n[3] = 2 and n[6] = 1. More garments than ordered pieces take n[1]
        // below zero.
        if (row == page.general.end() || p <= 1) continue;
        row->n[static_cast<std::size_t>(p)] += 1;
        row->n[1] -= 1;
    }
    // Puts the sizes of an article next to each other; the folding below merges neighbours only.
    std::sort(page.general.begin(), page.general.end(),
              [](const GeneralRow& a, const GeneralRow& b) { return a.article + a.size < b.article + b.size; });

    // Listed before the filter, so the EAN list covers the whole order whatever the choice, and
    // before the articles take their display form, because the key in Q_EAN13 needs the plain code
    // padded to 20.
    page.cEanMemo = eanLine("Articolo", "Tg", "Ean13");
    ui::GSelect("Q_EAN13");
    table::WorkArea& e = *table::current();
    e.setOrder(2);
    for (const GeneralRow& row : page.general) {
        const std::string ext = season + "-" + f.drop + "-" + row.size;
        std::string code = e.seek(Value(base::Padr(row.article, 20) + ext), false) ? base::Trim(raw(e, "EAN13"))
                                                                                    : std::string();
        // The table's code gets its check digit appended: 123456789012 is listed as 1234567890128.
        // An article without a code shows "N/A".
        code = code.empty() ? base::Padc("N/A", 13) : code + std::to_string(ui::ean13CheckDigit(code));
        page.cEanMemo += eanLine(row.article, row.size, code);
    }
    for (GeneralRow& row : page.general) row.article = displayArticle(row.article);

    const std::vector<std::string>& choices = generalChoices();
    // A text that is not in the list gives the list's size, 8, which matches neither branch below
    // and so filters nothing.
    const std::size_t choice =
        static_cast<std::size_t>(std::find(choices.begin(), choices.end(), page.cScelta1) - choices.begin());
    if (choice >= 1 && choice <= 6) {
        std::erase_if(page.general, [&](const GeneralRow& r) { return r.n[choice] <= 0; });
    } else if (choice == 7) {
        // One row per article, all eight figures summed over its sizes.
        std::vector<GeneralRow> folded;
        for (const GeneralRow& r : page.general) {
            if (!folded.empty() && folded.back().article == r.article) {
                for (std::size_t i = 0; i < r.n.size(); ++i) folded.back().n[i] += r.n[i];
            } else {
                folded.push_back(r);
                folded.back().size = "--";
            }
        }
        // Keeps the articles whose ordered pieces are all "ASS", "FAL", "APP" or "SPE". With 10
        // ordered, 6 assigned and 4 shipped stay in; a single piece not produced or of blank
        // status drops the article.
        std::erase_if(folded, [](const GeneralRow& r) { return r.n[0] != r.n[3] + r.n[4] + r.n[5] + r.n[6]; });
        page.general = std::move(folded);
    }

    // From here on there are seven totals, zeros if the filter removed every row.
    page.aTotCapi.assign(7, 0);
    const std::vector<PageColumn>& cols = generalColumns();
    std::string text;
    for (const PageColumn& c : cols) text += base::Padl(c.heading, c.width) + " ";
    text += std::string(kCrLf) + kCrLf;
    for (const GeneralRow& r : page.general) {
        std::string line = base::Padr(r.article, 15) + " " + base::Padr(r.size, 2);
        for (std::size_t i = 0; i < 7; ++i) {
            line += " " + base::Padr(base::Str(r.n[i], 5, 0), cols[i + 2].width);
            page.aTotCapi[i] += r.n[i];
        }
        line += "     " + base::Transform(Value(r.n[7]), kAmount);
        page.nTotPrezzo += r.n[7];
        text += line + kCrLf;
    }
    text += kCrLf;
    // 18 characters cover the article (15), a blank and the size (2), so the totals stand under
    // their columns.
    text += base::Padr("TOTALI", 18);
    for (std::size_t i = 0; i < 7; ++i) text += " " + base::Padr(base::Str(page.aTotCapi[i], 5, 0), cols[i + 2].width);
    text += "     " + base::Transform(Value(page.nTotPrezzo), kAmount);
    return text;
}

// Unlike buildGeneral, this takes the order's garments of every customer. The drop is not used,
// yet an order whose line has none stops here too, with the same message.
std::string buildReleases(OrderPage& page, const std::string& season) {
    table::KeepArea keep;
    page.releases.clear();
    OrderFacts f;
    std::string why;
    if (!orderFacts(season, f, why)) return why;
    ui::GSelect(kReleaseHeaders);
    table::WorkArea& rel = *table::current();
    rel.setOrder(kTagRelease);
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();
    g.setOrder(kTagOrderRow);
    ui::GSeek(Value(std::string(kGarmentRow) + f.key), true);
    for (; !g.eof() && raw(g, "STAG") == season && raw(g, "MOD_ACC") == kGarmentRow &&
           base::Left(raw(g, "SGL_ORDEXT"), 15) == f.key;
         g.skip(1)) {
        // A garment without a known release is still listed, with blanks of the usual widths for
        // disposition and plant.
        const bool known = rel.seek(Value(season + raw(g, "COD_RIL")), false);
        page.releases.push_back({base::Transform(Value(raw(g, "COD_ART")), kArticlePicture), raw(g, "TAGLIA"),
                                 raw(g, "X_STATUS"), raw(g, "COD_RIL"), known ? raw(rel, "DISP") : std::string(4, ' '),
                                 known ? raw(rel, "COD_STAB") : std::string(2, ' '), raw(g, "BARCODE"),
                                 raw(g, "CODICE")});
    }
    // Stable, so garments of the same article and size keep the order in which the table gave
    // them.
    std::stable_sort(page.releases.begin(), page.releases.end(),
                     [](const ReleaseRow& a, const ReleaseRow& b) { return a[0] + a[1] < b[0] + b[1]; });
    const std::vector<std::string>& choices = releaseChoices();
    const std::size_t choice =
        static_cast<std::size_t>(std::find(choices.begin(), choices.end(), page.cScelta2) - choices.begin());
    // The upper bound keeps an unknown choice, whose index is the list's size, from reading
    // kGarmentStatuses.
    if (choice >= 1 && choice < choices.size()) {
        const std::string code(kGarmentStatuses[choice].code);
        std::erase_if(page.releases, [&](const ReleaseRow& r) { return r[2] != code; });
    }
    const std::vector<PageColumn>& cols = releaseColumns();
    std::string text;
    for (const PageColumn& c : cols) text += base::Padr(c.heading, c.width) + " ";
    text += std::string(kCrLf) + kCrLf;
    for (const ReleaseRow& r : page.releases) {
        for (std::size_t i = 0; i < cols.size(); ++i) text += base::Padr(r[i], cols[i].width) + " ";
        text += kCrLf;
    }
    text += kCrLf;
    text += "TOTALE " + base::Str(static_cast<double>(page.releases.size()), 6, 0);
    return text;
}

// The figures stay numbers, so that the column pictures can be applied later; the release cells
// are text throughout.
Value generalItems(const OrderPage& page) {
    base::Array rows;
    for (const GeneralRow& r : page.general) {
        base::Array row{Value(r.article), Value(r.size)};
        for (double n : r.n) row.push_back(Value(n));
        rows.push_back(Value(std::move(row)));
    }
    return Value(std::move(rows));
}

Value releaseItems(const OrderPage& page) {
    base::Array rows;
    for (const ReleaseRow& r : page.releases) {
        base::Array row;
        for (const std::string& s : r) row.push_back(Value(s));
        rows.push_back(Value(std::move(row)));
    }
    return Value(std::move(rows));
}

// The picture cell exists only where there is one: "Tg" gives {3, "Tg"}, "Ord." gives {7, "Ord.",
// "999999"}.
Value headingOf(const std::vector<PageColumn>& columns) {
    base::Array out;
    for (const PageColumn& c : columns) {
        // One cell more than the column's characters: the browse's data font
        // is a little wider than the form's cells.
        base::Array h{Value(static_cast<double>(c.width + 1)), Value(c.heading)};
        if (!c.picture.empty()) h.push_back(Value(c.picture));
        out.push_back(Value(std::move(h)));
    }
    return Value(std::move(out));
}

// Rebuilds the running card's page at each call; without a card the text is empty.
Value bar_ordini_scheda1() {
    OrderPage* p = runningOrderPage();
    return p ? Value(buildGeneral(*p, currentSeason())) : Value(std::string());
}

Value Bar_ordini_scheda2() {
    OrderPage* p = runningOrderPage();
    return p ? Value(buildReleases(*p, currentSeason())) : Value(std::string());
}

} // namespace kesmo::stock
