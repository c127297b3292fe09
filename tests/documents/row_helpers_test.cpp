// The helpers around document rows: the minimum invoiceable warning in a
// table of rows, and the row detail dialogs of F6 and Ctrl+F6 read through
// the event queue over a row of each kind, with Esc putting the row back.
#include <gtest/gtest.h>

#include <functional>

#include "documents/documents_fixture.hpp"
#include "documents/row_helpers.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"

using namespace event;
using base::Value;

class RowHelpersTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("Q_ARTICO", {{{"COD_ART", "MIN50"}, {"MINFATT", 50}}, {{"COD_ART", "FREE"}}});
    }
    // One row of `table` current and locked, with these fields: the row a
    // screen is keying, with no document of its own around it.
    void currentRow(const std::string& table, const Row& fields) {
        testsupport::leavesBrokenBooks("a lone row, as a row screen holds it, with no header",
                                       table + " riga " + std::string(10, ' ') + "/");
        makeTable(table, {fields});
        ASSERT_TRUE(ui::GSelect(table));
        table::current()->goTop();
        ASSERT_TRUE(table::current()->rlock());
    }
    Value field(const std::string& table, const char* f) { return table::area(table)->fieldGet(f); }

    // A read of one input of the current row's `column` with F6, Ctrl+F6 (and
    // F7, a second handler for the re-entry check) bound, as the document
    // screens bind them; runs the keys scripted, returns the read's key.
    int readColumn(const char* column) {
        const std::string alias = table::current()->alias();
        ui::GForm("Documento", 20, 80, "L");
        get::GetList list;
        get::addGet(list, 2, 2, get::fieldVar(alias, column), column, "@K");
        const auto call = [](bool (*fn)()) {
            return [fn](const Value&, const Value&, EventTarget*) { return Value(fn()); };
        };
        ScopedBinding f6(K_F6, call(documents::prcomm_R_F6));
        ScopedBinding ctrlF6(K_CTRL_F6, call(documents::prcomm_R_CTRLF6));
        ScopedBinding f7(K_F7, call(documents::prcomm_R_F6));
        const int key = ui::GRead(list, 0);
        ui::GForm();
        table::select(alias);
        return key;
    }
    void type(const std::string& s) { hl.type(s); }

};

