/*
 * Draws the production label job on the open print. etich_stampa builds the size grid, copies the
 * job rows into memory and walks them from last to first; printRow looks up what a row's labels
 * share, then draws for each number the main page and the extra pages the row asks for. Tables are
 * reached through one current selection, so a helper that seeks also moves it, and KS_ETI_R has to
 * be selected again afterwards. Findings about labels that need checking go into a shared list,
 * emptied when a print starts and shown after it closes.
 */
#include "customers/labels/production_print.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/labels/care_symbols.hpp"
#include "customers/labels/label_codes.hpp"
#include "customers/labels/production_job.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/bitmap.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "shell/session_settings.hpp"
#include "shell/settings_store.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace labels {

using base::Value;
using kesmo::haberdashery::raw;
using kesmo::haberdashery::variableText;

namespace {

constexpr double kCMax = 93;          // material names stay left of this column
constexpr double kLabelBottom = 15.5; // the last row of a label

// The nation labels of the site (sys_aTaglieNaz): code, label.
std::vector<std::pair<std::string, std::string>> siteNations() {
    // Elements that are not a pair of texts are skipped. Without the variable the list is empty,
    // and sizeGrid then labels each nation with its own code.
    std::vector<std::pair<std::string, std::string>> out;
    const Value* v = macro::findVariable("sys_aTaglieNaz");
    if (!v || !v->isArray()) return out;
    for (const Value& e : v->array())
        if (e.isArray() && e.array().size() >= 2 && e.array()[0].isText() && e.array()[1].isText())
            out.emplace_back(e.array()[0].text(), e.array()[1].text());
    return out;
}

// A field that holds no number counts as 0, so a row without a QTA yields no labels.
double num(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

// The record of `code` in table `alias` (tag 1, the season's scope in front),
// or the table's end, whose fields read blank.
table::WorkArea& seekCode(const char* alias, const std::string& code) {
    // The result is the live work area, not a copy: the next seek in the same table moves it. Copy
    // the fields you need before seeking again.
    ui::GSelect(alias);
    table::WorkArea& w = *table::current();
    if (!ui::GSeek(Value(code), false, 1)) w.goTo(w.recCount() + 1);
    return w;
}

std::string printFont() { return base::Trim(variableText("prn_pFont", 0)); }

void say(double row, double col, const std::string& text, int justy, double height, bool bold,
         const std::string& font = {}) {
    labelSay(row, col, text, justy, height, bold, font);
}

// Measures with the font and one-cell height that etich_naz also draws with; its wrapping is right
// only while the two agree.
double widthOf(const std::string& text, bool bold) {
    ui::SayStyle s;
    s.sfont = printFont();
    s.gr = ui::sysAlt();
    if (bold) s.cType = "B";
    return ui::GSayWidth(Value(text), s);
}

// A separator: a filled bar two page units wide down column `col`.
void separator(double r0, double r1, double col) { ui::XBox(r0, col, r1, col + 2 / ui::sysLarg(), 1, true); }

// What did not fit on the labels of the running print, told at its end.
std::vector<std::string>& overflows() {
    // The list outlives a print, so etich_stampa has to empty it before the first label.
    static std::vector<std::string> list;
    return list;
}
void overflow(int label, const std::string& what) {
    const std::string line = "Nr. " + std::to_string(label) + ": " + what;
    // The same finding on the same label is kept once: two names too long on label 7 give a single
    // line.
    if (std::find(overflows().begin(), overflows().end(), line) == overflows().end()) overflows().push_back(line);
}
// The number for messages raised in etich_naz, which receives none itself; printRow sets it before
// drawing each label.
int& currentLabel() {
    static int n = 0;
    return n;
}

// One composition block: the heading, then every component on rows of its
// own, the percentage (when not zero) ending at column 37.
void compositionBlock(PrintCursor& at, const char* heading, const std::vector<Component>& parts, int type) {
    // The heading is looked up like a material, so it prints in the label's languages, and not at
    // all when KS_ETI_M lacks it.
    etich_naz(at, heading, kCMax, type);
    for (const Component& c : parts) {
        if (c.percent != 0) {
            // The row advances before each component, so on return the cursor stands on the last
            // row used. mainPage relies on that to place the next block and to test the bottom.
            say(at.row + 1, 37, base::Str(c.percent, 3, 0) + "% ", 1, 1, true);
            // This column is also where etich_naz starts wrapped rows, so they line up under the
            // first name and not under the percentage.
            at = {at.row + 1, 38};
        } else {
            at = {at.row + 1, 32};
        }
        etich_naz(at, c.material, kCMax, type);
    }
}

// A job row copied out of KS_ETI_R, so that drawing may select and move tables freely. readRow
// fills the texts by position: their order here must match its list.
struct Row {
    std::string mod, tag, group, comp, inserts, lining, fur, descr, x1;
    int qta = 0, progress = 0;
};

Row readRow(const table::WorkArea& r) {
    Row out{raw(r, "MOD"),   raw(r, "TAG"),   raw(r, "ETI_G"),  raw(r, "ETI_C"), raw(r, "ETI_I"),
            raw(r, "ETI_F"), raw(r, "ETI_P"), raw(r, "ETI_D1"), raw(r, "X1")};
    out.qta = static_cast<int>(num(r, "QTA"));
    out.progress = static_cast<int>(num(r, "PROGRESS"));
    return out;
}

// A code of three dashes counts as no lining, just like a blank one.
bool hasLining(const std::string& code) {
    const std::string t = base::Trim(code);
    return !t.empty() && t != "---";
}

// Draws on the page that is already open; the fur and descriptive pages open their own. Fabric and
// inserts both live in KS_ETI_C, so the fabric's fields are read and its block drawn before the
// inserts are looked up, which moves `c`.
void mainPage(const Row& row, const std::vector<NationSizes>& grid, int type, int n, const std::string& line) {
    table::WorkArea& g = seekCode("KS_ETI_G", row.group);
    const std::string madeIn = raw(g, "MADE_IN"), madeBy = raw(g, "MADE_BY"), madeEtc = raw(g, "MADE_ETC");
    table::WorkArea& c = seekCode("KS_ETI_C", row.comp);
    const std::string symbols = raw(c, "SIMBOLI");
    const std::vector<Component> fabric = components(c);
    say(1, 18.5, base::Trim(madeIn), 0, 1, false);
    say(2, 18.5, base::Trim(madeBy), 0, 1, false);
    say(3, 18.5, base::Trim(madeEtc), 0, 1, false);
    // The row's size is sought among the Italian ones, and the same step is then read for each
    // nation: step 2 shows T03 in each column.
    const int step = sizeStep(grid, row.tag);
    const std::string figures = shell::sysText("sys_font");
    for (std::size_t k = 0; k < grid.size(); ++k) {
        // Columns are centred at 9, 13.5, 18, 22.5 and 27. A sixth lands at 31.5 and passes the
        // separator at 30.8; it is reported but still drawn.
        const double col = 4.5 + 4.5 * static_cast<double>(k + 1);
        if (col + 2 > 30.8) overflow(n, "le taglie superano il bordo dell'etichetta");
        say(4.5, col, grid[k].label, 0, 1, true, figures);
        say(6.0, col, base::Trim(step < 0 ? grid[k].code : grid[k].sizes[static_cast<std::size_t>(step)]), 0, 1.8,
            true);
    }
    // Text rows count down from the top while picture positions count up from the bottom, hence
    // maxRow - 7.5. Picture 0 starts at column 7, picture 1 at 11.5.
    const double maxRow = ui::prnMaxRow(), larg = ui::sysLarg(), alt = ui::sysAlt();
    for (const auto& [k, picture] : symbolPictures(symbols))
        drawDataPicture(picture, (2.5 + 4.5 * static_cast<double>(k + 1)) * larg, (maxRow - 7.5) * alt);
    const std::vector<std::string> wash = washingTexts(symbols);
    for (std::size_t i = 0; i < wash.size(); ++i) say(9.5 + static_cast<double>(i), 18.5, wash[i], 0, 1, true);
    say(12.5, 6.5, line, -1, 1, true);
    const std::string drp = variableText("cDrp_ext", 0);
    // With drop "8X", MOD "M12", cDispo "45" and cAnno "24" this reads "8/M12/45-24/" and then the
    // registration number.
    say(13.5, 18.5,
        drp.substr(0, 1) + "/" + row.mod + "/" + variableText("cDispo", 0) + "-" + variableText("cAnno", 0) + "/" +
            textileRegistration(),
        0, 0.9, true);
    say(14.5, 18.5, "Keep away from fire", 0, 1, true);
    say(15.5, 18.5, base::utf8ToCp858("Tenir éloigné du feu"), 0, 1, true);
    separator(0, 15, 30.8);

    PrintCursor at{1, 32};
    // A share stored without its material has no line to print, a code on no
    // file no lines at all: told.
    const auto block = [&](table::WorkArea& w, const char* heading, const std::vector<Component>& parts,
                           const std::string& code) {
        // seekCode leaves the table at its end for an unknown code, so the block must run while
        // `w` still stands where `parts` was read.
        if (w.eof() && !base::Trim(code).empty())
            overflow(n, "composizione " + base::Trim(code) + " non in archivio: nessuna riga stampata");
        else if (shareWithoutMaterial(w))
            overflow(n, "composizione " + base::Trim(raw(w, "COD")) + " con percentuale senza materiale");
        compositionBlock(at, heading, parts, type);
    };
    block(c, kFabricHeading, fabric, row.comp);
    if (!base::Trim(row.inserts).empty()) {
        table::WorkArea& ins = seekCode("KS_ETI_C", row.inserts);
        at = {at.row + 1, 32};
        block(ins, kInsertsHeading, components(ins), row.inserts);
    }
    if (hasLining(row.lining)) {
        table::WorkArea& f = seekCode("KS_ETI_F", row.lining);
        at = {at.row + 1, 32};
        block(f, kLiningHeading, components(f), row.lining);
    }
    const std::vector<std::string> bottom =
        bottomLines(variableText("cNote1", 0), variableText("cNote2", 0), !base::Trim(row.x1).empty());
    // The lines are stacked upwards from row 15.5, so four of them start at 12.5. A composition
    // ending on row 13 then covers them, one ending on row 12 does not.
    const double first = kLabelBottom - static_cast<double>(bottom.size()) + 1;
    if (at.row > kLabelBottom) overflow(n, "la composizione supera il fondo dell'etichetta");
    else if (!bottom.empty() && at.row >= first) overflow(n, "la composizione copre le note");
    for (std::size_t i = 0; i < bottom.size(); ++i) say(first + static_cast<double>(i), 32, bottom[i], -1, 1, false);
}

struct Fur {
    std::string cod, it, en, tech, typeIt, typeEn, originIt, originEn, symbols;
};

// Two copies side by side, Italian centred on column 21 and English on 59. The same distance of 38
// columns is repeated in the picture offset below, so change them together.
void furPage(const Fur& f, int n) {
    print::NewPage();
    const std::string number = "Nr. " + base::Alltrim(base::Str(n, 4, 0)) + " --  " + f.cod;
    const std::string tech = "(" + base::Trim(f.tech) + ")";
    const std::array<std::array<std::string, 2>, 10> lines{{
        {"Guarnizione Pelliccia:", "Fur trimmings:"},
        {base::Trim(f.it), base::Trim(f.en)},
        {tech, tech},
        {base::Trim(f.typeIt), base::Trim(f.typeEn)},
        {"Origine: " + base::Trim(f.originIt), "fur origin: " + base::Trim(f.originEn)},
        {"Per la pulitura rivolgersi", "For cleaning, contact a"},
        {"ad un centro specializzato.", "specialized fur expert."},
        {"Etichettatura conforme a", "Labeling in compliance with"},
        {"UNI 11007", "UNI 11007"},
        {number, number},
    }};
    // One row for each entry of `lines`; the two arrays must keep the same length and order, and
    // so must the bold indexes 1 and 9.
    const std::array<double, 10> rows{2, 3, 4, 5, 6, 8, 9, 13, 14, 15.5};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool bold = i == 1 || i == 9;
        say(rows[i], 21, lines[i][0], 0, 1, bold);
        say(rows[i], 59, lines[i][1], 0, 1, bold);
    }
    separator(1, 16, 40);
    const double maxRow = ui::prnMaxRow(), larg = ui::sysLarg(), alt = ui::sysAlt();
    for (int copy = 0; copy < 2; ++copy)
        for (const auto& [k, picture] : symbolPictures(f.symbols))
            drawDataPicture(picture, (6 + 38 * copy + 4.5 * static_cast<double>(k + 1)) * larg, (maxRow - 11) * alt);
}

// The descriptive page; false (nothing drawn) when the code is not on file.
void descriptivePage(const std::string& code, const std::string& line) {
    ui::GSelect("KS_ETI_D");
    table::WorkArea& d = *table::current();
    // Leaving before NewPage keeps an unknown code from producing an empty page.
    if (!ui::GSeek(Value(code), false, 1)) return;
    std::array<std::string, 13> ita, eng;
    for (int k = 1; k <= 13; ++k) {
        // The fields run from ITA01 to ITA13 and ENG01 to ENG13, with a leading zero below 10.
        const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        ita[static_cast<std::size_t>(k - 1)] = raw(d, ("ITA" + n).c_str());
        eng[static_cast<std::size_t>(k - 1)] = raw(d, ("ENG" + n).c_str());
    }
    print::NewPage();
    for (std::size_t k = 0; k < 13; ++k) {
        say(static_cast<double>(k + 1), 7.5, ita[k], -1, 1, false);
        say(static_cast<double>(k + 1), 52, eng[k], -1, 1, false);
    }
    say(14.5, 7.5, line, -1, 1, true);
    separator(1, 15, 50);
    say(14.5, 52, line, -1, 1, true);
}

// The braces fill Fur by position, so this list and the members of the struct must change
// together.
Fur readFur(const std::string& code) {
    table::WorkArea& p = seekCode("KS_ETI_P", code);
    return {raw(p, "COD"),      raw(p, "DESCRIZ"),  raw(p, "DESCR_E"),  raw(p, "DESCR_L"), raw(p, "T_PELO_I"),
            raw(p, "T_PELO_E"), raw(p, "ORIGIN_I"), raw(p, "ORIGIN_E"), raw(p, "SIMBOLI")};
}

// The labels of one job row, from the highest number down.
void printRow(const Row& row, const std::vector<NationSizes>& grid, int& counter) {
    // What the labels of the row share is read once and copied into strings, because mainPage
    // seeks in these tables again for each label.
    table::WorkArea& g = seekCode("KS_ETI_G", row.group);
    const int type = labelType(raw(g, "COD_LING"));
    const std::string groupLabel = raw(g, "ETICHETTA"), fornEt = raw(g, "FORN_ET");
    table::WorkArea& c = seekCode("KS_ETI_C", row.comp);
    const std::string supplier = supplierLabel(fornEt, raw(c, "ETI1_FORN"), raw(c, "ETI2_FORN"));
    const std::string fabric = raw(c, "TES_COD");
    const Fur fur = readFur(row.fur);
    const bool withFur = !base::Trim(row.fur).empty();
    // PROGRESS 10 with QTA 3 gives 12, 11, 10; with QTA 0 the loop does not run.
    for (int n = row.progress + row.qta - 1; n >= row.progress; --n) {
        currentLabel() = n;
        const std::string line = numberLine(groupLabel, supplier, n, fabric);
        mainPage(row, grid, type, n, line);
        if (withFur) furPage(fur, n);
        if (type == 3) {
            // etich_Asia_st expects the lining table on this row's lining. mainPage does not seek
            // it for a blank or dashed code, so an earlier row's record could still be current
            // without this line.
            seekCode("KS_ETI_F", row.lining);
            ui::GSelect("KS_ETI_R");
            etich_Asia_st(n);
        }
        if (!base::Trim(row.descr).empty()) descriptivePage(row.descr, line);
        ui::GSelect("KS_ETI_R");
        // Opens the page for the next label's mainPage. The counter runs across all rows: with 5
        // labels, four pages are opened here and none follows the last.
        if (--counter > 0) print::NewPage();
    }
}

} // namespace

