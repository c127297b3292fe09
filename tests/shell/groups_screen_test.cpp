// The group form driven by keys: names stored however the form is left, the
// administrators' and the disabled users' levels put back after an edit, a
// new row open to the administrators only, and levels not editable above
// level 1.
#include "login_fixture.hpp"
#include "shell/groups.hpp"
#include "shell/programs.hpp"
#include "shell/settings_store.hpp"
#include "shell/users.hpp"

class GroupsScreenTest : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        shell::registerPrograms();
        table::closeAll();
        makeTable("Z_GRUPPI", {{{"VALORE", std::string("FATTURE")}, {"G0", 0.0}, {"G1", 1.0}, {"G2", 2.0}}});
        makeTags("Z_GRUPPI", {{"COD", "VALORE"}});
        setPublic("sys_liv", 1.0);
    }
    std::vector<double> levels(std::uint32_t rec) {
        table::closeAll();
        std::vector<double> out;
        EXPECT_EQ(table::use("Z_GRUPPI"), table::OpenResult::Ok);
        EXPECT_GE(table::current()->recCount(), rec);
        table::current()->goTo(rec);
        for (int k = 0; k <= 9; ++k) out.push_back(table::current()->fieldGet("G" + std::to_string(k)).number());
        table::closeAll();
        return out;
    }
    // From the name of group `from` to the browse below the names.
    void toTheBrowse(int from = 2) {
        for (int k = from; k <= 9; ++k) hl.script(event::K_ENTER);
    }
    // Types `digit` into the cell under the browse's cursor: the level is one
    // digit wide, so the digit fills it and the cursor goes on to the next
    // column by itself.
    // A level typed into its cell, with its Return (a full whole number
    // waits for it).
    void editCell(const char* digit) {
        hl.script(event::K_ENTER);
        hl.type(digit);
        hl.script(event::K_ENTER);
    }
    std::vector<std::string> storedNames() {
        std::vector<std::string> out;
        for (int k = 0; k <= 9; ++k) out.push_back(base::Trim(shell::ReadIni("MENU_GRP", std::to_string(k), 20)));
        return out;
    }
    bool run() {
        const bool r = shell::Gruppi_lista();
        EXPECT_EQ(hl.scripted(), 0u);
        return r;
    }
};

TEST_F(GroupsScreenTest, NamesStoredOnLeavingAndTheFixedLevelsPutBack) {
    hl.type("Magazzino");
    toTheBrowse();
    hl.script(event::K_RIGHT);  // G0
    hl.script(event::K_RIGHT);  // G1
    editCell("0");              // undone by the valid call
    hl.script(event::K_LEFT);
    hl.script(event::K_LEFT);   // G0
    editCell("5");              // undone as well
    hl.script(event::K_RIGHT);  // G2
    editCell("3");              // taken
    hl.script(event::K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(levels(1), (std::vector<double>{0, 1, 3, 0, 0, 0, 0, 0, 0, 0}));
    const std::string free = base::Trim(shell::freeGroupName());
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"DISABILITATO", "Amministratore", "Magazzino", free, free,
                                                       free, free, free, free, free}));
}

TEST_F(GroupsScreenTest, ANewRowGivesOnlyTheAdministratorsTheEntry) {
    toTheBrowse();
    hl.script(event::K_CTRL_INS);
    hl.script(event::K_ESC);
    hl.script(event::K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(levels(2), (std::vector<double>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GroupsScreenTest, AboveLevelOneTheNamesChangeButNotTheLevels) {
    setPublic("sys_liv", 2.0);
    hl.script(event::K_ENTER);  // group 2 stays free
    hl.type("Vendite");         // group 3
    toTheBrowse(3);
    hl.script(event::K_RIGHT);
    hl.script(event::K_RIGHT);
    hl.script(event::K_RIGHT);  // G2
    hl.type("9");               // no cell editing: the key does nothing
    hl.script(event::K_ENTER);  // nor does Enter start an edit: it ends the form

    EXPECT_TRUE(run());
    EXPECT_EQ(levels(1), (std::vector<double>{0, 1, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(storedNames()[3], "Vendite");
}
