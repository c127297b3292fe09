#include "shell/intent_record.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <random>

#include "dictionary/z_file.hpp"
#include "platform/base/date.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/index_rebuild.hpp"
#include "shell/session_settings.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

constexpr const char* kPrefix = "QSAVE_";
constexpr const char* kMaking = "QSAVW_";  // a record being made
// A record made, not yet locked: a name no look of the folder takes.
constexpr const char* kUnlocked = ".QSAVN_";

struct Recovery {
    IntentRecovery run;
    bool early = false;
};
std::map<std::string, Recovery>& recoveries() {
    static std::map<std::string, Recovery> r;
    return r;
}

struct Step {
    RecoveryStage stage;
    std::string name;
    RecoveryStep run;
};
std::vector<Step>& steps() {
    static std::vector<Step> s;
    return s;
}

// A line's text: its line breaks and backslashes escaped.
std::string escaped(const std::string& v) {
    std::string out;
    for (char c : v) out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    return out;
}
std::string unescaped(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const char c = v[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// A record's file name: the computer and a token drawn for this action.
std::string newName() {
    std::random_device rd;
    std::string token;
    for (int i = 0; i < 8; ++i) token += "0123456789ABCDEF"[rd() % 16];
    std::string host = base::Alltrim(computerName());
    for (char& c : host)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    return std::string(kPrefix) + (host.empty() ? "PC" : host) + "_" + token + ".TXT";
}

struct Parsed {
    std::string program, host;
    IntentLines lines;
};

std::optional<Parsed> parse(const std::string& content) {
    Parsed in;
    std::size_t at = 0;
    while (at < content.size()) {
        std::size_t end = content.find('\n', at);
        if (end == std::string::npos) end = content.size();
        const std::string line = content.substr(at, end - at);
        at = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = line.substr(0, eq), value = unescaped(line.substr(eq + 1));
        if (name == "programma") in.program = value;
        else if (name == "postazione") in.host = value;
        in.lines.emplace_back(name, value);
    }
    if (in.program.empty()) return std::nullopt;
    return in;
}

// The most a record holds: its lines are names, keys and a few values.
constexpr std::uint64_t kRecordBound = std::uint64_t{1} << 20;

// The record's text; nullopt when it holds more than a record can.
std::optional<std::string> readAll(table::File& f) {
    if (f.size() > kRecordBound) return std::nullopt;
    std::string s(static_cast<std::size_t>(f.size()), '\0');
    const long n = f.read(0, s.data(), s.size());
    s.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return s;
}

// The records of the data folder under their own names; a record being made
// whose workstation is gone is dropped on the way (its action never began).
std::vector<std::string> recordNames() {
    std::vector<std::string> names;
    for (const base::FolderEntry& e : base::listFolder(std::filesystem::current_path())) {
        const std::string& n = e.name;
        if (n.rfind(kPrefix, 0) == 0) names.push_back(n);
        else if (n.rfind(kMaking, 0) == 0)
            if (auto f = table::fileSystem().open(n, false); f && f->lock(0, 1, table::LockKind::Exclusive, false))
                table::fileSystem().remove(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The steps of `stage`: false when one of BeforeRecords stops the run; of
// OlderRecords, whether one found a record.
bool runSteps(RecoveryStage stage, bool crashed) {
    bool found = false;
    for (const Step& s : steps()) {
        if (s.stage != stage) continue;
        const bool r = s.run(crashed);
        if (stage == RecoveryStage::BeforeRecords && !r) return false;
        found = r || found;
    }
    return stage != RecoveryStage::OlderRecords || found;
}

bool mayChange() { return ui::sysLiv() < 3; }

// The name of the record whose recovery runs now.
std::string& recovering() {
    static std::string name;
    return name;
}

// Whether every table this process wrote is on the storage: the step before
// a record goes, so that an action told done, or finished by a recovery,
// stands whole after a power cut. A write that fails on the way counts as
// not.
bool onStorage() {
    try {
        return table::syncWritten();
    } catch (const std::exception&) {
        return false;
    }
}

// The names of the data folder (a record made or removed) on the storage.
void syncNames() { table::fileSystem().syncFolder(std::filesystem::current_path().string()); }

} // namespace

IntentRecord::~IntentRecord() {
    // Left by a run-time error: the action did not finish, and its record
    // stays for the recovery (the lock goes with the file).
    if (std::uncaught_exceptions() > 0) file_.reset();
    end();
}

bool IntentRecord::begin(const std::string& program, const IntentLines& lines) {
    end();
    program_ = program;
    lines_ = lines;
    // Made and locked under a name no look of the folder takes, then named
    // as being made, written, then given its own: another workstation never
    // finds it unheld while it is made, nor empty under its own name.
    const std::string name = newName(), token = name.substr(std::string(kPrefix).size());
    const std::string unlocked = kUnlocked + token, making = kMaking + token;
    auto f = table::fileSystem().open(unlocked, true);
    if (!f || !f->lock(0, 1, table::LockKind::Exclusive, false) || !table::fileSystem().rename(unlocked, making)) {
        if (f) table::fileSystem().remove(unlocked);
        return false;
    }
    file_ = std::move(f);
    path_ = making;
    if (!write() || !table::fileSystem().rename(making, name)) {
        end();
        return false;
    }
    path_ = name;
    // Its name on the disk before the action's first write.
    syncNames();
    return true;
}

bool IntentRecord::lines(const IntentLines& lines) {
    if (!file_) return false;
    lines_ = lines;
    return write();
}

bool IntentRecord::write() {
    std::string s = "programma=" + escaped(program_) + "\npostazione=" + escaped(base::Alltrim(computerName())) + "\n";
    for (const auto& [name, value] : lines_) s += name + "=" + escaped(value) + "\n";
    // Written over the old text, then cut to length: a cut write leaves a
    // readable record (a stale tail is a line of no known name). On the
    // storage before the action's next write.
    const bool whole = file_->write(0, s.data(), s.size()) && file_->truncate(s.size());
    file_->sync();
    return whole;
}

void IntentRecord::end() {
    if (!file_) return;
    // What the action wrote is on the disk before its record goes; a table
    // that could not be synced keeps the record, unheld, for the recovery.
    if (!onStorage()) {
        keep();
        return;
    }
    table::fileSystem().remove(path_);
    // The removal on the disk too before the action is told done: a power
    // cut never brings its record back for a recovery to take it back.
    syncNames();
    file_.reset();
}

void IntentRecord::keep() { file_.reset(); }

void registerIntentRecovery(const std::string& program, IntentRecovery recover, bool early) {
    recoveries()[program] = {std::move(recover), early};
}

void registerRecoveryStep(RecoveryStage stage, const std::string& name, RecoveryStep step) {
    for (Step& s : steps())
        if (s.name == name) {
            s = {stage, name, std::move(step)};
            return;
        }
    steps().push_back({stage, name, std::move(step)});
}

const std::string& recordInRecovery() { return recovering(); }

bool setAside(const std::string& title, const std::string& name, bool tell) {
    if (tell)
        ui::Msg(title,
                "L'azione registrata in " + recordInRecovery() + " nomina " + name +
                    ",;che non e' un file della cartella dei dati:;non e' stata eseguita, e il file e' rimasto dov'era.",
                "K", "!");
    return false;
}

std::string lineOf(const IntentLines& lines, const std::string& name) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->first == name) return it->second;
    return {};
}

std::vector<std::string> partsOf(const std::string& value, char separator) {
    std::vector<std::string> parts;
    for (std::size_t from = 0; from <= value.size();) {
        std::size_t to = value.find(separator, from);
        if (to == std::string::npos) to = value.size();
        parts.push_back(value.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

int recoverIntents(const std::string& program, const std::function<bool(const IntentLines&)>& which, bool tell) {
    if (!mayChange()) return 0;
    table::KeepArea keep;
    const bool start = program.empty();
    int done = 0, rebuilt = 0;
    // At the start: what must stand before any table is opened (the early
    // recoveries among them), then the indexes a kill left damaged or behind,
    // built again even when no action was cut short (the kill may have come
    // on any write), then every other record.
    if (start && !runSteps(RecoveryStage::BeforeRecords, false)) return done;
    bool checked = false, crashed = false;
    for (const bool early : {true, false}) {
        if (start && !early) {
            if (!indexesSound(&rebuilt)) return done;
            checked = true;
            crashed = crashed || rebuilt > 0;
        }
        for (const std::string& n : recordNames()) {
            auto f = table::fileSystem().open(n, false);
            // Held: that workstation (or this one) is still at it.
            if (!f || !f->lock(0, 1, table::LockKind::Exclusive, false)) continue;
            const std::optional<std::string> text = readAll(*f);
            if (!text) continue;  // no record of this program: left as it is
            const std::optional<Parsed> in = parse(*text);
            if (!in) {
                table::fileSystem().remove(n);
                continue;
            }
            if (!start && in->program != program) continue;
            const auto r = recoveries().find(in->program);
            if (r == recoveries().end() || r->second.early != early || (which && !which(in->lines))) continue;
            if (!early && !checked && !indexesSound()) return done;
            checked = !early || checked;
            crashed = true;
            recovering() = n;
            const bool ran = r->second.run(in->lines, in->host, tell);
            recovering().clear();
            if (!ran || !onStorage()) continue;
            table::fileSystem().remove(n);
            syncNames();
            ++done;
        }
    }
    if (start) crashed = runSteps(RecoveryStage::OlderRecords, crashed) || crashed;
    if (crashed || start) runSteps(RecoveryStage::AfterRecords, crashed);
    return done;
}

bool intentLeft(const std::string& program, const std::function<bool(const IntentLines&)>& which) {
    for (const base::FolderEntry& e : base::listFolder(std::filesystem::current_path())) {
        const std::string& n = e.name;
        if (n.rfind(kPrefix, 0) != 0) continue;
        auto f = table::fileSystem().open(n, false);
        const std::optional<std::string> text = f ? readAll(*f) : std::nullopt;
        if (!text) continue;
        const std::optional<Parsed> in = parse(*text);
        if (in && in->program == program && (!which || which(in->lines))) return true;
    }
    return false;
}

bool indexesSound(int* rebuilt) {
    table::KeepArea keep;
    std::vector<std::string> tables;
    for (const base::FolderEntry& e : base::listFolder(std::filesystem::current_path())) {
        std::string ext = e.path.extension().string();
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext != ".DBF") continue;
        std::string name = e.path.stem().string();
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (dict::z_file(name) && !table::area(name)) tables.push_back(name);
    }
    for (const std::string& t : tables) {
        table::select(0);
        table::OpenResult r = table::use(t, table::OpenMode::Shared);
        if (r == table::OpenResult::Ok) {
            table::closeArea();
            continue;
        }
        if (r == table::OpenResult::IndexDamaged) table::closeArea();
        table::select(0);
        r = table::use(t, table::OpenMode::Exclusive);
        if (r != table::OpenResult::Ok && r != table::OpenResult::IndexDamaged) return false;
        bool built = false;
        try {
            built = rebuildTableIndex(*dict::z_file(t), TableReset::None);
        } catch (const std::exception&) {
            built = false;
        }
        if (table::area(t)) {
            table::select(t);
            table::closeArea();
        }
        if (!built) return false;
        if (rebuilt) ++*rebuilt;
    }
    return true;
}

std::string heldText(const base::Value& v) {
    if (v.isDate()) return "D" + v.date().dtos();
    if (v.isNumber()) return "N" + base::NumberText(v.number());
    if (v.isLogical()) return std::string("L") + (v.logical() ? "T" : "F");
    return "C" + (v.isText() ? v.text() : std::string());
}

base::Value heldValue(const std::string& text) {
    const std::string held = text.empty() ? std::string() : text.substr(1);
    switch (text.empty() ? 'C' : text[0]) {
    case 'D': return base::Value(base::Date::fromDtos(held));
    case 'N': return base::Value(base::Val(held));
    case 'L': return base::Value(held == "T");
    default: return base::Value(held);
    }
}

bool stores(const table::WorkArea& w, const std::string& field, const base::Value& v) {
    const int n = w.fieldPos(field);
    if (n <= 0) return false;
    const base::Value now = w.fieldGet(n);
    if (now.isNumber() || v.isNumber())
        return now.isNumber() && v.isNumber() &&
               base::Round(now.number() - v.number(), std::max(w.field(n).decimals, 0)) == 0;
    if (now.isDate() || v.isDate()) return now.isDate() && v.isDate() && now.date() == v.date();
    if (now.isLogical() || v.isLogical()) return now.isLogical() && v.isLogical() && now.logical() == v.logical();
    const std::string a = now.isText() ? now.text() : std::string(), b = v.isText() ? v.text() : std::string();
    return base::Trim(a) == base::Trim(b.substr(0, std::min<std::size_t>(b.size(), static_cast<std::size_t>(w.field(n).length))));
}

void LaterChanges::add(const std::string& table, std::uint32_t rec) { add(table + " record " + std::to_string(rec)); }

void LaterChanges::add(const std::string& name) {
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
}

std::string LaterChanges::told() const { return told("Cambiati dopo l'interruzione, e lasciati come sono:"); }

std::string LaterChanges::told(const std::string& heading) const {
    if (names_.empty()) return {};
    std::string s = ";;" + heading;
    for (const std::string& n : names_) s += ";" + n;
    return s;
}

} // namespace shell
