// Every field a form builds on a table's field (get::fieldVar) takes that
// field's domain in its read, whatever helpers built the form (the hours
// ledger, the service reports, the customer's own screens build theirs by
// hand): each field of a file its own rule names, typed with a value its
// domain refuses, is refused with the box and keeps what it held.
#include <set>

#include "browse_fixture.hpp"
#include "dictionary/z_domain.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/window/dialogs.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace {

using base::Value;

class TableDomainsTest : public BrowseScreenTest {};

TEST_F(TableDomainsTest, EveryFieldOnATableFieldRefusesWhatItsDomainRefusesInAnyRead) {
    hl.answerEveryBox(window::Answer::Ok);
    std::set<std::string> made;
    int tried = 0;
    for (const dict::DomainRule& r : dict::domainRules()) {
        const dict::StruEntry* s = dict::z_stru(r.file);
        if (std::string_view(r.file) == "*" || !s) continue;
        if (made.insert(r.file).second) makeTable(r.file, [](table::WorkArea& w) { ASSERT_TRUE(w.appendBlank()); });
        for (const dict::FieldDef& f : s->fields) {
            if (f.type != 'N' || !dict::ruleNames(r, s->file, f.name)) continue;
            const get::FieldDomain d = dict::fieldDomain(*s, f);
            std::optional<double> refused;
            // A value that fits the field's width: its domain alone refuses it.
            for (const double x : {-1.0, 101.0, 13.0, 6.0})
                if (!refused && get::refusal(d, Value(x)) && !get::refusal(get::figureDomain(f.len, f.dec), Value(x)))
                    refused = x;
            if (!refused) continue;
            SCOPED_TRACE(std::string(r.file) + "->" + f.name + " " + std::to_string(*refused));
            ASSERT_TRUE(ui::GSelect(r.file));
            ASSERT_TRUE(table::area(r.file)->rlock());
            openForm();
            get::GetList list;
            get::addGet(list, 2, 10, get::fieldVar(r.file, f.name), f.name);
            const std::size_t boxes = hl.messageBoxes().size();
            hl.type(std::to_string(static_cast<int>(*refused)));
            hl.script(event::K_ENTER);
            hl.script(event::K_ESC);
            ui::READMODAL(list);
            EXPECT_EQ(hl.messageBoxes().size(), boxes + 1) << "no word";
            EXPECT_EQ(table::area(r.file)->fieldGet(f.name), Value(0.0));
            ui::GForm();
            table::area(r.file)->unlock();
            ++tried;
        }
    }
    EXPECT_GT(tried, 30);
}

} // namespace