std::vector<std::string> washingTexts(const std::string& symbols) {
    // An empty code counts as a blank at both ends and so reaches the machine-wash case.
    const char first = symbols.empty() ? ' ' : symbols.front();
    const char last = symbols.empty() ? ' ' : symbols.back();
    // `M` is tested first and wins whatever the last character is. After that "0..5" means dry
    // cleaning only, "5..0" none, and "5..5" machine wash.
    if (first == 'M') return {"HAND Wash", base::utf8ToCp858("Handwäsche"), "lavage a' la main"};
    if (first == '0' && last != '0') return {"Dry Clean ONLY", "NUR CHEMISCH reinigen", "Nettoyage a'sec"};
    if (first != '0' && last == '0') return {"DO NOT Dry Clean", "NICHT CHEMISCH reinigen", "NE PAS Nettoyage a'sec"};
    if (first != '0' && last != '0')
        return {"Machine Wash", base::utf8ToCp858("In Waschmaschine wäschen"), "Laver a la Machine"};
    return {};
}

std::string numberLine(const std::string& groupLabel, const std::string& supplier, int number,
                       const std::string& fabric) {
    // Group "AB", supplier "X12", number 7 and fabric "F9" give "AB   X12  Nr. 7  Art. F9"; the
    // padding keeps the supplier in place for short group labels.
    std::string out =
        base::Padr(groupLabel, 4) + " " + supplier + "  Nr. " + base::Alltrim(base::Str(number, 4, 0)) + "  ";
    if (!base::Trim(fabric).empty()) out += "Art. " + fabric;
    return out;
}

