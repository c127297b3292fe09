#pragma once
// The warehouse prints: each menu program (filter form, then the print on the
// terminal's printer or print file) and the print run it makes once the
// printer is chosen, callable on its own with the filter values.
#include <string>

#include "platform/base/date.hpp"
#include "stock/report.hpp"

namespace stock {

// pr54: the article card.
struct CardFilter {
    std::string cod_art = std::string(20, ' ');
    base::Date datada, dataa;
    std::string cod_ven1 = "  ", cod_ven2 = "ZZ", nmag1 = "  ", nmag2 = "ZZ";
};
void printArticleCard(const CardFilter& f);
void pr54();

// pr52: the movement print; `prices` the price and line value on the second
// line, `grouped` by article with subtotals.
void printMovements(const report::MovementFilter& f, bool prices, bool grouped);
void pr52();

// pr57: stock on hand from the movements.
void printStock(const report::MovementFilter& f);
void pr57();

// pr53: weighted-average valuation.
void printAverageValue(const report::MovementFilter& f);
void pr53();

// pr58: LIFO valuation over the work table LIFO, which the caller holds
// exclusively in its own area (prepareLifo).
bool prepareLifo();
void printLifoValue(const report::MovementFilter& f);
void pr58();

// pr56: stock value at last cost from the movements.
void printLastCostValue(const report::MovementFilter& f);
void pr56();

// pr55: the article list at last cost, as text or as the HTML page.
struct ArticleListFilter {
    std::string cod_art1 = std::string(20, ' '), cod_art2 = std::string(20, '9');
    std::string nMag = "  ";
    std::string positivi = "X", zeri = "X", negativi = "X";
};
void printArticleList(const ArticleListFilter& f);
// Writes "file" + sys_utnr + ".htm" in the data folder and opens it with the
// browser setting; false when the page could not be written.
bool writeArticleListHtml(const ArticleListFilter& f);
void pr55();

} // namespace stock
