// The retail labels as they are drawn: one label copy panel by panel (texts
// with their cells, fonts and alignment; pictures with their corners, a
// name picture of 48 pixels taking two rows), the sizes of every scale and a
// size a scale lacks, the washing lines as a table, the cover page and the
// question before each row, and the runs that print nothing.
#include <cmath>

#include "customers/labels/retail_print.hpp"
#include "platform/base/code_page.hpp"
#include "print_pages.hpp"
#include "retail_fixture.hpp"

using labelpages::cell;
using labelpages::find;
using labelpages::Said;
using window::Answer;

// Reads back what a print run drew and compares it as plain strings. A test fills the job table,
// declares the job's variables, runs the job, then looks at the recorded documents: each printed
// row is a document of its own and each copy a page in it. page() turns a page's texts into grid
// cells, cells() and sizes() flatten them for comparison, and y() with at() give a picture's
// corner in page points. y() measures from the height of document 0, so it fits another document
// only when its pages are equally high.
class RetailPrintTest : public RetailTest {
protected:
    // Width and height of one grid cell in page points. They must match the grid the labels are
    // drawn on, since both the text cells and the expected picture corners are worked out from
    // them: column 36 is x 504 and column 41 is x 574.
    static constexpr double kLarg = 14, kAlt = 24;
    const headless::PrintedJob& doc(std::size_t n) { return *hl.prints().jobs().at(n); }
    double pageHeight(std::size_t d = 0) { return doc(d).surface->pageSize().h; }
    std::vector<Said> page(std::size_t d, std::size_t n) {
        return labelpages::said(doc(d).pages.at(n), pageHeight(d), kLarg, kAlt);
    }
    std::vector<std::string> cells(std::size_t d, std::size_t n) {
        std::vector<std::string> out;
        for (const Said& s : page(d, n)) out.push_back(cell(s));
        return out;
    }
    // The size block of a document's first label: "column nation size".
    std::vector<std::string> sizes(std::size_t d) {
        std::vector<std::string> out;
        const std::vector<Said> p = page(d, 0);
        for (const Said& n : p) {
            // Nations stand on row 5 and their sizes on row 6.5 of the same column, so each nation
            // is paired with the text below it. The tolerance is there because rows and columns
            // are computed as doubles.
            if (std::abs(n.row - 5) > 0.01) continue;
            // "?" stays when no text at all is drawn under a nation; a size drawn as blanks comes
            // out as an empty string, so the two cases can be told apart.
            std::string size = "?";
            for (const Said& s : p)
                if (std::abs(s.row - 6.5) < 0.01 && std::abs(s.col - n.col) < 0.01) size = base::Trim(s.text);
            out.push_back(base::Alltrim(base::Str(n.col)) + " " + n.text + " " + size);
        }
        return out;
    }
    // Page point y of row r on the label's grid.
    double y(double r) { return kAlt * (std::floor(pageHeight() / kAlt) - r); }
    // Rounds to whole points so that floating-point noise cannot fail a comparison. The caller
    // passes y itself, not a row, because the name pictures sit 7 points below their row line.
    std::string at(const std::string& name, double x, double yy) {
        return name + " " + std::to_string(int(std::lround(x))) + "," + std::to_string(int(std::lround(yy)));
    }
};

