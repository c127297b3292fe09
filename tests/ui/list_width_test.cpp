// A field with a pick list holds and shows a value of its own width, however
// the value comes in: a code field one character wide whose items carry a
// description (the payment type, the company's stock management) takes the
// code, drawn in its one cell, never over what stands beside it (the list's
// button).
#include "browse_fixture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/cmd_list.hpp"
#include "ui/get_set.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace {

using base::Value;
using namespace event;

// A list field: a table's field (file, name) or, with no file, a variable of
// `width` characters; its picture and its items as its form gives them.
struct ListField {
    const char* file;
    const char* field;
    int width;
    const char* picture;
    std::vector<std::string> items;
};

// How the value comes in: the keys typed in the field, the clipboard's text.
struct Way {
    const char* what;
    std::vector<int> keys;
    bool paste = false;
};

class ListWidthTest : public BrowseScreenTest {
protected:
    void SetUp() override {
        BrowseScreenTest::SetUp();
        get::readStatus().initClass();
        ui::ReadStatus();
    }
    void TearDown() override {
        window::SetClipboardText("");
        get::readStatus().initClass();
        BrowseScreenTest::TearDown();
    }
    std::string cells(int row, int col, int len) { return form().cellRow(row).substr(col, len); }
};

TEST_F(ListWidthTest, AListFieldTakesItsOwnWidthOfTheItemChosenEveryWayItComesIn) {
    const std::vector<ListField> fields = {
        {"Q_TABE02", "TIPOP", 0, "!", {" <TIPO PAGAM> ", "R RICEV. BANC.", "B BONIFICO    ", "D RIM. DIRETTA"}},
        {"Q_TABE02", "PART", 0, "!", {"Data Fatt.", "Fine Mese "}},
        {"Q_TABE01", "MAGAZZ", 0, "!", {"              ", "N - NO        ", "S - MAGAZZINO ", "P - PRODUZIONE"}},
        {"Q_TABE01", "VETRAI", 0, "!", {"         ", "SUPERFICI", "AGROALIM."}},
        {nullptr, "m->tipo", 1, "!", {"S - SI", "N - NO"}},
        {nullptr, "m->stato", 10, "@K!", {"APERTO    ", "CHIUSO    ", "SOSPESO   "}},
    };
    const Way ways[] = {
        {"the list, by Enter", {K_ALT_DOWN, K_DOWN, K_ENTER, K_PGDN}},
        {"the list, by a click", {K_ALT_DOWN, E_LBCLICK, K_PGDN}},
        {"a step to the next item", {K_CTRL_DOWN, K_PGDN}},
        {"a paste", {K_CTRL_V, K_ENTER}, true},
    };
    makeTable("Q_TABE02", [](table::WorkArea& w) { ASSERT_TRUE(w.appendBlank()); });
    makeTable("Q_TABE01", [](table::WorkArea& w) { ASSERT_TRUE(w.appendBlank()); });
    for (const ListField& f : fields) {
        int width = f.width;
        if (f.file) {
            const dict::StruEntry* s = dict::z_stru(f.file);
            for (const dict::FieldDef& d : s->fields)
                if (d.name == f.field) width = d.len;
        }
        // The first item stands in the field; each way brings the second.
        const std::string start = base::Padr(f.items[0], width);
        const std::string want = base::Padr(f.items[1], width);
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(f.field) + ", " + way.what);
            Value var(start);
            get::VarBlock block = get::varOf(var);
            if (f.file) {
                ASSERT_TRUE(ui::GSelect(f.file));
                ASSERT_TRUE(table::current()->rlock());
                table::current()->fieldPut(f.field, Value(start));
                block = get::fieldVar(f.file, f.field);
            }
            openForm();
            get::GetList list;
            get::addGet(list, 3, 10, block, f.field, f.picture);
            const std::vector<std::string> items = f.items;
            ui::GetSet("list", list, [items](get::Get&) { return ui::CmdList(items); }, false);
            // What stands right after the field: its button, drawn in cells.
            const std::string beside(20, '#');
            form().writeAt(3, 10 + width, beside);
            if (way.paste) window::SetClipboardText(f.items[1]);
            for (int k : way.keys) {
                if (k == E_LBCLICK) hl.script(k, Value(base::Array{Value(1), Value(2)}));  // the list's row 1
                else hl.script(k);
            }
            ui::READMODAL(list);
            EXPECT_EQ(hl.scripted(), 0u);
            const Value held = f.file ? table::current()->fieldGet(f.field) : var;
            EXPECT_EQ(held, Value(want));
            EXPECT_EQ(cells(3, 10, width + 20), want + beside);
            ui::GForm();
            if (f.file) table::current()->unlock();
            table::closeAll();
            event::ClearQueue();
        }
    }
}

} // namespace
