#include "shell/def_load.hpp"

#include <memory>
#include <optional>

#include "platform/base/code_page.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/places.hpp"
#include "platform/devices/registry.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/bitmap.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/app_quit.hpp"
#include "shell/desktop.hpp"
#include "shell/log_add.hpp"
#include "shell/settings_store.hpp"
#include "shell/session_settings.hpp"
#include "shell/shell_settings.hpp"
#include "platform/table/workspace.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

constexpr Theme kThemes[] = {
    {"0) Default", {203, 203, 203}, {219, 219, 219}, {192, 192, 192}, {107, 107, 107}, 5, 0, 2, 4},
    {"1) XP Blu", {127, 157, 185}, {202, 212, 222}, {133, 164, 228}, {64, 84, 213}, 2, 1, 2, 1},
    {"2) XP Grn", {107, 121, 88}, {207, 213, 183}, {154, 175, 121}, {92, 124, 64}, 3, 3, 3, 1},
    {"3) Custom", {64, 64, 64}, {222, 208, 192}, {168, 148, 128}, {192, 124, 92}, 6, 0, 3, 1},
    {"4) Aero", {127, 157, 185}, {226, 230, 242}, {193, 200, 223}, {64, 64, 92}, 1, 4, 2, 1},
    {"5) AeroNew", {64, 64, 64}, {202, 212, 222}, {138, 148, 158}, {92, 124, 192}, 2, 0, 3, 1},
    {"6) QuivoXP", {92, 92, 92}, {192, 192, 192}, {128, 128, 128}, {92, 124, 192}, 1, 5, 3, 2},
    {"7) Flat-15", {192, 192, 192}, {237, 237, 237}, {192, 192, 192}, {164, 164, 164}, 4, 0, 4, 3},
    {"8) QuivoV2", {203, 203, 203}, {219, 219, 219}, {192, 192, 192}, {107, 107, 107}, 5, 0, 2, 4},
};
constexpr int kThemeCount = sizeof kThemes / sizeof kThemes[0];

// The background picture of the desktop (sys_oSfondo), while one is shown.
std::optional<window::Bitmap> background;

void set(std::string_view name, base::Value v) { macro::setPublic(name, std::move(v)); }

// A command as the print settings hold it: its words, an empty list for none.
base::Value commandValue(const std::vector<std::string>& words) {
    base::Array out;
    for (const std::string& w : words) out.emplace_back(w);
    return base::Value(std::move(out));
}

std::string text(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

base::Value pair(double code, base::Value v) { return base::Array{code, std::move(v)}; }

double rgbNumber(const window::Rgb& c) { return window::Color::rgb(c).toNumber(); }

// The five numbers of "xprinter", separated by commas; an element that is not
// a number counts as 0, missing elements leave their settings alone.
void loadXprinter() {
    const std::string stored = base::Alltrim(ReadIni("SYSTEM", "xprinter"));
    if (stored.empty()) return;
    static const char* const names[] = {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsBW",
                                        "sys_XprIsFlat"};
    std::size_t start = 0;
    for (const char* name : names) {
        if (start > stored.size()) break;
        std::size_t comma = stored.find(',', start);
        if (comma == std::string::npos) comma = stored.size();
        set(name, base::Val(base::Alltrim(std::string_view(stored).substr(start, comma - start))));
        start = comma + 1;
    }
}

void menuSwitch(std::string_view caption, bool on) {
    if (!macro::functionExists("MenuActivate")) return;
    const base::Value args[] = {std::string(caption), on};
    macro::callFunction("MenuActivate", args);
}

void repaintDesktop() {
    window::Window* app = window::AppWindow();
    if (!app || app->kind() != window::Kind::Form) return;
    auto& form = static_cast<window::Form&>(*app);
    background.reset();
    set("sys_oSfondo", {});
    clearDesktop(form);
    window::PresSpace& ps = form.ps();
    if (sysNumber("sys_sfondo") == 1) {
        // A picture of the data folder, or the workstation's own that the
        // row picks (devices/places.hpp), read beneath its folder.
        const devices::PlaceChoice place = devices::choosePlace("filesfondo", text("sys_filesfondo"));
        const std::string file = !place.chosen()        ? std::string()
                                 : place.inDataFolder ? table::resolveFile(text("sys_filesfondo"), "")
                                                      : place.path.string();
        const std::unique_ptr<base::PlaceRoot> root = devices::holdPlace(*devices::outsidePlace("filesfondo"), place);
        std::string refusal = place.refusal;
        if (!file.empty()) background = window::Bitmap::load(file, &refusal);
        // A file there that is no picture to show (too large, a pipe, a
        // link) is told once, not at every repaint.
        static std::string told;
        if (!background && (place.refused() || base::fileExists(file)) && told != file + refusal) {
            told = file + refusal;
            ui::Msg("Sfondo", "Lo sfondo non si mostra: " + base::utf8ToCp858(file) + ";" + refusal, "K", "!");
        }
        if (background) {
            const window::Size s = background->size();
            ps.bitmap(*background, {0, 19, s.w, s.h}, window::BitmapFit::Stretch);
            set("sys_oSfondo", background->path());
        }
    }
    if (sysTitle() == 1) {
        const std::string title = base::Trim(ui::sysDitta());
        ui::SayStyle shadow{1.0, 1, std::string("Verdana"), 36.0, std::string("I")};
        ui::GSay(form.MaxRow() - 2, form.MaxCol() - 2, title, shadow);
        ui::SayStyle front{0.0, 1, std::string("Verdana"), 36.0, std::string("I")};
        ui::GSay(form.MaxRow() - 2.1, form.MaxCol() - 1.7, title, front);
    }
}

} // namespace

