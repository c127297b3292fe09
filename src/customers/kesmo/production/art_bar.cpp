/*
 * Shows and prints the releases in which one article occurs. The list is built as plain text by
 * articleReleases, kept in the private cMemo, shown in the memo control and later cut into lines
 * again by art_bar_st. art_bar owns the privates and the read loop, and art_bar_v refreshes
 * description and list whenever the article is left or a new pass of the loop begins. Because the
 * print finds title, headings and rows by line number, the layout of the text is a contract
 * between the two.
 */
#include "customers/kesmo/production/art_bar.hpp"

#include <algorithm>
#include <memory>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/production/page_draw.hpp"
#include "customers/kesmo/production/running_screen.hpp"
#include "customers/kesmo/production/table_read.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/tab_page.hpp"
#include "print/heading.hpp"
#include "print/print_job.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;

namespace {

constexpr int kWidth = 63;
// The template is 63 characters long with its brackets, the same as kWidth, so titles and the
// ruler line up with the rows.
const char* const kTemplate = " [            ] | [  ] | [ ] | [          ] | [        ] | [  ]";

// One line of the list: key is STAG followed by COD_RIL, and count is the number of KS_R_BAR rows
// of the article with that key.
struct Release {
    std::string key, disp, erp, site;
    base::Date launched;
    int count = 0;
};

// The name of production site `code` in sys_aStab (element 4), the first
// row's when no row has that code.
std::string siteName(const std::string& code) {
    // The fallback also serves a release without a header: its blank code matches no ordinary row,
    // so it gets the first site's name.
    const Value* v = macro::findVariable("sys_aStab");
    if (!v || !v->isArray() || v->array().empty()) return {};
    // Positions count from 0 here, so 3 is the fourth element; a short row or another type gives
    // an empty text.
    auto element = [](const Value& row, std::size_t n) {
        return row.isArray() && row.array().size() > n && row.array()[n].isText() ? row.array()[n].text()
                                                                                 : std::string();
    };
    for (const Value& row : v->array())
        if (element(row, 0) == code) return element(row, 3);
    return element(v->array().front(), 3);
}

std::string listLine(const std::vector<Value>& items, const std::vector<Value>& pictures) {
    return print::GText(Value(std::string(kTemplate)), Value(base::Array(items.begin(), items.end())),
                        Value(base::Array(pictures.begin(), pictures.end()))) +
           "\r\n";
}

std::string title(const std::string& text) { return base::Padc(text, kWidth) + "\r\n"; }

struct Screen {
    window::StaticText* descriz = nullptr;
    window::Mle* memo = nullptr;
};
// Lets art_bar_v reach the controls of the running screen. The pointers inside are null between
// two reads, so each is tested before use.
Screen* gScreen = nullptr;

std::string privateText(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

} // namespace

// Each page begins with the title, a blank line, the headings and a ruler, with data from the
// fifth line on. art_bar_st relies on these positions, so a line added at the top must be matched
// there. Page 1 groups the article's garment rows by release; another page gives a placeholder of
// the same shape.
std::string articleReleases(const std::string& codArt, int tab) {
    if (tab != 1)
        return title("Funzione in costruzione.") + "\r\nLista Campi\r\n" + std::string(kWidth, '=') +
               "\r\nDati assenti\r\n";
    table::KeepArea keep;
    const std::string art = base::Padr(codArt, 20);
    std::string out = title("Lista LANCI Per Articolo = " + art) + "\r\n";
    std::vector<Release> releases;
    table::WorkArea* g = open("KS_R_BAR", 6);
    table::WorkArea* h = open("KS_T_BAR", 1);
    if (g && exact(g, art)) {
        // The loop stops at the first row of another article, so it needs an order that keeps an
        // article's rows together. Both sides are compared at full width, which is why the code is
        // padded to 20.
        for (; !g->eof() && rawOf(*g, "COD_ART") == art; g->skip(1)) {
            const std::string key = rawOf(*g, "STAG") + rawOf(*g, "COD_RIL");
            auto r = std::find_if(releases.begin(), releases.end(), [&](const Release& x) { return x.key == key; });
            // The header is looked up only when a release is first met; later rows of it just
            // raise the count. Three rows of one release give one line with 3.
            if (r != releases.end()) {
                ++r->count;
                continue;
            }
            // A release without its header shows blank values.
            const bool found = h && exact(h, key);
            const Value launched = found ? h->fieldGet("DATA_1") : Value();
            releases.push_back({key, found ? rawOf(*h, "DISP") : std::string(4, ' '),
                                found ? rawOf(*h, "SGL_STAG") : std::string(3, ' '),
                                siteName(found ? rawOf(*h, "COD_STAB") : std::string("  ")),
                                launched.isDate() ? launched.date() : base::Date(), 1});
        }
    }
    // Disposition comes first and the key settles ties. A release without a header has four blanks
    // as disposition and so sorts ahead of those with digits or letters.
    std::stable_sort(releases.begin(), releases.end(),
                     [](const Release& a, const Release& b) { return a.disp + a.key < b.disp + b.key; });
    const Value none{std::string()};
    out += listLine({Value(std::string(" Rilascio")), Value(std::string("Disp")), Value(std::string("Stg")),
                     Value(std::string("Produzione")), Value(std::string("Lancio del")), Value(std::string("Nr."))},
                    {none, none, none, none, none, none});
    out += std::string(kWidth, '=') + "\r\n";
    // The picture only inserts a dash after the third character: ABC1234567890 prints as
    // ABC-1234567890.
    for (const Release& r : releases)
        out += listLine({Value(r.key), Value(r.disp), Value(r.erp), Value(r.site), Value(base::Dtoc(r.launched)),
                         Value(static_cast<double>(r.count))},
                        {Value(std::string("@R XXX-XXXXXXXXXX")), none, none, none, none, Value(std::string("9999"))});
    return out;
}

// Works as the post-block of the article field and is also called directly by art_bar. An unknown
// article empties the description, cMemo and the memo control, so no list of an earlier article
// stays on view or gets printed, and the false result refuses to leave the field.
Value art_bar_v(int tab) {
    table::KeepArea keep;
    const std::string art = base::Padr(privateText("COD_ART"), 20);
    table::WorkArea* a = open("Q_ARTICO", 1);
    const bool found = exact(a, art);
    if (gScreen && gScreen->descriz)
        gScreen->descriz->setCaption(found ? base::Trim(rawOf(*a, "DESCRIZ")) : std::string());
    ui::ElincON();
    // articleReleases expects an article that exists, so it is called only after the lookup
    // succeeded.
    const std::string memo = found ? articleReleases(art, tab) : std::string();
    ui::Elincoff();
    macro::assignVariable("cMemo", Value(memo));
    if (gScreen && gScreen->memo) gScreen->memo->setText(memo);
    return Value(found);
}

Value art_bar() {
    macro::RunningProgram program("art_bar");
    table::KeepArea keep;
    const std::vector<std::string> captions{"Lanci", "..."};
    int tab = 1;
    for (auto [t, order] : {std::pair{"Q_ARTICO", 1}, std::pair{"KS_R_BAR", 6}, std::pair{"KS_T_BAR", 1}})
        if (table::WorkArea* w = open(t, order)) w->goTop();
    ui::GForm(std::string_view("Info Produzione Articolo"), 32, 75, std::string_view("C"));
    ui::GInfo(std::string_view("ord\\art_dispo"), std::string_view("Produzione articolo per disposizione"));
    // The two privates carry the state between art_bar, art_bar_v and art_bar_st; they are
    // declared outside the loop so that article and list outlive each rebuilding of the fields.
    macro::PrivateScope scope;
    scope.declare("COD_ART", Value(std::string(20, ' ')));
    scope.declare("cMemo", Value(std::string()));
    Screen s;
    const RunningScreen<Screen> running(gScreen, s);
    window::Form& f = *ui::currentForm();
    for (;;) {
        get::GetList list;
        ui::Puli("UP_DN");
        const std::vector<window::TabPage*> tabs =
            ui::Creatab(5, 1, f.MaxRow() - 3, f.MaxCol() - 2, captions, tab, &list);
        ui::labelTo(1, 8, "Articolo");
        get::addGetAtCursor(list, get::varByName("COD_ART"), "M->COD_ART", "@K!");
        ui::GetSet("...", list);
        // The article is kept across the Descriz call and put back, so the field shows what was
        // typed whatever that call leaves in the variable.
        const Value typed = *macro::findVariable("COD_ART");
        s.descriz = ui::Descriz(list, "DESCRIZ", 34, true, true);
        macro::assignVariable("COD_ART", typed);
        // Has to be set before GetMemo receives the list, since back() means the field added last.
        // The page is captured by value, so the block builds the list of this pass's page.
        list.back()->postBlock = [tab](get::Get&) { return art_bar_v(tab).logical(); };
        s.memo = ui::GetMemo(list, 6, 4, f.MaxRow() - 5, f.MaxCol() - 5, privateText("cMemo"), "N");
        // Fills the controls before the read starts, which is what rebuilds the list after a
        // change of page. The result is not needed here.
        art_bar_v(tab);
        ui::PBUTT("exit");
        ui::PBUTT("stampa");
        int key;
        {
            // The bindings live only as long as this block, so the keys regain their former
            // meaning before the key is acted on. All but F4 end the read; F4 runs its lookup and
            // the read goes on.
            std::vector<std::unique_ptr<event::ScopedBinding>> keys;
            for (int k : {event::K_ALT_PGUP, event::K_ALT_PGDN, event::altLetter('F'), event::K_F9})
                keys.push_back(std::make_unique<event::ScopedBinding>(k, ui::endReadAction));
            keys.push_back(std::make_unique<event::ScopedBinding>(
                event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                    return macro::callFunction("FineArt2");
                }));
            ui::Getframe(list);
            key = ui::GRead(list, 0);
        }
        s.descriz = nullptr;
        s.memo = nullptr;
        if (haberdashery::isEsc(key)) break;
        const int pages = static_cast<int>(tabs.size());
        // Pages count from 1 and wrap round: with two pages, down from 2 gives 2 % 2 + 1 = 1, and
        // up from 1 gives (1 + 0) % 2 + 1 = 2.
        if (key == event::K_ALT_PGDN) ui::SwitchTab(tabs, tab % pages + 1);
        else if (key == event::K_ALT_PGUP) ui::SwitchTab(tabs, (tab + pages - 2) % pages + 1);
        else if (key == event::K_F9) print::GStampa("art_bar_st", 1, 1, 1, 1, 1);
        // The page that is open in the window decides, not the key, so a page changed in another
        // way is followed too. With none open it is page 1.
        tab = 1;
        for (std::size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i] && !tabs[i]->minimized()) {
                tab = static_cast<int>(i) + 1;
                break;
            }
    }
    ui::GForm();
    return Value(true);
}

