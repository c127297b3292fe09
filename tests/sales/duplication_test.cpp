// Duplication of invoices, accompanying invoices and receipts (pr41_clonaz,
// pr46_clonaz, pr49_clonaz): the source picked from the kind's list by keys,
// the question answered, and the copy's header and rows checked field by
// field against the source.
#include <gtest/gtest.h>

#include "documents/documents_fixture.hpp"
#include "support/books_check.hpp"
#include "documents/duplication.hpp"
#include "platform/base/numbers.hpp"
#include "platform/table/key_walk.hpp"
#include "sales/pr41.hpp"
#include "sales/pr46.hpp"
#include "sales/pr49.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"

using base::Date;
using base::Value;
using documents::DocumentContext;
using documents::DocumentProfile;
using namespace event;
using window::Answer;

// The tests share one order: build the header, row and Q_SCARIG tables, call newDocument(), queue
// keys and an answer, run the duplication, then compare snapshots taken by records(). The copy
// goes into the header that newDocument() left open, so that call has to come after its header
// table exists.
class DuplicationTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Q_FATBOL has to exist before the invoice test, which adds to it with appendRows and
        // never makes it itself.
        for (const char* t : {"Q_RICEVU", "Q_RIRICE", "Q_FATBOL"}) makeTable(t);
    }

    // Every field of every record of `table`, in the order of its first tag.
    std::vector<base::Array> records(const std::string& table) {
        std::vector<base::Array> out;
        ui::GSelect(table);
        table::WorkArea& w = *table::current();
        // The walk below moves the record pointer, so the position is kept and put back, leaving
        // the open document current. The selected area is not put back: after the call, `table` is
        // the current one.
        const std::uint32_t rec = w.recNo();
        // In key order: where the file holds them is the workstations' business.
        table::eachOfKey(w, 1, Value(std::string()), [&out](table::WorkArea&) {
            out.push_back(ui::SaveRecord().array());
            return true;
        });
        w.goTo(rec);
        return out;
    }
    // Field positions count from 1 and the saved arrays from 0. The comparison loops make the same
    // shift, pairing field(i) with element i - 1.
    static int pos(const table::WorkArea& w, const char* f) { return w.fieldPos(f) - 1; }

    // The new document 2027/000004 just appended by its screen (the header's
    // creation defaults written), current and locked; the test ends with it
    // still open.
    DocumentContext newDocument(const DocumentProfile& p) {
        // All three kinds are set up whichever profile is passed; the key is the year and number
        // run together, "2027" + "000004".
        for (const char* kind : {"fattura", "fattura accompagnatoria", "ricevuta"})
            testsupport::documentLeftOnScreen(kind, "2027000004");
        // The header carries only its key, type and date, so whatever else turns up in it later
        // came from the duplication. Its date, 8 January, differs from the 9 January that the
        // tests put in sys_data.
        appendRows(p.header, {{{p.yearField, "2027"}, {p.numberField, "000004"}, {"TIPO", "C"},
                               {p.dateField, Date::fromYmd(2027, 1, 8)}}});
        // The record must have been appended first: this holds it by the key just written.
        holdDocument(p, "2027", "000004");
        return contextOf(p, "2027", "000004");
    }
};

