#pragma once
// The job headers both label jobs keep in the settings store between runs:
// category "KS_ETICH" for the production job, "NV_ETICH" for the retail one,
// each with its title row under the key of ten dashes. Values are text;
// numbers are stored as STR of their width and read back with VAL; a
// missing row reads as blanks (a number as 0, a tick as not ticked).
#include <array>
#include <string>

namespace labels {

inline constexpr const char* kProductionSettings = "KS_ETICH";
inline constexpr const char* kRetailSettings = "NV_ETICH";

// A number right-aligned in `width` characters, wider when it has more
// digits (1000 in three is "1000", never asterisks). Numbers are stored so
// and read back whole.
std::string countText(double n, int width);

// The production job's header.
struct ProductionJobHeader {
    std::string dispo;   // "n.dispo", 4: disposition code (cDispo)
    std::string drop;    // "cdrop", 12: the drop entry, code + " - " + description (cDrp_ext)
    std::string year;    // "canno", 2: production year (cAnno)
    int labels = 0;      // "n.etich", 3 wide (wider past 999): total labels (nEtichMax)
};
ProductionJobHeader readProductionJob();
// Writes the title row and the four rows; false when a row could not be
// written (the user has been told).
bool saveProductionJob(const ProductionJobHeader& h);

// The retail job's header.
struct RetailJobHeader {
    int labels = 0;          // "n.etich", 3 wide (wider past 999): total labels
    int raise = 0;           // "naddimp", STR(n, 3, 0): percentage added to imported quantities
    bool confirm = false;    // "xstconf", "X": ask before the labels of each row
    bool cover = false;      // "xsthead", "X": a cover label before the labels of each row
    int heading = 0;         // "tit_num", STR(n, 1): the heading in use, 1 to 5 (0 none yet)
};
RetailJobHeader readRetailJob();
// Writes the title row and the five rows; false when a row could not be written.
bool saveRetailJob(const RetailJobHeader& h);

// Heading n (1 to 5) of the retail label: three lines of 32 characters
// joined, under the key "titolo" + n; 96 blanks when missing.
std::string readHeading(int n);
bool saveHeading(int n, const std::string& lines);
// The names of the five headings ("tit_label"): each in double quotes,
// separated by commas without blanks; the names a site starts with.
const std::array<std::string, 5>& defaultHeadingNames();
std::string headingNamesText(const std::array<std::string, 5>& names);
// The names stored, or the default ones where the text holds none.
std::array<std::string, 5> readHeadingNames();
bool saveHeadingNames(const std::array<std::string, 5>& names);

} // namespace labels