Value art_bar_st() {
    macro::RunningProgram program("art_bar_st");
    const std::vector<std::string> lines = ui::Memo2array(privateText("cMemo"), 90);
    if (lines.empty()) {
        ui::Msg("Stampa Info Articolo", "Lista vuota!", "K", "X");
        return Value(false);
    }
    if (!print::Stampa_ON(std::string("Info Articolo"))) return Value(false);
    const Fonts f;
    const double h = 5.56, alt = ui::sysAlt(), maxCol = ui::prnMaxCol(), maxRow = ui::prnMaxRow();
    // With 60 rows, n is 52. A text of 120 lines has 116 data lines, hence (116 + 51) / 52 = 3
    // pages, the last holding 12.
    const int n = std::max(1, ui::prnMaxRow() - 8);
    const int count = std::max(0, static_cast<int>(lines.size()) - 4);
    const int pages = (count + n - 1) / n;
    for (int j = 0; j < count; ++j) {
        const int i = j % n + 1;
        if (i == 1) {
            const int page = j / n + 1;
            if (page > 1) print::NewPage();
            colours(18, 18);
            ui::XBox(4, 0, h, maxCol, 1, fillOn());
            const int onPage = std::min(n, count - j);
            // The line with number i on the page stands at h + i, so the even lines get the band
            // that ends at their row.
            for (int r = 2; r <= onPage; r += 2) ui::XBox(h + r - 1, 0, h + r, maxCol, 1, fillOn());
            colours(16, 17);
            ui::XBox(h, 0, maxRow - 2, maxCol, 1, false);
            ui::XBox(0.5, 0, 4, 22, 5, true);
            say(3, 15, "KESMO", 1, f.p, alt * 3);
            say(3, 16, "S.p.a.", -1, f.p, alt);
            ui::XBox(0.5, 22, 4, maxCol - 23, 1, false);
            ui::XBox(0.5, maxCol - 23, 4, maxCol, 1, false);
            ui::XBox(4, 0, h, maxCol, 1, false);
            say(2, maxCol / 2, lines[0], 0, f.p, alt);
            say(h - 0.5, 1, lines.size() > 2 ? lines[2] : std::string(), -1, f.c, alt);
            say(2.5, maxCol - 1, "Pagina " + std::to_string(page) + "/" + std::to_string(pages), 1, f.p, alt);
            say(3.5, maxCol - 1, base::Dtoc(ui::sysData()), 1, f.p, alt);
        }
        // Skips the four opening lines of the text. The loop runs only when there are more than
        // four, so this index and lines[0] exist.
        say(h + i, 1, lines[static_cast<std::size_t>(j + 4)], -1, f.c, alt);
    }
    print::Stampa_OFF();
    return Value(true);
}

} // namespace kesmo::production
