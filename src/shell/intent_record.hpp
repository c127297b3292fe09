#pragma once
// One action's record in the data folder: the protocol every module follows
// for a user action that writes more than one record (a document's save, a
// payment, a posting, a production, the hours' year change, a structure
// change). Locks first; then the record, naming the action's program with
// lines of its own (a name and a text each, in order); then the writes; then
// the record goes, once every table the process wrote is on the disk (so an
// action told done stands whole after a power cut, or its record stands for
// the recovery). The next start, or the program's own look before another
// action of it, hands a record left behind to the recovery its module
// registered, which finishes the action or takes it back.
//
// The record is a small text file ("QSAVE_" + computer + "_" + a token + ".TXT",
// one "name=text" line each, line breaks and backslashes escaped), made and
// locked under a name no look of the folder takes (".QSAVN_" ...), then named
// as being made ("QSAVW_" ...), held by its workstation's lock while it lives
// and given its own name in one rename once whole. So a record found under
// its own name and unheld belongs to a workstation that ended half-way; one
// found under the name it is made under never got its own, and since every
// action writes only after that, its action never began: it is dropped,
// never promoted; and no look drops a record in the moment between its making
// and its lock. A made name a kill left before its lock (unheld, and older
// than that moment by far) is dropped by the next look too.
//
// Undoing is writing too: a take-back puts a stored "before" value back only
// over the value its own action wrote (a record changed since belongs to
// someone else's later work: another workstation, another DBF program), and
// names what it left in the box that tells what was taken back
// (LaterChanges).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/table/file_system.hpp"

namespace table {
class WorkArea;
}

namespace shell {

using IntentLines = std::vector<std::pair<std::string, std::string>>;

// The record of one action of this workstation: written by begin, gone by end
// (or with the object, unless a run-time error is leaving it: the record then
// stays for the recovery).
class IntentRecord {
public:
    IntentRecord() = default;
    ~IntentRecord();
    IntentRecord(const IntentRecord&) = delete;
    IntentRecord& operator=(const IntentRecord&) = delete;

