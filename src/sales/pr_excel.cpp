// The spreadsheet export of rows (pr_excel).
#include "sales/pr_excel.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/workbook_template.hpp"
#include "platform/print/outside_devices.hpp"
#include "shell/gauge.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales {
namespace {

// Runs one export in a fixed order: find the template, find a program to open workbooks, fill the
// copy, open it. Each step that fails shows its own box and ends the run with false, so later
// steps can rely on the earlier ones.
constexpr std::string_view kTitle = "Esportazione Excel";

} // namespace

bool pr_excel(std::string_view cXls, const std::vector<std::vector<base::Value>>& aDatiC) {
    const std::string name = std::string(cXls) + ".xlsx";
    const auto templ = base::resolveDataPath("XLS\\" + name);
    if (!templ || !base::isPlainFile(*templ)) {
        ui::Msg(kTitle, "Manca il modulo " + name, "K", "X");
        return false;
    }
    const std::vector<std::string> opener = prn::desktopOpener();
    if (opener.empty()) {
        ui::Msg(kTitle, "Excel non e' istallato.", "K", "X");
        return false;
    }
    const auto out = base::resolveDataPath("FILE" + ui::sysUtnr() + ".xlsx");
    shell::GaugeGuard gauge(kTitle);
    // An empty string means success; other text is the reason for the failure, kept until the
    // gauge is closed.
    const std::string error = devices::fillTemplate(templ->string(), out ? out->string() : std::string(), aDatiC, 3,
                                                    [](int x) {
                                                        // The remainder test limits redrawing: rows 10 and
                                                        // 20 update the window, 11 to 19 do not.
                                                        if (x % 10 == 0) shell::Gauge2("RIGA " + base::Str(x, 5));
                                                    });
    if (error.empty()) shell::Gauge2("Salvataggio...");
    gauge.close();
    if (!error.empty()) {
        // The reason arrives as UTF-8 and is converted to code page 858 for the box.
        ui::Msg(kTitle, base::utf8ToCp858(error), "K", "X");
        return false;
    }
    // A false from here on leaves the filled workbook on disk, since only the opening failed.
    if (!prn::openWith(opener, out->string(), false)) {
        ui::Msg(kTitle, "Excel non e' istallato.", "K", "X");
        return false;
    }
    return true;
}

} // namespace sales
