#include "ui/table_browse.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "dictionary/z_match.hpp"
#include "platform/base/date.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/menu.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/match_list.hpp"
#include "ui/frames.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

namespace {

// A name the registry holds a function for (an emptied entry does not count).
bool callable(std::string_view name) {
    const macro::Function* f = macro::findFunction(name);
    return f && *f;
}

int publicNumber(std::string_view name, int fallback) {
    const base::Value* v = macro::findPublic(name);
    return v && v->isNumber() ? static_cast<int>(v->number()) : fallback;
}

// Evaluates "{" + text + "}" into a list; an empty text gives an empty list.
base::Array listOf(const std::string& text) {
    if (base::Trim(text).empty()) return {};
    base::Value v = macro::evaluate("{" + text + "}");
    return v.isArray() ? v.array() : base::Array{};
}

// "{||" + text + "}" as a block, NIL for an empty text.
base::Value callOf(const std::string& text) {
    if (base::Trim(text).empty()) return {};
    return macro::evaluate("{||" + text + "}");
}

void runCall(const base::Value& call) {
    if (call.isBlock()) call.block()->eval({});
}

}  // namespace

window::BrowseSource tableBrowseSource(TableBrowse& b) {
    window::BrowseSource s;
    s.goTop = [&b] {
        if (auto* w = b.area()) w->goTop();
    };
    s.goBottom = [&b] {
        if (auto* w = b.area()) w->goBottom();
    };
    s.skip = [&b](int n) -> int {
        table::WorkArea* w = b.area();
        if (!w) return 0;
        long moved = w->skip(n);
        // Past the last row: back onto it, as the browse never shows the end.
        if (n > 0 && w->eof()) w->skip(-1);
        return static_cast<int>(moved);
    };
    s.position = [&b] {
        table::WorkArea* w = b.area();
        if (!w || w->order() == 0) return 1;
        return std::clamp(static_cast<int>(std::lround(w->keyPosition())), 1, 100);
    };
    s.goPosition = [&b](int percent) {
        table::WorkArea* w = b.area();
        if (!w) return;
        w->setKeyPosition(percent);
        if (w->eof()) w->goBottom();
    };
    return s;
}

namespace {

// The heading of a field in a browse of all fields: "Cod_art" for COD_ART.
std::string fieldHeading(const std::string& name) {
    std::string h = base::Lower(name);
    if (!h.empty()) h[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(h[0])));
    return h.substr(0, 10);
}

void addButton(TableBrowse& b, double col, double widthCols, const std::string& caption,
               std::function<void()> action) {
    std::array<double, 2> pos{static_cast<double>(b.r1), col};
    if (auto* pb = PushButton(pos, {widthCols * defFontWidth(), 20}, caption, std::move(action)))
        b.buttons.push_back(pb);
}

void postEnter() { event::PostAppEvent(event::K_ENTER); }

// DEF_BROWSE_PP, the presentation of embedded browses as pairs {parameter,
// value}: 101 text colour, 102 background, 105 data font, 109 row height.
// A parameter the setting lacks (or no setting) takes the start-up's value.
base::Value browseParameter(int number) {
    if (const base::Value* pp = macro::findPublic("DEF_BROWSE_PP"); pp && pp->isArray())
        for (const base::Value& pair : pp->array())
            if (pair.isArray() && pair.array().size() >= 2 && pair.array()[0].isNumber() &&
                static_cast<int>(pair.array()[0].number()) == number)
                return pair.array()[1];
    switch (number) {
    case 101: return -26;
    case 102: return -20;
    case 105: return defCompFont();
    case 109: return defFontHeight();
    default: return {};
    }
}

}  // namespace

void applyBrowsePresentation(TableBrowse& b) {
    const base::Value fg = browseParameter(101), bg = browseParameter(102);
    b.setColors(window::Color::fromNumber(fg.isNumber() ? fg.number() : -26),
                window::Color::fromNumber(bg.isNumber() ? bg.number() : -20));
    const base::Value font = browseParameter(105);
    if (font.isText()) b.setFont(window::parseCompoundFont(font.text()));
    const base::Value height = browseParameter(109);
    b.setRowHeight(height.isNumber() && height.number() > 0 ? height.number() : defFontHeight());
}

