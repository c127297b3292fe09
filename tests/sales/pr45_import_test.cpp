// The imports of transport documents into an invoice over real tables: one
// document (merging, comment rows, the row limit, an existing invoice, a
// document invoiced already) and a party's documents in a period (order,
// charges, causals, the replacement of an invoice with all it carried).
#include "sales/pr45.hpp"

#include "accounting/invoice_journal.hpp"
#include "sales/pr45_auto.hpp"

#include "documents/save_intent.hpp"
#include "documents/stock_poster.hpp"
#include "documents/totals.hpp"
#include "platform/event/codes.hpp"
#include "schedule_fixture.hpp"
#include "support/books_check.hpp"
#include "support/workstations.hpp"

#include <filesystem>
#include <map>
#include <set>

using base::Date;
using base::Value;
using window::Answer;

namespace {

class Pr45ImportTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"FATTUR", "S"}}, {{"COD_VEN", "NF"}, {"FATTUR", "N"}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "B1"},
                                {"BANCA", "Banca Uno"}, {"COD_AGE", "AG1"}, {"ESE", "S"}, {"ESE1", "Esente art. 8"},
                                {"SPESEBA", 2.0}, {"SPESE", "N"}}});
        makeTable("Q_FATBOL");
        makeTable("Q_ARTICO", {{{"COD_ART", "X"}, {"DESCRIZ", "Vite"}}, {{"COD_ART", "Y"}, {"DESCRIZ", "Dado"}}});
    }

    // A transport document given by its header and rows: its own save's
    // stock movements are not what these imports read, and are not made.
    static Row ddt(const char* year, const char* num, Date d, Row more = {}) {
        testsupport::leavesBrokenBooks("a transport document given without its movements",
                                       std::string("DDT ") + year + num + ": riga ");
        Row r{{"ANNOBOL", year}, {"NUM_BOL", num}, {"DAT_BOL", d}, {"TIPO", "C"}, {"CODICE", "CLI1"},
              {"RAG_SOC", "Rossi Mario Spa"}, {"COD_VEN", "VE"}, {"COD_VAL", "EUR"}, {"CAUSALE", "Vendita"},
              {"ANNOORD", "2026"}, {"ORDINE", "000003"}, {"DATAOR", Date::fromYmd(2026, 11, 2)}};
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    static Row ddtRow(const char* year, const char* num, int item, const char* reg, const char* art, double q) {
        return {{"ANNOBOL", year}, {"NUM_BOL", num}, {"ITEM", item}, {"TIPOREG", reg}, {"COD_ART", art},
                {"DESCRIZ", std::string("Riga ") + std::to_string(item)}, {"QUANTIT", q}, {"PREZZO", 10.0},
                {"COD_IVA", "22 "}, {"ANNOORD", "2026"}, {"ORDINE", "000003"}};
    }
    // The invoice an import fills: the invoice entry opens on it next (its
    // amounts and schedule are written when it is saved there).
    sales::DdtImport into(const char* num, bool raggr, bool fattc = true) {
        testsupport::documentLeftOnScreen("fattura", std::string("2026") + num);
        return {"2026", num, Date::fromYmd(2026, 12, 19), raggr, fattc};
    }

    std::vector<std::string> rows(const std::string& num = "000007") {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_RIFATT", {"NUM_FAT", "ITEM", "TIPOREG", "COD_ART", "DESCRIZ", "QUANTIT", "ORDINE"}))
            if (r.at("NUM_FAT").text() == num)
                out.push_back(base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + " " + r.at("TIPOREG").text() +
                              " " + base::Trim(r.at("COD_ART").text()) + " " + base::Trim(r.at("DESCRIZ").text()) +
                              " " + base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 0)) +
                              base::Trim(r.at("ORDINE").text()));
        table::closeAll();
        return out;
    }
    std::string headerOf(const std::string& num, const std::vector<std::string>& fields) {
        std::string out;
        for (const Row& r : rowsOf("Q_FATTUR", [&] {
                 std::vector<std::string> f = fields;
                 f.push_back("NUM_FAT");
                 return f;
             }())) {
            if (r.at("NUM_FAT").text() != num) continue;
            for (const auto& f : fields) {
                const Value& v = r.at(f);
                out += (out.empty() ? "" : "|") + (v.isNumber() ? base::Alltrim(base::Str(v.number(), 12, 2))
                                                   : v.isDate() ? v.date().dtos()
                                                                : base::Trim(v.text()));
            }
        }
        table::closeAll();
        return out;
    }
    // Transport documents of CLI1 in March 2017 and the invoice 2026/000007 as
    // it stands: rows, due rows of its own and of an accompanying invoice of
    // the same key, a link, a stock movement, a journal entry.
    // The first document in `firstCurrency`, the others in euro.
    void replacedInvoiceWorld(const char* firstCurrency = "EUR") {
        makeTable("Q_BOLLE",
                  {ddt("2017", "000005", Date::fromYmd(2017, 3, 10), {{"SPESETR", 5.5}, {"SPESE", "S"}}),
                   ddt("2016", "000090", Date::fromYmd(2016, 12, 28),
                       {{"SPESETR", 10.0}, {"CODICEST", "TRASP"}, {"COD_VAL", firstCurrency},
                        {"CAUSALE", "Conto visione"}}),
                   ddt("2017", "000006", Date::fromYmd(2017, 3, 31), {{"COD_VEN", "NF"}}),       // not invoiceable
                   ddt("2017", "000007", Date::fromYmd(2017, 3, 31), {{"COD_VEN", "ZZ"}}),       // unknown causal: taken
                   ddt("2017", "000008", Date::fromYmd(2017, 4, 1)),                               // after the period
                   ddt("2017", "000009", Date::fromYmd(2017, 3, 1), {{"TIPO", "F"}})});            // another party type
        makeTable("Q_RIBOLL", {ddtRow("2017", "000005", 1, "A", "X", 2), ddtRow("2017", "000005", 2, "A", "Y", 0),
                               ddtRow("2017", "000005", 3, "C", "", 0), ddtRow("2016", "000090", 1, "A", "Y", 1),
                               ddtRow("2017", "000006", 1, "C", "", 0), ddtRow("2017", "000007", 1, "A", "X", 1),
                               ddtRow("2017", "000008", 1, "C", "", 0), ddtRow("2017", "000009", 1, "C", "", 0)});
        // The invoice 2026/000007 as it stands: rows, due rows of its own and of an
        // accompanying invoice of the same key, a link, stock movements, a journal entry.
        makeTable("Q_FATTUR", {header("2026", "000007", {{"CODICE", "CLI1"}, {"MAGASN", "S"}, {"NMAG", "01"},
                                                         {"DAT_FAT", Date::fromYmd(2026, 1, 5)}, {"IMPORTO", 9.0}})});
        makeTable("Q_RIFATT", {line("2026", "000007", 1, {{"COD_ART", "X"}, {"QUANTIT", 9.0}, {"PREZZO", 1.0}})});
        makeTable("Q_FATACC", {{{"ANNOFAC", "2026"}, {"NUM_FAC", "000007"}, {"TIPO", "C"}, {"CODICE", "CLI1"}}});
        makeTable("Q_RIFFAC", {{{"ANNOFAC", "2026"}, {"NUM_FAC", "000007"}, {"ITEM", 1}, {"TIPOREG", "C"},
                                {"DESCRIZ", "nota"}}});
        makeTable("Q_SCARIG", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000007"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                                {"IMPO", 9.0}},
                               {{"ANNOFAT", "2026"}, {"NUM_FAT", "000007"}, {"ITEM", 1}, {"TIPODOC", "FC"}}});
        makeTable("Q_FATBOL", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000007"}, {"NUM_BOL", "000001"},
                                {"DAT_BOL", Date::fromYmd(2025, 12, 1)}}});
        makeTable("Q_IVA", {{{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"ANNOFAT", "2026"}, {"NDOCUME", "000007"}},
                            {{"ANN_IVA", "2026"}, {"NUM_IVA", "000002"}, {"ANNOFAT", "2026"}, {"NDOCUME", "000008"}}});
        makeTable("Q_MOVIVA", {{{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"ITEM", 1}, {"CODICE", "CLI1"}},
                               {{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"ITEM", 2}, {"CODICE", "RICAVI"}},
                               {{"ANN_IVA", "2026"}, {"NUM_IVA", "000002"}, {"ITEM", 1}, {"CODICE", "CLI1"}}});
        {
            documents::DocumentContext ctx = invoice("2026", "000007");
            openInvoice("2026", "000007");
            answerOk();  // the stock of X goes negative
            ASSERT_TRUE(documents::postDocumentStock(sales::invoiceProfile(), ctx));
            table::closeAll();
        }
        ASSERT_EQ(rowsOf("Q_MOVMAG", {"NUM_BOL"}).size(), 1u);
        table::closeAll();
    }
    const sales::PartyDocuments party{"C", "CLI1", Date::fromYmd(2016, 12, 1), Date::fromYmd(2017, 3, 31)};
};

