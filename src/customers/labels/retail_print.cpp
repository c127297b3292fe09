/*
 * Prints the labels of the job list, one print document per job row. nv_etich_stampa walks
 * NV_ETI_R and hands a copy of each row to printRow, which may ask the clerk, gathers the
 * article's data and draws an optional cover and one page per label. Titles, fonts and switches
 * come from macro variables, so the job's variables must be in place. The helpers select other
 * tables for their lookups, so the job table has to be selected again after them.
 */
#include "customers/labels/retail_print.hpp"

#include <optional>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/labels/care_symbols.hpp"
#include "customers/labels/job_screen.hpp"
#include "customers/labels/label_codes.hpp"
#include "customers/labels/production_print.hpp"
#include "customers/labels/size_scales.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_job.hpp"
#include "ui/frames.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace labels {

using base::Value;
using kesmo::haberdashery::raw;
using kesmo::haberdashery::variableText;

namespace {

constexpr const char* kTitle = "Stampa Etichette";
constexpr const char* kJob = "NV_ETI_R";
constexpr double kLeft = 7;   // the left panel's anchor column
constexpr double kRight = 36; // the right panel's
// The column around which the left panel's titles, sizes and washing lines are centred.
constexpr double kMiddle = 19;

// Picks one of two font names kept in macro variables, prn_pFont or prn_cFont; say looks the name
// up at each call.
enum class Font { Proportional, Fixed };

// In the calls below `justy` 0 goes with text centred on the column, 1 with text ending there and
// -1 with text starting there.
void say(double row, double col, const std::string& text, int justy, double height, bool bold, Font font) {
    labelSay(row, col, text, justy, height, bold,
             base::Trim(variableText(font == Font::Fixed ? "prn_cFont" : "prn_pFont", 0)));
}

double num(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

// Seeks `key` on tag 1 of `alias` (the season's scope in front) without soft
// seek; the table stands on its end, whose fields read blank, when it is not
// there.
table::WorkArea& seekKey(const char* alias, const std::string& key) {
    ui::GSelect(alias);
    table::WorkArea& w = *table::current();
    if (!ui::GSeek(Value(key), false, 1)) w.goTo(w.recCount() + 1);
    return w;
}

// A copy of the job row's fields, so that lookups and printing can move between tables without
// losing it.
struct JobRow {
    std::string mod, comp, lining, scale, tag;
    int qta = 0;
};

struct Slot {
    double percent = 0;
    std::string material;
};

// Everything the label needs from the three lookup tables, gathered once per job row and used for
// all its copies.
struct Article {
    std::string ownSymbols, combined;
    std::vector<Slot> fabric; // the slots with a material
    bool lining = false;
    std::vector<Slot> liningSlots; // the slots with a percentage
    bool animal = false;
};

// Reads composition, lining and detail in turn. A key that is not found yields blank fields, and
// so an article without those slots or symbols, not an error.
Article readArticle(const JobRow& r) {
    Article a;
    table::WorkArea& c = seekKey("NV_ETI_C", r.comp);
    a.ownSymbols = raw(c, "SIMBOLI");
    for (int k = 1; k <= 8; ++k) {
        const std::string m = raw(c, ("ETI_M" + std::to_string(k)).c_str());
        // A fabric slot counts when it has a material, even at 0 %, and then prints without a
        // percentage. The lining slots below go by the percentage instead.
        if (!base::Trim(m).empty()) a.fabric.push_back({num(c, ("PRC" + std::to_string(k)).c_str()), m});
    }
    const std::string lc = base::Trim(r.lining);
    // Both a blank code and "---" mean no lining; labelCopy then leaves out the lining block,
    // whatever the slots hold.
    a.lining = !lc.empty() && lc != "---";
    table::WorkArea& f = seekKey("NV_ETI_F", r.lining);
    const std::string liningSymbols = raw(f, "SIMBOLI");
    for (int k = 1; k <= 2; ++k) {
        const double p = num(f, ("PRC" + std::to_string(k)).c_str());
        if (p != 0) a.liningSlots.push_back({p, raw(f, ("ETI_M" + std::to_string(k)).c_str())});
    }
    table::WorkArea& d = seekKey("NV_ETI_D", r.mod + r.comp);
    a.animal = !base::Trim(raw(d, "XANIM")).empty();
    a.combined = combineSymbols(a.ownSymbols, liningSymbols);
    // seekKey left NV_ETI_D selected.
    ui::GSelect(kJob);
    return a;
}

// Turns a row counted from the top into a height counted from the bottom: with 20 rows of 10
// units, row 2 lies at 10 x (20 - 2) = 180.
double rowY(double r) { return ui::sysAlt() * (ui::prnMaxRow() - r); }

void cover(const JobRow& r) {
    ui::XBox(2, 7, 14, 110, 5, false);
    say(6, 52, r.mod + r.comp, 0, 3, false, Font::Fixed);
    say(10, 52, "Tg. " + r.tag, 0, 4, false, Font::Fixed);
    say(13, 52, "N. " + base::Str(r.qta, 4, 0) + " etichette", 0, 1.5, false, Font::Proportional);
}

// The slot's percentage (when not 0) and its material's name picture;
// `row` moves on to the slot's row (one more after a name picture 48
// pixels high).
void slotLine(double& row, const Slot& s) {
    row += 1;
    // Without a percentage the name starts at the panel's edge, column 36; with one it starts at
    // 41, where the percentage ends.
    double col = kRight;
    if (s.percent != 0) {
        say(row, 41, base::Str(s.percent, 3, 0) + "% ", 1, 1, true, Font::Proportional);
        col = 41;
    }
    ui::GSelect("KS_ETI_M");
    table::WorkArea& m = *table::current();
    if (!base::Trim(s.material).empty() && seekMaterial(m, s.material)) {
        const std::string bmp = base::Trim(raw(m, "BMP"));
        // With no picture name, or no picture loaded, nothing is drawn, but the slot keeps its
        // row.
        if (!bmp.empty())
            if (const std::optional<window::Bitmap> pic = loadDataPicture(".\\NVR\\SYMBOL\\TEX\\M-" + bmp + ".PNG")) {
                // Coming in with row 2, the percentage stands on row 3 and a normal picture is
                // drawn at rowY(2) - 7. A picture 48 high moves `row` to 4 and is drawn at rowY(3)
                // - 7, so the next slot starts below it.
                if (pic->size().h == 48) row += 1;
                drawPicture(*pic, ui::sysLarg() * col, rowY(row - 1) - 7);
            }
    }
    ui::GSelect(kJob);
}

// Draws one label: titles, size, care symbols and washing lines on the left, composition on the
// right. It only draws; opening the document and changing pages is printRow's work.
void labelCopy(const JobRow& r, const Article& a, const std::vector<NationSize>& sizes, bool scaled) {
    say(2, kMiddle, base::Trim(variableText("cTitolo1", 0)), 0, 1, true, Font::Proportional);
    say(3, kMiddle, base::Trim(variableText("cTitolo2", 0)), 0, 1.1, false, Font::Proportional);
    say(4, kMiddle, base::Trim(variableText("cTitolo3", 0)), 0, 1.1, false, Font::Proportional);
    if (scaled) {
        const double n = static_cast<double>(sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Spreads the sizes five columns apart around the middle: three stand at 14, 19 and
            // 24, two at 16.5 and 21.5.
            const double col = kMiddle + (static_cast<double>(i) - (n - 1) / 2) * 5;
            say(5, col, sizes[i].nation, 0, 1, true, Font::Fixed);
            say(6.5, col, sizes[i].size, 0, 1.5, true, Font::Fixed);
        }
    } else {
        say(6.2, kMiddle, "Tg. :", 1, 2, false, Font::Proportional);
        say(6.2, kMiddle + 1, r.tag, -1, 2, true, Font::Fixed);
    }
    for (const auto& [k, picture] : symbolPictures(a.combined))
        drawDataPicture(picture, ui::sysLarg() * (kLeft + 4.5 * static_cast<double>(k + 1) - 4), rowY(8.5));
    const std::vector<std::string> wash = retailWashingLines(a.ownSymbols, a.combined);
    // The washing lines take rows 10 and 11 at most; the fire warning stays on 12 and 13 even when
    // there are none.
    for (std::size_t i = 0; i < wash.size(); ++i)
        say(10 + static_cast<double>(i), kMiddle, wash[i], 0, 1, true, Font::Proportional);
    say(12, kMiddle, "KEEP AWAY FROM FIRE", 0, 1, true, Font::Proportional);
    // The source text is UTF-8 and is converted to code page 858 for printing.
    say(13, kMiddle, base::utf8ToCp858("tenir éloigné du feu"), 0, 1, true, Font::Proportional);
    say(14, kMiddle, r.mod + r.comp + " ", 0, 1.2, false, Font::Proportional);

    // 2 / sysLarg() is two drawing units expressed in columns, which makes this box a thin line
    // between the panels.
    ui::XBox(1, 35, 16, 35 - 2 / ui::sysLarg(), 1, true);
    // The running row of the right panel, moved on by slotLine; the first fabric slot lands on row
    // 3.
    double row = 2;
    drawDataPicture(".\\NVR\\SYMBOL\\TEX\\M-TX.PNG", ui::sysLarg() * kRight, rowY(1) - 7);
    for (const Slot& s : a.fabric) slotLine(row, s);
    if (a.lining) {
        // The lining's heading picture takes a row of its own: after fabric ending on row 5 it is
        // drawn for row 6 and the first lining slot follows on 7.
        row += 1;
        drawDataPicture(".\\NVR\\SYMBOL\\TEX\\M-FX.PNG", ui::sysLarg() * kRight, rowY(row - 1) - 7);
        for (const Slot& s : a.liningSlots) slotLine(row, s);
    }
    if (a.animal)
        say(14, kRight,
            "Contiene parti non tessili di origine animale/It contains non-textile parts of animal origin", -1, 1,
            true, Font::Proportional);
}

// Passed skips one row and the run goes on; Stop ends the whole run, leaving rows already printed
// as they are.
enum class Outcome { Printed, Passed, Stop };

Outcome printRow(const JobRow& r) {
    if (variableText("xStConf", 0) == "X") {
        const std::string ask = r.mod + r.comp + " Tg." + r.tag + ";Stampo (" + base::Alltrim(base::Str(r.qta)) +
                                " etichette)?";
        const std::string answer = ui::Msg(kTitle, ask, "SNA", "?");
        if (answer == "N") return Outcome::Passed;
        // Only "S" prints; any answer other than "S" or "N" stops the run.
        if (answer != "S") return Outcome::Stop;
    }
    const Article a = readArticle(r);
    // Done before the printer is opened, so a size that cannot be converted leaves no document
    // begun.
    const std::optional<std::vector<NationSize>> sizes = transcodeSize(r.scale, r.tag);
    if (!sizes) {
        ui::Msg("Transcodifica taglie", "Errore nella taglia/drop.;Transcodifica taglia fallita.", "K", "!");
        return Outcome::Stop;
    }
    if (!print::Stampa_ON(std::string(kTitle), std::nullopt, std::string("default"))) {
        ui::Msg(kTitle, "Stampa annullata");
        return Outcome::Stop;
    }
    const bool withCover = variableText("xStHead", 0) == "X";
    for (int n = 1; n <= r.qta; ++n) {
        // A new page comes only between pages, never after the last: 3 labels with a cover make 4
        // pages and 3 page changes, without it 3 pages and 2 changes.
        if (n == 1 && withCover) {
            cover(r);
            print::NewPage();
        } else if (n > 1) {
            print::NewPage();
        }
        // A row whose scale is not known to sizeScale prints its own size alone instead of the
        // list by nation.
        labelCopy(r, a, *sizes, sizeScale(r.scale) != nullptr);
    }
    print::Stampa_OFF();
    return Outcome::Printed;
}

} // namespace

// Looks at the first and fifth of the combined symbols, where '0' rules out washing and dry
// cleaning respectively: "01234" gives Dry Clean ONLY, "30120" gives DO NOT Dry Clean. With '0' in
// both there are no lines. A missing position reads as a blank, which is not '0'.
std::vector<std::string> retailWashingLines(const std::string& own, const std::string& combined) {
    const char first = combined.empty() ? ' ' : combined.front();
    const char last = combined.size() < 5 ? ' ' : combined[4];
    // Hand wash goes by the composition's own symbols and is tested first, so it wins over what
    // the lining adds.
    if (!own.empty() && own.front() == 'M') return {"Lavaggio a mano", "Hand Wash"};
    if (first == '0' && last != '0') return {"Solo lavaggio a secco", "Dry Clean ONLY"};
    if (first != '0' && last == '0') return {"NON lavare a secco", "DO NOT Dry Clean"};
    if (first != '0' && last != '0') return {"Lavaggio a secco/acqua", "Dry Clean / Wash"};
    return {};
}

bool nv_etich_stampa() {
    macro::RunningProgram program("nv_etich_stampa");
    // Relies on the count kept by nv_etich_r_calc, so that must have run since the last change of
    // the list.
    if (jobNumber("nEtichUsed") == 0) {
        ui::Msg(kTitle, "Non c'e' nulla da stampare!", "K", "X");
        return false;
    }
    ui::GSelect(kJob);
    table::WorkArea& job = *table::current();
    bool printed = false;
    for (job.goTop(); !job.eof(); job.skip(1)) {
        const JobRow r{raw(job, "MOD"), raw(job, "ETINV_C"), raw(job, "ETINV_F"), raw(job, "COD_NUM"),
                       raw(job, "TAG"), static_cast<int>(num(job, "QTA"))};
        if (r.qta <= 0) continue; // a row of no labels opens no empty document
        // printRow may leave another table selected or the job table on another row; the record
        // number brings the loop back before it skips on.
        const std::uint32_t rec = job.recNo();
        const Outcome o = printRow(r);
        ui::GSelect(kJob);
        job.goTo(rec);
        // Stays true once a row was printed, so the file is reported even when a later row stopped
        // the run.
        printed = printed || o == Outcome::Printed;
        if (o == Outcome::Stop) break;
    }
    ui::GSelect(kJob);
    job.goTop();
    refreshJobBrowse();
    // With no printer the labels went to a file of the data folder: the
    // clerk is told which.
    if (printed) tellPrintedFile(kTitle);
    return true;
}

} // namespace labels
