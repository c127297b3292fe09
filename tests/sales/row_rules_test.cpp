// The rows of an invoice and of a transport document entered in their row
// browses ("pr41_righe", "pr42_righe") through the event queue: the browse
// appends, numbers and edits the rows and calls the registered row callbacks
// by name; the rows are checked in the table afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "documents/documents_fixture.hpp"
#include "support/books_check.hpp"
#include "dictionary/z_match.hpp"
#include "documents/profile.hpp"
#include "documents/save_intent.hpp"
#include "documents/totals.hpp"
#include "orders/order_entry.hpp"
#include "orders/profiles.hpp"
#include "platform/get/read.hpp"
#include "purchases/profiles.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/macro/functions.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/table_browse.hpp"

using namespace event;
using base::Value;
using window::Answer;

class RowRulesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}, {{"COD_IVA", "10 "}, {"ALI_IVA", 10}}});
        makeTable("Q_FATTUR", {header("2026", "000001", {{"CODICE", "CLI1"}, {"COD_VEN", "VE"}})});
        makeTable("Q_BOLLE", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"}}});
        article("ART1", 20, 2, 1, "22 ");
        // The rows are keyed in the browse of a document that is never left.
        for (const char* kind : {"fattura", "DDT"}) testsupport::documentLeftOnScreen(kind, "2026000001");
    }
    void article(const std::string& code, double price, double s, double s1, const std::string& vat, Row more = {}) {
        more["COD_ART"] = code;
        more["PREZZO"] = price;
        more["SCONTO"] = s;
        more["SCONTO1"] = s1;
        more["COD_IVA"] = vat;
        if (!more.count("DESCRIZ")) more["DESCRIZ"] = "Articolo " + code;
        makeTable("Q_ARTICO", {more});
    }
    void customer(double s, double s1, const std::string& vat) {
        // With the revenue account the rows post to.
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"SCONTO", s}, {"SCONTO1", s1}, {"COD_IVA", vat}},
                               {{"TIPO", "P"}, {"CODICE", "0401"}, {"RAG_SOC", "Ricavi"}}});
    }
    void priceList(const std::string& code, double price, double s, double s1 = 0) {
        makeTable("LISTINI", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_ART", code}, {"PREZZO", price},
                               {"SCONTO", s}, {"SCONTO1", s1}}});
    }

    // The document form with its row browse over the scoped rows, read until
    // the keys scripted run out (the last being Esc out of the browse).
    void rows(bool transport = false) {
        const documents::DocumentProfile& p = transport ? sales::transportProfile() : sales::invoiceProfile();
        documents::DocumentContext ctx = invoice();
        ctx.profile = &p;
        ctx.cambio = cambio;
        ui::GForm(transport ? "Documento di trasporto" : "Inserimento Fatture", 30, 125, "L");
        ctx.CurWindow = ui::topForm();
        ASSERT_TRUE(ui::GSelect(p.rows));
        table::current()->setOrder(1);
        table::current()->setScope(Value(std::string("2026000001")), Value(std::string("2026000001")));
        table::current()->goTop();
        ASSERT_TRUE(ui::GSelect(p.header));
        table::current()->setOrder(1);
        ASSERT_TRUE(table::current()->seek(Value(std::string("2026000001")), false));
        documents::ActiveDocument active(ctx);
        get::GetList list;
        ctx.oFBrowse = ui::GetBrowse(list, 13, 2, ui::topForm()->MaxRow() - 6, {},
                                     std::string(transport ? "pr42_righe" : "pr41_righe"), std::string("I"));
        ASSERT_NE(ctx.oFBrowse, nullptr);
        ScopedBinding f4(K_F4, [](const Value&, const Value&, EventTarget*) {
            return macro::callFunction("prcomm_F4CliArt");
        });
        keys({K_ESC});
        EXPECT_EQ(ui::GRead(list, 1), K_ESC);
        EXPECT_EQ(hl.scripted(), 0u);
        band = headless::FormView(*ui::topForm()).dump();
        ui::GForm();
        table::closeAll();
    }
    // A new article row: its type kept, the code typed; `before` runs first
    // on the code cell (cells typed ahead of the article).
    void newRow(const std::string& code, const std::function<void()>& before = {}) {
        keys({K_CTRL_INS, K_ENTER});  // the new row's type "A", then the code cell
        if (before) before();
        keys({K_ENTER});
        type(code);
        keys({K_ENTER});
    }
    // Types `text` into the cell `n` columns right of the code cell and comes back.
    void cell(int n, const std::string& text) {
        for (int i = 0; i < n; ++i) keys({K_RIGHT});
        keys({K_ENTER});
        type(text);
        keys({K_ENTER});
        for (int i = 0; i <= n; ++i) keys({K_LEFT});
    }
    std::vector<Row> stored(const char* table = "Q_RIFATT") {
        return rowsOf(table, {"ITEM", "TIPOREG", "COD_ART", "DESCRIZ", "DESCRI2", "UNIMIS", "PROVVIG", "QUANTIT",
                              "PREZZO", "SCONTO", "SCONTO1", "SCONTO2", "COD_IVA", "CAMBIO", "TIPOC", "CODICEC",
                              "GIACON", "COD_CAU"});
    }

    double cambio = 1;
    std::string band;
};