const Theme& themeRow(int n) { return n >= 0 && n < kThemeCount ? kThemes[n] : kThemes[0]; }

const Theme* themeTable(int* count) {
    if (count) *count = kThemeCount;
    return kThemes;
}

double systemNumber(const std::string& key, int width) { return base::Val(ReadIni("SYSTEM", key, width)); }

void Def_load() {
    // 2. the stored settings
    set("sys_ditta", ReadIni("SYSTEM", "ditta", 40));
    // The login is left out only where the setting says so: a row missing,
    // blank or of no known mode asks for the user's number, as a new
    // folder does.
    const std::string loginRow = base::Trim(ReadIni("SYSTEM", "log-in"));
    set("sys_utenti", loginRow == "0" || loginRow == "1" ? base::Val(loginRow) : 2.0);
    set("sys_logfile", systemNumber("log-file", 1));
    set("sys_logdays", systemNumber("log-days", 3));
    set("sys_dateMod", systemNumber("log-data", 1));
    set("sys_maxIdle", systemNumber("log-idle", 1));
    set("sys_theme", systemNumber("themes", 1));
    set("sys_sfondo", systemNumber("sfondo", 1));
    // Without a row: the workstation's own picture when it names one, else
    // the data folder's.
    const std::string picture = base::Alltrim(ReadIni("SYSTEM", "filesfondo"));
    const bool ownPicture = devices::choosePlace("filesfondo", "").chosen();
    set("sys_filesfondo", !picture.empty() ? picture : ownPicture ? std::string("filesfondo") : std::string("sfondo.jpg"));
    set("sys_title", systemNumber("title", 1));
    set("sys_logscr", systemNumber("log-screen", 1));
    set("sys_confirm", systemNumber("confirm", 1));
    set("sys_sound", systemNumber("sound", 1));
    set("sys_skipF2", systemNumber("skipf2", 1));
    // The print viewer's program and the browser (print/viewer.hpp,
    // print/print_vars.hpp): this workstation's own, never the shared store's.
    set("sys_viewer", commandValue(devices::stationProgram("notepad")));
    set("sys_browser", commandValue(devices::stationProgram("browser")));

    // 3. fonts, 4. presentation lists
    const std::string head = "10.Helv";
    const std::string comp = "10.Lucida Console";
    set("DEF_FONTHEIGHT", 16.0);
    set("DEF_FONTWIDTH", 8.0);
    set("DEF_FONTNAME", text("sys_font").empty() ? ui::defFontName() : text("sys_font"));
    set("DEF_COMPFONT", comp);
    set("DEF_COMPHEAD", head);
    set("DEF_SYMBOL", base::Left(head, base::Rat(".", head)) + "Webdings");
    set("DEF_DESCRIZ_PP", base::Array{pair(2, 9.0), pair(4, -255.0), pair(15, head)});
    set("DEF_BROWSE_PP", base::Array{pair(117, -26.0), pair(118, -34.0), pair(119, head), pair(124, -26.0),
                                     pair(125, -34.0), pair(126, head), pair(101, -26.0), pair(102, -20.0),
                                     pair(103, -33.0), pair(104, -32.0), pair(105, comp), pair(116, 8.0),
                                     pair(107, 16.0 - 6), pair(109, 16.0), pair(114, 2.0)});

    // 5. the theme
    const Theme& t = themeRow(static_cast<int>(sysNumber("sys_theme")));
    set("DEF_CLR_FG", rgbNumber(t.fg));
    set("DEF_CLR_BG", rgbNumber(t.bg));
    set("DEF_CLR_SH", rgbNumber(t.sh));
    set("DEF_MENUCOLOR", base::Array{double(t.menu.r), double(t.menu.g), double(t.menu.b)});
    set("DEF_BMP_UP", double(t.bmpUp + 10));
    set("DEF_BMP_DN", double(t.bmpDn));
    set("DEF_VGA", double(t.vga));
    set("DEF_BUTT", double(t.butt));

    // 6. graphic print margins and switches
    loadXprinter();

    // 7. menu switches
    menuSwitch("Admin", sysUtnrOrBlank() == "000");
    const bool login = sysNumber("sys_utenti") != 0;
    menuSwitch("cambio utente", login);
    menuSwitch("utenti", login);

    // 8. desktop, 9. log window
    repaintDesktop();
    placeLogWindow();

    // 10. idle timer, 11. confirm mode
    if (sysNumber("sys_maxIdle") == 0)
        stopIdleTimer();
    else
        startIdleTimer();
    setConfirmMode(sysNumber("sys_confirm") != 0);
}

} // namespace shell
