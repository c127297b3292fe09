#pragma once
// Tables of every entry of the dictionary made in the test's data folder, in
// browses that edit their cells or rows: the columns, the record around a
// cell, and probes that look at the screen where the read stands.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "browse_fixture.hpp"

#include "dictionary/z_match.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace cells {

using base::Value;

// One numeric column: where it is and what it takes.
struct Column {
    std::string entry;   // the dictionary key; "" a browse of every field
    std::string table;
    std::string field;
    int column = 0;      // 1-based in the browse
    int integers = 0;    // digit positions before the point, as typed
    int decimals = 0;    // after it
    int stored = 0;      // the field's own decimals
    char type = 'N';
    int length = 0;      // the field's width
};

// Digit positions before and after the point of an edit template.
inline std::pair<int, int> digitsOf(std::string_view tmpl) {
    const std::size_t point = tmpl.find('.');
    auto count = [](std::string_view t) {
        return static_cast<int>(std::count_if(t.begin(), t.end(), [](char c) { return c == '9' || c == '#'; }));
    };
    return {count(tmpl.substr(0, point)), point == std::string_view::npos ? 0 : count(tmpl.substr(point + 1))};
}

class CellsTest : public BrowseScreenTest {
protected:
    void SetUp() override {
        BrowseScreenTest::SetUp();
        macro::setPublic("sys_liv", 0);
        macro::setPublic("oTB", Value());
        // The entries' row calls accept every cell: the cells alone are tried.
        for (const dict::MatchEntry& e : dict::sys_zMatch())
            for (const std::string* call : {&e.validCall, &e.insertCall, &e.deleteCall})
                if (const std::size_t open = call->find('('); open != std::string::npos)
                    macro::registerFunction(base::Trim(call->substr(0, open)),
                                            [](std::span<const Value>) -> Value { return Value(true); });
        makeTable("Q_TABE01", [](table::WorkArea& w) { row(w, {{"NDECIM", 2}}); });
        made.insert("Q_TABE01");
        ASSERT_TRUE(ui::GSelect("Q_TABE01"));
        ui::ReadStatus();
        screenNotice = get::setNoticeHandler([this](const std::string& w) { words.push_back(w); });
    }
    void TearDown() override {
        get::setNoticeHandler(screenNotice);
        event::boundEvents().unbind(kProbe);
        BrowseScreenTest::TearDown();
    }
    void probe(std::function<void()> f) {
        probes.push_back(std::move(f));
        event::boundEvents().bind(kProbe, [this](const Value&, const Value&, event::EventTarget*) {
            auto f = std::move(probes.front());
            probes.erase(probes.begin());
            f();
            return Value();
        });
        hl.script(kProbe);
    }
    // Table `name` made once, with one blank row; the company record stays
    // open for the pictures that read its decimals.
    void ensureTable(const std::string& name) {
        if (made.insert(name).second) makeTable(name, [](table::WorkArea& w) { ASSERT_TRUE(w.appendBlank()); });
        ASSERT_TRUE(ui::GSelect("Q_TABE01"));
    }
    void putZero(const std::string& table, const std::string& field) {
        table::WorkArea* w = table::area(table);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->rlock());
        w->fieldPut(field, Value(0.0));
        w->unlock();
    }
    double valueOf(const std::string& table, const std::string& field) {
        table::WorkArea* w = table::area(table);
        return w ? w->fieldGet(field).number() : -1;
    }
    // The numeric columns of browse `b`.
    static std::vector<Column> numericColumns(const ui::TableBrowse& b, const std::string& entry) {
        return columnsOf(b, entry, "N");
    }
    // Its columns of the field types in `types` ("N", "NC").
    static std::vector<Column> columnsOf(const ui::TableBrowse& b, const std::string& entry, std::string_view types) {
        std::vector<Column> out;
        table::WorkArea* w = b.area();
        for (std::size_t i = 0; i < b.fields.size(); ++i) {
            const int pos = w ? w->fieldPos(b.fields[i].name) : 0;
            if (!pos || types.find(w->field(pos).type) == std::string_view::npos) continue;
            const auto& d = w->field(pos);
            std::string tmpl = b.fields[i].picture;
            if (!tmpl.empty() && tmpl[0] == '@') {
                const std::size_t blank = tmpl.find(' ');
                tmpl = blank == std::string::npos ? std::string() : tmpl.substr(blank + 1);
            }
            auto [ints, decs] = tmpl.empty() ? std::pair<int, int>{d.length - (d.decimals ? d.decimals + 1 : 0), d.decimals}
                                             : digitsOf(tmpl);
            ints = std::min(ints, d.length - (d.decimals ? d.decimals + 1 : 0));
            if (d.type != 'N') ints = decs = 0;
            out.push_back({entry, b.cDBF, d.name, static_cast<int>(i) + 1, ints, decs, d.decimals, d.type, d.length});
        }
        return out;
    }

    // The record's values as text, every field but `except`.
    static std::vector<std::string> rest(const std::string& table, const std::string& except) {
        std::vector<std::string> out;
        table::WorkArea* w = table::area(table);
        for (int i = 1; w && i <= w->fieldCount(); ++i)
            if (!base::iequals(w->field(i).name, except)) out.push_back(w->fieldGet(i).debugString());
        return out;
    }

    static constexpr int kProbe = event::E_FIRST + 902;
    std::vector<std::function<void()>> probes;
    std::set<std::string> made;
    std::vector<std::string> words;
    get::NoticeHandler screenNotice;
};

} // namespace cells