std::vector<NationSizes> sizeGrid(char drop) {
    std::vector<NationSizes> grid;
    if (!ui::GSelect("KS_TAG")) return grid;
    table::WorkArea& t = *table::current();
    const auto nations = siteNations();
    // The scan runs in record order with no index active; the order found here is put back after
    // the loop.
    const int order = t.order();
    t.setOrder(0);
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (raw(t, "DROP").substr(0, 1) != std::string(1, drop)) continue;
        NationSizes e;
        e.code = raw(t, "NAZ");
        e.label = base::Trim(e.code);
        for (const auto& [code, label] : nations)
            if (code == e.code) {
                e.label = base::Trim(label.substr(0, 4));
                break;
            }
        for (std::size_t k = 0; k < 12; ++k) {
            // k counts from 0 and the fields from 1: k 0 reads T01, k 9 reads T10.
            const std::string f = "T" + std::string(k < 9 ? "0" : "") + std::to_string(k + 1);
            e.sizes[k] = raw(t, f.c_str());
        }
        grid.push_back(std::move(e));
    }
    t.setOrder(order);
    // sizeStep looks at the first entry only, so IT has to lead. The partition is stable: FR, IT,
    // DE becomes IT, FR, DE.
    std::stable_partition(grid.begin(), grid.end(), [](const NationSizes& e) { return e.code == "IT"; });
    return grid;
}

