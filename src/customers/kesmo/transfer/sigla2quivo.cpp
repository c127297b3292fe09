#include "customers/kesmo/transfer/sigla2quivo.hpp"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "customers/kesmo/base/ean13_pool.hpp"
#include "customers/kesmo/transfer/connection.hpp"
#include "customers/kesmo/transfer/selection.hpp"
#include "customers/kesmo/transfer/sigla_posting.hpp"
#include "customers/kesmo/transfer/work_tables.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/file_hold.hpp"
#include "platform/table/work_folder.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "shell/computer_time.hpp"
#include "shell/intent_record.hpp"
#include "shell/session_settings.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_rows.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::transfer {

using base::Value;

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 14, kCols = 66;
const char* const kNoConnection = "Non e' stata stabilita la connessione con il server.";
const char* const kExtraction = "Problemi con la creazione dei file DBF";
const char* const kIndexing = "Problemi con l'indicizzazione dei file.";
const char* const kPosting = "Procedura interrotta dall'Utente:; Archivi Quivo NON completi";

// The progress line: one label, its text replaced at each step (texts drawn
// over each other would run together).
window::StaticText* gProgress = nullptr;

void openProgressLine() {
    window::Form* f = ui::currentForm();
    gProgress = nullptr;
    if (!f) return;
    const double cw = f->cellWidth(), ch = f->cellHeight();
    gProgress = f->add<window::StaticText>(window::Rect{2 * cw, (f->MaxRow() - (kRows - 4)) * ch, 40 * cw, ch});
    gProgress->setFont(window::parseCompoundFont(ui::defCompHead()));
    gProgress->setColors(window::Color::black(), ui::defClrBg());
}

void progressLine(const std::string& text) {
    if (gProgress) gProgress->setCaption(base::Padr(text, 30));
}
void stageLine(int row, const std::string& text) { ui::GSay(row, 1, Value(text)); }
std::string now() { return shell::computerTime(); }

