// The import wizard (pr41_importaz, pr42_importaz, pr46_importaz,
// pr49_importaz) read through its three forms by keys in the event queue,
// over real order, quote and party tables: the rows it appends (comment rows
// and the closing row byte for byte), the header it fills, the work table it
// leaves behind (none), and every way it stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "documents/documents_fixture.hpp"
#include "support/books_check.hpp"
#include "documents/import_wizard.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "sales/pr41.hpp"
#include "sales/pr42.hpp"
#include "sales/pr46.hpp"
#include "sales/pr49.hpp"
#include "platform/table/table_lock.hpp"
#include "ui/form_stack.hpp"

using base::Date;
using base::Value;
using documents::DocumentContext;
using documents::DocumentProfile;
using namespace event;
using window::Answer;

// Fixture for the wizard tests. Typed keys, probes and message answers are all queued before the
// wizard is called. The call then runs its forms to the end, so a check on a form in progress has
// to sit inside a probe, and checks on the tables follow the call.
class ImportWizardTest : public DocumentTest {
protected:
    // The base set-up goes first, since the tables made here are built on what it prepares. The
    // records form one small world in which each one is there to be taken or left out by some
    // test, so changing a quantity, status or code here shifts the expected lists below.
    void SetUp() override {
        DocumentTest::SetUp();
        // The row and header tables of receipts and accompanying invoices start empty, so the row
        // counts in the tests are those of the import plus the rows given to newDocument.
        for (const char* t : {"Q_RICEVU", "Q_RIRICE", "Q_FATACC", "Q_RIFFAC"}) makeTable(t);
        // CLI1 has every field the header checks read, each with a value of its own, so a field
        // copied to the wrong place shows up. CLI2 has a name and nothing more.
        makeTable("Q_CLIENT",
                  {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}, {"COD_PAG", "R30"},
                    {"COD_VAL", "USD"}, {"COD_AGE", "A1"}, {"COD_CCP", "B1"}, {"BANCA", "Banca Uno"},
                    {"CODICEST", "0502"}, {"SPESETR", 5}, {"ESE", "S"}, {"ESE1", "Art. 8"}, {"DESTINA", "Magazzino"},
                    {"DESINDI", "Via Roma 1"}, {"DESLOCA", "Monza"}, {"DESPROV", "MB"}, {"COD_VET", "V1"},
                    {"VETTORE", "Corriere Rapido"}, {"RESA", "FRANCO"}},
                   {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"RAG_SOC", "Verdi Spa"}}});
        // One VAT code is on file. The quote's second row carries code 99, which is not here, and
        // that gives the receipt test its row without added VAT.
        makeTable("Q_TABE03", {{{"COD_IVA", "22"}, {"ALI_IVA", 22}}});
        // Orders of CLI1: 1 open (a row delivered, one partly), 2 delivered,
        // 3 open; of CLI2: 4; a supplier's with CLI1's code: 5.
        makeTable("Q_ORDINI", {order("000001", "C", "CLI1", " ", Date::fromYmd(2026, 3, 2)),
                               order("000002", "C", "CLI1", "E", Date::fromYmd(2026, 3, 5)),
                               order("000003", "C", "CLI1", " ", Date::fromYmd(2026, 4, 10)),
                               order("000004", "C", "CLI2", " ", Date::fromYmd(2026, 4, 11)),
                               order("000005", "F", "CLI1", " ", Date::fromYmd(2026, 4, 12))});
        // QTAORD is what is left to deliver and QUANTIT what was ordered: ART1 has 10 ordered and
        // 6 left, so 6 must be imported. Item 3 has nothing left and status E, so it must not be
        // listed. Item 2 is a comment row without quantities and must be listed all the same.
        makeTable("Q_RIORD",
                  {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"}, {"COD_ART", "ART1"},
                    {"DESCRIZ", "Vite 4x40"}, {"UNIMIS", "PZ"}, {"QUANTIT", 10}, {"QTAORD", 6}, {"STATUS", "I"},
                    {"PREZZO", 12.5}, {"COD_IVA", "22"}, {"SCONTO", 5}, {"SCONTO1", 2}, {"SCONTO2", 1},
                    {"DES_AGG", "nota uno"}, {"DESCRI2", "zincata"}},
                   {{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"ITEM", 2}, {"TIPOREG", "C"},
                    {"DESCRIZ", "consegna a marzo"}},
                   {{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"ITEM", 3}, {"TIPOREG", "A"}, {"COD_ART", "ART2"},
                    {"QUANTIT", 4}, {"QTAORD", 0}, {"STATUS", "E"}},
                   {{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"ITEM", 4}, {"TIPOREG", "A"}, {"COD_ART", "ART3"},
                    {"QUANTIT", 2}, {"QTAORD", 2}, {"STATUS", " "}, {"PREZZO", 3}},
                   {{"ANNOORD", "2026"}, {"ORDINE", "000003"}, {"ITEM", 1}, {"TIPOREG", "A"}, {"COD_ART", "ART4"},
                    {"QUANTIT", 3}, {"QTAORD", 3}, {"STATUS", " "}, {"PREZZO", 7}}});
        // Quotes of CLI1: 1 (two rows, notes), and of CLI2: 2.
        makeTable("Q_PREV", {{{"ANNOPRE", "2026"}, {"NUM_PRE", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                              {"RAG_SOC", "Rossi Srl"}, {"DAT_PRE", Date::fromYmd(2026, 2, 14)}},
                             {{"ANNOPRE", "2026"}, {"NUM_PRE", "000002"}, {"TIPO", "C"}, {"CODICE", "CLI2"}}});
        // The two rows differ in what the receipt makes of them: 10 at code 22 becomes 12.2, while
        // 2.5 at code 99 stays 2.5. NOTE01 and NOTE08 are both filled so that the copying of notes
        // is checked at either end of the numbering.
        makeTable("Q_RIPRE", {{{"ANNOPRE", "2026"}, {"NUM_PRE", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                               {"COD_ART", "ART5"}, {"DESCRIZ", "Tassello"}, {"QUANTIT", 8}, {"PREZZO", 10},
                               {"COD_IVA", "22"}, {"NOTE01", "prima nota"}, {"NOTE08", "ultima nota"}},
                              {{"ANNOPRE", "2026"}, {"NUM_PRE", "000001"}, {"ITEM", 2}, {"TIPOREG", "A"},
                               {"COD_ART", "ART6"}, {"QUANTIT", 1}, {"PREZZO", 2.5}, {"COD_IVA", "99"}}});
    }

    // A blank status means an open order and E a delivered one. The customer's name is the same on
    // every order, even on those of CLI2, so a selection has to go by TIPO and CODICE.
    static Row order(const char* num, const char* tipo, const char* codice, const char* status, Date d) {
        return {{"ANNOORD", "2026"}, {"ORDINE", num},          {"TIPO", tipo}, {"CODICE", codice},
                {"STATUS", status},  {"RAG_SOC", "Rossi Srl"}, {"DAT_ORD", d}};
    }

    // The new document 2026/000009 of kind p, appended and locked as its
    // screen leaves it before the import, with `rows` rows typed already.
    DocumentContext newDocument(const DocumentProfile& p, bool fromOrders, int rows = 0) {
        // All four kinds are named whatever p is, so no mapping from a profile to its kind is
        // needed here.
        for (const char* kind : {"fattura", "DDT", "fattura accompagnatoria", "ricevuta"})
            testsupport::documentLeftOnScreen(kind, "2026000009");
        // Typed rows take ITEM 1 to `rows`, and the import must number on from there: with two
        // typed rows the first imported one gets ITEM 3. With none, the list stays empty and
        // numbering starts at 1.
        std::vector<Row> lines;
        for (int i = 1; i <= rows; ++i)
            lines.push_back({{p.yearField, "2026"}, {p.numberField, "000009"}, {"ITEM", i}, {"TIPOREG", "A"},
                             {"COD_ART", "TYPED"}});
        appendRows(p.rows, lines);
        // The name is a marker that no customer has. A test sees by it whether the header was
        // overwritten or put back. ORD_OP is not set, so it reads as ten blanks until an import
        // succeeds.
        appendRows(p.header, {{{p.yearField, "2026"}, {p.numberField, "000009"}, {"TIPO", "C"},
                               {"RAG_SOC", "prima dell'importazione"}}});
        holdDocument(p, "2026", "000009");
        DocumentContext ctx = contextOf(p, "2026", "000009");
        // IsOrdine and ord_op must tell the same source. ord_op is ten characters wide, so the
        // word for orders is padded with four blanks, which show up again in one of the messages
        // tested below.
        ctx.IsOrdine = fromOrders;
        ctx.ord_op = fromOrders ? "ORDINE    " : "PREV./PROF";
        // A rate other than 1 makes two things visible: that it reaches the CAMBIO field of the
        // rows, and that it does not alter the prices, since 12.5 stays 12.5.
        ctx.cambio = 1.25;
        return ctx;
    }

    // The customer typed in step 1 and confirmed.
    void customer(const std::string& code) {
        // The code goes in first and the confirming key after it, as both wait in the queue in the
        // order given here.
        type(code);
        hl.script(K_PGDN);
    }
    // The "ok" button of the form being read.
    void ok() {
        // The key is posted from within a probe, so it enters the event queue while the wizard is
        // already running and not beforehand.
        probe([] { PostAppEvent(K_PGDN); });
    }
    // The work table as "mark year number" lines, as the browse shows it.
    std::vector<std::string> workList() {
        // An empty list stands both for no work table open and for one without records, so a test
        // that must tell them apart looks up the area itself.
        std::vector<std::string> out;
        table::WorkArea* w = table::area(documents::importWorkTable());
        if (!w) return out;
        // The browse under test uses the same record pointer that the loop moves. It is remembered
        // here and put back at the end, otherwise the next key would act on another line.
        const std::uint32_t rec = w->recNo();
        for (w->goTop(); !w->eof(); w->skip(1)) {
            // RIGA is looked for because the work table has it in step 3 but not in step 2, so one
            // helper serves both. In step 2 a line is like X2026000001; in step 3 the item, three
            // wide, and the quantity follow, as in "X2026000001  1 6.000".
            std::string line = w->fieldGet("X").text() + w->fieldGet("ANNO").text() + w->fieldGet("NUMERO").text();
            if (w->fieldPos("RIGA")) line += base::Str(w->fieldGet("RIGA").number(), 3, 0) + " " +
                                             base::Alltrim(base::Str(w->fieldGet("QUANTIT").number(), 11, 3));
            out.push_back(line);
        }
        // Back to the record the browse was on.
        w->goTo(rec);
        return out;
    }
    // Names are compared in upper case by their first five letters, whatever the extension, so
    // index or memo files of that name count too. A folder that can't be listed gives false, as
    // the error code keeps the iterator from throwing.
    bool workTableFileExists() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path(), ec))
            if (base::Upper(e.path().filename().string()).rfind("TMPST", 0) == 0) return true;
        return false;
    }

    // The document's rows as raw records, in row order.
    std::vector<std::string> records(const DocumentProfile& p) {
        // Rows are found through the table's first order, by year and number joined as its key.
        // The loop ends at the first row with another number, so a document without rows gives an
        // empty list. The order in use is put back afterwards, the record position is not. The
        // rows table must be open.
        std::vector<std::string> out;
        table::WorkArea& w = *table::area(p.rows);
        const int order = w.order();
        w.setOrder(1);
        for (w.seek(Value(std::string("2026000009")), false);
             !w.eof() && w.fieldGet(p.numberField).text() == "000009"; w.skip(1))
            out.emplace_back(w.record().bytes());
        w.setOrder(order);
        return out;
    }
    // Reads the record the header area stands on, without seeking. It serves because the wizard
    // leaves that area on the document being filled.
    Value headerField(const DocumentProfile& p, const char* f) { return table::area(p.header)->fieldGet(f); }
    // Needs at least one message box to have been shown, as back() on an empty list is undefined.
    const window::MessageBoxRequest& lastBox() { return hl.messageBoxes().back(); }

    // A row record of Q_RIFATT or Q_RIBOLL (the same first fields): the key,
    // ITEM, TIPOREG, COD_ART, DESCRIZ and blanks to `length`.
    static std::string commentRecord(const std::string& key, int item, const std::string& descriz,
                                     std::size_t length) {
        // The parts add up to 69 bytes: the blank deletion mark 1, the key 10, the item 3, the
        // type 1, the dashes in place of an article code 20, the description 34. `length` must be
        // at least that, since the subtraction below is unsigned and would wrap round.
        std::string r = " " + key + base::Str(item, 3, 0) + "C" + std::string(20, '-') + base::Padr(descriz, 34);
        return r + std::string(length - r.size(), ' ');
    }
};

