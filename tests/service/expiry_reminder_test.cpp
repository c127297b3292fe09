// The reminder of the installed services near their yearly expiry: its text
// byte for byte, the window after the login only when something is due, and
// the message from the menu when nothing is.
#include "platform/event/codes.hpp"
#include "platform/window/mle.hpp"
#include "service/pr25_scad.hpp"
#include "service_fixture.hpp"

using namespace event;
using window::Answer;

class ExpiryReminderTest : public ServiceTest {
protected:
    static Row service(const char* codice, const char* descriz, const char* descri2, base::Date scad) {
        return {{"TIPO", "C"}, {"CODICE", codice}, {"DATAINS", day(1, 1, 2020)}, {"DESCRIZ", descriz},
                {"DESCRI2", descri2}, {"DATASCA", scad}};
    }
    static std::string line(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        return base::Padr(a, 8) + " | " + base::Padr(b, 37) + " | " + base::Padr(c, 60) + " | " + base::Padr(d, 10) + "\r\n";
    }
    // The window's text when a probe looks at it.
    std::string shownText() {
        window::Form* f = ui::currentForm();
        if (!f) return {};
        for (const auto& w : f->children())
            if (auto* m = dynamic_cast<window::Mle*>(w.get())) return m->text();
        return {};
    }
};

TEST_F(ExpiryReminderTest, ListsTheServicesDueByTheirShownExpiry) {
    makeTable("APPARECC", {service("ROSSI", "Assistenza server", "contratto annuale", day(10, 1, 2026)),
                           service("VERDI", "Antivirus", "25 postazioni", day(5, 1, 2027)),
                           service("ROSSI", "Backup remoto", "", day(20, 1, 2027)),   // more than 30 days on
                           service("BIANCHI", "Licenza gestionale completa per", "vendite acquisti e magazzino", day(3, 3, 2024)),
                           service("VERDI", "Firewall", "", base::Date())});
    // 10/01/2026 is 343 days back: next year's; 03/03/2024 rolls to 2026.
    const std::string want =
        line("CODICE", "CLIENTE", "SERVIZIO", "SCADENZA") + std::string(125, '=') + "\r\n" +
        // The service text cut at 60 characters; no customer record: a blank name.
        line("BIANCHI", "", base::Left("Licenza gestionale completa per " + base::Padr("vendite acquisti e magazzino", 34), 60),
             "03/03/2026") +
        line("VERDI", "Verdi Snc", "Antivirus 25 postazioni", "05/01/2027") +
        line("ROSSI", "Rossi Impianti Srl", "Assistenza server contratto annuale", "10/01/2027");
    EXPECT_EQ(service::expiryText(day(19, 12)), want);
}

TEST_F(ExpiryReminderTest, AfterTheLoginTheWindowOpensOnlyWhenSomethingIsDue) {
    // Nothing due: no window, no message.
    EXPECT_TRUE(macro::callFunction("z_start").logical());
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(ui::formStackDepth(), 0u);
    // A new service expires on the working date: listed at once.
    makeTable("APPARECC", {service("ROSSI", "Assistenza server", "", day(19, 12))});
    std::string seen, title;
    probe([&] {
        seen = shownText();
        title = ui::currentForm()->title();
    });
    button(K_ESC);   // "exit"
    EXPECT_TRUE(macro::callFunction("z_start").logical());
    EXPECT_EQ(title, "Scadenze Servizi");
    EXPECT_NE(seen.find(line("ROSSI", "Rossi Impianti Srl", "Assistenza server ", "19/12/2026")), std::string::npos);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST_F(ExpiryReminderTest, FromTheMenuNothingDueIsSaid) {
    hl.answer(Answer::Ok);
    runProgram("pr25_scad");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Scadenze Servizi: Alla data odierna non ci sono scadenze imminenti."});
}
