#include "shell/intent_record.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cctype>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <random>

#include "dictionary/z_file.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_folder.hpp"
#include "platform/table/workspace.hpp"
#include "shell/index_rebuild.hpp"
#include "shell/session_settings.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"
#include "ui/view_only.hpp"

namespace shell {
namespace {

constexpr const char* kPrefix = "QSAVE_";
constexpr const char* kMaking = "QSAVW_";  // a record being made
// A record made, not yet locked: a name no look of the folder takes.
constexpr const char* kUnlocked = ".QSAVN_";

struct Recovery {
    IntentRecovery run;
    IntentLineRules lines;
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

// How long a name a record is made under may stand unheld before it counts
// as a kill's: far longer than the moment between its making and its lock,
// and than the clocks of the workstations sharing the folder differ.
constexpr auto kUnlockedAge = std::chrono::minutes(10);

// Whether a name a record is made under was left by a kill: unheld and
// older than kUnlockedAge.
bool leftByKill(const base::FolderEntry& e) {
    if (e.kind != base::FileKind::Regular) return false;
    const base::FileInfo info = base::fileInfo(e.path);
    return info.regular() && std::filesystem::file_time_type::clock::now() - info.modified > kUnlockedAge;
}

// A name a record is made under, that no process holds: removed only while
// what stands there is what a record's making leaves (nothing yet, or a
// record's text), and only that file (its inode, as read), never one put at
// the name meanwhile. A file of another's renamed to such a name stays.
void dropMadeRecord(const base::FolderEntry& e) {
    const base::FileInfo seen = base::fileInfo(e.path);
    if (!seen.regular()) return;
    auto f = table::fileSystem().open(e.path.string(), false);
    if (!f || !f->lock(0, 1, table::LockKind::Exclusive, false)) return;
    const std::optional<std::string> text = readAll(*f);
    if (!text || (!text->empty() && !parse(*text))) return;
    table::removeFileIfInode(e.path, seen.inode);
}

// The records of the data folder under their own names; a record being made
// whose workstation is gone is dropped on the way (its action never began),
// and so is a name a record was made under that a kill left before it was
// named.
std::vector<std::string> recordNames() {
    std::vector<std::string> names;
    for (const base::FolderEntry& e : base::listFolder(std::filesystem::current_path())) {
        const std::string& n = e.name;
        if (n.rfind(kPrefix, 0) == 0) names.push_back(n);
        else if (n.rfind(kMaking, 0) == 0 || (n.rfind(kUnlocked, 0) == 0 && leftByKill(e))) dropMadeRecord(e);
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

// The lines every record holds, whatever its program.
const IntentLineRules& commonLines() {
    static const IntentLineRules l{textLine("programma").needed(), textLine("postazione")};
    return l;
}

const IntentLine* ruleOf(const IntentLineRules& rules, const std::string& name) {
    for (const IntentLine& r : rules)
        if (r.name == name) return &r;
    return nullptr;
}

bool controlFree(const std::string& v) {
    return std::none_of(v.begin(), v.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// A number as the program writes one: an optional minus, digits, an
// optional point and digits, blanks around them (a number written to a
// width).
bool numberText(const std::string& text) {
    const std::string v = base::Alltrim(text);
    std::size_t i = v.size() > 1 && v[0] == '-' ? 1 : 0, digits = 0;
    bool point = false;
    if (v.size() > 32) return false;
    for (; i < v.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(v[i]))) ++digits;
        else if (v[i] == '.' && !point) point = true;
        else return false;
    return digits > 0;
}

bool dateText(const std::string& v) {
    if (base::Trim(v).empty()) return true;
    if (v.size() != 8 || !std::all_of(v.begin(), v.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const base::Date d = base::Date::fromDtos(v);
    return !d.empty() && d.dtos() == v;
}

// Why `v` may not stand where `rule` says ("" when it may).
std::string valueFault(const IntentLine& rule, const std::string& v) {
    using K = IntentLine::Kind;
    // The value as the clerk reads it: a control byte shown as "?".
    std::string shown = v.substr(0, 60);
    for (char& c : shown)
        if (!controlFree(std::string(1, c))) c = '?';
    shown = "\"" + shown + "\"";
    switch (rule.kind) {
    case K::Name: {
        if (v.empty() && !rule.required) return {};  // none named
        if (!base::plainName(v)) return "nomina " + shown + ", che non e' un file della cartella dei dati";
        const std::optional<std::filesystem::path> folder = base::resolveDataPath(rule.folder);
        if (!folder) return "nomina una cartella fuori dalla cartella dei dati";
        const base::FileKind k = base::fileInfo(*folder / v).kind;
        if (k != base::FileKind::Missing && k != base::FileKind::Regular)
            return "nomina " + shown + ", che non e' un file ordinario (un collegamento, una pipe o una cartella)";
        return {};
    }
    case K::Number:
        if (v.empty() && !rule.required) return {};  // none written
        if (!numberText(v)) return "porta " + shown + " dove va un numero";
        if (const double n = base::Val(v); n < rule.low || n > rule.high) return "porta il numero " + v + ", fuori dai limiti";
        return {};
    case K::Choice:
        if (std::find(rule.choices.begin(), rule.choices.end(), v) == rule.choices.end())
            return "porta " + shown + ", che non e' tra i valori previsti";
        return {};
    case K::Date: return dateText(v) ? std::string() : "porta " + shown + " dove va una data";
    case K::Text:
        if (!controlFree(v)) return "contiene un carattere di controllo";
        if (v.size() > rule.length) return "e' piu' lunga di quanto possa contenere";
        return {};
    case K::Held: {
        const std::string held = v.empty() ? std::string() : v.substr(1);
        switch (v.empty() ? 'C' : v[0]) {
        case 'C': return valueFault(textLine(rule.name, 65535), held);
        case 'N': return valueFault(numberLine(rule.name, -1e15, 1e15), held);
        case 'D': return valueFault(dateLine(rule.name), held);
        case 'L': return held == "T" || held == "F" ? std::string() : "porta " + shown + " dove va un valore logico";
        default: return "porta " + shown + " dove va il valore di un campo";
        }
    }
    case K::Field: {
        const bool ok = !v.empty() && v.size() <= 10 && std::isalpha(static_cast<unsigned char>(v[0])) &&
                        std::all_of(v.begin(), v.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
        return ok ? std::string() : "porta " + shown + " dove va il nome di un campo";
    }
    case K::Code: {
        const bool ok = v.size() <= rule.length && std::all_of(v.begin(), v.end(), [](char c) {
                            return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_';
                        });
        return ok ? std::string() : "porta " + shown + " dove va un codice";
    }
    case K::Retired: return "nomina un percorso, che un record non contiene piu'";
    case K::Image: return v.size() <= rule.length ? std::string() : "e' piu' lunga di un record di un archivio";
    case K::Parts:
    case K::List: {
        if (v.size() > kRecordBound) return "e' piu' lunga di quanto possa contenere";
        const bool list = rule.kind == K::List;
        std::size_t from = 0;
        for (std::size_t i = 0; list || i < rule.parts.size(); ++i) {
            const bool last = !list && i + 1 == rule.parts.size();
            std::size_t to = last ? std::string::npos : v.find(rule.separator, from);
            if (to == std::string::npos) to = v.size();
            const std::string part = v.substr(from, to - from);
            if (!(list && part.empty()))
                if (std::string why = valueFault(rule.parts[list ? 0 : i], part); !why.empty()) return why;
            if (to == v.size()) break;
            from = to + 1;
        }
        return {};
    }
    }
    return {};
}

// The lines of a record as its program declared them, or why it is set
// aside.
std::string checkedLines(const IntentLineRules& rules, const IntentLines& lines, IntentLines* out) {
    for (const IntentLineRules* set : {&commonLines(), &rules})
        for (const IntentLine& r : *set)
            if (r.required && std::none_of(lines.begin(), lines.end(), [&](const auto& l) { return l.first == r.name; }))
                return "non ha la riga " + r.name;
    for (const auto& [name, value] : lines) {
        const IntentLine* r = ruleOf(commonLines(), name);
        if (!r) r = ruleOf(rules, name);
        if (!r) continue;  // a line of no known name (a cut write's tail) is not handed on
        if (std::string why = valueFault(*r, value); !why.empty()) return "nella riga " + name + " " + why;
        if (out) out->emplace_back(name, value);
    }
    return {};
}

// The user told that the record in recovery is set aside, and why.
void tellSetAside(const std::string& title, const std::string& why) {
    setAsideRecord(title, recordInRecovery(), why, true);
}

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
void syncNames() { table::fileSystem().syncFolder(base::dataFolder().string()); }

} // namespace

IntentRecord::~IntentRecord() {
    // Left by a run-time error: the action did not finish, and its record
    // stays for the recovery (the lock goes with the file).
    if (std::uncaught_exceptions() > 0) file_.reset();
    end();
}

bool IntentRecord::begin(const std::string& program, const IntentLines& lines) {
    end();
    // A user who may only look begins no action: refused before the record.
    ui::requireMayWrite();
    program_ = program;
    lines_ = lines;
    // Made and locked under a name no look of the folder takes, then named
    // as being made, written, then given its own: another workstation never
    // finds it unheld while it is made, nor empty under its own name.
    // A name dropped in the moment between its making and its lock (a look
    // that took it for one a kill left, its clock far ahead) makes this one
    // draw another.
    std::string name, making;
    std::unique_ptr<table::File> f;
    for (int tries = 0; !f && tries < 3; ++tries) {
        name = newName();
        const std::string token = name.substr(std::string(kPrefix).size()), unlocked = kUnlocked + token;
        making = kMaking + token;
        f = table::fileSystem().open(unlocked, true);
        if (f && f->lock(0, 1, table::LockKind::Exclusive, false) && table::fileSystem().rename(unlocked, making))
            break;
        const int why = errno;
        if (f) table::fileSystem().remove(unlocked);
        f.reset();
        errno = why;
    }
    if (!f) return false;
    file_ = std::move(f);
    path_ = making;
    // A refusal leaves errno as the folder set it (ENOSPC: the disk is full).
    if (!write() || !table::fileSystem().rename(making, name)) {
        const int why = errno;
        end();
        errno = why;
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
    const int why = errno;
    file_->sync();
    errno = why;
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

void registerIntentRecovery(const std::string& program, IntentLineRules lines, IntentRecovery recover, bool early) {
    recoveries()[program] = {std::move(recover), std::move(lines), early};
}

std::vector<std::string> registeredIntentPrograms() {
    std::vector<std::string> names;
    for (const auto& [name, r] : recoveries()) names.push_back(name);
    return names;
}

const IntentLineRules* intentLinesOf(const std::string& program) {
    const auto r = recoveries().find(program);
    return r == recoveries().end() ? nullptr : &r->second.lines;
}

std::string intentFault(const std::string& program, const IntentLines& lines) {
    const IntentLineRules* rules = intentLinesOf(program);
    if (!rules) return "non e' di un programma conosciuto";
    IntentLines whole{{"programma", program}};
    whole.insert(whole.end(), lines.begin(), lines.end());
    return checkedLines(*rules, whole, nullptr);
}

std::string linesFault(const IntentLineRules& rules, const IntentLines& lines) {
    for (const auto& [name, value] : lines)
        if (const IntentLine* r = ruleOf(rules, name))
            if (std::string why = valueFault(*r, value); !why.empty()) return "nella riga " + name + " " + why;
    for (const IntentLine& r : rules)
        if (r.required && std::none_of(lines.begin(), lines.end(), [&](const auto& l) { return l.first == r.name; }))
            return "non ha la riga " + r.name;
    return {};
}

namespace {
IntentLine line(const std::string& name, IntentLine::Kind kind) {
    IntentLine l;
    l.name = name;
    l.kind = kind;
    return l;
}
} // namespace

IntentLine nameLine(const std::string& name, const std::string& folder) {
    IntentLine l = line(name, IntentLine::Kind::Name);
    l.folder = folder;
    return l;
}
IntentLine numberLine(const std::string& name, double low, double high) {
    IntentLine l = line(name, IntentLine::Kind::Number);
    l.low = low;
    l.high = high;
    return l;
}
IntentLine recordLine(const std::string& name) { return numberLine(name, 0, kMostRecords); }
IntentLine choiceLine(const std::string& name, std::vector<std::string> choices) {
    IntentLine l = line(name, IntentLine::Kind::Choice);
    l.choices = std::move(choices);
    return l;
}
IntentLine dateLine(const std::string& name) { return line(name, IntentLine::Kind::Date); }
IntentLine textLine(const std::string& name, std::size_t length) {
    IntentLine l = line(name, IntentLine::Kind::Text);
    l.length = length;
    return l;
}
IntentLine heldLine(const std::string& name) { return line(name, IntentLine::Kind::Held); }
IntentLine fieldLine(const std::string& name) { return line(name, IntentLine::Kind::Field); }
IntentLine imageLine(const std::string& name) {
    IntentLine l = line(name, IntentLine::Kind::Image);
    l.length = 65535;
    return l;
}
IntentLine partsLine(const std::string& name, char separator, std::vector<IntentLine> parts) {
    IntentLine l = line(name, IntentLine::Kind::Parts);
    l.separator = separator;
    l.parts = std::move(parts);
    return l;
}
IntentLine codeLine(const std::string& name, std::size_t length) {
    IntentLine l = line(name, IntentLine::Kind::Code);
    l.length = length;
    return l;
}
IntentLine retiredLine(const std::string& name) { return line(name, IntentLine::Kind::Retired); }
IntentLine listLine(const std::string& name, char separator, IntentLine item) {
    IntentLine l = line(name, IntentLine::Kind::List);
    l.separator = separator;
    l.parts = {std::move(item)};
    return l;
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

bool setAsideRecord(const std::string& title, const std::string& record, const std::string& why, bool tell) {
    if (tell)
        ui::Msg(title, "L'azione registrata in " + record + ";" + why + ":;non e' stata eseguita, e il record e' rimasto dov'era.",
                "K", "!");
    return false;
}

bool setAside(const std::string& title, const std::string& name, bool tell) {
    if (tell) tellSetAside(title, "nomina " + name + ",;che non e' un file della cartella dei dati");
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
            // Text that is no record (no program named) is not this
            // program's: left as it is.
            const std::optional<Parsed> in = parse(*text);
            if (!in) continue;
            if (!start && in->program != program) continue;
            const auto r = recoveries().find(in->program);
            if (r == recoveries().end() || r->second.early != early || (which && !which(in->lines))) continue;
            IntentLines lines;
            if (const std::string why = checkedLines(r->second.lines, in->lines, &lines); !why.empty()) {
                // Not obeyed: left for whoever knows it, the user told.
                recovering() = n;
                if (tell) tellSetAside("Ripristino", why);
                recovering().clear();
                continue;
            }
            if (!early && !checked && !indexesSound()) return done;
            checked = !early || checked;
            crashed = true;
            recovering() = n;
            const bool ran = r->second.run(lines, in->host, tell);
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
        // A record set aside is not one of this program's actions.
        if (in && in->program == program && (!which || which(in->lines)) && intentFault(program, in->lines).empty())
            return true;
    }
    return false;
}

std::vector<IntentStanding> intentsStanding(const std::string& program) {
    std::vector<IntentStanding> out;
    for (const std::string& n : recordNames()) {
        auto f = table::fileSystem().open(n, false);
        const std::optional<std::string> text = f ? readAll(*f) : std::nullopt;
        const std::optional<Parsed> in = text ? parse(*text) : std::nullopt;
        if (!in || in->program != program) continue;
        out.push_back({n, in->lines, f->lockedElsewhere(0, 1), intentFault(program, in->lines)});
    }
    return out;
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
        const dict::FileEntry& entry = *dict::z_file(t);
        table::select(0);
        table::OpenResult r = table::use(t, table::OpenMode::Shared);
        // Without the index file its entry gives it tags for (a rebuild of
        // the release before, killed after it removed the old one): built
        // when the table can be had alone, else left for a later start.
        const bool missing = r == table::OpenResult::Ok && !entry.tags.empty() && table::current()->orderCount() == 0 &&
                             !table::current()->indexDamaged();
        if (r == table::OpenResult::Ok && !missing) {
            table::closeArea();
            continue;
        }
        if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) table::closeArea();
        table::select(0);
        r = table::use(t, table::OpenMode::Exclusive);
        if (missing && r != table::OpenResult::Ok) {
            if (table::current()) table::closeArea();
            continue;
        }
        if (r != table::OpenResult::Ok && r != table::OpenResult::IndexDamaged) return false;
        bool built = false;
        try {
            built = rebuildTableIndex(entry, TableReset::None);
        } catch (const std::exception&) {
            built = false;
        }
        if (table::area(t)) {
            table::select(t);
            table::closeArea();
        }
        if (!built && !missing) return false;
        if (rebuilt && !missing) ++*rebuilt;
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
