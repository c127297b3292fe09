// Every numeric column of every row browse of the dictionary, and every shape
// of numeric field of the tables' structures, typed as a clerk types into a
// cell ("2.5", "2,5", "12", "0.35"; by Return, typed on the cell, after a
// click) and into the row form made from the same entry, read back from the
// table. The point and the comma step into the decimals with or without a
// picture; a digit the column has no room for is refused, never stored in
// another cell.
#include <map>
#include <memory>
#include <set>

#include "cells_fixture.hpp"

#include "dictionary/z_domain.hpp"
#include "dictionary/z_match.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/browse_read.hpp"
#include "ui/gread.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace {

using base::Value;
using namespace event;

using cells::Column;
using cells::digitsOf;

// What a column stores for `keys`, or nullopt when their whole part does not
// fit it.
std::optional<double> expected(const Column& c, const std::string& keys) {
    const std::size_t point = keys.find_first_of(".,");
    const std::string whole = keys.substr(0, point);
    if (static_cast<int>(whole.size()) > c.integers) return std::nullopt;
    std::string typed = whole;
    if (point != std::string::npos) typed += "." + keys.substr(point + 1, static_cast<std::size_t>(c.decimals));
    return base::Round(base::Val(typed), c.stored);
}

class NumericCellsTest : public cells::CellsTest {
protected:
    // Every way a clerk types into one cell, each case from 0 and read back;
    // the rest of the row stays as it was.
    void typeIntoCells(ui::TableBrowse& b, const std::vector<Column>& columns) {
        enum Way { ByReturn, OnTheCell, AfterAClick };
        for (const Column& c : columns) {
            for (const std::string keys : {"2.5", "2,5", "12", "0.35"}) {
                const std::optional<double> want = expected(c, keys);
                if (!want) continue;
                for (const Way way : {ByReturn, OnTheCell, AfterAClick}) {
                    auto before = std::make_shared<std::vector<std::string>>();
                    probe([&, c, way, before] {
                        putZero(c.table, c.field);
                        *before = rest(c.table, c.field);
                        b.refreshAll();
                        // Moved by the test, not by a key: what the last
                        // case's keys left pending goes as a move would end it.
                        b.numberSkipped = b.refusingDecimals = false;
                        b.setColPos(way == AfterAClick ? (c.column == 1 ? 2 : 1) : c.column);
                        words.clear();
                    });
                    if (way == AfterAClick) hl.script(E_LBCLICK, Value(base::Array{Value(1), Value(c.column)}), {}, &b);
                    if (way == ByReturn) hl.script(K_ENTER);
                    hl.type(keys);
                    // Return as after every cell: one the keys filled has
                    // moved on by itself, and takes it as that go-on.
                    hl.script(K_ENTER);
                    probe([&, c, keys, way, want, before] {
                        const std::string what = (c.entry.empty() ? c.table : c.entry) + " " + c.field + " \"" + keys +
                                                 "\" way " + std::to_string(static_cast<int>(way));
                        EXPECT_EQ(valueOf(c.table, c.field), *want) << what;
                        EXPECT_EQ(rest(c.table, c.field), *before) << what;
                        if (*want != base::Round(base::Val(base::Strtran(keys, ",", ".")), c.stored)) {
                            EXPECT_FALSE(words.empty()) << what << ": no word for what was refused";
                        }
                        ++tried;
                    });
                }
            }
        }
    }

    // The same into the row form the browse makes from its entry, each
    // field reached by Return from the first or by a click.
    void typeIntoRowForm(ui::TableBrowse& b, const std::vector<Column>& columns) {
        for (const Column& c : columns) {
            for (const std::string keys : {"2.5", "2,5", "12", "0.35"}) {
                const std::optional<double> want = expected(c, keys);
                if (!want) continue;
                for (const bool byClick : {false, true}) {
                    auto before = std::make_shared<std::vector<std::string>>();
                    probe([&, c, before] {
                        putZero(c.table, c.field);
                        *before = rest(c.table, c.field);
                        b.refreshAll();
                        words.clear();
                    });
                    hl.script(K_ENTER);  // the row form
                    if (byClick) {
                        probe([c] {
                            const get::GetPtr g = get::readStatus().getList.at(static_cast<std::size_t>(c.column - 1));
                            PostAppEvent(E_LBCLICK, Value(base::Array{Value(g->row()), Value(g->col())}), {},
                                         ui::topForm());
                        });
                    } else {
                        for (int k = 1; k < c.column; ++k) hl.script(K_ENTER);
                    }
                    hl.type(keys);
                    hl.script(K_PGDN);
                    probe([&, c, keys, byClick, want, before] {
                        const std::string what = c.entry + " form " + c.field + " \"" + keys + "\"" +
                                                 (byClick ? " click" : " return");
                        EXPECT_EQ(ui::formStackDepth(), 1u) << what;
                        EXPECT_EQ(valueOf(c.table, c.field), *want) << what;
                        EXPECT_EQ(rest(c.table, c.field), *before) << what;
                        if (*want != base::Round(base::Val(base::Strtran(keys, ",", ".")), c.stored)) {
                            EXPECT_FALSE(words.empty()) << what << ": no word for what was refused";
                        }
                        ++tried;
                    });
                }
            }
        }
    }

