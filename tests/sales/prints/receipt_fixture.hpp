/*
 * Fills the receipt header and row tables before each test, on top of what the invoice print
 * fixture prepares. Two static helpers complete the partial records: the year and number they
 * stamp on both sides are what tie a row to its receipt.
 */
#pragma once
// The receipts of the print tests: 000005 of 2026 to ROSSI with discounts,
// a comment and a lump sum; 000007 to VERDI with 24 rows; 000006 missing.
#include "prints_fixture.hpp"

class ReceiptPrintTest : public InvoicePrintTest {
protected:
    void SetUp() override {
        // This override replaces the base one, so without the call the inherited preparation would
        // not run.
        InvoicePrintTest::SetUp();
        makeTable("Q_RICEVU",
                  {receipt("000005", {{"DAT_RIC", day(10, 3)}, {"CODICE", "ROSSI"}, {"COD_PAG", "RIM"},
                                      {"COD_AGE", "A01"}, {"COD_CCP", "BPM01"}, {"ORDINE", "000045"},
                                      {"DATAOR", day(1, 3)}, {"TRASPOR", "Vendita al banco"},
                                      {"BANAPPO", "Banca di Como"}}),
                   receipt("000007", {{"DAT_RIC", day(11, 3)}, {"CODICE", "VERDI"}, {"COD_PAG", "RIM"}})});
        // Row 2 gives only SCONTO1, with no SCONTO before it, and row 4 has a price but no
        // QUANTIT.
        std::vector<Row> rows{
            row("000005", 1,
                {{"COD_ART", "TRAPANO01"}, {"DESCRIZ", "Trapano a percussione"}, {"UNIMIS", "PZ"}, {"QUANTIT", 2},
                 {"PREZZO", 50}, {"SCONTO", 10}, {"SCONTO1", 5}, {"COD_IVA", "22"}, {"DESCRI2", "con valigetta"}}),
            row("000005", 2,
                {{"COD_ART", "MARTELLO"}, {"DESCRIZ", "Martello"}, {"UNIMIS", "PZ"}, {"QUANTIT", 2}, {"PREZZO", 50},
                 {"SCONTO1", 10}, {"COD_IVA", "22"}}),
            row("000005", 3, {{"TIPOREG", "C"}, {"DESCRIZ", "Consegna a mano"}}),
            row("000005", 4, {{"COD_ART", "SERVIZIO"}, {"DESCRIZ", "Montaggio"}, {"PREZZO", 50}, {"COD_IVA", "22"}}),
        };
        // Item 7 becomes ART007, "Articolo n. 07"; at 1 x 10 each, the 24 rows come to 240 before
        // VAT.
        for (int i = 1; i <= 24; ++i)
            rows.push_back(row("000007", i,
                               {{"COD_ART", "ART" + base::StrZero(i, 3)}, {"DESCRIZ", "Articolo n. " + base::StrZero(i, 2)},
                                {"UNIMIS", "PZ"}, {"QUANTIT", 1}, {"PREZZO", 10}, {"COD_IVA", "10"}}));
        makeTable("Q_RIRICE", rows);
    }
    // `more` is a copy; a year or number in it is overwritten, whereas a given TIPO is kept.
    static Row receipt(const std::string& num, Row more) {
        more["ANNORIC"] = "2026";
        more["NUM_RIC"] = num;
        if (!more.count("TIPO")) more["TIPO"] = "C";
        return more;
    }
    static Row row(const std::string& num, int item, Row more) {
        more["ANNORIC"] = "2026";
        more["NUM_RIC"] = num;
        more["ITEM"] = item;
        // Only a missing type becomes "A", so the comment row keeps its "C".
        if (!more.count("TIPOREG")) more["TIPOREG"] = "A";
        return more;
    }
};
