#pragma once
// The user's own work table of the journal prints (the account cards and the
// journal book): "Q_TEMP" + sys_utnr, made anew at each run with the structure
// and tags of Q_TEMP in the workstation's private folder (never the data
// folder: a user who may only look writes nothing there) and held only while
// one print is built and printed, so that nobody waits for another.
#include <string>

#include "platform/base/date.hpp"
#include "platform/table/private_table.hpp"

namespace table {
class WorkArea;
}

namespace accounting {

// The table's name for the running user.
std::string userWorkTable();

// What a row of the table repeats of its entry's header `h` (Q_IVA): the
// causal text, the registration date `reg`, the VAT protocol, the document's
// number and date, the note.
void putEntry(table::WorkArea& temp, const table::WorkArea& h, base::Date reg);

// One run's table: made empty and open exclusively by make(), closed when the
// object ends.
class WorkTable {
public:
    // `title`: the title of the message telling that the table is in use.
    explicit WorkTable(std::string title);
    ~WorkTable();
    WorkTable(const WorkTable&) = delete;
    WorkTable& operator=(const WorkTable&) = delete;

    // False, after telling the user, when the table cannot be made in the
    // workstation's private folder.
    bool make();
    table::WorkArea& area();

private:
    bool refused();
    std::string name_, title_;
    table::PrivateTable table_;
};

} // namespace accounting
