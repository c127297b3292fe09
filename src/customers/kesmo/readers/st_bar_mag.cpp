/*
 * Prints a movement document in two passes: the rows are first folded into one PrintModel per key,
 * then each model is laid out as a block of fixed height. Counting first is what lets each page
 * heading give the number of pages. The customer code copied from the document header decides
 * which of the two counts of a size a garment goes to. The drawing helpers write to the current
 * print, so they run between Stampa_ON and Stampa_OFF, and the totals are placed from the row of
 * the last block.
 */
#include "customers/kesmo/readers/st_bar_mag.hpp"

#include <algorithm>
#include <cmath>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/color.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

// The height of one block in rows. Page capacity and block positions are worked out from it, while
// block() draws its boxes down to R + 4 by itself, so the two have to change together.
constexpr int kBlockRows = 4;

std::string font(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// Draws one piece of a printed row: `justy` 1 ends at `col`, -1 starts there.
// Returns the column where the next piece of the row starts.
double say(double row, double col, const std::string& text, int justy, bool proportional, bool bold = false,
           double height = 0) {
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = font(proportional ? "prn_pFont" : "prn_cFont");
    s.gr = height > 0 ? height : ui::sysAlt();
    if (bold) s.cType = std::string("B");
    ui::GSay(row, col, Value(text), s);
    // Text that ends at `col` lets the next piece start there; text that starts at `col` is
    // measured in its own style and its width turned into columns. Calls can thus be nested, a
    // label inside the call for its value.
    return justy == 1 ? col : col + ui::GSayWidth(Value(text), s) / ui::sysLarg();
}

struct Header {
    std::string codice, ragSoc, tipo, num;
    base::Date data;
};

void heading(const Header& h, int page, int pages) {
    const double maxCol = ui::prnMaxCol();
    ui::XBox(0.5, 0, 4.5, 22, 5, true);
    say(3, say(3, 15, "KESMO", 1, true, false, 3 * ui::sysAlt()), "S.p.a.", -1, true);
    ui::XBox(0.5, 22, 4.5, maxCol - 20, 1);
    double c = say(2, 31, "CLIENTE:", 1, true, true);
    c = say(2, c, h.codice, -1, false);
    // The name is padded or cut to a width that depends on the paper, so that a long one does not
    // run on into the box at the right.
    say(2, c, base::Padr(h.ragSoc, static_cast<int>(maxCol) - 42), -1, true);
    ui::XBox(0.5, maxCol - 20, 4.5, maxCol, 1);
    // The year is "20" and the last two characters of the season, so a season ending in 24 prints
    // as 2024.
    say(2, say(2, maxCol - 10, "ANNO:", 1, true, true), "20" + base::Right(currentSeason(), 2), -1, false);
    say(3, say(3, maxCol - 10, h.tipo + ":", 1, true, true), base::NumberText(base::Val(h.num)), -1, false);
    say(4, say(4, maxCol - 10, "Pag.", 1, true, true), std::to_string(page) + "/" + std::to_string(pages), -1, true);
}

void block(const PrintModel& m, double R) {
    const double maxCol = ui::prnMaxCol();
    ui::XBox(R, 0, R + 4, 22, 1);
    say(R + 1.5, 5, "Drop:", 1, true);
    say(R + 1.5, 6, m.key.substr(0, 1), -1, false);
    say(R + 2.5, 5, "Mod:", 1, true);
    // The key is cut by position: character 0 is the drop, 1 to 13 the part of the article that is
    // shown, the last 20 the accessory code. This holds because printModels joins the fields as
    // stored, blanks included; trimmed fields would shift the pieces.
    say(R + 2.5, 6, base::Transform(Value(m.key.substr(1, 13)), "@R XXXXXXX-XXXX-XX"), -1, false);
    say(R + 3.5, 5, "Acc:", 1, true);
    say(R + 3.5, 6, base::Transform(Value(base::Right(m.key, 20)), "@R XXXXXXX-XXXX-XX"), -1, false);
    ui::XBox(R, 22, R + 4, maxCol - 14, 1);
    window::PresSpace* ps = ui::sysOPS();
    for (std::size_t j = 1; j <= m.sizes.size(); ++j) {
        const PrintModel::Size& s = m.sizes[j - 1];
        // Sizes stand 4 columns apart, counted from 1: the first box spans columns 22.5 to 25.5,
        // the second 26.5 to 29.5.
        const double C = 4.0 * static_cast<double>(j);
        ui::XBox(R, 18.5 + C, R + 1.5, 21.5 + C, 1);
        say(R + 1, 19 + C, s.code, -1, false);
        // The Z in the picture leaves a zero blank, so a size with garments on one side shows a
        // single number.
        say(R + 2.5, 21 + C, base::Transform(Value(static_cast<double>(s.customer)), "@Z 999"), 1, false);
        say(R + 3.5, 21 + C, base::Transform(Value(static_cast<double>(s.others)), "@Z 999"), 1, false);
        if (s.others > 0 && ps) {
            // st_bar_mag has redefined colour 19 as black before the first block. The star marks
            // sizes that hold garments of other customers, and the colours are set to 16 and 17
            // again before anything else is drawn.
            ps->setColor(window::Color::index(19), window::Color::index(19));
            ui::XBox(R + 2.5, 21 + C, R + 3.5, 22 + C, 1, true);
            ps->setColor(window::Color::index(16), window::Color::index(17));
            ui::SayStyle star{.clr = 0.0, .justy = -1, .sfont = font("prn_pFont"), .gr = ui::sysAlt(),
                              .cType = std::string("B")};
            ui::GSay(R + 3.5, 21 + C, Value(std::string("*")), star);
        }
    }
    ui::XBox(R, maxCol - 14, R + 4, maxCol, 1);
    say(R + 2, say(R + 2, maxCol - 8, "Totale:", 1, true), base::Str(m.count, 5), -1, false);
}

void totals(const Header& h, double R, int total) {
    const double maxCol = ui::prnMaxCol();
    // R is the top row of the last block, which ends at R + 4, so the totals box begins half a row
    // below it.
    ui::XBox(R + 4.5, maxCol - 28, R + 6.5, maxCol, 2, true);
    say(R + 5, 20, h.tipo + "del " + base::Dtoc(h.data), 1, true);
    say(R + 6, 20, "Stampato il " + base::Dtoc(ui::sysData()), 1, true);
    say(R + 6, say(R + 6, maxCol - 8, "TOTALE GENERALE:", 1, true, true), base::Str(total, 5), -1, false, true);
}

} // namespace

