// The customer firm's loads: supplier price lists and the initial load.
#include "admin/quessiro.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "admin/staged_tables.hpp"
#include "dictionary/z_file.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "shell/gauge.hpp"
#include "shell/log_add.hpp"
#include "stock/posting.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

using base::Value;
namespace fs = std::filesystem;

// Loads supplier price lists and the first parties, articles and stock into the firm's tables.
// Each load stages its target tables through StagedTables, opens a source table, copies the
// records that pass its checks and calls commit() at the end, so a return before that leaves the
// targets as they were. Records that fail a check are gathered in Refusals and told in the closing
// box, while a missing source or a failed posting stops the load. The table calls work on a
// current area, so the order of select, open and close matters throughout.
constexpr const char* kTitle = "Quessiro";
// Refused records shown in the closing box; every one goes to the screen log.
constexpr std::size_t kShownRefusals = 10;

// Holds the one hook shared by both kinds of load. It is empty until setImportStepHook fills it,
// so callers test it before calling.
std::function<void(std::size_t)>& stepHook() {
    static std::function<void(std::size_t)> hook;
    return hook;
}

struct Refusal {
    std::string table;
    std::uint32_t record;
    std::string reason;
};

// The refused records, each told on the screen log as it is met.
class Refusals {
public:
    // The log line is built before `reason` is moved into the list; after the move the text could
    // no longer be relied on.
    void add(const std::string& table, std::uint32_t record, std::string reason) {
        shell::LogAdd(Value(table + " record " + std::to_string(record) + ": " + reason));
        list_.push_back({table, record, std::move(reason)});
    }
    // The lines added to the closing box: none when nothing was refused.
    std::string summary() const {
        // With 13 refusals the box gets the total, ten record lines and "... e altri 3"; with
        // exactly ten the last line is left out. The semicolons separate the lines of the box.
        if (list_.empty()) return {};
        std::string out = ";;Record scartati: " + std::to_string(list_.size());
        for (std::size_t i = 0; i < list_.size() && i < kShownRefusals; ++i)
            out += ";" + list_[i].table + " record " + std::to_string(list_[i].record) + ": " + list_[i].reason;
        if (list_.size() > kShownRefusals)
            out += ";... e altri " + std::to_string(list_.size() - kShownRefusals);
        return out;
    }

private:
    std::vector<Refusal> list_;
};

// A source table of the data folder, opened exclusively and at its top.
// False when it is missing (`fault` says so) or its open was given up.
bool openSource(const std::string& name, std::string& fault) {
    // Looking for the file first gives a missing table its own message. When NetFunz fails
    // instead, `fault` stays empty, which callers take to mean that no further box is needed. On
    // success the source is the current area, and callers pick it up with table::current().
    if (!base::fileExists(table::resolveFile(name, ui::sysExt()))) {
        fault = "Archivio " + name + " non trovato nella cartella dei dati.";
        return false;
    }
    if (!ui::NetFunz("XUSE " + name)) return false;
    table::current()->goTop();
    return true;
}

// The fields of `fields` that `source` lacks or holds as another kind than
// `target`; "" when all match.
std::string layoutFault(const table::WorkArea& source, const table::WorkArea& target,
                        const std::vector<const char*>& fields) {
    std::string missing;
    for (const char* f : fields) {
        // Position 0 means the field is absent. A field absent from the source is always reported;
        // one absent from the target alone is not, because there is no kind to compare.
        const int s = source.fieldPos(f), t = target.fieldPos(f);
        if (s == 0 || (t != 0 && source.field(s).type != target.field(t).type))
            missing += (missing.empty() ? "" : ", ") + std::string(f);
    }
    return missing;
}

// Why a value cannot go into field `f` of `target`, "" when it can.
std::string misfit(const table::WorkArea& target, const char* f, const Value& v) {
    // Values that are not numbers, and fields the target lacks, pass without a check. A number is
    // written out at the field's width and refused if the text is too long or holds asterisks:
    // with length 5 and no decimals, 99999 passes and 123456 is refused.
    const int n = target.fieldPos(f);
    if (n == 0 || !v.isNumber()) return {};
    const table::FieldDef& d = target.field(n);
    const std::string shown = base::Str(v.number(), d.length, d.decimals);
    if (shown.size() <= static_cast<std::size_t>(d.length) && shown.find('*') == std::string::npos) return {};
    return std::string(f) + " fuori misura (" + base::Alltrim(base::Str(v.number())) + ")";
}

