// etich_Asia_st: the Asian face of a production label, where the words are
// pictures of the folder ".\KSM\SYMBOL\ASIA\": a caption beside each care
// symbol, a heading over each block and a name for each material.
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/labels/care_symbols.hpp"
#include "customers/labels/label_codes.hpp"
#include "customers/labels/production_print.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_job.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace labels {

using base::Value;
using kesmo::haberdashery::raw;
using kesmo::haberdashery::variableText;

namespace {

constexpr const char* kAsia = ".\\KSM\\SYMBOL\\ASIA\\";

void bold(double row, double col, const std::string& text, int justy) {
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = base::Trim(variableText("prn_pFont", 0));
    s.gr = ui::sysAlt();
    s.cType = "B";
    ui::GSay(row, col, Value(text), s);
}

// The name picture of a material, "" when it has none or is not on file.
std::string materialPicture(const std::string& code) {
    ui::GSelect("KS_ETI_M");
    table::WorkArea& m = *table::current();
    if (base::Trim(code).empty() || !seekMaterial(m, code)) return {};
    const std::string bmp = base::Trim(raw(m, "BMP"));
    return bmp.empty() ? std::string() : std::string(kAsia) + "M-" + bmp + ".PNG";
}

// The slots of a block: the percentage on row r0 + k + rowShift ending at
// column 51, the material's picture at line yShift below Y(r0) - 28 k; r1
// counts the filled slots when `count`.
void slots(const std::vector<std::pair<int, std::string>>& all, double r0, double rowShift, double yShift, int& r1,
           bool count) {
    const double W = ui::sysLarg(), H = ui::sysAlt(), R = ui::prnMaxRow();
    const double c0 = 51;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& [percent, material] = all[i];
        if (base::Trim(material).empty()) continue;
        const double k = static_cast<double>(i + 1);
        double c1 = -5;
        if (percent != 0) {
            bold(r0 + k + rowShift, c0, base::Str(percent, 3, 0) + "% ", 1);
            c1 = 0;
        }
        if (const std::string pic = materialPicture(material); !pic.empty())
            drawDataPicture(pic, W * (c0 + c1), H * (R - r0) - 28 * k - yShift);
        if (count) ++r1;
    }
}

// Every slot of the current record of `w` (PRC1/ETI_M1 ...), blank ones too.
std::vector<std::pair<int, std::string>> allSlots(const table::WorkArea& w, int n) {
    std::vector<std::pair<int, std::string>> out;
    for (int k = 1; k <= n; ++k) {
        const std::string p = "PRC" + std::to_string(k), m = "ETI_M" + std::to_string(k);
        if (!w.fieldPos(p) || !w.fieldPos(m)) break;
        const Value v = w.fieldGet(p);
        out.emplace_back(v.isNumber() ? static_cast<int>(v.number()) : 0, raw(w, m.c_str()));
    }
    return out;
}

} // namespace

bool etich_Asia_st(int nProgress) {
    print::NewPage();
    table::WorkArea* entry = table::current();
    const std::string alias = entry ? entry->alias() : std::string();
    ui::GSelect("KS_ETI_R");
    const table::WorkArea& row = *table::current();
    const std::string comp = raw(row, "ETI_C"), inserts = raw(row, "ETI_I"), lining = raw(row, "ETI_F");
    const double W = ui::sysLarg(), H = ui::sysAlt(), R = ui::prnMaxRow();
    auto Y = [&](double r) { return H * (R - r); };

    ui::GSelect("KS_ETI_C");
    table::WorkArea& c = *table::current();
    if (!ui::GSeek(Value(comp), false, 1)) c.goTo(c.recCount() + 1);
    const std::string fabricCode = raw(c, "TES_COD"), symbols = base::Padr(raw(c, "SIMBOLI"), 5);
    const std::vector<std::pair<int, std::string>> fabric = allSlots(c, 8);
    std::string number = "  Nr. " + base::Alltrim(base::Str(nProgress, 4, 0)) + "  ";
    if (!base::Trim(fabricCode).empty()) number += "Art. " + fabricCode;
    bold(15, 7, number, -1);
    for (std::size_t k = 0; k < kCareCategories.size(); ++k) {
        const std::string cs = std::string(1, kCareCategories[k]) + symbols[k];
        const double y = Y(0) - 72.0 * static_cast<double>(k + 1);
        drawDataPicture(".\\KSM\\SYMBOL\\" + cs + ".PNG", W * 7, y);
        drawDataPicture(std::string(kAsia) + cs + "-TEX.PNG", W * 11, y);
    }
    ui::XBox(0, 45, 15, 45 + 2 / W, 1, true);

    int r1 = 1;
    double r0 = 0;
    drawDataPicture(std::string(kAsia) + "M-TX.PNG", W * 46, Y(r0) - 7);
    slots(fabric, r0, 1, 7, r1, true);
    if (!base::Trim(inserts).empty()) {
        ui::GSelect("KS_ETI_C");
        if (!ui::GSeek(Value(inserts), false, 1)) c.goTo(c.recCount() + 1);
        r0 = r1 - 1;
        drawDataPicture(std::string(kAsia) + "M-X1.PNG", W * 46, Y(r0) - 35);
        r0 += 1;
        slots(allSlots(c, 8), r0, 1, 7, r1, true);
    }
    if (const std::string l = base::Trim(lining); !l.empty() && l != "---") {
        ui::GSelect("KS_ETI_F");
        const table::WorkArea& f = *table::current();
        r0 = r1;
        drawDataPicture(std::string(kAsia) + "M-FX.PNG", W * 46, Y(r0) - 35);
        slots(allSlots(f, 5), r0, 2, 36, r1, false);
    }
    if (!alias.empty()) table::select(alias);
    return true;
}

} // namespace labels