TEST_F(Pr45ImportTest, OneDocumentMergesOrIntroducesItsRows) {
    const Date d = Date::fromYmd(2026, 12, 5);
    makeTable("Q_BOLLE", {ddt("2026", "000001", d), ddt("2026", "000002", d, {{"COD_AGE", "AG9"}})});
    makeTable("Q_RIBOLL", {ddtRow("2026", "000001", 1, "A", "X", 2), ddtRow("2026", "000001", 2, "C", "", 0),
                           ddtRow("2026", "000001", 3, "A", "X", 3), ddtRow("2026", "000002", 1, "A", "X", 4),
                           ddtRow("2026", "000002", 2, "C", "", 0), ddtRow("2026", "000002", 3, "A", "Y", 1)});
    // Merged: one row of X with 5, the comment row copied.
    EXPECT_EQ(sales::importDocument(into("000007", true), "2026", "000001"), sales::ImportOutcome::Done);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 A X Riga 1 5", "2 C  Riga 2 0"}));
    EXPECT_EQ(headerOf("000007", {"DAT_FAT", "TIPO", "CODICE", "RAG_SOC", "COD_PAG", "BANAPPO", "ANNOORD", "ORDINE",
                                  "DATAOR", "COD_VEN", "COD_VAL", "TRASPOR", "COD_AGE", "MAGASN", "ESE", "ESE1",
                                  "SPESEBA", "IMPORTO"}),
              "20261219|C|CLI1|Rossi Mario Spa|B1|Banca Uno|2026|000003|20261102|VE|EUR|Vendita|AG1|N|S|"
              "Esente art. 8|0.00|0.00");
    // Not merged, into the existing invoice: its header stays, the comment row first, comments not copied.
    EXPECT_EQ(sales::importDocument(into("000007", false, false), "2026", "000002"), sales::ImportOutcome::Done);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 A X Riga 1 5", "2 C  Riga 2 0",
                                                "3 C ------------- DDT N.000002 Del 05-12-2026 0", "4 A X Riga 1 4",
                                                "5 A Y Riga 3 1"}));
    EXPECT_EQ(headerOf("000007", {"COD_AGE"}), "AG1");
    EXPECT_EQ(links(), (std::vector<std::string>{"000007 000001 20261205", "000007 000002 20261205"}));
    // A document on an invoice already is not taken again; a missing one writes nothing.
    answerOk();
    EXPECT_EQ(sales::importDocument(into("000008", true), "2026", "000001"), sales::ImportOutcome::Invoiced);
    EXPECT_EQ(hl.messageBoxes().back().text, "Bolla gia' fatturata.");
    EXPECT_EQ(sales::importDocument(into("000008", true), "2026", "000099"), sales::ImportOutcome::NotFound);
    EXPECT_EQ(headerOf("000008", {"CODICE"}), "");
    EXPECT_EQ(recordCount("Q_MOVMAG"), 0u);
}