// An empty `fault` shows no box. The text promises that no table was changed, so call this only
// where the staged tables have not taken their place.
void tellFailure(const std::string& fault) {
    shell::Gauge2();
    if (!fault.empty())
        ui::Msg(kTitle, fault + ";;Nessun archivio e' stato cambiato.", "K", "X");
}

// --- supplier price lists

struct PriceList {
    // Quessiro_fennavik and Quessiro_marveta fill this struct by position. The first three members
    // share one type, so swapping them would still compile and mix up the texts and the table
    // name.
    const char* question;
    const char* source;
    const char* gauge;
    // True gives newly added articles a SCONTO4 of 3; existing articles keep the value they have.
    bool secondDiscount;
};

// COD_ART must stay first: the loops that check and copy values start at index 1 and treat it
// apart, as the search key. Any field added here is also required of the source, checked for size
// and copied.
const std::vector<const char*> kPriceFields{"COD_ART", "DESCRIZ", "DESCRI2", "UNIMIS", "PREZZO",
                                            "PREZZOI", "SCONTO",  "SERIAL",  "PESO"};

bool importPriceList(const PriceList& p) {
    if (ui::Msg(kTitle, p.question, "SN", "?", 2) != "S") return false;
    StagedTables staged;
    if (!staged.stage("Q_ARTICO")) {
        tellFailure(staged.fault());
        return false;
    }
    // The reference is taken now because openSource below makes the price list the current area.
    table::WorkArea& art = *table::current();
    art.setOrder(1);
    art.goTop();
    if (std::string fault; !openSource(p.source, fault)) {
        if (!fault.empty()) ui::Msg(kTitle, fault, "K", "X");
        return false;
    }
    table::WorkArea& src = *table::current();
    // Checked before the first record is read, so the field reads in the loop can count on all the
    // listed names being there.
    if (const std::string bad = layoutFault(src, art, kPriceFields); !bad.empty()) {
        ui::Msg(kTitle, std::string("Il listino ") + p.source + " non ha i campi attesi: " + bad +
                            ".;;Nessun articolo e' stato importato.", "K", "X");
        return false;
    }
    shell::GaugeGuard gauge(p.gauge);
    Refusals refused;
    int added = 0, changed = 0;
    std::size_t step = 0;
    for (; !src.eof(); src.skip()) {
        const std::string code = table::fieldText(src, "COD_ART");
        shell::Gauge2(code);
        // The loop ends at the first value that does not fit, so a record is refused with a single
        // reason and before anything of it is written.
        std::string reason = base::Trim(code).empty() ? "codice articolo vuoto" : "";
        for (std::size_t i = 1; reason.empty() && i < kPriceFields.size(); ++i)
            reason = misfit(art, kPriceFields[i], src.fieldGet(kPriceFields[i]));
        if (!reason.empty()) {
            refused.add(p.source, src.recNo(), reason);
            continue;
        }
        // A code repeated in the list finds the record added at its first appearance: it counts
        // once as new and once as changed, and the later values stay. The defaults below go to new
        // articles only, so discounts and VAT code already set on an article survive.
        if (!art.seek(Value(code), false)) {
            ++added;
            art.appendBlank();
            art.fieldPut("COD_ART", Value(code));
            art.fieldPut("SCONTO3", Value(50.0));
            if (p.secondDiscount) art.fieldPut("SCONTO4", Value(3.0));
            art.fieldPut("COD_IVA", Value(std::string("22")));
        } else {
            ++changed;
        }
        for (std::size_t i = 1; i < kPriceFields.size(); ++i)
            art.fieldPut(kPriceFields[i], src.fieldGet(kPriceFields[i]));
        // This commit concerns the record in the staged area; the real table changes only with
        // staged.commit() after the loop.
        art.commit();
        if (stepHook()) stepHook()(++step);
    }
    // Both areas are open here, so the source is selected by name to make sure that closeArea does
    // not close Q_ARTICO.
    table::select(p.source);
    table::closeArea();
    if (const std::string fault = staged.commit(); !fault.empty()) {
        tellFailure(fault);
        return false;
    }
    gauge.close();
    ui::Msg(kTitle,
            "Articoli NEW: " + base::Str(added, 8) + ";Articoli MOD: " + base::Str(changed, 8) + refused.summary(),
            "K", "I");
    return true;
}

// --- the initial load