int sizeStep(const std::vector<NationSizes>& grid, const std::string& tag) {
    if (grid.empty() || grid.front().code != "IT") return -1;
    // Texts are compared without trimming here, and the first match wins when a size occurs twice.
    for (std::size_t k = 0; k < 12; ++k)
        if (grid.front().sizes[k] == tag) return static_cast<int>(k);
    return -1;
}

std::vector<std::string> bottomLines(const std::string& note1, const std::string& note2, bool animal) {
    std::vector<std::string> out;
    // A second note prints only behind a first one; alone it is left out.
    if (!base::Trim(note1).empty())
        out.push_back(base::Trim(note1) + (base::Trim(note2).empty() ? "" : " " + base::Trim(note2)));
    if (animal) {
        // One running sentence cut into three entries. mainPage places the block by the number of
        // entries, so adding one moves the start up a row.
        out.push_back("Contiene parti non tessili di origine animale / Contains non-textile parts ");
        out.push_back("of animal origin / Contient des parties non textiles d'origine animale /");
        out.push_back(base::utf8ToCp858("Enthält nichttextile Teile tierischem Ursprungs"));
    }
    return out;
}

std::string textileRegistration() { return shell::ReadIni("KS_ETICH", "reg.tess"); }

std::optional<window::Bitmap> loadDataPicture(const std::string& name) {
    const auto path = base::resolveDataPath(name);
    std::error_code ec;
    // A name that leads to no plain file ends here, before the bitmap loader is tried.
    if (!path || !base::isPlainFile(*path)) return std::nullopt;
    return window::Bitmap::load(path->string());
}

