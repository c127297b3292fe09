#include "print/heading.hpp"

#include <filesystem>

#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/print/outside_devices.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/viewer.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace print {
namespace {

// A text field of the record, trimmed: the first of `names` it has that is
// filled in (the identity form's fields before the older ones); "" when none.
std::string field(table::WorkArea* w, std::initializer_list<const char*> names) {
    if (!w || w->eof()) return {};
    for (const char* name : names)
        if (int pos = w->fieldPos(name); pos > 0)
            if (std::string v = base::Alltrim(base::Transform(w->fieldGet(pos), "")); !v.empty()) return v;
    return {};
}

base::Array asArray(const base::Value& v) {
    if (v.isArray()) return v.array();
    return base::Array{v};
}

} // namespace

bool st_intestaz(std::optional<double> nRow, std::optional<double> nCol) {
    const double row = nRow.value_or(1), col = nCol.value_or(num("prn_maxcol") / 2);
    table::KeepArea keep;
    table::WorkArea* w = ui::GSelect("Q_TABE01") ? table::current() : nullptr;
    const double alt = ui::sysAlt();
    auto line = [&](double r, const std::string& s, double height) {
        ui::SayStyle style;
        style.justy = 0;
        style.sfont = "Times New Roman";
        style.gr = height;
        ui::GSay(r, col, s, style);
    };
    line(row, "ISTITUTO VARMOLE", alt);
    line(row + 1, base::Trim(field(w, {"DES_DIT"})), alt);
    line(row + 1.75,
         base::Alltrim(field(w, {"INDIR", "VIA"})) + " - " + field(w, {"CAP"}) + " " +
             base::Alltrim(field(w, {"CITTA", "COMUNE"})) + " (" + field(w, {"PR", "PROV"}) + ")",
         0.75 * alt);
    line(row + 2.5, "TEL: " + field(w, {"TEL"}) + "  FAX: " + field(w, {"FAX"}), 0.75 * alt);
    line(row + 3.25, "Email: " + base::Alltrim(field(w, {"EMAIL"})), 0.75 * alt);
    return true;
}

std::string GText(const base::Value& testo, const base::Value& aItem, const base::Value& aPict) {
    if (testo.isNil()) return "DATI MANCANTI";
    std::string out = testo.isText() ? testo.text() : base::Transform(testo, "");
    if (aItem.isNil()) return out;
    const base::Array items = asArray(aItem);
    const base::Array picts = aPict.isNil() ? base::Array{} : asArray(aPict);
    std::size_t p = 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
        const std::size_t open = out.find('[', p);
        if (open == std::string::npos) break;
        const std::size_t close = out.find(']', open);
        if (close == std::string::npos) break;
        const int width = static_cast<int>(close - open + 1);
        const std::string pict = n < picts.size() && picts[n].isText() ? picts[n].text() : std::string();
        out.replace(open, static_cast<std::size_t>(width), base::Padr(base::Transform(items[n], pict), width));
        p = open;
    }
    return out;
}

std::string userPrintPath() {
    const std::string name = userPrintFile();
    std::optional<std::filesystem::path> p = base::resolveDataPath(name);
    return p ? p->string() : name;
}

void pr73() {
    const std::string path = userPrintPath();
    if (!base::fileExists(path)) {
        ui::Msg({}, "Non ci sono stampe");
        return;
    }
    viewTextFile(path, false);
}

} // namespace print

namespace print {

bool openHtml(const std::string& page) {
    std::optional<std::filesystem::path> p = base::resolveDataPath(page);
    if (p && prn::openWith(commandSetting("sys_browser"), p->string(), false)) return true;
    ui::Msg({}, "Impossibile aprire il file di stampa;" + page, "K", "X");
    return false;
}

} // namespace print
