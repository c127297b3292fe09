#include "ui/array_browse.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "platform/base/date.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/form.hpp"
#include "platform/window/menu.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

using base::Array;
using base::Value;

namespace {

// Cargo elements.
enum { kRows = 0, kPos = 1, kIndex = 2, kSortCol = 3, kFifth = 4 };

int position(const Value& cargo) { return static_cast<int>(cargo.array()[kPos].number()); }
int rowCount(const Value& cargo) { return static_cast<int>(cargo.array()[kRows].array().size()); }

// The row shown at the cargo's position (through the index), nullptr when none.
const Array* currentRow(const Value& cargo) {
    const Array& index = cargo.array()[kIndex].array();
    const int p = position(cargo);
    if (p < 1 || p > static_cast<int>(index.size())) return nullptr;
    const int r = static_cast<int>(index[p - 1].number());
    const Value& row = cargo.array()[kRows].array().at(r - 1);
    return row.isArray() ? &row.array() : nullptr;
}

Value element(const Value& cargo, int nSubScript) {
    const Array* row = currentRow(cargo);
    return row && nSubScript >= 1 && nSubScript <= static_cast<int>(row->size()) ? (*row)[nSubScript - 1] : Value();
}

// The seven navigation callbacks over a cargo.
window::BrowseSource arraySource(Value cargo) {
    window::BrowseSource s;
    s.goTop = [cargo] { cargo.array()[kPos] = Value(1); };
    s.goBottom = [cargo] { cargo.array()[kPos] = Value(std::max(1, rowCount(cargo))); };
    s.skip = [cargo](int n) { return SkipArray(n, cargo); };
    s.position = [cargo] {
        const int n = std::max(1, rowCount(cargo));
        return std::max(1, position(cargo) * 100 / n);
    };
    s.goPosition = [cargo](int percent) {
        const int n = std::max(1, rowCount(cargo));
        cargo.array()[kPos] = Value(std::clamp(percent * n / 100, 1, n));
    };
    return s;
}

Value indexOf(int n) {
    Array index;
    for (int i = 1; i <= n; ++i) index.push_back(Value(i));
    return Value(std::move(index));
}

bool focusIn(window::BrowseSurface* b) {
    window::SetAppFocus(b);
    b->setHilite(true);
    return true;
}

bool focusOut(window::BrowseSurface* b) {
    b->setHilite(false);
    if (window::Window* w = window::AppWindow()) window::SetAppFocus(w);
    return true;
}

} // namespace

std::function<std::string()> aBrowseBlock(Value aCargo, int nSubScript) {
    return [aCargo, nSubScript] {
        const Array& headings = aCargo.array()[kFifth].array();
        const Value& h = headings.at(nSubScript - 1);
        const std::string picture =
            h.isArray() && h.array().size() >= 3 && h.array()[2].isText() ? h.array()[2].text() : std::string("@K");
        return base::Transform(element(aCargo, nSubScript), picture);
    };
}

int SkipArray(int nWantSkip, const Value& aCargo) {
    const int n = rowCount(aCargo), p = position(aCargo);
    int moved = nWantSkip;
    if (p + nWantSkip < 1) moved = 1 - p;
    else if (p + nWantSkip > n) moved = n - p;
    aCargo.array()[kPos] = Value(p + moved);
    return moved;
}

