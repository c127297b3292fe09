#pragma once
// The engine checked against a model: a sequence of operations (appends, key
// changes, deletes, recalls, seeks exact, soft and last, skips and walks) run
// on a table with eight tags of every kind and on sorted lists in memory side
// by side, every answer compared. Keys lean to the hard shapes: many equal
// keys, blank and zero remainders, keys that begin with others, empty keys.
// Answers are also asked of readers that open the table afresh (`fresh`) and
// of one that keeps it open beside the writer (`sharing`); how they run is
// the caller's (other processes in the tests, other work areas in the fuzz
// target). A failure names the operation and the answers that differ.
// Header-only: the caller links the table engine.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cdx_writer.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/workspace.hpp"
#include "table_model.hpp"

namespace model {

// One operation; its numbers are resolved against the state it meets (a
// record is 1 + a % count), so any part of a sequence is a sequence too.
struct Op {
    enum Kind : std::uint8_t { Append, Change, Delete, Recall, Seek, Skip, Walk, Fresh, Elsewhere } kind = Append;
    std::uint32_t a = 0, b = 0, c = 0, d = 0;
    std::string text() const {
        static const char* names[] = {"append", "change", "delete", "recall", "seek", "skip", "walk", "fresh", "elsewhere"};
        return std::string(names[kind]) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
               std::to_string(d);
    }
};

// A question a reader answers: a seek in a tag, then (skip != 0) a skip
// from where it landed, or a walk of a tag from one end.
struct Query {
    int tag = 0;
    bool walk = false, back = false;
    bool soft = false, last = false;
    base::Value key;
    long skip = 0;
    std::string text() const {
        std::string k = walk ? "" : key.isDate() ? key.date().dtos() : key.isNumber() ? base::Str(key.number(), 14, 4) : "\"" + key.text() + "\"";
        return "tag " + std::to_string(tag + 1) + (walk ? (back ? " walk back" : " walk") : " seek " + k) + (soft ? " soft" : "") +
               (last ? " last" : "") + (skip ? " skip " + std::to_string(skip) : "");
    }
};

struct Row {
    std::string code, name;
    base::Date day;
    double qty = 0;
    bool deleted = false;
};

// The table's fields and tags; the model's keys are made from its rows here.
inline std::vector<table::FieldDef> fields() {
    return {{"CODE", 'C', 8, 0}, {"NAME", 'C', 20, 0}, {"DAY", 'D', 8, 0}, {"QTY", 'N', 10, 2}};
}

struct TagSpec {
    const char* name;
    const char* expression;
    table::KeyType type;
    const char* condition;
    bool unique, descending;
};
inline const std::vector<TagSpec>& tagSpecs() {
    static const std::vector<TagSpec> specs{
        {"CODE", "CODE", {'C', 8}, "", false, false},
        {"CODENAME", "CODE+NAME", {'C', 28}, "", false, false},
        {"CODEDAY", "CODE+DTOS(DAY)", {'C', 16}, "", false, false},
        {"DAY", "DAY", {'D', 8}, "", false, false},
        {"QTY", "QTY", {'N', 8}, "", false, false},
        {"POSITIVE", "CODE", {'C', 8}, "QTY > 0", false, false},
        {"UNAME", "NAME", {'C', 20}, "", true, false},
        {"DOWN", "NAME+CODE", {'C', 28}, "", false, true},
    };
    return specs;
}

inline std::string pad(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, ' ');
    return out;
}

inline std::string keyOf(int tag, const Row& r) {
    switch (tag) {
    case 0:
    case 5: return pad(r.code, 8);
    case 1: return pad(r.code, 8) + pad(r.name, 20);
    case 2: return pad(r.code, 8) + (r.day.empty() ? std::string(8, ' ') : r.day.dtos());
    case 3: return table::encodeKey({'D', 8}, base::Value(r.day));
    case 4: return table::encodeKey({'N', 8}, base::Value(r.qty));
    case 6: return pad(r.name, 20);
    default: return pad(r.name, 20) + pad(r.code, 8);
    }
}
inline bool inTag(int tag, const Row& r) { return tag != 5 || r.qty > 0; }