// Merged rows bill what the document did: two rows of one article become one
// only when every figure of their amount is equal; otherwise both are copied.
TEST_F(Pr45ImportTest, MergedRowsKeepTheDocumentsAmounts) {
    // The amount of every row of `table`, summed by VAT code.
    const auto amounts = [&](const char* table) {
        std::map<std::string, double> out;
        for (const Row& r : rowsOf(table, {"QUANTIT", "PREZZO", "SCONTO", "SCONTO1", "SCONTO2", "CAMBIO", "COD_IVA"})) {
            documents::TotalsRow t;
            t.quantit = r.at("QUANTIT").number();
            t.prezzo = r.at("PREZZO").number();
            t.sconto = r.at("SCONTO").number();
            t.sconto1 = r.at("SCONTO1").number();
            t.sconto2 = r.at("SCONTO2").number();
            t.cambio = r.at("CAMBIO").number();
            t.cod_iva = r.at("COD_IVA").text();
            out[t.cod_iva] += documents::rowAmount(documents::kDocumentAmounts, t);
        }
        table::closeAll();
        return out;
    };
    struct Case {
        const char* name;
        Row second;  // what the second row has of its own
        std::size_t invoiceRows;
    };
    const Case cases[] = {
        {"equal", {}, 1},
        {"price", {{"PREZZO", 12.0}}, 2},
        {"first discount", {{"SCONTO", 3.0}}, 2},
        {"second discount", {{"SCONTO1", 2.0}}, 2},
        {"third discount", {{"SCONTO2", 1.0}}, 2},
        {"VAT code", {{"COD_IVA", "10 "}}, 2},
        {"rate", {{"CAMBIO", 1.1}}, 2},
        {"unit", {{"UNIMIS", "KG"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable("Q_BOLLE", {ddt("2026", "000001", Date::fromYmd(2026, 12, 5))});
        Row first = ddtRow("2026", "000001", 1, "A", "X", 2), second = ddtRow("2026", "000001", 2, "A", "X", 1);
        first["SCONTO"] = 10.0;
        second["SCONTO"] = 10.0;
        for (const auto& [k, v] : c.second) second[k] = v;
        makeTable("Q_RIBOLL", {first, second});
        makeTable("Q_FATTUR");
        makeTable("Q_RIFATT");
        makeTable("Q_FATBOL");
        const auto billed = amounts("Q_RIBOLL");
        ASSERT_EQ(sales::importDocument(into("000007", true), "2026", "000001"), sales::ImportOutcome::Done);
        EXPECT_EQ(rows().size(), c.invoiceRows);
        EXPECT_EQ(amounts("Q_RIFATT"), billed);
    }
}

TEST_F(Pr45ImportTest, TheRowLimitStopsTheImport) {
    makeTable("Q_BOLLE", {ddt("2026", "000001", Date::fromYmd(2026, 12, 5))});
    makeTable("Q_RIBOLL", {ddtRow("2026", "000001", 1, "A", "A1", 1), ddtRow("2026", "000001", 2, "A", "A2", 1),
                           ddtRow("2026", "000001", 3, "A", "A3", 1)});
    makeTable("Q_FATTUR", {header("2026", "000007", {{"CODICE", "CLI1"}})});
    makeTable("Q_RIFATT", {line("2026", "000007", 996, {{"COD_ART", "Z"}})});
    answerOk();
    EXPECT_EQ(sales::importDocument(into("000007", true), "2026", "000001"), sales::ImportOutcome::RowLimit);
    EXPECT_EQ(rows(), (std::vector<std::string>{"996 A Z  0", "997 A A1 Riga 1 1", "998 A A2 Riga 2 1"}));
    EXPECT_EQ(hl.messageBoxes().back().title, "Fatturazione da Bolle");
    EXPECT_EQ(links().size(), 1u);
}

TEST_F(Pr45ImportTest, APartysDocumentsReplaceTheInvoiceOfTheKey) {
    replacedInvoiceWorld();
    EXPECT_EQ(sales::importPartyDocuments(into("000007", false), party), sales::ImportOutcome::Done);
    // Key order: 2016/000090 first, its header; comment rows per document; the
    // zero-quantity article left out, the comment row copied.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 C ------------- DDT N.000090 Del 28-12-2016 0", "2 A Y Riga 1 1",
                                                "3 C ------------- DDT N.000005 Del 10-03-2017 0", "4 A X Riga 1 2",
                                                "5 C  Riga 3 0", "6 C ------------- DDT N.000007 Del 31-03-2017 0",
                                                "7 A X Riga 1 1"}));
    EXPECT_EQ(headerOf("000007", {"DAT_FAT", "CODICE", "ANNOORD", "COD_VAL", "TRASPOR", "COD_AGE", "MAGASN", "SPESE",
                                  "SPESEBA", "SPESETR", "CODICEST", "NMAG"}),
              "20261219|CLI1||EUR|Conto visione|AG1|N|N|2.00|15.50|TRASP|");
    // By their key: the transport document numbers.
    EXPECT_EQ(links(), (std::vector<std::string>{"000007 000005 20170310", "000007 000007 20170331",
                                                 "000007 000090 20161228"}));
    // Nothing is left of the replaced invoice but the accompanying invoice's due row.
    EXPECT_EQ(schedule("FT").size(), 0u);
    EXPECT_EQ(schedule("FC").size(), 1u);
    EXPECT_EQ(rowsOf("Q_MOVMAG", {"NUM_BOL"}).size(), 0u);
    table::closeAll();
    EXPECT_EQ(rowsOf("Q_IVA", {"NUM_IVA"}).size(), 1u);
    table::closeAll();
    EXPECT_EQ(rowsOf("Q_MOVIVA", {"NUM_IVA"}).size(), 1u);
    table::closeAll();
    EXPECT_EQ(recordCount("Q_FATTUR"), 2u);  // the old header deleted, the new one appended

    // The same documents are not taken again, by another number either: only
    // the one of a causal that may not be invoiced is left.
    EXPECT_EQ(sales::importPartyDocuments(into("000009", true), party), sales::ImportOutcome::NoneInvoiceable);
    EXPECT_EQ(headerOf("000009", {"CODICE"}), "");
}