void drawPicture(const window::Bitmap& bmp, double x, double y) {
    window::PresSpace* page = ui::sysOPS();
    if (!page) return;
    page->bitmap(bmp, window::Rect{x, y, static_cast<double>(bmp.size().w), static_cast<double>(bmp.size().h)},
                 window::BitmapFit::Natural);
}

void drawDataPicture(const std::string& name, double x, double y) {
    // Tested before loading, so that no file is read when there is no open print.
    if (!ui::sysOPS()) return;
    if (const std::optional<window::Bitmap> bmp = loadDataPicture(name)) drawPicture(*bmp, x, y);
}

void labelSay(double row, double col, const std::string& text, int justy, double height, bool bold,
              const std::string& font) {
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = font.empty() ? printFont() : font;
    // `height` multiplies the cell height, as with the 1.8 of the sizes; row and column stay in
    // plain cells.
    s.gr = height * ui::sysAlt();
    if (bold) s.cType = "B";
    ui::GSay(row, col, Value(text), s);
}

void etich_naz(PrintCursor& at, const std::string& code, double cMax, int type) {
    table::WorkArea* cur = table::current();
    // The caller's selection is remembered by alias and restored on both ways out, so drawing a
    // name does not disturb it.
    const std::string alias = cur ? cur->alias() : std::string();
    const double start = at.col, larg = ui::sysLarg();
    // The order of these tests matters: the last one searches the current table, which is KS_ETI_M
    // only once GSelect has succeeded.
    if (!ui::GSelect("KS_ETI_M") || base::Trim(code).empty() || !seekMaterial(*table::current(), code)) {
        if (!alias.empty()) table::select(alias);
        return;
    }
    table::WorkArea& m = *table::current();
    const std::string trimmed = base::Trim(code);
    // The Italian name is made from the code itself, not from a field: "LANA" prints as "Lana".
    const std::string italian = trimmed.substr(0, 1) + base::Lower(trimmed.substr(1));
    // Moves on to a whole column past the text. With larg 10, column 32 and width 47, 367 / 10
    // floors to 36 and gives 37; an exact fit gains a full column, so texts do not touch.
    auto nextCol = [larg](double col, double width) { return std::floor((col * larg + width) / larg) + 1; };
    say(at.row, at.col, italian, -1, 1, true);
    at.col = nextCol(at.col, widthOf(italian, true));
    // The Italian name is not wrapped, only reported when it runs past the limit.
    if (at.col > cMax) overflow(currentLabel(), "un nome di materiale supera la riga");
    for (char d : languageSet(type)) {
        if (d < '1' || d > '9') continue;
        // The digit picks the field by position: `1` reads field 3, `9` field 11. Moving columns
        // in KS_ETI_M would change the languages printed.
        const Value v = m.fieldGet(d - '0' + 2);
        const std::string name = v.isText() ? base::Trim(v.text()) : std::string();
        if (name.empty()) continue;
        std::string text = "/" + name;
        // The first measurement includes the slash. After a wrap the slash is dropped and the
        // width taken again; a name too long even for a fresh row is drawn all the same and
        // reported.
        if (nextCol(at.col, widthOf(text, false)) > cMax) {
            at = {at.row + 1, start};
            text = name;
            if (nextCol(at.col, widthOf(text, false)) > cMax)
                overflow(currentLabel(), "un nome di materiale supera la riga");
        }
        say(at.row, at.col, text, -1, 1, false);
        at.col = nextCol(at.col, widthOf(text, false));
    }
    if (!alias.empty()) table::select(alias);
}