// Values that lean to the hard shapes.
inline std::string codeOf(std::uint32_t v) {
    static const char* pool[] = {"", "X", "X", "XY", "X Y", "XYZ", "A", "AB", "ABC", "ABCDEFGH", "ABCDEFG", "Y", "X      Y", "B"};
    if (v % 4) return pool[(v / 4) % std::size(pool)];
    std::string s(1 + (v / 4) % 8, 'A');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = "AB X"[(v >> (6 + 2 * i)) % 4];
    return s;
}
inline std::string nameOf(std::uint32_t v) {
    static const char* pool[] = {"", "ROSSI", "ROSSI", "ROSSI", "ROSSI MARIO", "ROSSIN", "ROSSI  MARIO", "R", "VERDI", "ROSSIROSSIROSSIROSSI",
                                 "ROSSI MARIO ANTONIO"};
    if (v % 5) return pool[(v / 5) % std::size(pool)];
    std::string s(1 + (v / 5) % 20, 'A');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = "RO S"[(v >> (4 + i % 14)) % 4];
    return s;
}
inline base::Date dayOf(std::uint32_t v) {
    if (v % 3 == 0) return base::Date();
    return base::Date::fromYmd(2024, 1 + static_cast<int>(v / 3 % 3), 1 + static_cast<int>(v / 9 % 5));
}
inline double qtyOf(std::uint32_t v) {
    static const double pool[] = {0, 1, -1, 0.5, 100, 256, 65536, -0.01, 1, 1, 0};
    if (v % 4) return pool[(v / 4) % std::size(pool)];
    return static_cast<double>(static_cast<int>(v / 4 % 20001) - 10000) / 100;
}

// The row an operation's numbers make.
inline Row rowOf(const Op& op) {
    Row r;
    r.code = codeOf(op.a);
    r.name = nameOf(op.b);
    r.day = dayOf(op.c);
    r.qty = qtyOf(op.d);
    return r;
}
inline void put(table::WorkArea& w, const Row& r) {
    w.fieldPut("CODE", r.code);
    w.fieldPut("NAME", r.name);
    w.fieldPut("DAY", r.day);
    w.fieldPut("QTY", r.qty);
}

class Workload {
public:
    // Readers: each answers the queries, one line each, on the table as it
    // stands in the folder; empty functions leave them out. fresh runs with
    // the writer's table closed; sharing beside it.
    using Reader = std::function<std::string(const std::string& table, const std::vector<Query>& queries, int bounds)>;
    Reader fresh, sharing;
    // Starts the sharing reader on the table made (its tables closed).
    std::function<void(const std::string& table)> startSharing;
    // Another workstation appending beside the writer (a shared table):
    // `appendElsewhere` appends there the row of an operation and leaves the
    // append under way (its record number, 0 when refused); `commitElsewhere`
    // unlocks it; `killElsewhere` ends that workstation as kill -9 does, its
    // record left blank. Empty: the operations are left out.
    std::function<std::uint32_t(const std::string& table, const Op& op)> appendElsewhere;
    std::function<void()> commitElsewhere, killElsewhere;
    table::OpenMode mode = table::OpenMode::Shared;
    // The index made by the other program is rebuilt here first, so it has
    // this engine's stamp: a shared append's keys then go in only at its
    // first write. Without the stamp (the other program's file as it is)
    // the blank record's keys go in at the append.
    bool ownIndex = false;