// A colleague's file renamed to the work table's name in the data folder is
// neither read, emptied nor removed: the work table is the wizard's own,
// elsewhere.
TEST_F(ImportWizardTest, FromOrdersIntoAnInvoice) {
    // The file's text is no table at all, so it must come through the import byte for byte, which
    // is checked once the wizard has ended.
    const std::filesystem::path theirs = dir_.path() / (documents::importWorkTable() + ".DBF");
    testsupport::writeFile(theirs, "del collega");
    const DocumentProfile& p = sales::invoiceProfile();
    DocumentContext ctx = newDocument(p, true);
    customer("cli1");  // shown and sought in upper case
    probe([&] {
        EXPECT_EQ(ui::topForm()->title(), "Importazione (2/3)");
        // Open orders of the customer only, all marked; the customer's data already in.
        EXPECT_EQ(workList(), (std::vector<std::string>{"X2026000001", "X2026000003"}));
        EXPECT_EQ(base::Trim(headerField(p, "RAG_SOC").text()), "Rossi Srl");
    });
    // This key is queued between two probes, so the first one sees step 2 and the second one step
    // 3.
    keys({K_PGDN});  // typed at the browse: confirms as "ok" does
    probe([&] {
        EXPECT_EQ(ui::topForm()->title(), "Importazione (3/3)");
        // Rows still to deliver, each with what is left of it, comment rows too.
        EXPECT_EQ(workList(), (std::vector<std::string>{"X2026000001  1 6.000", "X2026000001  2 0.000",
                                                        "X2026000001  4 2.000", "X2026000003  1 3.000"}));
    });
    // The browse opens on its first line, so two steps down reach the third one. Space takes the
    // mark away and leaves the line in the table, which is why its text below starts with a blank.
    keys({K_DOWN, K_DOWN, K_SPACE});  // ART3 of order 1 left out
    probe([&] { EXPECT_EQ(workList()[2], " 2026000001  4 2.000"); });
    keys({K_PGDN});
    // The answer for the closing message has to be waiting before the call, as the box comes up
    // inside it.
    hl.answer(Answer::Ok);
    EXPECT_TRUE(sales::pr41_importaz(ctx));

    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(lastBox().title, "Importazione");
    EXPECT_EQ(lastBox().text, "Importazione eseguita con successo.");
    EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
    EXPECT_EQ(table::current()->fieldGet("NUM_FAT").text(), "000009");
    EXPECT_FALSE(table::area(documents::importWorkTable()));
    EXPECT_EQ(testsupport::readFile(theirs), "del collega");
    // Taken away before the next check, which looks for names of this kind and would find this
    // file instead of one left by the wizard.
    std::filesystem::remove(theirs);
    EXPECT_FALSE(workTableFileExists());

    // The header: the customer's block and the source.
    const std::vector<std::pair<const char*, const char*>> header{
        {"TIPO", "C"},          {"CODICE", "CLI1    "}, {"COD_PAG", "R30"}, {"COD_VAL", "USD"},
        {"COD_AGE", "A1 "},     {"COD_CCP", "B1   "},   {"ESE", "S"},       {"CODICEST", "0502    "},
        {"ORD_OP", "ORDINE    "}};
    for (const auto& [f, v] : header) EXPECT_EQ(headerField(p, f).text(), v) << f;
    EXPECT_EQ(base::Trim(headerField(p, "BANAPPO").text()), "Banca Uno");
    EXPECT_EQ(base::Trim(headerField(p, "ESE1").text()), "Art. 8");
    EXPECT_EQ(headerField(p, "SPESETR").number(), 5);
    EXPECT_EQ(headerField(p, "ANNOORD").text(), "    ");  // nothing fulfilled yet

    // The rows: each order's comment row, its chosen rows, one closing row.
    const std::vector<std::string> r = records(p);
    // Order 1 gives its comment row, ART1 and its own comment row; order 3 gives its comment row
    // and ART4; the closing row makes six. ART2 was delivered and ART3 unmarked.
    ASSERT_EQ(r.size(), 6u);
    const std::size_t len = r[0].size();
    EXPECT_EQ(r[0], commentRecord("2026000009", 1, "Ordine 2026/000001 Del 02-03-2026", len));
    EXPECT_EQ(r[3], commentRecord("2026000009", 4, "Ordine 2026/000003 Del 10-04-2026", len));
    // The closing row is laid out as a comment row whose description is 34 dashes, so its fixed
    // part ends at byte 69 as well.
    EXPECT_EQ(r[5], " 2026000009  6C" + std::string(20, '-') + std::string(34, '-') + std::string(len - 69, ' '));
    const auto rows = rowsOf("Q_RIFATT", {"ITEM", "TIPOREG", "COD_ART", "DESCRIZ", "UNIMIS", "QUANTIT", "PREZZO",
                                          "COD_IVA", "SCONTO", "SCONTO1", "SCONTO2", "ANNOORD", "ORDINE", "DES_AGG",
                                          "DESCRI2", "CAMBIO", "NOTE01"});
    const Row& art1 = rows[1];
    EXPECT_EQ(art1.at("ITEM").number(), 2);
    EXPECT_EQ(art1.at("TIPOREG").text(), "A");
    EXPECT_EQ(base::Trim(art1.at("COD_ART").text()), "ART1");
    EXPECT_EQ(base::Trim(art1.at("DESCRIZ").text()), "Vite 4x40");
    EXPECT_EQ(art1.at("UNIMIS").text(), "PZ");
    EXPECT_EQ(art1.at("QUANTIT").number(), 6);  // what is left to deliver
    EXPECT_EQ(art1.at("PREZZO").number(), 12.5);
    EXPECT_EQ(art1.at("COD_IVA").text(), "22 ");
    // Three discounts in one check: 5, 2 and 1 give 500 + 20 + 1 = 521, and two of them swapped
    // would give another number.
    EXPECT_EQ(art1.at("SCONTO").number() * 100 + art1.at("SCONTO1").number() * 10 + art1.at("SCONTO2").number(),
              521);
    EXPECT_EQ(art1.at("ANNOORD").text() + art1.at("ORDINE").text(), "2026000001");
    EXPECT_EQ(base::Trim(art1.at("DES_AGG").text()), "nota uno");
    EXPECT_EQ(base::Trim(art1.at("DESCRI2").text()), "zincata");
    EXPECT_EQ(art1.at("CAMBIO").number(), 1.25);
    // The order's comment row comes with its order key; ART4 from order 3.
    EXPECT_EQ(rows[2].at("TIPOREG").text() + base::Trim(rows[2].at("DESCRIZ").text()), "Cconsegna a marzo");
    EXPECT_EQ(rows[2].at("ANNOORD").text() + rows[2].at("ORDINE").text(), "2026000001");
    EXPECT_EQ(base::Trim(rows[4].at("COD_ART").text()), "ART4");
    EXPECT_EQ(rows[4].at("ANNOORD").text() + rows[4].at("ORDINE").text(), "2026000003");
    // The sources are as they were.
    EXPECT_EQ(rowsOf("Q_RIORD", {"QTAORD"})[0].at("QTAORD").number(), 6);
}

