/*
 * Sums the movements of one season in warehouse "00" per barcode and lists the garments whose sum
 * does not agree with their status. bar_giac_err asks for the season in a loop, stockErrorList
 * reads the tables and builds the text, and stockFitsStatus is the rule that decides what counts
 * as an error. The scope put on the movements is taken off again before the list is returned, so
 * the table is not left narrowed for its next user.
 */
#include "customers/kesmo/repair/bar_giac_err.hpp"

#include <algorithm>
#include <vector>

#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/repair/tool_support.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "stock/movement.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace kesmo::repair {

using base::Value;

namespace {

constexpr const char* kTitle = "BAR_GIAC_ERR";

struct Entry {
    std::string art, barcode, status;
    double stock = 0;
};

std::string line(const Entry& e, bool sameArticle) {
    // Each bracketed place is replaced together with its brackets, so the widths are 13, 12, 3 and
    // 3, and with the three bars a line has 34 characters. An article equal to the one above is
    // printed as 13 blanks.
    static const std::string tmpl = "[" + std::string(11, ' ') + "]|[" + std::string(10, ' ') + "]|[ ]|[ ]";
    const base::Array values{Value(sameArticle ? std::string(13, ' ') : e.art), Value(e.barcode), Value(e.status),
                             Value(e.stock)};
    const base::Array pictures{Value(std::string("@K")), Value(std::string("@K")), Value(std::string("!!!")),
                               Value(std::string("@K 999"))};
    return print::GText(Value(tmpl), Value(values), Value(pictures)) + kCrlf;
}

} // namespace

bool stockFitsStatus(double q, std::string_view s) {
    // The length test is needed because an empty text is found in any string. The three blanks at
    // the end of the first group let a blank status fit a stock of 0.
    const auto within = [&](std::string_view group) { return s.size() == 3 && group.find(s) != std::string_view::npos; };
    if (q == 0) return within("SPE_ANN_OPT_   ");
    if (q == 1) return within("ASS_FAL_APP");
    // A sum such as 2 or -1 fits no status, so the garment is listed whatever its status is.
    return false;
}

std::optional<std::string> stockErrorList(const std::string& stag) {
    table::KeepArea keep;
    table::WorkArea* g = openOn(kGarments, kTagBarcodeAll);
    table::WorkArea* m = openOn("Q_MOVMAG", stock::kMovByWarehouse);
    if (!g || !m) return std::nullopt;
    // The same value serves as top and bottom, which limits the walk to keys that begin with the
    // warehouse and the season padded to 3 characters.
    const std::string scope = "00" + base::Padr(stag, 3);
    m->setScope(Value(scope), Value(scope));
    m->goTop();
    if (m->eof()) {
        m->setScope(std::nullopt, std::nullopt);
        // Nothing at all means that the season has no movements; a season without errors gives a
        // text holding just the heading line.
        return std::nullopt;
    }
    std::vector<Entry> list;
    for (; !m->eof(); m->skip(1)) {
        const std::string num_mag = raw(*m, "NUM_MAG");
        // Progress is shown for movement numbers ending in 00, not for each record, to spare the
        // screen.
        if (base::Right(num_mag, 2) == "00") ui::GSay(4, 1, Value(raw(*m, "ANNOMAG") + "/" + num_mag));
        const std::string barcode = raw(*m, "BARCODE");
        auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.barcode == barcode; });
        if (it == list.end()) {
            // A movement whose barcode is not among the garments is passed over and makes no
            // entry. For the others, article and status are read once, at the barcode's first
            // movement.
            if (!g->seek(Value(barcode), false)) continue;
            list.push_back({raw(*g, "COD_ART"), raw(*g, "BARCODE"), raw(*g, "X_STATUS"), 0});
            it = list.end() - 1;
        }
        // Quantities 1 and -1 add up to 0: a garment at SPE then passes, one at ASS is listed.
        it->stock += num(*m, "QUANTIT");
    }
    m->setScope(std::nullopt, std::nullopt);
    ui::GSay(4, 1, Value(std::string("CHK ERROR           ")));
    std::vector<Entry> errors;
    for (const Entry& e : list) {
        if (stockFitsStatus(e.stock, e.status)) continue;
        errors.push_back(e);
        ui::GSay(4, 1, Value("ERR " + base::Str(static_cast<double>(errors.size()), 9)));
    }
    // line() blanks a repeated article by looking at the entry before it, so equal articles have
    // to stand together. The stable sort keeps garments of one article in the order their
    // movements were met.
    std::stable_sort(errors.begin(), errors.end(), [](const Entry& a, const Entry& b) { return a.art < b.art; });
    std::string text = std::string("Elenco BarCode") + kCrlf;
    for (std::size_t i = 0; i < errors.size(); ++i) text += line(errors[i], i > 0 && errors[i].art == errors[i - 1].art);
    return text;
}

Value bar_giac_err() {
    macro::RunningProgram program("bar_giac_err");
    table::KeepArea keep;
    if (table::WorkArea* g = openOn(kGarments, kTagBarcodeAll)) g->goTop();
    openOn("Q_MOVMAG", stock::kMovByWarehouse);
    // Declared outside the loop, so the season typed last is offered again at the next question.
    Value stag(std::string(3, ' '));
    ui::GForm(std::string_view(kTitle), 10, 30, std::string_view("C"));
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        ui::labelTo(2, 12, "Stagione");
        get::addGetAtCursor(list, get::varOf(stag), "stag", "@K!");
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        const int key = ui::GRead(list, 0);
        list.clear();
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        const std::string season = stag.isText() ? stag.text() : std::string();
        const std::optional<std::string> text = stockErrorList(season);
        if (!text) {
            ui::Msg(kTitle, "magazzino vuoto per stagione " + season, "K", "!");
            continue;
        }
        showUserText(*text, kTitle);
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::repair
