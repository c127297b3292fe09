#pragma once
// A purchase invoice's world over real tables: the document tables of the
// sales fixture plus the purchase invoices, their supplier schedule and the
// supplier orders; a supplier, VAT codes and payment terms; and the context
// the purchase-invoice screen prepares.
#include <string>
#include <vector>

#include "documents/documents_fixture.hpp"
#include "purchases/profiles.hpp"

class PurchaseTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        for (const char* t : {"Q_FTACQ", "Q_RIACQ", "Q_SCAFOR", "ORDFOR", "ORDRIG"}) makeTable(t);
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}, {{"COD_IVA", "10 "}, {"ALI_IVA", 10}},
                               {{"COD_IVA", "ES "}, {"ALI_IVA", 0}}});
        makeTable("Q_CLIENT", {{{"TIPO", "F"}, {"CODICE", "FOR1"}, {"RAG_SOC", "Viteria Lombarda"},
                                {"COD_IVA", "22 "}, {"COD_IVA1", "22 "}}});
    }

    static const documents::DocumentProfile& profile() { return purchases::purchaseInvoiceProfile(); }

    // The purchase invoice 2026/`num` of supplier FOR1 with `more`.
    static Row invoice(const std::string& num, Row more = {}) {
        Row r{{"ANNOACQ", "2026"}, {"NUM_ACQ", num}, {"TIPO", "F"}, {"CODICE", "FOR1"},
              {"RAG_SOC", "Viteria Lombarda"}, {"DAT_FAT", base::Date::fromYmd(2026, 3, 10)}, {"MAGASN", "S"}};
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    static Row invoiceRow(const std::string& num, int item, Row more) {
        more["ANNOACQ"] = "2026";
        more["NUM_ACQ"] = num;
        more["ITEM"] = item;
        if (!more.count("TIPOREG")) more["TIPOREG"] = "A";
        return more;
    }

    // The context of the purchase-invoice screen for 2026/`num`.
    documents::DocumentContext purchase(const std::string& num = "000001") {
        return contextOf(profile(), "2026", num);
    }
    // The invoice as the screen holds it: rows scoped, header current and locked.
    void hold(const std::string& num = "000001") { holdDocument(profile(), "2026", num); }
    // The rows scoped and the header table current, the header perhaps gone.
    void scopeRows(const std::string& num = "000001") {
        ASSERT_TRUE(ui::GSelect("Q_RIACQ"));
        table::current()->setOrder(1);
        table::current()->setScope(base::Value("2026" + num), base::Value("2026" + num));
        ASSERT_TRUE(ui::GSelect("Q_FTACQ"));
        table::current()->setOrder(1);
    }

    static std::string amount(double v, int decimals = 2) { return base::Alltrim(base::Str(v, 16, decimals)); }
};