// The tables whose records name parties or articles: while any holds one, the
// load would leave them naming what it removed.
const std::vector<const char*> kDocumentTables{"Q_FATTUR", "Q_RIFATT", "Q_FATACC", "Q_RIFFAC", "Q_BOLLE",
                                               "Q_RIBOLL", "Q_RICEVU", "Q_RIRICE", "Q_PREV",   "Q_RIPRE",
                                               "Q_ORDINI", "Q_RIORD",  "Q_FTACQ",  "Q_RIACQ",  "Q_MOVIVA",
                                               "Q_SCARIG", "Q_SCAFOR", "Q_DESTIN"};

// Gives the title the dictionary holds for a table, for use in messages; a table it does not list
// is shown by its own name.
std::string titleOf(const std::string& name) {
    for (const dict::FileEntry& e : dict::sys_zFile())
        if (base::Trim(e.name) == name) return base::Alltrim(e.title);
    return name;
}

// The first document table holding a record (or that cannot be read), ""
// when none does.
std::string documentsPresent() {
    for (const char* name : kDocumentTables) {
        // A table with no file holds no documents, so it does not stand in the way of the load.
        if (!base::fileExists(table::resolveFile(name, ui::sysExt()))) continue;
        // Opened under a name of its own, such as CHK_Q_BOLLE, and closed again before the next
        // table is looked at.
        const table::OpenResult open = table::use(name, table::OpenMode::Shared, std::string("CHK_") + name);
        // A damaged index is accepted because this check sets no order and seeks nothing. Any
        // other failure counts as documents present, so the load is stopped when the answer cannot
        // be known.
        if (open != table::OpenResult::Ok && open != table::OpenResult::IndexDamaged)
            return titleOf(name) + " (archivio non accessibile)";
        table::WorkArea& w = *table::current();
        w.goTop();
        bool any = false;
        // Deleted records do not count: a table holding nothing else is treated as empty. The scan
        // ends at the first live record.
        for (; !any && !w.eof(); w.skip()) any = !w.deleted();
        table::closeArea();
        if (any) return titleOf(name);
    }
    return {};
}

// The party record of one TEST_CLI / TEST_FOR record into the current Q_CLIENT record.
void writeParty(table::WorkArea& cli, const table::WorkArea& src, bool customer) {
    // Expects `cli` to stand on a freshly appended record; the caller commits it. Every source
    // field read here must also be listed in kPartyFields, which is checked before the load reads
    // a record.
    auto put = [&](const char* to, const Value& v) { cli.fieldPut(to, v); };
    auto from = [&](const char* f) { return src.fieldGet(f); };
    put("TIPO", from("ANTIPCON"));
    put("CODICE", from("ANCODICE"));
    put("RAG_SOC", from("ANDESCRI"));
    put("BILANC", Value(std::string(customer ? "A" : "P")));
    put("INDIRIZ", from("ANINDIRI"));
    const std::string cap = base::Trim(table::fieldText(src, "AN___CAP"));
    // "20100" and "MILANO" become "20100 MILANO"; without a postal code the town stands alone,
    // with no leading space.
    put("LOCALIT", Value(cap + (cap.empty() ? "" : " ") + table::fieldText(src, "ANLOCALI")));
    put("PROVINC", from("ANPROVIN"));
    put("TELEFON", from("ANTELEFO"));
    put("FAX", from("ANTELFAX"));
    put("TELEFO1", from("ANNUMCEL"));
    put("HTTP", from("AN_EMAIL"));
    put("COD_FIS", from("ANPARIVA"));
    put("COD_FIX", from("ANCODFIS"));
    put("CATST1", from("ANNAZION"));
    put("COD_PAG", from("ANCODPAG"));
    put("IBAN", from("AN__IBAN"));
    put("COD_IVA", Value(std::string("22 ")));
    put("INTERLO", from("DDNOMDES"));
    if (customer) {
        // The delivery address of a customer is read back from the record being written, so these
        // lines must follow the ones that fill RAG_SOC, INDIRIZ, LOCALIT and PROVINC.
        put("DESTINA", cli.fieldGet("RAG_SOC"));
        put("DESINDI", cli.fieldGet("INDIRIZ"));
        put("DESLOCA", cli.fieldGet("LOCALIT"));
        put("DESPROV", cli.fieldGet("PROVINC"));
    }
    put("NOTE", Value(std::string("N")));
}

