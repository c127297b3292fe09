// The configuration form in the real program under a virtual X display: on a
// new data folder the administrator logs in by number, names the company and
// chooses the login by user name; the next start asks for the user name, and
// the form then goes back to the login by number, which the third start asks
// for. The settings store and the activity log are read back afterwards.
#include <map>

#include "e2e/session.hpp"

using namespace e2e;

namespace {

class ConfigSession : public SessionTest {
protected:
    // The login form answered with a user (name or number) and a password.
    void login(const std::string& who, const std::string& password) {
        ASSERT_TRUE(window("Login Ingresso", 300s)) << titles();
        type(who);
        keys({"Return"});
        type(password);
        keys({"Return"});
        ASSERT_TRUE(window("Quivo.*")) << "main window not shown: " << titles();
    }
    // Servizi > Admin > Impostazione ("i" is also the letter of another
    // entry there, so it only highlights the first).
    void openConfig() {
        keys({"alt+s", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "i", "Return"});
        ASSERT_TRUE(window("Configurazione")) << "configuration form not shown: " << titles();
    }
    // Waits until `n` windows are titled `title` (the form and a message box
    // over it share their title).
    bool count(const std::string& title, std::size_t n, std::chrono::seconds limit = 120s) {
        if (eventually([&] { return windows(title).size() == n; }, limit)) return window(title);
        screenshot("e2e_config_count.png");
        return false;
    }
    // PgDn, Yes to "Confermi le Operazioni?", OK to "Configurazione aggiornata.".
    void save() {
        keys({"Next"});
        ASSERT_TRUE(count("Configurazione", 2)) << "question not shown: " << titles();
        keys({"Return"});
        ASSERT_TRUE(count("Configurazione", 1)) << titles();
        screenshot("e2e_config_saved.png");
        keys({"Return"});
        ASSERT_TRUE(gone("Configurazione")) << titles();
    }
    std::map<std::string, std::string> settings() {
        std::map<std::string, std::string> out;
        inData([&] {
            for (const auto& r : readTable("Z_INI", {"CATEG", "COD", "VALORE"}))
                if (base::Trim(r[0]) == "SYSTEM") out[base::Trim(r[1])] = base::Trim(r[2]);
        });
        return out;
    }
};

TEST_F(ConfigSession, TheLoginModeStoredByTheFormIsTheNextLogin) {
    ASSERT_NO_FATAL_FAILURE(install());
    EXPECT_EQ(settings().at("log-in"), "2");  // a new folder asks for the user number
    start("e2e_config1.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openConfig());
    screenshot("e2e_config_user.png");
    // Generale: the company name, then one step up the login modes.
    keys({"alt+g"});
    type("Ditta Prova srl");
    keys({"Return", "ctrl+Up", "Return"});
    screenshot("e2e_config_general.png");
    keys({"alt+p"});
    screenshot("e2e_config_print.png");
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(settings().at("log-in"), "1");
    EXPECT_EQ(settings().at("ditta"), "Ditta Prova srl");

    // By user name; the form goes back to the login by number.
    start("e2e_config2.log");
    ASSERT_NO_FATAL_FAILURE(login("ADMIN", "Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openConfig());
    keys({"alt+g", "Return", "ctrl+Down", "Return"});
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(settings().at("log-in"), "2");

    // By number; Esc leaves the form without a question.
    start("e2e_config3.log");
    ASSERT_NO_FATAL_FAILURE(login("0", "Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openConfig());
    keys({"Escape"});
    ASSERT_TRUE(gone("Configurazione")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::string> logins;
    for (const auto& l : logLines()) {
        if (l.rfind("000 logIN  da ", 0) == 0) logins.push_back("in");
        if (l.rfind("000 logOUT da ", 0) == 0) logins.push_back("out");
        EXPECT_EQ(l.find("Segreto1"), std::string::npos);
    }
    EXPECT_EQ(logins, (std::vector<std::string>{"in", "out", "in", "out", "in", "out"}));
    std::vector<std::vector<std::string>> company;
    inData([&] { company = readTable("Q_TABE01", {"COD_DIT", "DES_DIT"}); });
    ASSERT_EQ(company.size(), 1u);
    EXPECT_EQ(base::Trim(company[0][1]), "Ditta Prova srl");
}

} // namespace
