/*
 * Reads the rows of an external rappo table over ODBC and appends those not yet stored to the
 * local report table, then prints a log. tovq_cli_imp runs the whole: it asks, connects, calls
 * importReports, and hands the result to importLog. Each row passes checkRow before anything is
 * written; a faulty row is noted and the import goes on, while a refused append stops it. The
 * source id, kept in ID_MYSQL and sought through the kBySource order, makes a repeated import skip
 * what is already there.
 */
#include "service/tovq_cli_imp.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "masters/new_code.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/intake.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "service/rappo.hpp"
#include "shell/gauge.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace service {

using base::Value;

namespace {

// checkRow fetches the values by these column names, so a column renamed or added here needs the
// same change there.
constexpr const char* kQuery =
    "SELECT ID, CODCLIE, DATA, HSTART, HEND, PAUSA, DESCRIZ, ARTICOLO, KM, HVIAGGIO, SPESE, TECNICO FROM rappo";

// Five slots for date, start, end, description and technician. Counting the brackets they are 10,
// 5, 5, 40 and 3 characters wide; importLog cuts the description to the same 40.
const std::string kMask = "[        ] | [   ] | [   ] | [" + std::string(38, ' ') + "] | [ ]";

// One source row checked field by field before anything is written: texts
// from the server in the tables' code page, control characters blanked, cut
// to their fields; numbers read whole, refused when they do not fit.
struct SourceRow {
    double id = 0;
    base::Date data;
    std::string codice, dalle, alle, descriz, articoli, codAge;
    double pausa = 0, km = 0, hviaggio = 0, spese = 0;
};

// The row, or the reason it is refused (the log's line without "ID. n").
struct Checked {
    // Exactly one of row and refusal is filled when checkRow returns; idText is set in both cases.
    std::optional<SourceRow> row;
    std::string idText;   // the id as the log names the row
    std::string refusal;
};

// Reads columns in the measure of the table's fields and remembers the first fault, so several
// columns can be read in a row and the fault tested once. It holds references to the row and the
// work area and must not outlive them.
class RowCheck {
public:
    RowCheck(const devices::OdbcRow& r, const table::WorkArea& w) : r_(r), w_(w) {}

