/*
 * Prints garment labels one to a page, either for the garment at the current record or for every
 * garment row of the current release. bar_stampa asks for the options, locks the release header
 * when a whole release is wanted, opens the print and walks the rows, and drawLabel puts one row
 * on the page. Text is placed by row and column through ui::GSay while bars are painted in page
 * coordinates, so the two meet only through the cell size that cellSize publishes in sys_alt and
 * sys_larg. The chosen bar width travels through the shared variable sys_barWidth, the price line
 * through Label.
 */
#include "customers/kesmo/garments/bar_stampa.hpp"

#include <algorithm>
#include <vector>

#include "customers/kesmo/base/ean13_pool.hpp"
#include "customers/kesmo/garments/barcode_bars.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "customers/kesmo/garments/ril_lista.hpp"
#include "ui/cmd_list.hpp"
#include "ui/ean13.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo {

using base::Value;

namespace {

// Row height and column width in page units. Row r lies r * kAlt below the top of the page, so
// bars whose lower edge is at H - 8.1 * kAlt end just above their text at row 8.8.
constexpr double kAlt = 30, kLarg = 18;

// A field that does not hold text gives an empty string. Nothing is trimmed here, so seek keys and
// size comparisons use the text exactly as the field returns it.
std::string raw(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}
double num(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}
std::string textVar(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}
// The pointer borrows the array inside the macro variable, so it must not be kept across a
// reassignment of that variable. Null when the variable is missing or holds no array.
const base::Array* arrayPublic(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isArray() ? &v->array() : nullptr;
}

void cellSize() {
    macro::assignVariable("sys_alt", Value(kAlt));
    macro::assignVariable("sys_larg", Value(kLarg));
}

void say(double row, double col, const std::string& t, int justy, const std::string& font, double height = kAlt,
         const char* style = "", double angle = 0) {
    // justy tells which part of the text sits at col: -1 its start, 0 its middle, 1 its end. Style
    // and angle are set only when given, which leaves the defaults of SayStyle in force otherwise.
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = font;
    s.gr = height;
    if (*style) s.cType = std::string(style);
    if (angle) s.nAngle = angle;
    ui::GSay(row, col, Value(t), s);
}

// A caption ending at `end` with its value one column after it.
void captioned(double row, double end, const std::string& caption, const std::string& value, const std::string& capFont,
               const std::string& valFont) {
    say(row, end, caption, 1, capFont);
    say(row, end + 1, value, -1, valFont);
}

std::string money(double v) { return base::Ltrim(base::Str(v, 12, 2)); }

// The options dialog; false when left with Esc.
bool options(std::string& priceLine) {
    Value line{std::string(kPriceStandard)};
    const Value* bw = macro::findVariable("sys_barWidth");
    Value width{bw && bw->isNumber() ? bw->number() : 3.9};
    ui::GForm("Opzioni Stampa", 7, 36, "C");
    ui::Puli("DN");
    get::GetList list;
    ui::GSay(1, 2, Value(std::string("Stampa riga prezzi:")));
    ui::GSay(1, 28, Value(std::string("Font")));
    const std::vector<std::string> choices{std::string(kPriceStandard), std::string(kPriceNone),
                                           std::string(kPriceFull), std::string(kPriceOutlet)};
    get::addGet(list, 2, 2, get::varOf(line), "cPrezzi", "@K!");
    ui::GetSet("list", list, [choices](get::Get& g) {
        const Value v = g.varGet();
        const std::string t = v.isText() ? v.text() : std::string();
        // A blank entry passes here and becomes the standard line after the dialog; other text
        // that is not one of the four choices opens the pick list.
        if (base::Trim(t).empty() || std::find(choices.begin(), choices.end(), t) != choices.end()) return true;
        return ui::CmdList(choices);
    });
    get::addGet(list, 2, 28, get::varOf(width), "sys_barWidth", "@K 9.9");
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    const int key = ui::GRead(list, 0);
    // Runs before the key is tested, so Esc and OK both go through it. After Esc neither
    // sys_barWidth nor priceLine is changed.
    ui::GForm();
    if (key == event::K_ESC) return false;
    double f = width.isNumber() ? width.number() : 3.9;
    // Keeps the width between 3.0 and 4.3: an entry of 5.0 is stored as 4.3. The stored value is
    // what bar_stampa reads back and what the next dialog proposes.
    f = std::clamp(f, 3.0, 4.3);
    macro::assignVariable("sys_barWidth", Value(f));
    priceLine = line.isText() ? line.text() : std::string();
    if (std::find(choices.begin(), choices.end(), priceLine) == choices.end()) priceLine = std::string(kPriceStandard);
    return true;
}

// The size column (T01..T12) of the garment's size in the "IT" record of its
// drop; "" when none holds it.
std::string sizeColumn(table::WorkArea& tag, const std::string& drop, const std::string& size) {
    if (!tag.seek(Value("IT" + drop), false)) return {};
    // The position found in the "IT" record is the link between nations: if the size stands in T03
    // there, drawLabel prints T03 of each other nation's record for the same drop. The comparison
    // is exact, and the first match wins.
    for (int n = 1; n <= 12; ++n) {
        const std::string col = "T" + base::StrZero(n, 2);
        if (raw(tag, col.c_str()) == size) return col;
    }
    return {};
}

struct Label {
    std::string priceLine;
    double barWidth = 3.9;
    std::string pFont, cFont;
};

void drawLabel(window::PresSpace& page, table::WorkArea& g, const Label& l) {
    const double H = page.pageSize().h;
    const std::string stag = raw(g, "STAG"), art = base::Padr(raw(g, "COD_ART"), 20), status = raw(g, "X_STATUS");
    const std::string barcode = raw(g, "BARCODE");
    // The EAN-13 symbol stands right of the frame, running down the label,
    // so neither the frame nor the size grid paints over it.
    if (garmentHasEan(status, stag, art)) {
        // An empty code gives an empty font string, which ean13Modules rejects, so the label is
        // then printed without the EAN symbol and its number.
        const std::string code = Ean13_ins(art, stag + "-" + raw(g, "DROP") + "-" + raw(g, "TAGLIA"));
        const std::string font = code.empty() ? std::string() : ui::Ean13(code);
        const std::string modules = ean13Modules(font);
        if (!modules.empty()) {
            // The symbol starts 11 modules below top to leave a quiet zone, and its 95 modules
            // take 237.5 units.
            const double module = 2.5, top = H - 0.8 * kAlt;
            page.save();
            page.setColor(window::Color::black(), window::Color::index(0));
            drawBars(page, modules, 29.2 * kLarg, top - 11 * module, module, 3.2 * kLarg, true);
            page.restore();
            // Centres the number, turned by 90 degrees, on the symbol with its quiet zones of 11
            // and 7 modules: 113 * 2.5 / 30 / 2 is about 4.7 rows, so it is centred near row 5.5.
            // The check digit is added here because code does not contain it.
            say(0.8 + (11 + 95 + 7) * module / kAlt / 2, 33.1, code + std::to_string(ui::ean13CheckDigit(code)), 0,
                l.pFont, 21, "", 90);
        }
    }
    ui::XBox(0, 0, 11, 28, 1, true);
    const std::string modules = code39Modules("*" + barcode + "*");
    if (!modules.empty()) {
        const double total = static_cast<double>(modules.size());
        // Shrinks the module when the bars would exceed 26 columns (468 units). With width 3.9 the
        // module is 1.95; a barcode of 14 characters makes 16 with its stars, 255 modules, and the
        // module drops to about 1.84.
        const double module = std::min(0.5 * l.barWidth, 26 * kLarg / total);
        const double height = 2.6 * kAlt;
        page.save();
        page.setColor(window::Color::black(), window::Color::index(0));
        drawBars(page, modules, 14 * kLarg - total * module / 2, H - 8.1 * kAlt, module, height);
        page.restore();
        // The text under the bars, as the barcode font writes it.
        say(8.8, 14, "*" + barcode + "*", 0, l.cFont, 24);
    }
    captioned(1, 5, "Mod.", base::Substr(art, 1, 7), l.pFont, l.cFont);
    captioned(1, 16, "Art.", base::Substr(art, 8, 4), l.pFont, l.cFont);
    captioned(1, 24, "Col.", base::Substr(art, 12, 2), l.pFont, l.cFont);
    ui::XBox(1.2, 1, 1.2, 27, 1, false);
    captioned(2, 5, "Acc.", base::Transform(Value(raw(g, "COD_ACC")), kArticlePicture), l.pFont, l.pFont);
    // Characters 10 to 16 of the order go through a number, which drops leading zeros: "0001234"
    // is printed as "1234", ending at column 27.
    say(2, 27, base::Padl(base::Str(base::Val(base::Substr(raw(g, "SGL_ORDEXT"), 10, 7)), 7, 0), 7), 1, l.pFont);
    ui::XBox(2.2, 1, 2.2, 27, 1, false);
    captioned(3, 5, "Ril.", raw(g, "COD_RIL"), l.pFont, l.cFont);
    say(3, 27, base::Trim(raw(g, "CODICE")), 1, l.cFont, kAlt, "B");
    ui::XBox(3.2, 1, 5.2, 27, 1, true);
    ui::XBox(4.2, 1, 4.2, 12, 1, false);
    for (int c : {12, 15, 18, 21, 24}) ui::XBox(3.2, c, 5.2, c, 1, false);
    captioned(4, 5, "Drop", raw(g, "DROP"), l.pFont, l.cFont);
    say(5, 3, "Et", 1, l.pFont);
    say(5, 7, base::Trim(raw(g, "ETICH")), 0, l.pFont);
    table::WorkArea* tag = table::area("KS_TAG");
    const std::string drop = raw(g, "DROP");
    const std::string column = tag ? sizeColumn(*tag, drop, raw(g, "TAGLIA")) : std::string();
    // The message does not stop the label: it is still printed, with the nation names but with
    // empty size cells.
    if (tag && column.empty())
        ui::Msg("Stampa Barcode",
                "La taglia relativa al barcode n. " + barcode + ";Non e' presente nell'archivio taglie.", "K", "X");
    if (const base::Array* nations = arrayPublic("sys_aTaglieNaz"))
        for (std::size_t n = 0; n < nations->size() && n < 5; ++n) {
            const Value& row = (*nations)[n];
            if (!row.isArray() || row.array().size() < 2) continue;
            // Centres of the cells between the rules at 12, 15, 18, 21, 24 and the frame at 27:
            // the first nation falls at 13.5, the fifth at 25.5. An entry skipped above still uses
            // up its cell, so the others keep their places.
            const double col = 10.5 + 3.0 * static_cast<double>(n + 1);
            const std::string nation = row.array()[0].isText() ? row.array()[0].text() : std::string();
            const std::string shown = row.array()[1].isText() ? row.array()[1].text() : std::string();
            say(4, col, base::Padc(base::Left(base::Trim(shown), 4), 4), 0, l.pFont, 21);
            std::string size;
            // The seek moves KS_TAG off the "IT" record, which is why the column name was worked
            // out before this loop.
            if (tag && !column.empty() && tag->seek(Value(nation + drop), false)) size = raw(*tag, column.c_str());
            say(5, col, size, 0, l.cFont);
        }
    if (status == kStatusCancelled) say(5.5, 27, "= ANNULLATO =", 0, l.pFont, 36, "B", 90);
    // The price line.
    const double price = num(g, "PREZZO");
    bool retail = false, outlet = false;
    double discount = 0;
    table::WorkArea* client = table::area("Q_CLIENT");
    // The standard line depends on the customer's category CATST1: the first entry of sys_aCatst1
    // prints retail and outlet prices, the second retail alone, and others or an unknown customer
    // neither. kPriceNone matches no branch and leaves both flags false.
    if (l.priceLine == kPriceStandard) {
        if (client) {
            client->setOrder(2);
            if (client->seek(Value(raw(g, "CODICE")), false)) {
                const base::Array* cat = arrayPublic("sys_aCatst1");
                const std::string c = raw(*client, "CATST1");
                const auto entry = [&](std::size_t i) {
                    return cat && cat->size() > i && (*cat)[i].isText() ? (*cat)[i].text() : std::string();
                };
                if (c == entry(0)) retail = outlet = true;
                else if (c == entry(1)) retail = true;
                discount = num(*client, "SCONTO");
            }
        }
    } else if (l.priceLine == kPriceFull) {
        retail = true;
    } else if (l.priceLine == kPriceOutlet) {
        retail = outlet = true;
        if (client && !client->eof()) discount = num(*client, "SCONTO");
    }
    if (retail) say(10, 1, "Retail: " + money(price), -1, l.pFont);
    if (outlet) say(10, 27, "Outlet: " + money(outletPrice(price, discount)), 1, l.pFont, kAlt, "B");
}

} // namespace