TEST_F(RowRulesTest, ArticleRowsTakeTheirPriceDiscountsAndVatCodeFromTheFirstSourceThatHasThem) {
    struct Case {
        const char* name;
        std::optional<std::pair<double, double>> list;  // price, first discount
        double customerDiscount;
        const char* customerVat;
        const char* typedPrice;  // typed in the price cell before the article
        const char* typedVat;    // typed in the VAT cell before the article
        double prezzo, sconto, sconto1;
        const char* cod_iva;
    };
    const Case cases[] = {
        {"the price list's price and discounts", std::pair{12.0, 5.0}, 10, "10 ", nullptr, nullptr, 12, 5, 0, "10 "},
        {"the price list's zero discounts over the customer's", std::pair{12.0, 0.0}, 10, "10 ", nullptr, nullptr, 12,
         0, 0, "10 "},
        {"a price-list entry without price: the customer's discounts", std::pair{0.0, 3.0}, 10, "10 ", nullptr,
         nullptr, 20, 10, 5, "10 "},
        {"no price list, no customer discounts: the article's", std::nullopt, 0, "   ", nullptr, nullptr, 20, 2, 1,
         "22 "},
        {"a price typed first stays, and its discounts", std::pair{12.0, 5.0}, 10, "10 ", "7", nullptr, 7, 0, 0,
         "10 "},
        {"a VAT code typed first stays", std::nullopt, 0, "10 ", nullptr, "04", 20, 2, 1, "04 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable("Q_RIFATT");
        customer(c.customerDiscount, c.customerDiscount ? 5 : 0, c.customerVat);
        makeTable("LISTINI");
        if (c.list) priceList("ART1", c.list->first, c.list->second);
        newRow("art1", [&] {
            if (c.typedPrice) cell(4, c.typedPrice);
            if (c.typedVat) cell(5, c.typedVat);
        });
        rows();
        const auto r = stored();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_DOUBLE_EQ(r[0].at("PREZZO").number(), c.prezzo);
        EXPECT_DOUBLE_EQ(r[0].at("SCONTO").number(), c.sconto);
        EXPECT_DOUBLE_EQ(r[0].at("SCONTO1").number(), c.sconto1);
        EXPECT_EQ(r[0].at("COD_IVA").text(), c.cod_iva);
        EXPECT_EQ(base::Trim(r[0].at("DESCRIZ").text()), "Articolo ART1");
    }
}

TEST_F(RowRulesTest, ANewRowTakesTheKeyTheRateAndTheArticlesTextsAndWarnsBelowTheMinimum) {
    article("ART1", 10.005, 0, 0, "22 ",
            {{"DESCRI2", "seconda riga"}, {"UNIMIS", "PZ"}, {"PROVVI", 3}, {"MINFATT", 50}});
    customer(0, 0, "   ");
    cambio = 1.25;
    newRow("ART1");
    cell(2, "3");  // the quantity, two cells right of the description: 3 x 10.005 below 50
    answerOk();
    newRow("NONE");  // no such article: texts blank, no price
    rows();
    const auto r = stored();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("ITEM").number(), 1);
    EXPECT_EQ(r[1].at("ITEM").number(), 2);
    EXPECT_EQ(r[0].at("TIPOREG").text(), "A");
    EXPECT_EQ(r[0].at("CAMBIO").number(), 1.25);
    EXPECT_EQ(base::Trim(r[0].at("DESCRI2").text()), "seconda riga");
    EXPECT_EQ(r[0].at("UNIMIS").text(), "PZ");
    EXPECT_EQ(r[0].at("PROVVIG").number(), 3);
    EXPECT_EQ(r[0].at("QUANTIT").number(), 3);
    EXPECT_EQ(base::Trim(r[1].at("DESCRIZ").text()), "");
    EXPECT_EQ(r[1].at("PREZZO").number(), 0);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Per l'articolo scelto il minimo fatturabile e' 50.00.:\r\nNella presente riga hai raggiunto il valore "
              "di 30.01");
    EXPECT_NE(band.find("IMPONIBILE: 37.52"), std::string::npos) << band;  // 3 x 10.005 x 1.25
}

