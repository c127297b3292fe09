#pragma once
// "Info Produzione Articolo": the garment releases that carry garments of
// one article, a line per release with its disposition, its season in the
// outside ERP, the production site, the launch date and the garments, in
// disposition order; printed on the graphic printer. Reads only.
#include <string>

#include "platform/base/value.hpp"

namespace kesmo::production {

// The list of page `tab` (1 "Lanci") for article `codArt` (20), which is in
// Q_ARTICO; every line ends in CR LF.
std::string articleReleases(const std::string& codArt, int tab);

// art_bar: the screen. True.
base::Value art_bar();
// art_bar_v: the article of the private COD_ART looked up, its description
// shown and the list of page `tab` rebuilt into cMemo; true when the article
// is in Q_ARTICO.
base::Value art_bar_v(int tab);
// art_bar_st: the print of cMemo; false with nothing to print or when the
// print does not open.
base::Value art_bar_st();

} // namespace kesmo::production
