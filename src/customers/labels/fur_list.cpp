/*
 * Builds the fur matching list from the current work area and writes it to the user's print file.
 * The rows are expanded into fixed-width entries, one per garment, which are sorted, split into
 * three columns and joined into one text; pr73 is called after the file has been written. The
 * widths hang together: an entry is 23 characters, and with its separator of 3 it makes a column
 * of 26, so three columns fill the 78 in which the titles are centred.
 */
#include "customers/labels/fur_list.hpp"

#include <algorithm>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "ui/msg.hpp"

namespace labels {

using base::Value;
using kesmo::haberdashery::raw;
using kesmo::haberdashery::variableText;

namespace {

constexpr const char* kTitle = "Abbinamento pelliccia";
constexpr const char* kCrLf = "\r\n";

} // namespace

// The widths 6, 1, 2, 1 and 13 add up to 23, which the blank filler in furListText must match. The
// right-aligned number also makes the text sort follow the garment numbers.
std::string furEntry(int garment, const std::string& size, const std::string& fur) {
    return base::Transform(Value(double(garment)), "@K 999999") + " " + base::Padr(size, 2) + " " + base::Padr(fur, 13);
}

// The remainder goes to the first columns: 7 entries give a = 3 and b = 5, so columns of 3, 2 and
// 2; 8 entries give a = 3 and b = 6, so 3, 3 and 2.
FurColumns furColumns(std::size_t n) {
    FurColumns c;
    c.a = n / 3 + (n % 3 > 0 ? 1 : 0);
    c.b = c.a + n / 3 + (n % 3 > 1 ? 1 : 0);
    return c;
}

std::string furListText(std::vector<std::string> entries, const std::string& dispo, const std::string& dropEntry,
                        const std::string& model) {
    std::sort(entries.begin(), entries.end());
    const std::size_t n = entries.size();
    const FurColumns c = furColumns(n);
    std::string out;
    out += base::Padc("Disposizione " + dispo + " Mod. " + dropEntry.substr(0, 1) + "/" + model, 78) + kCrLf;
    out += base::Padc("ABBINAMENTO PELLICCIA", 78) + kCrLf;
    out += kCrLf;
    std::string heading, rule;
    for (int k = 0; k < 3; ++k) {
        heading += " | N.capo TG Tipo pelo/Col";
        rule += std::string(26, '=');
    }
    out += heading + kCrLf + rule + kCrLf;
    const std::string blank(23, ' ');
    // The first column is the longest, so the row in which all three cells are blank comes right
    // after the last entry; an empty list stops at once.
    for (std::size_t r = 0;; ++r) {
        const std::string one = r < c.a ? entries[r] : blank;
        const std::string two = r + c.a < c.b ? entries[r + c.a] : blank;
        const std::string three = r + c.b < n ? entries[r + c.b] : blank;
        if (one == blank && two == blank && three == blank) break;
        out += " | " + one + " | " + two + " | " + three + kCrLf;
    }
    return out;
}

bool etich_abb_peli() {
    macro::RunningProgram program("etich_abb_peli");
    event::ClearTypeahead();
    table::WorkArea* cur = table::current();
    if (!cur) return true;
    table::WorkArea& w = *cur;
    const std::uint32_t rec = w.recNo();
    std::vector<std::string> entries;
    std::string model;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        const std::string fur = raw(w, "ETI_P");
        if (base::Trim(fur).empty()) continue;
        // The title shows the model of the first row that has a fur, cut to five characters.
        if (model.empty()) model = raw(w, "MOD").substr(0, 5) + "..";
        const Value q = w.fieldGet("QTA"), p = w.fieldGet("PROGRESS");
        const int qta = q.isNumber() ? static_cast<int>(q.number()) : 0;
        const int first = p.isNumber() ? static_cast<int>(p.number()) : 0;
        // A row stands for a run of garments: PROGRESS 12 with QTA 3 gives entries 12, 13 and 14,
        // and a quantity that is zero or not a number gives none.
        for (int k = 1; k <= qta; ++k) entries.push_back(furEntry(first + k - 1, raw(w, "TAG"), fur));
    }
    // The record is restored before the messages, so each way out from here leaves the table where
    // the user had it.
    w.goTo(rec);
    if (entries.empty()) {
        ui::Msg(kTitle, "nessun dato presente", "K", "I");
        return true;
    }
    const std::string text =
        furListText(std::move(entries), variableText("cDispo", 0), variableText("cDrp_ext", 0), model);
    if (!base::writeWholeFile(print::userPrintPath(), text)) {
        ui::Msg(kTitle, "Impossibile scrivere il file " + print::userPrintFile() + ".", "K", "X");
        return true;
    }
    print::pr73();
    return true;
}

} // namespace labels