window::BrowseSurface* GetABrowse(get::GetList& list, std::optional<double> r0, std::optional<double> c0,
                                  std::optional<double> r1, std::optional<double> c1, Value aArray,
                                  Value aHeading) {
    window::Form* f = currentForm();
    if (!f) return nullptr;
    const double top = r0.value_or(1), left = c0.value_or(1);
    const double bottom = r1.value_or(f->MaxRow() - 4), right = c1.value_or(f->MaxCol() - 4);
    const double height = bottom - top + 1, width = (right - left + 1) + 21 / defFontWidth();
    G_Frame(bottom, left, height, width, defVga());
    const double w = f->cellWidth(), h = f->cellHeight();
    auto* b = f->add<window::BrowseSurface>(
        window::Rect{left * w, (f->MaxRow() - bottom) * h, width * w, height * h});
    b->setRowHeight(defFontHeight());
    b->setCellCursor(false);
    if (!aArray.isArray() || aArray.array().empty()) {
        aArray = Value(Array{Value(Array{Value(" ")})});
        aHeading = Value(Array{Value(Array{Value(right - left + 1), Value("Lista vuota")})});
    }
    const Value cargo(Array{aArray, Value(1), indexOf(static_cast<int>(aArray.array().size())), Value(1), aHeading});
    b->setCargo(cargo);
    b->setSource(arraySource(cargo));
    const Array& headings = aHeading.array();
    for (std::size_t k = 1; k <= headings.size(); ++k) {
        const Array& heading = headings[k - 1].array();
        window::BrowseColumn column;
        column.heading = heading.size() > 1 && heading[1].isText() ? heading[1].text() : std::string();
        column.width = (heading.empty() ? 10 : heading[0].number()) * w;
        column.data = aBrowseBlock(cargo, static_cast<int>(k));
        b->addColumn(std::move(column));
    }
    b->refreshAll();
    b->setHilite(false);
    get::GetPtr g = get::placeholderGet(static_cast<int>(top) + 1, static_cast<int>(left) + 1, "GETABROWSE");
    g->preBlock = [b](get::Get&) { return focusIn(b); };
    g->postBlock = [b](get::Get&) { return focusOut(b); };
    list.push_back(g);
    g->display();
    return b;
}

void provabrowse() {
    GForm("Prova GetABrowse", 30, 90, "C");
    Puli("DN");
    window::Form* f = currentForm();
    get::GetList list;
    GSay(1, 12, Value("Get Standard"), {.justy = 1});
    auto text = std::make_shared<Value>(std::string(20, ' '));
    get::addGetAtCursor(list, get::VarBlock{[text] { return *text; }, [text](const Value& v) { *text = v; }},
                        "cGet", "@K!");
    auto row = [](const char* a, const char* b) { return Value(Array{Value(a), Value(b)}); };
    GetABrowse(list, 3, 1, f->MaxRow() - 3, f->MaxCol() - 4,
               Value(Array{row("IT", "ITA"), row("DE", "D-CH-NL"), row("FR", "F"), row("GB", "GB"), row("US", "USA")}),
               Value(Array{Value(Array{Value(2), Value("N")}), Value(Array{Value(7), Value("Descr.")})}));
    PBUTT("exit");
    GRead(list);
    GForm();
}

// ---- directory browser

namespace {

namespace fs = std::filesystem;

Value listing() {
    Array entries;
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    auto entry = [](const std::string& name, const fs::path& p) {
        const base::FileInfo info = base::fileInfo(p);
        const bool dir = info.folder();
        const double size = dir ? 0 : static_cast<double>(info.size);
        base::Date date;
        std::string time = "00:00:00";
        if (const fs::file_time_type when = info.modified; info.exists()) {
            const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(when));
            std::tm tm{};
            localtime_r(&t, &tm);
            date = base::Date::fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
            char b[16];
            std::snprintf(b, sizeof b, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
            time = b;
        }
        return Value(Array{Value(name), Value(size), Value(date), Value(time), Value(dir ? "D" : "")});
    };
    if (here.has_parent_path() && here != here.root_path()) {
        entries.push_back(entry(".", here));
        entries.push_back(entry("..", here.parent_path()));
    }
    for (const base::FolderEntry& e : base::listFolder(here)) entries.push_back(entry(e.name, e.path));
    return Value(std::move(entries));
}

// The index re-sorted by element nSubScript of the entries.
void sortIndex(const Value& cargo, int nSubScript) {
    const Array& entries = cargo.array()[kRows].array();
    Array& index = cargo.array()[kIndex].array();
    std::stable_sort(index.begin(), index.end(), [&](const Value& a, const Value& b) {
        const Value& x = entries[static_cast<int>(a.number()) - 1].array()[nSubScript - 1];
        const Value& y = entries[static_cast<int>(b.number()) - 1].array()[nSubScript - 1];
        if (x.type() != y.type()) return false;
        if (x.isText()) return x.text() < y.text();
        return base::compare(x, y) < 0;
    });
}

void reread(const Value& cargo) {
    cargo.array()[kRows] = listing();
    cargo.array()[kIndex] = indexOf(rowCount(cargo));
    cargo.array()[kPos] = Value(1);
}

} // namespace

