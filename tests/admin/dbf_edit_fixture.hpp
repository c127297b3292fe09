#pragma once
// The table editor's tests: a table PROVA outside the dictionary (its codes
// stored out of order, one record deleted) with the tag CODICE, the
// administrator "000" at level 1, and the editor's modes (exact comparison
// off, deleted records shown) as it sets them.
#include <filesystem>
#include <string>
#include <vector>

#include "admin/dbf_edit.hpp"
#include "admin_fixture.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/value.hpp"
#include "platform/table/workspace.hpp"

class DbfEditTest : public AdminTest {
public:
    void SetUp() override {
        AdminTest::SetUp();
        setPublic("sys_utnr", "000");
        equality_ = base::textEquality();
        base::setTextEquality(base::TextEquality::Prefix);
        makeProva();
    }
    void TearDown() override {
        base::setTextEquality(equality_);
        AdminTest::TearDown();
    }

    struct Prova {
        const char* codice;
        const char* descr;
        double qta;
        base::Date data;
        bool flag;
        bool deleted;
    };
    static std::vector<Prova> provaRows() {
        using base::Date;
        return {{"AB2", "Rosso chiaro", 150, Date::fromYmd(2026, 3, 1), true, false},
                {"C10", "Verde", 20, Date::fromYmd(2026, 1, 15), false, false},
                {"AB1", "ROSSO", 100, Date::fromYmd(2026, 2, 1), false, false},
                {"X9", "Bianco \"neve\"", 0, Date(), true, true},
                {"B07", "Giallo", 99.5, Date::fromYmd(2025, 12, 31), false, false}};
    }
    static std::vector<table::FieldDef> provaFields() {
        return {{"CODICE", 'C', 8, 0}, {"DESCR", 'C', 20, 0}, {"QTA", 'N', 10, 2}, {"DATA", 'D', 8, 0}, {"FLAG", 'L', 1, 0}};
    }
protected:
    void makeProva() {
        table::closeAll();
        ASSERT_TRUE(table::create("PROVA", provaFields()));
        ASSERT_EQ(table::use("PROVA", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (const Prova& p : provaRows()) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CODICE", std::string(p.codice));
            w.fieldPut("DESCR", std::string(p.descr));
            w.fieldPut("QTA", p.qta);
            w.fieldPut("DATA", p.data);
            w.fieldPut("FLAG", p.flag);
            if (p.deleted) w.deleteRecord();
        }
        ASSERT_TRUE(w.createTag("CODICE", "CODICE"));
        table::closeAll();
    }
    // The trimmed codes of the visible records of `w` in its order.
    static std::vector<std::string> codes(table::WorkArea& w) {
        std::vector<std::string> out;
        for (w.goTop(); !w.eof(); w.skip(1)) out.push_back(base::Trim(w.fieldGet("CODICE").text()));
        return out;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_.path() / name); }

    base::TextEquality equality_ = base::TextEquality::WholeText;
};