    std::string text(const char* column, const char* field) {
        const int n = w_.fieldPos(field);
        const std::size_t width = n ? static_cast<std::size_t>(w_.field(n).length) : 0;
        return base::serverText(r_.text(column), width);
    }
    // A NULL is 0, as a blank new field holds.
    double number(const char* column, const char* field) {
        // A refused number also comes back as 0, so the result counts only once fault() is found
        // empty. A number too large for its field and a text that is no number get different
        // messages. A field the table lacks is measured as 20 digits with 10 decimals.
        const std::string t = r_.text(column);
        const int n = w_.fieldPos(field);
        const base::OutsideNumber v =
            n ? base::outsideNumber(t, w_.field(n).length, w_.field(n).decimals) : base::outsideNumber(t, 20, 10);
        if (!v && fault_.empty())
            fault_ = v.misfit ? std::string(field) + " fuori misura (" + base::Alltrim(base::shownText(t)) + ")"
                              : std::string(field) + " non numerico: '" + base::shownText(t) + "'";
        return v.value.value_or(0);
    }
    void refuse(const std::string& why) {
        if (fault_.empty()) fault_ = why;
    }
    const std::string& fault() const { return fault_; }

private:
    const devices::OdbcRow& r_;
    const table::WorkArea& w_;
    std::string fault_;
};

Checked checkRow(const devices::OdbcRow& r, const table::WorkArea& w) {
    Checked out;
    SourceRow s;
    RowCheck c(r, w);
    // The id is the duplicate key: a row without one, or with one the key
    // cannot hold whole, is never taken for a report imported before.
    const std::optional<std::string> idText = r.get("ID");
    // A NULL id is named "NULL" in the log, while an id of blanks becomes empty; both are refused
    // below.
    out.idText = idText ? base::Alltrim(base::shownText(*idText)) : std::string("NULL");
    // A text past what the reader takes of one value was never read whole.
    if (!r.overlong.empty()) {
        out.refusal = r.overlong + " troppo lungo: oltre " + std::to_string(devices::OdbcSession::kTextBound) +
                      " caratteri";
        return out;
    }
    if (!idText || out.idText.empty()) {
        out.refusal = "senza id: non importata";
        return out;
    }
    s.id = c.number("ID", "ID_MYSQL");
    // The id must be a whole number above zero: 0 and -3 fail the first test, and 12.5 fails the
    // second because its floor is 12.
    if (c.fault().empty() && (s.id <= 0 || s.id != std::floor(s.id)))
        c.refuse("id non valido: serve un numero intero maggiore di zero");
    if (!c.fault().empty()) {
        out.refusal = c.fault();
        return out;
    }
    const std::string dataText = base::Alltrim(base::serverText(r.text("DATA")));
    s.data = base::Ctod(dataText);
    // An empty date is how a text that cannot be read as a date shows itself, so a missing date is
    // refused too.
    if (s.data.empty()) {
        out.refusal = "data non valida: '" + base::shownText(dataText) + "'";
        return out;
    }
    s.codice = c.text("CODCLIE", "CODICE");
    s.dalle = c.text("HSTART", "DALLE");
    s.alle = c.text("HEND", "ALLE");
    s.descriz = c.text("DESCRIZ", "DESCRIZ");
    s.articoli = c.text("ARTICOLO", "ARTICOLI");
    s.codAge = c.text("TECNICO", "COD_AGE");
    // All four numbers are read before the fault is tested. If both PAUSA and KM are wrong, the
    // log names PAUSA.
    s.pausa = c.number("PAUSA", "PAUSA");
    s.km = c.number("KM", "KM");
    s.hviaggio = c.number("HVIAGGIO", "HVIAGGIO");
    s.spese = c.number("SPESE", "SPESE");
    if (!c.fault().empty()) out.refusal = c.fault();
    else out.row = std::move(s);
    return out;
}

void fillReport(table::WorkArea& w, const SourceRow& s) {
    w.fieldPut("TIPO", Value(std::string("C")));
    w.fieldPut("CODICE", Value(s.codice));
    w.fieldPut("DATA", Value(s.data));
    w.fieldPut("DALLE", Value(s.dalle));
    w.fieldPut("ALLE", Value(s.alle));
    w.fieldPut("PAUSA", Value(s.pausa));
    w.fieldPut("DESCRIZ", Value(s.descriz));
    w.fieldPut("ARTICOLI", Value(s.articoli));
    // The hours are worked out from the fields just written, as the table holds them, so DALLE,
    // ALLE and PAUSA have to be put before this line.
    w.fieldPut("ORE", Value(oreLavoro(textField(w, "DALLE"), textField(w, "ALLE"), numberField(w, "PAUSA"))));
    w.fieldPut("KM", Value(s.km));
    w.fieldPut("HVIAGGIO", Value(s.hviaggio));
    w.fieldPut("SPESE", Value(s.spese));
    w.fieldPut("FATTSN", Value(std::string(kDaFatturare)));
    w.fieldPut("COD_AGE", Value(s.codAge));
    w.fieldPut("ID_MYSQL", Value(s.id));
}

std::string logLine(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                    const std::string& e) {
    return print::GText(Value(kMask), Value(base::Array{Value(a), Value(b), Value(c), Value(d), Value(e)})) + "\r\n";
}

} // namespace

// The report table must be the current work area on entry. In the row callback, true goes on to
// the next row and false ends the reading.
ImportResult importReports(devices::OdbcSession& session) {
    ImportResult res;
    table::WorkArea& w = *table::current();
    w.setOrder(kBySource);
    const bool ran = session.query(kQuery, {}, [&](const devices::OdbcRow& r) {
        ++res.read;
        Checked c = checkRow(r, w);
        if (!c.row) {
            res.refused.push_back("ID. " + c.idText + " " + c.refusal);
            return true;
        }
        const SourceRow& s = *c.row;
        // The number is right-aligned in 11 characters, so id 4711 becomes seven blanks and
        // "4711". The key has to keep the form of the kBySource order or known reports would not
        // be found.
        const std::string key = base::Str(s.id, 11, 0);
        // A look without a lock first; then, under the table's file lock,
        // the id sought again and the report appended, so that a second
        // workstation importing at the same time never stores it twice.
        if (w.seek(Value(key), false)) return true;
        ui::UniqueRecord record;
        record.tag = kBySource;
        record.key = Value(key);
        record.fill = [&](table::WorkArea& a) { fillReport(a, s); };
        record.keepLocked = false;
        // Whole by itself, appended under the record of a new code.
        const ui::Appended done = masters::appendWholeCode(record, key);
        // Another workstation stored the id after the first look. Like a report found above, it
        // counts as read but neither as imported nor as refused.
        if (done == ui::Appended::Exists) return true;
        if (done == ui::Appended::Refused) {
            // Reports appended before this point stay in the table and in the result; a later run
            // skips them by their id.
            res.stopped = true;
            return false;
        }
        // Tested before the report is added to the list, so the gauge is updated at the first
        // import, then at the 101st, the 201st and so on.
        if (res.imported.size() % 100 == 0 && shell::gaugeOpen()) shell::Gauge2("ID. " + key);
        // The log's values are read back from the table, which must still stand on the appended
        // record.
        res.imported.push_back({textField(w, "CODICE"), w.fieldGet("DATA").date(), textField(w, "DALLE"),
                                textField(w, "ALLE"), textField(w, "DESCRIZ"), textField(w, "COD_AGE")});
        return true;
    });
    if (!ran) res.error = session.error();
    return res;
}