std::string variableText(const char* name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

bool workTablesPresent() { return base::fileExists(table::resolveFile("TmpTesD", ".DBF")); }

// The record of a transfer under way: its own token, the step it is at
// ("estrazione" while the work tables are being made and filled, then
// "registrazione") and the inodes of the work tables it made. While it
// stands no other transfer runs, remote or local: the work tables keep
// their names (the local mode and the order check read them), so one
// installation has one set of them, made and read by one transfer at a time.
constexpr const char* kTransferProgram = "sigla2quivo";
// The work folder of each transfer's own beside the work tables (its token
// and inode in the record), into which its recovery takes them away.
constexpr std::string_view kTransferWork = ".trasferimento-";

// The record's lines at `step`: the transfer's token, its work folder's as
// the record began with them, and the inodes of the work tables.
shell::IntentLines stepLines(const shell::IntentRecord& record, const std::string& token, const char* step,
                             const std::string& tables) {
    return {{"passaggio", token},
            {"passo", step},
            {"gettone", shell::lineOf(record.current(), "gettone")},
            {"cartella", shell::lineOf(record.current(), "cartella")},
            {"tabelle", tables}};
}
const char* const kBusy = "Trasferimento ordini in corso su un'altra postazione:;riprovare al suo termine.";

std::string drawToken() {
    std::random_device random;
    std::string token;
    for (int i = 0; i < 16; ++i) token += "0123456789ABCDEF"[random() % 16];
    return token;
}

// Why no transfer may begin beside the one of `token`, "" when none stands
// in its way: another transfer's record in the data folder, held (under way
// at another workstation), or left by a kill and not settled (what it made
// is in use elsewhere), or set aside (lines no transfer writes). Each stays
// until it is dealt with: the work tables it names may be half filled.
// With `heldOnly`, a record left unheld is no hindrance (a recovery's look:
// each killed transfer is settled in its turn).
std::string transferInTheWay(const std::string& token, bool heldOnly = false) {
    std::string why;
    for (const shell::IntentStanding& s : shell::intentsStanding(kTransferProgram)) {
        const bool transfer = s.fault.empty();
        if (transfer && shell::lineOf(s.lines, "passaggio") == token) continue;
        if (transfer && s.held) return kBusy;
        if (heldOnly || !why.empty()) continue;
        why = !transfer
                  ? "Un trasferimento ordini interrotto ha lasciato il record " + s.record + ",;che non si puo' eseguire (" +
                        s.fault + ").;Farlo esaminare all'amministratore del sistema, poi riprovare."
                  : std::string("Un trasferimento ordini interrotto non si e' potuto sistemare:;i suoi archivi di lavoro "
                                "sono in uso su un'altra postazione.;Chiuderli ovunque, poi riprovare.");
    }
    return why;
}

// The inodes of the work tables as they stand, in their order, blank-separated.
std::string workInodes() {
    std::string out;
    for (const WorkTable& t : workTables()) {
        const base::FileInfo st = base::fileInfo(table::resolveFile(t.name, ".DBF"));
        out += (out.empty() ? "" : " ") + std::to_string(st.regular() ? st.inode : 0);
    }
    return out;
}

bool takeAwayTables(const shell::IntentLines& lines, const fs::path& into);

// The transfers' work folders that no record names: transfers stopped
// before their records were begun, recoveries stopped half-way.
void sweepTransferFolders() {
    std::vector<std::string> recorded;
    for (const shell::IntentStanding& s : shell::intentsStanding(kTransferProgram))
        recorded.push_back(shell::lineOf(s.lines, "gettone"));
    table::sweepWorkFolders(base::dataFolder(), kTransferWork, recorded);
}

// A transfer killed while it made its work tables left them half filled,
// which the local mode would post as if whole: each table it made (the
// inode its record names, nobody holding it) is made again empty, as a
// transfer that found no server leaves them. One that is not the file it
// made (put there since) stays. Another transfer under way: later.
bool recoverTransfer(const shell::IntentLines& lines, const std::string&, bool tell) {
    if (!transferInTheWay(shell::lineOf(lines, "passaggio"), true).empty()) return false;
    // The folder the record proves (or, gone or named by none, as a record
    // of the release before, one of this recovery's own): what is taken
    // away goes with it.
    std::unique_ptr<table::File> held;
    const fs::path into = table::recoveryWorkFolder(base::dataFolder(), kTransferWork, shell::lineOf(lines, "gettone"),
                                                    shell::lineOf(lines, "cartella"), held);
    const bool done = takeAwayTables(lines, into);
    if (!into.empty()) table::removeProvenWorkFolder(into, kTransferWork);
    if (done && tell && shell::lineOf(lines, "passo") == "estrazione")
        ui::Msg("Trasferimento ordini",
                "Un trasferimento dal server era stato interrotto:;gli archivi di lavoro sono stati svuotati.", "K", "!");
    return done;
}

// Work table `t` made again empty at `path`, with its index: both built in
// the recovery's work folder `into`, then the index put at its name, over
// the one that stood there, and the table at its own, each in one step; the
// table only while nothing stands at its name (a file put there since stays,
// and the one built goes with the folder), its index only while nothing
// stood there the moment before. Killed between the two, the record stands
// over no table at the name: the next start makes both again. Without a
// work folder, made at the name.
bool madeAgainEmpty(const WorkTable& t, const std::string& path, const fs::path& into) {
    if (into.empty()) return table::create(t.name, t.fields) && indexWorkTable(t, t.name);
    const std::string built = (into / (t.name + ".DBF")).string();
    if (base::fileExists(built)) table::fileSystem().remove(built);  // one a recovery stopped half-way built
    if (!table::create(built, t.fields) || !indexWorkTable(t, built)) return false;
    if (base::nameInfo(path).exists()) return true;
    const std::string index = table::resolveFile(fs::path(path).replace_extension(".CDX").string(), ".CDX");
    if (!table::fileSystem().rename((into / (t.name + ".CDX")).string(), index)) return false;
    return table::fileSystem().renameNew(built, path) || errno == EEXIST;
}

// What an extraction killed half-way made, each table its record's `lines`
// name taken away into `into` and made again empty (recoverTransfer).
bool takeAwayTables(const shell::IntentLines& lines, const fs::path& into) {
    if (shell::lineOf(lines, "passo") != "estrazione") return true;
    const std::vector<std::string> inodes = shell::partsOf(shell::lineOf(lines, "tabelle"), ' ');
    for (std::size_t i = 0; i < workTables().size() && i < inodes.size(); ++i) {
        const WorkTable& t = workTables()[i];
        const std::string path = table::resolveFile(t.name, ".DBF");
        const base::FileInfo st = base::fileInfo(path);
        const std::uint64_t made = std::strtoull(inodes[i].c_str(), nullptr, 10);
        if (made == 0 || std::to_string(made) != inodes[i]) continue;
        std::unique_ptr<table::FileHold> hold;
        if (st.regular() && st.inode == made && !(hold = table::FileHold::take(path))) return false;
        // Taken away only while it is still that file (one swapped in at the
        // name meanwhile stays; a removal of the release before stopped in
        // the middle left it under its side name, from where it goes now),
        // then made again empty; nothing at the name (a recovery stopped
        // before it made it again): made now.
        if (!table::takeAwayInto(path, made, into) && errno != ENOENT) {
            if (errno == ESTALE) continue;
            return false;
        }
        if (!madeAgainEmpty(t, path, into)) return false;
    }
    return true;
}

// The extraction over the two connections into the work tables, created and
// held exclusively here. The text that breaks the transfer off, "" when done.
std::string extract(const std::vector<std::string>& prefixes, shell::IntentRecord& record, const std::string& token) {
    // The work tables are one installation's: while another transfer holds
    // them, they are not made again under it.
    table::closeAll();
    if (workTablesPresent()) {
        if (table::use("TmpTesD", table::OpenMode::Exclusive) != table::OpenResult::Ok) return kExtraction;
        table::closeAll();
    }
    if (!record.lines(stepLines(record, token, "estrazione", "")) || !createWorkTables()) return kExtraction;
    table::closeAll();
    if (!record.lines(stepLines(record, token, "estrazione", workInodes()))) return kExtraction;
    for (const WorkTable& t : workTables())
        if (table::use(t.name, table::OpenMode::Exclusive) != table::OpenResult::Ok) return kExtraction;
    devices::OdbcSession company, common;
    progressLine("Connessione al server 1");
    openSigla(company, siglaCompanySource());
    progressLine("Connessione al server 2");
    openSigla(common, siglaCommonSource());
    if (!company.isConnected() || !common.isConnected()) return kNoConnection;
    stageLine(2, now() + " - Importazione dati");
    for (const WorkTable& t : workTables()) {
        progressLine("Apro " + t.progress);
        table::select(t.name);
        progressLine("Leggo " + t.progress);
        devices::OdbcSession& s = t.source == "CPG" ? common : company;
        std::string fault;
        if (!extractTable(s, t, [&](const std::string& code) { return headerTaken(code, prefixes); }, fault))
            return fault.empty() ? std::string(kExtraction) : std::string(kExtraction) + ":;" + fault;
        if (t.source == "MOVITAG") progressLine("Chiudo MOVITAG");
    }
    company.disconnect();
    common.disconnect();
    return std::string();
}

// Stages 3 and 4 into `run`.
void indexAndPost(const std::vector<std::string>& seasons, const base::Array& ctrv, TransferRun& run,
                  shell::IntentRecord& record, const std::string& token) {
    if (!indexWorkTables([](const std::string& name) {
            progressLine("Indexing " + (name == "TmpCliF" ? std::string("TmpClif") : name));
        })) {
        run.error = kIndexing;
        return;
    }
    // The work tables are whole from here: a kill leaves them to the local mode.
    if (!record.lines(stepLines(record, token, "registrazione", workInodes()))) {
        run.error = kIndexing;
        return;
    }
    run.error = kPosting;
    const Progress progress{progressLine, stageLine};
    OrdersPosted posted;
    if (!postOrders(posted, progress)) return;
    run.rowsWithoutSizes = posted.rowsWithoutSizes;
    if (!postCustomers(posted.customers, progress)) return;
    if (!postArticles(posted.articles, seasons, ctrv, progress)) return;
    stageLine(6, now() + " - Verifica Ordini ");
    progressLine("Verifica Ordini");
    run.missing = missingOrders(seasons);
    packOrders(progress);
    table::closeAll();
    progressLine(now() + " - Importazione Completata");
    run.error.clear();
}

} // namespace