// The invoice is in its first document's currency: the party's documents in
// another are left out, not mixed in at the wrong rate, and the clerk is told
// which; their charges are not summed and they stay to be invoiced.
TEST_F(Pr45ImportTest, APartysDocumentsInAnotherCurrencyThanTheFirstAreLeftOutAndTold) {
    replacedInvoiceWorld("USD");
    answerOk();
    EXPECT_EQ(sales::importPartyDocuments(into("000007", false), party), sales::ImportOutcome::Done);
    EXPECT_EQ(base::Strtran(hl.messageBoxes().back().text, "\r\n", ";"),
              "Bolla N.000005 Del 10-03-2017 in EUR:;la fattura e' in USD.;La bolla non e' stata fatturata.;"
              "Bolla N.000007 Del 31-03-2017 in EUR:;la fattura e' in USD.;La bolla non e' stata fatturata.");
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 C ------------- DDT N.000090 Del 28-12-2016 0", "2 A Y Riga 1 1"}));
    EXPECT_EQ(headerOf("000007", {"COD_VAL", "SPESETR"}), "USD|10.00");
    EXPECT_EQ(links(), std::vector<std::string>{"000007 000090 20161228"});
}

// A read-only user adds nothing to an invoice, by one document or a party's.
TEST_F(Pr45ImportTest, AReadOnlyUserImportsNothing) {
    replacedInvoiceWorld();
    const auto before = rows();
    setPublic("sys_liv", 3);
    answerOk(2);
    EXPECT_EQ(sales::importPartyDocuments(into("000007", false), party), sales::ImportOutcome::Stopped);
    EXPECT_EQ(sales::importDocument(into("000007", false), "2017", "000005"), sales::ImportOutcome::Stopped);
    table::closeAll();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(links(), (std::vector<std::string>{"000007 000001 20251201"}));
    EXPECT_NE(hl.messageBoxes().back().text.find("solo diritti di consultazione"), std::string::npos);
}

