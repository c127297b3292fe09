// The production labels as they are drawn: a job of three labels of each
// label type page by page against the layout of the label (texts with their
// cells, fonts and alignment; pictures with their corners), the washing texts
// and number lines as tables, the material names wrapped by their measured
// width, a label whose text does not fit, and a job with nothing to print.
#include <algorithm>
#include <cmath>

#include "customers/labels/production_print.hpp"
#include "platform/base/code_page.hpp"
#include "print_pages.hpp"
#include "production_fixture.hpp"
#include "shell/session_settings.hpp"

using base::Value;
using headless::Op;

namespace {

using labelpages::cell;
using labelpages::find;
using labelpages::Said;

constexpr double kLarg = 17, kAlt = 28;

std::vector<Said> said(const std::vector<headless::DrawCall>& page, double pageHeight) {
    return labelpages::said(page, pageHeight, kLarg, kAlt);
}
std::vector<std::string> pictures(const std::vector<headless::DrawCall>& page) {
    return labelpages::pictures(page, "KSM/");
}

} // namespace

class ProductionPrintTest : public ProductionTest {
protected:
    double pageHeight() { return hl.prints().jobs()[0]->surface->pageSize().h; }
    std::vector<Said> page(std::size_t n) { return said(pages().at(n), pageHeight()); }
    // The kind and label number of every page: M main, F fur, A Asian, D descriptive.
    std::vector<std::string> kinds() {
        std::vector<std::string> out;
        for (std::size_t n = 0; n < pages().size(); ++n) {
            const std::vector<Said> p = page(n);
            auto number = [&](double row) {
                for (const Said& s : p)
                    if (std::abs(s.row - row) < 0.01 && s.text.find("Nr. ") != std::string::npos) {
                        const std::size_t at = s.text.find("Nr. ") + 4;
                        return std::to_string(std::stoi(s.text.substr(at)));
                    }
                return std::string("?");
            };
            if (find(p, "Keep away from fire")) out.push_back("M" + number(12.5));
            else if (find(p, "Fur trimmings:")) out.push_back("F" + number(15.5));
            else if (find(p, "Riga italiana 01")) out.push_back("D" + number(14.5));
            else out.push_back("A" + number(15));
        }
        return out;
    }
};

