#pragma once
// A headless screen over a fresh data folder, with the tables of the program
// made from their structures in the dictionary (or the site tables).
#include "dictionary/z_stru_install.hpp"
#include "masters/masters_fixture.hpp"

class ShellTest : public DictionaryTablesTest {
protected:
    // Creates `name` empty with the structure the program gives it (replacing
    // any file and index of that name), with no index, then appends `rows`;
    // closed again.
    void makeTable(const std::string& name, const std::vector<Row>& rows = {}) {
        const dict::StruEntry* e = dict::z_stru(name);
        for (const auto& site : dict::siteStru())
            if (!e && site.file == name) e = &site;
        ASSERT_NE(e, nullptr) << name;
        ASSERT_TRUE(table::create(name, dict::engineFields(*e)));
        appendRows(name, rows);
    }
    // Opens `name` exclusively and creates the tags {name, key} in order.
    void makeTags(const std::string& name, const std::vector<std::pair<std::string, std::string>>& tags) {
        ASSERT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok) << name;
        for (const auto& [tag, key] : tags) ASSERT_TRUE(table::current()->createTag(tag, key));
        table::closeAll();
    }

    bool exists(const std::string& file) const { return std::filesystem::exists(dir_ / file); }
};