std::vector<PrintModel> printModels(const std::string& codice) {
    std::vector<PrintModel> models;
    // Works on whatever area is current, so the caller selects the rows first; the walk leaves
    // that area at its end.
    table::WorkArea& rows = *table::current();
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        const std::string key = raw(rows, "DROP") + raw(rows, "COD_ART") + raw(rows, "COD_ACC");
        auto m = std::find_if(models.begin(), models.end(), [&](const PrintModel& x) { return x.key == key; });
        // The iterator is taken from insert because adding to the vector can move its elements.
        // Two garments of the customer and one of another in the same model and size give customer
        // 2, others 1 and a model count of 3.
        if (m == models.end()) m = models.insert(models.end(), PrintModel{key, {}, 0});
        const std::string size = raw(rows, "TAGLIA");
        auto s = std::find_if(m->sizes.begin(), m->sizes.end(), [&](const PrintModel::Size& x) { return x.code == size; });
        if (s == m->sizes.end()) s = m->sizes.insert(m->sizes.end(), PrintModel::Size{size, 0, 0});
        (raw(rows, "CODICE") == codice ? s->customer : s->others) += 1;
        m->count += 1;
    }
    std::sort(models.begin(), models.end(), [](const PrintModel& a, const PrintModel& b) { return a.key < b.key; });
    for (PrintModel& m : models)
        std::sort(m.sizes.begin(), m.sizes.end(),
                  [](const PrintModel::Size& a, const PrintModel::Size& b) { return a.code < b.code; });
    return models;
}

bool st_bar_mag() {
    table::KeepArea keep;
    if (!ui::GSelect(kDocRows)) return false;
    table::WorkArea& rows = *table::current();
    keep.position(rows);
    rows.goTop();
    // An empty document is told before Stampa_ON, so that no print is started for it.
    if (rows.eof()) {
        ui::Msg("Stampa Movimenti", "Lista vuota.", "K", "X");
        return false;
    }
    Header h;
    if (const table::WorkArea* t = table::area(kDocHeaders)) {
        h.codice = raw(*t, "CODICE");
        h.ragSoc = raw(*t, "RAG_SOC");
        h.tipo = raw(*t, "MOV_TIPO");
        h.num = raw(*t, "MOV_NUM");
        const Value d = t->fieldGet("DATA");
        h.data = d.isDate() ? d.date() : base::Date();
    }
    if (!print::Stampa_ON()) return false;
    if (window::PresSpace* ps = ui::sysOPS()) ps->setColorIndex(19, window::Rgb{0, 0, 0});
    // printModels reads the current area, so the rows are selected once more after the print has
    // been started.
    ui::GSelect(kDocRows);
    const std::vector<PrintModel> models = printModels(h.codice);
    // With 67 rows, (67 - 7) / 4 gives 15 blocks a page, and 31 models need (31 + 14) / 15 = 3
    // pages. The lower limit of 1 keeps a very short page from causing a division by zero.
    const int perPage = std::max(1, (ui::prnMaxRow() - 7) / kBlockRows);
    const int n = static_cast<int>(models.size());
    const int pages = (n + perPage - 1) / perPage;
    int page = 0, total = 0;
    double R = 5;
    for (int k = 1; k <= n; ++k) {
        // At 15 blocks a page, models 1, 16 and 31 open a page. With one block a page the
        // remainder is 0 for each k, hence the separate test.
        if (page == 0 || k % perPage == 1 || perPage == 1) {
            if (page > 0) print::NewPage();
            ++page;
            heading(h, page, pages);
        }
        // Model 17 at 15 a page is the second block of its page: (16 % 15) * 4 + 5 = row 9.
        R = ((k - 1) % perPage) * kBlockRows + 5;
        block(models[static_cast<std::size_t>(k - 1)], R);
        total += models[static_cast<std::size_t>(k - 1)].count;
    }
    totals(h, R, total);
    print::Stampa_OFF();
    return true;
}

} // namespace kesmo::readers