    // Writes the record of `program` holding `lines`, whole, under its own
    // name. False when the data folder takes no record: then nothing is left
    // and the action must not write.
    bool begin(const std::string& program, const IntentLines& lines);
    // The record's lines written over it: the lines begun with and more (a
    // line is never taken away, so a cut write leaves no stale tail). False
    // when the folder took not all of it.
    bool lines(const IntentLines& lines);
    // The record goes: the action is done, or nothing was written. Every
    // table the process wrote is synced first (table::syncWritten); one that
    // cannot be leaves the record, unheld, for the recovery. The removal is
    // synced to the folder before the call returns (as the record's name is
    // after begin), so that a power cut after an action told done never
    // brings its record back; every line the action writes (its activity
    // log's too) is written before this call.
    void end();
    // The action is left for the recovery: the record stays, unheld.
    void keep();
    bool active() const { return file_ != nullptr; }
    const std::string& program() const { return program_; }
    const IntentLines& current() const { return lines_; }

private:
    bool write();
    std::unique_ptr<table::File> file_;  // open and locked while the record stands
    std::string path_, program_;
    IntentLines lines_;
};

// What one line of a record may hold. A record is a file of the shared
// folder, which any user can write: before its recovery runs, every line of
// it is read against the lines its program declared, and a record with a
// line that holds anything else (a path, "..", a link, a control byte, a
// number out of its bounds, a choice not among the kind's own) or without a
// line it needs is set aside: left where it is, not obeyed, the user told
// which record and why. A line of no declared name is not handed on.
struct IntentLine {
    enum class Kind {
        Name,    // one plain file name of the data folder's `folder` (a link or a pipe there refused)
        Number,  // a number within [low, high]
        Choice,  // one of `choices` (the kind's own tables, steps, flags)
        Date,    // YYYYMMDD, or blank
        Text,    // code-page text of at most `length` bytes, no control byte
        Held,    // a field's value as heldText writes it
        Field,   // a field's name
        Image,   // a table record's bytes as the table holds them, at most `length`
        Parts,   // parts between `separator`s, each as `parts` says (the last takes the rest)
        List,    // items between `separator`s, each as parts[0] says
        Code,    // letters, digits, blanks, "-" and "_", at most `length` (a season, part of a folder's name)
        Retired, // a line earlier versions wrote (a path): a record holding it is set aside
    };
    std::string name;
    Kind kind = Kind::Text;
    bool required = false;
    double low = 0, high = 0;
    std::vector<std::string> choices;
    std::string folder;  // Name: a folder of the data folder as the program names it ("" the top)
    std::size_t length = 0;
    char separator = 0;
    std::vector<IntentLine> parts;
    // The same line, needed: a record without it is set aside.
    IntentLine needed() const {
        IntentLine l = *this;
        l.required = true;
        return l;
    }
};
using IntentLineRules = std::vector<IntentLine>;

// The most records a table holds, as a record's line may name them.
inline constexpr double kMostRecords = 4294967295.0;
IntentLine nameLine(const std::string& name, const std::string& folder = {});
IntentLine numberLine(const std::string& name, double low, double high);
// A record number of a table (0: none).
IntentLine recordLine(const std::string& name);
IntentLine choiceLine(const std::string& name, std::vector<std::string> choices);
IntentLine dateLine(const std::string& name);
IntentLine textLine(const std::string& name, std::size_t length = 254);
IntentLine heldLine(const std::string& name);
IntentLine fieldLine(const std::string& name);
IntentLine imageLine(const std::string& name);
IntentLine partsLine(const std::string& name, char separator, std::vector<IntentLine> parts);
IntentLine listLine(const std::string& name, char separator, IntentLine item);
IntentLine codeLine(const std::string& name, std::size_t length);
IntentLine retiredLine(const std::string& name);

// The recovery of the actions of `program` a workstation left half-way:
// given the record's lines (its declared lines as written, "programma" and
// "postazione" among them), the workstation that wrote it and whether the
// user is told, it finishes or takes back the action. False leaves the
// record for a later run (what it changes is held elsewhere). The last
// registration of a program stands. An `early` recovery (a table's files
// put in place) runs before the indexes of the folder are looked at.
using IntentRecovery = std::function<bool(const IntentLines& lines, const std::string& host, bool tell)>;
void registerIntentRecovery(const std::string& program, IntentLineRules lines, IntentRecovery recover,
                            bool early = false);

// The programs with a recovery registered, in name order, and the lines
// each declared (nullptr: none registered).
std::vector<std::string> registeredIntentPrograms();
const IntentLineRules* intentLinesOf(const std::string& program);

// Why a record of `program` holding `lines` may not be obeyed, in the
// user's words ("" when every line is as declared).
std::string intentFault(const std::string& program, const IntentLines& lines);
// The same for lines read against `rules` (a record of a format of its own).
std::string linesFault(const IntentLineRules& rules, const IntentLines& lines);
// A record (file name `record`) set aside for `why` (as the two above say
// it): the user told under `title` when `tell`. False, for a recovery to
// return.
bool setAsideRecord(const std::string& title, const std::string& record, const std::string& why, bool tell);

// The file name of the record whose recovery is running (empty outside one).
const std::string& recordInRecovery();
// A record naming `name` where one plain file name of the data folder belongs
// (a separator, a drive, "..", a control byte): set aside, left where it is
// and not obeyed, the user told under `title` (when `tell`) which record and
// why. False, for the recovery to return: the record stays.
bool setAside(const std::string& title, const std::string& name, bool tell);

// The value of the line `name` (the last of that name: a later line wins),
// empty when there is none.
std::string lineOf(const IntentLines& lines, const std::string& name);
// The parts of a line's value between `separator`s (one part when there is
// none; empty parts kept).
std::vector<std::string> partsOf(const std::string& value, char separator);

// What the start's recovery does around the records, registered by the
// modules, each stage's steps in the order registered: `BeforeRecords` before
// any table is opened (the files of a table replacement put in order), then
// the indexes a kill left damaged are built again; after the records,
// `OlderRecords` (the records earlier versions kept in formats of their own,
// true when one was found) and `AfterRecords` (blank records an append left),
// which also runs after a program's own run that dealt with a record. A step
// hears whether a crash was seen (a record left, an index built again). A
// BeforeRecords step that returns false stops the run (the records wait).
enum class RecoveryStage { BeforeRecords, OlderRecords, AfterRecords };
using RecoveryStep = std::function<bool(bool crashed)>;
void registerRecoveryStep(RecoveryStage stage, const std::string& name, RecoveryStep step);

// Finishes or takes back the records of the data folder: at the start
// (program empty) every one, with every step; otherwise only `program`'s,
// and of those the ones `which` accepts. A record held (its workstation is
// at it) is left; one of no program registered is left; a record being made
// and unheld is dropped. Not at a read-only user's level. Returns how many
// were dealt with. The caller's work area is current again on return.
int recoverIntents(const std::string& program = {}, const std::function<bool(const IntentLines&)>& which = {},
                   bool tell = true);

// Whether a record of `program` (any, with `which`: one it accepts) is left
// in the data folder, held or not.
bool intentLeft(const std::string& program, const std::function<bool(const IntentLines&)>& which = {});

// A record of `program` standing in the data folder, as a look finds it:
// its file name, its lines, whether a workstation holds it now (its action
// under way) and why it is set aside ("" when its lines are as declared).
struct IntentStanding {
    std::string record;
    IntentLines lines;
    bool held = false;
    std::string fault;
};
std::vector<IntentStanding> intentsStanding(const std::string& program);

// The index of every dictionary table of the data folder not open in this
// process that a kill left damaged or behind, built again (the table opened
// exclusively for that). False when one needs building and another
// workstation has its table open, or the build failed. *rebuilt counts the
// indexes built. A table whose entry gives it tags and that has no index file
// gets one when it can be had alone (else it is left for a later start; not
// counted).
bool indexesSound(int* rebuilt = nullptr);

// A field's value as a record's line holds it: its type, then its text ("C"
// the text, "N" the number, "D" the date as YYYYMMDD, "L" T or F), and back.
std::string heldText(const base::Value& v);
base::Value heldValue(const std::string& text);

// Whether field `field` of the current record of `w` stores `v` (texts
// compared without their trailing blanks, numbers to the field's decimals).
bool stores(const table::WorkArea& w, const std::string& field, const base::Value& v);

// The records a take-back left as they stand because they changed after the
// action: named, one each, in what the user is told.
class LaterChanges {
public:
    // Record `rec` of `table` (or a name of the caller's own) left as it is.
    void add(const std::string& table, std::uint32_t rec);
    void add(const std::string& name);
    bool empty() const { return names_.empty(); }
    const std::vector<std::string>& names() const { return names_; }
    // The lines for the box that tells what was taken back (";;" first),
    // empty when nothing was left; under `heading` for records an action
    // completed over (a delete carried through names what it took).
    std::string told() const;
    std::string told(const std::string& heading) const;

private:
    std::vector<std::string> names_;
};

} // namespace shell
