// Two workstations posting invoices to the journal at the same moment on one
// data folder: real processes, started together, each rebuilding the
// schedules of its invoices and posting their entries and payment entries.
// Every entry gets a number of its own in its year, every invoice entry a
// protocol of its own, and no invoice or due row is posted twice.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "accounting/invoice_journal.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/schedule_fixture.hpp"
#include "support/workstations.hpp"

namespace {

constexpr int kInvoices = 25;  // per workstation

std::string numberOf(int w, int i) { return base::StrZero(w * 100 + i + 1, 6); }
int yearOf(int i) { return i % 2 ? 2025 : 2024; }

// The invoice screen's save of one invoice: the schedule, the journal entry,
// then the payment entries as the batch posting adds them.
bool postInvoice(int w, int i) {
    const std::string num = numberOf(w, i), year = base::StrZero(yearOf(i), 4);
    const base::Value key(year + num);
    if (!ui::GSelect("Q_RIFATT")) return false;
    table::current()->setOrder(1);
    table::current()->setScope(key, key);
    table::current()->goTop();
    if (!ui::GSelect("Q_FATTUR")) return false;
    table::current()->setOrder(1);
    if (!table::current()->seek(key, false) || !table::current()->rlock()) return false;
    documents::DocumentContext ctx;
    ctx.annofat = year;
    ctx.num_fat = num;
    sales::pr41_sca(ctx);
    base::Date datac;
    accounting::pr41_pp2(ctx, &datac);
    accounting::pr41_scc({year, num, "CLI1", datac, datac, "BNK01"});
    table::area("Q_FATTUR")->unlock();
    table::area("Q_RIFATT")->setScope(std::nullopt, std::nullopt);
    return true;
}

} // namespace

class JournalConcurrencyTest : public PostingTest {};

TEST_F(JournalConcurrencyTest, TwoWorkstationsDrawDistinctNumbersPerYear) {
    makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"DES_CAU", "FATTURA VENDITA"}, {"CODICE", "IVAVEN"}}});
    makeTable("CCPCO", {{{"COD_CCP", "BNK01"}, {"CODICE", "BANCA1"}}});  // the invoices' bank
    std::vector<Row> headers, rows;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kInvoices; ++i) {
            // Each invoice of its date's year, half of them of each year.
            const std::string year = base::StrZero(yearOf(i), 4);
            Row h = header(year, numberOf(w, i),
                           {{"DAT_FAT", base::Date::fromYmd(yearOf(i), 3, 1)}, {"CODICE", "CLI1"}, {"COD_PAG", "R3"}});
            headers.push_back(h);
            rows.push_back(line(year, numberOf(w, i), 1,
                                {{"QUANTIT", 1}, {"PREZZO", 100 + i}, {"COD_IVA", "22 "}, {"CODICEC", "RIC01"},
                                 {"COD_CAU", "01"}}));
        }
    makeTable("Q_FATTUR", headers);
    makeTable("Q_RIFATT", rows);
    table::closeAll();

    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
        bool done = true;
        for (int i = 0; i < kInvoices && done; ++i) done = postInvoice(w, i);
        table::closeAll();
        return done && hl.messageBoxes().empty();
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));

    std::map<std::string, std::set<int>> numbers, protocols;  // per year
    std::set<std::string> owners;                               // invoice + ITEMSCAD, once each
    std::size_t entries = 0;
    for (const Row& h : rowsOf("Q_IVA", {"ANN_IVA", "NUM_IVA", "PROTIVA", "COD_CAU", "NDOCUME", "ITEMSCAD", "DAT_IVA"})) {
        ++entries;
        const std::string year = h.at("ANN_IVA").text();
        EXPECT_EQ(year, base::StrZero(h.at("DAT_IVA").date().year(), 4));
        EXPECT_TRUE(numbers[year].insert(static_cast<int>(base::Val(h.at("NUM_IVA").text()))).second)
            << year << "/" << h.at("NUM_IVA").text();
        if (h.at("COD_CAU").text() == "01") {
            EXPECT_TRUE(protocols[year].insert(static_cast<int>(base::Val(h.at("PROTIVA").text()))).second);
        }
        EXPECT_TRUE(owners.insert(h.at("NDOCUME").text() + "/" + base::Str(h.at("ITEMSCAD").number(), 3, 0)).second);
    }
    EXPECT_EQ(entries, 2u * kInvoices * 4);  // the invoice's own and three payments each
    std::map<std::string, int> invoicesOf;  // per year of the invoice date
    for (int i = 0; i < kInvoices; ++i) invoicesOf[base::StrZero(yearOf(i), 4)] += 2;
    ASSERT_EQ(numbers.size(), 2u);
    for (const auto& [year, n] : numbers) {
        EXPECT_EQ(n.size(), static_cast<std::size_t>(invoicesOf[year] * 4)) << year;
        EXPECT_EQ(*n.begin(), 1);
        EXPECT_EQ(*n.rbegin(), invoicesOf[year] * 4);  // no gaps
    }
    for (const auto& [year, p] : protocols) {
        EXPECT_EQ(p.size(), static_cast<std::size_t>(invoicesOf[year]));
        EXPECT_EQ(*p.rbegin(), invoicesOf[year]);
    }
    // Every entry has its rows: three for an invoice, two for a payment.
    std::map<std::string, int> rowsOfEntry;
    for (const Row& r : rowsOf("Q_MOVIVA", {"ANN_IVA", "NUM_IVA"}))
        ++rowsOfEntry[r.at("ANN_IVA").text() + r.at("NUM_IVA").text()];
    EXPECT_EQ(rowsOfEntry.size(), entries);
}
