#include "shell/groups.hpp"
#include "shell/settings_store.hpp"
#include "shell/users.hpp"
#include "shell_fixture.hpp"

class GroupsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeTable("Z_INI");
        makeTags("Z_INI", {{"COD", "CATEG + COD"}});
    }
};

TEST_F(GroupsTest, FirstUseStoresEveryNameAndTheCardShowsThem) {
    ASSERT_TRUE(shell::SaveIni("MENU_GRP", "0", "Spenti"));
    ASSERT_TRUE(shell::SaveIni("MENU_GRP", "3", "Contabili"));
    std::vector<std::string> names = shell::groupNames();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], base::Padr("DISABILITATO", 20));  // groups 0 and 1 are fixed
    EXPECT_EQ(names[1], base::Padr("Amministratore", 20));
    EXPECT_EQ(names[2], shell::freeGroupName());
    EXPECT_EQ(names[3], base::Padr("Contabili", 20));
    names[4] = base::Padr("Magazzino", 20);
    ASSERT_TRUE(shell::saveGroupNames(names));
    for (int k = 0; k <= 9; ++k) EXPECT_EQ(shell::ReadIni("MENU_GRP", std::to_string(k), 20), names[k]) << k;
    EXPECT_EQ(shell::groupChoices()[2], "2) <      LIBERO      >");
    EXPECT_EQ(shell::groupChoices()[4], "4) " + base::Padr("Magazzino", 20));
}
