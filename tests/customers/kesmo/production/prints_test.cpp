// The three text prints byte for byte in the user's print file: the cycle
// card, the model cycle and the cart labels three across; the cart dialog's
// refusals; and the printer copy, which goes to the port itself.
#include "customers/kesmo/production/prints.hpp"
#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "production_fixture.hpp"
#include "support/raw_terminal.hpp"
#include "support/required_tool.hpp"
#include "support/station_ini.hpp"

using namespace event;
using window::Answer;
using kesmo::production::cicli_cod_st;
using kesmo::production::Cicli_mod_st;
using kesmo::production::cicli_prod_st;

namespace {

const std::string CRLF = "\r\n";
std::string pad(const std::string& s, int n) { return base::Padr(s, n); }

} // namespace

class PrintsTest : public ProductionTest {
protected:
    // The card of cycle `code`, left with `answer`.
    std::string card(const char* code, std::initializer_list<Answer> answers = {Answer::Cancel}) {
        openTables();
        ui::GSelect("Q_CICLI");
        EXPECT_TRUE(table::current()->seek(base::Value(pad(code, 8)), false));
        for (Answer a : answers) hl.answer(a);
        EXPECT_TRUE(cicli_cod_st());
        table::closeAll();
        return file("FILE007.TXT");
    }
    // The labels of the run: model, disposition, carts, the cart typed.
    std::string labels(const char* model, const std::vector<Row>& list, const std::string& cart,
                       Answer answer = Answer::Cancel) {
        makeTable("KS_CIC_R", list);
        setPublic("cod_mciclo", pad(model, 8));
        setPublic("dispo", pad("D1234", 10));
        type(cart);
        keys({K_PGDN});
        hl.answer(answer);
        openTables();
        result = cicli_prod_st();
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return file("FILE007.TXT");
    }
    // The label rows of a print as "CODE@cart" tokens, one text per row.
    static std::vector<std::string> arrangement(const std::string& text) {
        std::vector<std::string> lines;
        for (std::size_t p = 0; p < text.size();) {
            const std::size_t e = text.find(CRLF, p);
            lines.push_back(text.substr(p, e - p));
            p = e + 2;
        }
        std::vector<std::string> out;
        for (std::size_t r = 0; r + 2 < lines.size() + 1 && r + 1 < lines.size(); r += 3) {
            std::string row;
            for (std::size_t k = 0; k * 24 < lines[r].size(); ++k) {
                const std::string l1 = lines[r].substr(k * 24, 24), l2 = lines[r + 1].substr(k * 24, 24);
                row += (row.empty() ? "" : " ") + base::Trim(l2.substr(4, 8)) + "@" + base::Alltrim(l1.substr(18, 5));
            }
            out.push_back(row);
        }
        return out;
    }
    bool result = false;
};

TEST_F(PrintsTest, TheCycleCardOfACompositeAndOfASimpleCycle) {
    const std::string head = std::string(21, ' ') + "Scheda Ciclo: K       " + std::string(21, ' ') + CRLF +
                             std::string(64, '=') + CRLF + CRLF + "Descrizione: " + pad("Composito giacca", 50) +
                             CRLF + CRLF + "Categoria  : VARIE           Lock:          CTM:   30" + CRLF + CRLF;
    const std::string dashes = std::string(64, '-') + CRLF;
    EXPECT_EQ(card("K"), head + "Sottocicli" + CRLF + dashes + "Cod.    |" + pad("Descrizione", 50) + "|CTM " + CRLF +
                             dashes + "C       |" + pad("Cucire collo", 50) + "|  10" + CRLF + "D       |" +
                             pad("Davanti", 50) + "|  20" + CRLF + "Z0      |" + pad("Senza tempo", 50) + "|   0" +
                             CRLF + dashes + CRLF);
    // A simple cycle: its seven lines only, the file written again.
    EXPECT_EQ(card("LCK"), std::string(21, ' ') + "Scheda Ciclo: LCK     " + std::string(21, ' ') + CRLF +
                               std::string(64, '=') + CRLF + CRLF + "Descrizione: " + pad("Stiro bloccato", 50) +
                               CRLF + CRLF + "Categoria  : VARIE           Lock: X        CTM:   15" + CRLF + CRLF);
    // Another table current: nothing printed, nothing asked.
    openTables();
    ui::GSelect("KS_CICMT");
    EXPECT_TRUE(cicli_cod_st());
    EXPECT_EQ(hl.messageBoxes().size(), 2u);
}

