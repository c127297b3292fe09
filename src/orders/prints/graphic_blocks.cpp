/*
 * Draws the blocks of the graphic prints in page rows and columns, at positions the caller sets
 * through W, n, tabCol, B and K. Nothing is kept between calls, so the caller decides which block
 * goes on which page. totalsBox and vatSummary belong together and need the same K, or the amounts
 * miss their headings. vatSummary also leaves Q_TABE03 selected.
 */
#include "orders/prints/graphic_blocks.hpp"

#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "documents/text_blocks.hpp"
#include "ui/frames.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders::prints {
namespace {

// The VAT description of a code Q_TABE03 holds; nullopt for an unknown code.
std::optional<std::string> vatDescription(const std::string& code) {
    if (!ui::GSelect("Q_TABE03")) return std::nullopt;
    table::WorkArea& w = *table::current();
    // The code is padded to the three characters of the key. A code that is found but has no
    // DES_IVA field counts as known, with an empty description.
    if (!w.seekIn(1, base::Value(base::Padr(code, 3)), false)) return std::nullopt;
    const int p = w.fieldPos("DES_IVA");
    return p > 0 ? w.fieldGet(p).text() : std::string();
}

} // namespace

void pageFrame(int W, int n, const std::vector<double>& tabCol, const std::vector<std::string>& heading,
               const std::optional<documents::page::Logo>& logo, const char* const* columnHeadings) {
    // tabCol must not be empty and must run from left to right, since its ends are the table's
    // edges.
    const double left = tabCol.front(), right = tabCol.back();
    ui::XBox(0, 0, 999, 999, 1, false);
    ui::XBox(0, 0, 16, 999, 1, false);
    ui::XBox(17, W - 70, 25, W - 1, 5, false);
    ui::XBox(17, 2, 25, 70, 5, false);
    ui::XBox(26, 2, 29.5, W - 1, 5, false);
    // With n = 30 the box ends at row 64.5, and the foot band and the column rules meet at 63.5.
    ui::XBox(31, left, 34.5 + n, right, 5, false);
    ui::XBox(31, left, 33, right, 5, true);
    ui::XBox(33.5 + n, left, 34.5 + n, right, 1, true);
    for (double c : tabCol) ui::XBox(31, c, 33.5 + n, c);
    for (std::size_t i = 0; i < heading.size(); ++i)
        documents::page::say(static_cast<double>(i) + 5, 2, heading[i], "Verdana", 38);
    // A logo needs the object behind ui::sysOPS() to be set, as it is dereferenced here.
    if (logo) {
        const double h = print::num("sys_pag");
        documents::page::drawLogo(*ui::sysOPS(), *logo, 32, 920, 1920, h - 480, h - 32);
    }
    // There is one heading fewer than boundaries, and columnHeadings must hold that many.
    // Boundaries 2 and 20 centre theirs on 11.
    for (std::size_t i = 0; i + 1 < tabCol.size(); ++i)
        documents::page::say(32, (tabCol[i] + tabCol[i + 1]) / 2, columnHeadings[i], "Verdana", 28, 0);
}

void totalsBox(double B, double K, double lower) {
    ui::XBox(B, K, B + 14, K + 70, 5, false);
    ui::XBox(B, K, B + 2, K + 70, 5, true);
    ui::XBox(B + 7, K, B + 7, K + 70, 1, false);
    ui::XBox(B + lower, K, B + lower, K + 70, 1, false);
    ui::XBox(B + 7, K + 35, B + lower, K + 35, 1, false);
    // With `lower` at 12 the filled band is two rows high, with 12.5 one and a half.
    ui::XBox(B + lower, K + 35, B + 14, K + 70, 1, true);
    documents::page::say(B + 1, K + 15, "Imponibile", "Verdana", 32, 1);
    documents::page::say(B + 1, K + 30, "Imposta", "Verdana", 32, 1);
    documents::page::say(B + 1, K + 35, "C.Iva", "Verdana", 32, 0);
    documents::page::say(B + 1, K + 40, "Descriz. Iva", "Verdana", 32);
}

double vatSummary(const Valuation& v, double K, double first, int room, double overflow, const char* font,
                  double height, const char* picture) {
    int shown = 0;
    for (const CodeTotal& c : v.codes) {
        const std::optional<std::string> des = vatDescription(c.cod_iva);
        if (!des) continue;
        // With first 20, room 4 and overflow 40, the fifth known code goes on row 40 and 41 is
        // returned. Unknown codes are skipped before counting and use no room.
        const double r = shown < room ? first + shown : overflow++;
        ++shown;
        documents::page::say(r, K + 15, documents::page::pic(c.base, picture), font, height, 1);
        documents::page::say(r, K + 30, documents::page::pic(c.vat(), picture), font, height, 1);
        documents::page::say(r, K + 35, c.cod_iva, font, height, 0);
        documents::page::say(r, K + 40, *des, font, height);
    }
    return overflow;
}

} // namespace orders::prints
