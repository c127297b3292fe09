#include "platform/table/work_area_internal.hpp"

namespace table {

using namespace inner;

// ---------------------------------------------------------------- visibility

bool WorkArea::visible() {
    if (base::deletedHidden() && buf_[0] == '*') return false;
    if (!filter_) return true;
    int previous = detail::swapCurrent(number_);
    struct Back {
        int n;
        ~Back() { detail::swapCurrent(n); }
    } back{previous};
    base::Value v;
    try {
        v = filter_->eval({});
    } catch (const base::RuntimeError& e) {
        throw evaluationError(e, "filtro", filter_->text());
    }
    return v.isLogical() && v.logical();
}

IndexTag* WorkArea::orderTag(int n) const {
    if (!cdx_ || n < 1 || n > cdx_->tagCount()) return nullptr;
    return &cdx_->tag(n - 1);
}

bool WorkArea::inScope(std::string_view key, bool checkTop, bool checkBottom) const {
    const Scope& s = scopes_[static_cast<std::size_t>(order_)];
    if (!s.top && !s.bottom) return true;
    // In the order's own direction: a descending order's top is its greatest key.
    int sign = orderTag(order_)->descending ? -1 : 1;
    if (checkTop && s.top && sign * std::memcmp(key.data(), s.topBytes.data(), s.topBytes.size()) < 0) return false;
    if (checkBottom && s.bottom && sign * std::memcmp(key.data(), s.bottomBytes.data(), s.bottomBytes.size()) > 0) return false;
    return true;
}

// Puts cursor_ on the current record's entry in the controlling order.
bool WorkArea::ensureCursor() {
    IndexTag* t = orderTag(order_);
    if (cursorVersion_ == t->tree->version() && cursorOrder_ == order_ && cursor_.valid()) return true;
    bool ok = t->tree->locate(keyOf(*t, indexed()), recno_, cursor_);
    cursorVersion_ = t->tree->version();
    cursorOrder_ = order_;
    return ok;
}

void WorkArea::dropAhead() {
    std::vector<TagCursor>().swap(ahead_.at);
    std::vector<std::uint32_t>().swap(ahead_.recs);
    ahead_.bytes.reset();
    ahead_.room = 0;
    ahead_.next = 0;
}

bool WorkArea::stepAhead(CdxTag& tree, bool up) {
    Ahead& a = ahead_;
    if (a.order != order_ || a.up != up || a.version != tree.version() || a.records != dbf_->generation() || a.next >= a.at.size() ||
        cursorVersion_ != tree.version() || cursorOrder_ != order_)
        return false;
    // The walk stands where the batch left it: on the entry before it, or
    // on the one it took last.
    const TagCursor& here = a.next ? a.at[a.next - 1] : a.from;
    if (cursor_.leaf != here.leaf || cursor_.pos != here.pos || recno_ != (a.next ? a.recs[a.next - 1] : a.fromRec)) return false;
    cursor_ = a.at[a.next];
    recno_ = a.recs[a.next];
    eof_ = false;
    std::size_t len = static_cast<std::size_t>(dbf_->recordLength());
    // The record buffer keeps its length: the bytes go straight in.
    if (buf_.size() == len)
        std::memcpy(buf_.data(), a.bytes.get() + a.next * len, len);
    else
        buf_.assign(a.bytes.get() + a.next * len, len);
    if (++a.next == a.at.size()) {
        // Walked through: the next batch is larger, soon as large as the
        // bound allows (each batch across the table reads it from end to end,
        // whatever its size).
        a.size = a.size < 4 * kAheadFirst ? 2 * a.size : ~std::size_t{0};
        a.steps = kAheadAfter;
    }
    return true;
}

void WorkArea::readAhead(CdxTag& tree, const TagCursor& c, bool up) {
    Ahead& a = ahead_;
    bool same = a.order == order_ && a.up == up;
    // A batch left before its end starts the doubling again.
    if (!same || a.next < a.at.size()) a.size = kAheadFirst;
    a.order = order_;
    a.up = up;
    a.at.clear();
    a.recs.clear();
    a.next = 0;
    if (!same) a.steps = 0;
    if (++a.steps < kAheadAfter) return;
    a.steps = 0;
    std::size_t len = static_cast<std::size_t>(dbf_->recordLength());
    std::size_t perEntry = len + sizeof(TagCursor) + 4;
    std::size_t most = std::max<std::size_t>(kAheadFirst, (shared_ ? cacheBounds().sharedAheadBytes : cacheBounds().recordBytes) / perEntry);
    std::size_t want = std::min(a.size, most);
    // The batch takes the place of the blocks of records in memory (a walk
    // across a table larger than they can hold would only push them out one
    // by one): the two stay within the bound of records, and the blocks go
    // before the batch takes its room.
    if (dbf_->cachedBytes() + want * perEntry > dbf_->recordBound()) dbf_->letGo();
    // A larger batch lets the smaller one go first, so the two are never
    // held at once.
    if (want > a.at.capacity()) {
        std::vector<TagCursor>().swap(a.at);
        std::vector<std::uint32_t>().swap(a.recs);
        a.bytes.reset();
        a.room = 0;
        a.at.reserve(want);
        a.recs.reserve(want);
    }
    a.from = c;
    a.fromRec = recno_;
    bool forward = up != orderTag(order_)->descending;
    TagCursor at = c;
    std::string_view k;
    std::uint32_t r = 0;
    const Scope& scope = scopes_[static_cast<std::size_t>(order_)];
    // Without a scope every entry is taken: the tag hands them over a leaf at
    // a time.
    if (up && !scope.top && !scope.bottom) tree.nextMany(at, want, a.at, a.recs);
    else while (a.at.size() < want) {
        bool ok = up ? tree.next(at, k, r) : tree.prev(at);
        if (!ok) break;
        if (!up) {
            k = tree.key(at);
            r = tree.rec(at);
        }
        if (!inScope(k, !forward, forward)) break;
        a.at.push_back(at);
        a.recs.push_back(r);
    }
    if (a.at.empty()) return dropAhead();
    std::size_t bytes = a.at.size() * len;
    if (a.room < bytes) {
        a.bytes.reset();
        a.room = std::max(bytes, want * len);
        a.bytes.reset(new char[a.room]);
    }
    dbf_->gather(a.recs.data(), a.recs.size(), a.bytes.get());
    a.version = tree.version();
    a.records = dbf_->generation();
}

// One step to the next or previous entry that lies in the scope, whatever its
// visibility; false at either end (the position is then unchanged).
bool WorkArea::stepOrdered(bool forward) {
    IndexTag* t = orderTag(order_);
    CdxTag& tree = *t->tree;
    TagCursor c;
    std::string_view k;
    std::uint32_t r = 0;
    // Steps along the tree: forward in an ascending order, back in a
    // descending one.
    bool up = forward != t->descending;
    if (stepAhead(tree, up)) return true;
    // A walk that ends lets its batch go.
    if (!ensureCursor()) {
        // The record's entry would lie past the tree's last key.
        if (up || !tree.last(c)) return dropAhead(), false;
    } else {
        c = cursor_;
        // The entry found is the record's own, or (a record without an entry:
        // outside a FOR condition, a unique key's other records) the one after
        // where it would be.
        bool exact = tree.rec(c) == recno_;
        if (up ? exact && !tree.next(c, k, r) : !tree.prev(c)) return dropAhead(), false;
    }
    if (!r) {
        k = tree.key(c);
        r = tree.rec(c);
    }
    if (!inScope(k, !forward, forward)) return dropAhead(), false;
    // A walk through a large table meets its records in no order of their
    // own: asking for a later one now hides the wait for memory behind the
    // steps in between.
    if (up)
        if (std::uint32_t ahead = tree.recAhead(c, kReadAhead)) dbf_->prefetch(ahead);
    cursor_ = c;
    cursorVersion_ = tree.version();
    cursorOrder_ = order_;
    load(r);
    readAhead(tree, c, up);
    return true;
}

bool WorkArea::stepNatural(bool forward) {
    std::uint32_t n = dbf_->recordCount();
    if (forward) {
        if (recno_ >= n) return false;
        load(recno_ + 1);
    } else {
        if (recno_ <= 1 || n == 0) return false;
        load(std::min(recno_ - 1, n));
    }
    return true;
}

bool WorkArea::step(bool forward) { return order_ ? stepOrdered(forward) : stepNatural(forward); }

bool WorkArea::firstVisible(IndexTag& t, TagCursor c, bool ok, bool forward) {
    OrderWalk walk(*t.tree, t.descending);
    for (; ok; ok = forward ? walk.next(c) : walk.prev(c)) {
        if (!inScope(t.tree->key(c), !forward, forward)) break;
        cursor_ = c;
        cursorVersion_ = t.tree->version();
        cursorOrder_ = order_;
        load(t.tree->rec(c));
        if (visible()) return true;
    }
    return false;
}

// The first visible record from the top (or the bottom) of the order
// within its scope, or the end of file.
void WorkArea::endNow(bool top) {
    bof_ = false;
    found_ = false;
    if (order_) {
        IndexTag* t = orderTag(order_);
        OrderWalk walk(*t->tree, t->descending);
        const Scope& s = scopes_[static_cast<std::size_t>(order_)];
        TagCursor c;
        bool ok = top ? (s.top ? walk.atOrAfter(s.topBytes, c) : walk.first(c))
                      : (s.bottom && walk.after(s.bottomBytes, c) ? walk.prev(c) : walk.last(c));
        if (firstVisible(*t, c, ok, top)) return;
    } else {
        std::uint32_t n = dbf_->recordCount();
        for (std::uint32_t i = 1; i <= n; ++i) {
            load(top ? i : n + 1 - i);
            if (visible()) return;
        }
    }
    setEof();
    bof_ = true;
}

void WorkArea::topNow() { endNow(true); }

void WorkArea::bottomNow() { endNow(false); }

// ---------------------------------------------------------------- navigation

void WorkArea::goTop() {
    flushRecord();
    reading([&] { topNow(); });
}

void WorkArea::goBottom() {
    flushRecord();
    reading([&] { bottomNow(); });
}

void WorkArea::goTo(std::uint32_t rec) {
    flushRecord();
    reading([&] {
        bof_ = found_ = false;
        cursorVersion_ = ~0ULL;
        if (rec < 1 || rec > dbf_->recordCount()) setEof();
        else load(rec);
    });
}

long WorkArea::skip(long n) {
    // A step on through a batch read ahead, on a table open exclusively with
    // nothing to write or to put in its tags first, takes the next record of
    // the batch and nothing else; one that is hidden goes on as every step.
    if (n == 1 && !shared_ && !dirty_ && !pendingCount_ && !filter_ && order_ && !eof_) {
        IndexTag* t = orderTag(order_);
        if (stepAhead(*t->tree, !t->descending)) {
            bof_ = found_ = false;
            if (!base::deletedHidden() || buf_[0] != '*') return 1;
        }
    }
    flushRecord();
    long moved = 0;
    reading([&] {
        moved = 0;
        found_ = false;
        if (n == 0) {
            if (!eof_) load(recno_);
            return;
        }
        bool forward = n > 0;
        bof_ = false;
        if (forward && eof_) return;
        if (!forward && eof_) {
            bottomNow();
            if (eof_) {
                bof_ = true;
                return;
            }
            moved = -1;
        }
        long want = forward ? n : -n;
        while ((forward ? moved : -moved) < want) {
            std::optional<Saved> here;
            std::string hereBuf;
            TagCursor hereCursor = cursor_;
            std::uint64_t hereVersion = cursorVersion_;
            if (!forward) {
                here = Saved{recno_, bof_, eof_, found_};
                hereBuf = buf_;
            }
            bool landed = false;
            while (step(forward)) {
                if (visible()) {
                    landed = true;
                    break;
                }
            }
            if (!landed) {
                if (forward) {
                    setEof();
                } else {
                    recno_ = here->recno;
                    eof_ = here->eof;
                    buf_ = hereBuf;
                    cursor_ = hereCursor;
                    cursorVersion_ = hereVersion;
                    bof_ = true;
                }
                return;
            }
            moved += forward ? 1 : -1;
        }
    });
    return moved;
}

std::uint32_t WorkArea::recCount() {
    reading([] {});
    return dbf_->recordCount();
}

std::string WorkArea::orderName(int n) const {
    IndexTag* t = orderTag(n);
    return t ? t->name : std::string();
}

std::string WorkArea::orderKey(int n) const {
    IndexTag* t = orderTag(n);
    return t ? t->expression : std::string();
}

TagDef WorkArea::orderDef(int n) const {
    IndexTag* t = orderTag(n);
    return t ? t->def() : TagDef{};
}

int WorkArea::orderPos(std::string_view tag) const {
    if (!cdx_) return 0;
    return cdx_->find(tag) + 1;
}

bool WorkArea::setOrder(int n) {
    if (n < 0 || n > orderCount()) return false;
    flushRecord();
    order_ = n;
    cursorVersion_ = ~0ULL;
    return true;
}

bool WorkArea::setOrder(std::string_view tag) {
    int n = orderPos(tag);
    return n > 0 && setOrder(n);
}

bool WorkArea::seekNow(int n, const base::Value& key, bool soft, bool last) {
    int saved = order_;
    order_ = n;
    struct Back {
        WorkArea* w;
        int o;
        ~Back() { w->order_ = o; }
    } back{this, saved};
    IndexTag* t = orderTag(n);
    CdxTag& tree = *t->tree;
    std::string want = seekBytes(tree.keyType(), key);
    bof_ = false;
    found_ = false;
    auto settle = [&](TagCursor c) {
        cursor_ = c;
        cursorVersion_ = tree.version();
        cursorOrder_ = n;
        load(tree.rec(c));
    };
    OrderWalk walk(tree, t->descending);
    TagCursor c;
    if (last) {
        bool ok = walk.after(want, c) ? walk.prev(c) : walk.last(c);
        for (; ok && startsWith(tree.key(c), want); ok = walk.prev(c)) {
            if (!inScope(tree.key(c), true, true)) break;
            settle(c);
            if (visible()) return found_ = true;
        }
    }
    bool ok = walk.atOrAfter(want, c);
    for (; ok; ok = walk.next(c)) {
        if (!inScope(tree.key(c), false, true)) break;
        if (!inScope(tree.key(c), true, false)) continue;
        // A seek that must find its key ends at the first entry past it,
        // whose record it need not read.
        if (!soft && (last || !startsWith(tree.key(c), want))) break;
        settle(c);
        if (!visible()) continue;
        found_ = !last && startsWith(tree.key(c), want);
        if (found_ || soft) return found_;
        break;
    }
    setEof();
    return false;
}

void WorkArea::keepRecordsOfKeys(int n, const std::vector<base::Value>& keys) {
    if (!orderTag(n)) return;
    flushRecord();
    reading([&] {
        IndexTag* t = orderTag(n);
        if (!t) return;
        CdxTag& tree = *t->tree;
        std::vector<std::uint32_t> recs;
        for (const base::Value& key : keys) {
            const std::string want = seekBytes(tree.keyType(), key);
            OrderWalk walk(tree, t->descending);
            TagCursor c;
            for (bool ok = walk.atOrAfter(want, c); ok && startsWith(tree.key(c), want); ok = walk.next(c)) recs.push_back(tree.rec(c));
        }
        dbf_->keep(std::move(recs));
    });
}

void WorkArea::forgetKeptRecords() {
    if (dbf_) dbf_->forgetKept();
}

base::RuntimeError WorkArea::noOrder() const {
    // The tags of an index found damaged are gone until it is rebuilt: the
    // error says so (and the handler names the way out), not that the order
    // was never opened.
    if (indexDamaged_ && !cdx_) return base::RuntimeError("Indice danneggiato", indexPath_);
    return base::RuntimeError("Indice non attivo", alias_);
}

bool WorkArea::seek(const base::Value& key, std::optional<bool> soft, bool last) { return seekIn(order_, key, soft, last); }

bool WorkArea::seekIn(int n, const base::Value& key, std::optional<bool> soft, bool last) {
    if (!orderTag(n)) throw noOrder();
    flushRecord();
    bool s = soft.value_or(base::seekMiss() == base::SeekMiss::NextGreater);
    bool result = false;
    // The controlling order follows its tag when another workstation's
    // rebuild moved the tags.
    bool controlling = n == order_;
    reading([&] {
        int m = controlling ? order_ : n;
        if (!orderTag(m)) throw noOrder();
        result = seekNow(m, key, s, last);
    });
    if (n != order_) cursorVersion_ = ~0ULL;
    return result;
}

void WorkArea::setScope(std::optional<base::Value> top, std::optional<base::Value> bottom) {
    IndexTag* t = orderTag(order_);
    if (!t) throw noOrder();
    Scope& s = scopes_[static_cast<std::size_t>(order_)];
    s.top = std::move(top);
    s.bottom = std::move(bottom);
    s.topBytes = s.top ? seekBytes(t->tree->keyType(), *s.top) : std::string();
    s.bottomBytes = s.bottom ? seekBytes(t->tree->keyType(), *s.bottom) : std::string();
}

std::optional<base::Value> WorkArea::scopeTop() const { return scopes_[static_cast<std::size_t>(order_)].top; }
std::optional<base::Value> WorkArea::scopeBottom() const { return scopes_[static_cast<std::size_t>(order_)].bottom; }

void WorkArea::setFilter(base::BlockPtr block) { filter_ = std::move(block); }

double WorkArea::keyPosition() {
    flushRecord();
    double result = 0;
    reading([&] {
        std::uint32_t n = dbf_->recordCount();
        if (eof_) {
            result = n ? 100 : 0;
        } else if (!order_) {
            result = n > 1 ? 100.0 * (recno_ - 1) / (n - 1) : 0;
        } else {
            IndexTag* t = orderTag(order_);
            double f = t->tree->fraction(keyOf(*t, indexed()), recno_);
            result = 100.0 * (t->descending ? 1 - f : f);
        }
    });
    return result;
}

void WorkArea::setKeyPosition(double percent) {
    flushRecord();
    double f = std::clamp(percent / 100.0, 0.0, 1.0);
    reading([&] {
        bof_ = found_ = false;
        std::uint32_t n = dbf_->recordCount();
        if (n == 0) {
            setEof();
            return;
        }
        if (!order_) {
            load(1 + static_cast<std::uint32_t>(f * (n - 1) + 0.5));
        } else {
            IndexTag* t = orderTag(order_);
            TagCursor c;
            if (!t->tree->atFraction(t->descending ? 1 - f : f, c)) {
                setEof();
                return;
            }
            std::string_view k = t->tree->key(c);
            if (!inScope(k, true, false)) return topNow();
            if (!inScope(k, false, true)) return bottomNow();
            cursor_ = c;
            cursorVersion_ = t->tree->version();
            cursorOrder_ = order_;
            load(t->tree->rec(c));
        }
        if (visible()) return;
        while (step(true))
            if (visible()) return;
        bottomNow();
    });
}

} // namespace table
