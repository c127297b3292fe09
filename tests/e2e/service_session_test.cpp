// The customer-service screens of the real program under a virtual X
// display: the expiry reminder right after the login, the statistics per
// technician, the service reports filtered by customer with a new report
// typed in and saved, a new installed service, the expiry print's form, the
// reminder from the menu, and the import declined at its question. The report
// table is read back afterwards.
#include "e2e/session.hpp"
#include "platform/base/date.hpp"

using namespace e2e;
using base::Date;
using base::Value;

class ServiceSession : public SessionTest {};

TEST_F(ServiceSession, TheReminderAtLoginAndTheServiceReportScreens) {
    ASSERT_NO_FATAL_FAILURE(install());
    const Date today = Date::today();
    inData([&] {
        appendRow("Q_CLIENT", {{"TIPO", Value(std::string("C"))}, {"CODICE", Value(std::string("ROSSI"))},
                               {"RAG_SOC", Value(std::string("Rossi Impianti Srl"))}, {"LORA", Value(40.0)},
                               {"LKM", Value(1.0)}});
        appendRow("Q_AGENTE", {{"COD_AGE", Value(std::string("001"))}, {"DES_AGE", Value(std::string("Mario Bianchi"))}});
        // A service whose yearly expiry falls within the month.
        appendRow("APPARECC", {{"TIPO", Value(std::string("C"))}, {"CODICE", Value(std::string("ROSSI"))},
                               {"DATAINS", Value(today - 400)}, {"DESCRIZ", Value(std::string("Assistenza server"))},
                               {"DATASCA", Value(today - 355)}});
        appendRow("RAPPO", {{"TIPO", Value(std::string("C"))}, {"CODICE", Value(std::string("ROSSI"))},
                            {"DATA", Value(today)}, {"DALLE", Value(std::string("08:00"))},
                            {"ALLE", Value(std::string("10:00"))}, {"ORE", Value(2.0)}, {"COD_AGE", Value(std::string("001"))},
                            {"FATTSN", Value(std::string(" "))}, {"DESCRIZ", Value(std::string("Primo intervento"))}});
    });

    start("e2e_service.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1", false));
    ASSERT_TRUE(window("Scadenze Servizi")) << "reminder not shown at login: " << titles();
    screenshot("e2e_service_reminder.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Scadenze Servizi")) << titles();
    ASSERT_NO_FATAL_FAILURE(dismissFirmNotice());
    ASSERT_TRUE(window("Quivo.*")) << titles();

    // Stampa rapportini per Agente: the defaults, the result, back.
    keys({"alt+g", "a"});
    ASSERT_TRUE(window("Statistica Rapportini per Agente")) << titles();
    keys({"Next"});
    ASSERT_TRUE(window("Stat. Rapportini per agente")) << "statistic not shown: " << titles();
    screenshot("e2e_service_statistic.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Stat. Rapportini per agente")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Statistica Rapportini per Agente")) << titles();
    ASSERT_TRUE(window("Quivo.*")) << titles();

    // Gestione Clienti > Rapportini: the customer typed into the filter, a
    // new report of that customer saved with PgDn.
    // Two entries of the menu share the letter R: the first is chosen with Return.
    keys({"alt+g", "r", "Return"});
    ASSERT_TRUE(window("Gestione Clienti TOVQ")) << "report screen not shown: " << titles();
    keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"});
    type("C");
    type("ROSSI");
    keys({"Return", "ctrl+End"});
    screenshot("e2e_service_reports.png");
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("Inserimento nuova Scheda")) << "report form not shown: " << titles();
    type("0042");  // full: on to the date
    keys({"Return", "Return"});  // the first, typed at once, stays on the date; the second keeps it
    type("0900");
    type("1130");
    type("0");
    keys({"Return"});
    type("Verifica impianto");
    screenshot("e2e_service_report_form.png");
    keys({"Next"});
    ASSERT_TRUE(gone("Inserimento nuova Scheda")) << titles();
    ASSERT_TRUE(window("Gestione Clienti TOVQ")) << titles();
    screenshot("e2e_service_reports_saved.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Gestione Clienti TOVQ")) << titles();
    ASSERT_TRUE(window("Quivo.*")) << titles();

    // Gestione servizi istallati: a new service of ROSSI, saved.
    keys({"alt+g", "g"});
    ASSERT_TRUE(window("Servizi installati")) << titles();
    type("ROSSI");
    keys({"Return"});
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("Nuova Scheda Installazione")) << "service form not shown: " << titles();
    keys({"Return"});
    type("ASSIST");
    keys({"Return"});
    type("Assistenza annuale");
    screenshot("e2e_service_installed.png");
    keys({"Next"});
    ASSERT_TRUE(gone("Nuova Scheda Installazione")) << titles();
    ASSERT_TRUE(window("Servizi installati")) << titles();
    keys({"Escape", "Escape"});
    ASSERT_TRUE(gone("Servizi installati")) << titles();
    ASSERT_TRUE(window("Quivo.*")) << titles();

    // The expiry print's form, and the reminder from the menu (the letters
    // of both are shared: the second S is the reminder).
    keys({"alt+g", "s", "Return"});
    ASSERT_TRUE(window("Stampa scadenza Servizi")) << titles();
    screenshot("e2e_service_expiry_print.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa scadenza Servizi")) << titles();
    ASSERT_TRUE(window("Quivo.*")) << titles();
    keys({"alt+g", "s", "s", "Return"});
    ASSERT_TRUE(window("Scadenze Servizi")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Scadenze Servizi")) << titles();
    ASSERT_TRUE(window("Quivo.*")) << titles();

    // The import, declined at its question (its letter is shared as well).
    keys({"alt+g", "i", "Return"});
    ASSERT_TRUE(window("Importazione Rapportini")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Importazione Rapportini")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> saved;
    inData([&] { saved = readTable("RAPPO", {"CODICE", "NRAPPO", "DALLE", "ALLE", "ORE", "DESCRIZ", "FATTSN"}); });
    std::vector<std::vector<std::string>> services;
    inData([&] { services = readTable("APPARECC", {"CODICE", "COD_ART", "DESCRIZ"}); });
    ASSERT_EQ(services.size(), 2u);
    EXPECT_EQ(services[1], (std::vector<std::string>{"ROSSI   ", base::Padr("ASSIST", 20),
                                                     base::Padr("Assistenza annuale", 34)}));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1], (std::vector<std::string>{"ROSSI   ", "0042", "09:00", "11:30", "3",
                                                  base::Padr("Verifica impianto", 68), " "}));
}