TEST_F(ProductionPrintTest, AJobOfThreeLabelsOfEachTypePageByPage) {
    threeOfEachType();
    writePictures();
    declareJob("Lotto 7", "consegna marzo");
    printJob();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_TRUE(hl.prints().jobs()[0]->setup.orientation == prn::Orientation::Landscape);
    // Rows from the last, labels from the highest; the Asian type gets four
    // pages a label in the order main, fur, Asian, descriptive.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"M9", "F9", "A9", "D9", "M8", "F8", "A8", "D8", "M7", "F7", "A7",
                                                 "D7", "M6", "F6", "M5", "F5", "M4", "F4", "M3", "M2", "M1"}));

    // Label 9, group C (Asian type, supplier label 2 with the second code
    // blank), size 99 among none of the drop's sizes.
    std::vector<std::string> main;
    for (const Said& s : page(0)) main.push_back(cell(s));
    const std::string fire = base::utf8ToCp858("Tenir éloigné du feu");
    const std::vector<std::string> fixed{
        "1.0 18.5 C - 1.0 MADE IN ITALY", "2.0 18.5 C - 1.0 by Kesmo", "3.0 18.5 C - 1.0 tipo 3", "4.5 9.0 C B 1.0 ITA",
        "6.0 9.0 C B 1.8 IT", "4.5 13.5 C B 1.0 D-CH", "6.0 13.5 C B 1.8 DE", "4.5 18.0 C B 1.0 F",
        "6.0 18.0 C B 1.8 FR", "4.5 22.5 C B 1.0 GB", "6.0 22.5 C B 1.8 GB", "4.5 27.0 C B 1.0 USA",
        "6.0 27.0 C B 1.8 US", "9.5 18.5 C B 1.0 DO NOT Dry Clean", "10.5 18.5 C B 1.0 NICHT CHEMISCH reinigen",
        "11.5 18.5 C B 1.0 NE PAS Nettoyage a'sec", "12.5 6.5 L B 1.0 ETC1 F001  Nr. 9  Art. T100",
        "13.5 18.5 C B 0.9 1/CAPPOT /D123-26/RN 4455", "14.5 18.5 C B 1.0 Keep away from fire",
        "15.5 18.5 C B 1.0 " + fire,
        // The right panel: fabric, inserts, lining, each a heading and its rows.
        "1.0 32.0 L B 1.0 Tessuto", "2.0 37.0 R B 1.0  80% ", "2.0 38.0 L B 1.0 Lana", "3.0 37.0 R B 1.0  20% ",
        "3.0 38.0 L B 1.0 Seta", "4.0 32.0 L B 1.0 Inserti", "5.0 37.0 R B 1.0 100% ", "5.0 38.0 L B 1.0 Cotone",
        "6.0 32.0 L B 1.0 Fodera", "7.0 37.0 R B 1.0 100% ", "7.0 38.0 L B 1.0 Viscosa",
        "15.5 32.0 L - 1.0 Lotto 7 consegna marzo"};
    for (const std::string& f : fixed)
        EXPECT_NE(std::find(main.begin(), main.end(), f), main.end()) << f << "\n" << testing::PrintToString(main);
    // Seven languages after the Italian name, in the order of the set, each
    // after a slash, in regular type; nation labels in the figures font.
    const std::vector<Said> p0 = page(0);
    std::string lana;
    for (const Said& s : p0)
        if (std::abs(s.row - 2) < 0.01 && s.col >= 38) lana += s.text;
    EXPECT_EQ(lana, "Lana/Wool/Wolle/Laine/Wol/Uld/Ull/Villa");
    EXPECT_FALSE(find(p0, "/Wool")->bold);
    EXPECT_EQ(find(p0, "D-CH")->font, "DejaVu Sans Mono");
    EXPECT_EQ(find(p0, "Tessuto")->font, "Verdana");
    // Care symbols "3 1 0": L3, A1 and P0 in their places, the blanks empty.
    EXPECT_EQ(pictures(pages()[0]),
              (std::vector<std::string>{"KSM/SYMBOL/L3.PNG 119,1890", "KSM/SYMBOL/A1.PNG 272,1890",
                                        "KSM/SYMBOL/P0.PNG 425,1890"}));

    // The fur page: the two languages' blocks and the fur's own symbols "  2 X"
    // under each.
    std::vector<std::string> fur;
    for (const Said& s : page(1)) fur.push_back(cell(s));
    for (const char* f :
         {"2.0 21.0 C - 1.0 Guarnizione Pelliccia:", "2.0 59.0 C - 1.0 Fur trimmings:", "3.0 21.0 C B 1.0 VOLPE ROSSA",
          "3.0 59.0 C B 1.0 RED FOX", "4.0 21.0 C - 1.0 (Vulpes vulpes)", "4.0 59.0 C - 1.0 (Vulpes vulpes)",
          "5.0 21.0 C - 1.0 Pelo naturale", "5.0 59.0 C - 1.0 Natural fur", "6.0 21.0 C - 1.0 Origine: Finlandia",
          "6.0 59.0 C - 1.0 fur origin: Finland", "14.0 21.0 C - 1.0 UNI 11007",
          "15.5 21.0 C B 1.0 Nr. 9 --  VOLPE        ", "15.5 59.0 C B 1.0 Nr. 9 --  VOLPE        "})
        EXPECT_NE(std::find(fur.begin(), fur.end(), f), fur.end()) << f << "\n" << testing::PrintToString(fur);
    EXPECT_EQ(pictures(pages()[1]),
              (std::vector<std::string>{"KSM/SYMBOL/A2.PNG 332,1792", "KSM/SYMBOL/PX.PNG 485,1792",
                                        "KSM/SYMBOL/A2.PNG 978,1792", "KSM/SYMBOL/PX.PNG 1131,1792"}));

    // The Asian face: symbols and captions down the left (the blank ones'
    // pictures asked for too), headings and names on the right; the inserts
    // follow the fabric, the lining the inserts.
    EXPECT_EQ(
        pictures(pages()[2]),
        (std::vector<std::string>{
            "KSM/SYMBOL/L3.PNG 119,2028", "KSM/SYMBOL/ASIA/L3-TEX.PNG 187,2028", "KSM/SYMBOL/C .PNG 119,1956",
            "KSM/SYMBOL/ASIA/C -TEX.PNG 187,1956", "KSM/SYMBOL/A1.PNG 119,1884", "KSM/SYMBOL/ASIA/A1-TEX.PNG 187,1884",
            "KSM/SYMBOL/S .PNG 119,1812", "KSM/SYMBOL/ASIA/S -TEX.PNG 187,1812", "KSM/SYMBOL/P0.PNG 119,1740",
            "KSM/SYMBOL/ASIA/P0-TEX.PNG 187,1740", "KSM/SYMBOL/ASIA/M-TX.PNG 782,2093",
            "KSM/SYMBOL/ASIA/M-LA.PNG 867,2065", "KSM/SYMBOL/ASIA/M-SE.PNG 867,2037",
            "KSM/SYMBOL/ASIA/M-X1.PNG 782,2009", "KSM/SYMBOL/ASIA/M-CO.PNG 867,1981",
            "KSM/SYMBOL/ASIA/M-FX.PNG 782,1953", "KSM/SYMBOL/ASIA/M-VI.PNG 867,1924"}));
    std::vector<std::string> asia;
    for (const Said& s : page(2)) asia.push_back(cell(s));
    EXPECT_EQ(asia,
              (std::vector<std::string>{"15.0 7.0 L B 1.0   Nr. 9  Art. T100", "2.0 51.0 R B 1.0  80% ",
                                        "3.0 51.0 R B 1.0  20% ", "5.0 51.0 R B 1.0 100% ", "7.0 51.0 R B 1.0 100% "}));

    // The descriptive page: thirteen lines a language, the empty one too.
    const std::vector<Said> d = page(3);
    EXPECT_EQ(cell(*find(d, "Riga italiana 01")), "1.0 7.5 L - 1.0 " + base::Padr("Riga italiana 01", 54));
    EXPECT_EQ(cell(*find(d, "English line 13")), "13.0 52.0 L - 1.0 " + base::Padr("English line 13", 54));
    EXPECT_EQ(std::count_if(d.begin(), d.end(), [](const Said& s) { return s.text.find("ETC1 F001  Nr. 9") == 0; }), 2);
    EXPECT_EQ(std::count_if(d.begin(), d.end(), [](const Said& s) { return base::Trim(s.text).empty(); }), 2);

    // Label 6, group B: the Spanish set (Italian, English, Spanish,
    // Portuguese), no supplier label, the hand-wash text of... the fabric's
    // symbols; the size 52 is the seventh step: each nation's seventh size.
    const std::vector<Said> six = page(12);
    std::string lana6;
    for (const Said& s : six)
        if (std::abs(s.row - 2) < 0.01 && s.col >= 38) lana6 += s.text;
    EXPECT_EQ(lana6, "Lana/Wool/Lana/La");
    EXPECT_EQ(find(six, "ETB1       Nr. 6  Art. T100")->col, 6.5);
    std::vector<std::string> sizes;
    for (const Said& s : six)
        if (std::abs(s.row - 6) < 0.01 && s.col < 30) sizes.push_back(s.text);
    EXPECT_EQ(sizes, (std::vector<std::string>{"52", "46", "48", "20", "16"}));
    EXPECT_FALSE(find(six, "Fodera"));

    // Label 3, group A: the note and the animal-origin notice from the bottom
    // up, the note first.
    std::vector<std::string> bottom;
    for (const Said& s : page(18))
        if (s.col == 32 && s.row >= 12.5) bottom.push_back(cell(s));
    EXPECT_EQ(bottom,
              (std::vector<std::string>{
                  "12.5 32.0 L - 1.0 Lotto 7 consegna marzo",
                  "13.5 32.0 L - 1.0 Contiene parti non tessili di origine animale / Contains non-textile parts ",
                  "14.5 32.0 L - 1.0 of animal origin / Contient des parties non textiles d'origine animale /",
                  "15.5 32.0 L - 1.0 " + base::utf8ToCp858("Enthält nichttextile Teile tierischem Ursprungs")}));
    EXPECT_TRUE(hl.messageBoxes().empty()) << hl.messageBoxes().front().text;
}

