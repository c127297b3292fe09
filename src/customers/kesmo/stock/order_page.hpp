#pragma once
// The two pages of the fast order card, built from the tables on every pass:
// "~Generale", the order's articles and sizes with the garments ordered, the
// order's garments of its customer per status and the amount, with the
// order's EAN-13 list; and "~Rilasci", every garment carrying the order's
// key with its release. Each page also gives its export text.
#include <array>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::stock {

// The filter choices of the two pages, 14 characters each.
const std::vector<std::string>& generalChoices();
const std::vector<std::string>& releaseChoices();

// One column of a page: width, heading, picture ("" none).
struct PageColumn {
    int width;
    std::string heading, picture;
};
const std::vector<PageColumn>& generalColumns();
const std::vector<PageColumn>& releaseColumns();

// A row of "~Generale": the article (20 characters while counting, then the
// display form MMMMMMM-FFFF-CC), the size ("--" for an article folded by
// "SERIE COMPLETA") and the figures of columns 3 to 10: ordered, not yet
// produced (ordered less the counted garments), the counts of "   ", "ASS",
// "FAL", "APP", "SPE", the amount.
struct GeneralRow {
    std::string article, size;
    std::array<double, 8> n{};
};
// A row of "~Rilasci": article (display form), size, status, release,
// disposition, plant, barcode, customer.
using ReleaseRow = std::array<std::string, 8>;

// The card's page model.
struct OrderPage {
    std::string thisClient;
    std::string cScelta1 = generalChoices()[0], cScelta2 = releaseChoices()[0];
    std::vector<GeneralRow> general;
    std::vector<ReleaseRow> releases;
    std::vector<double> aTotCapi;   // 7 totals of "Ord." to "SPE" after the filter; empty for an empty page
    double nTotPrezzo = 0;
    std::string cEanMemo;
};

// Build the pages of the order on which Q_ORDINI stands, for season
// `season` (the season scope of KS_LINEE, KS_T_BAR and KS_R_BAR in force);
// each returns the page's export text, or why the page is empty.
std::string buildGeneral(OrderPage& page, const std::string& season);
std::string buildReleases(OrderPage& page, const std::string& season);

// The rows of a page as the array browse and the prints show them, and the
// array browse's columns.
base::Value generalItems(const OrderPage& page);
base::Value releaseItems(const OrderPage& page);
base::Value headingOf(const std::vector<PageColumn>& columns);

// The page model of the card that runs, for the page builders and prints run
// by name; nullptr when no card is open.
OrderPage* runningOrderPage();
void setRunningOrderPage(OrderPage* page);

base::Value bar_ordini_scheda1();
base::Value Bar_ordini_scheda2();

} // namespace kesmo::stock