// The same path from a quote, into a document that already has rows: numbering must go on after
// them, and they must stay.
TEST_F(ImportWizardTest, FromAQuoteIntoATransportDocumentAfterItsOwnRows) {
    const DocumentProfile& p = sales::transportProfile();
    DocumentContext ctx = newDocument(p, false, 2);
    customer("CLI1");
    probe([&] { EXPECT_EQ(workList(), (std::vector<std::string>{"X2026000001"})); });
    ok();
    ok();
    hl.answer(Answer::Ok);
    EXPECT_TRUE(sales::pr42_importaz(ctx));
    EXPECT_EQ(lastBox().title, "Importazione");
    EXPECT_EQ(lastBox().text, "Importazione eseguita con successo.");

    const std::vector<std::string> r = records(p);
    ASSERT_EQ(r.size(), 6u);  // the two typed, a comment row, two rows, the closing row
    EXPECT_EQ(r[2], commentRecord("2026000009", 3, "Prev. 2026/000001 Del 14-02-2026", r[2].size()));
    // The 54 dashes run through the article code (20) and the description (34).
    EXPECT_EQ(r[5].substr(0, 69), " 2026000009  6C" + std::string(54, '-'));
    const auto rows = rowsOf("Q_RIBOLL", {"COD_ART", "QUANTIT", "PREZZO", "ANNOORD", "ORDINE", "NOTE01", "NOTE08",
                                          "CAMBIO"});
    EXPECT_EQ(base::Trim(rows[3].at("COD_ART").text()), "ART5");
    EXPECT_EQ(rows[3].at("QUANTIT").number(), 8);
    EXPECT_EQ(rows[3].at("PREZZO").number(), 10);  // a transport document's prices stay as they are
    // Rows from a quote belong to no order, so the year and number of the order, 4 and 6
    // characters, stay blank.
    EXPECT_EQ(rows[3].at("ANNOORD").text() + rows[3].at("ORDINE").text(), std::string(10, ' '));
    EXPECT_EQ(base::Trim(rows[3].at("NOTE01").text()), "prima nota");
    EXPECT_EQ(base::Trim(rows[3].at("NOTE08").text()), "ultima nota");
    EXPECT_EQ(rows[3].at("CAMBIO").number(), 1.25);

    // The sixteen fields of the customer's shipping and payment data.
    const std::vector<std::pair<const char*, const char*>> header{
        {"CODICE", "CLI1"},        {"RAG_SOC", "Rossi Srl"}, {"CODICEST", "0502"}, {"DESTINA", "Magazzino"},
        {"DESINDI", "Via Roma 1"}, {"COD_AGE", "A1"},         {"DESLOCA", "Monza"}, {"DESPROV", "MB"},
        {"COD_VET", "V1"},         {"VETTORE", "Corriere Rapido"}, {"RESA", "FRANCO"}, {"COD_VAL", "USD"},
        {"COD_PAG", "R30"},        {"ORD_OP", "PREV./PROF"}};
    for (const auto& [f, v] : header) EXPECT_EQ(base::Trim(headerField(p, f).text()), v) << f;
    EXPECT_EQ(headerField(p, "SPESETR").number(), 5);
}