TEST_F(PrintsTest, TheModelCycleWithItsSubCyclesAndSeparator) {
    openTables();
    ui::GSelect("KS_CICMT");
    ASSERT_TRUE(table::current()->seek(base::Value(pad("GIACCA", 8)), false));
    hl.answer(Answer::Cancel);
    EXPECT_TRUE(Cicli_mod_st());
    table::closeAll();
    auto line = [](const std::string& a, const std::string& b, const std::string& c) {
        return pad(a, 10) + " - " + pad(b, 50) + "  " + c + CRLF;
    };
    const std::string dashes = std::string(70, '-') + CRLF;
    EXPECT_EQ(file("FILE007.TXT"),
              line(base::Dtoc(base::Date::fromYmd(2026, 12, 19)), "Elenco Modello Singolo Completo", "     ") +
                  std::string(70, '=') + CRLF + line("Codice", "Descrizione", "  CTM") + dashes +
                  line("GIACCA", "Giacca lino", "   42") + dashes + line("A", "Attaccare bottoni", "   12") +
                  line("K", "Composito giacca", "   30") + line("> C", "Cucire collo", "   10") +
                  line("> D", "Davanti", "   20") + line("> Z0", "Senza tempo", "    0") +
                  line("SEPARA", std::string(50, '-'), "     ") + dashes + CRLF);
    // A model without rows: the heading and the closing line only.
    appendRows("KS_CICMT", {header("VUOTO", "Senza righe", 0, 0)});
    openTables();
    ui::GSelect("KS_CICMT");
    ASSERT_TRUE(table::current()->seek(base::Value(pad("VUOTO", 8)), false));
    hl.answer(Answer::Cancel);
    EXPECT_TRUE(Cicli_mod_st());
    table::closeAll();
    EXPECT_EQ(file("FILE007.TXT"),
              line(base::Dtoc(base::Date::fromYmd(2026, 12, 19)), "Elenco Modello Singolo Completo", "     ") +
                  std::string(70, '=') + CRLF + line("Codice", "Descrizione", "  CTM") + dashes +
                  line("VUOTO", "Senza righe", "    0") + dashes + dashes + CRLF);
    EXPECT_EQ(hl.messageBoxes().back().text,
              "Stampa Modello. Scegli:\r\nSI per stampare su LPT1\r\nNO per visualizzare la stampa sul NOTEPAD\r\n"
              "ANNULLA per tornare al programma.");
}

TEST_F(PrintsTest, TheLabelsOfOneCartByteForByte) {
    // GIACCA: A 12, the composite K (C 10, D 20, Z0 0) and a separator.
    const std::string text = labels("GIACCA", {carts(2, 10), carts(3, 5)}, "4");
    EXPECT_TRUE(result);
    const std::string head = "    GIACCA  /   5/    4 ";
    EXPECT_EQ(text, head + head + head + CRLF + "    A       /  12/   60     C       /  10/   50     D       /  20/  100 " +
                        CRLF + CRLF + head + CRLF + "    Z0      /   0/    0 " + CRLF + CRLF);
}

