// A fuzz of what a clerk types, pastes and clicks into every field of every
// row form of the dictionary and every column of every browse: random
// figures, signs, both separators, values wider than their field, pastes in
// the Italian way, clicks at random points of a field. For every case the
// reader comes back to the event loop (a watchdog thread ends the process,
// naming the case and the seed, when it does not within a second), the value
// stored is the one shown, nothing lands in another field, and a value held
// at the first Return has been told with a word. QUIVO_FUZZ_SEED=n repeats a
// run.
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "cells_fixture.hpp"

#include "platform/base/numbers.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"

namespace {

using base::Value;
using cells::Column;
using namespace event;

std::uint64_t fuzzSeed() {
    std::uint64_t seed = 20270102;
    if (const char* s = std::getenv("QUIVO_FUZZ_SEED"); s && *s) std::from_chars(s, s + std::strlen(s), seed);
    return seed;
}

// Every event the read takes from the script comes through the pump's wait:
// each one is a beat. A watchdog thread that hears none for a second tells
// the case being read and ends the process, since a reader that spins never
// comes back to fail the test itself.
class Watchdog : public event::Pump {
public:
    explicit Watchdog(event::Pump& inner) : inner_(inner) {
        event::setPump(this);
        thread_ = std::thread([this] { watch(); });
    }
    ~Watchdog() override {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
        event::setPump(&inner_);
    }
    void wait(std::optional<double> seconds) override {
        beats_.fetch_add(1);
        inner_.wait(seconds);
    }
    void takeWaiting() override { inner_.takeWaiting(); }
    void setCase(std::string what) {
        std::lock_guard<std::mutex> l(m_);
        case_ = std::move(what);
    }

private:
    void watch() {
        std::unique_lock<std::mutex> l(m_);
        std::uint64_t heard = beats_.load();
        while (!cv_.wait_for(l, std::chrono::seconds(1), [this] { return stop_; })) {
            const std::uint64_t now = beats_.load();
            if (now == heard) {
                std::cerr << "The reader did not come back to the event loop within a second: " << case_
                          << " (QUIVO_FUZZ_SEED=" << fuzzSeed() << ")" << std::endl;
                std::_Exit(3);
            }
            heard = now;
        }
    }

    event::Pump& inner_;
    std::atomic<std::uint64_t> beats_{0};
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::string case_;
    std::thread thread_;
};

// One case: keys typed (or a text pasted) into one field.
struct Case {
    std::string keys;
    bool paste = false;
    int clickAt = -1;           // a click on this cell of the field before the keys, -1 none
    bool clickMidway = false;   // a click at a random cell after the first key: the model is off
    std::optional<double> number;      // a number left with it stores this
    std::optional<std::string> text;   // a text left with it stores this (trimmed, any case)
    bool mustHold = false;      // too wide: the field may not be left with it
    std::string describe(const Column& c) const {
        return c.table + "." + c.field + (paste ? " paste \"" : " keys \"") + keys + "\"" +
               (clickAt >= 0 ? " click " + std::to_string(clickAt) : "") + (clickMidway ? " click midway" : "");
    }
};

class FieldFuzzTest : public cells::CellsTest {
protected:
    void SetUp() override {
        CellsTest::SetUp();
        rng.seed(fuzzSeed());
        watchdog = std::make_unique<Watchdog>(hl);
        // A value a field's domain refuses is told in a box.
        hl.answerEveryBox(window::Answer::Ok);
    }
    void TearDown() override {
        hl.answerEveryBox(std::nullopt);
        watchdog.reset();
        CellsTest::TearDown();
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    std::string digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(0, 9));
        return s;
    }