TEST_F(RowRulesTest, CommentRowsDiscountsAndDeletesFollowTheirRules) {
    customer(0, 0, "10 ");
    article("ART1", 20, 10, 5, "22 ", {{"PROVVI", 3}});
    newRow("ART1");
    keys({K_LEFT, K_LEFT, K_ENTER});
    type("C");  // the row becomes a comment (the full cell moves on): no commission
    keys({K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT});
    keys({K_ENTER});
    type("0");  // a comment's price set to 0: no VAT code
    keys({K_ENTER});
    newRow("ART1");  // row 2
    cell(5, "0");    // the first discount at 0 clears the others
    newRow("ART1");  // row 3: 20 less 10 % and 5 %, deleted again
    keys({K_CTRL_DEL});
    answerOk();
    rows();
    const auto r = stored();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("TIPOREG").text(), "C");
    EXPECT_EQ(r[0].at("PROVVIG").number(), 0);
    EXPECT_EQ(r[0].at("COD_IVA").text(), "   ");
    EXPECT_EQ(r[1].at("SCONTO").number() + r[1].at("SCONTO1").number() + r[1].at("SCONTO2").number(), 0);
    EXPECT_NE(band.find("IMPONIBILE: 20.00"), std::string::npos) << band;  // without the deleted row
}

TEST_F(RowRulesTest, TheAccountingFormOfARowProposesTheArticlesAccountAndEscPutsTheRowBack) {
    company({{"CONTAB", "S"}});
    article("ART1", 20, 0, 0, "22 ", {{"CODICEP", "0401"}});
    customer(0, 0, "   ");
    keys({K_CTRL_INS, K_ENTER, K_ENTER});
    type("ART1");
    keys({K_ENTER});
    probe([] {
        EXPECT_EQ(ui::topForm()->title(), "Contabilizzazione Riga");
        EXPECT_EQ(get::GETACTIVE()->name(), "CODICEC");
    });
    keys({K_PGDN});  // kept as proposed
    newRow("ART1");
    keys({K_ESC});   // the second row's form left with Esc
    rows();
    const auto r = stored();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("TIPOC").text() + r[0].at("CODICEC").text() + r[0].at("GIACON").text() +
                  r[0].at("COD_CAU").text(),
              "P0401    S01");
    EXPECT_EQ(r[1].at("TIPOC").text() + r[1].at("CODICEC").text() + r[1].at("GIACON").text() +
                  r[1].at("COD_CAU").text(),
              std::string(12, ' '));
    EXPECT_DOUBLE_EQ(r[1].at("PREZZO").number(), 20);  // the completion stays
    // A credit note shows no form.
    makeTable("Q_RIFATT");
    makeTable("Q_FATTUR", {header("2026", "000001", {{"CODICE", "CLI1"}, {"COD_VEN", "NC"}})});
    newRow("ART1");
    rows();
    EXPECT_EQ(stored()[0].at("GIACON").text(), " ");
}