int sysSkipF2() { return publicNumber("sys_skipF2", 0); }

table::WorkArea* TableBrowse::area() const { return table::area(cDBF); }

window::Menu* TableBrowse::contextMenu() {
    if (menu_) return menu_;
    menu_ = add<window::Menu>();
    auto send = [this](int code) { return [this, code] { UserBrowse(code, *this); }; };
    if (editType == 'X') {
        menu_->addItem("~Selez. Tutti", send(event::K_CTRL_INS));
        menu_->addItem("~Azzera Tutti", send(event::K_CTRL_DEL));
    } else {
        menu_->addItem("~Aggiungi", send(event::K_CTRL_INS));
        menu_->addItem("~Edita", send(event::K_CTRL_ENTER));
        menu_->addItem("~Cancella", send(event::K_CTRL_DEL));
        if (editType == 'I') {
            menu_->addSeparator();
            menu_->addItem("~Riorganizza", send(event::K_CTRL_R));
        }
    }
    return menu_;
}

std::string browseCellText(const base::Value& v, std::string_view picture, int width, int decimals) {
    if (!picture.empty()) return base::Transform(v, picture);
    if (v.isNumber() && width > 0) {
        std::string tpl(static_cast<std::size_t>(width), '9');
        if (decimals > 0 && decimals < width) tpl[static_cast<std::size_t>(width - decimals - 1)] = '.';
        return base::Transform(v, tpl);
    }
    return base::Transform(v, "");
}

void entryOrder(table::WorkArea& w, int order) {
    if (w.order() != 0 && (w.scopeTop() || w.scopeBottom())) return;
    w.setOrder(order);
}

