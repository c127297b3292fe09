#include "customers/kesmo/packing/pack_ext_dispo_st.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "customers/kesmo/packing/pack_ext_dispo.hpp"
#include "customers/kesmo/packing/report_page.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "print/print_job.hpp"
#include "ui/frames.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::packing {

bool pack_ext_dispo_st() {
    macro::RunningProgram program("pack_ext_dispo_st");
    const std::vector<std::string> lines = ui::Memo2array(shownMemo(), 90);
    if (lines.empty()) {
        ui::Msg("Stampa", "Non c'e' nulla da stampare!", "K", "X");
        return false;
    }
    if (!print::Stampa_ON(std::string("Stampa Dispo"))) return false;
    const double maxCol = ui::prnMaxCol();
    const double alt = ui::sysAlt();
    const std::string pFont = textSetting("prn_pFont"), cFont = textSetting("prn_cFont");
    const int n = static_cast<int>(lines.size());
    // A page holds the body rows from 4 down to the row above the footer's.
    const int perPage = std::max(1, ui::prnMaxRow() - 5);
    int page = 0;
    const auto head = [&](int firstBody) {
        if (page > 0) print::NewPage();
        ++page;
        const int left = n - firstBody;   // body lines from here to the end
        const double bottom = left <= perPage ? left + 4 : ui::prnMaxRow() - 1;
        ui::XBox(1, 0, std::max(bottom, 3.0), maxCol, 5, false);
        ui::XBox(1, 0, 3, maxCol, 5, true);
        // The title is centred in the memo's own width: centred on the page
        // without its blanks.
        say(2, maxCol / 2, base::Alltrim(lines[0]), 0, pFont, alt, "B");
        say(2, maxCol - 2, "Pag. " + std::to_string(page), 1, pFont, alt);
    };
    if (n < 3) head(2);
    for (int i = 2; i < n; ++i) {
        if ((i - 2) % perPage == 0) head(i);
        say(4 + (i - 2) % perPage, 1, lines[static_cast<std::size_t>(i)], -1, cFont, alt);
    }
    say(ui::prnMaxRow(), 1, "Stampato il " + base::Dtoc(ui::sysData()), -1, pFont, alt * 0.5);
    print::Stampa_OFF();
    return true;
}

} // namespace kesmo::packing