TEST_F(RowRulesTest, TransportRowsAreCompletedAlikeAndHaveNoAccountingForm) {
    company({{"CONTAB", "S"}});
    customer(0, 0, "   ");
    newRow("ART1");
    rows(true);
    const auto r = rowsOf("Q_RIBOLL", {"COD_ART", "PREZZO"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("COD_ART").text(), pad("ART1", 20));
    EXPECT_DOUBLE_EQ(r[0].at("PREZZO").number(), 20);
    EXPECT_NE(band.find("IMP:"), std::string::npos) << band;
}

// The invoice: Sc.2 typed 150 is refused with a word and Esc gives
// the cell back; a negative first discount is refused too.
TEST_F(RowRulesTest, ADiscountOutsideZeroToAHundredIsRefusedWithAWordAndEscGivesTheCellBack) {
    customer(0, 0, "22 ");
    newRow("ART1");  // the article's discounts 2 and 1
    for (int i = 0; i < 6; ++i) keys({K_RIGHT});
    keys({K_ENTER});
    type("150");
    keys({K_ENTER});
    answerOk();      // refused: the cell stays open
    keys({K_ESC, K_LEFT, K_ENTER});
    type("-5");
    keys({K_ENTER});
    answerOk();
    keys({K_ESC});
    rows();
    const auto r = stored();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("SCONTO").number(), 2);
    EXPECT_EQ(r[0].at("SCONTO1").number(), 1);
    std::vector<std::string> told;
    for (const auto& b : hl.messageBoxes())
        if (b.title == "Percentuale") {
            told.push_back(b.text);
        }
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Valore 150.00 non ammesso:\r\nuna percentuale non puo' superare 100.",
                        "Valore -5.00 non ammesso:\r\nuna percentuale non puo' essere negativa."}));
}

// Every row grid of the dictionary whose rows carry discounts refuses a
// discount cell over 100 or below 0 through its valid call, whatever the
// document; the supplier order and the purchase alone take a negative first
// discount (a surcharge). A grid with discount cells missing from the table fails.
TEST_F(RowRulesTest, EveryRowGridsDiscountAndRowTypeCellsFollowTheirRules) {
    struct Grid {
        const char* key;
        const documents::DocumentProfile& profile;
        const orders::OrderKind* order;
    };
    const Grid grids[] = {
        {"pr41_righe", sales::invoiceProfile(), nullptr},
        {"pr42_righe", sales::transportProfile(), nullptr},
        {"pr46_righe", sales::accompanyingProfile(), nullptr},
        {"pr49_righe", sales::receiptProfile(), nullptr},
        {"pr59_righe", purchases::purchaseInvoiceProfile(), nullptr},
        {"pr61_righe", orders::quoteProfile(), nullptr},
        {"pr63_righe", orders::customerOrders().profile(), &orders::customerOrders()},
        {"pr94_righe", orders::supplierOrders().profile(), &orders::supplierOrders()},
    };
    std::set<std::string> listed;
    for (const Grid& grid : grids) listed.insert(grid.key);
    for (const dict::MatchEntry& e : dict::sys_zMatch()) {
        if (!e.validCall.empty() && e.columns.find("\"SCONTO\"") != std::string::npos) {
            EXPECT_EQ(listed.count(e.key), 1u) << e.key << " has discount cells the table leaves out";
        }
    }

    for (const Grid& grid : grids) {
        const dict::MatchEntry* e = dict::z_match(grid.key);
        ASSERT_NE(e, nullptr) << grid.key;
        orders::OrderContext ctx;
        ctx.profile = &grid.profile;
        ctx.kind = grid.order;
        documents::ActiveDocument active(ctx);
        makeTable(grid.profile.header, {{}});
        makeTable(e->table, {{}});
        // Blank records: the header and the row a cell's check reads, of no document.
        const std::string why = "a blank header and row, as a cell's check reads them";
        testsupport::leavesBrokenBooks(why, grid.profile.header + " record ");
        testsupport::leavesBrokenBooks(why, e->table + " riga " + std::string(10, ' ') + "/");
        for (const char* order : {"ordine cliente ", "ordine fornitore "})
            testsupport::leavesBrokenBooks(why, order + std::string(4, ' ') + "/" + std::string(6, ' ') + ": ");
        ASSERT_TRUE(ui::GSelect(grid.profile.header));  // the document on the screen
        const std::string call = e->validCall.substr(0, e->validCall.find('('));
        for (const char* field : {"SCONTO", "SCONTO1", "SCONTO2"}) {
            if (e->columns.find('"' + std::string(field) + '"') == std::string::npos) continue;
            for (const double typed : {150.0, -5.0, 100.0, 0.0}) {
                SCOPED_TRACE(std::string(grid.key) + " " + field + " " + std::to_string(typed));
                ASSERT_TRUE(ui::GSelect(e->table));
                table::current()->goTop();
                ASSERT_TRUE(ui::NetFunz("RLOCK"));  // as the browse holds the row
                table::current()->fieldPut(field, typed);
                get::GetList list;
                get::addGet(list, 0, 0, get::fieldVar(e->table, field), field, "@K 999.99");
                get::readStatus().activeGet = list.back();
                const std::size_t boxes = hl.messageBoxes().size();
                // The supplier's surcharge, on the order and on the purchase it comes into.
                const bool markup = (grid.order == &orders::supplierOrders() ||
                                     grid.profile.pricing == documents::RowPricing::Purchase) &&
                                    std::string(field) == "SCONTO";
                const bool accepted = typed >= 0 ? typed <= 100 : markup;
                if (!accepted) hl.answer(Answer::Ok);
                const Value r = macro::callFunction(call);
                get::readStatus().activeGet = nullptr;
                EXPECT_EQ(!r.isLogical() || r.logical(), accepted);
                EXPECT_EQ(hl.messageBoxes().size(), boxes + (accepted ? 0 : 1));
                if (!accepted) {
                    EXPECT_EQ(hl.messageBoxes().back().title, "Percentuale");
                }
            }
        }
        // The row type left through its pick list with Esc: refused where the
        // list's result is the cell's (the quote, the supplier order).
        if (e->columns.find("\"TIPOREG\"") != std::string::npos) {
            SCOPED_TRACE(std::string(grid.key) + " TIPOREG");
            ASSERT_TRUE(ui::GSelect(e->table));
            table::current()->goTop();
            ASSERT_TRUE(ui::NetFunz("RLOCK"));
            table::current()->fieldPut("TIPOREG", Value(std::string("X")));
            ui::GForm("Righe", 20, 80, "C");
            get::GetList list;
            get::addGet(list, 2, 2, get::fieldVar(e->table, "TIPOREG"), "TIPOREG", "!");
            list.back()->setFocus();  // as the cell's editor holds it
            get::readStatus().activeGet = list.back();
            keys({K_ESC});
            const Value r = macro::callFunction(call);
            get::readStatus().activeGet = nullptr;
            list.back()->killFocus();
            ui::GForm();
            const bool refused = std::string(grid.key) == "pr61_righe" || std::string(grid.key) == "pr94_righe";
            EXPECT_EQ(!r.isLogical() || r.logical(), !refused);
            EXPECT_EQ(hl.scripted(), 0u);
        }
        table::closeAll();
    }
}

