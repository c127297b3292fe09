/*
 * Fills bracketed templates and delivers a finished text, which goes to the user's print file
 * before the question is asked, because printing starts from that file.
 */
#include "customers/kesmo/production/text_out.hpp"

#include <filesystem>

#include "platform/base/data_path.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/print/outside_devices.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/msg.hpp"

namespace kesmo::production {

std::string fill(const std::string& tmpl, const std::vector<base::Value>& values,
                 const std::vector<std::string>& pictures) {
    base::Array items(values.begin(), values.end());
    base::Array picts;
    // The picture array is made as long as the values: three values with one picture get that
    // picture and two empty ones, and surplus pictures are dropped.
    for (std::size_t i = 0; i < values.size(); ++i)
        picts.emplace_back(i < pictures.size() ? pictures[i] : std::string());
    return print::GText(base::Value(tmpl), base::Value(items), base::Value(picts));
}

void deliver(const std::string& text, const std::string& question) {
    const std::string path = print::userPrintPath();
    // An older print left in the file is neither printed nor shown instead.
    if (!base::writeWholeFile(path, text)) {
        ui::Msg("Printer", "Impossibile scrivere il file di stampa;" + print::userPrintFile(), "K", "X");
        return;
    }
    const std::string answer = ui::Msg("Stampa", question, "SNA", "?");
    if (answer == "S") {
        print::put("sys_model", base::Value(std::string("printer")));
        print::put("sys_prn", base::Value(std::string("lpt1")));
        // Both print variables keep their new values when this check stops the print.
        if (!print::controlla()) return;
        // The file goes to the port byte for byte, never through a command line.
        if (std::string fault; !prn::copyToPort(path, print::portOf("lpt1"), &fault))
            ui::Msg("Printer", "Stampante spenta o guasta;" + fault, "K", "!");
    } else if (answer == "N") {
        // An answer other than S or N ends here with the file already written.
        print::pr73();
    }
}

} // namespace kesmo::production
