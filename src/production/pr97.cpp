// The materials tree of a finished article: the bill at every level as an
// indented tree in a read-only text area, printed on a graphic printer with F9.
#include <optional>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "print/heading.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "production/explosion.hpp"
#include "production/form_values.hpp"
#include "production/programs.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/memo_text.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace production {
namespace {

// The bracketed fields are 34, 11 and 39 columns wide, brackets included; with the two separators
// the line makes 90, the length of the rule of equal signs in treeText.
const std::string kMask =
    "[" + std::string(32, ' ') + "] | [" + std::string(9, ' ') + "] | [" + std::string(37, ' ') + "]";
const std::string kCrlf = "\r\n";
// Line-drawing characters of the DOS code pages, one byte each, so that a position in the string
// is also a column on screen and paper.
constexpr char kHorizontal = '\xC4', kVertical = '\xB3', kBranch = '\xC3', kLastBranch = '\xC0';

std::string fill(const std::string& a, const std::string& b, const std::string& c) {
    return print::GText(base::Value(kMask),
                        base::Value(base::Array{base::Value(a), base::Value(b), base::Value(c)}));
}

// The drawing of each line: 2L - 1 columns of the ancestors' lines and the
// line's own branch, the horizontal line at 2L, then the code.
std::vector<std::string> drawTree(const std::vector<Explosion::TreeLine>& lines) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Levels start at 1 for the direct components; a level of 0 would leave an empty prefix,
        // and prefix.back() below needs at least one character.
        const int level = lines[i].level;
        std::string prefix(static_cast<std::size_t>(2 * level), ' ');
        // For each level k, the first later line at level k or higher up decides: at k itself the
        // branch goes on, higher up it has ended. Levels 1, 2, 1 give a branch on the first line,
        // a vertical line and a last branch on the second, and a last branch on the third.
        for (int k = 1; k <= level; ++k) {
            bool follows = false;
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                // Deeper lines belong to the subtree below and say nothing about level k.
                if (lines[j].level > k) continue;
                follows = lines[j].level == k;
                break;
            }
            const char mark = k < level ? (follows ? kVertical : ' ') : (follows ? kBranch : kLastBranch);
            // Level k is drawn at index 2k - 2: for a line of level 2, marks at 0 and 2, and the
            // horizontal line at 3.
            prefix[static_cast<std::size_t>(2 * k - 2)] = mark;
        }
        prefix.back() = kHorizontal;
        out.push_back(prefix + lines[i].row.cod_art1);
    }
    return out;
}

// The text is always two characters longer than the number, so the decimals line up: 2.5 becomes
// 2.500 padded to nine, then closed in parentheses for a C row or in blanks otherwise.
std::string quantityText(const masters::BomRow& r) {
    const std::string q = base::Str(r.consum, 9, 3);
    return r.composit == "C" ? "(" + q + ")" : " " + q + " ";
}

// Searches in the area's current order and moves its record, so the caller sets the order and
// keeps the position. No area, no match or a value that is not text gives an empty description.
std::string descriptionOf(table::WorkArea* a, const std::string& code) {
    if (!a || !a->seek(base::Value(code), false)) return {};
    const base::Value v = a->fieldGet("DESCRIZ");
    return v.isText() ? v.text() : std::string();
}

} // namespace

