#pragma once
// A save recorded as one unit for the books. While a workstation has a
// document open for changing, and until its postings (stock, orders,
// schedule, journal) are done, the record of an action (shell/intent_record.hpp)
// says which document it is (the screen's program and the key) and what is
// under way: an edit, a new document, a delete; and whether the orders'
// fulfilment was given back. The workstation holds the record while it
// lives, and removes it when the postings are done.
//
// A record whose lock can be had belongs to a workstation that ended half-way
// (a crash, a kill). At the next start, or when another
// workstation opens that document, the save is finished or taken back, and
// the user is told which document it was: an edit, or a new document with
// rows that the clerk confirmed (left its form keeping it), is posted again
// from its rows (every posting rebuilds its image of the document); a new
// document without rows, or never confirmed (stopped by an error or a crash
// while its rows were typed), goes; a delete is carried through. The record
// goes only once every table the save wrote is on the disk
// (shell/intent_record.hpp), so a power cut after the save finds it whole.
// At every start the records an append left without its number (documents'
// headers and rows, journal headers) go too: a kill between the blank record
// and its key leaves no record of a save behind it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/intent_record.hpp"

namespace documents {

struct DocumentContext;
struct DocumentProfile;
struct ScreenKind;

// A change to the books that is not a document's save (the payment of open
// items) is recorded the same way: its record names its program and holds
// lines of its own (a name and a text each, in order), and the recovery
// registered for that program finishes it or takes it back at the next start.
using IntentLines = shell::IntentLines;

// Edit: an existing document changed; New: created in this save; Delete: a
// delete under way; Import: rows brought in from other documents, not all yet
// (an interrupted import into a document it created takes that document back).
enum class SaveStep { Edit, New, Delete, Import };

// The record of one document's save of this workstation: created by begin,
// gone by end (or with the object, unless a run-time error is leaving it: the
// record then stays for the recovery).
class SaveIntent {
public:
    SaveIntent() = default;
    ~SaveIntent();
    SaveIntent(const SaveIntent&) = delete;
    SaveIntent& operator=(const SaveIntent&) = delete;

    // Writes the record of the document of `kind` ctx.key() at `step`. False
    // (nothing recorded) when the file cannot be written: then the save must
    // write nothing. A new document's record, and an import's into an invoice
    // it creates, is written before its header gets its key (under the
    // numbering lock), naming the header's record `headerRec`: a recovery
    // that finds that key on another record, or none on that one, knows the
    // number never reached it.
    bool begin(const ScreenKind& kind, const DocumentContext& ctx, SaveStep step, std::uint32_t headerRec = 0);
    // Writes the record of a change of `program` (see registerIntentRecovery)
    // holding `lines`. False as begin above.
    bool begin(const std::string& program, const IntentLines& lines);
    // That record's lines, written over it: the lines begun with and more
    // (a line is never taken away, so a cut write leaves no stale tail).
    void lines(const IntentLines& lines);
    // The step changes (a delete asked), or the fulfilment was given back.
    void step(SaveStep step);
    // A new document's clerk left its form keeping it: from now on a
    // recovery finishes it (before, it takes it back).
    void confirm();
    void fulfilmentReturned();
    // A delete holds the locks of what it removes: `marks` (DeleteLocks::marks)
    // say how each record stood, so that a recovery completing the delete
    // names the records changed since.
    void taking(const std::vector<std::string>& marks);
    // The record goes (nothing was changed, or the caller is done with it).
    void end();
    // The document's postings are done: the record goes, and a record of the
    // same document written before it (see finishAfterScreen) knows it.
    void done();
    // A posting was given up: the record stays, unheld, for the recovery of
    // the next opening of the document or of the next start.
    void keep();
    // After the document's screen had the document this record was written
    // for (an import's): the record goes when the screen finished its
    // postings since; otherwise the postings are done now, as the recovery
    // does them, or, with the document held elsewhere, left to a later run.
    void finishAfterScreen();
    bool active() const { return record_.active(); }

private:
    IntentLines documentLines() const;
    shell::IntentRecord record_;
    std::string program_, key_;
    std::uint32_t headerRec_ = 0;
    unsigned long written_ = 0;  // the count of finished saves when the record was written
    std::vector<std::string> articles_;  // of the document's movements when the record was written
    std::vector<std::string> taking_;    // the marks of the records a delete takes
    SaveStep step_ = SaveStep::Edit;
    bool returned_ = false;
    bool fresh_ = false;      // begun for a new document: the record says whether it was confirmed
    bool confirmed_ = false;
    bool own_ = false;  // a change of a program of its own: lines_ are its record
    IntentLines lines_;
};

// The box that tells a document was not opened for changing because the
// data folder takes no record of its save (titled `title`).
void tellNoRecord(const std::string& title);

// The kinds whose saves can be finished here: every document screen's kind,
// known by its profile's program. The start-up of each module registers them.
void registerSaveKind(const ScreenKind& kind);
// The kinds registered so far, in the order of their profiles' programs.
std::vector<const ScreenKind*> saveKinds();
// Their profiles, in the same order: every kind of document with a header
// the program has.
std::vector<const DocumentProfile*> registeredDocumentKinds();

// The recovery of the changes of `program` a workstation left half-way: given
// the record's lines, the workstation that wrote it and whether the user is
// told, it finishes or takes back the change. False leaves the record for a
// later run (what it changes is held elsewhere). Run by the start's recovery,
// and by recoverInterruptedSaves(program) before another change of it, once
// every line of the record is as `lines` declares (shell/intent_record.hpp).
using IntentRecovery = shell::IntentRecovery;
void registerIntentRecovery(const std::string& program, shell::IntentLineRules lines, IntentRecovery recover);

// A table whose appends write a blank record before its key (year and
// number fields): at every start, a record with neither, which no
// workstation holds, goes (an append killed before its first field). Each
// module registers its tables; a table registered twice is swept once.
void registerBlankSweep(const std::string& alias, const std::string& yearField, const std::string& numberField);

// Finishes or takes back every interrupted save in the data folder (of kinds
// registered), or, with `key` and `program`, only that document's. The user
// is told of each one (unless `tell` is false). A save whose document is
// held by another workstation, or whose postings are given up again, waits
// for a later run. For the whole folder (at the start) the indexes a crash
// left damaged are built again first, whether or not a save was cut short.
// Returns how many were dealt with. The caller's work
// area is current again on return.
int recoverInterruptedSaves(const std::string& program = {}, const std::string& key = {}, bool tell = true);

} // namespace documents
