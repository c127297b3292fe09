/*
 * Shows the report choice for the open packing list and carries it out. Pack_ext_wrap_st puts the
 * chosen caption in the private cStampa, finds its index in reportChoices, and either starts
 * "pack_ext_st" with the settings at that index or runs accountingExport. The print routine reads
 * cStampa again, so the variable has to stay in scope until print returns.
 */
#include "customers/kesmo/packing/pack_ext_wrap_st.hpp"

#include <optional>

#include "customers/kesmo/packing/packing_list.hpp"
#include "customers/kesmo/packing/screen.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace kesmo::packing {

using base::Value;

namespace {

// The print settings of choices 1 to 6: device, orientation, colour, fill, size.
struct Settings {
    // Passed to print in this order; the rows of kPrints follow the order of reportChoices, and
    // the seventh choice has none.
    double device, orientation, colour, fill, size;
};
constexpr Settings kPrints[] = {{1, 1, 1, 1, 3}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1},
                                {1, 1, 1, 1, 3}, {1, 2, 1, 1, 1}, {1, 1, 1, 1, 4}};
constexpr std::size_t kPackingList = 4;   // "5) PACKING LIST": the parcel check first
constexpr std::size_t kExport = 6;

// Empty when the setting is absent or not text; the proposed path is then the bare file name.
std::string folderSetting() {
    const Value* v = macro::findVariable("sys_adhoc");
    return v && v->isText() ? v->text() : std::string();
}

// The folder part of a proposed path, up to its last separator.
std::string folderOf(const std::string& path) {
    // Either separator counts and is kept: "a/b.txt" gives "a/", and a bare name gives an empty
    // folder.
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

} // namespace

// The captions are matched whole, trailing blanks included, and typed text is put in upper case by
// the "@K!" picture, so they must stay upper case and of equal length. The leading digit and the
// text after it are also used by the print routine.
const std::vector<std::string>& reportChoices() {
    static const std::vector<std::string> choices{"1) LISTA COMPLETA     ", "2) ETICHETTE PER COLLI",
                                                  "3) RICHIESTA MAGAZZINO", "4) F0GLIO DI LAVORO   ",
                                                  "5) PACKING LIST       ", "6) DIFFERENZE QUANTITA",
                                                  "7) EXPORT CONTABILE   "};
    return choices;
}

void accountingExport() {
    const table::WorkArea* h = table::area(kHeaders);
    if (!h || h->eof()) return;
    // A list that is not closed stops here, before a path is asked.
    if (fieldText(*h, "MOV_STATUS") != kClosed) {
        ui::Msg("Export Contabile", "Il Packing list NON e' CHIUSO!", "K", "X");
        return;
    }
    const std::string stag = fieldText(*h, "STAG"), num = fieldText(*h, "MOV_NUM");
    const std::string proposed = folderSetting() + exportName(stag, num);
    window::FileDialogRequest req;
    req.save = true;
    req.title = "Salva file";
    req.folder = base::utf8ToCp858(base::resolveOutsidePath(folderOf(proposed)).string());
    req.fileName = exportName(stag, num);
    const std::optional<std::string> chosen = window::FileDialog(req);
    // Cancelling the dialog or leaving the name blank ends without a message.
    if (!chosen || base::Trim(*chosen).empty()) return;
    const std::string text = exportText(stag, num);
    if (!writeExport(base::resolveOutsidePath(*chosen), text)) {
        ui::Msg("Exp-Contab", "Esportazione contabile NON generata:;impossibile scrivere il file;" + *chosen, "K", "X");
        return;
    }
    ui::Msg("Exp-Contab", "Esportazione contabile generata in:;" + *chosen, "K", "I");
}

bool Pack_ext_wrap_st() {
    macro::RunningProgram program("Pack_ext_wrap_st");
    table::KeepArea keep;
    // Saved before anything can move the record, because the reports change order and position.
    if (table::WorkArea* w = table::current()) keep.position(*w);
    macro::PrivateScope scope;
    const std::vector<std::string>& choices = reportChoices();
    scope.declare("cStampa", Value(choices.front()));
    // Leaves before the dialog is opened, so there is no form to close on this path.
    if (!ui::IsRecord()) return false;
    ui::GForm(std::string_view("Stampa packList"), 8, 12 + static_cast<int>(choices.front().size()),
              std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    // The field at the cursor the label leaves (under it), whole inside the dialog.
    ui::GSay(1, 4, Value(std::string("Tipo di report")));
    get::addGetAtCursor(list, get::varByName("cStampa"), "m->cStampa", "@K!");
    ui::GetSet("list", list, [&choices](get::Get&) { return ui::CmdList(choices); });
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    if (!isEsc(key)) {
        const Value v = macro::variable("cStampa");
        const std::string chosen = v.isText() ? v.text() : std::string();
        for (std::size_t i = 0; i < choices.size(); ++i) {
            if (chosen != choices[i]) continue;
            // The export is tested before the table is indexed, since kPrints ends at index 5. "6)
            // DIFFERENZE QUANTITA" is i = 5 and takes the last entry, with size 4. The packing
            // list is printed if pack_ext_s_valid agrees; otherwise nothing runs.
            if (i == kExport) {
                accountingExport();
            } else if (i != kPackingList || pack_ext_s_valid(false)) {
                const Settings& s = kPrints[i];
                print("pack_ext_st", s.device, s.orientation, s.colour, s.fill, s.size);
            }
            break;
        }
    }
    ui::GForm();
    return true;
}

} // namespace kesmo::packing