TableBrowse* makeTableBrowse(const base::Value& r0v, const base::Value& c0v, const base::Value& r1v,
                             const base::Value& c1v, const base::Value& cNomeTab, const base::Value& cEditType) {
    window::Form* f = currentForm();
    if (!f) return nullptr;
    table::KeepArea guard;
    auto num = [](const base::Value& v, int fallback) {
        return v.isNumber() ? static_cast<int>(v.number()) : fallback;
    };
    const int r0 = num(r0v, 1), c0 = num(c0v, 1), r1 = num(r1v, f->MaxRow() - 4), c1 = num(c1v, f->MaxCol() - 4);
    char type = 'N';
    if (cEditType.isText() && !cEditType.text().empty()) {
        const std::string letters = "NnCcRrIiXxMm";
        const std::string t = cEditType.text();
        // The whole text must occur in the letters ("Cc" does, "Cx" does not).
        if (letters.find(t) != std::string::npos)
            type = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    }
    const double fw = defFontWidth(), fh = defFontHeight();
    const double alt = r1 - r0 + 1;
    const double larg = c1 - c0 + 1 + 21.0 / fw;
    G_Frame(r1, c0, alt, larg, defVga());

    base::Array columns, headings, pictures;
    std::string alias;
    int editLevel = 3;
    base::Value insertCall, deleteCall, validCall{true};
    std::string key;
    if (cNomeTab.isText()) {
        key = base::Trim(cNomeTab.text());
        const dict::MatchEntry* e = dict::z_match(key);
        if (!e) {
            Msg("Tabella", "Definizione di browse inesistente: " + key, "K", "X");
            return nullptr;
        }
        columns = listOf(e->columns);
        headings = e->headings.empty() ? columns : listOf(e->headings);
        pictures = listOf(e->pictures);
        pictures.resize(columns.size());
        if (!e->validCall.empty()) validCall = callOf(e->validCall);
        insertCall = callOf(e->insertCall);
        deleteCall = callOf(e->deleteCall);
        editLevel = e->editLevel;
        alias = e->table;
        if (!GSelect(alias)) return nullptr;
        entryOrder(*table::current(), e->browseOrder);
        if (table::current()->eof()) table::current()->goTop();
    } else {
        table::WorkArea* w = table::current();
        if (!w) return nullptr;
        alias = w->alias();
        for (int i = 1; i <= w->fieldCount(); ++i) {
            columns.emplace_back(fieldHeading(w->field(i).name));
            headings.emplace_back(fieldHeading(w->field(i).name));
            pictures.emplace_back(std::string());
        }
    }
    if (!(sysLiv() <= editLevel || type == 'M')) type = 'N';
    const double buttHeight = type == 'N' ? 0 : 20;

    const window::Rect rect{c0 * fw, (f->MaxRow() - r1) * fh + buttHeight, larg * fw, alt * fh - buttHeight};
    auto* b = f->add<TableBrowse>(rect);
    b->form = f;
    b->cDBF = alias;
    b->editType = type;
    b->insertCall = insertCall;
    b->deleteCall = deleteCall;
    b->validCall = validCall;
    b->key = key;
    b->r0 = r0;
    b->c0 = c0;
    b->r1 = r1;
    b->c1 = c1;
    applyBrowsePresentation(*b);
    b->setCargo(base::Array{alias, std::string(1, type), insertCall, deleteCall, validCall});
    b->setSource(tableBrowseSource(*b));

    table::WorkArea* w = b->area();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string name = columns[i].isText() ? base::Trim(columns[i].text()) : std::string();
        const std::string picture = pictures[i].isText() ? pictures[i].text() : std::string();
        const std::string heading = i < headings.size() && headings[i].isText() ? headings[i].text() : name;
        const int pos = w ? w->fieldPos(name) : 0;
        const int width = pos ? w->field(pos).length : 10;
        const int decimals = pos ? w->field(pos).decimals : 0;
        b->fields.push_back({name, picture});
        window::BrowseColumn col;
        col.heading = heading;
        // A date shows as ten characters, wider than its stored eight.
        const int shown = pos && w->field(pos).type == 'D' ? static_cast<int>(base::Dtoc(base::Date()).size()) : width;
        std::size_t chars = picture.empty() ? static_cast<std::size_t>(shown)
                                            : browseCellText(w && pos ? w->fieldGet(pos) : base::Value(), picture,
                                                             width, decimals)
                                                  .size();
        chars = std::max(chars, heading.size());
        col.width = static_cast<double>(chars) * fw + 4 + fw - 7;
        col.data = [b, pos, picture, width, decimals]() -> std::string {
            table::WorkArea* a = b->area();
            if (!a || pos == 0 || a->eof()) return std::string();
            return browseCellText(a->fieldGet(pos), picture, width, decimals);
        };
        b->addColumn(std::move(col));
    }

    // Cursor, callbacks and buttons by type.
    const double lw = c1 - c0 + 1;
    b->setCellCursor(type == 'C' || type == 'I');
    switch (type) {
    case 'N':
        b->onKey([b](int k) { UserBrowse(k, *b); });
        b->onItemSelected(postEnter);
        break;
    case 'M':
        b->onKey([b](int k) { MatchIns(k, b); });
        b->onItemSelected(postEnter);
        break;
    default: {
        // Enter reaches the key handler itself; a marking browse takes only a
        // double click as the row selection, so Enter leaves a mark alone.
        // A Return typed right after a number filled its cell and moved on is
        // the clerk's "go on" that the move already did: the cursor stays on
        // the cell reached, which does not open.
        auto enterKey = std::make_shared<bool>(false);
        auto goneOn = std::make_shared<bool>(false);
        b->onKey([b, enterKey, goneOn](int k) {
            *enterKey = k == event::K_ENTER;
            *goneOn = *enterKey && b->numberSkipped;
            UserBrowse(k, *b);
        });
        b->onItemSelected([b, enterKey, goneOn] {
            if (std::exchange(*goneOn, false)) return;
            if (b->editType == 'X' && *enterKey) {
                *enterKey = false;
                return;
            }
            UserBrowse(event::K_CTRL_ENTER, *b);
        });
        b->onRightClick([b](const base::Value& pos) { UserBrowse(event::E_BROWSE_RBDOWN, *b, pos); });
        break;
    }
    }
    if (type == 'C' || type == 'R' || type == 'I') {
        addButton(*b, c0, 6, "Ins.", [b] { UserBrowse(event::K_CTRL_INS, *b); });
        addButton(*b, c0 + 6, 6, "Edit", [b] { UserBrowse(event::K_CTRL_ENTER, *b); });
        addButton(*b, c0 + 12, 6, "Canc.", [b] { UserBrowse(event::K_CTRL_DEL, *b); });
        if (lw > 18) addButton(*b, c0 + 18, lw - 18, "", [] {});
    } else if (type == 'X') {
        addButton(*b, c0, lw / 2, "Selez. Tutti", [b] { UserBrowse(event::K_CTRL_INS, *b); });
        addButton(*b, c0 + lw / 2, lw / 2, "Azzera Tutti", [b] { UserBrowse(event::K_CTRL_DEL, *b); });
    }
    // Type M gets its buttons from the lookup list, which knows whether rows
    // can be added (MatchTab).

    b->refreshAll();
    if (type == 'I') {
        b->setFrozenLeft(1);
        b->setFrozenColors(window::Color::index(9), window::Color::system(-34));
        b->refreshAll();
        b->navigate(window::NAV_SKIP_COLS, 2 - b->colPos());
        b->onNavigateRequest([b](int req, int value) { return IBrowseNav(req, value, *b); });
        if (w && !w->eof()) {
            table::select(b->cDBF);
            const std::uint32_t rec = w->recNo();
            w->goTop();
            base::Value item = w->fieldGet("ITEM");
            if (!(item.isNumber() && item.number() == 1) && !IBrowseUDF(*b, "REORDER"))
                Msg("Tabella",
                    "Sei pregato di riordinare le righe della tabella (CTRL-R);PRIMA di QUALSIASI OPERAZIONE sulle "
                    "righe stesse,;;altrimenti il programma si blocchera' con un errore.",
                    "K", "!");
            w->goTo(rec);
            b->refreshAll();
        }
    }
    b->setHilite(false);
    return b;
}

