#include "shell/settings_store.hpp"

#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace shell {
namespace {

constexpr int kKeyWidth = 10;

// Makes the store's work area current; nullptr when it cannot be opened.
table::WorkArea* selectStore() {
    if (!ui::GSelect("Z_INI")) return nullptr;
    return table::current();
}

// Positions the store on the row of the padded category and key, or at its
// end: through tag 1 when the store has it, else by reading every row.
bool findRow(table::WorkArea& wa, const std::string& categ, const std::string& cod) {
    if (wa.orderCount() == 0) {
        for (wa.goTop(); !wa.eof(); wa.skip(1))
            if (wa.fieldGet("CATEG").text() == categ && wa.fieldGet("COD").text() == cod) return true;
        return false;
    }
    wa.setOrder(1);
    wa.goTop();
    return ui::GSeek(categ + cod, false, 1);
}

std::string readValue(std::string_view cCatIni, std::string_view cCodIni) {
    table::KeepArea keep;
    table::WorkArea* wa = selectStore();
    if (!wa) return {};
    findRow(*wa, base::Padr(cCatIni, kKeyWidth), base::Padr(cCodIni, kKeyWidth));
    const base::Value v = wa->fieldGet("VALORE");  // blanks at the end of the table
    return v.isText() ? v.text() : std::string();
}

} // namespace

std::string ReadIni(std::string_view cCatIni, std::string_view cCodIni) {
    return base::Trim(readValue(cCatIni, cCodIni));
}

std::string ReadIni(std::string_view cCatIni, std::string_view cCodIni, int nLen) {
    return base::Padr(readValue(cCatIni, cCodIni), nLen);
}

bool SaveIni(std::string_view cCatIni, std::string_view cCodIni, std::string_view cValore) {
    table::KeepArea keep;
    table::WorkArea* wa = selectStore();
    if (!wa) return false;
    const std::string categ = base::Padr(cCatIni, kKeyWidth), cod = base::Padr(cCodIni, kKeyWidth);
    bool ok = false;
    if (findRow(*wa, categ, cod)) {
        ok = ui::NetFunz("RLOCK");
    } else if (ui::NetFunz("FLOCK")) {
        // Another workstation may have added the key between the search and the
        // file lock: it is looked for again while no one else can append.
        ok = findRow(*wa, categ, cod) || ui::NetFunz("APPEND BLANK");
        if (ok) {
            wa->fieldPut("CATEG", categ);
            wa->fieldPut("COD", cod);
        }
    }
    if (ok) wa->fieldPut("VALORE", std::string(cValore));
    wa->unlock();
    return ok;
}

} // namespace shell