TransferRun runTransfer(const std::vector<std::string>& seasons, const base::Array& ctrv, bool local) {
    TransferRun run;
    // A transfer killed before is settled first; then this one's record,
    // and no other may stand beside it (two begun at once both give up).
    table::closeAll();
    shell::recoverIntents(kTransferProgram, {}, false);
    const std::string token = drawToken();
    shell::IntentRecord record;
    // Begun as soon as its work folder is there; what transfers stopped
    // before their records were begun left is swept first.
    sweepTransferFolders();
    std::unique_ptr<table::File> hold;
    const std::optional<fs::path> own = table::makeWorkFolder(base::dataFolder(), kTransferWork, {}, &hold, [&](const fs::path& f) {
        return record.begin(kTransferProgram, {{"passaggio", token},
                                               {"passo", local ? "registrazione" : "estrazione"},
                                               {"gettone", table::workFolderToken(f, kTransferWork)},
                                               {"cartella", table::inodeText(f)}});
    });
    const auto ended = [&] {
        if (own) table::removeProvenWorkFolder(*own, kTransferWork);
        record.end();
    };
    if (!own) {
        ended();
        run.error = kExtraction;
        return run;
    }
    if (const std::string why = transferInTheWay(token); !why.empty()) {
        ended();
        run.error = why;
        return run;
    }
    if (local) {
        stageLine(1, now() + " - OPERAZIONI IN LOCALE ");
        if (!workTablesPresent()) run.error = "Archivi di lavoro non presenti:;eseguire prima un trasferimento dal server.";
    } else {
        stageLine(1, now() + " - Connessione DB Remoto ");
        run.error = extract(siglaSeasonPrefixes(seasons), record, token);
    }
    if (run.error.empty()) indexAndPost(seasons, ctrv, run, record, token);
    table::closeAll();
    ended();
    return run;
}