void storeAppendedFigures(TableBrowse& b) {
    table::WorkArea* w = b.area();
    if (!w || b.unfilled.empty()) return;
    // The current row first: it is written once, with what its editor wrote.
    const std::uint32_t at = w->recNo();
    std::stable_partition(b.unfilled.begin(), b.unfilled.end(), [at](std::uint32_t rec) { return rec == at; });
    std::erase_if(b.unfilled, [w](std::uint32_t rec) {
        if (w->recNo() != rec) w->goTo(rec);
        return storeBlankFigures(*w);
    });
    if (w->recNo() != at) w->goTo(at);
}

bool BrowseIN(TableBrowse& b) {
    window::SetAppFocus(&b);
    b.setHilite(true);
    return true;
}

bool BrowseOUT(TableBrowse& b) {
    b.setHilite(false);
    if (window::Window* w = window::AppWindow()) window::SetAppFocus(w);
    return true;
}

namespace {

// Ends a table action: every lock of the table goes.
void unlockTable(TableBrowse& b) {
    if (auto* w = b.area()) w->unlock();
}

bool browseEdit(TableBrowse& b, int firstKey = 0);

bool browseAppend(TableBrowse& b) {
    b.navigate(window::NAV_FIRST_ROW);
    if (!NetFunz("APPEND BLANK")) {
        window::SetAppFocus(&b);
        return false;
    }
    if (table::WorkArea* w = b.area()) b.unfilled.push_back(w->recNo());
    runCall(b.insertCall);
    storeAppendedFigures(b);
    if (b.editType == 'I') {
        IBrowseUDF(b, "INS");
        storeAppendedFigures(b);
    } else {
        b.setColPos(1);
    }
    b.refreshAll();
    return browseEdit(b);
}

bool browseEdit(TableBrowse& b, int firstKey) {
    table::WorkArea* w = b.area();
    if (!w) return false;
    if (w->eof()) return browseAppend(b);
    if (NetFunz("RLOCK")) {
        if (b.editType == 'R') EditRowBrowse(b);
        else EditCellBrowse(b, firstKey);
    }
    unlockTable(b);
    return true;
}

void browseDelete(TableBrowse& b) {
    table::WorkArea* w = b.area();
    if (!IsRecord() || !NetFunz("RLOCK")) return;
    const bool wasDeleted = w->deleted();
    const std::string answer =
        wasDeleted ? Msg("Ripristino record", "Confermi il RIPRISTINO?", "KA", "!", 2)
                   : Msg("Cancellazione record", "Confermi la cancellazione della riga?", "KA", "!", 2);
    if (answer != "K") {
        unlockTable(b);
        return;
    }
    const std::uint32_t rec = w->recNo();
    if (wasDeleted) {
        w->recall();
    } else {
        w->deleteRecord();
        if (base::deletedHidden()) w->skip(1);
    }
    bool eofFlag = false;
    if (w->eof()) {
        w->goTop();
        eofFlag = !w->eof();
    }
    const std::uint32_t newRec = w->recNo();
    if (b.editType == 'I') IBrowseUDF(b, "REORDER");
    w->goTo(rec);
    runCall(b.deleteCall);
    w->goTo(newRec);
    unlockTable(b);
    b.refreshAll();
    if (eofFlag) {
        b.navigate(window::NAV_FIRST_ROW);
        b.navigate(window::NAV_LAST_ROW);
    }
}

// What is typed right after a number filled its cell and moved on, and still
// belongs to that number (continuesNumber): refused with a word, not typed
// into the next cell. Any other key ends it.
bool refusedDecimal(TableBrowse& b, int nKey) {
    if (!b.numberSkipped) return false;
    if (!continuesNumber(nKey, b.skippedDecimals, b.refusingDecimals)) {
        b.numberSkipped = b.refusingDecimals = false;
        return false;
    }
    b.refusingDecimals = true;
    get::notice(get::decimalsText(b.skippedDecimals));
    return true;
}

bool isMarkKey(int k) {
    if (k == event::K_CTRL_INS || k == event::K_CTRL_DEL || k == event::K_CTRL_ENTER || k == event::K_ENTER)
        return true;
    if (k < 0 || k > 255) return false;
    return std::string_view(" XTYSFN10").find(static_cast<char>(std::toupper(k))) != std::string_view::npos;
}

void openContextMenu(TableBrowse& b, const base::Value& aMpos) {
    if (b.isActiveField && !b.isActiveField()) return;
    window::Point at;
    if (aMpos.isArray() && aMpos.array().size() >= 2) {
        // A right click: the cell it was made on.
        const auto& a = aMpos.array();
        window::Rect r = b.cellRect(static_cast<int>(a[0].number()), std::max(1, static_cast<int>(a[1].number())));
        at = {r.x, r.y};
    } else {
        window::Rect r = b.cellRect(b.rowPos(), b.colPos());
        at = {r.x, r.y};
    }
    b.contextMenu()->popup(b, at);
}

}  // namespace

