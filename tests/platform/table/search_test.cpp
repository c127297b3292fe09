// Seeks as a second workstation makes them: every key shape sought in every
// way (exact, by a shorter text, soft, last) by a process that opens the
// table afresh and reads the index as pages, under three node bounds, on
// tags built at once and tags grown by inserts, each answer compared with a
// sorted list of the keys.
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

#include "cdx_writer.hpp"
#include "table_fixture.hpp"
#include "table_model.hpp"

#include "platform/table/key_expression.hpp"
#include "platform/table/node_cache.hpp"

namespace {

using base::Value;
using table::OpenMode;
using table::OpenResult;
using table::WorkArea;

// A table of rows and one tag over it, with the texts worth seeking.
struct Shape {
    const char* name = "";
    std::vector<table::FieldDef> fields;
    std::string expression;
    table::KeyType type;
    std::vector<std::vector<Value>> rows;  // one value per field, in record order
    // The key bytes of a row, as the tag keeps them.
    std::function<std::string(const std::vector<Value>&)> key;
    std::vector<Value> seeks;
    // Kind of the tag (made through an index file as another program writes
    // it, then rebuilt here): a FOR condition on the first number field > 0.
    std::string condition;
    bool unique = false, descending = false;
};

Shape shape(const char* name, std::vector<table::FieldDef> fields, std::string expression, table::KeyType type) {
    Shape s;
    s.name = name;
    s.fields = std::move(fields);
    s.expression = std::move(expression);
    s.type = type;
    return s;
}

std::string padded(const Value& v, int len) {
    std::string s = v.text();
    s.resize(static_cast<std::size_t>(len), ' ');
    return s;
}

// Rows repeated `times`, each round in its own shuffled order, so equal keys
// lie interleaved with others over many leaves.
std::vector<std::vector<Value>> spread(const std::vector<std::vector<Value>>& rows, int times, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::vector<Value>> out;
    for (int t = 0; t < times; ++t) {
        auto round = rows;
        std::shuffle(round.begin(), round.end(), rng);
        out.insert(out.end(), round.begin(), round.end());
    }
    return out;
}

// Every text of a character key worth seeking: each key whole, cut after
// each of its words and bytes near its end, and the keys just before and
// after it.
void textSeeks(Shape& s) {
    std::set<std::string> keys;
    for (const auto& r : s.rows) keys.insert(s.key(r));
    std::set<std::string> texts{"", " ", "0", "~"};
    for (const std::string& k : keys) {
        std::string trimmed = base::Trim(k);
        texts.insert(k);
        texts.insert(trimmed);
        for (std::size_t n = 1; n <= trimmed.size(); ++n) texts.insert(k.substr(0, n));
        std::string below = k, above = k;
        for (std::size_t at : {k.size() - 1, trimmed.size()}) {
            if (at >= k.size()) continue;
            below = k;
            above = k;
            below[at] = static_cast<char>(below[at] - 1);
            above[at] = static_cast<char>(above[at] + 1);
            texts.insert(below);
            texts.insert(above);
        }
        texts.insert(trimmed + "A");
    }
    for (const auto& t : texts) s.seeks.emplace_back(t);
}

std::vector<Shape> shapes() {
    std::vector<Shape> out;
    auto text = [](std::initializer_list<const char*> values) {
        std::vector<Value> r;
        for (const char* v : values) r.emplace_back(std::string(v));
        return r;
    };
    {
        // Two fields, the second often blank: keys that are the first field
        // and a blank remainder, beside the same first field and more.
        Shape s = shape("composite", {{"A", 'C', 8, 0}, {"B", 'C', 8, 0}}, "A+B", {'C', 16});
        s.rows = spread({text({"X", ""}), text({"X", ""}), text({"X", "Y"}), text({"X", ""}), text({"Y", ""}), text({"X", "Y"}),
                         text({"", ""}), text({"X", "Z"}), text({"XX", ""}), text({"", "X"})},
                        40, 1);
        s.key = [](const std::vector<Value>& r) { return padded(r[0], 8) + padded(r[1], 8); };
        out.push_back(std::move(s));
    }
    {
        // Names that begin with others, many of them equal.
        Shape s = shape("names", {{"NAME", 'C', 20, 0}}, "NAME", {'C', 20});
        s.rows = spread({text({"ROSSI"}), text({"ROSSI"}), text({"ROSSI"}), text({"ROSSI MARIO"}), text({"VERDI"}), text({"ROSSIN"}),
                         text({""}), text({"R"}), text({"ROSSI MARIO ANTONIO"}), text({"ROSSI  MARIO"})},
                        30, 2);
        s.key = [](const std::vector<Value>& r) { return padded(r[0], 20); };
        out.push_back(std::move(s));
    }
    {
        // Keys that are prefixes of one another, up to the whole width.
        Shape s = shape("prefixes", {{"CODE", 'C', 10, 0}}, "CODE", {'C', 10});
        s.rows = spread({text({"A"}), text({"AB"}), text({"ABC"}), text({"ABCD"}), text({"AB"}), text({"A"}), text({"ABCDEFGHIJ"}),
                         text({"ABCDEFGHI"}), text({"B"})},
                        50, 3);
        s.key = [](const std::vector<Value>& r) { return padded(r[0], 10); };
        out.push_back(std::move(s));
    }
    {
        // A code and a date as text, random: the date part often empty.
        Shape s = shape("code+date", {{"CODE", 'C', 6, 0}, {"DAY", 'D', 8, 0}}, "CODE+DTOS(DAY)", {'C', 14});
        std::mt19937 rng(4);
        for (int i = 0; i < 2000; ++i) {
            std::string code(1 + rng() % 6, 'A');
            for (auto& c : code) c = "AB1 "[rng() % 4];
            base::Date d = rng() % 5 ? base::Date::fromYmd(2020 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28))
                                     : base::Date();
            s.rows.push_back({Value(code), Value(d)});
        }
        s.key = [](const std::vector<Value>& r) {
            base::Date d = r[1].date();
            return padded(r[0], 6) + (d.empty() ? std::string(8, ' ') : d.dtos());
        };
        out.push_back(std::move(s));
    }
    {
        // Dates, many records on each, the empty one too.
        Shape s = shape("dates", {{"DAY", 'D', 8, 0}}, "DAY", {'D', 8});
        std::vector<std::vector<Value>> days;
        for (int d = 0; d < 20; ++d) days.push_back({Value(base::Date::fromYmd(2024, 1 + d % 12, 1 + d))});
        days.push_back({Value(base::Date())});
        s.rows = spread(days, 20, 5);
        s.key = [](const std::vector<Value>& r) { return table::encodeKey({'D', 8}, r[0]); };
        for (auto& d : days) s.seeks.push_back(d[0]);
        s.seeks.emplace_back(base::Date::fromYmd(2023, 6, 1));
        s.seeks.emplace_back(base::Date::fromYmd(2024, 3, 15));
        s.seeks.emplace_back(base::Date::fromYmd(2030, 1, 1));
        out.push_back(std::move(s));
    }
    {
        // Numbers whose keys end in zero bytes, and their neighbours.
        Shape s = shape("numbers", {{"QTY", 'N', 12, 2}}, "QTY", {'N', 8});
        std::vector<double> values{0, 1, -1, 2.5, 100, 1000000, -0.01, 0.01, 256, 65536, -65536};
        std::vector<std::vector<Value>> rows;
        for (double v : values) rows.push_back({Value(v)});
        s.rows = spread(rows, 40, 6);
        s.key = [](const std::vector<Value>& r) { return table::encodeKey({'N', 8}, r[0]); };
        for (double v : values) s.seeks.emplace_back(v);
        for (double v : {0.5, -0.5, 3.0, 2e6, -2e6, 255.99}) s.seeks.emplace_back(v);
        out.push_back(std::move(s));
    }
    // The kinds another program may give a tag, over names and quantities.
    auto kind = [&](const char* name, const char* condition, bool unique, bool descending) {
        Shape s = shape(name, {{"NAME", 'C', 12, 0}, {"QTY", 'N', 8, 0}}, "NAME", {'C', 12});
        s.rows = spread({{Value("ROSSI"), Value(1)}, {Value("ROSSI"), Value(0)}, {Value("ROSSI MARIO"), Value(2)}, {Value("VERDI"), Value(-1)},
                         {Value(""), Value(3)}, {Value("ROSSIN"), Value(1)}, {Value("ROSSI"), Value(5)}},
                        30, 7);
        s.key = [](const std::vector<Value>& r) { return padded(r[0], 12); };
        s.condition = condition;
        s.unique = unique;
        s.descending = descending;
        out.push_back(std::move(s));
    };
    kind("for", "QTY > 0", false, false);
    kind("unique", "", true, false);
    kind("descending", "", false, true);
    kind("unique descending for", "QTY > 0", true, true);
    for (Shape& s : out)
        if (s.type.type == 'C') textSeeks(s);
    return out;
}

