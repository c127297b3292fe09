// An invoice made of a till receipt, then changed on the invoice screen by
// more than the cent its VAT may move: the totals follow the rows by the
// one rule of every invoice, and its header, due rows and electronic invoice
// agree on them.
#include <gtest/gtest.h>

#include <optional>

#include "documents/totals.hpp"
#include "sales/prints/fattura_pa.hpp"
#include "sales/till_receipt_fixture.hpp"
#include "support/books_check.hpp"

using namespace event;
using window::Answer;

namespace {

class TillReceiptInvoiceEditTest : public TillReceiptTest {
protected:
    void SetUp() override {
        TillReceiptTest::SetUp();
        company({{"COD_VEN", "VE"}});
        // The invoice tables, and what the invoice screen opens besides.
        for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_CAUCON", "LISTINI", "Q_FATBOL", "Q_ORDINI", "Q_RIORD",
                              "Q_AGENTE", "Q_TABE02", "Q_DESTIN"})
            makeTable(t);
    }
    // Header total, VAT and due rows of invoice 2026/000001, and the total
    // its electronic invoice states, in cents.
    struct Figures {
        std::int64_t importo = 0, iva = 0, due = 0, einvoice = 0;
        bool operator==(const Figures&) const = default;
    };
    Figures figures() {
        Figures f;
        const Row h = rowsOf("Q_FATTUR", {"IMPORTO", "IVA"}).at(0);
        f.importo = documents::cents(h.at("IMPORTO").number());
        f.iva = documents::cents(h.at("IVA").number());
        for (const Row& d : rowsOf("Q_SCARIG", {"IMPO"})) f.due += documents::cents(d.at("IMPO").number());
        const std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", "000001");
        if (inv) f.einvoice = documents::cents(inv->totals.grandTotal());
        table::closeAll();
        return f;
    }
};

// 2.58 paid at 22 %: no taxable to the cent gives it (2.11 + 0.46), so the
// invoice's VAT takes the cent (0.47). Its quantity made 2 on the invoice
// screen leaves nothing of what was paid to state: 4.23 at 22 % is 0.93 of
// VAT, 5.16 in all, on the header, the due rows and the electronic invoice
// alike, and the books agree.
TEST_F(TillReceiptInvoiceEditTest, AConvertedInvoiceChangedBeyondTheCentFollowsItsRows) {
    stored({{"000001", 1, "PANE", 2.58, 1, 2.58}});
    convertReceipt1();
    run();
    EXPECT_EQ(figures(), (Figures{211, 47, 258, 258}));

    keys({K_ENTER});  // the invoice screen's key form: the year proposed, the number typed
    type("1");
    keys({K_PGDN});
    for (int i = 0; i < 17; ++i) keys({K_ENTER});  // through the header to the rows
    keys({K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT, K_ENTER});  // the row's quantity
    type("2");
    keys({K_ENTER});
    keys({K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
    keys({K_ESC});
    runProgram("pr41_menu");

    const Row r = rowsOf("Q_RIFATT", {"QUANTIT", "PREZZO"}).at(0);
    EXPECT_EQ(r.at("QUANTIT").number(), 2);
    EXPECT_EQ(r.at("PREZZO").number(), 2.1148);
    EXPECT_EQ(figures(), (Figures{423, 93, 516, 516}));
    EXPECT_EQ(testsupport::booksReport(testsupport::allFindings()), "");
}

} // namespace