TEST_F(ImportWizardTest, AccompanyingInvoicesAndReceiptsTakeTheRowsTheirTablesHave) {
    // Accompanying invoice from orders: no exchange rate or notes in its rows.
    {
        const DocumentProfile& p = sales::accompanyingProfile();
        DocumentContext ctx = newDocument(p, true);
        customer("CLI1");
        ok();
        ok();
        hl.answer(Answer::Ok);
        EXPECT_TRUE(sales::pr46_importaz(ctx));
        EXPECT_EQ(lastBox().title, "Importazione");
        // Nothing is unmarked here: two comment rows for the orders, the four rows listed in step
        // 3 and the closing row.
        EXPECT_EQ(records(p).size(), 7u);
        EXPECT_EQ(base::Trim(headerField(p, "VETTORE").text()), "Corriere Rapido");
        EXPECT_EQ(headerField(p, "ORD_OP").text(), "ORDINE    ");
    }
    // Receipt from the quote: prices with VAT (a missing VAT code adds none).
    {
        const DocumentProfile& p = sales::receiptProfile();
        DocumentContext ctx = newDocument(p, false);
        customer("CLI1");
        ok();
        probe([&] { EXPECT_EQ(ui::topForm()->title(), "Importazione (3/3)"); });
        ok();
        hl.answer(Answer::Ok);
        EXPECT_TRUE(sales::pr49_importaz(ctx));
        EXPECT_EQ(lastBox().title, "Importazione");
        const auto rows = rowsOf("Q_RIRICE", {"COD_ART", "PREZZO"});
        // The quote's comment row, its two rows and the closing row, so the articles are at index
        // 1 and 2.
        ASSERT_EQ(rows.size(), 4u);
        // 10 plus 22 per cent.
        EXPECT_EQ(rows[1].at("PREZZO").number(), 12.2);
        EXPECT_EQ(rows[2].at("PREZZO").number(), 2.5);
        EXPECT_EQ(base::Trim(headerField(p, "BANAPPO").text()), "Banca Uno");
        EXPECT_EQ(base::Trim(headerField(p, "ESE1").text()), "Art. 8");
    }
}

