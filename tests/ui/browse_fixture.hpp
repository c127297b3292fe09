#pragma once
// Tables of the dictionaries made in the test's data folder, with the tags of
// their data-file entry, and a form to put browses in.
#include <functional>
#include <string>

#include "dictionary/z_stru_install.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru.hpp"
#include "platform/macro/variables.hpp"
#include "table_fixture.hpp"
#include "ui/form_stack.hpp"

class BrowseScreenTest : public TableScreenTest {
protected:
    // Creates table `name` with its dictionary structure; fill() appends its
    // rows (the table is open exclusively and current); then its tags are built
    // and it is closed.
    void makeTable(const std::string& name, const std::function<void(table::WorkArea&)>& fill = {}) {
        const dict::StruEntry* s = dict::z_stru(name);
        ASSERT_NE(s, nullptr) << name;
        ASSERT_TRUE(table::create(name, dict::engineFields(*s)));
        ASSERT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok);
        if (fill) fill(*table::current());
        if (const dict::FileEntry* e = dict::z_file(name); e && !e->tags.empty()) {
            std::vector<std::pair<std::string, std::string>> tags;
            for (const auto& t : e->tags) tags.emplace_back(t.name, t.key);
            ASSERT_TRUE(table::current()->createTags(tags));
        }
        table::closeAll();
    }
    // Appends one row with these field values.
    static void row(table::WorkArea& w, std::initializer_list<std::pair<const char*, base::Value>> values) {
        ASSERT_TRUE(w.appendBlank());
        for (const auto& [f, v] : values) w.fieldPut(f, v);
    }
    void openForm() { ui::GForm("Prova", 24, 80, "L"); }
};
