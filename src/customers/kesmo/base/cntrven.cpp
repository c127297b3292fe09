// Cntrven and controven_st: the transcoding of the ERP's sales categories.
#include <string_view>

#include "customers/kesmo/base/conv_anno.hpp"
#include "platform/base/value.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/dbf2xpr.hpp"
#include "print/print_job.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace kesmo {

bool Cntrven() {
    // When the table can't be selected no form opens, and the result is still true.
    if (!ui::GSelect("KS_CTRV")) return true;
    table::WorkArea& w = *table::current();
    // Order and position are set before the browse is created on this area.
    w.setOrder(1);
    w.goTop();
    ui::GForm(std::string_view("Categorie Statistiche Sigla/Quivo"), 30, 55, std::string_view("C"));
    ui::GInfo(std::string_view("gen\\ctrv"), std::string_view("Transcodifica categorie sigla-quivo"));
    window::Form& f = *ui::currentForm();
    ui::Puli("RT");
    get::GetList list;
    ui::TableBrowse* browse = ui::GetBrowse(list, 1, 1, f.MaxRow() - 1, f.MaxCol() - 20,
                                            base::Value(std::string("controven")), base::Value(std::string("C")));
    ui::PBUTT("OK");
    ui::PBUTT("EXIT");
    ui::PBUTT("STAMPA");
    {
        // The key is bound only while the form is being read. The block ends before GForm() below,
        // so F9 can't reach the captured browse pointer later.
        const event::ScopedBinding f9(event::K_F9, [browse](const base::Value&, const base::Value&,
                                                            event::EventTarget*) -> base::Value {
            print::GStampa("controven_st", 1, 1, 1, 1, 1);
            // Redraws the rows once the print has returned.
            if (browse) browse->refreshAll();
            return {};
        });
        ui::GRead(list, 0);
    }
    ui::GForm();
    return true;
}

// Started by name from the F9 binding above, it prints whichever table is current.
bool controven_st() {
    table::KeepArea keep;
    if (table::WorkArea* w = table::current()) {
        // The position is kept before goTop moves it, so the browse finds its record again after a
        // print that starts from the first one.
        keep.position(*w);
        w->goTop();
    }
    // Stampa_OFF is called only after a Stampa_ON that succeeded.
    if (print::Stampa_ON(std::string("cat Controven"))) {
        print::Dbf2XprArgs args;
        args.cTitolo = "Categorie Omogenee Sigla";
        print::DBF2XPR(args);
        print::Stampa_OFF();
    }
    return true;
}

} // namespace kesmo
