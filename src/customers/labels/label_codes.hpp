#pragma once
// The codes the label tables share: the label type of a group and its
// language set, the supplier label a group chooses, and the materials, whose
// codes are compared in capitals wherever they are sought.
#include <string>
#include <vector>

namespace table {
class WorkArea;
}

namespace labels {

// The pick list of a group's label type (aEtichLing), twelve characters each.
const std::vector<std::string>& labelTypes();
// For each type its language set (aLingArray): the digits of the material
// languages printed after the Italian name, in print order.
const std::vector<std::string>& languageSets();

// The label type a group's COD_LING prints with: its numeric value held
// between 1 and 3, so a blank, "0" or a letter is 1 and "4" or more is 3.
int labelType(const std::string& codLing);
// The language set of that type.
const std::string& languageSet(int type);

// The supplier label code a label carries after the customer's (FORN_ET of
// the group, the two codes of the composition): 0, a blank or a non-digit
// give four blanks, 1 the first code, any other value the second, or the
// first when the second is blank.
std::string supplierLabel(const std::string& fornEt, const std::string& first, const std::string& second);

// Material codes (KS_ETI_M) are stored and sought in capitals, as the
// material screen types them: the key of `code` is its trimmed capitals,
// padded to the code's 20 characters.
std::string materialKey(const std::string& code);
// Seeks the material `code` (any letter case) on the COD order of `materials`
// without changing its controlling order: its key in capitals, then, for a
// record stored in small letters, the code as written. True when found (the
// record is current), false on the end of the table.
bool seekMaterial(table::WorkArea& materials, const std::string& code);

// One component of a composition or lining: its percentage and material.
struct Component {
    int percent = 0;
    std::string material;   // a KS_ETI_M code, as stored
    bool operator==(const Component&) const = default;
};
// The components of the current record of a composition or lining table
// (PRC1/ETI_M1 ... as many as the table holds), in field order: a component
// is there when its material is not blank, whatever its percentage; nothing
// checks that the percentages add up to 100.
std::vector<Component> components(const table::WorkArea& w);
// Whether a line of the record holds a share (PRC<n>) without its material
// (ETI_M<n> blank): components leaves such a line out.
bool shareWithoutMaterial(const table::WorkArea& w);

// The post-validation of a field that holds a code of a label table (a
// material, a composition, a lining, a group, a fur, a descriptive label):
// a blank code (or the lining's "---", no lining) is taken; a code on file is
// taken; any other opens the table's lookup list, and the field is left only
// with a code picked there, so a code that is on no file is never stored.
bool labelCodeValid();

// The headings the production print writes over its composition blocks,
// kept among the materials under these codes.
inline constexpr const char* kFabricHeading = "Tessuto";
inline constexpr const char* kInsertsHeading = "Inserti";
inline constexpr const char* kLiningHeading = "Fodera";

// A material as a label writes it: its Italian name (the code, first
// character as stored and the rest in lower case), then "/" and its name in
// each language of `languages` that is not blank. A code not among the
// materials gives "". `materials` is positioned on the material afterwards
// (or on the end of the table).
std::string materialText(table::WorkArea& materials, const std::string& code, const std::string& languages);

} // namespace labels
