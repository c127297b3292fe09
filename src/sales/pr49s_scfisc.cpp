// The fiscal printer's command file of a till receipt and the run of its
// driver program. The system never talks to the printer: the driver chosen by
// the setting "scexe" among the workstation's own (devices/registry.hpp)
// reads the file and reports by its exit code.
//
// The file, lines ended by CR LF except the last:
//   OPENSF
//   per sale row:   (code)  /  PLU,description,amount,1,1
//   per return row: TXT1,-RESO-  /  (code)  /  RES,description,amount,1,1
//   CASH,total
#include <filesystem>

#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/fixed_record.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/intake.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/devices/registry.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "sales/pr49s.hpp"
#include "sales/pr49s_rows.hpp"
#include "shell/settings_store.hpp"
#include "ui/msg.hpp"

namespace sales {
namespace {

constexpr const char* kTitle = "Scontrino Fiscale";
constexpr const char* kEol = "\r\n";
// The printer's amount field: at most 8 characters, the sign included.
constexpr std::size_t kAmountWidth = 8;

std::string amount(double v) { return base::Alltrim(base::Str(base::Round(v, 2), 20, 2)); }

// A text of the tables as a field of a command line: control characters as
// blanks, so that no text ends the line and starts a command of its own.
std::string field(const std::string& text) { return base::Trim(base::blankControls(text)); }

// A description as the printer takes it: no commas (they separate the
// fields), round brackets for square ones, in the ANSI code page.
std::string description(const std::string& descriz) {
    std::string d = base::blankControls(descriz);
    for (char& c : d) {
        if (c == ',') c = '.';
        else if (c == '[') c = '(';
        else if (c == ']') c = ')';
    }
    return base::Trim(base::oemToAnsi(d));
}

} // namespace

FiscalText fiscalCommandText() {
    FiscalText f;
    table::WorkArea& s = receipts();
    s.setOrder(1);
    std::string& t = f.text;
    t = std::string("OPENSF") + kEol;
    double total = 0;
    auto fits = [&f](const std::string& a) {
        if (a.size() > kAmountWidth && !f.tooLong) f.tooLong = a;
        return a;
    };
    for (s.goTop(); !s.eof(); s.skip(1)) {
        const std::string code = field(s.fieldGet("COD_ART").text());
        const std::string desc = description(s.fieldGet("DESCRIZ").text());
        const double incasso = s.fieldGet("INCASSO").number();
        total += incasso;
        if (incasso < 0) {
            t += std::string("TXT1,-RESO-") + kEol;
            t += "(" + code + ")" + kEol;
            t += "RES," + desc + "," + fits(amount(-incasso)) + ",1,1" + kEol;
        } else {
            t += "(" + code + ")" + kEol;
            t += "PLU," + desc + "," + fits(amount(incasso)) + ",1,1" + kEol;
        }
    }
    s.goTop();
    t += "CASH," + fits(amount(total));
    return f;
}

bool pr49s_scfisc() {
    const std::string driver = base::Trim(shell::ReadIni("SYSTEM", "scexe", 80));
    const FiscalText f = fiscalCommandText();
    receipts();
    // An amount cut to the printer's field would ring up another sum than
    // the receipt's: such a receipt is not sent.
    if (f.tooLong) {
        ui::Msg(kTitle,
                "L'importo " + *f.tooLong + " non entra nel campo di 8 caratteri;della stampante fiscale.;;Lo "
                "scontrino non e' stato inviato alla stampante fiscale.",
                "K", "X");
        return false;
    }
    // The setting only chooses among the drivers this workstation lists: a
    // command written into the shared store never runs.
    const std::vector<std::string> command = devices::listedProgram(kDriversSection, driver);
    if (command.empty()) {
        ui::Msg(kTitle,
                "Il programma della stampante fiscale \"" + base::shownText(driver) +
                    "\";non e' tra quelli di questa postazione (" + std::string(kDriversSection) +
                    ").;;Lo scontrino non e' stato inviato alla stampante fiscale.",
                "K", "X");
        return false;
    }
    const std::optional<std::filesystem::path> path = base::resolveDataPath(print::userPrintFile());
    if (!path || !base::writeWholeFile(*path, f.text)) {
        ui::Msg(kTitle, "File origine non creato.", "K", "X");
        return false;
    }
    // The driver opens its file by name: it gets the clerk's own copy of the
    // bytes just written, never the name in the shared folder.
    const std::optional<std::filesystem::path> copy = base::privateCopy(path->filename().string(), f.text);
    if (!copy) {
        ui::Msg(kTitle, "File origine non creato.", "K", "X");
        return false;
    }
    std::vector<std::string> argv = command;
    argv.push_back(copy->string());
    const devices::LaunchResult run = devices::runProgram(argv, devices::Wait::Yes);
    const int code = run.started ? run.exitCode : run.error;
    if (!run.started || code != 0) {
        ui::Msg(kTitle, devices::systemMessage(code), "K", "X");
        return false;
    }
    return true;
}

} // namespace sales
