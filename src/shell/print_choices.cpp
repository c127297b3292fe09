/*
 * Translates between the print state, held as numbers in the prn_ variables, and the texts a user
 * picks from. printChoices reads the current Z_PRINT record, the Z_INI rows and the variables;
 * applyPrintChoices turns the chosen texts back into numbers. Both depend on the order of
 * kPrintDevices and kPrintOrients and on the digit that colour and size rows begin with.
 */
#include <algorithm>
#include <cctype>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/print_options.hpp"
#include "shell/session_settings.hpp"
#include "ui/table_access.hpp"

namespace shell {
namespace {

// The CODs of the settings-store rows of `categ`, in key order.
std::vector<std::string> storeRows(const std::string& categ) {
    std::vector<std::string> out;
    if (!ui::GSelect("Z_INI")) return out;
    table::WorkArea& wa = *table::current();
    // The loop below compares the whole CATEG text, so the key is padded to ten: "PRINTSIZE" gains
    // one blank.
    const std::string cat = base::Padr(categ, 10);
    wa.setOrder(1);
    if (!ui::GSeek(cat, false, 1)) return out;
    for (; !wa.eof() && wa.fieldGet("CATEG").text() == cat; wa.skip()) out.push_back(wa.fieldGet("COD").text());
    return out;
}

std::string positionText(const std::vector<std::string>& list, double n) {
    // The fraction is dropped and positions start at 1; 0 or a number past the end gives an empty
    // text.
    const int i = static_cast<int>(n);
    return i >= 1 && i <= static_cast<int>(list.size()) ? list[i - 1] : std::string();
}

// The position of `text` in `list`, from 1; 0 when it is not there.
int positionOf(const std::vector<std::string>& list, const std::string& text) {
    const auto it = std::find(list.begin(), list.end(), text);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

} // namespace

PrintChoices printChoices() {
    // Must stand before the first GSelect, as storeRows also changes the work area.
    table::KeepArea keep;
    keep.position();

    PrintChoices c;
    double dev = 0, ori = 0, siz = 0;
    // Without Z_PRINT the three limits stay 0, which offers every device, orientation and size.
    if (ui::GSelect("Z_PRINT")) {
        const table::WorkArea& p = *table::current();
        dev = p.fieldGet("DEV").number();
        ori = p.fieldGet("ORI").number();
        siz = p.fieldGet("SIZ").number();
    }
    if (dev != 2) c.devices.push_back(kPrintDevices[0]);
    if (dev != 1) c.devices.push_back(kPrintDevices[1]);
    c.device = positionText(kPrintDevices, sysNumber("prn_device"));
    if (ori != 2) c.orients.push_back(kPrintOrients[0]);
    if (ori != 1) c.orients.push_back(kPrintOrients[1]);
    c.orient = positionText(kPrintOrients, sysNumber("prn_orient"));
    const base::Value* fill = macro::findVariable("prn_fill");
    const bool filled = fill && fill->isLogical() && fill->logical();
    c.fill = std::string(1, filled ? 'X' : ' ');

    c.colors = storeRows("PRINTCOLOR");
    // prn_color counts from 0 and the list from 1, so 0 shows the first row.
    c.color = positionText(c.colors, sysNumber("prn_color") + 1);
    const int size = static_cast<int>(sysNumber("prn_size"));
    for (const std::string& row : storeRows("PRINTSIZE"))
        if (siz == 0 || static_cast<int>(base::Val(row.substr(0, 1))) == size) c.sizes.push_back(row);
    // Sizes match by one leading digit: 3 takes the first row starting with "3". With no match
    // c.size stays empty.
    for (const std::string& row : c.sizes)
        if (!row.empty() && row[0] == static_cast<char>('0' + size)) {
            c.size = row;
            break;
        }
    return c;
}

void applyPrintChoices(const PrintChoices& chosen) {
    // Position 0 means not found and skips the assignment. The comparison includes the padding, so
    // "testo     " gives 2.
    if (const int d = positionOf(kPrintDevices, chosen.device)) macro::assignVariable("prn_device", double(d));
    if (const int o = positionOf(kPrintOrients, chosen.orient)) macro::assignVariable("prn_orient", double(o));
    const std::string color = base::Trim(chosen.color);
    if (!color.empty() && std::isdigit(static_cast<unsigned char>(color[0])))
        macro::assignVariable("prn_color", base::Val(color.substr(0, 1)));
    // Unlike the other texts, a blank is a choice here: it switches the fill off.
    macro::assignVariable("prn_fill", base::Trim(chosen.fill) != "");
    const std::string size = base::Trim(chosen.size);
    if (!size.empty() && std::isdigit(static_cast<unsigned char>(size[0])))
        macro::assignVariable("prn_size", base::Val(size.substr(0, 1)));
    macro::assignVariable("prn_copies", std::max(1.0, sysNumber("prn_copies")));
}

} // namespace shell
