// A session of the real program under a virtual X display through the
// customer form: a new customer created from the menu bar, saved, opened
// again and changed, then the party file and the activity log read back.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, NewCustomerThroughTheCustomerForm) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_customer.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Archivi/Tabelle > Anagrafica Clienti/Fornitori, the sixth entry.
    keys({"alt+a", "Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(window("Anagrafica Clienti/Fornitori")) << "customer form not shown: " << titles();
    // The key: the type fills its field and moves on; the code and Enter.
    type("C");
    type("ros01");
    keys({"Return"});
    // A new customer's page, the cursor on the company name; a full field
    // (the province) moves on by itself. PgDn saves.
    type("Rossi Mobili srl");
    keys({"Return", "Return"});
    type("via Roma 12");
    keys({"Return"});
    type("Milano");
    keys({"Return"});
    type("mi");
    type("02 1234567");
    keys({"Next"});

    // Opened again: the stored page comes back; "presso" added and saved.
    type("C");
    type("ROS01");
    keys({"Return", "Return"});
    type("Ufficio acquisti");
    screenshot("e2e_customer.png");
    keys({"Next"});
    // Esc on the key leaves the form.
    keys({"Escape"});
    ASSERT_TRUE(gone("Anagrafica Clienti/Fornitori")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> parties;
    inData([&] {
        parties = readTable("Q_CLIENT", {"TIPO", "CODICE", "RAG_SOC", "PRESSO", "INDIRIZ", "LOCALIT", "PROVINC",
                                         "TELEFON", "CATEGOR", "ESE", "NOTE"});
    });
    ASSERT_EQ(parties.size(), 1u);  // opened again, not doubled
    const std::vector<std::string> want{"C", "ROS01", "ROSSI MOBILI SRL", "UFFICIO ACQUISTI", "VIA ROMA 12",
                                        "MILANO", "MI", "02 1234567", "P", "N", "N"};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(base::Trim(parties[0][i]), want[i]) << i;

    const std::vector<std::string> lines = logLines();
    // The form itself writes no log line.
    ASSERT_EQ(lines.size(), 2u) << lines.back();
    EXPECT_EQ(lines.front().rfind("000 logIN  da ", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back().rfind("000 logOUT da ", 0), 0u) << lines.back();
    for (const auto& l : lines) EXPECT_EQ(l.find("Segreto1"), std::string::npos);
}
