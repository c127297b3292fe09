// The barcode history card: the whole text of a garment with its article,
// order, customers, release, documents and movements, the texts of what is
// missing, and the price edit allowed by the price right's setting.
#include <gtest/gtest.h>

#include <algorithm>

#include "customers/kesmo/garments/check_barcode.hpp"
#include "garments_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/headless/print_recorder.hpp"
#include "customers/kesmo/stock_figures.hpp"

using base::Value;
using window::Answer;

// Every test starts from the same seeded tables. Barcode 26PA00000001 has every linked record,
// while 26PA00000009 points at a customer, a release and documents that are not stored. A test
// that needs another case makes one table again before it asks for the history.
class HistoryTest : public GarmentsTest {
protected:
    void SetUp() override {
        GarmentsTest::SetUp();
        // DESCRIZ ends in a blank and DESCRI2 in two, yet the card is expected to read "Giacca
        // linoblu": both parts are trimmed and joined with nothing between them.
        makeTable("Q_ARTICO", {{{"COD_ART", "GIACCA TES1BL"}, {"DESCRIZ", "Giacca lino "}, {"DESCRI2", "blu  "},
                                {"CODICEP", "P1"}, {"CATEGOR", "MAG"}, {"NOMENCL", "6203"}}});
        // The order belongs to C0007777 and the garment is assigned to C0001234, so a card that
        // mixed up the two customers would fail. C0000000, the customer of the second garment, has
        // no row here.
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"RAG_SOC", "Boutique Rossi"}},
                               {{"TIPO", "C"}, {"CODICE", "C0007777"}, {"RAG_SOC", "Moda Bianchi"}}});
        // SGL_ORD is the garment's SGL_ORDEXT without its last part: 2025-MPA-000042-0001 leads to
        // order 2025-MPA-000042.
        makeTable("Q_ORDINI", {{{"STAG", "S26"}, {"SGL_ORD", "2025-MPA-000042"}, {"ANNOORD", "2026"},
                                {"ORDINE", "000015"}, {"CODICE", "C0007777"}}});
        makeTable("KS_LINEE", {{{"STAG", "S26"}, {"COD", "PA"}, {"DESCRIZ", "Primavera A"}}});
        // Only release PA00000042 gets a header. PA00000099 has none, which gives the "MAI
        // AVVENUTO" line. The blanks in front of DISP are kept on the card.
        makeTable("KS_T_BAR", {{{"STAG", "S26"}, {"COD_RIL", "PA00000042"}, {"SGL_STAG", "MPA"},
                                {"DATA_1", base::Date::fromYmd(2026, 2, 1)}, {"DISP", "  12"}, {"COD_STAB", "01"}}});
        // The cost is 40.5 instead of the builder's 40, so the card has to show the decimals as
        // 40.50.
        Row g = garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234", 129, 40.5);
        g["SGL_ORDEXT"] = "2025-MPA-000042-0001";
        // The same barcode in a later season, stored after: the card shows the
        // garment that comes first on the barcode-only tag.
        makeTable("KS_R_BAR", {g, garment("S26", "26PA00000009", "GIACCA TES1BL", "XYZ", "C0000000", 0, 0, "PA00000099"),
                               garment("S27", "26PA00000001", "ALTRO", "   ")});
        makeTable("KS_T_MAG", {{{"STAG", "S26"}, {"MOV_NUM", "000003"}, {"MOV_TIPO", "SPEDIZ."}, {"MOV_STATUS", "C"},
                                {"DATA", base::Date::fromYmd(2026, 3, 2)}, {"CODICE", "C0001234"}, {"RAG_SOC", "Boutique Rossi"}}});
        // Only the first barcode is on a document; the second one therefore reads "Movimenti:
        // NESSUNO".
        makeTable("KS_R_MAG", {{{"STAG", "S26"}, {"MOV_NUM", "000003"}, {"BARCODE", "26PA00000001"}}});
        // Builds one stock movement of the same article on day `d` of March 2026. The quantity is
        // signed, so -1 takes a garment out.
        const auto mov = [](const char* year, const char* num, int d, const char* barcode, const char* code, double q) {
            return Row{{"ANNOMAG", year}, {"NUM_MAG", num}, {"DAT_MAG", base::Date::fromYmd(2026, 3, d)},
                       {"COD_ART", "GIACCA TES1BL"}, {"BARCODE", barcode}, {"COD_VEN", code}, {"QUANTIT", q},
                       {"CAUSALE", "MOV."}, {"NMAG", "00"}};
        };
        // Stored out of date order, a movement of another barcode among them.
        makeTable("Q_MOVMAG", {mov("2026", "000009", 2, "26PA00000001", "VE", -1), mov("2026", "000002", 1, "26PA00000002", "CA", 1),
                               mov("2026", "000004", 1, "26PA00000001", "CA", 1)});
        // The movements were put straight into the table, not posted by a program, so the summing
        // comes last, once they are all stored.
        kesmotest::sumEveryArticle();
    }
};