// The model of a shape's tag over its rows.
model::Tag modelOf(const Shape& s) {
    model::Tag t;
    t.unique = s.unique;
    t.descending = s.descending;
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        if (!s.condition.empty() && s.rows[i][1].number() <= 0) continue;
        t.insert(s.key(s.rows[i]), static_cast<std::uint32_t>(i + 1));
    }
    return t;
}

// Every seek of every kind, one line each.
template <class Ask> std::string answers(const Shape& s, Ask ask) {
    std::string out;
    for (const Value& v : s.seeks)
        for (int kind = 0; kind < 4; ++kind) {
            bool soft = kind & 1, last = kind & 2;
            out += (v.isDate() ? v.date().dtos() : v.isNumber() ? base::Str(v.number(), 12, 2) : "\"" + v.text() + "\"");
            out += soft ? " soft" : "";
            out += last ? " last" : "";
            out += ": " + ask(v, soft, last) + "\n";
        }
    return out;
}

class Search : public TableTest {
protected:
    // SHAPE with the rows, its tag made after them (built) or before them
    // (grown by one insert after another).
    void write(const Shape& s, bool built) {
        ASSERT_TRUE(table::create("SHAPE", s.fields));
        bool kind = !s.condition.empty() || s.unique || s.descending;
        if (kind) {
            // The tag's kind comes from an index file another program wrote.
            cdxwrite::Tag t;
            t.name = "KEY";
            t.key = s.expression;
            t.condition = s.condition;
            t.unique = s.unique;
            t.descending = s.descending;
            t.keyLength = s.type.length;
            cdxwrite::save((dir_ / "SHAPE.CDX").string(), cdxwrite::write({t}));
            std::string dbf = testsupport::readFile(dir_ / "SHAPE.DBF");
            dbf[28] = static_cast<char>(dbf[28] | 1);
            testsupport::writeFile(dir_ / "SHAPE.DBF", dbf);
        }
        ASSERT_EQ(table::use("SHAPE", OpenMode::Exclusive), OpenResult::Ok);
        WorkArea& w = *table::current();
        if (!built && !kind) {
            ASSERT_TRUE(w.createTag("KEY", s.expression));
        }
        for (const auto& row : s.rows) {
            ASSERT_TRUE(w.appendBlank());
            for (std::size_t f = 0; f < row.size(); ++f) w.fieldPut(static_cast<int>(f + 1), row[f]);
        }
        if (built && !kind) {
            ASSERT_TRUE(w.createTag("KEY", s.expression));
        }
        if (built && kind) {
            ASSERT_TRUE(w.reindex());
        }
        ASSERT_TRUE(w.indexConsistent());
        table::closeAll();
    }
};

