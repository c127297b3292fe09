/*
 * Moves the headers of the two label jobs, and the retail headings with their names, between
 * structures and text rows of the settings store. Numbers go out through countText and come back
 * through Val, ticks are "X" or a blank, and the five heading names share one quoted,
 * comma-separated row. Reading and writing must keep the same keys and widths, as nothing else
 * ties the two sides together.
 */
#include "customers/labels/job_settings.hpp"

#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "shell/settings_store.hpp"

namespace labels {

namespace {

constexpr const char* kTitleKey = "----------";

// A number is stored right-aligned in its width, wider when it has more
// digits, and read back whole: a total of 1000 labels stays 1000.
int number(const char* category, const char* key) {
    return static_cast<int>(std::lround(base::Val(shell::ReadIni(category, key))));
}
std::string numberText(int n, int width) { return countText(n, width); }
// One character is read and compared with a capital X, so a small x counts as not ticked.
bool ticked(const char* category, const char* key) { return shell::ReadIni(category, key, 1) == "X"; }
std::string tick(bool on) { return on ? "X" : " "; }

} // namespace

// Padding is applied when the text is shorter than the width, so longer numbers are not cut: 7 in
// three characters is "  7", and 1000 stays "1000".
std::string countText(double n, int width) {
    const std::string whole = base::Alltrim(base::Str(n, 12, 0));
    return whole.size() >= static_cast<std::size_t>(width) ? whole : base::Padl(whole, width);
}

ProductionJobHeader readProductionJob() {
    ProductionJobHeader h;
    h.dispo = shell::ReadIni(kProductionSettings, "n.dispo", 4);
    h.drop = shell::ReadIni(kProductionSettings, "cdrop", 12);
    h.year = shell::ReadIni(kProductionSettings, "canno", 2);
    h.labels = number(kProductionSettings, "n.etich");
    return h;
}

bool saveProductionJob(const ProductionJobHeader& h) {
    const char* c = kProductionSettings;
    bool ok = shell::SaveIni(c, kTitleKey, "Dati di default per le etichette Kesmo");
    // The save stands before "&& ok" so that it still runs after an earlier row has failed; the
    // other way round, the first failure would skip the remaining rows.
    ok = shell::SaveIni(c, "n.dispo", h.dispo) && ok;
    ok = shell::SaveIni(c, "cdrop", h.drop) && ok;
    ok = shell::SaveIni(c, "canno", h.year) && ok;
    return shell::SaveIni(c, "n.etich", numberText(h.labels, 3)) && ok;
}

RetailJobHeader readRetailJob() {
    RetailJobHeader h;
    h.labels = number(kRetailSettings, "n.etich");
    h.raise = number(kRetailSettings, "naddimp");
    h.confirm = ticked(kRetailSettings, "xstconf");
    h.cover = ticked(kRetailSettings, "xsthead");
    h.heading = number(kRetailSettings, "tit_num");
    return h;
}

bool saveRetailJob(const RetailJobHeader& h) {
    const char* c = kRetailSettings;
    bool ok = shell::SaveIni(c, kTitleKey, "Dati di default per le etichette NVR");
    ok = shell::SaveIni(c, "n.etich", numberText(h.labels, 3)) && ok;
    ok = shell::SaveIni(c, "naddimp", numberText(h.raise, 3)) && ok;
    ok = shell::SaveIni(c, "xstconf", tick(h.confirm)) && ok;
    ok = shell::SaveIni(c, "xsthead", tick(h.cover)) && ok;
    return shell::SaveIni(c, "tit_num", numberText(h.heading, 1)) && ok;
}

std::string readHeading(int n) { return shell::ReadIni(kRetailSettings, "titolo" + std::to_string(n), 96); }

// Padding to 96 keeps the three lines of 32 at fixed offsets even when the last ones are blank.
bool saveHeading(int n, const std::string& lines) {
    return shell::SaveIni(kRetailSettings, "titolo" + std::to_string(n), base::Padr(lines, 96));
}

const std::array<std::string, 5>& defaultHeadingNames() {
    static const std::array<std::string, 5> names = {"1) TITOLO N.1", "2) TITOLO N.2", "3) TITOLO N.3",
                                                     "4) TITOLO N.4", "5) CUSTOM    "};
    return names;
}

// The separator depends on whether the result is still empty, which is true for the first name
// alone, since even a blank name adds its quotes.
std::string headingNamesText(const std::array<std::string, 5>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "\"" : ",\"") + n + "\"";
    return out;
}

std::array<std::string, 5> readHeadingNames() {
    // Starting from the defaults means a short or missing row still yields five names: with
    // "A","B" stored, the first two are replaced and names 3 to 5 stay as they were.
    std::array<std::string, 5> names = defaultHeadingNames();
    const std::string text = shell::ReadIni(kRetailSettings, "tit_label");
    std::size_t at = 0;
    for (std::string& name : names) {
        const std::size_t open = text.find('"', at);
        // When no opening quote is found, the search for a closing one is skipped, because adding
        // 1 to npos would wrap to 0 and search from the start.
        const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close == std::string::npos) break;
        name = text.substr(open + 1, close - open - 1);
        at = close + 1;
    }
    return names;
}

bool saveHeadingNames(const std::array<std::string, 5>& names) {
    return shell::SaveIni(kRetailSettings, "tit_label", headingNamesText(names));
}

} // namespace labels
