#pragma once
// The pages of one order of the confirmation print: the confirmation pages
// (landscape) with the maker's header, the order's header block, the rows in
// size columns and, on the last page, the conditions of sale, the season's
// notes, the totals and the signature; the reference sheets (portrait), one
// per model group, with the model's picture and its colours. Every caption is
// Localize'd in the order's language. Drawn through GSay and XBox on the page
// of the running graphic print.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/window/bitmap.hpp"

namespace kesmo::transfer {

// One row of the confirmation's table (a row of Q_RIORD).
struct ConfRow {
    double item = 0;
    std::string description;      // DESCRIZ + DESCRI2
    std::string article;          // COD_ART: model 7, fabric 4, colour 2
    std::array<double, 12> sizes{};
    double pieces = 0, price = 0;
};

// The rows of one model and fabric, one reference sheet.
struct ModelGroup {
    std::string key;                  // model + fabric, 11 characters
    std::string description;          // of the group's first row
    std::vector<std::string> colours; // 2 characters each
    std::string rows;                 // ITEMs joined by "-"
};

// What the pages show of the order's header and its customer.
struct ConfHead {
    std::string sglOrd, codice, ragSoc, codVal, nation;
    std::string desPag, desBan, desAge, desSca, etiche, destina, desindi, desloca;
    base::Date datOrd, datCon, decPag;
    bool customerFound = false;
    std::string indiriz, localit, provinc;
};

struct ConfOrder {
    ConfHead head;
    std::vector<ConfRow> rows;
    std::vector<ModelGroup> groups;
    double pieces = 0, value = 0;
    std::string lang = "IT";
};

// The order's rows as the table shows them, its model groups and totals:
// `rows` in ITEM order. A new group starts for a model + fabric not seen yet
// or for a colour its group lists already; an order without rows gets the
// one row "RIGHE ORDINE MANCANTI" and no group.
void collectRows(ConfOrder& order, std::vector<ConfRow> rows);

// What the whole run shares: the season, the chosen line, the logo and the
// size of a portrait page (rows r1, last column c1).
struct ConfRun {
    std::string stag, siglastag, codLinee;
    std::string lineDrop, lineDescr;
    std::optional<window::Bitmap> logo;
    std::optional<window::Bitmap> picture;  // the model picture last loaded
    int r1 = 0, c1 = 0;
    bool started = false;                   // the document has its first page
};

// The rows on each confirmation page of an order of `rows` row records on a
// page of `maxRow` rows: the first page holds at most maxRow - 20, a later one
// maxRow - 10; when the rows left would fit a page but not with the 7 rows of
// the closing block, the last one moves on to a page of its own. Every page
// takes at least one row, so the plan ends on any page height.
std::vector<int> pagePlan(std::size_t rows, int maxRow);

// The fewest rows a landscape page needs for the confirmation's first page
// with its closing block (header 20, one row, closing block 7).
constexpr int kMinConfRows = 28;

// ord_conf_st_head: the maker's header at the top left of the page, shifted
// right by c0 columns: the logo scaled into columns 1 to 15 over the top four
// rows, and six lines from column 17, the first in bold: the settings
// sys_ksIntest1 to sys_ksIntest6 where they are set, else the maker's line,
// street, telephone, fax and e-mail, tax code and VAT number, share capital
// and register of the company record (Q_TABE01). True.
bool ord_conf_st_head(const std::optional<window::Bitmap>& oLogo, double c0 = 0);

// The confirmation pages of `order` (landscape), each begun as the run's
// first page (the document started) or a new page.
void confirmationPages(ConfRun& run, const ConfOrder& order);
// The reference sheets of `order`, one per model group (and a continuation
// page for each further six colours), on the page as it is turned now.
void referenceSheets(ConfRun& run, const ConfOrder& order);

// "ref: " + the order key + "-" + day (2 digits) + the month as a letter ("A"
// January to "L" December) + the user number: the reference mark of a
// confirmation page.
std::string referenceMark(const std::string& sglOrd, const base::Date& workDate, const std::string& utnr);

} // namespace kesmo::transfer
