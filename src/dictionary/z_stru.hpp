#pragma once
// The structure dictionary: the field layout of every data file of the data-file
// dictionary, as constants of the program. The start-up keeps the dictionary as
// sys_zStru; the structure comparison holds each live table against its entry,
// pairing the two dictionaries by position.
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// One field of a table: name (upper case, at most 10 characters, unpadded),
// type 'C', 'N' or 'D', width in the record and decimals.
struct FieldDef {
    std::string name;
    char type;
    int len;
    int dec;
};

// One table: its file name (upper case, unpadded, at most 8 characters) and its
// fields in record order.
struct StruEntry {
    std::string file;
    std::vector<FieldDef> fields;
};

// The whole dictionary, in the order of the data-file dictionary (97 entries,
// from Q_TABE01 to Z_INI). Built on the first call and never changed afterwards;
// the reference stays valid for the life of the program.
const std::vector<StruEntry>& zStru();

// The entry of one data file: the name loses its trailing blanks and is taken in
// upper case (leading blanks stay, so " Z_INI" matches nothing), then compared
// exactly with the file names. nullptr when the file is not in the dictionary
// (USER, Z_PRINT and the work tables are not). No message is shown.
const StruEntry* z_stru(std::string_view name);

// Tables outside the dictionary that the program opens but never creates, so a
// data folder must hold them: the user table USER, the printer table Z_PRINT and
// the work tables LIFO and COMPROD. The install step creates them with these
// layouts; the structure comparison does not look at them.
const std::vector<StruEntry>& siteStru();

// Bytes of one record of the table: the deletion mark plus every field's width.
int recordLength(const StruEntry& entry);

} // namespace dict