// One table of cases, each run on fresh header and rows tables through documents::importWizard
// itself, whose result is false at every one of these stops. The customer's data stay in the
// header when the wizard runs out of documents or rows, and are taken back when it is abandoned.
TEST_F(ImportWizardTest, EveryStopIsToldAndALeftWizardChangesNothing) {
    struct Case {
        const char* what;
        const DocumentProfile& (*profile)();
        bool fromOrders;
        // Queues the keys of the case; it runs before the wizard is called, not while it is
        // reading.
        std::function<void()> keys;
        const char* told;
        bool customerKept;  // the customer's data stays in the header
    };
    const Case cases[] = {
        {"Esc in step 1", sales::invoiceProfile, true, [this] { hl.script(K_ESC); },
         "Importazione Abbandonata", false},
        {"no code", sales::invoiceProfile, true, [this] { hl.script(K_PGDN); },
         "Importazione Abbandonata", false},
        {"unknown customer", sales::invoiceProfile, true, [this] { customer("NONE"); },
         "Cliente inesistente.", false},
        {"no open order", sales::invoiceProfile, true, [this] { customer("CLI3"); },
         "Nessun ordine presente.", true},
        {"no open order, transport document", sales::transportProfile, true,
         [this] { customer("CLI3"); }, "Nessun ordine     presente.", true},
        {"no quote", sales::invoiceProfile, false, [this] { customer("CLI3"); },
         "Nessun prev./prof presente.", true},
        {"Esc in step 2", sales::invoiceProfile, true,
         [this] {
             customer("CLI1");
             hl.script(K_ESC);
         },
         "Importazione Abbandonata", false},
        {"no document marked", sales::transportProfile, true,
         [this] {
             customer("CLI1");
             // Takes the marks off all lines at once, so that "ok" finds nothing chosen.
             keys({K_CTRL_DEL});
             ok();
         },
         "Importazione Abbandonata", false},
        {"only delivered rows", sales::invoiceProfile, true,
         [this] {
             // Order 4 is open and so gets through step 2, but its one row, added below, has
             // nothing left to deliver.
             customer("CLI2");
             ok();
         },
         "Nessuna riga presente!", true},
        {"Esc in step 3", sales::accompanyingProfile, true,
         [this] {
             customer("CLI1");
             ok();
             hl.script(K_ESC);
         },
         "Importazione Abbandonata", false},
        {"no row marked", sales::invoiceProfile, false,
         [this] {
             customer("CLI1");
             ok();
             // With every row unmarked neither a comment row nor a closing row may be written: the
             // document keeps its one typed row.
             keys({K_CTRL_DEL});
             ok();
         },
         "Nessuna riga importata.", true},
    };
    // A customer on file with no orders or quotes. It lets the cases reach the stop after step 1,
    // which the unknown code NONE never does.
    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI3"}, {"RAG_SOC", "Bianchi Snc"}}});
    appendRows("Q_RIORD", {{{"ANNOORD", "2026"}, {"ORDINE", "000004"}, {"ITEM", 1}, {"TIPOREG", "A"},
                            {"COD_ART", "ART1"}, {"QUANTIT", 1}, {"QTAORD", 0}, {"STATUS", "E"}}});
    testsupport::leavesBrokenBooks("an order left open whose rows are all delivered, for the wizard's last stop",
                                   "ordine cliente 2026/000004: stato ' '");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentProfile& p = c.profile();
        // Both tables are made anew, because several cases share a profile and the same document
        // number, and would otherwise add to each other's rows.
        makeTable(p.header);
        makeTable(p.rows);
        DocumentContext ctx = newDocument(p, c.fromOrders, 1);
        c.keys();
        hl.answer(Answer::Ok);
        // The boxes pile up over the cases, so each case counts from here: exactly one more must
        // have been shown.
        const std::size_t before = hl.messageBoxes().size();
        EXPECT_FALSE(documents::importWizard(p, ctx));
        ASSERT_EQ(hl.messageBoxes().size(), before + 1);
        EXPECT_EQ(lastBox().title, "Importazione");
        EXPECT_EQ(lastBox().text, c.told);
        // Keys left over would mean that the wizard stopped earlier than the case intends, and
        // they would spill into the next case.
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        EXPECT_EQ(table::current()->alias(), p.header);
        EXPECT_EQ(records(p).size(), 1u);  // only the row typed before
        // The source is not written at any of these stops, even where the customer's data remain.
        EXPECT_EQ(headerField(p, "ORD_OP").text(), std::string(10, ' '));
        // The marker name gone from the header means that the customer's data were kept, so the
        // comparison must equal the flag of the case.
        EXPECT_EQ(base::Trim(headerField(p, "RAG_SOC").text()) != "prima dell'importazione", c.customerKept);
        EXPECT_FALSE(workTableFileExists());
    }
}