bool garmentHasEan(std::string_view status, std::string_view stag, std::string_view codArt) {
    // Padding to three makes the last two characters the year even for a short season: "S17" gives
    // 17 and passes, while a blank season gives 0 and fails.
    const std::string s = base::Padr(stag, 3);
    return status != kStatusCancelled && base::Val(base::Right(s, 2)) >= 16 && s != "S16" &&
           base::Substr(base::Padr(codArt, 20), 12, 2) != "99";
}

// A price of 199 with a discount of 30 gives 139.3, printed as 139.
double outletPrice(double price, double discount) { return base::Round(price * (1 - discount / 100), 0); }

bool bar_stampa(bool lTutto) {
    table::KeepArea keep;
    table::WorkArea* heads = table::area(kReleaseHeaders);
    table::WorkArea* rows = table::area(kGarments);
    if (!rows || (lTutto && !heads)) return false;
    Label l;
    // Asked before the lock is taken, so other workstations are not kept off the release while the
    // dialog is open.
    if (!options(l.priceLine)) return true;
    const Value* bw = macro::findVariable("sys_barWidth");
    l.barWidth = bw && bw->isNumber() ? bw->number() : 3.9;
    std::uint32_t headRec = 0;
    if (lTutto) {
        // NetFunz is given no area, so the header must be the selected one when the lock is
        // requested.
        table::select(kReleaseHeaders);
        if (heads->eof() || !ui::NetFunz("RLOCK")) return false;
        headRec = heads->recNo();
    } else if (!rows->eof() && raw(*rows, "MOD_ACC") != kGarmentRow) {
        ui::Msg("Stampa Barcode", "Stampa Barcode ACCESSORIO non consentita.", "K", "X");
        return false;
    }
    // Every way out after the lock must call this; headRec stays 0 for a single label, and then
    // nothing is unlocked.
    const auto unlockHead = [&] {
        if (headRec) heads->unlock(headRec);
    };
    cellSize();
    ean13WarnLow();
    if (rows->eof()) {
        unlockHead();
        return false;
    }
    if (!print::Stampa_ON(std::nullopt, std::nullopt, std::string("default"))) {
        unlockHead();
        return false;
    }
    cellSize();
    // drawLabel seeks KS_TAG by nation and drop and relies on the order set here; for Q_CLIENT it
    // switches to order 2 itself.
    for (const char* t : {"Q_EAN13", "Q_ARTICO", "KS_TAG", "Q_CLIENT"})
        if (ui::GSelect(t)) table::current()->setOrder(1);
    l.pFont = textVar("prn_pFont");
    l.cFont = textVar("prn_cFont");
    table::KeepArea place;
    // Must come before the order and record of the garments are changed below, since this is the
    // position that is given back on return.
    place.position(*rows);
    const std::uint32_t rec = rows->recNo();
    rows->setOrder(kTagGarmentRelease);
    rows->goTo(rec);
    const std::string stag = lTutto ? raw(*heads, "STAG") : raw(*rows, "STAG");
    const std::string codRil = lTutto ? raw(*heads, "COD_RIL") : raw(*rows, "COD_RIL");
    if (lTutto) rows->seek(Value(stag + codRil), true);
    window::PresSpace* page = ui::sysOPS();
    int printed = 0;
    // Both keys are tested on each row, so the walk ends at the first row of another release, and
    // a seek that lands elsewhere prints nothing.
    for (; !rows->eof() && raw(*rows, "COD_RIL") == codRil && raw(*rows, "STAG") == stag; rows->skip(1)) {
        if (raw(*rows, "MOD_ACC") == kGarmentRow) {
            // The page break goes before each label but the first: three garments make two breaks.
            // Accessory rows are skipped before the count and leave no blank page.
            if (printed++) print::NewPage();
            if (page) drawLabel(*page, *rows, l);
        }
        if (!lTutto) break;
    }
    print::Stampa_OFF();
    if (lTutto) {
        // Goes back to the locked record before writing, whatever moved the header area meanwhile,
        // and commits before the lock is released.
        heads->goTo(headRec);
        heads->fieldPut("FLAG_ST", Value(std::string("X")));
        heads->commit();
        refreshReleaseList();
        unlockHead();
    }
    return true;
}

bool st_barcode_l() { return bar_stampa(true); }
bool st_barcode_s() { return bar_stampa(false); }

} // namespace kesmo
