// The statistics per technician: the text of the groups byte for byte with
// the default filter, the filters themselves, and the program from its form
// to the result window and its print.
#include "platform/event/codes.hpp"
#include "service/tovq_cli_age.hpp"
#include "service_fixture.hpp"

using namespace event;
using base::Dtoc;

class AgentStatisticTest : public ServiceTest {
protected:
    static std::string row(const char* tipo, const char* codice, const char* name, base::Date d, const char* ore,
                           const char* hv, const char* mark) {
        return std::string(tipo) + " " + base::Padr(codice, 8) + " " + base::Padr(name, 15) + " | " + Dtoc(d) + " | " +
               base::Padr("Intervento " + Dtoc(d), 28) + " | " + ore + " | " + hv + " | " + mark + "\r\n";
    }
    static std::string total(const char* caption, const char* ore, const char* hv) {
        return std::string(55, ' ') + caption + " | " + ore + " | " + hv + " | \r\n";
    }
};

TEST_F(AgentStatisticTest, TheDefaultFilterGroupsTheCustomersReportsUpToTheWorkingDate) {
    service::AgentFilter f;
    f.data_a = day(19, 12);
    const std::string want =
        "Agente: 001 - " + base::Padr("Mario Bianchi", 35) + "\r\n" +
        row("C", "ROSSI", "Rossi Impianti ", day(20, 12, 2025), "   1", " 0.0", " ") +
        row("C", "ROSSI", "Rossi Impianti ", day(3, 3), "   3", " 1.0", " ") +
        total("  Totale Agente", "   4", " 1.0") + "\r\n" +
        "Agente: 002 - " + base::Padr("Luca Neri", 35) + "\r\n" +
        row("C", "VERDI", "Verdi Snc", day(5, 3), "   4", " 0.0", " ") +
        row("C", "ROSSI", "Rossi Impianti ", day(10, 3), "   2", " 1.0", " ") +
        total("  Totale Agente", "   6", " 1.0") + "\r\n" +
        // An agent not on file keeps its group with a blank name; 1.5 hours
        // show as 2, the sums add the stored values.
        "Agente: 003 - " + std::string(35, ' ') + "\r\n" +
        row("C", "VERDI", "Verdi Snc", day(20, 3), "   2", " 0.5", "*") +
        total("  Totale Agente", "   2", " 0.5") + "\r\n" +
        total("TOTALE GENERALE", "  12", " 2.5");
    EXPECT_EQ(service::agentStatisticText(f), want);
    EXPECT_EQ(std::string(service::kColonne).size(), 88u);
}

TEST_F(AgentStatisticTest, FiltersByAgentCustomerAndDates) {
    struct Case {
        const char *age, *tipo, *codice;
        base::Date from, to;
        std::size_t lines;   // report lines
    } cases[] = {
        {"002", "C", "        ", {}, day(19, 12), 2},
        {"   ", " ", "ROSSI   ", {}, day(19, 12), 4},    // the supplier ROSSI too
        {"   ", "C", "        ", day(1, 3), day(10, 3), 3},
        {"   ", "C", "        ", day(10, 3), day(1, 3), 0},  // reversed: empty
        {"   ", "C", "        ", {}, day(1, 1), 1},
    };
    for (const Case& c : cases) {
        service::AgentFilter f{c.age, c.from, c.to, c.tipo, c.codice};
        const std::string t = service::agentStatisticText(f);
        // Report lines are the 88-character ones.
        std::size_t reports = 0;
        for (std::size_t b = 0, e; (e = t.find("\r\n", b)) != std::string::npos; b = e + 2) reports += e - b == 88;
        EXPECT_EQ(reports, c.lines) << c.age << c.tipo << c.codice;
        if (c.lines == 0) {
            EXPECT_EQ(t, "");
        }
    }
}

TEST_F(AgentStatisticTest, TheProgramShowsTheStatisticAndPrintsItByName) {
    graphicPrinter();
    keys({K_PGDN});              // the defaults
    button(K_F9);                // "stampa"
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});               // the filter form
    runProgram("tovq_cli_age");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const std::vector<std::string> texts = printedTexts(0, 0);
    EXPECT_TRUE(has(texts, "Stampa rapportini per agente"));
    EXPECT_TRUE(has(texts, service::kColonne));
    EXPECT_TRUE(has(texts, "Pag.1"));
    EXPECT_TRUE(has(texts, "Agente: 002 - " + base::Padr("Luca Neri", 35)));
    const std::string grand = total("TOTALE GENERALE", "  12", " 2.5");
    EXPECT_TRUE(has(texts, grand.substr(0, grand.size() - 2)));
    EXPECT_TRUE(has(texts, Dtoc(day(19, 12))));
}
