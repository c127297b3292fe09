/*
 * Covers the company settings kept in Q_TABE01: reading them, the switches and price pictures
 * derived from them, and the record made when the file is empty. Creation takes two calls in a
 * fixed order: ensureCompanyRecord leaves the record current in its work area, then
 * writeCompanyDefaults fills the empty fields of that current record.
 */
#include "masters/company.hpp"

#include "masters/masters_fixture.hpp"
#include "platform/table/workspace.hpp"

using CompanyTest = DictionaryTablesTest;

TEST_F(CompanyTest, ReadersTakeTheFirstRecordInCodeOrderAndKeepTheirArea) {
    makeTable("Q_TABE01");
    EXPECT_FALSE(masters::readCompany());
    // With no record, company() still gives an object with empty fields, while readCompany() gives
    // none.
    EXPECT_EQ(masters::company().magazz, "");

    // Code 001 is listed before 000, so the 4 decimals expected below show that the code decides
    // and not the position.
    appendRows("Q_TABE01", {{{"COD_DIT", "001"}, {"MAGAZZ", "S"}, {"NDECIM", 2}},
                            {{"COD_DIT", "000"}, {"MAGAZZ", "P"}, {"NDECIM", 4}, {"STAMPSN", "N"}}});
    makeTable("Q_CLIENT");
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    const int area = table::currentArea();
    const auto c = masters::readCompany();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cod_dit, "000");
    EXPECT_EQ(c->ndecim, 4);
    EXPECT_TRUE(c->productionMode());
    EXPECT_TRUE(c->postsStock());
    EXPECT_FALSE(c->printsHeading());
    EXPECT_EQ(table::currentArea(), area);
}

TEST_F(CompanyTest, SwitchesReadTheValueThatTurnsThemOn) {
    struct Case { const char* magazz; bool posts; bool production; };
    // S and P both post stock, but only P also means production; a blank and N turn both off.
    for (const Case& k : {Case{" ", false, false}, Case{"N", false, false}, Case{"S", true, false},
                          Case{"P", true, true}}) {
        masters::Company c;
        c.magazz = k.magazz;
        EXPECT_EQ(c.postsStock(), k.posts) << k.magazz;
        EXPECT_EQ(c.productionMode(), k.production) << k.magazz;
    }
    masters::Company blank;
    // A blank leaves the heading on, while the "N" read in the first test turns it off.
    blank.stampsn = " ";
    EXPECT_TRUE(blank.printsHeading());
}

TEST_F(CompanyTest, PricePicturesFollowTheDecimals) {
    // The edit picture has ten whole digits and the print picture nine. Each decimal adds a 9
    // after the point, and with 0 decimals the edit picture still ends in the point.
    EXPECT_EQ(masters::priceEditPicture(0), "@K 9999999999.");
    EXPECT_EQ(masters::priceEditPicture(4), "@K 9999999999.9999");
    EXPECT_EQ(masters::pricePrintPicture(2), "@E 999999999.99");
    EXPECT_EQ(masters::pricePrintPicture(3), "@E 999999999.999");
}

TEST_F(CompanyTest, AnEmptyFileGetsOneRecord001WithTheSettingsNameAndItsDefaults) {
    makeTable("Q_TABE01");
    makeTable("Z_INI", {{{"CATEG", "SYSTEM"}, {"COD", "ditta"}, {"VALORE", "Rossi Forniture srl"}}});

    ASSERT_TRUE(masters::ensureCompanyRecord());
    masters::writeCompanyDefaults();
    ASSERT_TRUE(masters::ensureCompanyRecord());  // the second opening finds it
    table::closeAll();

    const auto rows = rowsOf("Q_TABE01", {"COD_DIT", "DES_DIT", "PRI1", "PRI3", "E_TEXT1", "E_TEXT4", "E_TEXT5"});
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    EXPECT_EQ(r.at("COD_DIT").text(), "001");
    EXPECT_EQ(r.at("DES_DIT").text(), base::Padr("Rossi Forniture srl", 35));
    EXPECT_EQ(r.at("PRI1").text(), masters::kPrivacyLine1);
    EXPECT_EQ(r.at("PRI3").text(), masters::kPrivacyLine3);
    // The PRI checks compare stored text without trimming, so each constant must fill its field
    // exactly; a shorter one would come back padded and differ.
    EXPECT_EQ(std::string(masters::kPrivacyLine1).size(), 103u);
    EXPECT_EQ(std::string(masters::kPrivacyLine2).size(), 103u);
    EXPECT_EQ(std::string(masters::kPrivacyLine3).size(), 103u);
    EXPECT_EQ(base::Trim(r.at("E_TEXT1").text()), masters::kMailText[0]);
    EXPECT_EQ(base::Trim(r.at("E_TEXT4").text()), "");
    EXPECT_EQ(base::Trim(r.at("E_TEXT5").text()), "Distinti Saluti");
}

TEST_F(CompanyTest, DefaultsFillOnlyWhatIsEmpty) {
    makeTable("Z_INI");
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"E_TEXT1", "Testo nostro"}, {"E_TEXT5", "Ciao"}}});
    ASSERT_TRUE(masters::ensureCompanyRecord());
    // A record that was already there is locked by the caller before the defaults are written; the
    // newly created one in the test above needed no such step.
    ASSERT_TRUE(table::current()->rlock());
    masters::writeCompanyDefaults();
    table::closeAll();
    const auto r = rowsOf("Q_TABE01", {"PRI2", "E_TEXT1", "E_TEXT5"}).at(0);
    // Emptiness is judged field by field: PRI2 gets its default although the mail lines beside it
    // already hold text.
    EXPECT_EQ(r.at("PRI2").text(), masters::kPrivacyLine2);
    EXPECT_EQ(base::Trim(r.at("E_TEXT1").text()), "Testo nostro");
    EXPECT_EQ(base::Trim(r.at("E_TEXT5").text()), "Ciao");
}