bool UserBrowse(int nKey, TableBrowse& b, const base::Value& aMpos) {
    table::KeepArea guard;
    if (!GSelect(b.cDBF)) return false;
    if (nKey == event::K_F1) {
        if (event::Action a = event::boundEvents().find(event::K_F1)) {
            a({}, {}, nullptr);
            return true;
        }
    }
    if (b.editType == 'N' || b.editType == 'M') return true;
    if (b.editType != 'X' && refusedDecimal(b, nKey)) return true;
    table::WorkArea* w = b.area();
    // One of this browse's editors holds a row: it is not entered again. A
    // shared table's row lock held elsewhere in this program (which the
    // editor's unlock would release) refuses it too; an exclusive open's
    // list names at most the last record appended, which nobody holds.
    if (b.editing || (w->shared() && !w->lockList().empty())) return false;
    b.editing = true;
    struct Done {
        TableBrowse& b;
        ~Done() { b.editing = false; }
    } done{b};
    if (window::Window* f = b.form) window::SetAppFocus(f);
    bool result = true;
    const bool rows = b.editType == 'C' || b.editType == 'R' || b.editType == 'I';
    if (b.editType == 'X') {
        if (nKey == event::E_BROWSE_RBDOWN || nKey == event::K_CTRL_K) {
            openContextMenu(b, aMpos);
        } else if (nKey != event::K_F10 && isMarkKey(nKey)) {
            if (NetFunz("FLOCK")) {
                EditCheckBrowse(b, nKey);
                unlockTable(b);
            }
        }
    } else if (rows) {
        if (nKey == event::K_CTRL_INS) {
            result = browseAppend(b);
        } else if (nKey == event::K_CTRL_DEL) {
            browseDelete(b);
        } else if (nKey == event::K_CTRL_ENTER || (nKey >= 32 && nKey <= 256)) {
            result = browseEdit(b, nKey == event::K_CTRL_ENTER ? 0 : nKey);
        } else if (nKey == event::E_BROWSE_RBDOWN || nKey == event::K_CTRL_K) {
            openContextMenu(b, aMpos);
        } else if (b.editType == 'I' && (nKey == event::K_CTRL_UP || nKey == event::K_CTRL_DOWN)) {
            if (IsRecord() && NetFunz("RLOCK")) IBrowseUDF(b, nKey == event::K_CTRL_UP ? "SHIFT_UP" : "SHIFT_DN");
            unlockTable(b);
        } else if (b.editType == 'I' && nKey == event::K_CTRL_R) {
            IBrowseUDF(b, "REORDER");
            unlockTable(b);
        }
    }
    if (b.area()) {
        // The browse has the keys: the read goes to its field, so that the
        // field it took them from is no longer drawn as having them, the
        // current cell is, and a click on the rows is the browse's.
        window::SetAppFocus(&b);
        if (b.takeRead) b.takeRead();
    }
    return result;
}