// A price from the article file (the list price, the cost) and the stamp
// enter a row of a document in another currency converted into it, so that
// the row counts the article's euro price: on every kind whose rows come
// from the article file, in euro, dollars, Swiss francs and yen. A price
// list kept in the document's currency is taken as it is.
TEST_F(RowRulesTest, AnArticlePriceEntersACurrencyRowConvertedAndCountsItsEuroFigure) {
    company({{"CONTAB", "N"}});
    // Each kind's row is completed on its screen, its quantity never typed.
    for (const char* kind : {"fattura accompagnatoria", "ricevuta", "fattura d'acquisto"})
        testsupport::documentLeftOnScreen(kind, "2026000001");
    for (const char* order : {"ordine cliente ", "ordine fornitore "})
        testsupport::leavesBrokenBooks("an order row completed on its screen, its quantity never typed",
                                       order + std::string("2026/000001 riga 1: stato"));
    makeTable("VALUTE", {{{"COD_VAL", "USD"}, {"CAMBIO", 0.925}},
                         {{"COD_VAL", "CHF"}, {"CAMBIO", 1.045}},
                         {{"COD_VAL", "JPY"}, {"CAMBIO", 0.0061}}});
    // Price, price with VAT and cost equal: each kind's own source counts it.
    makeTable("Q_ARTICO", {{{"COD_ART", "BOLLO"}, {"DESCRIZ", "Bollo"}, {"PREZZO", 2}, {"PREZZOI", 2}, {"COSTO", 2},
                            {"COD_IVA", "E15"}},
                           {{"COD_ART", "ART9"}, {"DESCRIZ", "Trapano"}, {"PREZZO", 89.9}, {"PREZZOI", 89.9},
                            {"COSTO", 89.9}, {"COD_IVA", "22 "}}});
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}}, {{"TIPO", "F"}, {"CODICE", "CLI1"}}});
    makeTable("LISTINI");
    const struct {
        const char* cod_val;
        double rate;
    } currencies[] = {{"EUR", 1}, {"USD", 0.925}, {"CHF", 1.045}, {"JPY", 0.0061}};
    const struct {
        const char* code;
        double euro;
    } articles[] = {{"BOLLO", 2}, {"ART9", 89.9}};
    // The price a row of `p` takes for `code`, read back with its rate.
    const auto complete = [&](const documents::DocumentProfile& p, const char* cod_val, double rate,
                              const char* code) {
        const dict::MatchEntry* e = nullptr;
        for (const dict::MatchEntry& m : dict::sys_zMatch())
            if (m.table == p.rows && !m.validCall.empty() && m.columns.find("\"COD_ART\"") != std::string::npos) e = &m;
        EXPECT_NE(e, nullptr) << p.rows;
        if (!e) return std::pair{0.0, 0.0};
        orders::OrderContext ctx;
        ctx.profile = &p;
        ctx.cambio = rate;
        for (const orders::OrderKind* k : {&orders::customerOrders(), &orders::supplierOrders()})
            if (&k->profile() == &p) ctx.kind = k;
        documents::ActiveDocument active(ctx);
        // The fields the kind's tables have (a kind without a currency is in euro).
        const auto fitted = [&](const std::string& t, Row r) {
            makeTable(t);
            EXPECT_TRUE(ui::GSelect(t));
            for (auto it = r.begin(); it != r.end();)
                it = table::current()->fieldPos(it->first) > 0 ? std::next(it) : r.erase(it);
            table::closeAll();
            makeTable(t, {r});
        };
        fitted(p.header, {{p.yearField, "2026"}, {p.numberField, "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                          {"COD_VAL", cod_val}});
        fitted(p.rows, {{p.yearField, "2026"}, {p.numberField, "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                        {"COD_ART", code}, {"CAMBIO", rate}});
        EXPECT_TRUE(ui::GSelect(p.header));
        table::current()->goTop();
        EXPECT_TRUE(ui::GSelect(p.rows));
        table::current()->goTop();
        EXPECT_TRUE(ui::NetFunz("RLOCK"));  // as the browse holds the row
        get::GetList list;
        get::addGet(list, 0, 0, get::fieldVar(p.rows, "COD_ART"), "COD_ART", "@!");
        get::readStatus().activeGet = list.back();
        macro::callFunction(e->validCall.substr(0, e->validCall.find('(')));
        get::readStatus().activeGet = nullptr;
        table::WorkArea& w = *table::area(p.rows);
        const std::pair out{w.fieldGet("PREZZO").number(),
                            w.fieldPos("CAMBIO") > 0 ? w.fieldGet("CAMBIO").number() : 1.0};
        table::closeAll();
        return out;
    };
    std::size_t kinds = 0, converted = 0;
    for (const documents::DocumentProfile* p : documents::registeredDocumentKinds()) {
        ++kinds;
        for (const auto& c : currencies)
            for (const auto& a : articles) {
                SCOPED_TRACE(p->program + " " + c.cod_val + " " + a.code);
                const auto [prezzo, cambio] = complete(*p, c.cod_val, c.rate, a.code);
                EXPECT_EQ(documents::cents(documents::inEuro(prezzo, cambio)), documents::cents(a.euro)) << prezzo;
                if (cambio != 1) {
                    EXPECT_NE(prezzo, a.euro);
                    ++converted;
                }
            }
    }
    EXPECT_GE(kinds, 7u);  // invoices, transport documents, receipts, purchases, quotes, orders
    // Invoices, transport documents, purchases and both orders have a rate
    // on their rows (the others are kept in euro alone).
    EXPECT_GE(converted, 5u * 3 * 2);
    // The customer's list kept in dollars: as it is on a dollar invoice,
    // converted on a euro one.
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_VAL", "USD"}}});
    priceList("ART9", 100, 0);
    EXPECT_DOUBLE_EQ(complete(sales::invoiceProfile(), "USD", 0.925, "ART9").first, 100);
    EXPECT_DOUBLE_EQ(complete(sales::invoiceProfile(), "EUR", 1, "ART9").first, 92.5);
    EXPECT_DOUBLE_EQ(complete(sales::invoiceProfile(), "CHF", 1.045, "ART9").first, 88.5167);
}
