/*
 * Drives the article list that FineArt2 opens from a form field, using scripted keys. SetUp builds
 * two inputs and binds F4 to FineArt2 and F11 to a probe, and GRead then consumes the queued keys,
 * in the form and in the list alike. Results, headings and cells collect in members that are
 * checked once GRead returns. The keys must therefore be queued before GRead, with one at the end
 * that closes the form's read.
 */
#include "masters/fine_art.hpp"

#include "masters/masters_fixture.hpp"
#include "masters/stock_figures.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/get/read.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/table_access.hpp"

using base::Value;

class FineArtTest : public DictionaryTablesTest {
protected:
    void SetUp() override {
        DictionaryTablesTest::SetUp();
        // The descriptions run against the codes: by description BA (Zeta) would be last, so Down
        // leads from BA to BB only in code order.
        makeTable("Q_ARTICO", {{{"COD_ART", "BA"}, {"DESCRIZ", "Zeta"}},
                               {{"COD_ART", "BB"}, {"DESCRIZ", "Alfa"}, {"QTA05", 4.0}, {"GIACENZ", 4.0}},
                               {{"COD_ART", "CC"}, {"DESCRIZ", "Beta"}}});
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "1"}, {"COD_ART", "BB"}, {"QUANTIT", 4.0},
                                {"NMAG", "05"}}});
        testsupport::sumArticleStock();
        ui::GForm("Prova", 10, 40, "C");
        code = Value(base::Padr("B", 20));
        get::addGet(list, 1, 1, get::varOf(code), "M->COD_ART", "@!");
        get::addGet(list, 2, 1, get::varOf(qty), "QUANT", "999");
        event::hotKeys().bind(event::K_F4, [this](const Value&, const Value&, event::EventTarget*) {
            results.push_back(masters::FineArt2());
            return Value();
        });
        // F11 inside the list: what the list form shows.
        event::hotKeys().bind(event::K_F11, [this](const Value&, const Value&, event::EventTarget*) {
            // The list exists only while it is being browsed, so the probe runs from a key inside
            // it and finds it by type among the main window's children.
            for (const auto& c : window::AppWindow()->children())
                if (auto* b = dynamic_cast<window::BrowseSurface*>(c.get())) {
                    for (const auto& col : b->columns()) headings.push_back(col.heading);
                    // Five columns come before Magazz.00, so warehouse 05 is at index 5 + 5 = 10.
                    cells.push_back(b->columns().at(10).data());  // Magazz.05 of the row under the cursor
                }
            return Value();
        });
    }
    void TearDown() override {
        // The bound functions capture this fixture; left bound, they would point to a destroyed
        // object once the test ends.
        event::hotKeys().unbind(event::K_F4);
        event::hotKeys().unbind(event::K_F11);
        DictionaryTablesTest::TearDown();
    }
    Value code, qty{0.0};
    // Declared after code and qty, which its inputs refer to, so it is destroyed before them.
    get::GetList list;
    std::vector<bool> results;
    std::vector<std::string> headings, cells;
};

TEST_F(FineArtTest, PicksFromTheCodeTypedSoFarAndMarksTheFieldChanged) {
    hl.script(event::K_F4);
    hl.script(event::K_DOWN);   // from BA, the first code after "B", to BB
    hl.script(event::K_F11);
    hl.script(event::K_ENTER);  // confirms in the list
    hl.script(event::K_PGDN);   // ends the form's read
    ui::GRead(list);
    ASSERT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(code, Value(base::Padr("BB", 20)));
    EXPECT_TRUE(get::READUPDATED());
    ASSERT_EQ(headings.size(), 25u);
    EXPECT_EQ(headings[0], "Codice");
    EXPECT_EQ(headings[4], "B");
    EXPECT_EQ(headings[5], "Magazz.00");
    EXPECT_EQ(headings[24], "Magazz.19");
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(base::Alltrim(cells[0]), "4.000");
}

TEST_F(FineArtTest, RefusesOtherFieldsAndLeavesTheFieldOnEsc) {
    // The quantity field: refused without a list; the settings are as before.
    const auto equality = base::textEquality();
    // Down moves to the quantity, where F4 gives the first false; Up goes back to the code, where
    // leaving the list gives the second.
    hl.script(event::K_DOWN);
    hl.script(event::K_F4);
    hl.script(event::K_UP);
    // Esc in the list: nothing written, the caller's order of Q_ARTICO is back.
    hl.script(event::K_F4);
    hl.script(event::K_ESC);
    hl.script(event::K_PGDN);
    ui::GSelect("Q_ARTICO");
    table::current()->setOrder(2);
    ui::GRead(list);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    // One check after both calls covers the refusal and the Esc: neither way out may leave the
    // text comparison setting changed.
    EXPECT_EQ(base::textEquality(), equality);
    EXPECT_EQ(code, Value(base::Padr("B", 20)));
    EXPECT_EQ(table::area("Q_ARTICO")->order(), 2);
}