    // Makes the table (empty, with its index as another program writes one:
    // the kinds come from there) and runs the operations; the failure, or
    // nullopt. `failedAt` gets the index of the operation that failed.
    std::optional<std::string> run(const std::string& name, const std::vector<Op>& ops, std::size_t* failedAt = nullptr) {
        table::closeAll();
        rows_.clear();
        underWay_ = 0;
        tags_.assign(tagSpecs().size(), Tag{});
        for (std::size_t t = 0; t < tags_.size(); ++t) {
            tags_[t].unique = tagSpecs()[t].unique;
            tags_[t].descending = tagSpecs()[t].descending;
        }
        name_ = name;
        if (auto e = make()) return e;
        if (startSharing) startSharing(name_);
        if (auto e = open()) return e;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            std::optional<std::string> e;
            try {
                e = step(ops[i]);
            } catch (const std::exception& x) {
                e = std::string("raised: ") + x.what();
            }
            if (e) {
                if (failedAt) *failedAt = i;
                table::closeAll();
                return "at " + std::to_string(i) + " (" + ops[i].text() + "): " + *e;
            }
        }
        table::closeAll();
        return std::nullopt;
    }

    // The model's answer to a query.
    std::string answer(const Query& q) const {
        const Tag& t = tags_[static_cast<std::size_t>(q.tag)];
        std::vector<std::uint32_t> order;
        for (const auto& e : t.entries) order.push_back(e.second);
        if (t.descending) std::reverse(order.begin(), order.end());
        if (q.walk) return walkText(order, q.back);
        std::string s = seek(t, table::seekBytes(tagSpecs()[static_cast<std::size_t>(q.tag)].type, q.key), q.soft, q.last);
        if (!q.skip) return s;
        // From the record the seek landed on (else from the top).
        std::size_t at = 0;
        if (s != "eof") {
            std::uint32_t rec = static_cast<std::uint32_t>(std::stoul(s.substr(s.find(' ') + 1)));
            // The entry of that record in the order (a record has one).
            for (std::size_t i = 0; i < order.size(); ++i)
                if (order[i] == rec) at = i;
        }
        if (order.empty()) return s + skipText(0, true, false, recCount() + 1);
        long n = q.skip, moved;
        if (n > 0) {
            moved = std::min<long>(n, static_cast<long>(order.size() - 1 - at));
            if (moved < n) return s + skipText(moved, true, false, recCount() + 1);
            return s + skipText(moved, false, false, order[at + static_cast<std::size_t>(moved)]);
        }
        moved = -std::min<long>(-n, static_cast<long>(at));
        return s + skipText(moved, false, moved > n, order[at - static_cast<std::size_t>(-moved)]);
    }

    // The engine's answer, in a work area with the table open.
    static std::string answer(table::WorkArea& w, const Query& q) {
        w.setOrder(q.tag + 1);
        if (q.walk) {
            std::vector<std::uint32_t> seen;
            if (q.back) {
                for (w.goBottom(); !w.bof() && !w.eof() && seen.size() <= 100000; w.skip(-1)) seen.push_back(w.recNo());
            } else {
                for (w.goTop(); !w.eof() && seen.size() <= 100000; w.skip()) seen.push_back(w.recNo());
            }
            return walkText(seen, false);
        }
        std::string s = seek(w, q.key, q.soft, q.last);
        if (!q.skip) return s;
        if (s == "eof") w.goTop();
        long moved = w.skip(q.skip);
        return s + skipText(moved, w.eof(), w.bof(), w.recNo());
    }
    static std::string answers(table::WorkArea& w, const std::vector<Query>& qs) {
        std::string out;
        for (const Query& q : qs) out += answer(w, q) + "\n";
        return out;
    }

