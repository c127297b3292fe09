// The warehouse transfer file from its menu key: the garment movements of
// warehouse "00" in a date range summed into records of 335 characters, byte
// for byte; the movements flagged once, all or none (another workstation
// holding one of them); the company text checked before it names a folder.
#include <fstream>
#include <sstream>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/transfer/mag2adhoc.hpp"
#include "platform/base/strings.hpp"
#include "support/workstations.hpp"
#include "customers/kesmo/stock_figures.hpp"

using base::Value;
using kesmo::transfer::transferCompany;

namespace {

class Mag2AdHocTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        makeTable("Q_MOVMAG");
        out_ = (dir_ / "Mag.txt").string();
    }
    // A movement of warehouse "00" (unless `nmag`) dated `ymd`.
    static Row mov(const std::string& num, const std::string& ymd, const std::string& code, double q,
                   const std::string& art, const std::string& bar, const std::string& causale,
                   const std::string& stag = "S16", const std::string& nmag = "00", const std::string& fexp = " ") {
        return {{"ANNOMAG", text("2016")}, {"NUM_MAG", text(num)}, {"DAT_MAG", Value(base::Date::fromDtos(ymd))},
                {"COD_VEN", text(code)},   {"QUANTIT", Value(q)},   {"COD_ART", text(art)},
                {"BARCODE", text(bar)},    {"CAUSALE", text(causale)}, {"STAG", text(stag)},
                {"NMAG", text(nmag)},      {"F_EXP", text(fexp)}};
    }
    // Runs the transfer from its form with the default dates (01/01/2009)
    // into out_, the save dialog answered; then the keys `after` and
    // `extraAnswers` OKs for the boxes that follow.
    void transfer(std::initializer_list<int> after = {}, int extraAnswers = 1) {
        keys({event::K_PGDN});
        keys(after);
        hl.answerFile(out_);
        for (int i = 0; i < extraAnswers; ++i) hl.answer(window::Answer::Ok);
        EXPECT_TRUE(kesmo::fpr_Kesmo("mag2adhoc", "CN"));
        table::closeAll();
        EXPECT_EQ(hl.scripted(), 0u);
    }
    std::string written() const {
        std::ifstream in(out_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string lastBox() const {
        return hl.messageBoxes().empty() ? std::string() : hl.messageBoxes().back().title + ": " + hl.messageBoxes().back().text;
    }
    // NUM_MAG and F_EXP of every movement, by number.
    std::vector<std::string> flags() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"NUM_MAG", "F_EXP"})) out.push_back(r.at("NUM_MAG").text() + r.at("F_EXP").text());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string out_;
};

std::string pad(const std::string& s, int n) { return base::Padr(s, n); }
std::string lpad(const std::string& s, int n) { return base::Padl(s, n); }

// Positions 113 to 335 of a record: the article's data and the season category.
std::string articlePart(const std::string& d1, const std::string& d2, const std::string& iva, const std::string& unit,
                        const std::string& codicep, const std::string& e1, const std::string& e2,
                        const std::string& g1, const std::string& g2, const std::string& weight,
                        const std::string& categ, const std::string& nomencl, const std::string& catmerc) {
    return pad(d1, 30) + pad(d2, 30) + pad(iva, 3) + pad(unit, 3) + lpad(codicep, 9) + "S" + pad(e1, 30) +
           pad(e2, 30) + pad(g1, 30) + pad(g2, 30) + lpad(weight, 13) + pad(categ, 3) + lpad(nomencl, 8) + catmerc;
}

// A whole record: date, year, causal, "01", date, 15 blanks, party, article
// (15), size, quantity and the five zeros, then the article part.
std::string record(const std::string& ymd, const std::string& causal, const std::string& party,
                   const std::string& art, const std::string& size, const std::string& qty, const std::string& rest) {
    return ymd + "2016" + causal + "01" + ymd + std::string(15, ' ') + pad(party, 7) + pad(art, 15) + pad(size, 2) +
           lpad(qty, 9) + lpad("0.00", 9) + lpad("0.00", 10) + lpad("0.00", 5) + lpad("0.00", 5) + lpad("0.00", 10) +
           rest;
}