TEST_F(HistoryTest, TheHistoryOfAGarmentShowsEverythingInItsOrder) {
    const std::string t = kesmo::barcodeHistory("26PA00000001");
    table::closeAll();
    // The comparison is exact, padding and line ends included. Movement 000004 of 1 March comes
    // before 000009 of 2 March although it was stored after it, and 000002, of another barcode, is
    // left out.
    EXPECT_EQ(t,
              "Ricerca Anagrafica e Storica Barcode N. [26PA00000001][S26]\r\n"
              "\r\n== ANAGRAFICA ==\r\n"
              "Articolo : GIACCA TES1BL - Giacca linoblu\r\n"
              "codice P.: P1       - Cat.: MAG - Nomencl.: 6203    \r\n"
              "Drop/Tg. : 6 / 46\r\n"
              "\r\n== ORDINE CLIENTE ==\r\n"
              "Ordine CL: 2025-MPA-000042 - (Quivo: 2026/000015)\r\n"
              "Cli. ORD.: C0007777 - " + pad("Moda Bianchi", 37) + "\r\n"
              "Assegnato: C0001234 - " + pad("Boutique Rossi", 37) + "\r\n"
              "Prezzo   : 129.00 - Costo : 40.50\r\n"
              "\r\n== RILASCI E ASSEGNAZIONI ==\r\n"
              "Stagione : MPA (S26 - Primavera A)\r\n"
              "Rilascio : PA00000042 - del 01-02-2026\r\n"
              "Disposiz.:   12 - Stabilimento:  01 - Bulgaria    \r\n"
              "Stato    : ASSEGNATO\r\n"
              "\r\n== PACKING LIST ==\r\n"
              "S26-000003   del 02-03-2026 - Tipo: SPEDIZ.  Status : C       \r\n"
              "          Cliente: C0001234 - " + pad("Boutique Rossi", 37) + "\r\n"
              "\r\n== MAGAZZINO QUIVO ==\r\n"
              "2026/000004 del 01-03-2026 - MOV.                 (CA) 00:     1\r\n"
              "2026/000009 del 02-03-2026 - MOV.                 (VE) 00:    -1\r\n");
}

TEST_F(HistoryTest, WhatIsMissingIsToldInItsLine) {
    // No garment has this barcode, so the text tells that and goes no further: not even the first
    // section's heading may appear.
    const std::string none = kesmo::barcodeHistory("26PA00000005");
    EXPECT_NE(none.find("\r\n\r\nBARCODE INESISTENTE\r\n"), std::string::npos) << none;
    EXPECT_EQ(none.find("ANAGRAFICA"), std::string::npos);
    // This garment exists but its links do not. Each gap is told in its own line, and a status the
    // card does not know is shown as stored, in brackets.
    const std::string odd = kesmo::barcodeHistory("26PA00000009");
    table::closeAll();
    for (const char* line : {"Articolo : GIACCA TES1BL - Giacca linoblu", "Assegnato: C0000000 - \r\n",
                             "Rilascio : MAI AVVENUTO?!?!\r\nStato    : IGNOTO (XYZ)", "Movimenti: NESSUNO",
                             "== MAGAZZINO QUIVO ==\r\n"})
        EXPECT_NE(odd.find(line), std::string::npos) << line << "\n" << odd;
    // The article has movements, none of this barcode: nothing under the heading.
    EXPECT_EQ(odd.substr(odd.size() - 23), "== MAGAZZINO QUIVO ==\r\n");
}