private:
    static std::string walkText(const std::vector<std::uint32_t>& order, bool back) {
        std::string s = "walk";
        for (std::size_t i = 0; i < order.size(); ++i) s += " " + std::to_string(back ? order[order.size() - 1 - i] : order[i]);
        return s;
    }
    static std::string skipText(long moved, bool eof, bool bof, std::uint32_t rec) {
        return ", skip " + std::to_string(moved) + (eof ? " eof" : bof ? " bof " + std::to_string(rec) : " on " + std::to_string(rec));
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t from = 0, end; from < text.size(); from = end + 1) {
            end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            out.push_back(text.substr(from, end - from));
        }
        return out;
    }
    std::uint32_t recCount() const { return static_cast<std::uint32_t>(rows_.size()); }

    std::optional<std::string> make() {
        if (!table::create(name_, fields())) return "table not made";
        std::vector<cdxwrite::Tag> tags;
        for (const TagSpec& s : tagSpecs()) {
            cdxwrite::Tag t;
            t.name = s.name;
            t.key = s.expression;
            t.condition = s.condition;
            t.unique = s.unique;
            t.descending = s.descending;
            t.keyLength = s.type.length;
            t.pad = s.type.pad();
            tags.push_back(t);
        }
        cdxwrite::save(name_ + ".CDX", cdxwrite::write(tags));
        // The header's mark that the table has its index, as the other
        // program leaves it.
        std::FILE* f = std::fopen((name_ + ".DBF").c_str(), "r+b");
        if (!f) return "table not found";
        std::fseek(f, 28, SEEK_SET);
        int mark = std::fgetc(f);
        std::fseek(f, 28, SEEK_SET);
        std::fputc(mark | 1, f);
        std::fclose(f);
        if (ownIndex) {
            if (table::use(name_, table::OpenMode::Exclusive) != table::OpenResult::Ok || !table::current()->reindex()) return "index not rebuilt";
            table::closeAll();
        }
        return std::nullopt;
    }
    std::optional<std::string> open() {
        if (table::use(name_, mode) != table::OpenResult::Ok) return std::string("table not opened");
        w_ = table::current();
        if (w_->orderCount() != static_cast<int>(tagSpecs().size())) return std::string("tags not read");
        return std::nullopt;
    }

    void put(const Row& r) { model::put(*w_, r); }
    // The model's side of a record changing from `before` (none for a new
    // one) to `after`.
    void keep(std::uint32_t rec, const Row* before, const Row& after) {
        for (std::size_t t = 0; t < tags_.size(); ++t) {
            int tag = static_cast<int>(t);
            // A tag whose key for the record stays is left as it is (a
            // unique one keeps out a record it kept out).
            if (before && inTag(tag, *before) == inTag(tag, after) && keyOf(tag, *before) == keyOf(tag, after)) continue;
            if (before && inTag(tag, *before)) tags_[t].remove(keyOf(tag, *before), rec);
            if (inTag(tag, after)) tags_[t].insert(keyOf(tag, after), rec);
        }
    }
    static Row rowOf(const Op& op) { return model::rowOf(op); }
    // A key worth seeking in a tag: a record's key whole, cut, or changed
    // in its last byte, or a value of the generators.
    base::Value keyFor(int tag, std::uint32_t v, std::uint32_t w) const {
        const TagSpec& s = tagSpecs()[static_cast<std::size_t>(tag)];
        Row r = rows_.empty() || v % 5 == 0 ? rowOf(Op{Op::Append, w, w * 7 + 1, w / 3, w / 5}) : rows_[w % rows_.size()];
        if (s.type.type == 'D') return base::Value(v % 7 == 0 ? dayOf(w / 11) : r.day);
        if (s.type.type == 'N') return base::Value(v % 7 == 0 ? qtyOf(w / 11) : r.qty);
        std::string k = keyOf(tag, r);
        switch (v / 5 % 5) {
        case 0: return base::Value(k);
        case 1: return base::Value(base::Trim(k));
        case 2: return base::Value(k.substr(0, 1 + w / 13 % k.size()));
        case 3: {
            std::string t = base::Trim(k);
            if (!t.empty()) t.back() = static_cast<char>(t.back() + (w % 2 ? 1 : -1));
            return base::Value(t);
        }
        default: return base::Value(base::Trim(k) + " ");
        }
    }
    Query queryOf(const Op& op) const {
        Query q;
        q.tag = static_cast<int>(op.a % tagSpecs().size());
        if (op.kind == Op::Walk) {
            q.walk = true;
            q.back = op.b % 2;
            return q;
        }
        q.soft = op.b & 1;
        q.last = op.b & 2;
        q.key = keyFor(q.tag, op.b >> 2, op.c);
        if (op.kind == Op::Skip) q.skip = static_cast<long>(op.d % 11) - 5;
        return q;
    }

    // A query asked of the engine (and of the sharing reader, one in
    // four), the answers compared with the model's.
    std::optional<std::string> ask(const Query& q, bool share) {
        recent_.push_back(q);
        if (recent_.size() > 24) recent_.erase(recent_.begin());
        std::string want = answer(q), got = answer(*w_, q);
        if (got != want) return q.text() + ": want " + want + ", got " + got;
        if (share && sharing) {
            got = sharing(name_, {q}, 0);
            if (got != want + "\n") return "sharing reader, " + q.text() + ": want " + want + ", got " + got;
        }
        return std::nullopt;
    }

    std::optional<std::string> step(const Op& op) {
        switch (op.kind) {
        case Op::Append: {
            if (rows_.size() >= 3000) return std::nullopt;
            if (!w_->appendBlank()) return std::string("append refused");
            Row r = rowOf(op);
            put(r);
            rows_.push_back(r);
            keep(recCount(), nullptr, r);
            if (op.a % 3 == 0) w_->unlock();
            return std::nullopt;
        }
        case Op::Change:
        case Op::Delete:
        case Op::Recall: {
            if (rows_.empty()) return std::nullopt;
            std::uint32_t rec = 1 + op.a % recCount();
            w_->goTo(rec);
            // The record of the append under way elsewhere is held there.
            if (rec == underWay_) return w_->rlock() ? std::optional<std::string>("the record appended elsewhere was locked here") : std::nullopt;
            if (!w_->rlock()) return std::string("lock refused");
            Row& r = rows_[rec - 1];
            if (op.kind == Op::Change) {
                Row before = r, now = rowOf(op);
                // Some of the fields.
                if (op.b % 2) r.code = now.code;
                if (op.b % 3) r.name = now.name;
                if (op.c % 2) r.day = now.day;
                if (op.d % 2) r.qty = now.qty;
                put(r);
                keep(rec, &before, r);
            } else if (op.kind == Op::Delete) {
                w_->deleteRecord();
                r.deleted = true;
            } else {
                w_->recall();
                r.deleted = false;
            }
            if (w_->deleted() != r.deleted) return std::string("delete mark wrong");
            if (op.b % 2) w_->unlock();
            return std::nullopt;
        }
        case Op::Seek:
        case Op::Skip:
        case Op::Walk: return ask(queryOf(op), op.d % 4 == 0);
        case Op::Elsewhere: return elsewhere(op);
        case Op::Fresh: {
            if (!fresh) return std::nullopt;
            // The recent queries and a walk of every tag, both ways, under
            // one of the readers' node bounds.
            std::vector<Query> qs = recent_;
            for (int t = 0; t < static_cast<int>(tagSpecs().size()); ++t)
                for (bool back : {false, true}) {
                    Query q;
                    q.tag = t;
                    q.walk = true;
                    q.back = back;
                    qs.push_back(q);
                }
            std::string want;
            for (const Query& q : qs) want += answer(q) + "\n";
            table::closeAll();
            std::string got = fresh(name_, qs, static_cast<int>(op.a % 3));
            if (auto e = open()) return e;
            if (got == want) return std::nullopt;
            std::vector<std::string> a = lines(want), b = lines(got);
            for (std::size_t i = 0; i < qs.size(); ++i)
                if (i >= b.size() || a[i] != b[i])
                    return "fresh reader (bounds " + std::to_string(op.a % 3) + "), " + qs[i].text() + ": want " + a[i] + ", got " +
                           (i < b.size() ? b[i] : got.substr(0, 200));
            return "fresh reader: " + got.substr(0, 200);
        }
        }
        return std::nullopt;
    }

    // An append at the other workstation: begun (its record is counted, in
    // no tag, or under its blank keys without the stamp), committed (its
    // keys go in then), or killed half-way (its blank record gets its keys
    // at the next write here, which then fills it).
    std::optional<std::string> elsewhere(const Op& op) {
        if (!appendElsewhere) return std::nullopt;
        if (!underWay_) {
            if (rows_.size() >= 3000) return std::nullopt;
            // This workstation's change is written first, so both take
            // their turns with the unique tag in the model's order.
            w_->commit();
            std::uint32_t rec = appendElsewhere(name_, op);
            if (rec != recCount() + 1) return "appended elsewhere as " + std::to_string(rec) + ", want " + std::to_string(recCount() + 1);
            rows_.push_back(rowOf(op));
            if (!ownIndex) keep(rec, nullptr, Row{});
            underWay_ = rec;
            return std::nullopt;
        }
        std::uint32_t rec = std::exchange(underWay_, 0);
        Row blank;
        if (op.a % 8 == 7) {
            w_->commit();
            killElsewhere();
            rows_[rec - 1] = blank;
            if (ownIndex) keep(rec, nullptr, blank);
            w_->goTo(rec);
            if (!w_->rlock()) return std::string("the killed append's record is still held");
            Row now = rowOf(Op{Op::Append, op.b, op.c, op.d, op.a});
            put(now);
            keep(rec, &blank, now);
            rows_[rec - 1] = now;
            w_->unlock();
            return std::nullopt;
        }
        w_->commit();
        commitElsewhere();
        keep(rec, ownIndex ? nullptr : &blank, rows_[rec - 1]);
        return std::nullopt;
    }

    std::string name_;
    std::vector<Row> rows_;
    std::uint32_t underWay_ = 0;  // the record of the append under way elsewhere
    std::vector<Tag> tags_;
    std::vector<Query> recent_;
    table::WorkArea* w_ = nullptr;
};

