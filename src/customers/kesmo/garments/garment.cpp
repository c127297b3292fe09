/*
 * Builds the fixed-position codes of garments, releases, order rows and articles, and reads parts
 * of them back by position, so the builders and readers must change together.
 */
#include "customers/kesmo/garments/garment.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace kesmo {

// Counts from 1, so that 0 can mean an unknown code.
int statusPosition(std::string_view code) {
    for (std::size_t i = 0; i < kGarmentStatuses.size(); ++i)
        if (kGarmentStatuses[i].code == code) return static_cast<int>(i) + 1;
    return 0;
}

std::string statusLabel(std::string_view code) {
    const int n = statusPosition(code);
    return n ? std::string(kGarmentStatuses[static_cast<std::size_t>(n) - 1].label) : std::string();
}

// Ten characters: line "AB", release 100234 and stock give "ABRS100234". Release 100000 itself
// still gets "0", not "R".
std::string releaseCode(std::string_view line, long erpRelease, bool stock) {
    return base::Padr(line, 2) + (erpRelease > 100000 ? "R" : "0") + (stock ? "S" : "0") +
           base::Right(base::StrZero(static_cast<double>(erpRelease), 6), 6);
}

bool reassignmentRelease(std::string_view codRil) { return base::Substr(codRil, 3, 1) == "R"; }
bool stockRelease(std::string_view codRil) { return base::Substr(codRil, 4, 1) == "S"; }

// Twelve characters: season "A24", release "ABRS100234" and file barcode "9900123456" give
// "24ABRS123456".
std::string garmentBarcode(std::string_view season, std::string_view codRil, std::string_view fileBarcode) {
    return base::Right(base::Padr(season, 3), 2) + base::Left(base::Padr(codRil, 10), 4) +
           base::Padl(base::Right(fileBarcode, 6), 6);
}

// Rows wrap at 500: row 507 is written "0007".
std::string orderRowKey(std::string_view year, std::string_view lineSeason, long order, long row) {
    return base::Padr(year, 4) + "-" + base::Padr(lineSeason, 3) + "-" + base::StrZero(static_cast<double>(order), 6) +
           "-" + base::StrZero(static_cast<double>(row % 500), 4);
}

// Drops the year and its dash: "2024-A24-001234-0007" becomes "A24-001234-0007".
std::string orderRowLookup(std::string_view sglOrdext) { return base::Substr(base::Padr(sglOrdext, 20), 6, 15); }

std::string articleCode(std::string_view model, std::string_view fabric, std::string_view colour) {
    return base::Padr(base::Padr(model, 7) + base::Padr(fabric, 4) + base::Padr(colour, 2), 20);
}

} // namespace kesmo