    // Every entry of the dictionary whose table has a structure, in a browse
    // editing cells or, with `rowForm`, rows in the form made from the entry;
    // its numeric columns typed into.
    void overEveryEntry(bool rowForm) {
        for (const dict::MatchEntry& e : dict::sys_zMatch()) {
            if (!dict::z_stru(e.table)) continue;
            ensureTable(e.table);
            openForm();
            get::GetList list;
            ui::TableBrowse* b =
                ui::GetBrowse(list, {}, {}, {}, {}, Value(e.key), Value(std::string(rowForm ? "R" : "C")));
            ASSERT_NE(b, nullptr) << e.key;
            const std::vector<Column> columns = numericColumns(*b, e.key);
            if (!columns.empty()) {
                if (rowForm) typeIntoRowForm(*b, columns);
                else typeIntoCells(*b, columns);
                hl.script(K_ESC);
                ui::GRead(list);
                ASSERT_EQ(hl.scripted(), 0u) << e.key;
            }
            ui::GForm();
        }
    }

    // The numeric fields `pick` takes of every table of the structures, each
    // a cell of the table's browse of every field (no pictures) into which
    // `each` scripts its keys; every browse is read to its end. How many.
    int overCells(const std::function<bool(const dict::StruEntry&, const table::FieldDef&)>& pick,
                  const std::function<void(ui::TableBrowse&, const Column&)>& each) {
        int fields = 0;
        for (const dict::StruEntry& s : dict::sys_zStru()) {
            std::vector<std::string> names;
            for (const table::FieldDef& f : dict::engineFields(s))
                if (f.type == 'N' && pick(s, f)) names.push_back(f.name);
            if (names.empty()) continue;
            ensureTable(s.file);
            EXPECT_TRUE(ui::GSelect(s.file)) << s.file;
            openForm();
            get::GetList list;
            ui::TableBrowse* b = ui::GetBrowse(list, {}, {}, {}, {}, Value(), Value(std::string("C")));
            EXPECT_NE(b, nullptr) << s.file;
            for (const Column& c : b ? numericColumns(*b, "") : std::vector<Column>{}) {
                if (std::find(names.begin(), names.end(), c.field) == names.end()) continue;
                ++fields;
                each(*b, c);
            }
            hl.script(K_ESC);
            ui::GRead(list);
            EXPECT_EQ(hl.scripted(), 0u) << s.file;
            ui::GForm();
        }
        return fields;
    }
    // Column c's cell of `b` from 0, the browse's cursor on it (and `then`
    // run there), and the Return that opens its editor.
    void openCell(ui::TableBrowse& b, const Column& c, std::function<void()> then) {
        probe([this, &b, c, then = std::move(then)] {
            putZero(c.table, c.field);
            b.refreshAll();
            b.numberSkipped = b.refusingDecimals = false;
            b.setColPos(c.column);
            then();
        });
        hl.script(K_ENTER);
    }
    int tried = 0;
};

TEST_F(NumericCellsTest, EveryNumericColumnOfEveryRowBrowseStoresWhatIsTyped) {
    overEveryEntry(false);
    EXPECT_GT(tried, 500);
}

TEST_F(NumericCellsTest, EveryNumericFieldOfEveryRowFormStoresWhatIsTyped) {
    overEveryEntry(true);
    EXPECT_GT(tried, 200);
}