TEST_F(ProductionPrintTest, WashingTextsByTheFirstAndLastSymbol) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"M   0", "HAND Wash"},
        {"M0000", "HAND Wash"},
        {"0   3", "Dry Clean ONLY"},
        {"3   0", "DO NOT Dry Clean"},
        {"3   A", "Machine Wash"},
        {"     ", "Machine Wash"},
        {"0   0", ""},
    };
    for (const auto& [code, first] : cases) {
        const std::vector<std::string> t = labels::washingTexts(code);
        EXPECT_EQ(t.empty() ? std::string() : t[0], first) << code;
        EXPECT_EQ(t.size(), first.empty() ? 0u : 3u) << code;
    }
}

TEST_F(ProductionPrintTest, NumberLines) {
    struct Case {
        const char* label;
        const char* fornEt;
        const char* first;
        const char* second;
        int number;
        const char* fabric;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{
             {"ETA1", "1", "F001", "F002", 12, "T100", "ETA1 F001  Nr. 12  Art. T100"},
             {"ETA1", " ", "F001", "F002", 7, "T100", "ETA1       Nr. 7  Art. T100"},
             {"ETA1", "2", "F001", "    ", 7, "", "ETA1 F001  Nr. 7  "},
             {"ET", "2", "F001", "F002", 1000, "    ", "ET   F002  Nr. 1000  "},
         })
        EXPECT_EQ(labels::numberLine(c.label, labels::supplierLabel(c.fornEt, c.first, c.second), c.number, c.fabric),
                  c.line);
}