const std::vector<const char*> kPartyFields{"ANTIPCON", "ANCODICE", "ANDESCRI", "ANINDIRI", "AN___CAP", "ANLOCALI",
                                            "ANPROVIN", "ANTELEFO", "ANTELFAX", "ANNUMCEL", "AN_EMAIL", "ANPARIVA",
                                            "ANCODFIS", "ANNAZION", "ANCODPAG", "AN__IBAN", "DDNOMDES"};
const std::vector<const char*> kArticleFields{"COD_ART", "DESCRIZ", "UNIMIS", "GIACENZ"};

// What the initial load does once every table is staged.
class InitialLoad {
public:
    // False when the load stopped; fault() says why ("" when the user gave
    // an open up, which the table access has told already).
    bool run() {
        // Needs Q_CLIENT, Q_MOVMAG and Q_ARTICO staged beforehand, since zap() empties whatever
        // area is selected. Q_MOVMAG is emptied before articles() runs, because that step posts
        // the opening movements.
        step("cancellazione Q_CLIENT");
        table::select("Q_CLIENT");
        table::current()->zap();
        step("importazione clienti");
        if (!parties("TEST_CLI", true)) return false;
        step("importazione fornitori");
        if (!parties("TEST_FOR", false)) return false;
        step("cancellazione movimenti di magazzino");
        table::select("Q_MOVMAG");
        table::current()->zap();
        step("cancellazione Q_ARTICO");
        table::select("Q_ARTICO");
        table::current()->zap();
        step("importazione articoli");
        return articles();
    }
    const std::string& fault() const { return fault_; }
    const Refusals& refused() const { return refused_; }

private:
    static void step(const char* name) { shell::Gauge2(name); }

    // The source opened and current, holding the fields read from it.
    bool open(const std::string& name, const std::vector<const char*>& fields) {
        // Missing fields are gathered before giving up, so one message names them all. Unlike
        // layoutFault, this tests presence and not the kind of field.
        if (!openSource(name, fault_)) return false;
        std::string missing;
        for (const char* f : fields)
            if (table::current()->fieldPos(f) == 0) missing += (missing.empty() ? "" : ", ") + std::string(f);
        if (missing.empty()) return true;
        fault_ = "L'archivio " + name + " non ha i campi attesi: " + missing + ".";
        return false;
    }

    // Loads one source of parties into Q_CLIENT. `customer` decides both the kind a record must
    // have, "C" or "F", and how writeParty fills it.
    bool parties(const std::string& name, bool customer) {
        if (!open(name, kPartyFields)) return false;
        table::WorkArea& src = *table::current();
        table::WorkArea& cli = *table::area("Q_CLIENT");
        const std::string kind = customer ? "C" : "F";
        for (; !src.eof(); src.skip()) {
            const std::string code = base::Trim(table::fieldText(src, "ANCODICE"));
            const std::string tipo = base::Trim(table::fieldText(src, "ANTIPCON"));
            std::string reason;
            if (code.empty()) reason = "codice vuoto";
            else if (tipo != kind) reason = "tipo \"" + tipo + "\" invece di \"" + kind + "\"";
            else if (auto it = parties_.find(tipo + "/" + code); it != parties_.end())
                reason = "codice " + code + " gia' caricato dal record " + std::to_string(it->second);
            if (!reason.empty()) {
                refused_.add(name, src.recNo(), reason);
                continue;
            }
            // Only accepted records are remembered, so a refused one never blocks a later record
            // with the same code.
            parties_.emplace(tipo + "/" + code, src.recNo());
            cli.appendBlank();
            writeParty(cli, src, customer);
            cli.commit();
            tick();
        }
        table::select(name);
        table::closeArea();
        return true;
    }