// How the labels fall into rows of three: a cart starts a row, SEPARA closes
// one, S1 leaves one empty, a missing operation stands alone, a composite
// gives its sub-cycles, the testing label follows on; numbers above 99 print
// whole and still start their rows.
TEST_F(PrintsTest, LabelRowsFollowCartsAndLayoutCodes) {
    const struct {
        const char* name;
        std::vector<const char*> ops;
        std::vector<Row> list;
        const char* cart;
        std::vector<std::string> rows;
    } cases[] = {
        {"four operations, two carts", {"A", "B", "C", "D"}, {carts(2, 10)}, "0",
         {"A@1 B@1 C@1", "D@1", "A@2 B@2 C@2", "D@2"}},
        {"the carts of each row", {"A"}, {carts(2, 10), carts(3, 5)}, "", {"A@1", "A@2", "A@3", "A@4", "A@5"}},
        {"a separator", {"A", "SEPARA", "B"}, {carts(1, 10)}, "0", {"A@1", "B@1"}},
        {"a separator at a row's start", {"A", "B", "C", "SEPARA", "D"}, {carts(1, 1)}, "0", {"A@1 B@1 C@1", "", "D@1"}},
        {"an empty row", {"A", "B", "S1", "C"}, {carts(1, 10)}, "0", {"A@1 B@1", "", "C@1"}},
        {"a missing operation", {"A", "NOPE", "B"}, {carts(1, 10)}, "0", {"A@1", "NOPE@0", "B@1"}},
        {"a composite", {"K"}, {carts(1, 10)}, "0", {"C@1 D@1 Z0@1"}},
        {"a composite without rows", {"A", "LCK", "K"}, {carts(1, 2)}, "0", {"A@1 LCK@1 C@1", "D@1 Z0@1"}},
        {"the testing label", {"A", "COLLAUDO"}, {carts(2, 1)}, "0", {"A@1 COLLAUDO@1", "A@2 COLLAUDO@2"}},
        {"cart 101 alone", {"A"}, {carts(101, 1)}, "101", {"A@101"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> steps;
        for (std::size_t i = 0; i < c.ops.size(); ++i)
            steps.push_back(step("TEST", static_cast<double>(i + 1), c.ops[i], c.ops[i], 12));
        makeTable("KS_CICMT", {header("TEST", "Prova", 0, 0)});
        makeTable("KS_CICMR", steps);
        EXPECT_EQ(arrangement(labels("TEST", c.list, c.cart)), c.rows);
        EXPECT_TRUE(result);
    }
    // The error label and the testing label in full: the testing label
    // follows on in the error label's row.
    makeTable("KS_CICMR", {step("TEST", 1, "NOPE", "", 12), step("TEST", 2, "COLLAUDO", "", 5)});
    EXPECT_EQ(labels("TEST", {carts(1, 3)}, "0"), "    ERRORE  /   0/    0     TEST    /   3/    1 " + CRLF +
                                                      "    NOPE    /   0/    0     COLLAUDO/    /D1234 " + CRLF + CRLF);
    // All 120 carts: the three-digit ones print whole, each in its own row.
    makeTable("KS_CICMR", {step("TEST", 1, "A", "", 12)});
    const std::vector<std::string> all = arrangement(labels("TEST", {carts(120, 1)}, "0"));
    ASSERT_EQ(all.size(), 120u);
    EXPECT_EQ(all[99], "A@100");
    EXPECT_EQ(all[119], "A@120");
    EXPECT_NE(file("FILE007.TXT").find("    TEST    /   1/  100 "), std::string::npos);
}

TEST_F(PrintsTest, TheCartDialogAndTheChecksStopWithTheirMessages) {
    const struct {
        const char* model;
        std::vector<Row> list;
        const char* cart;
        const char* box;   // "" when the print goes on to its question
        bool result;
    } cases[] = {
        {"NOPE", {carts(1, 1)}, nullptr, "Stampa Produzione: Modello NON Presente", false},
        {"GIACCA", {}, nullptr, "Stampa produzione: Lista Vuota!", false},
        {"GIACCA", {carts(0, 4), carts(0, 2)}, nullptr, "Stampa produzione: Non ci sono carrelli!?!", false},
        {"GIACCA", {carts(2, 10), carts(3, 5)}, "6", "Errore: N. di carrello errato.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        makeTable("KS_CIC_R", c.list);
        setPublic("cod_mciclo", pad(c.model, 8));
        setPublic("dispo", pad("", 10));
        if (c.cart) {
            type(c.cart);
            keys({K_PGDN});
        }
        hl.answer(Answer::Ok);
        openTables();
        EXPECT_EQ(cicli_prod_st(), c.result);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(boxTexts().back(), c.box);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
    // Esc in the dialog: true, nothing written.
    makeTable("KS_CIC_R", {carts(1, 1)});
    keys({K_ESC});
    openTables();
    EXPECT_TRUE(cicli_prod_st());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
}

// An Enter typed right after PgDn on the carts screen, while the screen was
// busy (both wait in the queue), answers no dialog: the cart dialog takes the
// clerk's next key, here Esc, and nothing is printed.
TEST_F(PrintsTest, AnEnterTypedAheadOfTheCartsScreensPgDnAnswersNoDialog) {
    makeTable("KS_CIC_R", {carts(2, 10), carts(3, 5)});
    type("GIACCA");
    keys({K_ENTER});
    during([] {
        event::PostAppEvent(K_PGDN);
        event::PostAppEvent(K_ENTER);
    });
    keys({K_ESC});  // the cart dialog
    keys({K_ESC});  // the carts screen
    EXPECT_EQ(runProgram("cicli_prod"), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
}

// Yes hands the file to the port as it is, without a command line; a port
// that does not answer is told and the file stays; No shows the file.
TEST_F(PrintsTest, TheChoicesAfterThePrint) {
    testsupport::RawTerminal port;
    QUIVO_REQUIRE_TOOL(port.ready(), port.why());
    testsupport::StationIni station;
    station.set("porte", "LPT1", port.path());
    const std::string text = card("K", {Answer::Yes});
    EXPECT_EQ(port.written(), text);
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(base::Trim(macro::variable("sys_prn").text()), "lpt1");
    EXPECT_EQ(base::Trim(macro::variable("sys_model").text()), "printer");

    station.set("porte", "LPT1", port.path() + "-spenta");
    EXPECT_EQ(card("LCK", {Answer::Yes, Answer::Ok}).substr(0, 64), std::string(21, ' ') + "Scheda Ciclo: LCK     " + std::string(21, ' '));
    EXPECT_EQ(boxTexts().back(), "Printer: Stampante spenta o guasta\r\nla porta \"" + port.path() +
                                     "-spenta\" File o directory non esistente");
    EXPECT_TRUE(launcher.calls.empty());

    card("K", {Answer::No});
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv.back(), testsupport::handedFile("FILE007.TXT").string());

    // A print file that cannot be written is told; nothing is printed or shown.
    std::filesystem::remove(dir_ / "FILE007.TXT");
    std::filesystem::create_directory(dir_ / "FILE007.TXT");
    card("K", {Answer::Ok});
    EXPECT_EQ(boxTexts().back(), "Printer: Impossibile scrivere il file di stampa\r\nFILE007.TXT");
    EXPECT_EQ(launcher.calls.size(), 1u);
}