TEST_F(Mag2AdHocTest, TheMovementsOfTheRangeBecomeTheTransferFileByteForByte) {
    makeTable("KS_T_BAR", {{{"STAG", text("S16")}, {"COD_RIL", text("R000000001")}, {"COD_STAB", text("02")}},
                           {{"STAG", text("S16")}, {"COD_RIL", text("R000000002")}, {"COD_STAB", text("01")}},
                           {{"STAG", text("S16")}, {"COD_RIL", text("R000000003")}, {"COD_STAB", text("99")}}});
    makeTable("KS_R_BAR", {{{"STAG", text("S16")}, {"BARCODE", text("000000000011")}, {"TAGLIA", text("44")}, {"X_STATUS", text("ASS")}},
                           {{"STAG", text("S16")}, {"BARCODE", text("000000000012")}, {"TAGLIA", text("46")}},
                           {{"STAG", text("S16")}, {"BARCODE", text("000000000013")}, {"TAGLIA", text("48")}}});
    // German lines in the tables' code page: o and s-z umlauts, u umlaut.
    makeTable("Q_ARTICO",
              {{{"COD_ART", text("GIA0001LIN1BL")}, {"DESCRIZ", text("Giacca lino con taschino e bottoni")},
                {"DESCRI2", text("blu")}, {"COD_IVA", text("22")}, {"UNIMIS", text("PZ")}, {"CODICEP", text(" CAPI")},
                {"DESL1_1", text("Linen jacket")}, {"DESL1_2", text("blue")},
                {"DESL2_1", text("Leinenjacke Gr\x94\xE1" "e")}, {"DESL2_2", text("f\x81r Herren")},
                {"PESO", Value(0.85)}, {"CATEGOR", text("CAP")}, {"NOMENCL", text("62 03 42")}},
               {{"COD_ART", text("PAN0002COT1NEXX1")}, {"DESCRIZ", text("Pantalone")}},
               {{"COD_ART", text("PAN0002COT1NEXX2")}, {"DESCRIZ", text("Altro pantalone")}}});
    const std::string rel1 = "RIL. S16-R000000001", rel2 = "RIL. S16-R000000002", rel3 = "RIL. S16-R000000003";
    const std::string gia = "GIA0001LIN1BL", bar11 = "000000000011";
    makeTable("Q_MOVMAG", {
        mov("000001", "20160310", "SA", -1, gia, bar11, rel1),   // three unloads, plant 02
        mov("000002", "20160310", "SA", -1, gia, bar11, rel1),
        mov("000003", "20160310", "SA", -1, gia, bar11, rel1),
        mov("000004", "20160310", "CA", 1, gia, "000000000012", rel2),   // load and unload, plant 01: nothing
        mov("000005", "20160310", "SA", -1, gia, "000000000012", rel2),
        mov("000006", "20160310", "CR", 1, "PAN0002COT1NEXX1", "000000000013", ""),   // reassignment loads,
        mov("000007", "20160310", "CR", 1, "PAN0002COT1NEXX2", "000000000013", ""),   // one key of 15 characters
        mov("000008", "20160310", "SR", -1, gia, "999999999999", ""),    // no garment: size blank
        mov("000009", "20160310", "CA", 1, "MISSING0001ART", bar11, rel3),   // plant unknown, article missing
        mov("000010", "20160310", "CA", 1, gia, bar11, "MOV. S16-00000012"),   // no release
        mov("000011", "20160310", "VE", -1, gia, bar11, rel1),
        mov("000012", "20160310", "CA", 1, gia, bar11, rel1, "S16", "10"),
        mov("000013", "20160310", "CA", 1, gia, bar11, rel1, "S16", "00", "X"),
        mov("000014", "20160311", "CA", 1, gia, bar11, rel1),
        mov("000015", "20160309", "CA", 1, gia, bar11, rel1, "W15"),   // on the from-date
        mov("000016", "20160308", "CA", 1, gia, bar11, rel1),
    });
    kesmotest::sumEveryArticle();
    ASSERT_EQ(kesmo::transfer::magTransfer(base::Date::fromYmd(2016, 3, 9), base::Date::fromYmd(2016, 3, 10), out_),
              kesmo::transfer::MagResult::Done);
    table::closeAll();

    const std::string giaPart = articlePart("Giacca lino con taschino e bot", "blu", "22", "PZ", "CAPI", "Linen jacket",
                                            "blue", "Leinenjacke Gr\xF6\xDF" "e", "f\xFCr Herren", "0.850", "CAP",
                                            "620342", "P16");
    const std::string none = articlePart("", "", "", "", "", "", "", "", "", "0.000", "", "", "P16");
    const std::vector<std::string> records = {
        record("20160309", "CAA", "", gia, "44", "1.00",
               giaPart.substr(0, giaPart.size() - 3) + "A15"),
        record("20160310", "1RA", "", gia, "", "1.00", giaPart),
        record("20160310", "2RA", "", "PAN0002COT1NEXX", "48", "2.00",
               articlePart("Pantalone", "", "", "", "", "", "", "", "", "0.000", "", "", "P16")),
        record("20160310", "CAX", "", gia, "44", "1.00", giaPart),
        record("20160310", "CAX", "", "MISSING0001ART", "44", "1.00", none),
        record("20160310", "SCA", "", gia, "44", "3.00", giaPart),
    };
    std::string want;
    for (const std::string& r : records) {
        ASSERT_EQ(r.size(), 335u);
        want += (want.empty() ? "" : "\r\n") + r;
    }
    EXPECT_EQ(written(), want);
    EXPECT_EQ(flags(), (std::vector<std::string>{"000001X", "000002X", "000003X", "000004X", "000005X", "000006X",
                                                 "000007X", "000008X", "000009X", "000010X", "000011 ", "000012 ",
                                                 "000013X", "000014 ", "000015X", "000016 "}));
    // Exported once: the same period again gives an empty file.
    ASSERT_EQ(kesmo::transfer::magTransfer(base::Date::fromYmd(2016, 3, 9), base::Date::fromYmd(2016, 3, 10), out_),
              kesmo::transfer::MagResult::Done);
    EXPECT_EQ(written(), "");
}