TEST_F(RetailPrintTest, ALabelCopyPanelByPanel) {
    writePictures();
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "F01", "STP", "38", 2)});
    declareJob();
    printJob();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(doc(0).setup.printer, "Etichette");
    EXPECT_EQ(doc(0).title, "Stampa Etichette");
    EXPECT_TRUE(hl.printerDialogs().empty()) << "the default printer, no dialog";
    ASSERT_EQ(doc(0).pages.size(), 2u);
    const std::vector<std::string> left = cells(0, 0);
    // Each string is row, column, alignment, a style mark, a scale and the text with its padding,
    // so a moved or restyled text fails as surely as a missing one. Only the presence of these
    // cells is checked; others may be on the page.
    for (const std::string& f : std::vector<std::string>{
             "2.0 19.0 C B 1.0 NUVELA",
             "3.0 19.0 C - 1.1 Made in Italy",
             "4.0 19.0 C - 1.1 www.nuvela.example",
             "10.0 19.0 C B 1.0 Solo lavaggio a secco",
             "11.0 19.0 C B 1.0 Dry Clean ONLY",
             "12.0 19.0 C B 1.0 KEEP AWAY FROM FIRE",
             "13.0 19.0 C B 1.0 " + base::utf8ToCp858("tenir éloigné du feu"),
             "14.0 19.0 C - 1.2 GIACCA C1   ",
             "3.0 41.0 R B 1.0  80% ",
             "4.0 41.0 R B 1.0  20% ",
             "7.0 41.0 R B 1.0 100% ",
             "14.0 36.0 L B 1.0 Contiene parti non tessili di origine animale/It contains non-textile parts of "
             "animal origin",
         })
        EXPECT_NE(std::find(left.begin(), left.end(), f), left.end()) << f << "\n" << testing::PrintToString(left);
    EXPECT_EQ(sizes(0), (std::vector<std::string>{"9 IT 38", "14 D-CH 32", "19 F 34", "24 GB 6", "29 USA 2"}));
    EXPECT_EQ(find(page(0, 0), "IT")->font, "Lucida Console");
    EXPECT_EQ(find(page(0, 0), "NUVELA")->font, "Verdana");
    // The composition's "A1 2C" and the lining's "0 1 A" give "0112C".
    EXPECT_EQ(labelpages::pictures(doc(0).pages[0], "SYMBOL/"),
              (std::vector<std::string>{
                  at("SYMBOL/L0.PNG", 105, y(8.5)), at("SYMBOL/C1.PNG", 168, y(8.5)),
                  at("SYMBOL/A1.PNG", 231, y(8.5)), at("SYMBOL/S2.PNG", 294, y(8.5)),
                  at("SYMBOL/PC.PNG", 357, y(8.5)),
                  at("SYMBOL/TEX/M-TX.PNG", 504, y(1) - 7),
                  at("SYMBOL/TEX/M-LA.PNG", 574, y(2) - 7),
                  at("SYMBOL/TEX/M-SE.PNG", 574, y(4) - 7), // 48 pixels: one row more
                  at("SYMBOL/TEX/M-FX.PNG", 504, y(5) - 7),
                  at("SYMBOL/TEX/M-VI.PNG", 574, y(6) - 7),
              }));
    EXPECT_EQ(cells(0, 1), left) << "every copy is the same label";
}

TEST_F(RetailPrintTest, HandWashAZeroPercentAndNoLining) {
    writePictures();
    // C2 is "M 21X" with cotton at 0 %; with the lining F01 ("0 1 A") the
    // washing symbol becomes "0", and the lines stay those of hand wash.
    makeTable("NV_ETI_R", {jobRow("GONNA", "C2", "---", "TU", "TU", 1), jobRow("GONNA", "C2", "F01", "TU", "TU", 1)});
    declareJob();
    printJob();
    // Two rows, two documents: 0 is the row without a lining, 1 the one with F01.
    ASSERT_EQ(hl.prints().jobs().size(), 2u);
    for (std::size_t d = 0; d < 2; ++d) {
        SCOPED_TRACE(d);
        const std::vector<std::string> c = cells(d, 0);
        // The 100% is on row 4, not 3: the component at 0% still takes a row although its figure
        // is not drawn.
        for (const std::string f : {"10.0 19.0 C B 1.0 Lavaggio a mano", "11.0 19.0 C B 1.0 Hand Wash",
                                     "4.0 41.0 R B 1.0 100% "})
            EXPECT_NE(std::find(c.begin(), c.end(), f), c.end()) << f << "\n" << testing::PrintToString(c);
        EXPECT_FALSE(find(page(d, 0), " 0%")) << "no percentage for 0";
        EXPECT_FALSE(find(page(d, 0), "Contiene parti non tessili di origine animale/It contains non-textile parts "
                                      "of animal origin"));
        // A one-size article gets a single block under all the nations together instead of a
        // column for each.
        EXPECT_EQ(sizes(d), (std::vector<std::string>{"19 IT D-CH F GB USA T.U. ONE SIZE"}));
    }
    const std::vector<std::string> noLining = labelpages::pictures(doc(0).pages[0], "SYMBOL/TEX/");
    EXPECT_EQ(noLining, (std::vector<std::string>{at("SYMBOL/TEX/M-TX.PNG", 504, y(1) - 7),
                                                  at("SYMBOL/TEX/M-CO.PNG", 504, y(2) - 7),
                                                  at("SYMBOL/TEX/M-LA.PNG", 574, y(3) - 7)}))
        << "the 0 % name from column 36; \"---\" draws no lining";
    EXPECT_EQ(labelpages::pictures(doc(1).pages[0], "SYMBOL/L").front(), at("SYMBOL/L0.PNG", 105, y(8.5)));
}