bool EditCheckBrowse(TableBrowse& b, int nKey) {
    table::WorkArea* w = b.area();
    if (!w || b.fields.empty()) return true;
    const std::string field = b.fields.front().name;
    const std::uint32_t rec = w->recNo();
    if (nKey == event::K_CTRL_INS || nKey == event::K_CTRL_DEL) {
        const std::string mark = nKey == event::K_CTRL_INS ? "X" : " ";
        w->goTop();
        ElincON();
        while (!w->eof()) {
            w->fieldPut(field, mark);
            w->skip(1);
        }
        Elincoff();
        w->goTo(rec);
    } else if (!w->eof()) {
        base::Value v = w->fieldGet(field);
        std::string cur = v.isText() ? v.text() : std::string();
        std::string next = cur;
        const int up = nKey >= 0 && nKey < 256 ? std::toupper(nKey) : 0;
        if (nKey == event::K_CTRL_ENTER || nKey == event::K_SPACE) next = cur == " " ? "X" : " ";
        else if (up && std::string_view("YST1X").find(static_cast<char>(up)) != std::string_view::npos) next = "X";
        else if (up && std::string_view("FN0").find(static_cast<char>(up)) != std::string_view::npos) next = " ";
        if (next != cur) w->fieldPut(field, next);
    }
    b.refreshAll();
    return true;
}

