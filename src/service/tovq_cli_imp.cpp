#include "service/tovq_cli_imp.hpp"

#include <algorithm>
#include <fstream>

#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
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

constexpr const char* kQuery =
    "SELECT ID, CODCLIE, DATA, HSTART, HEND, PAUSA, DESCRIZ, ARTICOLO, KM, HVIAGGIO, SPESE, TECNICO FROM rappo";

const std::string kMask = "[        ] | [   ] | [   ] | [" + std::string(38, ' ') + "] | [ ]";

double number(const devices::OdbcRow& r, const char* name) { return base::Val(base::Alltrim(r.text(name))); }

std::string logLine(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                    const std::string& e) {
    return print::GText(Value(kMask), Value(base::Array{Value(a), Value(b), Value(c), Value(d), Value(e)})) + "\r\n";
}

} // namespace

ImportResult importReports(devices::OdbcSession& session) {
    ImportResult res;
    table::WorkArea& w = *table::current();
    w.setOrder(kBySource);
    const bool ran = session.query(kQuery, {}, [&](const devices::OdbcRow& r) {
        ++res.read;
        const double id = number(r, "ID");
        if (w.seek(Value(base::Str(id, 11, 0)), false)) return true;
        const std::string dataText = base::Alltrim(r.text("DATA"));
        const base::Date data = base::Ctod(dataText);
        if (data.empty()) {
            res.refused.push_back("ID. " + base::Alltrim(base::Str(id, 11, 0)) + " data non valida: '" + dataText + "'");
            return true;
        }
        if (!ui::NetFunz("APPEND")) {
            res.stopped = true;
            return false;
        }
        if (res.imported.size() % 100 == 0 && shell::gaugeOpen()) shell::Gauge2("ID. " + base::Str(id, 11, 0));
        w.fieldPut("TIPO", Value(std::string("C")));
        w.fieldPut("CODICE", Value(r.text("CODCLIE")));
        w.fieldPut("DATA", Value(data));
        w.fieldPut("DALLE", Value(r.text("HSTART")));
        w.fieldPut("ALLE", Value(r.text("HEND")));
        w.fieldPut("PAUSA", Value(number(r, "PAUSA")));
        w.fieldPut("DESCRIZ", Value(r.text("DESCRIZ")));
        w.fieldPut("ARTICOLI", Value(r.text("ARTICOLO")));
        w.fieldPut("ORE", Value(oreLavoro(textField(w, "DALLE"), textField(w, "ALLE"), numberField(w, "PAUSA"))));
        w.fieldPut("KM", Value(number(r, "KM")));
        w.fieldPut("HVIAGGIO", Value(number(r, "HVIAGGIO")));
        w.fieldPut("SPESE", Value(number(r, "SPESE")));
        w.fieldPut("FATTSN", Value(std::string(kDaFatturare)));
        w.fieldPut("COD_AGE", Value(r.text("TECNICO")));
        w.fieldPut("ID_MYSQL", Value(id));
        res.imported.push_back({textField(w, "CODICE"), w.fieldGet("DATA").date(), textField(w, "DALLE"),
                                textField(w, "ALLE"), textField(w, "DESCRIZ"), textField(w, "COD_AGE")});
        // Each report is written and let go at once: a long import holds no
        // growing list of locks.
        w.unlock();
        return true;
    });
    if (!ran) res.error = session.error();
    return res;
}

std::string importLog(const ImportResult& r, base::Date today) {
    std::string memo = "IMPORTAZIONE RAPPORTINI DEL " + base::Dtoc(today) + "\r\n\r\n";
    std::vector<const ImportedReport*> rows;
    for (const ImportedReport& i : r.imported) rows.push_back(&i);
    std::stable_sort(rows.begin(), rows.end(), [](const ImportedReport* a, const ImportedReport* b) {
        return a->codice + a->data.dtos() + a->dalle < b->codice + b->data.dtos() + b->dalle;
    });
    table::WorkArea* c = ui::GSelect("Q_CLIENT") ? table::current() : nullptr;
    if (c) c->setOrder(1);
    std::string last;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ImportedReport& i = *rows[k];
        if (k == 0 || i.codice != last) {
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

bool tovq_cli_imp() {
    if (ui::Msg("Importazione Rapportini", "Procedo?", "SN", "?", 2) != "S") return false;
    ImportResult res;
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
    if (!res.imported.empty() || !res.refused.empty()) {
        shell::Gauge2("Preparazione Stampa");
        const std::string memo = importLog(res, ui::sysData());
        if (std::optional<std::filesystem::path> file = base::resolveDataPath(print::userPrintFile())) {
            std::ofstream out(*file, std::ios::binary | std::ios::trunc);
            out.write(memo.data(), static_cast<std::streamsize>(memo.size()));
        }
        print::pr73();
    }
    if (res.imported.empty()) ui::Msg("importazione", "Nessun Dato Importato.", "K", "I");
    if (shell::gaugeOpen()) shell::Gauge2();
    table::closeAll();
    table::select(1);
    return true;
}

} // namespace service