// A record of the invoice to replace held by another workstation: the import
// stops before it deletes anything, and says so.
TEST_F(Pr45ImportTest, AnyRecordOfTheReplacedInvoiceHeldElsewhereStopsTheImportWithNothingChanged) {
    // A record of the invoice's own in each table, by its key on tag 1 (the
    // journal entry 2026/000001 is the invoice's; the due row of kind FT).
    const std::map<std::string, std::string> keyOf{{"Q_FATTUR", "2026000007"}, {"Q_RIFATT", "2026000007"},
                                                   {"Q_SCARIG", "2026000007"}, {"Q_FATBOL", "2026000007"},
                                                   {"Q_MOVMAG", ""},           {"Q_IVA", "2026000001"},
                                                   {"Q_MOVIVA", "2026000001"}};
    const auto heldRecord = [&](const std::string& t) {
        std::uint32_t rec = 0;
        table::closeAll();
        if (table::use(t) != table::OpenResult::Ok) return rec;
        table::eachOfKey(*table::current(), 1, Value(keyOf.at(t)), [&](table::WorkArea& w) {
            if (t == "Q_SCARIG" && w.fieldGet("TIPODOC").text() != "FT") return true;
            rec = w.recNo();
            return false;
        });
        table::closeAll();
        return rec;
    };
    for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_SCARIG", "Q_FATBOL", "Q_MOVMAG", "Q_IVA", "Q_MOVIVA"}) {
        SCOPED_TRACE(t);
        replacedInvoiceWorld();
        const auto rowsBefore = rows();
        const std::size_t dues = schedule("FT").size(), entryRows = rowsOf("Q_MOVIVA", {}).size();
        table::closeAll();
        const std::uint32_t held = heldRecord(t);
        ASSERT_NE(held, 0u);
        {
            testsupport::LockHolder other(t, held);
            ASSERT_TRUE(other.locked());
            keys({event::K_ESC});
            answerOk(2);  // the lock given up; the import stopped
            EXPECT_EQ(sales::importPartyDocuments(into("000007", false), party), sales::ImportOutcome::Stopped);
            table::closeAll();
        }
        EXPECT_EQ(rows(), rowsBefore);
        EXPECT_EQ(schedule("FT").size(), dues);
        EXPECT_EQ(rowsOf("Q_MOVMAG", {"NUM_BOL"}).size(), 1u);
        EXPECT_EQ(rowsOf("Q_MOVIVA", {}).size(), entryRows);
        EXPECT_EQ(links(), (std::vector<std::string>{"000007 000001 20251201"}));
        table::closeAll();
        EXPECT_NE(hl.messageBoxes().back().text.find("NON e' stata sostituita"), std::string::npos);
    }
}

