#include "shell/my_error.hpp"

#include <filesystem>
#include <source_location>

#include "platform/base/date.hpp"
#include "platform/base/error.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/devices/registry.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "shell/computer_time.hpp"
#include "shell/startup.hpp"
#include "ui/msg.hpp"

namespace shell {
namespace {

constexpr std::string_view kQuestion =
    "Il programma ha eseguito un'operazione non valida; e sara' terminato.;Se il problema si ripete, contattare;"
    " il fornitore del programma.;;Desideri vedere i dettagli dell'errore?";

std::string routineLine(std::string_view name, int line) { return std::string(name) + " (" + std::to_string(line) + ")"; }

// Appends the report, telling the user when ERROR.LOG would not take it (a
// link planted under its name): the report is then lost, and nothing else
// written.
void keepReport(const std::vector<std::string>& report) {
    if (appendErrorLog(report)) return;
    try {
        ui::Msg("Errore!", "Il rapporto dell'errore non e' stato scritto:;ERROR.LOG non e' un file scrivibile.", "K",
                "X");
    } catch (const std::exception&) {
    }
}

} // namespace

ErrorInfo describeError(const std::exception& e) {
    if (auto* r = dynamic_cast<const base::RuntimeError*>(&e)) return {r->description(), r->operation()};
    return {"Errore interno", e.what()};
}

std::vector<std::string> errorReport(const ErrorInfo& error) {
    std::vector<std::string> lines;
    lines.push_back("=========");
    lines.push_back("ERRORE verificatosi in data " + base::Dtoc(base::Date::today()) + " alle ore " + computerTime());
    lines.push_back(error.description + " " + error.operation);
    lines.push_back("Richiamato da:");
    lines.push_back(routineLine("MyError", static_cast<int>(std::source_location::current().line())));
    std::vector<macro::ProgramFrame> frames = macro::failedFrames();
    if (frames.empty()) frames = macro::programFrames();
    for (const auto& f : frames) {
        if (f.name.empty()) break;
        if (f.line > 0) lines.push_back(routineLine(f.name, f.line));
    }
    const table::WorkArea* wa = table::current();
    lines.push_back("Archivio: " + (wa ? wa->alias() : std::string()));
    for (auto& l : lines) l = devices::maskSecrets(l);
    return lines;
}

bool appendErrorLog(const std::vector<std::string>& report) {
    std::string text;
    for (const auto& l : report) text += "\r\n" + l;
    // Never through a link planted under the log's name: the report would
    // land in a file of whoever planted it, or of this workstation's user.
    return base::appendToFile(base::resolveDataPath("ERROR.LOG").value_or("ERROR.LOG"), text);
}

bool MyError(const std::exception& oBJ) {
    // An index found damaged is no fault of the program: the table goes on
    // without it, and the user is told the way out, not that the program
    // ends.
    if (auto* r = dynamic_cast<const base::RuntimeError*>(&oBJ); r && table::indexDamage(oBJ)) {
        keepReport(errorReport(describeError(oBJ)));
        macro::clearFailedFrames();
        closeEveryTable();
        const std::string file = base::Upper(std::filesystem::path(r->operation()).filename().string());
        try {
            ui::Msg("Indice danneggiato",
                    "L'indice " + file + " e' danneggiato:;l'operazione non e' stata completata.;;"
                    "Ricostruire gli indici con Servizi, Riorganizzazione;e ripetere l'operazione.",
                    "K", "X");
        } catch (const std::exception&) {
        }
        return false;
    }
    // A refused shared open or append is no error here: the table layer
    // returns it to its caller (NetFunz retries it), so nothing that reaches
    // this handler is such a refusal. The network-error status it leaves set
    // tells of that one call, not of this error, and is not consulted.
    const std::vector<std::string> report = errorReport(describeError(oBJ));
    macro::clearFailedFrames();
    try {
        const std::string answer = ui::Msg("Errore!", kQuestion, "SN", "X");
        if (answer == "S") {
            std::string details;
            for (std::size_t i = 1; i < report.size(); ++i) details += report[i] + ";";
            ui::Msg("Dettagli Errore", details, "K", "I");
        }
    } catch (const std::exception&) {
        // The question itself failed: the report is still worth keeping.
    }
    keepReport(report);
    // The way out closes every table, so no lock outlives the program.
    closeEveryTable();
    endProgram(1);
}

bool savedOnDisk(const std::function<bool()>& save) {
    try {
        return save();
    } catch (const base::NoSpaceError& full) {
        appendErrorLog(errorReport(describeError(full)));
        macro::clearFailedFrames();
        const std::string table = base::Upper(std::filesystem::path(full.operation()).stem().string());
        ui::Msg("Spazio su disco",
                "Spazio su disco esaurito:;l'archivio " + table + " non puo' essere scritto.;;"
                "I dati inseriti restano a video:;liberare spazio sul disco e confermare di nuovo.",
                "K", "X");
        return false;
    }
}

} // namespace shell