    bool articles() {
        if (!open("TEST_ART", kArticleFields)) return false;
        table::WorkArea& src = *table::current();
        table::WorkArea& art = *table::area("Q_ARTICO");
        // Maps each article code to the record that brought it, to refuse repeats. The price
        // lists, by contrast, update an article they find.
        std::map<std::string, std::uint32_t> seen;
        for (; !src.eof(); src.skip()) {
            const std::string code = table::fieldText(src, "COD_ART");
            if (auto it = seen.find(code); it != seen.end()) {
                refused_.add("TEST_ART", src.recNo(),
                             "codice " + base::Trim(code) + " gia' caricato dal record " + std::to_string(it->second));
                continue;
            }
            seen.emplace(code, src.recNo());
            art.appendBlank();
            art.fieldPut("COD_ART", Value(code));
            art.fieldPut("DESCRIZ", src.fieldGet("DESCRIZ"));
            art.fieldPut("UNIMIS", src.fieldGet("UNIMIS"));
            // The article is committed before its stock is posted, since the movement refers to it
            // by code.
            art.commit();
            const Value stock = src.fieldGet("GIACENZ");
            // A stock that is zero, negative or not a number leaves the article loaded without a
            // movement. The code is read back from Q_ARTICO, so the movement carries it as stored
            // there. A failed posting ends the whole load instead of refusing one record.
            if (stock.isNumber() && stock.number() > 0 && !post(art.fieldGet("COD_ART").text(), stock.number())) {
                fault_ = "Il carico iniziale dell'articolo " + base::Trim(code) + " non e' stato registrato.";
                return false;
            }
            // Posting may leave another area current; the source is selected again so that
            // closeArea after the loop closes TEST_ART.
            table::select("TEST_ART");
            tick();
        }
        table::closeArea();
        return true;
    }

    // The opening movement of one article, as the stock engine writes a
    // loading movement of no document kind.
    static bool post(const std::string& cod_art, double giacenz) {
        stock::MovementPosting p;
        p.magazz = "S";
        p.nmag = "00";
        p.zz = " ";
        // Year and date both come from the working date, so the movement always falls in the year
        // it is filed under.
        p.annomag = base::StrZero(ui::sysData().year(), 4);
        p.xcausale = "carico iniziale";
        p.dat_mag = ui::sysData();
        p.cod_art = cod_art;
        // The sign is turned for the stock engine: an opening stock of 12 is passed as -12.
        p.quantit = -giacenz;
        return stock::AggMag(p, cod_art, 1);
    }

    void tick() {
        // The count runs on across customers, suppliers and articles: after 40 customers and 10
        // suppliers the first article is number 51. Refused records do not reach this call.
        if (stepHook()) stepHook()(++step_);
    }

    Refusals refused_;
    // Kind and code of each loaded party, with its record number in the source; kept for both
    // parties() calls.
    std::map<std::string, std::uint32_t> parties_;
    std::size_t step_ = 0;
    std::string fault_;
};

} // namespace

bool Quessiro_fennavik() {
    // A local object, so the program's name stands for the whole import and goes on return.
    macro::RunningProgram running("QUESSIRO_FENNAVIK");
    return importPriceList({"Importo FENNAVIK per QUESSIRO?", "FN16DBF", "Importazione Fennavik x Quessiro", true});
}

bool Quessiro_marveta() {
    macro::RunningProgram running("QUESSIRO_MARVETA");
    return importPriceList({"Importo MARVETA per QUESSIRO?", "MV16DBF", "Importazione Marveta x Quessiro", false});
}

bool QUESSIRO_old() {
    macro::RunningProgram running("QUESSIRO_OLD");
    // The user, the confirmation and the document check all come before anything is staged, so a
    // refusal here has nothing to undo.
    if (ui::sysUtnr() != "000") {
        ui::Msg(kTitle, "Importazione riservata all'amministratore.", "K", "!");
        return false;
    }
    if (ui::Msg(kTitle, "Procedo all'importazione clienti/articoli?", "SN", "?", 2) != "S") return false;
    if (const std::string used = documentsPresent(); !used.empty()) {
        ui::Msg(kTitle,
                "Ci sono documenti registrati (" + used +
                    "):;clienti, fornitori e articoli a cui si riferiscono non si possono cancellare.;;Nessun "
                    "archivio e' stato cambiato.",
                "K", "!");
        return false;
    }
    shell::GaugeGuard gauge("Importazione Quessiro");
    StagedTables staged;
    // All three tables are staged before the load starts, because run() selects them by name and
    // empties them.
    for (const char* t : {"Q_CLIENT", "Q_MOVMAG", "Q_ARTICO"})
        if (!staged.stage(t)) {
            tellFailure(staged.fault());
            return false;
        }
    InitialLoad load;
    if (!load.run()) {
        tellFailure(load.fault());
        return false;
    }
    // Reached only when the whole load succeeded; the three tables take their place together here.
    if (const std::string fault = staged.commit(); !fault.empty()) {
        tellFailure(fault);
        return false;
    }
    ui::Msg(kTitle, "Fatto" + load.refused().summary(), "K", "");
    gauge.close();
    return true;
}

// An empty function turns the hook off again.
void setImportStepHook(std::function<void(std::size_t)> hook) { stepHook() = std::move(hook); }

} // namespace admin