TEST_F(Search, EveryKeyShapeIsFoundByAFreshProcessInEveryWayOfSeeking) {
    for (const Shape& s : shapes()) {
        model::Tag m = modelOf(s);
        std::string want = answers(s, [&](const Value& v, bool soft, bool last) { return model::seek(m, table::seekBytes(s.type, v), soft, last); });
        for (bool built : {true, false}) {
            SCOPED_TRACE(std::string(s.name) + (built ? " built" : " grown"));
            write(s, built);
            // Pages kept packed and searched as they stand; every node
            // decoded; so few nodes that pages leave and come back.
            for (int bounds = 0; bounds < 3; ++bounds) {
                SCOPED_TRACE(bounds);
                std::string got = model::freshly([&] {
                    table::CacheBounds b;
                    if (bounds == 1) b.packed = false;
                    if (bounds == 2) b.nodeBytes = b.sharedNodeBytes = 8192;
                    table::setCacheBounds(b);
                    if (table::use("SHAPE", OpenMode::Shared) != OpenResult::Ok) return std::string("not opened");
                    WorkArea& w = *table::current();
                    w.setOrder(1);
                    return answers(s, [&](const Value& v, bool soft, bool last) { return model::seek(w, v, soft, last); });
                });
                if (got == want) continue;
                // The first lines that differ.
                std::istringstream a(want), b(got);
                std::string la, lb, diff;
                int shown = 0, differ = 0;
                while (std::getline(a, la)) {
                    if (!std::getline(b, lb)) lb = "(none)";
                    if (la != lb && ++differ <= 12) diff += "  want " + la + "\n   got " + lb + "\n";
                    ++shown;
                }
                ADD_FAILURE() << differ << " of " << shown << " seeks differ\n" << diff << (got.rfind("child", 0) == 0 ? got : "");
            }
            std::filesystem::remove(dir_ / "SHAPE.DBF");
            std::filesystem::remove(dir_ / "SHAPE.CDX");
        }
    }
}

} // namespace