TEST_F(Mag2AdHocTest, FromTheFormTheFileIsProposedInTheCompanysImportFolder) {
    makeTable("Q_MOVMAG", {mov("000001", "20090101", "CA", 1, "GIA0001LIN1BL", "", ""),
                           mov("000002", "20090102", "CA", 1, "GIA0001LIN1BL", "", "")});
    transfer();
    EXPECT_EQ(lastBox(), "Esportazione Mov. Magazzino: Esportazione Movimenti Magazzino completata");
    ASSERT_EQ(hl.fileDialogs().size(), 1u);
    EXPECT_EQ(hl.fileDialogs()[0].title, "Salva file");
    EXPECT_EQ(hl.fileDialogs()[0].fileName, "Mag20090101.txt");
    EXPECT_EQ(hl.fileDialogs()[0].folder, (dir_ / "MMM" / "IMPORT").string());
    // Only the day of the two start dates.
    EXPECT_EQ(written().size(), 335u);
    EXPECT_EQ(flags(), (std::vector<std::string>{"000001X", "000002 "}));
}

TEST_F(Mag2AdHocTest, ALockGivenUpLeavesNoFileAndNoFlag) {
    makeTable("Q_MOVMAG", {mov("000001", "20090101", "CA", 1, "GIA0001LIN1BL", "", ""),
                           mov("000002", "20090101", "SA", -1, "PAN0002COT1NE", "", ""),
                           mov("000003", "20090101", "CA", 1, "CAM0003SET1BI", "", "")});
    testsupport::LockHolder other("Q_MOVMAG", 2);
    ASSERT_TRUE(other.locked());
    transfer({event::K_ESC}, 2);   // the lock's retries given up; the busy file, the abandon
    other.release();
    EXPECT_EQ(lastBox(), "Esportazione Mov. Magazzino: Esportazione Movimenti Magazzino ABBANDONATA.");
    EXPECT_FALSE(std::filesystem::exists(out_));
    EXPECT_EQ(flags(), (std::vector<std::string>{"000001 ", "000002 ", "000003 "}));
}

