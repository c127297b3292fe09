#pragma once
// The print dictionary: a window's print key gives the routine that prints what
// the window shows and the default options of that print. The print dispatcher
// reads it; this file only holds and finds the entries.
#include <string>
#include <string_view>
#include <vector>

namespace dict {

struct PrintEntry {
    std::string key;        // lower case, without its stored blank padding
    std::string title;      // title of the print run (prn_tit)
    std::string call;       // call text of the print routine, resolved by name when the print runs
    int device = 1;         // 1 graphic printer, 2 text print; below 1 counts as 1
    int orientation = 1;    // 1 portrait, 2 landscape; below 1 counts as 1
    int colour = 0;         // grid colour 0 to 8 of graphic prints
    int fill = 0;           // not 0: headings and cells filled with the light shade of the colour
    int size = 1;           // character size 1 (large) to 5 (extra small); below 1 counts as 1
};

using PrintDictionary = std::vector<PrintEntry>;

// Builds a new dictionary with every entry in its fixed order.
PrintDictionary z_print();

// The process-wide dictionary, built on the first call (thread-safe) and never
// changed afterwards.
const PrintDictionary& sys_zPrint();

// The entry whose key equals zCod lower-cased without trailing blanks (leading
// blanks are kept, so " dbfedit" finds nothing), or nullptr when there is none.
// The pointer refers to the stored entry.
const PrintEntry* z_print(const PrintDictionary& dictionary, std::string_view zCod);

// The same lookup in sys_zPrint().
const PrintEntry* z_print(std::string_view zCod);

} // namespace dict