    // A figure for number column c: its whole part sometimes wider than the
    // column, with a sign, a point or a comma, decimals past its own.
    Case numberCase(const Column& c, int width) {
        Case k;
        const bool neg = chance(12);
        int whole = pick(0, c.integers + 2);
        if (whole == 0 && (neg || chance(50))) whole = 1;
        const bool point = c.decimals > 0 ? chance(60) : chance(15);
        const int decs = point ? pick(0, c.decimals + 1) : 0;
        const std::string w = digits(whole), d = digits(decs);
        k.paste = chance(25);
        k.clickAt = chance(30) ? pick(0, std::max(0, width - 1)) : -1;
        k.clickMidway = !k.paste && chance(10);
        double value = base::ParseNumber((w.empty() ? "0" : w) + (d.empty() ? "" : "." + d)).value_or(0);
        if (decs > c.stored) value = base::Round(value, c.stored);
        if (k.paste) {
            std::string shown = w;
            // thousands marks only beside a decimal comma: a lone point is
            // the decimal point, as typed
            if (point && chance(50))
                for (int at = static_cast<int>(shown.size()) - 3; at > 0; at -= 3) shown.insert(static_cast<std::size_t>(at), ".");
            k.keys = (neg ? "-" : "") + shown + (point ? "," + d : "");
            const std::optional<base::Figure> f = base::ReadFigure(k.keys);
            const int places = static_cast<int>(f ? f->whole.size() : 0) + (neg ? 1 : 0);
            const bool extraDecimals = decs > c.decimals && d.find_first_not_of('0', static_cast<std::size_t>(c.decimals)) != std::string::npos;
            if (places <= c.integers && !extraDecimals) k.number = neg ? -value : value;
            else k.number = 0.0;  // refused whole: the field keeps what it had
            return k;
        }
        k.keys = (neg ? "-" : "") + w + (point ? std::string(1, chance(50) ? '.' : ',') + d : "");
        // A value wider than the column may not be left; leading noughts
        // typed may hold one that fits, which then is only to be told.
        const std::size_t lead = std::min(w.find_first_not_of('0'), w.size());
        if (static_cast<int>(w.size() - lead) + (neg ? 1 : 0) > c.integers) {
            k.mustHold = true;
            return k;
        }
        // Decimals past the column's are refused one by one, the rest stored.
        const std::string kept = d.substr(0, static_cast<std::size_t>(c.decimals));
        double v = base::ParseNumber((w.empty() ? "0" : w) + (kept.empty() ? "" : "." + kept)).value_or(0);
        if (static_cast<int>(kept.size()) > c.stored) v = base::Round(v, c.stored);
        k.number = neg ? -v : v;
        return k;
    }

    // A text of letters and digits shorter than its column (a full one moves
    // on by itself), typed after a click anywhere in the field (an empty
    // field clicked past its end included).
    Case textCase(const Column& c, int width) {
        Case k;
        static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        const int n = pick(1, std::max(1, std::min(c.length - 1, 12)));
        for (int i = 0; i < n; ++i) k.keys += alphabet[static_cast<std::size_t>(pick(0, 35))];
        k.clickAt = chance(70) ? pick(0, std::max(0, width - 1)) : -1;
        k.text = k.keys;
        return k;
    }

    // The checks of one case once its field was left or held.
    void check(const Column& c, const Case& k, bool held, const std::vector<std::string>& before, double shown,
               const std::string& shownText) {
        const std::string what = k.describe(c) + " (QUIVO_FUZZ_SEED=" + std::to_string(fuzzSeed()) + ")";
        // A box a domain's refusal showed is a word told too.
        for (std::size_t i = boxesSeen; i < hl.messageBoxes().size(); ++i) words.push_back(hl.messageBoxes()[i].text);
        boxesSeen = hl.messageBoxes().size();
        EXPECT_EQ(rest(c.table, c.field), before) << what << ": another field changed";
        table::WorkArea* w = table::area(c.table);
        ASSERT_NE(w, nullptr);
        const Value stored = w->fieldGet(c.field);
        if (held) {
            EXPECT_FALSE(words.empty()) << what << ": held at the first Return with no word";
            return;
        }
        EXPECT_FALSE(k.mustHold && !k.clickMidway) << what << ": a figure wider than its field was left, storing " << stored.debugString();
        if (c.type == 'N') {
            EXPECT_EQ(base::numericFieldText(stored.number(), c.length, c.stored),
                      base::numericFieldText(shown, c.length, c.stored))
                << what << ": stored is not what was shown";
            if (k.number && !k.clickMidway) {
                EXPECT_EQ(base::numericFieldText(stored.number(), c.length, c.stored),
                          base::numericFieldText(*k.number, c.length, c.stored))
                    << what;
                const auto pasted = k.paste ? base::ReadFigure(k.keys) : std::nullopt;
                if (*k.number == 0 && pasted && pasted->value != 0) {
                    EXPECT_FALSE(words.empty()) << what << ": a paste refused with no word";
                }
            }
        } else {
            const std::string s = stored.isText() ? stored.text() : std::string();
            EXPECT_EQ(base::Trim(s), base::Trim(shownText)) << what << ": stored is not what was shown";
            EXPECT_TRUE(base::Trim(s).empty() || s[0] != ' ') << what << ": stored after blanks not typed: \"" << s << "\"";
            if (k.text && base::Trim(s).size() == k.text->size()) {
                EXPECT_EQ(base::Upper(base::Trim(s)), base::Upper(*k.text)) << what;
            }
        }
    }