void registerTransferRecovery() {
    shell::registerIntentRecovery(kTransferProgram,
                                  {shell::codeLine("passaggio", 16).needed(),
                                   shell::choiceLine("passo", {"estrazione", "registrazione"}),
                                   shell::codeLine("gettone", 16), shell::codeLine("cartella", 20),
                                   shell::listLine("tabelle", ' ', shell::codeLine("inode", 20))},
                                  recoverTransfer);
    // After the records: the work folders no record names.
    shell::registerRecoveryStep(shell::RecoveryStage::AfterRecords, "kesmo.transfer_folders", [](bool) {
        sweepTransferFolders();
        return true;
    });
}

bool sigla2quivo() {
    macro::RunningProgram program("sigla2quivo");
    struct CloseAll {
        ~CloseAll() { table::closeAll(); }
    } closeAtEnd;
    table::closeAll();
    const base::Array ctrv = ui::Dbf2Arr("KS_CTRV");
    if (ctrv.empty()) {
        ui::Msg("Errore", "Categ. Statistiche Sigla Mancanti.;(Kesmo -> Generale -> Cat. Stat. Sigla)", "K", "X");
        return false;
    }
    std::vector<std::string> all;
    if (ui::GSelect("KS_STAG")) {
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        for (w.goTop(); !w.eof(); w.skip(1)) all.push_back(w.fieldGet("COD").text());
    }
    if (all.empty()) {
        ui::Msg("Errore", "Stagioni non presenti.", "K", "X");
        return false;
    }
    ean13WarnLow();
    table::closeAll();

    macro::PrivateScope scope;
    scope.declare("cStag", Value(all.size() == 1 ? all[0] : all[all.size() - 2]));
    scope.declare("cLocal", Value(std::string(" ")));
    ui::GForm(std::string_view("Trasferimento Ordini Sigla++ -> Quivo"), kRows, kCols, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view("ord\\sigla2quivo"),
              std::string_view("Effettua il trasferimento degli ordini da Sigla++ a Quivo"));
    ui::GSay(1, 1, Value(std::string("Questa procedura preleva gli ordini clienti dall'archivio di Sigla++,")));
    ui::GSay(2, 1, Value(std::string("esportandoli negli archivi del Quivo, aggiornando nel contempo sia")));
    ui::GSay(3, 1, Value(std::string("l'anagrafica articoli che l'anagrafica clienti.")));
    ui::GSay(5, 1, Value(std::string("ATTENZIONE: La procedura e' particolarmente lunga! (decine di minuti)")));
    ui::Ubarra(6.5, 1, 6.5, kCols - 1);
    get::GetList list;
    ui::labelTo(8, 20, "Stagione di partenza");
    get::addGetAtCursor(list, get::varByName("cStag"), "m->cStag", "@K!");
    ui::GetSet("list", list, [all](get::Get&) { return ui::CmdList(all); });
    const bool localAllowed = shell::sysText("sys_utnr") == "000";
    if (localAllowed) {
        ui::labelTo(8, kCols - 3, "cLocal");
        get::addGetAtCursor(list, get::varByName("cLocal"), "m->cLocal", "!");
        ui::GetSet("check", list);
    }
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    const int key = ui::GRead(list, 0);
    const std::vector<std::string> seasons = selectedSeasons(all, variableText("cStag"));
    if (key != event::K_PGDN ||
        ui::Msg("Trasferimento ordini",
                "Confermi Avvio Trasferimento Ordini?;La procedura NON puo' essere interrotta.", "KA", "?", 2) != "K") {
        ui::Msg("Trasferimento Ordini", "Procedura Annullata.", "K", "I");
        ui::GForm();
        return true;
    }
    const bool local = localAllowed && !base::Trim(variableText("cLocal")).empty();

    ui::Puli("DN");
    ui::Ubarra(7.5, 1, 7.5, kCols - 1);
    openProgressLine();
    const TransferRun run = runTransfer(seasons, ctrv, local);
    if (!run.missing.empty())
        ui::Msg("Importazione Ordini",
                "I seguenti ordini risultano NON allineati con Sigla;(verificare a cancellare in Quivo):;" + run.missing,
                "K", "!");
    if (!run.rowsWithoutSizes.empty()) {
        std::string list;
        for (const std::string& r : run.rowsWithoutSizes) list += ";" + r;
        ui::Msg("Importazione Ordini", "Righe d'ordine senza quantita' per taglia (non importate):;" + list, "K", "!");
    }
    if (run.error.empty()) ui::Msg("Trasferimento Ordini", "Trasferimento Ordini Completato.", "K", "I");
    else ui::Msg("Trasferimento ordini", run.error, "K", "X");
    progressLine(std::string(30, ' '));
    gProgress = nullptr;
    table::closeAll();
    ui::GForm();
    return true;
}

} // namespace kesmo::transfer