// Operations from a source of numbers: appends first, then everything
// mixed, a fresh reader every so often.
template <class Next> std::vector<Op> operations(std::size_t count, Next next) {
    std::vector<Op> ops;
    for (std::size_t i = 0; i < count; ++i) {
        Op op;
        std::uint32_t k = next() % 100;
        if (i % 150 == 149) op.kind = Op::Fresh;
        else if (i < count / 4 || k < 30) op.kind = Op::Append;
        else if (k < 50) op.kind = Op::Change;
        else if (k < 54) op.kind = Op::Delete;
        else if (k < 57) op.kind = Op::Recall;
        else if (k < 78) op.kind = Op::Seek;
        else if (k < 93) op.kind = Op::Skip;
        else if (k < 97) op.kind = Op::Walk;
        else op.kind = Op::Elsewhere;
        op.a = next();
        op.b = next();
        op.c = next();
        op.d = next();
        ops.push_back(op);
    }
    return ops;
}

// The shortest sequence found that still fails, removing parts of it as long
// as the failure stays (within a number of runs); `fails` runs one.
inline std::vector<Op> shrink(std::vector<Op> ops, const std::function<bool(const std::vector<Op>&)>& fails, int runs = 200) {
    for (std::size_t chunk = std::max<std::size_t>(ops.size() / 2, 1); chunk >= 1 && runs > 0; chunk /= 2) {
        for (std::size_t at = 0; at < ops.size() && runs > 0;) {
            std::vector<Op> fewer(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(at));
            fewer.insert(fewer.end(), ops.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, ops.size())), ops.end());
            --runs;
            if (fewer.size() < ops.size() && fails(fewer)) ops = std::move(fewer);
            else at += chunk;
        }
        if (chunk == 1) break;
    }
    return ops;
}

} // namespace model