    // The keys of case k after the field has the keys: a paste, or typing
    // with a click at a random point after the first key.
    void scriptKeys(const Case& k, const std::function<void(int)>& clickAt, int width) {
        if (k.paste) {
            look([k] { window::SetClipboardText(k.keys); });
            hl.script(K_CTRL_V);
            return;
        }
        for (std::size_t i = 0; i < k.keys.size(); ++i) {
            hl.script(static_cast<unsigned char>(k.keys[i]));
            if (i == 0 && k.clickMidway) {
                const int at = pick(0, std::max(0, width - 1));
                look([clickAt, at] { clickAt(at); });
            }
        }
    }

    // Every column of browse b, each case typed into its cell of row 1.
    void fuzzCells(ui::TableBrowse& b, const std::vector<Column>& columns, int perColumn) {
        window::Form* form = ui::topForm();
        for (const Column& c : columns) {
            const int width = c.type == 'N' ? c.integers + (c.decimals ? c.decimals + 1 : 0) : std::min(c.length, 20);
            for (int n = 0; n < perColumn; ++n) {
                const Case k = c.type == 'N' ? numberCase(c, width) : textCase(c, width);
                auto before = std::make_shared<std::vector<std::string>>();
                look([&, c, k, before] {
                    watchdog->setCase("cell " + k.describe(c));
                    clearField(c);
                    *before = rest(c.table, c.field);
                    b.refreshAll();
                    b.numberSkipped = b.refusingDecimals = false;
                    b.setColPos(c.column);
                    words.clear();
                    boxesSeen = hl.messageBoxes().size();
                });
                if (k.clickAt >= 0) hl.script(E_LBCLICK, Value(base::Array{Value(1), Value(c.column)}), {}, &b);
                hl.script(K_ENTER);  // the cell's editor
                if (k.clickAt >= 0)
                    look([k] {
                        const get::GetPtr g = get::GETACTIVE();
                        if (g) PostAppEventFirst(E_LBCLICK, base::Array{Value(g->row()), Value(g->col() + k.clickAt)}, {},
                                                 window::AppWindow());
                    });
                scriptKeys(k, [](int at) {
                    const get::GetPtr g = get::GETACTIVE();
                    if (g) PostAppEventFirst(E_LBCLICK, base::Array{Value(g->row()), Value(g->col() + at)}, {},
                                             window::AppWindow());
                }, width);
                hl.script(K_ENTER);  // the first Return (one a skip has done is taken as it)
                look([&, c, k, before, form] {
                    const bool held = window::AppWindow() != form;
                    double shown = 0;
                    std::string shownText;
                    if (!held) {
                        table::WorkArea* w = table::area(c.table);
                        const std::uint32_t rec = w ? w->recNo() : 0;
                        b.refreshAll();
                        if (w) w->goTo(rec);
                        const auto& rows = b.visibleRows();
                        if (!rows.empty() && static_cast<std::size_t>(c.column - 1) < rows[0].size()) {
                            shownText = rows[0][static_cast<std::size_t>(c.column - 1)];
                            const auto f = base::ReadFigure(shownText);
                            shown = f ? f->value : 0;
                        }
                    }
                    check(c, k, held, *before, shown, shownText);
                    if (held) PostAppEventFirst(K_ESC);  // the cell given back
                });
            }
        }
    }

    // Every column of browse b in the row form its entry makes, each case
    // typed into its field reached by a click at a random point of it (or by
    // Return from the first field).
    void fuzzRowForm(ui::TableBrowse& b, const std::vector<Column>& columns, int perColumn) {
        for (const Column& c : columns) {
            for (int n = 0; n < perColumn; ++n) {
                const int width = c.type == 'N' ? c.integers + (c.decimals ? c.decimals + 1 : 0) : std::min(c.length, 20);
                Case k = c.type == 'N' ? numberCase(c, width) : textCase(c, width);
                auto before = std::make_shared<std::vector<std::string>>();
                auto shown = std::make_shared<std::pair<double, std::string>>();
                auto held = std::make_shared<bool>(false);
                look([&, c, k, before] {
                    watchdog->setCase("row form " + k.describe(c));
                    clearField(c);
                    *before = rest(c.table, c.field);
                    b.refreshAll();
                    words.clear();
                    boxesSeen = hl.messageBoxes().size();
                });
                hl.script(K_ENTER);  // the row form
                const auto clickOn = [c](int at) {
                    const get::GetList& l = get::readStatus().getList;
                    if (static_cast<std::size_t>(c.column) > l.size()) return;
                    const get::GetPtr& g = l[static_cast<std::size_t>(c.column - 1)];
                    PostAppEventFirst(E_LBCLICK, base::Array{Value(g->row()), Value(g->col() + at)}, {}, ui::topForm());
                };
                if (k.clickAt >= 0) {
                    // the first click reaches the field, the second lands where it falls
                    look([clickOn, at = k.clickAt] { clickOn(at); });
                    look([clickOn, at = k.clickAt] { clickOn(at); });
                } else {
                    for (int i = 1; i < c.column; ++i) hl.script(K_ENTER);
                }
                scriptKeys(k, clickOn, width);
                hl.script(K_ENTER);  // the first Return
                look([&, c, held, shown] {
                    const get::GetList& l = get::readStatus().getList;
                    const get::GetPtr g = static_cast<std::size_t>(c.column) <= l.size() ? l[static_cast<std::size_t>(c.column - 1)] : nullptr;
                    // Held: still read, with the value it refused (a read that
                    // starts again on a form's only field reads it afresh).
                    *held = ui::formStackDepth() == 2 && g && g->hasFocus() && (g->overflowed() || g->refused());
                    if (g && !*held) {
                        EXPECT_FALSE(g->stale()) << c.table << "." << c.field << ": the field shows another value";
                        const auto f = base::ReadFigure(g->buffer());
                        *shown = {f ? f->value : 0, g->buffer()};
                    }
                    // Held: the value given back; then the form is saved.
                    if (*held) g->drop();
                    if (ui::formStackDepth() == 2) PostAppEventFirst(K_PGDN);
                });
                look([&, c, k, before, shown, held] {
                    EXPECT_EQ(ui::formStackDepth(), 1u) << k.describe(c);
                    check(c, k, *held, *before, shown->first, shown->second);
                });
            }
        }
    }

