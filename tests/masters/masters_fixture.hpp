#pragma once
// A headless screen over a fresh data folder whose tables are made from the
// program's own dictionary: the structure of each table and the tags of its
// index, in dictionary order.
#include <map>
#include <string>
#include <vector>

#include "dictionary/z_stru_install.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/key_walk.hpp"
#include "support/interleaved.hpp"
#include "ui/table_fixture.hpp"

class DictionaryTablesTest : public TableScreenTest {
public:
    using Row = std::map<std::string, base::Value>;

protected:

    // Creates `name` with its dictionary structure and tags, holding `rows`
    // (stored interleaved for the tables of documents, links, due dates,
    // journal and movements: testsupport::storageOrder); closed again, as is
    // every other table.
    void makeTable(const std::string& name, const std::vector<Row>& rows = {}) {
        table::closeAll();
        const dict::StruEntry* e = dict::z_stru(name);
        ASSERT_NE(e, nullptr) << name;
        ASSERT_TRUE(table::create(name, dict::engineFields(*e)));
        ASSERT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok) << name;
        table::WorkArea& w = *table::current();
        for (const Row& r : testsupport::inStorageOrder(name, rows)) {
            ASSERT_TRUE(w.appendBlank());
            for (const auto& [field, value] : r) w.fieldPut(field, value);
        }
        if (const dict::FileEntry* fe = dict::z_file(name)) {
            std::vector<std::pair<std::string, std::string>> tags;
            for (const auto& t : fe->tags) tags.emplace_back(t.name, t.key);
            if (!tags.empty()) {
                ASSERT_TRUE(w.createTags(tags));
            }
        }
        table::closeAll();
    }
    // Appends rows to a table made by makeTable, after those stored before
    // (as makeTable stores them among themselves); closed again.
    void appendRows(const std::string& name, const std::vector<Row>& rows) {
        table::closeAll();
        ASSERT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok) << name;
        table::WorkArea& w = *table::current();
        for (const Row& r : testsupport::inStorageOrder(name, rows)) {
            ASSERT_TRUE(w.appendBlank());
            for (const auto& [field, value] : r) w.fieldPut(field, value);
        }
        table::closeAll();
    }
    // How many records `name` holds, deleted ones included; every table is
    // closed afterwards.
    std::size_t recordCount(const std::string& name) {
        table::closeAll();
        EXPECT_EQ(table::use(name), table::OpenResult::Ok);
        const std::size_t n = table::current()->recCount();
        table::closeAll();
        return n;
    }
    // Every visible record of `name` as field maps of the fields asked for:
    // in record order, or for a table whose fixtures store it interleaved
    // (testsupport::storedInterleaved) in the order of its first tag, so a
    // check reads the records by their keys wherever they lie.
    std::vector<Row> rowsOf(const std::string& name, const std::vector<std::string>& fields) {
        return readRows(name, fields, testsupport::storedInterleaved(name));
    }
    // The same in record order, whatever the table: for a check of which
    // record became what.
    std::vector<Row> rowsInFileOrder(const std::string& name, const std::vector<std::string>& fields) {
        return readRows(name, fields, false);
    }
    void setPublic(const std::string& name, base::Value v) {
        macro::setPublic(name, std::move(v));
        touched_.push_back(name);
    }
    void TearDown() override {
        for (const auto& n : touched_) macro::setPublic(n, {});
        TableScreenTest::TearDown();
    }

private:
    std::vector<Row> readRows(const std::string& name, const std::vector<std::string>& fields, bool byKey) {
        std::vector<Row> out;
        const int area = table::currentArea();
        const bool open = table::area(name) != nullptr;
        if (!open) {
            table::select(0);
            EXPECT_EQ(table::use(name), table::OpenResult::Ok) << name;
        }
        table::WorkArea& w = *table::area(name);
        const int order = w.order();
        const std::uint32_t rec = w.recNo();
        const auto take = [&](table::WorkArea& a) {
            Row r;
            for (const auto& f : fields) r[f] = a.fieldGet(f);
            out.push_back(std::move(r));
            return true;
        };
        if (byKey && w.orderCount() > 0) {
            table::eachOfKey(w, 1, base::Value(std::string()), take);
        } else {
            w.setOrder(0);
            for (w.goTop(); !w.eof(); w.skip(1)) take(w);
            w.setOrder(order);
        }
        w.goTo(rec);
        if (!open) {
            table::select(name);
            table::closeArea();
        }
        table::select(area);
        return out;
    }
    std::vector<std::string> touched_;
};