std::string importLog(const ImportResult& r, base::Date today) {
    std::string memo = "IMPORTAZIONE RAPPORTINI DEL " + base::Dtoc(today) + "\r\n\r\n";
    std::vector<const ImportedReport*> rows;
    for (const ImportedReport& i : r.imported) rows.push_back(&i);
    // Sorts by customer, day and start time as one text. dtos() gives year, month and day in that
    // order, so comparing text also compares dates.
    std::stable_sort(rows.begin(), rows.end(), [](const ImportedReport* a, const ImportedReport* b) {
        return a->codice + a->data.dtos() + a->dalle < b->codice + b->data.dtos() + b->dalle;
    });
    table::WorkArea* c = ui::GSelect("Q_CLIENT") ? table::current() : nullptr;
    if (c) c->setOrder(1);
    std::string last;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ImportedReport& i = *rows[k];
        // The test on k gives the first report its heading even if its code equals the empty
        // starting value of last.
        if (k == 0 || i.codice != last) {
            // The type is fixed to "C", as fillReport stores it. Without the customer table or a
            // matching record the heading has just the code.
            const std::string name = c && c->seek(Value("C" + i.codice), false) ? textField(*c, "RAG_SOC") : std::string();
            memo += "\r\n" + i.codice + " - " + name + "\r\n";
            memo += logLine("Data", "Dalle", "Alle", "Descriz. Intervento", "Da");
            last = i.codice;
        }
        memo += logLine(base::Dtoc(i.data), i.dalle, i.alle, base::Left(i.descriz, 40), i.codAge);
    }
    if (!r.refused.empty()) {
        memo += "\r\nRIGHE NON IMPORTATE\r\n";
        for (const std::string& s : r.refused) memo += s + "\r\n";
    }
    return memo;
}

// False comes back only when the user declines. A failed connection or an import without new
// reports still returns true.
bool tovq_cli_imp() {
    if (ui::Msg("Importazione Rapportini", "Procedo?", "SN", "?", 2) != "S") return false;
    ImportResult res;
    shell::GaugeGuard gauge;  // opened by the first step shown
    if (ui::GSelect(kRappo)) {
        table::current()->setOrder(kBySource);
        table::current()->goTop();
        shell::Gauge2("Imp. Rappo MySql");
        devices::OdbcSession session;
        if (!session.connect(kImportSource)) {
            ui::Msg("Errore", "Non mi sono collegato", "K", "!");
        } else {
            shell::Gauge2("Connessione Server OK");
            res = importReports(session);
            shell::Gauge2("Fine ciclo SQL");
            // A reading error does not discard what was stored before it; those reports are still
            // logged and printed below.
            if (!res.error.empty()) ui::Msg("Errore", "Lettura della tabella rappo non riuscita.", "K", "!");
            if (res.stopped)
                ui::Msg("Importazione Rapportini",
                        "Importazione interrotta: il rapportino non si e' potuto aggiungere.;Righe lette: " +
                            base::Alltrim(base::Str(res.read)) + ", importate: " +
                            base::Alltrim(base::Str(static_cast<double>(res.imported.size()))),
                        "K", "!");
        }
        session.disconnect();
    }
    // When every row was already on file there is nothing to print, and just the closing message
    // appears. When all new rows were refused, the log is printed and that message follows.
    if (!res.imported.empty() || !res.refused.empty()) {
        shell::Gauge2("Preparazione Stampa");
        const std::string memo = importLog(res, ui::sysData());
        const std::optional<std::filesystem::path> file = base::resolveDataPath(print::userPrintFile());
        // Printing starts only after the log was written in full to the user's print file;
        // otherwise the user is told which file failed.
        if (file && base::writeWholeFile(*file, memo))
            print::pr73();
        else
            ui::Msg("Printer", "Impossibile scrivere il file di stampa;" + print::userPrintFile(), "K", "X");
    }
    if (res.imported.empty()) ui::Msg("importazione", "Nessun Dato Importato.", "K", "I");
    gauge.close();
    // All tables are closed at the end, so a caller must open and select its own again before
    // going on.
    table::closeAll();
    table::select(1);
    return true;
}

} // namespace service