// The invoice to replace has a due row paid: it stays whole, the import
// stops, and the clerk is told which row stands.
TEST_F(Pr45ImportTest, AReplacedInvoiceWithAPaidDueRowStaysAndTheImportStops) {
    replacedInvoiceWorld();
    const auto rowsBefore = rows();
    table::closeAll();
    ASSERT_EQ(table::use("Q_SCARIG"), table::OpenResult::Ok);
    bool marked = false;
    table::eachOfKey(*table::current(), 1, Value(std::string("2026000007")), [&](table::WorkArea& w) {
        if (w.fieldGet("TIPODOC").text() != "FT") return true;
        marked = w.rlock();
        w.fieldPut("PAGATO", Value(std::string("S")));
        w.unlock(w.recNo());
        return false;
    });
    table::closeAll();
    ASSERT_TRUE(marked);
    // Its one due row paid: the invoice paid, as the payment marks it.
    ASSERT_EQ(table::use("Q_FATTUR"), table::OpenResult::Ok);
    table::current()->goTo(1);
    ASSERT_TRUE(table::current()->rlock());
    table::current()->fieldPut("PAGATO", Value(std::string("S")));
    table::closeAll();
    const std::size_t dues = schedule("FT").size();
    answerOk();
    EXPECT_EQ(sales::importPartyDocuments(into("000007", false), party), sales::ImportOutcome::Stopped);
    table::closeAll();
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(schedule("FT").size(), dues);
    EXPECT_EQ(links(), (std::vector<std::string>{"000007 000001 20251201"}));
    table::closeAll();
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().title, "Scadenziario");
    EXPECT_NE(hl.messageBoxes().back().text.find("pagata"), std::string::npos) << hl.messageBoxes().back().text;
}

// A customer with collection and transport charges: the invoice made from his
// transport documents, by each of the three ways (one document, the
// customer's documents, the automatic run), carries the charges' accounts
// as the invoice form's lookup copies them, a transport account typed on a
// document before the customer's, and posts an entry that balances with the
// charges on those accounts. With no transport account anywhere the posting
// is refused, says why, and writes nothing.
// Numbers restart each year: a customer's document 000003 of 2025 and the
// one of 2026 are two documents, each linked and each invoiced once, by
// every importer, however often it runs.
TEST_F(Pr45ImportTest, DocumentsOfOneNumberFromTwoYearsAreEachInvoicedOnceByEveryImporter) {
    enum class Way { OneDocument, Customer, Automatic };
    const Date older = Date::fromYmd(2025, 12, 20), newer = Date::fromYmd(2026, 1, 10);
    for (const Way way : {Way::OneDocument, Way::Customer, Way::Automatic}) {
        SCOPED_TRACE(static_cast<int>(way));
        makeTable("Q_BOLLE", {ddt("2025", "000003", older), ddt("2026", "000003", newer)});
        makeTable("Q_RIBOLL", {ddtRow("2025", "000003", 1, "A", "X", 2), ddtRow("2026", "000003", 1, "A", "Y", 5)});
        for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_FATBOL", "Q_IVA", "Q_MOVIVA", "Q_SCARIG"}) makeTable(t);
        table::closeAll();
        const sales::PartyDocuments both{"C", "CLI1", Date::fromYmd(2025, 12, 1), Date::fromYmd(2026, 1, 31)};
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            const char* number = run == 0 ? "000010" : "000011";
            switch (way) {
            case Way::OneDocument:
                if (run == 0) {
                    ASSERT_EQ(sales::importDocument(into(number, false), "2025", "000003"), sales::ImportOutcome::Done);
                    ASSERT_EQ(sales::importDocument(into(number, false), "2026", "000003"), sales::ImportOutcome::Done);
                } else {
                    for (const char* year : {"2025", "2026"}) {
                        answerOk();  // "Bolla gia' fatturata."
                        EXPECT_EQ(sales::importDocument(into(number, false), year, "000003"),
                                  sales::ImportOutcome::Invoiced);
                    }
                }
                break;
            case Way::Customer:
                EXPECT_EQ(sales::importPartyDocuments(into(number, false), both),
                          run == 0 ? sales::ImportOutcome::Done : sales::ImportOutcome::NotFound);
                break;
            case Way::Automatic:
                EXPECT_EQ(sales::runAutoInvoicing({both.data1, both.data2, Date::fromYmd(2026, 1, 31), "VE"},
                                                  [](const std::string&) {}),
                          run == 0 ? sales::AutoOutcome::Done : sales::AutoOutcome::NoDocument);
                break;
            }
            table::closeAll();
        }
        // One invoice, with both documents' rows and a link to each.
        std::set<std::string> invoices, links;
        for (const Row& r : rowsOf("Q_FATTUR", {"NUM_FAT"})) invoices.insert(r.at("NUM_FAT").text());
        table::closeAll();
        ASSERT_EQ(invoices.size(), 1u);
        const std::string number = *invoices.begin();
        for (const Row& r : rowsOf("Q_FATBOL", {"NUM_FAT", "NUM_BOL", "DAT_BOL"}))
            links.insert(r.at("NUM_FAT").text() + " " + r.at("NUM_BOL").text() + " " + r.at("DAT_BOL").date().dtos());
        table::closeAll();
        EXPECT_EQ(links, (std::set<std::string>{number + " 000003 20251220", number + " 000003 20260110"}));
        double quantity = 0;
        for (const Row& r : rowsOf("Q_RIFATT", {"NUM_FAT", "TIPOREG", "QUANTIT"}))
            if (r.at("TIPOREG").text() == "A") quantity += r.at("QUANTIT").number();
        table::closeAll();
        EXPECT_EQ(quantity, 7);
    }
}

