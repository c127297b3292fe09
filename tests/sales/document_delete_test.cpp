// Deleting a document on its screen while another workstation holds one of
// the records the delete must remove (a movement, a due row): nothing is
// removed, the user is told, and once the lock is gone the delete takes the
// document with its movements and due rows. The four kinds of the sales
// screens, the books checked after each step.
#include <gtest/gtest.h>

#include "documents/stock_poster.hpp"
#include "platform/event/codes.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/pr46_sca.hpp"
#include "sales/profiles.hpp"
#include "sales/schedule_fixture.hpp"
#include "support/books_check.hpp"
#include "support/workstations.hpp"

using namespace event;
using base::Value;

namespace {

struct Kind {
    const char* program;
    const documents::DocumentProfile& (*profile)();
    bool (*schedule)(const documents::DocumentContext&);  // null: no due rows
};

const Kind kKinds[] = {
    {"pr41_menu", sales::invoiceProfile, sales::pr41_sca},
    {"pr42", sales::transportProfile, nullptr},
    {"pr46_menu", sales::accompanyingProfile, sales::pr46_sca},
    {"pr49", sales::receiptProfile, nullptr},
};

} // namespace

class DocumentDeleteTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        for (const char* t : {"Q_FATBOL", "Q_RICEVU", "Q_RIRICE", "Q_ORDINI", "Q_RIORD", "Q_AGENTE", "VETTORI"}) makeTable(t);
    }

    // Document 2026/000001 of kind k with two article rows, posted as its
    // screen posts it: movements 3 and 4, due row 1.
    void makeDocument(const Kind& k) {
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"PREZZO", 20}, {"COD_IVA", "22 "}},
                               {{"COD_ART", "ART2"}, {"PREZZO", 10}, {"COD_IVA", "22 "}}});
        makeTable("MAGAZZ", {{{"NMAG", "01"}}});
        makeTable("Q_SCARIG");
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000001"}, {"COD_ART", "ART1"}, {"QUANTIT", 100},
                                {"NMAG", "01"}},
                               {{"ANNOMAG", "2026"}, {"NUM_MAG", "000002"}, {"COD_ART", "ART2"}, {"QUANTIT", 100},
                                {"NMAG", "01"}}});
        const documents::DocumentProfile& p = k.profile();
        Row h{{p.yearField, "2026"}, {p.numberField, "000001"}, {p.dateField, base::Date::fromYmd(2026, 3, 2)},
              {"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "B1"}, {"COD_VEN", "VE"}};
        if (p.postsOnlyWithMagasn) h["MAGASN"] = "S";
        if (p.header == "Q_FATTUR" || p.header == "Q_BOLLE") h["NMAG"] = "01";
        std::vector<Row> rows;
        for (int i = 1; i <= 2; ++i)
            rows.push_back({{p.yearField, "2026"}, {p.numberField, "000001"}, {"ITEM", i}, {"TIPOREG", "A"},
                            {"COD_ART", i == 1 ? "ART1" : "ART2"}, {"QUANTIT", i * 2}, {"PREZZO", 10},
                            {"COD_IVA", "22 "}});
        makeTable(p.header, {h});
        makeTable(p.rows, rows);
        table::closeAll();
        documents::DocumentContext ctx = contextOf(p, "2026", "000001");
        ctx.company = documents::loadCompanySwitches();
        holdDocument(p, "2026", "000001");
        ASSERT_TRUE(documents::postDocumentStock(p, ctx));
        if (k.schedule) k.schedule(ctx);
        table::closeAll();
        for (const char* a : {"ART1", "ART2"}) stock::Ricagia(pad(a, 20), false);
        table::closeAll();
        expectBooksAgree();
    }
    // The document opened on its screen and deleted with PgUp, confirmed.
    // `recovered`: its opening finishes a save left recorded (told).
    void deleteOnScreen(const Kind& k, bool refused, bool recovered = false) {
        keys({K_ENTER});
        type("1");
        keys({K_PGDN, K_PGUP});
        if (recovered) hl.answer(window::Answer::Ok);  // "Salvataggio interrotto"
        hl.answer(window::Answer::Ok);  // "Confermi cancellazione Record?"
        if (refused) {
            giveUpLockedDelete();
            // The postings that follow meet the same lock: given up, told.
            keys({K_ESC});
            answerOk(2);
        }
        keys({K_ESC});
        runProgram(k.program);
    }
    void expectBooksAgree() { EXPECT_EQ(testsupport::booksReport(testsupport::allFindings()), ""); }
    std::size_t ofDocument(const char* t) {
        std::size_t n = 0;
        for (const Row& r : rowsOf(t, {})) (void)r, ++n;
        return n;
    }
};

TEST_F(DocumentDeleteTest, AMovementOrDueRowHeldElsewhereStopsTheWholeDeleteOfEachKind) {
    for (const Kind& k : kKinds) {
        const documents::DocumentProfile& p = k.profile();
        // The locks a delete meets: a movement of the document, and its due row.
        std::vector<std::pair<const char*, std::uint32_t>> held{{"Q_MOVMAG", 4}};
        if (k.schedule) held.push_back({"Q_SCARIG", 1});
        for (const auto& [t, rec] : held) {
            SCOPED_TRACE(std::string(k.program) + " with " + t + " held");
            makeDocument(k);
            const std::size_t dues = ofDocument("Q_SCARIG");
            EXPECT_EQ(dues, k.schedule ? 1u : 0u);
            {
                testsupport::LockHolder other(t, rec);
                ASSERT_TRUE(other.locked());
                deleteOnScreen(k, true);
            }
            EXPECT_EQ(ofDocument(p.header.c_str()), 1u);
            EXPECT_EQ(ofDocument(p.rows.c_str()), 2u);
            EXPECT_EQ(ofDocument("Q_MOVMAG"), 4u);
            EXPECT_EQ(ofDocument("Q_SCARIG"), dues);
            // The postings of the document kept met the same lock: its save
            // stays recorded, and nothing else is out of place.
            const std::vector<std::string> findings = testsupport::booksFindings();
            ASSERT_EQ(findings.size(), 1u);
            EXPECT_EQ(findings[0].rfind("salvataggio interrotto: QSAVE_", 0), 0u) << findings[0];
            bool told = false;
            for (const auto& b : hl.messageBoxes())
                if (b.text.find("NON e' stata eseguita") != std::string::npos) told = true;
            EXPECT_TRUE(told);

            deleteOnScreen(k, false, true);
            EXPECT_EQ(ofDocument(p.header.c_str()), 0u);
            EXPECT_EQ(ofDocument(p.rows.c_str()), 0u);
            EXPECT_EQ(ofDocument("Q_MOVMAG"), 2u);
            EXPECT_EQ(ofDocument("Q_SCARIG"), 0u);
            expectBooksAgree();
        }
    }
}