TEST_F(DuplicationTest, AnInvoiceCopyHasEveryFieldButItsKeyDateSourceStampAndWhatItMustEarnItself) {
    const DocumentProfile& p = sales::invoiceProfile();
    // Three different dates are in play: 30 December on the source, 8 January on the new header
    // and 9 January here. Finding the 9th on the copy therefore shows that the date was taken from
    // sys_data.
    setPublic("sys_data", Date::fromYmd(2027, 1, 9));
    // Two invoices of 2026 and the source, 2027/000001: paid, sent to a public
    // body, fulfilled from an order, with three rows numbered 1, 3, 7.
    makeTable("Q_FATTUR",
              {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000040"}},
               {{"ANNOFAT", "2027"}, {"NUM_FAT", "000001"}, {"DAT_FAT", Date::fromYmd(2026, 12, 30)}, {"TIPO", "C"},
                {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}, {"COD_PAG", "R30"}, {"BANAPPO", "Banca Uno"},
                {"ORD_OP", "ORDINE    "}, {"ANNOORD", "2027"}, {"ORDINE", "000012"},
                {"DATAOR", Date::fromYmd(2026, 12, 1)}, {"TRASPOR", "Vendita"}, {"COD_AGE", "A1"}, {"ESE", "S"},
                {"ESE1", "Art. 8"}, {"COD_VEN", "VE"}, {"MAGASN", "S"}, {"NMAG", "02"}, {"IMPORTO", 24.50},
                {"IVA", 0}, {"COD_VAL", "EUR"}, {"COD_CCP", "B1"}, {"PAGATO", "S"}, {"SPESE", "S"},
                {"SPESEBA", 2}, {"SPESETR", 5}, {"CODICESB", "0501"}, {"CODICEST", "0502"}, {"RITEPERC", 20},
                {"CONTRPERC", 4}, {"ANTICSN", "S"}, {"ANTICIPO", 50}, {"TIMESTAMP", "2026123010:00:00"},
                {"PA_NUM", "00012"}}});
    // `more` is taken by value, so each call completes its own map with the source's key and the
    // item number before handing it back.
    auto row = [](int item, Row more) {
        more["ANNOFAT"] = "2027";
        more["NUM_FAT"] = "000001";
        more["ITEM"] = item;
        return more;
    };
    // The amounts agree with each other: 4 x 2.50 less 5% is 9.50, plus 10 makes 19.50, and
    // SPESETR 5 brings it to the header's 24.50. Taking off 20% of 19.50, which is 3.90, leaves
    // the 20.60 of the due row.
    makeTable("Q_RIFATT",
              {row(1, {{"TIPOREG", "C"}, {"DESCRIZ", "Ordine 2027/000012"}}),
               row(3, {{"TIPOREG", "A"}, {"COD_ART", "ART1"}, {"DESCRIZ", "Vite"}, {"QUANTIT", 4}, {"PREZZO", 2.5},
                       {"COD_IVA", "22"}, {"SCONTO", 5}, {"CODICEC", "0801"}, {"GIACON", "S"}, {"ANNOORD", "2027"},
                       {"ORDINE", "000012"}, {"N_SERIE", "SN1"}, {"CAMBIO", 1}, {"NOTE03", "nota"}}),
               row(7, {{"TIPOREG", "A"}, {"COD_ART", "ART2"}, {"QUANTIT", 1}, {"PREZZO", 10}}),
               {{"ANNOFAT", "2026"}, {"NUM_FAT", "000040"}, {"ITEM", 1}, {"COD_ART", "ALTRA"}}});
    appendRows("Q_FATBOL", {{{"ANNOFAT", "2027"}, {"NUM_FAT", "000001"}, {"NUM_BOL", "000003"}}});
    // The source's due row, paid: its amount less the withholding.
    makeTable("Q_SCARIG", {{{"TIPODOC", "FT"}, {"ANNOFAT", "2027"}, {"NUM_FAT", "000001"}, {"ITEM", 1},
                            {"CODICE", "CLI1"}, {"IMPO", 20.60}, {"PAGATO", "S"}}});
    DocumentContext ctx = newDocument(p);
    // Ten characters, padded with blanks. The copy's ORD_OP is expected to hold this value and not
    // the source's "ORDINE    ".
    ctx.ord_op = "FATTURA   ";
    // The list opens at the first invoice of 2027: the source; Enter picks it.
    hl.script(K_ENTER);
    // Keys and answer are queued beforehand because the call below runs the list and the question
    // to their end before it returns.
    hl.answer(Answer::Yes);
    EXPECT_TRUE(sales::pr41_clonaz(ctx));

    // An ASSERT, since the next lines index element 0 and must not run on an empty list.
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Duplica Fattura");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Vuoi duplicare la fattura n. 2027/000001?");
    // This and the next three checks look at the state the duplication left behind, so they stay
    // ahead of records(), which selects an area itself.
    EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
    EXPECT_EQ(table::current()->fieldGet("NUM_FAT").text(), "000004");
    EXPECT_EQ(table::current()->lockList().size(), 1u);  // the screen's lock, still held
    EXPECT_TRUE(table::area("Q_RIFATT")->lockList().empty());

    const auto headers = records("Q_FATTUR");
    // Still three: 2026/000040, the source 2027/000001 and the open 2027/000004. The duplication
    // fills the open header and adds none. Key order fixes the indexes, 1 for the source and 2 for
    // the copy.
    ASSERT_EQ(headers.size(), 3u);
    const base::Array& source = headers[1];
    const base::Array& copy = headers[2];
    table::WorkArea& h = *table::area("Q_FATTUR");
    // Only the fields that may differ from the source are listed; the loop holds the rest to the
    // source's value. ANNOORD is expected blank while ORDINE is not listed, so the copy must still
    // carry "000012". Blank values are written at full field width.
    const std::map<std::string, Value> changed{
        {"ANNOFAT", Value(std::string("2027"))},    {"NUM_FAT", Value(std::string("000004"))},
        {"DAT_FAT", Value(Date::fromYmd(2027, 1, 9))}, {"ORD_OP", Value(std::string("FATTURA   "))},
        {"PAGATO", Value(std::string(" "))},        {"IMPORTO", Value(0.0)},
        {"IVA", Value(0.0)},                        {"PA_NUM", Value(std::string(5, ' '))},
        {"ANNOORD", Value(std::string(4, ' '))}};
    for (int i = 1; i <= h.fieldCount(); ++i) {
        const std::string name = h.field(i).name;
        // The stamp depends on the moment of the run, so it cannot be compared with a fixed value;
        // it is checked after the loop.
        if (name == "TIMESTAMP") continue;
        const auto it = changed.find(name);
        EXPECT_EQ(copy[i - 1], it == changed.end() ? source[i - 1] : it->second) << name;
    }
    const std::string stamp = copy[pos(h, "TIMESTAMP")].text();
    // The first eight characters are the date as yyyymmdd, as in the source's "20261230" followed
    // by "10:00:00". They are compared with Date::today(), not with sys_data.
    EXPECT_EQ(stamp.substr(0, 8), base::Date::today().dtos());
    EXPECT_NE(stamp, source[pos(h, "TIMESTAMP")].text());

    // The rows: the same numbers and fields under the new key; the other
    // invoice's row and the transport-document link are not copied.
    const auto rows = records("Q_RIFATT");
    // One row of 2026/000040, three of the source and three copies. In key order the source's rows
    // are at 1 to 3 and the copies at 4 to 6, hence the offsets 1 + k and 4 + k.
    ASSERT_EQ(rows.size(), 7u);
    table::WorkArea& r = *table::area("Q_RIFATT");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // ITEM is compared like the other fields, so rows renumbered 1, 2, 3 instead of 1, 3, 7
        // would fail. ANNOORD, blanked in the header, must stay "2027" in the rows.
        for (int i = 1; i <= r.fieldCount(); ++i) {
            const std::string name = r.field(i).name;
            if (name == "NUM_FAT") EXPECT_EQ(rows[4 + k][i - 1], Value(std::string("000004")));
            else EXPECT_EQ(rows[4 + k][i - 1], rows[1 + k][i - 1]) << name;
        }
    }
    EXPECT_EQ(recordCount("Q_FATBOL"), 1u);
}