Value DirArray() {
    const Value cargo(Array{Value(Array{}), Value(1), Value(Array{}), Value(1), Value(FullPath())});
    reread(cargo);
    sortIndex(cargo, 1);
    return cargo;
}

window::BrowseSurface* GuiArrayBrowse(window::Window* oParent, double x, double y, double w, double h, Value aArray) {
    if (!oParent) return nullptr;
    auto* b = oParent->add<window::BrowseSurface>(window::Rect{x, y, w, h});
    b->setCargo(aArray);
    b->setSource(arraySource(aArray));
    return b;
}

std::function<std::string()> DirBlock(Value aArray, int nSubScript) {
    return [aArray, nSubScript] { return base::Transform(element(aArray, nSubScript), ""); };
}

std::function<std::string()> IconBlock(Value aArray) { return DirBlock(std::move(aArray), 1); }

window::Menu* ContextMenu(window::BrowseSurface* oBrowse) {
    auto* m = oBrowse->add<window::Menu>();
    const char* captions[] = {" ~Name ", " ~Size ", " ~Date ", " ~Time "};
    for (int k = 1; k <= 4; ++k) m->addItem(captions[k - 1], [oBrowse, k] { SortFiles(oBrowse, k); });
    return m;
}

void SortFiles(window::BrowseSurface* oBrowse, int nSubScript) {
    const Value cargo = oBrowse->cargo();
    const int old = static_cast<int>(cargo.array()[kSortCol].number());
    sortIndex(cargo, nSubScript);
    // The sort column's colour rule moves with it.
    const int count = static_cast<int>(oBrowse->columns().size());
    std::function<std::pair<window::Color, window::Color>()> colors;
    if (old + 1 <= count) {
        colors = oBrowse->columns()[old].colors;
        oBrowse->setColumnColors(old + 1, {});
    }
    cargo.array()[kSortCol] = Value(nSubScript);
    if (nSubScript + 1 <= count) oBrowse->setColumnColors(nSubScript + 1, colors);
    oBrowse->goTop();
    oBrowse->refreshAll();
}

void ChangeDirectory(window::BrowseSurface* oBrowse) {
    const Value cargo = oBrowse->cargo();
    const Array* entry = currentRow(cargo);
    if (!entry || (*entry)[4].text().find('D') == std::string::npos) return;
    std::string path = cargo.array()[kFifth].text();
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string& name = (*entry)[0].text();
    if (name == ".") return;
    std::string target;
    if (name == "..") {
        const std::size_t cut = path.rfind('/');
        if (cut == std::string::npos) return;
        target = cut == 0 ? "/" : path.substr(0, cut);
    } else {
        target = (path == "/" ? std::string() : path) + "/" + name;
    }
    std::error_code ec;
    fs::current_path(target, ec);
    if (ec) return;
    cargo.array()[kFifth] = Value(FullPath());
    reread(cargo);
    SortFiles(oBrowse, static_cast<int>(cargo.array()[kSortCol].number()));
}

window::Form* GuiStdDialog(std::optional<std::string> cTitle) {
    window::FormSetup setup;
    setup.title = cTitle.value_or("Standard Dialog Window");
    setup.rows = 25;
    setup.cols = 75;
    setup.cellWidth = 8;
    setup.cellHeight = 16;
    setup.pos = {10, 10};
    window::Form* f = window::CreateForm(setup);
    f->hide();
    return f;
}

std::string FullPath() {
    std::error_code ec;
    std::string p = fs::current_path(ec).string();
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

} // namespace ui