bool etich_stampa() {
    macro::RunningProgram program("etich_stampa");
    const std::string drp = variableText("cDrp_ext", 0);
    const std::vector<NationSizes> grid = sizeGrid(drp.empty() ? ' ' : drp[0]);
    ui::GSelect("KS_ETI_R");
    // etich_r_calc keeps this as the sum of QTA. printRow counts it down to recognise the last
    // label, so it must agree with the rows.
    const Value* usedV = macro::findVariable("nEtichUsed");
    int counter = usedV && usedV->isNumber() ? static_cast<int>(usedV->number()) : 0;
    if (counter <= 0) {
        ui::Msg("Stampa Etichette", "Non c'e' nulla da stampare!", "K", "X");
        return false;
    }
    if (!print::Stampa_ON(std::string("Stampa Etichette"))) return false;
    overflows().clear();
    std::vector<Row> rows;
    ui::GSelect("KS_ETI_R");
    table::WorkArea& r = *table::current();
    for (r.goTop(); !r.eof(); r.skip(1)) rows.push_back(readRow(r));
    // A second pass in the same order, so that recs[i] is the record rows[i] was read from.
    std::vector<std::uint32_t> recs;
    for (r.goTop(); !r.eof(); r.skip(1)) recs.push_back(r.recNo());
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping round.
    for (std::size_t i = rows.size(); i-- > 0;) {
        ui::GSelect("KS_ETI_R");
        // The copy in rows[i] is not enough: etich_Asia_st is called with the job table standing
        // on the row.
        table::current()->goTo(recs[i]);
        printRow(rows[i], grid, counter);
    }
    print::Stampa_OFF();
    ui::GSelect("KS_ETI_R");
    table::current()->goTop();
    refreshJobBrowse();
    tellPrintedFile("Stampa Etichette");
    if (!overflows().empty()) {
        std::string text = "Etichette da verificare:";
        // At most 12 findings are listed; with 15, the first 12 appear and the text ends in "...".
        const std::size_t shown = std::min<std::size_t>(overflows().size(), 12);
        for (std::size_t i = 0; i < shown; ++i) text += ";" + overflows()[i];
        if (overflows().size() > shown) text += ";...";
        ui::Msg("Stampa Etichette", text, "K", "!");
    }
    return true;
}

} // namespace labels
