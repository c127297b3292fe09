/*
 * Prints the report text that the two disposition forms hold in cMemo, without calculating
 * anything again. Each routine fetches the running form through its accessor, splits the memo into
 * lines, opens the print, and at the first line of each page draws the heading and ruling before
 * the text. Once Stampa_ON has succeeded, the routine runs through to Stampa_OFF. The layout
 * relies on the line order that the report builder writes.
 */
#include "customers/kesmo/production/disp_prints.hpp"

#include <algorithm>

#include "customers/kesmo/production/disp_form.hpp"
#include "customers/kesmo/production/fabb_disp.hpp"
#include "customers/kesmo/production/fabb_disp_old.hpp"
#include "customers/kesmo/production/page_draw.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/macro/call_stack.hpp"
#include "print/print_job.hpp"
#include "ui/frames.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;

namespace {

std::string dispText(const DispForm* f) {
    return f && f->xDisp.isText() ? f->xDisp.text() : std::string(4, ' ');
}

// The heading of both: the title, the page of the total and the date.
void heading(const std::string& disp, int page, int pages, double dateHeight, const Fonts& f) {
    const double alt = ui::sysAlt();
    say(1, 1, "Fabbisogno Disposizione n. " + disp, -1, f.p, alt * 1.3, true);
    say(1, ui::prnMaxCol() - 2, "pag. " + base::Str(page, 4, 0) + "/" + std::to_string(pages), 1, f.p, alt);
    say(ui::prnMaxRow(), 1, "stampato il " + base::Dtoc(ui::sysData()), -1, f.p, alt * dateHeight);
}

// Switches to colours 18, 18 for the box alone and sets 16, 17 afterwards, the pair that later
// drawing then uses.
void band(double from, double to) {
    colours(18, 18);
    ui::XBox(from, 0, to, ui::prnMaxCol(), 1, fillOn());
    colours(16, 17);
}

// Returns true so that an empty report counts as handled, while a print that does not open gives
// false.
bool nothing(const char* title) {
    ui::Msg(title, "Nulla da stampare.", "K", "I");
    return true;
}

} // namespace

Value fabb_disp_st() {
    macro::RunningProgram program("fabb_disp_st");
    const RunningDisp* run = runningDisp();
    std::vector<std::string> lines = ui::Memo2array(run ? run->form->cMemo : std::string(), 200);
    const int L = static_cast<int>(lines.size());
    if (L == 0) return Value(nothing("FABB_DISP_ST"));
    if (!print::Stampa_ON()) return Value(false);
    const Fonts f;
    std::vector<int> seps;
    // The first line is a rule of dashes; the second is the column heading, whose bars mark every
    // column edge. Positions are kept 1-based: a bar at index 17 is stored as 18.
    if (L >= 2)
        for (std::size_t i = 0; i < lines[1].size(); ++i)
            if (lines[1][i] == '|') seps.push_back(static_cast<int>(i) + 1);
    // The bars become blanks because XBox draws the vertical lines instead. The positions must be
    // collected before this.
    for (std::size_t i = 1; i < lines.size(); ++i) std::replace(lines[i].begin(), lines[i].end(), '|', ' ');
    // At least one line a page, since P is a divisor below.
    const int P = std::max(1, ui::prnMaxRow() - 6);
    // Rounds up over the L - 1 printed lines, the opening rule being left out: with P 60, L 61
    // gives 1 page and L 62 gives 2.
    const int pages = (L - 1 + P - 1) / P;
    const int M = static_cast<int>(run->req->brands.size());
    // Last line of the table part. dispReport ends with a blank line, the brand title and one line
    // per brand, so 12 lines with 2 brands give T 8.
    const int T = L - M - 2;
    const double alt = ui::sysAlt(), maxCol = ui::prnMaxCol();
    int page = 0;
    for (int i = 2; i <= L; ++i) {
        if ((i - 2) % P == 0) {
            const int first = i;
            if (++page > 1) print::NewPage();
            heading(dispText(run->form), page, pages, 0.75, f);
            const int g = std::min(T, first + P);
            for (int k = first; k <= g; ++k)
                if (k % 2 == 1) band(k - first + 3.2, k - first + 4);
            // A page that holds only lines after the table gets no frame.
            if (g >= first) {
                ui::XBox(3, 0, g - first + 4.5, maxCol, 5, false);
                for (int c : seps) ui::XBox(3, c + 0.5, g - first + 4.5, c + 0.5, 1, false);
            }
        }
        say((i - 2) % P + 4, 1, lines[static_cast<std::size_t>(i - 1)], -1, f.c, alt);
    }
    print::Stampa_OFF();
    return Value(true);
}

Value fabb_disp_st_old() {
    macro::RunningProgram program("fabb_disp_st_old");
    const DispForm* form = runningOldForm();
    const OldDispRequirement* req = runningOldDisp();
    const std::vector<std::string> lines = ui::Memo2array(form ? form->cMemo : std::string(), 100);
    if (lines.empty()) return Value(nothing("FABB_DISP_ST_OLD"));
    if (!print::Stampa_ON()) return Value(false);
    const Fonts f;
    const int P = std::max(1, ui::prnMaxRow() - 6);
    const int n = static_cast<int>(lines.size());
    // There is at least one line here; with P 60, 60 lines give 1 page and 61 give 2.
    const int pages = (n - 1) / P + 1;
    const double alt = ui::sysAlt(), maxCol = ui::prnMaxCol();
    int page = 0;
    for (int i = 1; i <= n; ++i) {
        const int r = (i - 1) % P + 1;
        if (r == 1) {
            if (++page > 1) print::NewPage();
            heading(dispText(form), page, pages, 0.5, f);
            ui::XBox(2.5, 0, 4, maxCol, 1, fillOn());
            say(3.5, 1, "Articolo", -1, f.p, alt);
            say(3.5, 75, "Tot. Capi", -1, f.p, alt);
            // Label positions step by 4 columns: 27, 31, 35 and so on.
            for (std::size_t k = 0; k < req->labels.size(); ++k)
                say(3.5, 4.0 * static_cast<double>(k + 1) + 23, req->labels[k], 1, f.c, alt);
        }
        if (r % 2 == 0) band(r + 3.2, r + 4);
        say(r + 4, 1, lines[static_cast<std::size_t>(i - 1)], -1, f.c, alt);
    }
    print::Stampa_OFF();
    return Value(true);
}

} // namespace kesmo::production