TEST_F(RetailPrintTest, TheSizeOfEveryScale) {
    makeTable("NV_ETI_R", {
                              jobRow("A", "C1", "", "STP", "36", 1),
                              jobRow("B", "C1", "", "STS", "40", 1),
                              jobRow("C", "C1", "", "STM", "XXXL", 1),
                              jobRow("D", "C1", "", "TG", "6.5", 1),
                              jobRow("E", "C1", "", "", "52", 1),
                              jobRow("F", "C1", "", "XYZ", "M", 1),
                              jobRow("G", "C1", "", "STC", "XXXL", 1), // "3XL " but no "XXXL": the run ends
                              jobRow("H", "C1", "", "STP", "40", 1),
                          });
    declareJob();
    hl.answer(Answer::Ok);
    printJob();
    // A to F are printed, one document each. G stops the run, so H is left out although 40 is a
    // size its scale could be asked for.
    ASSERT_EQ(hl.prints().jobs().size(), 6u);
    // The nations without a counterpart for 36 keep their heading with a blank size below.
    EXPECT_EQ(sizes(0), (std::vector<std::string>{"9 IT 36", "14 D-CH ", "19 F 32", "24 GB ", "29 USA 0"}));
    EXPECT_EQ(sizes(1), (std::vector<std::string>{"14 EU 40", "19 GB 7", "24 USA 10"}));
    EXPECT_EQ(sizes(2), (std::vector<std::string>{"19 IT D-CH F GB USA XXXL"}));
    EXPECT_EQ(sizes(3), (std::vector<std::string>{"19 IT D-CH F GB USA 6.5"}));
    // Documents 4 and 5 are rows E and F, with a blank scale and an unknown one. Neither is an
    // error: the size is printed as typed, padded to four characters, with no nations on row 5.
    for (std::size_t d : {4u, 5u}) {
        SCOPED_TRACE(d);
        EXPECT_TRUE(sizes(d).empty());
        const std::vector<std::string> c = cells(d, 0);
        const std::string tag = d == 4 ? "52  " : "M   ";
        for (const std::string& f : {std::string("6.2 19.0 R - 2.0 Tg. :"), "6.2 20.0 L B 2.0 " + tag})
            EXPECT_NE(std::find(c.begin(), c.end(), f), c.end()) << f << "\n" << testing::PrintToString(c);
    }
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Transcodifica taglie");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Errore nella taglia/drop.\r\nTranscodifica taglia fallita.");
}