// A document row whose header lies past the end of the headers' table: the
// soft seek leaves the blank record, and the line keeps its texts.
TEST_F(HistoryTest, APackingRowPastTheLastDocumentKeepsItsTexts) {
    // The only header is document 000003, so the search for 000099 runs past it to the end of the
    // table.
    makeTable("KS_R_MAG", {{{"STAG", "S26"}, {"MOV_NUM", "000099"}, {"BARCODE", "26PA00000001"}}});
    const std::string t = kesmo::barcodeHistory("26PA00000001");
    table::closeAll();
    const std::size_t at = t.find("== PACKING LIST ==\r\nS26-000099   del ");
    ASSERT_NE(at, std::string::npos) << t;
    // The heading and its line end take 20 characters, so the row starts at "S26-000099" and runs
    // up to the next heading. Only its labels are checked, as the header's values are blank.
    const std::string row = t.substr(at + 20, t.find("== MAGAZZINO", at) - at - 20);
    EXPECT_NE(row.find(" - Tipo: "), std::string::npos) << row;
    EXPECT_NE(row.find(" Status : "), std::string::npos) << row;
    EXPECT_NE(row.find("\r\n          Cliente: "), std::string::npos) << row;
    EXPECT_NE(row.find(" - "), std::string::npos) << row;
}

TEST_F(HistoryTest, PriceAndCostAreEditedByTheUsersOfThePriceRight) {
    // The refused user must come first: that pass expects the seeded 129 and 40.5, which the
    // second pass overwrites with 150 and 55.
    for (const char* utnr : {"007", "018"}) {
        setPublic("sys_utnr", utnr);
        // CheckBarCode_ed takes no barcode and works on the garment this call leaves current. It
        // is called again in each pass because garmentRow closes all tables.
        kesmo::barcodeHistory("26PA00000001");
        const bool allowed = std::string(utnr) == "018";
        if (allowed) {
            // The keys are queued before the form opens: Enter goes from price to cost, and PgDn
            // ends the form with both values stored.
            type("150");
            keys({event::K_ENTER});
            type("55");
            keys({event::K_PGDN});
        } else {
            hl.answer(Answer::Ok);
        }
        EXPECT_EQ(kesmo::CheckBarCode_ed(), allowed) << utnr;
        EXPECT_EQ(hl.scripted(), 0u) << utnr;
        const Fields g = garmentRow("S26", "26PA00000001");
        // The fields come back as text with four decimals, such as "150.0000", so they are
        // compared as numbers.
        EXPECT_EQ(base::Val(g.at("PREZZO")), allowed ? 150 : 129) << utnr;
        EXPECT_EQ(base::Val(g.at("COSTO")), allowed ? 55 : 40.5) << utnr;
        if (!allowed) {
            EXPECT_EQ(hl.messageBoxes().back().text, "Utente Non Abilitato.");
        }
    }
    // The setting decides: with 007 in it, 007 may edit.
    setPublic("sys_ksUtPrezzi", base::Value(base::Array{Value(std::string("007"))}));
    EXPECT_TRUE(kesmo::mayEditGarmentPrices("007"));
    // The setting replaces the usual list and does not add to it: 018, allowed in the loop above,
    // is refused once only 007 is named.
    EXPECT_FALSE(kesmo::mayEditGarmentPrices("018"));
}

TEST_F(HistoryTest, TheCardSearchesAFullBarcodeByItselfAndPrintsWhatItShows) {
    for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
        setPublic(v, 0);
    setPublic("prn_pdf", "");
    // The paper is A4 in tenths of a millimetre, with a border of 50 on each side. The name must
    // match the printer chosen below.
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920}, true);
    type("26PA00000001");      // twelve characters: the search runs without Enter
    // F9 prints the card found, the queued choice answers the printer question, and Esc then
    // leaves the card.
    keys({event::K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({event::K_ESC});
    EXPECT_EQ(kesmo::CheckBarCode(), Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    std::vector<std::string> texts;
    for (const headless::DrawCall& c : hl.prints().jobs()[0]->pages.at(0))
        if (c.op == headless::Op::Text) texts.push_back(c.text);
    // Stops the test here if the page has too few texts, since front() and back() need a list that
    // is not empty.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.front(), "Ricerca Anagrafica e Storica Barcode N. [26PA00000001][S26]");
    // No seeded row has this date: it is the day the test session runs on, so the line holds only
    // while that day stays fixed.
    EXPECT_EQ(texts.back(), "Stampato il 19-12-2026");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Stato    : ASSEGNATO"), texts.end());
    // The confirm setting is as it was.
    EXPECT_FALSE(get::readSetting(get::ReadSet::Confirm));
}
