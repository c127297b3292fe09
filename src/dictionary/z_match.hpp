#pragma once
// The lookup and row-browse dictionary. An input field whose variable name
// contains an entry's key gets that entry's lookup (seek in its table, pick list
// on a miss or F2, return fields copied back); a form that embeds a table browse
// names an entry by its key and gets its table, order, columns and row calls.
// The list and call texts stay texts here: the readers compile them each time a
// pick list or browse opens ("{" + list + "}", "{||" + call + "}").
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// Names (key, table, fields) are kept without the blank padding of their stored
// form: every reader uses them trimmed.
struct MatchEntry {
    std::string key;                // lower case; the entry's name
    std::string title;              // title of the pick-list form
    std::string table;              // data file (a file of the data-file dictionary, or USER)
    int seekOrder = 0;              // tag position in the file's dictionary entry; 0 = record order
    int browseOrder = 0;            // order of the pick list and browse rows
    int editLevel = 0;              // a browse edits rows while sys_liv <= this; 0 = never
    std::string returnField;        // field copied into the input field, or empty
    std::string secondReturnField;  // field copied into the next input field when not empty, or empty
    std::string columns;            // quoted field names separated by commas
    std::string headings;           // one quoted heading per column
    std::string pictures;           // one picture (or picture expression) per column; may be short or empty
    std::string validCall;          // cell exit check of the row browse, or empty
    std::string insertCall;         // run after a row has been appended, or empty
    std::string deleteCall;         // run after a row has been deleted or restored, or empty

    // Whether a browse of this entry may change rows for a user of rights level
    // sys_liv (1 full rights ... 3 read-only). A level-0 entry is never editable.
    bool editable(int sys_liv) const { return editLevel > 0 && sys_liv <= editLevel; }
};

// Whether a code looked up through `entry` must be on file: the VAT codes,
// payment terms, journal and sales/warehouse causals, warehouses and agents
// that the postings of documents and masters read back. A code of these is
// refused when no record holds it, whatever the caller's forced acceptance.
bool codeMustExist(const MatchEntry& entry);

using MatchDictionary = std::vector<MatchEntry>;

// Builds a new dictionary with every entry in its fixed order. The order is data:
// a lookup takes the first entry that fits.
MatchDictionary z_match();

// The process-wide dictionary, built on the first call (thread-safe) and never
// changed afterwards.
const MatchDictionary& sys_zMatch();

// The entry that fits the name zCod (any letter case), or nullptr when none fits.
// zCod is lower-cased; an entry whose key equals it (trailing blanks ignored) wins;
// otherwise the first entry, in dictionary order, whose key occurs anywhere in it
// (plain substring test, blanks kept). The pointer refers to the stored entry.
const MatchEntry* z_match(const MatchDictionary& dictionary, std::string_view zCod);

// The same lookup in sys_zMatch().
const MatchEntry* z_match(std::string_view zCod);

} // namespace dict