TEST_F(DuplicationTest, AnAccompanyingInvoiceCopyAndAReceiptCopy) {
    // One entry per kind, so both go through the same steps. The profile and the action are held
    // as function pointers, and the profile is fetched inside the loop.
    struct Kind {
        const DocumentProfile& (*profile)();
        bool (*clonaz)(const DocumentContext&);
        const char* ord_op;
        const char* title;
        const char* question;
    } kinds[] = {
        {sales::accompanyingProfile, sales::pr46_clonaz, "FATT. ACC.", "Duplica Fattura",
         "Vuoi duplicare la fattura n. 2026/000002?"},
        {sales::receiptProfile, sales::pr49_clonaz, "RICEVUTA  ", "Duplica Ricevuta",
         "Vuoi duplicare la Ricevuta n. 2026/000002?"},
    };
    setPublic("sys_data", Date::fromYmd(2027, 1, 9));
    for (const Kind& k : kinds) {
        const DocumentProfile& p = k.profile();
        SCOPED_TRACE(p.header);
        // Key and date fields are named through the profile, because one map serves both header
        // tables.
        Row source{{p.yearField, "2026"},  {p.numberField, "000002"}, {p.dateField, Date::fromYmd(2026, 5, 6)},
                   {"TIPO", "C"},          {"CODICE", "CLI1"},        {"RAG_SOC", "Rossi Srl"},
                   {"ORD_OP", "ORDINE    "}, {"ANNOORD", "2026"},     {"ORDINE", "000003"},
                   {"COD_PAG", "R30"},     {"ESE", "S"},              {"IMPORTO", 10},
                   {"IVA", 0},             {"COD_VEN", "VE"}};
        // These fields are set for this header only. SPESETR 5 on top of the row's 2 x 5 = 10
        // gives the 15 that replaces the common amount.
        if (p.header == "Q_FATACC") {
            source["DESTINA"] = "Magazzino";
            source["VETTORE"] = "Corriere";
            source["NCOLLI"] = 3;
            source["SPESETR"] = 5;
            source["IMPORTO"] = 15;
        }
        makeTable("Q_SCARIG", {{{"TIPODOC", "FC"}, {"ANNOFAT", "2026"}, {"NUM_FAT", "000002"}, {"ITEM", 1},
                                {"CODICE", "CLI1"}, {"IMPO", 15}}});
        makeTable(p.header,
                  {{{p.yearField, "2026"}, {p.numberField, "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"}}, source});
        makeTable(p.rows, {{{p.yearField, "2026"}, {p.numberField, "000001"}, {"ITEM", 1}, {"TIPOREG", "C"},
                            {"DESCRIZ", "nota"}},
                           {{p.yearField, "2026"}, {p.numberField, "000002"}, {"ITEM", 1}, {"TIPOREG", "A"},
                            {"COD_ART", "ART1"}, {"QUANTIT", 2}, {"PREZZO", 5}, {"ANNOORD", "2026"},
                            {"ORDINE", "000003"}, {"DES_AGG", "nota"}},
                           {{p.yearField, "2026"}, {p.numberField, "000002"}, {"ITEM", 2}, {"TIPOREG", "C"},
                            {"DESCRIZ", "fine"}}});
        DocumentContext ctx = newDocument(p);
        ctx.ord_op = k.ord_op;
        // The list opens at the first document of 2027, the new one; one up is the source.
        hl.script(K_UP);
        hl.script(K_ENTER);
        hl.answer(Answer::Yes);
        // Message boxes pile up from one pass to the next, so the check counts from here and reads
        // the last one.
        const std::size_t before = hl.messageBoxes().size();
        EXPECT_TRUE(k.clonaz(ctx));
        ASSERT_EQ(hl.messageBoxes().size(), before + 1);
        EXPECT_EQ(hl.messageBoxes().back().title, k.title);
        EXPECT_EQ(hl.messageBoxes().back().text, k.question);

        const auto headers = records(p.header);
        ASSERT_EQ(headers.size(), 3u);
        table::WorkArea& h = *table::area(p.header);
        // The source is of 2026 here, so the year has to change as well as the number. This loop
        // skips no field.
        const std::map<std::string, Value> changed{
            {p.yearField, Value(std::string("2027"))}, {p.numberField, Value(std::string("000004"))},
            {p.dateField, Value(Date::fromYmd(2027, 1, 9))}, {"ORD_OP", Value(std::string(k.ord_op))},
            {"IMPORTO", Value(0.0)},                   {"IVA", Value(0.0)},
            {"ANNOORD", Value(std::string(4, ' '))}};
        for (int i = 1; i <= h.fieldCount(); ++i) {
            const auto it = changed.find(h.field(i).name);
            EXPECT_EQ(headers[2][i - 1], it == changed.end() ? headers[1][i - 1] : it->second) << h.field(i).name;
        }
        // The first document's row, the source's two, their copies.
        const auto rows = records(p.rows);
        // One row of 2026/000001 at index 0, the source's two at 1 and 2, their copies at 3 and 4.
        ASSERT_EQ(rows.size(), 5u);
        table::WorkArea& r = *table::area(p.rows);
        for (int k2 = 0; k2 < 2; ++k2)
            for (int i = 1; i <= r.fieldCount(); ++i) {
                const std::string name = r.field(i).name;
                if (name == p.yearField) EXPECT_EQ(rows[3 + k2][i - 1], Value(std::string("2027")));
                else if (name == p.numberField) EXPECT_EQ(rows[3 + k2][i - 1], Value(std::string("000004")));
                else EXPECT_EQ(rows[3 + k2][i - 1], rows[1 + k2][i - 1]) << name;
            }
        // Closes the header that newDocument() left open and locked, so the next kind starts by
        // making its own tables.
        table::closeAll();
    }
}