TEST_F(RetailPrintTest, TheWashingLines) {
    struct Case {
        const char *own, *combined;
        std::vector<std::string> lines;
    };
    // A first sign of M in the composition's own code means hand wash, even when the lining has
    // turned the combined sign into 0. Otherwise the combined code decides: 0 in the first place
    // rules out water, 0 in the fifth rules out dry cleaning. Both give no lines, neither gives
    // the line that allows both.
    const Case cases[] = {
        {"M 2 1", "0 2 1", {"Lavaggio a mano", "Hand Wash"}},
        {"0 2 1", "0 2 1", {"Solo lavaggio a secco", "Dry Clean ONLY"}},
        {"0 2 ", "0 2  ", {"Solo lavaggio a secco", "Dry Clean ONLY"}}, // a blank is not "0"
        {"A 2 0", "A 2 0", {"NON lavare a secco", "DO NOT Dry Clean"}},
        {"A 2 C", "A 2 C", {"Lavaggio a secco/acqua", "Dry Clean / Wash"}},
        {"0   0", "0   0", {}},
        {"", "", {"Lavaggio a secco/acqua", "Dry Clean / Wash"}}, // a composition not on file
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels::retailWashingLines(c.own, c.combined), c.lines) << c.own << "|" << c.combined;
}

TEST_F(RetailPrintTest, TheCoverAndTheQuestionBeforeEachRow) {
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "", "STP", "38", 3)});
    // The second argument asks for the cover page, the first for the question before each row.
    declareJob(" ", "X");
    printJob();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    ASSERT_EQ(doc(0).pages.size(), 4u) << "the cover and three labels";
    EXPECT_EQ(cells(0, 0), (std::vector<std::string>{"6.0 52.0 C - 3.0 GIACCA C1  ", "10.0 52.0 C - 4.0 Tg. 38  ",
                                                     "13.0 52.0 C - 1.5 N.    3 etichette"}));
    EXPECT_EQ(find(page(0, 0), "GIACCA C1")->font, "Lucida Console");
    EXPECT_TRUE(find(page(0, 1), "NUVELA"));

    // Asked before each row: No passes over the first, Yes prints the
    // second, Cancel ends the run before the third.
    hl.prints().clearJobs();
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "", "STP", "38", 3), jobRow("GONNA", "C1", "", "STP", "40", 1),
                           jobRow("CAPPOT", "C1", "", "STP", "42", 2)});
    declareJob("X", " ");
    hl.answer(Answer::No);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Cancel);
    printJob();
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "GIACCA C1   Tg.38  \r\nStampo (3 etichette)?");
    EXPECT_EQ(hl.messageBoxes()[1].text, "GONNA  C1   Tg.40  \r\nStampo (1 etichette)?");
    // Only GONNA's single label, with no cover this time. The rows refused or cancelled leave no
    // empty document behind.
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(doc(0).pages.size(), 1u);
    EXPECT_TRUE(find(page(0, 0), "GONNA  C1"));
}

TEST_F(RetailPrintTest, RunsThatPrintNothing) {
    // Every row of 0 labels.
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "", "STP", "38", 0)});
    declareJob();
    hl.answer(Answer::Ok);
    printJob();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Stampa Etichette");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Non c'e' nulla da stampare!");
    EXPECT_TRUE(hl.prints().jobs().empty());
    // No printer to print on: the run ends at the first row.
    hl.prints().clearPrinters();
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "", "STP", "38", 1), jobRow("GONNA", "C1", "", "STP", "40", 1)});
    declareJob();
    kesmo::applySeasonScope("S26", kesmo::seasonTables("sys_NVfiles"));
    ui::GSelect("NV_ETI_R");
    labels::nv_etich_r_calc();
    // One answer for each of the two boxes the first row brings up: no printer, then the print
    // cancelled.
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    print::GStampa("nv_etich_stampa", 1, 2, 1, 1, 5);

    table::closeAll();
    // An answer left in the queue would mean that an expected box never came up.
    EXPECT_EQ(hl.scripted(), 0u);
    // The count runs over the whole test: one box from the run of 0 labels and two from this one.
    // Trying the second row would have raised more.
    ASSERT_EQ(hl.messageBoxes().size(), 3u) << "the second row is not tried";
    EXPECT_EQ(hl.messageBoxes()[1].text, "Nessuna stampante Grafica configurata");
    EXPECT_EQ(hl.messageBoxes()[2].text, "Stampa annullata");
}