TEST_F(Mag2AdHocTest, AMovementAnotherUserExportedMeanwhileAbandonsTheTransfer) {
    makeTable("Q_MOVMAG", {mov("000001", "20090101", "CA", 1, "GIA0001LIN1BL", "", ""),
                           mov("000002", "20090101", "SA", -1, "PAN0002COT1NE", "", "")});
    // The other user's transfer holds one movement and flags it before it
    // lets go; this one waits for the lock and then finds it exported.
    testsupport::LockHolder other("Q_MOVMAG", 2, [](table::WorkArea& w) {
        w.fieldPut("F_EXP", Value(std::string("X")));
        w.commit();
    });
    ASSERT_TRUE(other.locked());
    hl.setTimedWaitsScripted(false);
    // The other lets go once this one pauses between two tries of the lock.
    struct LetGoAtTheWait : testsupport::ShortWaitClock {
        explicit LetGoAtTheWait(testsupport::LockHolder& o) : other(o) {}
        void sleep(double seconds) override {
            other.release();
            ShortWaitClock::sleep(seconds);
        }
        testsupport::LockHolder& other;
    } retries(other);
    event::setClock(&retries);
    try {
        transfer();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    event::setClock(&clock);
    EXPECT_EQ(hl.messageBoxes().size(), 1u);   // the lock was waited for, never given up
    EXPECT_EQ(lastBox(), "Esportazione Mov. Magazzino: Esportazione Movimenti Magazzino ABBANDONATA.");
    EXPECT_FALSE(std::filesystem::exists(out_));
    std::vector<std::string> f = flags();
    EXPECT_EQ(std::count_if(f.begin(), f.end(), [](const std::string& s) { return s.back() == 'X'; }), 1);
}

TEST_F(Mag2AdHocTest, TheDatesAndTheCompanyAreCheckedBeforeAnythingIsWritten) {
    makeTable("Q_MOVMAG", {mov("000001", "20090101", "CA", 1, "GIA0001LIN1BL", "", "")});
    type("02");                            // from 02/01/2009, after the to-date
    keys({event::K_PGDN, event::K_ESC});   // "Date errate.", then leave
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(kesmo::fpr_Kesmo("mag2adhoc", "CN"));
    EXPECT_EQ(lastBox(), "Esportazione Mov. Magazzino: Date errate.");
    EXPECT_TRUE(hl.fileDialogs().empty());
    EXPECT_EQ(flags(), std::vector<std::string>{"000001 "});
    // A file that cannot be written flags nothing.
    out_ = (dir_ / "MANCANTE" / "Mag.txt").string();
    transfer();
    EXPECT_EQ(lastBox(), "Esportazione Mov. Magazzino: Esportazione Movimenti Magazzino NON eseguita:\r\nimpossibile "
                         "scrivere il file\r\n" + out_);
    EXPECT_EQ(flags(), std::vector<std::string>{"000001 "});
    // Only three letters or digits become the folder of the company.
    for (const auto& [typed, code] : std::vector<std::pair<std::string, std::string>>{
             {"MMM - Ditta di Prova", "MMM"}, {"ksm", "KSM"}, {"K1", ""}, {"..\\WINDOWS", ""}, {"A/B", ""},
             {"M M", ""}, {"", ""}})
        EXPECT_EQ(transferCompany(typed), code) << typed;
}

} // namespace