// Builds the whole text shown by pr97 and printed by pr97_st: two heading lines, the finished
// article, then one line per component. An unknown article gives an empty text.
std::string treeText(const std::string& cod_art) {
    const std::string code = base::Padr(cod_art, 20);
    const ArticleFields root = articleOf(code);
    if (!root.found) return {};
    Explosion e;
    const std::vector<Explosion::TreeLine> lines = e.tree(code);
    // The cycle is reported, but the lines gathered are still drawn.
    if (!e.cycles().empty()) tellCycle(e);
    std::string memo = fill("DESCRIZIONE", "CONSUMO", "SCHEMA") + kCrlf + std::string(90, '=') + kCrlf;
    memo += fill(root.descriz, "( ------- )", base::Padr(code, 35)) + kCrlf;
    table::KeepArea keep;
    table::WorkArea* a = ui::GSelect("Q_ARTICO") ? table::current() : nullptr;
    if (a) {
        // Recorded before the order is changed and the searches move the record.
        keep.position(*a);
        a->setOrder(1);
    }
    // One drawing per tree line in the same order, so index i fits both vectors.
    const std::vector<std::string> drawn = drawTree(lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
        memo += fill(descriptionOf(a, lines[i].row.cod_art1), quantityText(lines[i].row), base::Padr(drawn[i], 35)) +
                kCrlf;
    return memo;
}

// Called by name through GStampa, without arguments, so the text reaches it through cMemo, which
// pr97 declares and its code field fills.
bool pr97_st() {
    const base::Value* memo = macro::findVariable("cMemo");
    const std::vector<std::string> lines = ui::Memo2array(memo && memo->isText() ? memo->text() : std::string(), 100);
    if (!print::Stampa_ON(std::string("Stampa Esploso"))) return false;
    const std::string font = print::text("prn_cFont");
    const double height = print::num("sys_alt");
    // Every line is printed: past the page's last row the tree goes on on a
    // new page, from the same first row.
    const int lastRow = std::max(3, static_cast<int>(print::num("prn_maxrow")) - 1);
    int row = 2;
    for (const std::string& line : lines) {
        // With prn_maxrow at 60 the last row is 59, so a page holds rows 2 to 59, 58 lines. The
        // minimum of 3 keeps the loop printing even when the setting is missing or tiny.
        if (row > lastRow) {
            print::NewPage();
            row = 2;
        }
        // The fallback font has a fixed pitch, which the columns and branches need to line up.
        ui::GSay(row++, 1, base::Value(line), {.sfont = font.empty() ? std::string("Lucida Console") : font, .gr = height});
    }
    print::Stampa_OFF();
    return true;
}

bool pr97() {
    ui::GSelect("Q_ARTICO");
    macro::PrivateScope scope;
    scope.declare("cod_art", std::string(20, ' '));
    scope.declare("cMemo", std::string());
    ui::GForm("Esploso pezzi finito", 38, 100, "C");
    ui::Puli("UP_DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::GSay(1, 12, std::string("Codice Finito"), {.justy = 1});
    // Both pointers are still null when the field is created, and the block captures them by
    // reference; it tests them because they are set only further down.
    window::StaticText* label = nullptr;
    window::Mle* memo = nullptr;
    // On each check of the code the block renews the description, cMemo and the text area
    // together, so the print matches the screen. The result is false for an unknown article.
    get::addGetAtCursor(list, get::varByName("cod_art"), "m->cod_art", "@K!", [&label, &memo](get::Get&) {
        const std::string code = textOf("cod_art", 20);
        if (label) ui::Descriz_art(base::Value(code), label);
        const std::string text = treeText(code);
        macro::assignVariable("cMemo", base::Value(text));
        if (memo) memo->setText(text);
        return articleOf(code).found;
    });
    ui::GetSet("...", list);
    label = ui::Descriz_art(base::Value(std::string(20, ' ')));
    // The text area is not a field of the read: the keys stay with the code
    // field, so Esc, F9 and the next code always reach the read.
    get::GetList shown;
    memo = ui::GetMemo(shown, 5, 2, f.MaxRow() - 4, f.MaxCol() - 2, std::string(), "N");
    ui::PBUTT("exit");
    ui::PBUTT("stampa");
    ui::Getframe(list);
    while (true) {
        int key;
        {
            // F9 only ends the read; the print starts below, once both bindings are gone, and the
            // loop then reads the same field again.
            event::ScopedBinding f9(event::K_F9, ui::endReadAction);
            event::ScopedBinding f4(event::K_F4, [](const base::Value&, const base::Value&, event::EventTarget*) {
                return macro::findFunction("FineArt2") ? macro::callFunction("FineArt2") : base::Value(false);
            });
            key = ui::GRead(list);
        }
        // Key 27 or 1048632 leaves the program; any other key, F9 included, leads back to the
        // read.
        if (key == 27 || key == 1048632) break;
        if (key == event::K_F9) print::GStampa("pr97_st", 1, 1, 1, 1, 3);
    }
    ui::GForm();
    return true;
}

} // namespace production