TEST_F(RowHelpersTest, TheMinimumInvoiceableWarnsForArticleRowsBelowItOnly) {
    struct Case {
        const char* tiporeg;
        const char* art;
        double qty, price;
        const char* text;  // "" no message
    };
    const Case cases[] = {
        {"A", "MIN50", 3, 10.005,
         "Per l'articolo scelto il minimo fatturabile e' 50.00.:\r\nNella presente riga hai raggiunto il valore di 30.01"},
        {"A", "MIN50", 5, 10, ""},
        {"C", "MIN50", 3, 10, ""},
        {"A", "MIN50", 0, 10, ""},
        {"A", "FREE", 1, 1, ""},
        {"A", "NONE", 1, 1, ""},
        {"A", "NONE", -1, 5,
         "Per l'articolo scelto il minimo fatturabile e' 0.00.:\r\nNella presente riga hai raggiunto il valore di -5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tiporeg) + " " + c.art + " " + std::to_string(c.qty));
        currentRow("Q_RIFATT", {{"TIPOREG", c.tiporeg}, {"COD_ART", c.art}, {"QUANTIT", c.qty}, {"PREZZO", c.price}});
        const std::size_t before = hl.messageBoxes().size();
        if (*c.text) answerOk();
        EXPECT_TRUE(documents::prcomm_minfatt());
        EXPECT_EQ(table::current()->alias(), "Q_RIFATT");
        ASSERT_EQ(hl.messageBoxes().size(), before + (*c.text ? 1 : 0));
        if (*c.text) {
            EXPECT_EQ(hl.messageBoxes().back().title, "Min. Fatt.");
            EXPECT_EQ(hl.messageBoxes().back().text, c.text);
        }
        table::closeAll();
    }
}

TEST_F(RowHelpersTest, F6OnTheDescriptionOpensTheFullNotesOfAnInvoiceRowAndEscPutsTheRowBack) {
    currentRow("Q_RIFATT", {{"DESCRIZ", "VITE"}, {"PROVVIG", 2}});
    keys({K_F6});
    probe([] {
        EXPECT_EQ(ui::topForm()->title(), "Note su righe");
        EXPECT_EQ(ui::topForm()->rows(), 14);
        EXPECT_EQ(ui::topForm()->cols(), 60);
        EXPECT_FALSE(documents::prcomm_R_F6());  // running already
    });
    keys({K_F7});  // another key bound to it: refused inside the dialog
    probe([] { EXPECT_EQ(ui::formStackDepth(), 2u); });
    type("seconda");
    keys({K_ENTER});
    type("nota");
    keys({K_ENTER});
    type("sn1");
    keys({K_ENTER});
    type("5");
    keys({K_ENTER});
    type("1.5");
    keys({K_PGDN});
    keys({K_F6});  // again: typed, then Esc
    type("altra");
    keys({K_ESC});
    probe([] { EXPECT_TRUE(boundEvents().bound(K_F6)); });  // bound again after each dialog
    keys({K_ESC});
    EXPECT_EQ(readColumn("DESCRIZ"), K_ESC);
    EXPECT_EQ(base::Trim(field("Q_RIFATT", "DESCRI2").text()), "SECONDA");
    EXPECT_EQ(base::Trim(field("Q_RIFATT", "DES_AGG").text()), "NOTA");
    EXPECT_EQ(base::Trim(field("Q_RIFATT", "N_SERIE").text()), "SN1");
    EXPECT_EQ(field("Q_RIFATT", "PROVVIG").number(), 5);
    EXPECT_EQ(field("Q_RIFATT", "CAMBIO").number(), 1.5);
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST_F(RowHelpersTest, F6OfAnAccompanyingInvoiceRowIsShortAndOnOtherColumnsOpensNothing) {
    currentRow("Q_RIFFAC", {{"DESCRIZ", "VITE"}});
    keys({K_F6});
    probe([] {
        EXPECT_EQ(ui::topForm()->rows(), 10);
        EXPECT_EQ(get::GETACTIVE()->name(), "DESCRI2");
    });
    type("seconda");
    keys({K_ENTER});
    type("nota");
    keys({K_ENTER});  // the last input: confirmed
    keys({K_ESC});
    readColumn("DESCRIZ");
    EXPECT_EQ(base::Trim(field("Q_RIFFAC", "DES_AGG").text()), "NOTA");
    // Ctrl+F6 serves no accompanying invoice; F6 on the quantity of an invoice row does nothing.
    keys({K_CTRL_F6});
    probe([] { EXPECT_EQ(ui::formStackDepth(), 1u); });
    keys({K_ESC});
    readColumn("DESCRIZ");
    table::closeAll();
    currentRow("Q_RIFATT", {{"QUANTIT", 4}});
    keys({K_F6});
    probe([] { EXPECT_EQ(ui::formStackDepth(), 1u); });
    keys({K_ESC});
    readColumn("QUANTIT");
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST_F(RowHelpersTest, TheSurfaceOfATransportRowSetsItsQuantityWhenTheCompanyCutsToMeasure) {
    documents::DocumentContext ctx = invoice();
    ctx.company.vetrai = "S";
    documents::ActiveDocument active(ctx);
    currentRow("Q_RIBOLL", {{"QUANTIT", 7}, {"UNIMIS", "M2"}});
    keys({K_F6});
    probe([] {
        EXPECT_EQ(ui::topForm()->title(), "Calcolo Superfici");
        EXPECT_EQ(ui::topForm()->rows(), 12);
    });
    type("101");
    keys({K_ENTER});
    type("50");
    keys({K_ENTER});
    type("2");
    keys({K_PGDN});
    answerOk();
    keys({K_F6});  // Esc: nothing computed, the measures as before
    type("7");
    keys({K_ESC});
    keys({K_ESC});
    readColumn("QUANTIT");
    EXPECT_DOUBLE_EQ(field("Q_RIBOLL", "QUANTIT").number(), 1.08);
    EXPECT_DOUBLE_EQ(field("Q_RIBOLL", "MISBASE").number(), 101);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Superficie ricalcolata:\r\n104 X 52\r\n\r\nSuperficie totale M2: 1.080");
    // Without the company's flag F6 on the quantity opens nothing.
    ctx.company.vetrai = "N";
    keys({K_F6});
    probe([] { EXPECT_EQ(ui::formStackDepth(), 1u); });
    keys({K_ESC});
    readColumn("QUANTIT");
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST(SurfaceTest, SidesGoUpToTheNextMultipleOfFour) {
    struct Case {
        double base, height, pieces;
        long x, y;
        double quantit;
    };
    const Case cases[] = {{101, 50, 2, 104, 52, 1.08}, {100, 100, 1, 100, 100, 1}, {100.01, 4, 3, 104, 4, 0.12},
                          {0, 0, 5, 0, 0, 0}};
    for (const Case& c : cases) {
        const documents::Surface s = documents::surfaceOf(c.base, c.height, c.pieces);
        EXPECT_EQ(s.misx, c.x);
        EXPECT_EQ(s.misy, c.y);
        EXPECT_DOUBLE_EQ(s.quantit, c.quantit);
    }
}

TEST_F(RowHelpersTest, CtrlF6EditsTheDescriptionAndNotesWithTheConfirmModeOffThenAsSet) {
    setPublic("sys_confirm", 1);
    currentRow("Q_RIFATT", {{"DESCRIZ", "VITE"}});
    keys({K_CTRL_F6});
    probe([] {
        EXPECT_EQ(ui::topForm()->rows(), 14);
        EXPECT_EQ(ui::topForm()->cols(), 56);
        EXPECT_FALSE(get::readSetting(get::ReadSet::Confirm));
    });
    keys({K_ENTER});
    type(std::string(34, 'a'));  // a full line moves on by itself
    type("b");
    keys({K_PGDN});
    probe([] { EXPECT_TRUE(get::readSetting(get::ReadSet::Confirm)); });
    keys({K_CTRL_F6});
    type("x");
    keys({K_ESC});
    keys({K_ESC});
    readColumn("DESCRIZ");
    EXPECT_EQ(base::Trim(field("Q_RIFATT", "DESCRIZ").text()), "VITE");
    EXPECT_EQ(field("Q_RIFATT", "NOTE01").text(), std::string(34, 'A'));
    EXPECT_EQ(base::Trim(field("Q_RIFATT", "NOTE02").text()), "B");
    EXPECT_EQ(hl.scripted(), 0u);
}