TEST_F(ImportWizardTest, AnAppendGivenUpTakesBackWhatTheWizardWrote) {
    const DocumentProfile& p = sales::invoiceProfile();
    DocumentContext ctx = newDocument(p, true);
    // Another workstation holds the lock of the invoice rows' third record:
    // the order's comment row and ART1 are appended, the order's own comment
    // row that follows is not.
    const std::unique_ptr<table::File> other =
        table::fileSystem().open(table::area("Q_RIFATT")->path(), false);
    // The document has no typed rows, so record 3 is the third row the wizard appends. The lock
    // lasts as long as `other` holds the file open, which is until the test ends, so no retry can
    // get through.
    ASSERT_TRUE(other->lock(table::locks::kRecordBase + 3, 1, table::LockKind::Exclusive, false));
    customer("CLI1");
    ok();
    ok();
    // The three answers are used up in this order, one for each box; a box more or less would
    // shift them.
    hl.answer(Answer::Cancel);  // "Ritento?": no
    hl.answer(Answer::Ok);      // the retries given up
    hl.answer(Answer::Ok);      // the wizard abandoned
    // The result is true although the wizard was abandoned, so it is the message and the tables
    // that tell the outcome here.
    EXPECT_TRUE(sales::pr41_importaz(ctx));
    EXPECT_EQ(lastBox().text, "Importazione Abbandonata");
    // The rows taken back no longer show in the table's order, though their records are still in
    // the file, as the count below tells.
    EXPECT_TRUE(records(p).empty());
    EXPECT_EQ(base::Trim(headerField(p, "RAG_SOC").text()), "prima dell'importazione");
    EXPECT_EQ(headerField(p, "ORD_OP").text(), std::string(10, ' '));
    EXPECT_EQ(recordCount("Q_RIFATT"), 2u);  // the two rows it wrote, deleted
}