    void clearField(const Column& c) {
        table::WorkArea* w = table::area(c.table);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->rlock());
        w->fieldPut(c.field, c.type == 'N' ? Value(0.0) : Value(std::string(static_cast<std::size_t>(c.length), ' ')));
        w->unlock();
    }

    // A browse of `entry` (or, with none, of every field of `table`), its
    // cells or its row form fuzzed.
    void fuzzBrowse(const std::string& table, const Value& entry, bool rowForm, int perColumn) {
        ensureTable(table);
        if (entry.isNil()) {
            ASSERT_TRUE(ui::GSelect(table));
        }
        openForm();
        get::GetList list;
        ui::TableBrowse* b = ui::GetBrowse(list, {}, {}, {}, {}, entry, Value(std::string(rowForm ? "R" : "C")));
        ASSERT_NE(b, nullptr) << table;
        std::vector<Column> columns;
        for (const Column& c : columnsOf(*b, entry.isText() ? entry.text() : std::string(), "NC"))
            if (c.type == 'N' || c.length > 1) columns.push_back(c);
        if (!columns.empty()) {
            if (rowForm) fuzzRowForm(*b, columns, perColumn);
            else fuzzCells(*b, columns, perColumn);
            hl.script(K_ESC);
            ui::GRead(list);
            ASSERT_EQ(hl.scripted(), 0u) << table;
            tried += static_cast<int>(columns.size()) * perColumn;
        }
        ui::GForm();
    }

    // Runs `f` where the read then stands. The event goes to an object of
    // its own, as a window's event does: a bound event would first check the
    // field's pending edit, and undo a refused one before the look.
    struct Looker : event::EventTarget {
        std::deque<std::function<void()>> looks;
        bool handleEvent(const event::Event&) override {
            auto f = std::move(looks.front());
            looks.pop_front();
            f();
            return true;
        }
    };
    void look(std::function<void()> f) {
        looker.looks.push_back(std::move(f));
        hl.script(E_FIRST + 905, {}, {}, &looker);
    }

    Looker looker;
    std::mt19937_64 rng;
    std::size_t boxesSeen = 0;  // message boxes already counted as words
    std::unique_ptr<Watchdog> watchdog;
    int tried = 0;
};

TEST_F(FieldFuzzTest, EveryFieldOfEveryRowFormOfTheDictionary) {
    for (const dict::MatchEntry& e : dict::sys_zMatch())
        if (dict::z_stru(e.table)) fuzzBrowse(e.table, Value(e.key), true, 6);
    EXPECT_GT(tried, 300);
}

TEST_F(FieldFuzzTest, EveryColumnOfEveryBrowseOfTheDictionary) {
    for (const dict::MatchEntry& e : dict::sys_zMatch())
        if (dict::z_stru(e.table)) fuzzBrowse(e.table, Value(e.key), false, 6);
    EXPECT_GT(tried, 300);
}

// The table editor's browse of every field of every table: no pictures, each
// number in its field's width and decimals.
TEST_F(FieldFuzzTest, EveryColumnOfEveryTable) {
    for (const dict::StruEntry& s : dict::sys_zStru()) fuzzBrowse(s.file, Value(), false, 2);
    EXPECT_GT(tried, 1000);
}

} // namespace
