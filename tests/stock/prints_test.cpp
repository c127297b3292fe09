// The warehouse prints, byte for byte, over the fixture of print_fixture.hpp
// (the figures are worked out there).
#include "platform/event/codes.hpp"
#include "print_fixture.hpp"

using namespace stock;

using testsupport::crlf;

// Loads alone make the average. For A1 it is (10 x 2 + 5 x 3) / 15 = 2,333, and the net 10 + 5 - 8
// = 7 is valued at it: 16,33. The average enters the product unrounded, since 7 x 2,33 would print
// 16,31. The unload's own price has no part in it: B2's unload at price 0 leaves 18 / 10 = 1,80 as
// it is, and 3 x 1,80 gives 5,40.
TEST_F(WarehousePrintTest, WeightedAverageValuesEachArticleAtItsAverageLoadPrice) {
    // C3 has an unload and no load, so there is nothing to average: its row is printed, no article
    // total follows it, and its -10,00 stays out of the grand total, 16,33 + 5,40 = 21,73. Within
    // an article the rows run by movement number and not by date, which is why 000003 of 15/02
    // stands after 000002 of 01/06.
    EXPECT_EQ(printed([] { printAverageValue(wholeYear()); }), crlf(R"(
Stampa Valore Magazzino
                                                      pag.0001 Data 15/03/2026
========================================================================================================================
2026 000001 01/03/2026 A1                   Vite M6                            Carico                     10,000        2,0000          20,00
2026 000002 01/06/2026 A1                   Vite M6                            Carico                      5,000        3,0000          15,00
2026 000003 15/02/2026 A1                   Vite M6                            Vendita                    -8,000        4,0000         -32,00
---------------------------------------------------------------------------------------------------------------------------------------
      Totale Articolo :                                                                             7,000         2,33          16,33

2026 000004 10/03/2026 B2                   Dado M6                            Carico                      4,000        1,5000           6,00
2026 000005 10/03/2026 B2                   Dado M6                            Carico                      6,000        2,0000          12,00
2026 000006 20/03/2026 B2                   Dado M6                            Vendita                    -7,000        0,0000           0,00
---------------------------------------------------------------------------------------------------------------------------------------
      Totale Articolo :                                                                             3,000         1,80           5,40

2026 000007 05/03/2026 C3                                                      Vendita                    -2,000        5,0000         -10,00
========================================================================================================================
        Totale Valore :                                                                                                  21,73)"));
}

// Each load is a layer, and unloads eat the layers from the highest number down. A1's unload of 8
// takes the whole 5 at 3 and then 3 of the 10 at 2, leaving 7 x 2 = 14. B2's unload of 7 takes the
// 6 at 2 and 1 of the 4 at 1,5, leaving 3 x 1,5 = 4,50. B2's two loads share a date, so only their
// numbers tell which is newer.
TEST_F(WarehousePrintTest, LifoConsumesTheNewestLayersFirst) {
    // The preparation has to come before the print and succeed; ASSERT ends the test here
    // otherwise, as a comparison of the text would then say nothing about the layers.
    ASSERT_TRUE(prepareLifo());
    // Unlike the average print, an article without loads does get its total line: C3 has no layers
    // and closes with 0,000 and 0,00, its unload taking nothing from the others, so the sum is 14
    // + 4,50 + 0 = 18,50. In the article totals the value stands in the price column too, and the
    // rule above them is shorter than in the average print.
    EXPECT_EQ(printed([] { printLifoValue(wholeYear()); }), crlf(R"(
Stampa Valore Magazzino LIFO
                                                      pag.0001 Data 15/03/2026
========================================================================================================================
2026 000001 01/03/2026 A1                   Vite M6                            Carico                     10,000        2,0000          20,00
2026 000002 01/06/2026 A1                   Vite M6                            Carico                      5,000        3,0000          15,00
2026 000003 15/02/2026 A1                   Vite M6                            Vendita                    -8,000        4,0000         -32,00
--------------------------------------------------------------------------------
      Totale Articolo :                                                                             7,000        14,00          14,00

2026 000004 10/03/2026 B2                   Dado M6                            Carico                      4,000        1,5000           6,00
2026 000005 10/03/2026 B2                   Dado M6                            Carico                      6,000        2,0000          12,00
2026 000006 20/03/2026 B2                   Dado M6                            Vendita                    -7,000        0,0000           0,00
--------------------------------------------------------------------------------
      Totale Articolo :                                                                             3,000         4,50           4,50

2026 000007 05/03/2026 C3                                                      Vendita                    -2,000        5,0000         -10,00
--------------------------------------------------------------------------------
      Totale Articolo :                                                                             0,000         0,00           0,00

========================================================================================================================
        Totale Valore :                                                                                                  18,50)"));
}

// The price here is the article's own cost and not that of its newest load: A1 is valued at 2,5
// although its loads cost 2 and 3, and B2 at 1 although its loads cost 1,5 and 2.
TEST_F(WarehousePrintTest, LastCostValuesTheNetQuantityAtCostoAndLeavesOutArticlesWithoutLoads) {
    // The net quantities are the same 7 and 3 as in the other valuations: 7 x 2,5 = 17,5 and 3 x 1
    // = 3, together 20,5. C3, with its unload of 2 and no load, gets no row at all, so this print
    // and the stock print list different articles over the same movements.
    EXPECT_EQ(printed([] { printLastCostValue(wholeYear()); }), crlf(R"(
Stampa Valore Magazzino a Costo Ultimo
                                                      pag.0001 Data 15/03/2026
========================================================================================================================
A1                   Vite M6                            PZ           7,000           2,500          17,500
B2                   Dado M6                            PZ           3,000           1,000           3,000
========================================================================================================================
        Totale Valore :               20,500)"));
}

// The print starts from the movements and not from the article file. C3 has movements but no
// article data, and still gets a row; D4, which the article list prints with a stock of -5, has no
// movement in the period and does not appear.
TEST_F(WarehousePrintTest, StockPrintsTheNetQuantityOfEveryArticleAndAMissingArticleBlank) {
    // C3's row keeps its width with code, description and unit left blank, so the -2,000 stays in
    // the quantity column. It counts in the total as well: 7 + 3 - 2 = 8.
    EXPECT_EQ(printed([] { printStock(wholeYear()); }), crlf(R"(
Stampa giacenze Magazzino  - Ferramenta Bianchi
                                                                                               pag.0001 Data 15/03/2026
========================================================================================================================
A1                   Vite M6                            PZ           7,000
B2                   Dado M6                            PZ           3,000
                                                                    -2,000
================================================================================
        Totale Quantita' :                8,000)"));
}

// A movement takes two lines, the second with the party's type, code and name. The name is cut at
// 20 characters. The type belongs to the lookup: CLI00001 has a name as C, but the same code under
// F in 000007 finds none and prints blanks.
TEST_F(WarehousePrintTest, MovementPrintWithPartyNamesInNumberOrder) {
    // The blanks at the ends of the lines are part of the expected text, so an editor that strips
    // them breaks this test. With both flags false there is one total at the end, 10 + 5 - 8 + 4 +
    // 6 - 7 - 2 = 8, printed without decimals although the rows carry three.
    EXPECT_EQ(printed([] { printMovements(wholeYear(), false, false); }), crlf(R"(
Stampa Movimenti Magazzino  - Ferramenta Bianchi
                                                                                                            pag.0001 Data 15/03/2026
---------------------------------------------------------------------------------------------------------------------------------------
2026 000001 01/03/2026 B00001 A1                   Vite M6                            Carico                     10.000 Mag.01 N.Doc.DOC001    
             C CLI00001 Rossi Forniture Indu
2026 000002 01/06/2026 B00002 A1                   Vite M6                            Carico                      5.000 Mag.01 N.Doc.DOC002    
             C CLI00001 Rossi Forniture Indu
2026 000003 15/02/2026 B00003 A1                   Vite M6                            Vendita                    -8.000 Mag.01 N.Doc.DOC003    
             C CLI00001 Rossi Forniture Indu
2026 000004 10/03/2026 B00004 B2                   Dado M6                            Carico                      4.000 Mag.02 N.Doc.DOC004    
             C CLI00001 Rossi Forniture Indu
2026 000005 10/03/2026 B00005 B2                   Dado M6                            Carico                      6.000 Mag.01 N.Doc.DOC005    
             C CLI00001 Rossi Forniture Indu
2026 000006 20/03/2026 B00006 B2                   Dado M6                            Vendita                    -7.000 Mag.01 N.Doc.DOC006    
             C CLI00001 Rossi Forniture Indu
2026 000007 05/03/2026 B00007 C3                                                      Vendita                    -2.000 Mag.01 N.Doc.DOC007    
             F CLI00001                     
---------------------------------------------------------------------------------------------------------------------------------------
Totale Quantita' :             8)"));
}

// With both flags true the second line gives price and value in place of the party's name, the
// value being quantity times price with the sign kept: -8 x 4 = -32,00. A price of 0 is printed as
// 0,00 and not left blank.
TEST_F(WarehousePrintTest, MovementPrintGroupedByArticleWithPrices) {
    // Each change of article closes the group with its own total: 7, 3 and -2, then 8 for the
    // whole print. The last group's closing rule is followed at once by the rule of the grand
    // total, hence the two in a row near the end. The fixture numbers its movements article by
    // article, so the rows stand in the same order as in the ungrouped print and only the totals
    // show the grouping.
    EXPECT_EQ(printed([] { printMovements(wholeYear(), true, true); }), crlf(R"(
Stampa Movimenti Magazzino  - Ferramenta Bianchi
                                                                                                            pag.0001 Data 15/03/2026
---------------------------------------------------------------------------------------------------------------------------------------
2026 000001 01/03/2026 B00001 A1                   Vite M6                            Carico                     10.000 Mag.01 N.Doc.DOC001    
             C CLI00001         2,00        20,00
2026 000002 01/06/2026 B00002 A1                   Vite M6                            Carico                      5.000 Mag.01 N.Doc.DOC002    
             C CLI00001         3,00        15,00
2026 000003 15/02/2026 B00003 A1                   Vite M6                            Vendita                    -8.000 Mag.01 N.Doc.DOC003    
             C CLI00001         4,00       -32,00
---------------------------------------------------------------------------------------------------------------------------------------
Totale Quantita' :             7
---------------------------------------------------------------------------------------------------------------------------------------
2026 000004 10/03/2026 B00004 B2                   Dado M6                            Carico                      4.000 Mag.02 N.Doc.DOC004    
             C CLI00001         1,50         6,00
2026 000005 10/03/2026 B00005 B2                   Dado M6                            Carico                      6.000 Mag.01 N.Doc.DOC005    
             C CLI00001         2,00        12,00
2026 000006 20/03/2026 B00006 B2                   Dado M6                            Vendita                    -7.000 Mag.01 N.Doc.DOC006    
             C CLI00001         0,00         0,00
---------------------------------------------------------------------------------------------------------------------------------------
Totale Quantita' :             3
---------------------------------------------------------------------------------------------------------------------------------------
2026 000007 05/03/2026 B00007 C3                                                      Vendita                    -2.000 Mag.01 N.Doc.DOC007    
             F CLI00001         5,00       -10,00
---------------------------------------------------------------------------------------------------------------------------------------
Totale Quantita' :            -2
---------------------------------------------------------------------------------------------------------------------------------------
---------------------------------------------------------------------------------------------------------------------------------------
Totale Quantita' :             8)"));
}

TEST_F(WarehousePrintTest, ArticleCardOpensWithTheBalanceBeforeThePeriodAndRunsInNumberOrder) {
    // 000003 (15/02, -8) is before the period: the opening balance; the
    // balance then runs -8 + 10 = 2, 2 + 5 = 7.
    CardFilter c;
    // The filter goes straight to the print function, so the form's check for a blank article is
    // not involved here; the rows of B2 and C3 must stay out.
    c.cod_art = "A1";
    // The first day belongs to the period: 000001 is dated 01/03 and is printed as a row, not
    // added to the opening balance.
    c.datada = base::Date::fromYmd(2026, 3, 1);
    c.dataa = base::Date::fromYmd(2026, 12, 31);
    // The second figure of each row is the balance after that movement. The closing total is that
    // running balance, opening included, and not the 15 loaded in the period. Whether a movement
    // falls before the period is decided by its date, not its number: 000003 goes into the opening
    // balance although it is numbered after both printed rows.
    EXPECT_EQ(printed([&] { printArticleCard(c); }), crlf(R"(
Scheda Articoli
                                                      pag.0001 Data 15/03/2026
---------------------------------------------------------------------------------------------------------------------------------------
Saldo iniziale Quantita' :           -8
2026 000001 01/03/2026 B00001 A1                   Vite M6                            Carico                     10.000        2.000 80000001    
2026 000002 01/06/2026 B00002 A1                   Vite M6                            Carico                      5.000        7.000 80000002    
---------------------------------------------------------------------------------------------------------------------------------------
Totale Quantita' :            7)"));
}

TEST_F(WarehousePrintTest, ArticleListValuesTheStockAtCostoAndTotalsOnlyPositiveStock) {
    // A1 7 x 2,5 = 17,5 and B2 3 x 1 = 3 enter the totals (10 and 20,5); D4's
    // -5 x 2 = -10 is printed and left out.
    ArticleListFilter a;
    a.cod_art1 = "";
    // An upper bound that sorts after D4, the last code expected in the list.
    a.cod_art2 = "ZZ";
    // The figures come from the article records, not from a sum of movements: D4 has a stock
    // without any movement in the other prints, and B2 shows 01/06 as its last movement although
    // its printed movements end on 20/03. C3 has no record and so no row. B2's second description
    // line goes below its row, and A1 and D4, which have none, get no empty line. If D4 entered
    // the totals they would be 5 and 10,5.
    EXPECT_EQ(printed([&] { printArticleList(a); }), crlf(R"(
          Stampa Magazzino a Costo Ultimo
                                                                                                         pag.0001 Data 15/03/2026
 Codice             Descrizione                         UM         Prezzo       C.iva  Costo  Ult.Movim.      Giacenza    Valore Tot.
-----------------------------------------------------------------------------------------------------------------------------------
A1                   Vite M6                            PZ         4.5000 22          2.5000 01/06/2026         7.000         17,500
B2                   Dado M6                            PZ         4.5000 22          1.0000 01/06/2026         3.000          3,000
                     zincato                           
D4                   Rondella                           PZ         4.5000 22          2.0000 01/06/2026        -5.000        -10,000
===================================================================================================================================
    Giacenza totale :       10,000     Totale Valore :           20,500)"));
}