// The condition on the import field, one function per kind of document: true for a number not on
// file, false for one that is, in which case it also blanks the source.
TEST_F(ImportWizardTest, ImportingIsOfferedOnlyForANumberNotOnFile) {
    struct Kind {
        const DocumentProfile& (*profile)();
        bool (*when)(DocumentContext&, get::Get&);
    } kinds[] = {{sales::invoiceProfile, sales::pr41_imp_when},
                 {sales::transportProfile, sales::pr42_imp_when},
                 {sales::accompanyingProfile, sales::pr46_imp_when},
                 {sales::receiptProfile, sales::pr49_imp_when}};
    ui::GForm("Chiave", 5, 60, "M");
    for (const Kind& k : kinds) {
        const DocumentProfile& p = k.profile();
        // Number 000001 is put on file with a header and a row; 000002 is left free, so the same
        // context can be tried with both.
        appendRows(p.header, {{{p.yearField, "2026"}, {p.numberField, "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"}}});
        appendRows(p.rows, {{{p.yearField, "2026"}, {p.numberField, "000001"}, {"ITEM", 1}, {"TIPOREG", "C"},
                             {"DESCRIZ", "nota"}}});
        DocumentContext ctx = contextOf(p, "2026", "000002");
        ctx.ord_op = "ORDINE    ";
        // The field edits a value of its own, apart from ctx.ord_op, so the checks below look at
        // both.
        Value source(ctx.ord_op);
        get::GetList list;
        get::Get& g = get::addGet(list, 1, 10, get::varOf(source), "ord_op", "@K!");
        EXPECT_TRUE(k.when(ctx, g)) << p.header;
        EXPECT_EQ(source.text(), "ORDINE    ");
        // The number alone changes between the two calls, so the different result can come from
        // nothing else.
        ctx.num_fat = "000001";
        EXPECT_FALSE(k.when(ctx, g)) << p.header;
        // A refusal has to clear the field on the form and the context together, otherwise a
        // source chosen earlier would stay behind for an existing document.
        EXPECT_EQ(source.text(), std::string(10, ' '));
        EXPECT_EQ(ctx.ord_op, std::string(10, ' '));
    }
    ui::GForm();
}