TEST_F(Pr45ImportTest, AnInvoiceFromTransportDocumentsPostsItsChargesOnTheAccountOfTheDocumentOrOfTheCustomer) {
    enum class Way { OneDocument, Customer, Automatic };
    struct Case {
        const char* customerAccount;  // the customer's CODICEST
        const char* ddtAccount;       // each document's CODICEST
        const char* account;          // the invoice's, blank when it cannot post
    };
    const Case cases[] = {
        {"SPTRASP", "", "SPTRASP"},
        {"", "SPDDT", "SPDDT"},
        {"SPTRASP", "SPDDT", "SPDDT"},
        {"", "", ""},
    };
    const auto postedEntry = [&](const std::string& number) {
        openHeld(true, "2026", number);
        const accounting::Posting posted = accounting::pr41_pp2(invoice("2026", number));
        table::closeAll();
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVIVA", {"TIPO", "CODICE", "SEGNO", "IMPORTO"}))
            if (r.at("TIPO").text() == "P" && r.at("SEGNO").text() == "A")
                out.push_back(base::Trim(r.at("CODICE").text()) + " " +
                              base::Alltrim(base::Str(r.at("IMPORTO").number(), 12, 2)));
        table::closeAll();
        return std::make_pair(posted, out);
    };
    for (const Case& c : cases)
        for (const Way way : {Way::OneDocument, Way::Customer, Way::Automatic}) {
            const std::string label = std::string("customer '") + c.customerAccount + "' document '" + c.ddtAccount +
                                      "' way " + std::to_string(static_cast<int>(way));
            SCOPED_TRACE(label);
            const std::size_t told = hl.messageBoxes().size();
            makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"DES_CAU", "FATTURA VENDITA"}, {"CODICE", "IVAVEN"}}});
            makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"FATTUR", "S"}, {"CODICE", "RIC00"}}});
            makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "R3"},
                                    {"SPESE", "S"}, {"SPESEBA", 2.0}, {"CODICESB", "SPBANCA"}, {"SPESETR", 4.0},
                                    {"CODICEST", c.customerAccount}, {"COD_CCP", "BNK01"}, {"COD_IVA", "22 "},
                                    {"COD_IVA1", "22 "}}});
            // Two documents: their transport charges are summed on the
            // invoice of the customer's documents and of the automatic run.
            makeTable("Q_BOLLE", {ddt("2026", "000001", Date::fromYmd(2026, 12, 5),
                                      {{"SPESETR", 5.0}, {"CODICEST", c.ddtAccount}}),
                                  ddt("2026", "000002", Date::fromYmd(2026, 12, 6),
                                      {{"SPESETR", 1.5}, {"CODICEST", c.ddtAccount}})});
            makeTable("Q_RIBOLL", {ddtRow("2026", "000001", 1, "A", "X", 3), ddtRow("2026", "000002", 1, "A", "Y", 1)});
            for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_FATBOL", "Q_IVA", "Q_MOVIVA", "Q_SCARIG"}) makeTable(t);
            table::closeAll();
            std::string number = "000007";
            double transport = 6.5, goods = 40;
            switch (way) {
            case Way::OneDocument:
                // One document into a new invoice: the customer's collection
                // charges, the document's transport (not the customer's 4.00).
                ASSERT_EQ(sales::importDocument(into("000007", false), "2026", "000001"), sales::ImportOutcome::Done);
                transport = 5;
                goods = 30;
                break;
            case Way::Customer:
                ASSERT_EQ(sales::importPartyDocuments(into("000007", false), {"C", "CLI1", Date::fromYmd(2026, 12, 1),
                                                                               Date::fromYmd(2026, 12, 31)}),
                          sales::ImportOutcome::Done);
                break;
            case Way::Automatic: {
                ASSERT_EQ(sales::runAutoInvoicing({Date::fromYmd(2026, 12, 1), Date::fromYmd(2026, 12, 31),
                                                   Date::fromYmd(2026, 12, 19), "VE"},
                                                  [](const std::string&) {}),
                          sales::AutoOutcome::Done);
                table::closeAll();
                const auto made = rowsOf("Q_FATTUR", {"NUM_FAT"});
                ASSERT_EQ(made.size(), 1u);
                number = made[0].at("NUM_FAT").text();
                table::closeAll();
                break;
            }
            }
            table::closeAll();
            EXPECT_EQ(headerOf(number, {"SPESE", "SPESEBA", "CODICESB", "SPESETR", "CODICEST"}),
                      std::string("S|2.00|SPBANCA|") + base::Alltrim(base::Str(transport, 12, 2)) + "|" + c.account);
            EXPECT_EQ(hl.messageBoxes().size(), told);
            if (!*c.account) answerOk();
            const auto [posted, credits] = postedEntry(number);
            if (*c.account) {
                // Three instalments of 2.00, the transport, the goods, and
                // 22 % of all three.
                const double vat = base::Round((6 + transport + goods) * 0.22, 2);
                EXPECT_EQ(posted, accounting::Posting::Done);
                EXPECT_EQ(credits, (std::vector<std::string>{
                                       "SPBANCA 6.00", std::string(c.account) + " " + base::Alltrim(base::Str(transport, 12, 2)),
                                       "RIC00 " + base::Alltrim(base::Str(goods, 12, 2)),
                                       "IVAVEN " + base::Alltrim(base::Str(vat, 12, 2))}));
                EXPECT_EQ(hl.messageBoxes().size(), told);
            } else {
                EXPECT_EQ(posted, accounting::Posting::Unposted);
                EXPECT_TRUE(credits.empty());
                ASSERT_EQ(hl.messageBoxes().size(), told + 1);
                EXPECT_EQ(hl.messageBoxes().back().text,
                          "Fattura 2026/" + number + " non contabilizzata.\r\nLe spese di trasporto non hanno un conto.");
            }
        }
}

} // namespace