// Pass 0 leaves the list with Esc, pass 1 picks the source and answers No. Both call
// duplicateDocument directly and must leave the open header and the rows as they were.
TEST_F(DuplicationTest, EscInTheListOrNoToTheQuestionCopiesNothing) {
    const DocumentProfile& p = sales::invoiceProfile();
    makeTable("Q_FATTUR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"CODICE", "CLI1"}, {"IMPORTO", 9}}});
    makeTable("Q_RIFATT", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"COD_ART", "ART1"},
                            {"QUANTIT", 1}, {"PREZZO", 9}}});
    makeTable("Q_SCARIG", {{{"TIPODOC", "FT"}, {"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1},
                            {"CODICE", "CLI1"}, {"IMPO", 9}}});
    for (int answer = 0; answer < 2; ++answer) {
        SCOPED_TRACE(answer);
        DocumentContext ctx = newDocument(p);
        ctx.ord_op = "FATTURA   ";
        // The new document sorts last, 2027 coming after 2026, so back() is its header as it stood
        // before the call.
        const base::Array before = records("Q_FATTUR").back();
        // Esc ends the pass before any question, so no answer is queued for it. The other pass
        // needs K_UP because the list opens on the new 2027 document, with the source one line
        // above.
        if (answer == 0) {
            hl.script(K_ESC);
        } else {
            hl.script(K_UP);
            hl.script(K_ENTER);
            hl.answer(Answer::No);
        }
        EXPECT_FALSE(documents::duplicateDocument(p, ctx));
        EXPECT_EQ(table::current()->fieldGet("NUM_FAT").text(), "000004");
        EXPECT_EQ(records("Q_FATTUR").back(), before);
        // The source's own row and nothing under 2027/000004.
        EXPECT_EQ(records("Q_RIFATT").size(), 1u);
        // Both ways out must also have closed every form they opened.
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        // newDocument() added 2027/000004 to this table, and the next pass adds it again, so the
        // table goes back to the source alone. Q_RIFATT needs no rebuilding: it was just found to
        // hold its single row.
        makeTable("Q_FATTUR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"CODICE", "CLI1"}, {"IMPORTO", 9}}});
    }
}
