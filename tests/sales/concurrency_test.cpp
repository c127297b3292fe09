// Two workstations entering invoices at the same moment on one data folder:
// real processes, started together, each proposing, appending, filling and
// saving invoices with their stock posting. Every invoice gets its own
// number, every row its movement once, and each article's figures hold every
// movement.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "documents/documents_fixture.hpp"
#include "documents/numbering.hpp"
#include "sales/pr41.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/profiles.hpp"
#include "stock/ricagia.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"

namespace {

constexpr int kInvoices = 15;  // per workstation
constexpr int kRows = 3;

// Row r of the invoice a workstation makes i-th: its article and quantity.
std::string articleOf(int w, int i, int r) { return (w + i + r) % 2 ? "ART1" : "ART2"; }
double quantityOf(int w, int i, int r) { return 1 + w * 100 + i + r * 0.5; }

// One invoice as the invoice screen saves it: the proposal, the header
// appended under the numbering lock, the rows entered, the stock posted, the
// amounts and the schedule written.
bool enterInvoice(int w, int i) {
    documents::DocumentContext ctx;
    ctx.profile = &sales::invoiceProfile();
    ctx.company = documents::loadCompanySwitches();
    ctx.annofat = "2026";
    ctx.num_fat = "999999";
    sales::pr41_num(ctx);
    const auto fill = [&](table::WorkArea& h) {
        documents::fillNewHeader(*ctx.profile, ctx, h);
        h.fieldPut("CODICE", base::Value(std::string(w ? "CLI2" : "CLI1")));
        h.fieldPut("RAG_SOC", base::Value("Postazione " + std::to_string(w) + " fattura " + std::to_string(i)));
    };
    if (documents::appendHeader(*ctx.profile, ctx, documents::NumberOrigin::Proposed, fill) !=
        documents::NewHeader::Appended)
        return false;
    if (!ui::GSelect("Q_RIFATT")) return false;
    table::WorkArea& rows = *table::current();
    for (int r = 0; r < kRows; ++r) {
        if (!ui::NetFunz("APPEND BLANK")) return false;
        rows.fieldPut("ANNOFAT", base::Value(ctx.annofat));
        rows.fieldPut("NUM_FAT", base::Value(ctx.num_fat));
        rows.fieldPut("ITEM", r + 1);
        rows.fieldPut("TIPOREG", base::Value(std::string("A")));
        rows.fieldPut("COD_ART", base::Value(articleOf(w, i, r)));
        rows.fieldPut("QUANTIT", quantityOf(w, i, r));
        rows.fieldPut("PREZZO", 10.0);
        rows.unlock();
    }
    rows.setOrder(1);
    rows.setScope(base::Value(ctx.key()), base::Value(ctx.key()));
    const bool posted = sales::pr41_mag(ctx) && sales::pr41_sca(ctx);
    rows.setScope(std::nullopt, std::nullopt);
    table::area("Q_FATTUR")->unlock();
    return posted;
}

} // namespace

class InvoiceConcurrencyTest : public DocumentTest {};

