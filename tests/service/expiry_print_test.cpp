// The text print of the services' expiries into the terminal's print file,
// byte for byte: the heading, the four lines of each service, and the tests
// of the form (dates, article, categories).
#include "platform/event/codes.hpp"
#include "service/pr26.hpp"
#include "service_fixture.hpp"

using namespace event;

// The expected text is rebuilt from column widths of 48, 11, 20, 34 and 13, which with four
// separators make lines of 130 characters. A change to a column in the print has to be carried
// into rule(), head() and block() alike.
class ExpiryPrintTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // BIANCHI has a service below but no customer here, and VERDI has no phone or contact, so
        // the blank name and blank phone line get printed too.
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "ROSSI"}, {"RAG_SOC", "Rossi Impianti Srl"},
                                {"LOCALIT", "Bergamo"}, {"PROVINC", "BG"}, {"TELEFON", "035 123456"},
                                {"INTERLO", "Sig. Rossi"}, {"CATST1", "IND"}},
                               {{"TIPO", "C"}, {"CODICE", "VERDI"}, {"RAG_SOC", "Verdi Snc"}, {"LOCALIT", "Lecco"},
                                {"PROVINC", "LC"}, {"CATST1", "COM"}}});
        const auto svc = [](const char* code, const char* art, const char* desc, base::Date scad) {
            return Row{{"TIPO", "C"}, {"CODICE", code}, {"DATAINS", day(1, 6, 2024)}, {"COD_ART", art},
                       {"DESCRIZ", desc}, {"DATASCA", scad}};
        };
        // This one service fills the optional fields; the others leave them out and show how the
        // print renders them empty.
        Row backup = svc("ROSSI", "BACKUP", "Backup remoto", day(19, 12));
        backup["DESCRI2"] = "giornaliero";
        backup["PREZZO"] = 120.5;
        backup["RELEASE"] = "2.1";
        backup["N_SERIE"] = "SN-001";
        backup["NPOSTI"] = 5;
        // Stored out of code order on purpose: the print must sort them. FIREWALL expires a day
        // after the others, just outside the default dates.
        makeTable("APPARECC", {svc("VERDI", "ANTIV", "Antivirus", day(19, 12)), backup,
                               svc("ROSSI", "FIREWALL", "Firewall", day(20, 12)),
                               svc("BIANCHI", "BACKUP", "Backup locale", day(19, 12))});
    }
    // Tables are closed after each run because one test prints several times with different
    // filters. Each run writes the same file, so the text returned is that of the latest print.
    std::string print(service::ExpiryFilter f) {
        macro::PrivateScope scope;
        service::printExpiries(f, scope);
        table::closeAll();
        return file("FILE007.TXT");
    }
    // The codes run from blanks to all Z, taking in every customer of the fixture; the blank
    // fields restrict nothing, and the two equal dates leave a single day.
    static service::ExpiryFilter defaults() {
        return {std::string(8, ' '), std::string(8, 'Z'), "   ", "    ", std::string(20, ' '), day(19, 12), day(19, 12)};
    }
    static std::string rule() {
        return "------------------------------------------------+-----------+--------------------+"
               "----------------------------------+-------------";
    }
    static std::string head() {
        // The first heading line comes, as every line, after a line end.
        return "\r\n" + base::Padc("STAMPA SCADENZA SERVIZI", 40) + base::Padl("pag.0001 Data 19/12/2026", 90) + "\r\n\r\n" +
               "           Cliente                              | INS./SCAD.| Servizio/Dettagli  | "
               "Descrizione                      |       Prezzo\r\n" +
               rule();
    }
    // The place as stored: the town in its 30 characters, then the province.
    static std::string place(const char* town, const char* prov) { return base::Padr(town, 30) + " " + prov; }
    // Both dates are fixed in the text, so a block fits only services installed on 01/06/2024 and
    // expiring on 19/12/2026. The price comes already formatted in its 13 characters. Each line
    // starts with its line end, and the closing rule has none after it.
    static std::string block(const char* code, const char* name, const char* art, const char* desc, const char* price,
                             const std::string& place, const char* serie, const char* desc2, const char* phone,
                             const char* vers, const char* posti) {
        return "\r\nC " + base::Padr(code, 8) + " " + base::Padr(name, 37) + "| 01/06/2024|" + base::Padr(art, 20) + "|" +
               base::Padr(desc, 34) + "|" + price + "\r\n" + base::Padr(std::string(11, ' ') + place, 48) + "|" +
               std::string(11, ' ') + "|" + base::Padr(serie, 20) + "|" + base::Padr(desc2, 34) + "|\r\n" +
               base::Padr(phone, 48) + "| 19/12/2026|" + base::Padr(vers, 15) + std::string(5, ' ') + "|" +
               base::Padr(posti, 9) + std::string(25, ' ') + "|\r\n" + rule();
    }
};

TEST_F(ExpiryPrintTest, TheServicesExpiringOnTheDayByteForByte) {
    const std::string want =
        head() +
        block("BIANCHI", "", "BACKUP", "Backup locale", "       0.0000", place("", ""), "", "", " ", "", "") +
        block("ROSSI", "Rossi Impianti Srl", "BACKUP", "Backup remoto", "     120.5000", place("Bergamo", "BG"), "SN-001",
              "giornaliero", "035 123456 Sig. Rossi", "Vers.2.1", "Posti:  5") +
        block("VERDI", "Verdi Snc", "ANTIV", "Antivirus", "       0.0000", place("Lecco", "LC"), "", "", " ", "", "");
    EXPECT_EQ(print(defaults()), want);
}

TEST_F(ExpiryPrintTest, TheFormsTestsChooseTheServices) {
    // Searches customer by customer, so the result tells how many services each one has, not their
    // order in the print. The line end and "C " tie a match to the first line of a block.
    const auto codes = [](const std::string& out) {
        std::string seen;
        for (const char* c : {"BIANCHI", "ROSSI   ", "VERDI"})
            for (std::size_t p = out.find(std::string("\r\nC ") + c); p != std::string::npos;
                 p = out.find(std::string("\r\nC ") + c, p + 1))
                seen += base::Trim(c) + std::string(" ");
        return seen;
    };
    service::ExpiryFilter f = defaults();
    f.cod_art = "BACKUP";                  // that article only
    EXPECT_EQ(codes(print(f)), "BIANCHI ROSSI ");
    f = defaults();
    f.catst1 = "IND";                      // a missing customer is left out too
    EXPECT_EQ(codes(print(f)), "ROSSI ");
    f = defaults();
    // The later end date lets in FIREWALL of 20/12, hence ROSSI twice, while the lower code bound
    // drops BIANCHI.
    f.dataal = day(31, 12);
    f.codice1 = "R       ";
    EXPECT_EQ(codes(print(f)), "ROSSI ROSSI VERDI ");
    f = defaults();
    // The earlier prints filled the same file, so the empty text also proves that none of their
    // output is left.
    f.datada = f.dataal = day(1, 1, 2030);  // nothing: no page
    EXPECT_EQ(print(f), "");
}

TEST_F(ExpiryPrintTest, TheFormPrintsWithPgDnAndEndsWithEsc) {
    keys({K_PGDN, K_ESC});
    runProgram("pr26");
    EXPECT_NE(file("FILE007.TXT").find("Backup remoto"), std::string::npos);
}