// The browse of every field (the table editor's): no pictures, so each
// number is typed in its field's width and decimals. One field of each shape
// the structures hold.
TEST_F(NumericCellsTest, EveryShapeOfNumericFieldStoresWhatIsTypedWithoutAPicture) {
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> shapes;
    for (const dict::StruEntry& s : dict::sys_zStru())
        for (const table::FieldDef& f : dict::engineFields(s))
            if (f.type == 'N') shapes.emplace(std::pair{f.length, f.decimals}, std::pair{s.file, f.name});
    ASSERT_GT(shapes.size(), 5u);
    for (const auto& [shape, where] : shapes) {
        ensureTable(where.first);
        ASSERT_TRUE(ui::GSelect(where.first));
        openForm();
        get::GetList list;
        ui::TableBrowse* b = ui::GetBrowse(list, {}, {}, {}, {}, Value(), Value(std::string("C")));
        ASSERT_NE(b, nullptr) << where.first;
        std::vector<Column> columns;
        for (const Column& c : numericColumns(*b, ""))
            if (c.field == where.second) columns.push_back(c);
        ASSERT_EQ(columns.size(), 1u) << where.first << " " << where.second;
        typeIntoCells(*b, columns);
        hl.script(K_ESC);
        ui::GRead(list);
        ASSERT_EQ(hl.scripted(), 0u) << where.first;
        ui::GForm();
    }
}

// Every percentage field of the structures (discounts, commissions, VAT
// rates, shares, withholding and contribution), typed into its cell with one
// whole digit more than it holds: refused with a word as a whole, never
// stored cut to the digits that fit; Esc gives the cell back.
TEST_F(NumericCellsTest, EveryPercentageFieldRefusesAValueWiderThanItself) {
    const auto percentage = [](const std::string& n) {
        return n.starts_with("SCONTO") || n.starts_with("PROVV") || n == "ALI_IVA" || n == "RICARICO" ||
               n.find("PERC") != std::string::npos ||
               (n.size() == 4 && n.starts_with("PRC") && std::isdigit(static_cast<unsigned char>(n[3])));
    };
    const int fields = overCells(
        [&percentage](const dict::StruEntry&, const table::FieldDef& f) {
            return f.decimals > 0 && percentage(f.name);
        },
        [this](ui::TableBrowse& b, const Column& c) {
            const std::string keys = "1" + std::string(static_cast<std::size_t>(c.integers), '5');
            openCell(b, c, [this] { words.clear(); });
            hl.type(keys);
            hl.script(K_ENTER);  // refused: the cell stays open
            probe([this, c, keys] {
                const std::string what = c.table + " " + c.field + " \"" + keys + "\"";
                const get::GetPtr g = get::GETACTIVE();
                ASSERT_NE(g, nullptr) << what << ": the cell was left";
                EXPECT_EQ(words.empty() ? std::string() : words.back(), get::overflowText(*g)) << what;
            });
            hl.script(K_ESC);
            probe([this, c, keys] {
                EXPECT_EQ(valueOf(c.table, c.field), 0) << c.table << " " << c.field << " " << keys;
            });
        });
    EXPECT_GT(fields, 40);
}

// Every numeric field whose domain takes no negative value (a percentage, a
// count, a rate, a bounded figure), typed "-1" into its cell: refused at the
// Return with its domain's box, the cell kept open; Esc gives the cell back
// as it was.
TEST_F(NumericCellsTest, EveryFieldThatTakesNoNegativeRefusesOneInItsCellWithItsWord) {
    const int fields = overCells(
        [](const dict::StruEntry& s, const table::FieldDef& f) {
            // "-1" fills a field of two places, which then moves on by itself,
            // and a whole place the sign takes leaves none for the digit.
            const std::optional<get::FieldDomain> d = dict::fieldDomain(s.file, f.name);
            const int whole = f.length - (f.decimals > 0 ? f.decimals + 1 : 0);
            return f.length >= 3 && whole >= 2 && d && !d->negative;
        },
        [this](ui::TableBrowse& b, const Column& c) {
            auto boxes = std::make_shared<std::size_t>();
            openCell(b, c, [this, boxes] { *boxes = hl.messageBoxes().size(); });
            hl.type("-1");
            hl.script(K_ENTER);  // refused: the cell stays open
            hl.answer(window::Answer::Ok);
            probe([this, c, boxes] {
                const std::string what = c.table + " " + c.field;
                ASSERT_NE(get::GETACTIVE(), nullptr) << what << ": the cell was left";
                ASSERT_EQ(hl.messageBoxes().size(), *boxes + 1) << what << ": no word";
                const std::optional<get::Refusal> r =
                    get::refusal(*dict::fieldDomain(c.table, c.field), Value(-1.0), get::GETACTIVE()->decimals());
                EXPECT_EQ(base::Strtran(hl.messageBoxes().back().text, "\r\n", ";"), r->text) << what;
            });
            hl.script(K_ESC);
            probe([this, c] { EXPECT_EQ(valueOf(c.table, c.field), 0) << c.table << " " << c.field; });
        });
    EXPECT_GT(fields, 60);
}

} // namespace
