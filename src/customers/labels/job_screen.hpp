#pragma once
// What the two label job screens share: the job form that is open (its
// counter caption oEtichLeft and its list's browse oEBrowse, reached by the
// programs the job starts), the right-hand buttons that post Alt and their
// letter, the keys bound to end one read, the counter itself and its
// caption. One job screen runs at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"

namespace table {
class WorkArea;
}
namespace window {
class Form;
class StaticText;
}
namespace ui {
class TableBrowse;
}

namespace labels {

// The job screen that is open: its counter caption and its list.
struct JobScreen {
    window::StaticText* status = nullptr; // oEtichLeft
    ui::TableBrowse* browse = nullptr;    // oEBrowse
};
JobScreen& openJob();

// The job list's browse while a job screen runs, else nullptr.
ui::TableBrowse* jobBrowse();
// Redraws the job browse when there is one: stable, all rows, no highlight.
void refreshJobBrowse();
// After a print: when it went to a file, tells the clerk which (box `title`).
void tellPrintedFile(const char* title);
// Empties the job table `job` once the user confirms "Confermi
// cancellazione?", counts it again with `recount` and redraws the list.
void emptyJob(const char* job, bool (*recount)());
// Moves the job browse to its last row and first column.
void lastRowFirstColumn(ui::TableBrowse& b);

// The counter caption, 35 columns wide, one row high, at cell (row, col) of
// form `f`, in the presentation of the labels that describe a field
// (DEF_DESCRIZ_PP).
window::StaticText* addStatusCaption(window::Form& f, double row, double col);

// The status caption of `left` labels still to make: "mancano ancora  40",
// "*** COMPLETO ***", "!!! ERRORE:   3 IN PIU' !!!" (the excess right-aligned
// in `excessWidth` characters).
std::string jobStatusCaption(double left, int excessWidth = 3);

// nEtichUsed := the sum of QTA over the rows of the current table that are
// not deleted; nEtichLeft := nEtichMax - nEtichUsed; the caption shown.
void countJob(int excessWidth);

// A button of the job's right-hand column: it posts Alt + `letter`.
struct JobButton {
    const char* caption;
    char letter;
    const char* program;
    bool allUsers; // else only for users who may edit the job
};
// Places `b` at `row` of the right-hand column of form `f`.
void placeJobButton(window::Form& f, double row, const JobButton& b);
// The button whose key `key` is, nullptr for none.
const JobButton* jobButtonOf(const std::vector<JobButton>& buttons, int key);

// Ends the read with the key that was pressed, for the length of one read.
std::vector<std::unique_ptr<event::ScopedBinding>> bindReadEnds(const std::vector<int>& codes);

// The read of a job screen until Esc: a button's program run and the job
// recounted (`redrawGets`: the fields shown again, for a screen whose fields
// show what the buttons change); for a user who may edit the job, PgUp
// empties it and PgDn prints it through the graphic print `printRoutine` at
// character size `charSize`.
struct JobLoop {
    const std::vector<JobButton>& buttons;
    const char* job;
    bool (*recount)();
    const char* printRoutine;
    int charSize;
    bool redrawGets;
};
void runJobLoop(get::GetList& list, bool edit, const JobLoop& loop);

// The check of a code cell of a job's rows (a composition, a lining, a group,
// a fur, a descriptive label) as labelCodeValid makes it; a code neither on
// file nor picked from the list is taken out again: the cell shows and holds
// what it had before the edit, and is not left.
bool jobCodeCellValid();

// The value of the private or public number `name`, 0 when it is none.
double jobNumber(const char* name);

} // namespace labels