std::optional<int> IBrowseNav(int mp1, int mp2, TableBrowse& b) {
    const int col = b.colPos();
    if ((mp1 == window::NAV_PREV_COL && col == 2) || (mp1 == window::NAV_SKIP_COLS && col + mp2 == 1) ||
        mp1 == window::NAV_FIRST_COL) {
        b.pan(window::PAN_LEFT_EDGE);
        b.navigate(window::NAV_SKIP_COLS, 2 - b.colPos());
        return std::nullopt;
    }
    return mp1;
}

namespace {

// The greatest number the row-number field holds (999 for three digits).
double itemLimit(table::WorkArea& w) {
    const int pos = w.fieldPos("ITEM");
    if (!pos) return 999;
    const int len = w.field(pos).length;
    return std::pow(10.0, std::min(len, 9)) - 1;
}

double itemOf(table::WorkArea& w) {
    base::Value v = w.fieldGet("ITEM");
    return v.isNumber() ? v.number() : 0;
}

bool shiftRow(TableBrowse& b, table::WorkArea& w, bool up) {
    const std::uint32_t rec = w.recNo();
    const double n = itemOf(w);
    const int p = b.rowPos();
    double m = n;
    const long moved = w.skip(up ? -1 : 1);
    if (moved != 0 && !w.eof()) {
        const double other = itemOf(w);
        if (NetFunz("RLOCK")) {
            m = other;
            w.fieldPut("ITEM", n);
        }
    }
    w.goTo(rec);
    w.fieldPut("ITEM", m);
    b.refreshAll();
    if (up && b.rowPos() != p) {
        b.navigate(window::NAV_FIRST_ROW);
        for (int i = 0; i < p - 2; ++i) b.navigate(window::NAV_NEXT_ROW);
    }
    w.unlock();
    return true;
}

bool reorder(TableBrowse& b, table::WorkArea& w) {
    const std::uint32_t rec = w.recNo();
    bool ok = true;
    const double limit = itemLimit(w);
    double rows = 0;
    w.goTop();
    while (!w.eof()) {
        if (!NetFunz("RLOCK")) {
            ok = false;
            break;
        }
        ++rows;
        w.skip(1);
    }
    if (ok && rows > limit) {
        // The numbers would run out and rows would share one: nothing is changed.
        Msg("Tabella",
            "Impossibile riordinare le righe:;le righe sono " + base::Trim(base::Transform(rows, "99999999")) +
                ", il numero di riga arriva a " + base::Trim(base::Transform(limit, "999999999")) + ".",
            "K", "!");
        ok = false;
    } else if (ok) {
        double k = limit;
        w.goBottom();
        while (!w.eof()) {
            w.fieldPut("ITEM", k);
            k -= 1;
            if (w.skip(-1) == 0) break;
        }
        k = 1;
        w.goTop();
        while (!w.eof()) {
            w.fieldPut("ITEM", k);
            k += 1;
            w.skip(1);
        }
    }
    if (!ok && callable("LogAdd")) {
        const base::Value text("Riorganizzazione File " + w.alias() + " NON effettuata.");
        macro::callFunction("LogAdd", std::span<const base::Value>(&text, 1));
    }
    w.unlock();
    w.goTo(rec);
    b.refreshAll();
    return ok;
}

}  // namespace

bool IBrowseUDF(TableBrowse& b, std::string_view cAzione) {
    table::WorkArea* w = b.area();
    if (!w) return true;
    if (cAzione == "INS") {
        const std::uint32_t rec = w->recNo();
        w->goBottom();
        const double k = w->eof() ? 0 : itemOf(*w);
        w->goTo(rec);
        w->fieldPut("ITEM", k + 1);
        b.navigate(window::NAV_LAST_ROW);
        b.pan(window::PAN_LEFT_EDGE);
        b.navigate(window::NAV_SKIP_COLS, 2 - b.colPos());
        return true;
    }
    if (cAzione == "SHIFT_UP") return shiftRow(b, *w, true);
    if (cAzione == "SHIFT_DN") return shiftRow(b, *w, false);
    if (cAzione == "REORDER") return reorder(b, *w);
    return true;
}

}  // namespace ui