TEST_F(ProductionPrintTest, MaterialNamesWrapByTheirMeasuredWidth) {
    makeTable("KS_ETI_C", {composition("C1", "", "     ", {{60, "POLIAMMIDE"}, {0, "POLIAMMIDE"}, {40, "LANA"}})});
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C1", "", "", "", "", "", 1, 1)});
    declareJob();
    printJob();
    ASSERT_EQ(pages().size(), 1u);
    const std::vector<Said> p = page(0);
    const double limit = 93 * kLarg;
    std::vector<std::string> starts;
    for (const headless::DrawCall& c : pages()[0]) {
        if (c.op != Op::Text || c.attrs.halign != window::HAlign::Left) continue;
        const double x = c.points[0].x;
        if (x < 32 * kLarg) continue;
        EXPECT_LE(x + window::approximateExtent(c.attrs.font, c.text).w, limit) << c.text;
    }
    // The rows of the panel: where each starts and what it starts with.
    std::map<double, const Said*> first;
    for (const Said& s : p)
        if (s.col >= 32 && s.align == 'L' && (!first.count(s.row) || s.col < first[s.row]->col)) first[s.row] = &s;
    for (const auto& [row, s] : first) starts.push_back(cell(*s));
    EXPECT_EQ(starts, (std::vector<std::string>{"1.0 32.0 L B 1.0 Tessuto", "2.0 38.0 L B 1.0 Poliammide",
                                                "3.0 38.0 L - 1.0 Polyamidevezel", "4.0 32.0 L B 1.0 Poliammide",
                                                "5.0 32.0 L - 1.0 Polyamidevezel", "6.0 38.0 L B 1.0 Lana"}));
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(ProductionPrintTest, ALabelWhoseTextDoesNotFitIsReported) {
    std::vector<std::pair<double, std::string>> eight(8, {10, "POLIAMMIDE"});
    makeTable("KS_ETI_C", {composition("C1", "", "     ", eight)});
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C1", "", "", "", "", "X", 2, 1)});
    declareJob("Lotto 7");
    hl.answer(window::Answer::Ok);
    printJob();
    EXPECT_EQ(pages().size(), 2u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Stampa Etichette");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Etichette da verificare:\r\n"
              "Nr. 2: la composizione supera il fondo dell'etichetta\r\n"
              "Nr. 1: la composizione supera il fondo dell'etichetta");
}

// A composition stored with a share whose material was taken away prints
// the lines it has, and the print says which composition lacks one.
TEST_F(ProductionPrintTest, AShareWithoutItsMaterialIsToldByThePrint) {
    makeTable("KS_ETI_C", {composition("C1", "", "     ", {{60, "POLIAMMIDE"}, {40, ""}})});
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C1", "", "", "", "", "X", 1, 1)});
    declareJob("Lotto 7");
    hl.answer(window::Answer::Ok);
    printJob();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Stampa Etichette");
    EXPECT_NE(hl.messageBoxes()[0].text.find("Nr. 1: composizione C1 con percentuale senza materiale"),
              std::string::npos)
        << hl.messageBoxes()[0].text;
}

// A composition code on no file prints no composition line: the print says
// which label and which code.
TEST_F(ProductionPrintTest, ACompositionCodeNotOnFileIsToldByThePrint) {
    makeTable("KS_ETI_C", {composition("C1", "", "     ", {{100, "COTONE"}})});
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C9", "", "", "", "", "X", 1, 1)});
    declareJob("Lotto 7");
    hl.answer(window::Answer::Ok);
    printJob();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Etichette da verificare:\r\nNr. 1: composizione C9 non in archivio: nessuna riga stampata");
}

TEST_F(ProductionPrintTest, AJobWithNothingToPrintAsksForNoPrinter) {
    makeTable("KS_ETI_R", {jobRow("GIACCA", "44", "A", "C1", "", "", "", "", "", 0, 1)});
    declareJob();
    hl.answer(window::Answer::Ok);
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 0, 0, 2100, 2970});
    kesmo::applySeasonScope("S26");
    ui::GSelect("KS_ETI_R");
    macro::callFunction("etich_r_calc");
    EXPECT_FALSE(labels::etich_stampa());
    table::closeAll();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Stampa Etichette");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Non c'e' nulla da stampare!");
    EXPECT_TRUE(hl.printerDialogs().empty());
    EXPECT_TRUE(hl.prints().jobs().empty());
}