TEST_F(InvoiceConcurrencyTest, TwoWorkstationsGetDistinctNumbersAndEveryRowItsMovementOnce) {
    makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}}, {{"COD_ART", "ART2"}}});
    makeTable("MAGAZZ", {{{"NMAG", "01"}}});
    makeTable("Q_SCARIG");
    // A large load of each, so no posting warns of negative stock.
    makeTable("Q_MOVMAG", {{{"ANNOMAG", "2025"}, {"NUM_MAG", "000001"}, {"COD_ART", "ART1"}, {"QUANTIT", 1e6},
                            {"NMAG", "01"}},
                           {{"ANNOMAG", "2025"}, {"NUM_MAG", "000002"}, {"COD_ART", "ART2"}, {"QUANTIT", 1e6},
                            {"NMAG", "01"}}});
    table::closeAll();

    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
        bool done = true;
        for (int i = 0; i < kInvoices && done; ++i) done = enterInvoice(w, i);
        table::closeAll();
        return done && hl.messageBoxes().empty();
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));

    // Every invoice once, numbered 1 to 30, each workstation's fifteen.
    std::map<std::string, int> invoiceOf;  // number -> workstation
    for (const Row& h : rowsOf("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "CODICE"}))
        EXPECT_TRUE(invoiceOf.emplace(h.at("NUM_FAT").text(), h.at("CODICE").text() == "CLI2    " ? 1 : 0).second)
            << h.at("NUM_FAT").text();
    ASSERT_EQ(invoiceOf.size(), 2u * kInvoices);
    EXPECT_EQ(invoiceOf.begin()->first, "000001");
    EXPECT_EQ(invoiceOf.rbegin()->first, base::StrZero(2 * kInvoices, 6));

    // Each invoice's rows posted once each, every movement with a number of its own.
    std::map<std::string, std::multiset<int>> itemsOf;
    std::set<std::string> numbers;
    masters::StockFigures art1;
    art1.add(masters::thousandths(1e6), "01", true);
    for (const Row& m : rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "ZZ", "NUM_BOL", "ITEM", "COD_ART", "QUANTIT"})) {
        if (m.at("ANNOMAG").text() != "2026") continue;
        EXPECT_EQ(m.at("ZZ").text(), "4");
        EXPECT_TRUE(numbers.insert(m.at("NUM_MAG").text()).second);
        itemsOf[m.at("NUM_BOL").text()].insert(static_cast<int>(m.at("ITEM").number()));
        if (m.at("COD_ART").text() == pad("ART1", 20))
            art1.add(masters::thousandths(m.at("QUANTIT").number()), "01", true);
    }
    ASSERT_EQ(itemsOf.size(), 2u * kInvoices);
    for (const auto& [num, items] : itemsOf) EXPECT_EQ(items, (std::multiset<int>{1, 2, 3})) << num;
    masters::StockFigures expected;
    expected.add(masters::thousandths(1e6), "01", true);
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kInvoices; ++i)
            for (int r = 0; r < kRows; ++r)
                if (articleOf(w, i, r) == "ART1") expected.add(-masters::thousandths(quantityOf(w, i, r)), "01", true);
    EXPECT_EQ(art1, expected);
    EXPECT_EQ(stock::articleStock(pad("ART1", 20)), expected);
    const auto a = rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"});
    EXPECT_EQ(masters::thousandths(a[0].at("GIACENZ").number()), expected.giacenz);
}

// With the counter shared (CNFATT "S"), an invoice and an accompanying invoice
// saved at once by two workstations never get the same number: one sequence
// over both tables, without gaps.
TEST_F(InvoiceConcurrencyTest, InvoicesAndAccompanyingInvoicesOfOneCounterNeverShareANumber) {
    company({{"CNFATT", "S"}});
    table::closeAll();
    // Numbers only: each header is appended and left without rows.
    for (int n = 1; n <= 2 * kInvoices; ++n)
        for (const char* kind : {"fattura ", "fattura accompagnatoria "})
            testsupport::leavesBrokenBooks("headers numbered and never given rows",
                                           kind + ("2026" + base::StrZero(n, 6)) + ": numerata senza cliente");
    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
        const documents::DocumentProfile& p = w ? sales::accompanyingProfile() : sales::invoiceProfile();
        for (int i = 0; i < kInvoices; ++i) {
            documents::DocumentContext ctx = contextOf(p, "2026", "999999");
            ctx.company = documents::loadCompanySwitches();
            ctx.fbflg = true;
            documents::proposeNumber(p, ctx);
            if (documents::appendHeader(p, ctx, documents::NumberOrigin::Proposed, [&](table::WorkArea& h) {
                    documents::fillNewHeader(p, ctx, h);
                }) != documents::NewHeader::Appended)
                return false;
            table::area(p.header)->unlock();
        }
        table::closeAll();
        return hl.messageBoxes().empty();
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    std::set<std::string> numbers;
    for (const Row& h : rowsOf("Q_FATTUR", {"NUM_FAT"})) EXPECT_TRUE(numbers.insert(h.at("NUM_FAT").text()).second);
    for (const Row& h : rowsOf("Q_FATACC", {"NUM_FAC"}))
        EXPECT_TRUE(numbers.insert(h.at("NUM_FAC").text()).second) << "shared " << h.at("NUM_FAC").text();
    ASSERT_EQ(numbers.size(), 2u * kInvoices);
    EXPECT_EQ(*numbers.rbegin(), base::StrZero(2 * kInvoices, 6));
}
