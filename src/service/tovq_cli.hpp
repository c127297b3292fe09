#pragma once
// The service-report screen tovq_cli and the routines it runs: the filter,
// the totals, the report form, the invoicing marks, the list print and the
// sheet print of one report.
#include <optional>
#include <string_view>

#include "platform/base/value.hpp"
#include "platform/get/get.hpp"
#include "service/rappo.hpp"

namespace table {
class WorkArea;
}
namespace ui {
class TableBrowse;
}
namespace window {
class Form;
class StaticText;
}

namespace service {

// What the running screen holds for the routines it calls (its filter lives
// in the private variables tipo, codice, datada, dataa and dafatt).
struct ReportScreen {
    get::GetList list;
    window::Form* form = nullptr;
    ui::TableBrowse* browse = nullptr;
    window::StaticText* desCli = nullptr;
    ReportTotals totals;                 // as last shown
    std::optional<double> totale;        // "Tot. Generale:", when the customer is on file
};
// The screen that runs, nullptr when none.
ReportScreen* reportScreen();
// RAPPO selected (opened shared when needed).
table::WorkArea& reports();

base::Value tovq_cli();
// The post-validation of the filter fields; with lForceFilter the filter is
// applied whatever the active field. False only when the type is refused.
bool tovq_cli_valid(bool lForceFilter = false);
// The totals bar of the listed reports; the browse stays on its record.
void tovq_cli_calc();
bool tovq_cli_UBrowse(int nKey, ui::TableBrowse& b, const base::Value& aMpos = {});
// A browse's editing keys as the customer-service browses share them: Ctrl+Ins,
// Ctrl+Del, Ctrl+Enter and the right button's menu run `edit` with "ins",
// "del" or "edit". Always true.
bool editingKeys(int nKey, ui::TableBrowse& b, const base::Value& aMpos,
                 bool (*edit)(ui::TableBrowse*, std::string_view));
// "ins", "edit" or "del" on the report under the browse cursor.
bool tovq_cli_ed(ui::TableBrowse* oBrowse, std::string_view azione);
// "L" the customers with reports to invoice, "F" mark the listed reports
// invoiced, "A" take the mark back. False when not run from the screen.
bool tovq_cli_fattur(std::string_view cCosa, const get::GetList& oldGetList);
// The list print of the listed reports (through GStampa).
bool tovq_cli_st_lista();
// Rows of the list per page for n rows on pages of maxRow print rows, and
// (lastPage) the rows of the last page, which leaves room for the amounts.
int rowsPerPage(int n, int maxRow, int& lastPage);
// The sheet of the current report, twice on one page.
bool tovq_cli_st_rapp();

} // namespace service