// An import into a new invoice killed at any write, from the invoice's
// header to its last row: the save's record comes before the header's number,
// so the next start never keeps a numbered invoice without rows: one cut
// before its last row is taken away with what it had (the transport document
// can be invoiced again), one with every row is finished.
TEST_F(Pr45ImportTest, AnImportKilledAtAnyWriteLeavesNoNumberedInvoiceWithoutRows) {
    testsupport::leavesBrokenBooks("the DDT is given without the movements its save made", "DDT 2026000001: riga ");
    const Date d = Date::fromYmd(2026, 12, 5);
    makeTable("Q_BOLLE", {ddt("2026", "000001", d)});
    makeTable("Q_RIBOLL", {ddtRow("2026", "000001", 1, "A", "X", 2), ddtRow("2026", "000001", 2, "A", "Y", 3)});
    table::closeAll();
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
    int killed = 0;
    for (long n = 1; n < 200; ++n) {
        SCOPED_TRACE("killed at step " + std::to_string(n));
        fresh.restore();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            fs.arm(n);
            documents::SaveIntent intent;
            sales::importDocument(into("000007", true), "2026", "000001", &intent);
            intent.keep();  // the invoice's screen would follow: killed before it
        });
        if (!died) break;
        ++killed;
        ASSERT_TRUE(testsupport::rebuildDamagedIndexes(std::filesystem::current_path()));
        for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);
        documents::recoverInterruptedSaves();
        table::closeAll();
        const std::size_t headers = rowsOf("Q_FATTUR", {"NUM_FAT"}).size(), lines = rows().size();
        // Gone with its link, or (every row in: the import done) whole.
        EXPECT_TRUE((headers == 0 && lines == 0) || (headers == 1 && lines == 2)) << headers << " headers, " << lines << " rows";
        EXPECT_EQ(rowsOf("Q_FATBOL", {"NUM_BOL"}).size(), headers);
        testsupport::expectBooksAgreeAfter("the next start");
        table::closeAll();
    }
    EXPECT_GT(killed, 5);
    testsupport::leavesBrokenBooks("the last import's record is left for the invoice's screen, not run here",
                                   "salvataggio interrotto: QSAVE_");
    testsupport::documentLeftOnScreen("fattura", "2026000007");
}
