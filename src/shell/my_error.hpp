#pragma once
// MyError: the handler of every run-time error the program does not catch
// itself. It asks whether to show the details, appends a report to
// "ERROR.LOG" in the data folder and ends the program (every table closed and
// every lock released on the way out).
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace shell {

// What the report says of the error: its description and operation.
struct ErrorInfo {
    std::string description;
    std::string operation;
};
ErrorInfo describeError(const std::exception& e);

// The report's lines: "=========", "ERRORE verificatosi in data <date> alle
// ore <time>", description + " " + operation, "Richiamato da:", one line per
// running routine innermost first ("NAME (line)", the handler itself first;
// routines without a line left out), "Archivio: " + the selected table's alias.
// The routines are those the error left (macro::failedFrames), else those
// running now. Secrets (passwords of the ODBC configuration, a connection
// text's PWD= value) are blanked out.
std::vector<std::string> errorReport(const ErrorInfo& error);

// Appends the report to ERROR.LOG: each line as CR LF + text, so the file ends
// without a line break. False when the file cannot be written, or when the
// name is not a plain file of its own (a link planted there is left alone,
// and so is the file it points to).
bool appendErrorLog(const std::vector<std::string>& report);

// MyError(oBJ): asks "Errore!" (Yes/No, error icon) whether to show the details, shows them on
// Yes ("Dettagli Errore"), appends the report and ends the program through
// endProgram(1). An error while it asks or writes ends the program at once.
// It never returns: a refused open or append is a return value of the table
// layer, never an error, so every error that reaches it is reported, whatever
// network-error status an earlier refusal left set.
// The one error it returns from (false) is "Indice danneggiato" (operation:
// the index file), raised by the table engine where an index is found
// damaged or a table whose index was dropped so is sought: it logs the
// report, closes every table and says "L'indice <FILE> e' danneggiato",
// naming the menu's rebuild entry (Servizi, Riorganizzazione); the program
// goes on.
bool MyError(const std::exception& oBJ);

// Runs a screen's save and returns its result. A write the disk refused for
// lack of space (base::NoSpaceError, from any table the save writes) ends the
// save there instead of the program: the report goes to ERROR.LOG as
// MyError's does, the box "Spazio su disco" names the table that could not be
// written, and the result is false, so the screen stays on its form with what
// was typed, to be saved again once there is room. Other errors go on to the
// caller.
bool savedOnDisk(const std::function<bool()>& save);

} // namespace shell
