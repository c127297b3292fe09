/*
 * Runs the screen of a per-disposition requirement, from opening its tables to closing its form.
 * dispositionForm builds the fields and then stays in GRead; during that read the check on the
 * number calls dispositionValid, which has the caller's calculation fill form.cMemo and then
 * copies the text to the memo control. The DispForm belongs to the caller and must outlive the
 * call, because the field and its check refer to it.
 */
#include "customers/kesmo/production/disp_form.hpp"

#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/production/disposition.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "print/print_job.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace kesmo::production {

namespace {

void show(DispForm& form) {
    // Outside the life of the form oMemo is null, and the text then just stays in cMemo.
    if (form.oMemo) form.oMemo->setText(form.cMemo);
}

} // namespace

bool dispositionValid(DispForm& form, get::Get& field, const DispCalculation& calc) {
    const base::Value v = field.varGet();
    const std::string disp = dispositionCode(v.isText() ? v.text() : std::string());
    if (ui::fieldChanged(field)) {
        if (disp == "    ") {
            form.cMemo.clear();
        } else {
            // The aligned number goes into the variable and onto the screen before calc starts, so
            // a typed "7" already reads "   7" while the report is worked out.
            field.varPut(base::Value(disp));
            field.updateBuffer();
            field.display();
            calc(form, disp);
        }
    }
    show(form);
    return true;
}

void dispositionForm(DispForm& form, const std::vector<const char*>& tables, const std::string& help,
                     const std::string& info, const DispCalculation& calc, const DispPrint& print) {
    for (const char* t : tables)
        if (ui::GSelect(t)) {
            table::current()->setOrder(1);
            table::current()->goTop();
        }
    form.cMemo.clear();
    form.xDisp = base::Value(std::string(4, ' '));
    ui::GForm(std::string_view(haberdashery::season() + " - Disposiz. Accessori"), {}, {}, std::string_view("C"));
    if (!help.empty() || !info.empty()) ui::GInfo(std::string_view(help), std::string_view(info));
    ui::Puli("UP_DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::labelTo(1, 14, "Disposizione n.");
    get::addGetAtCursor(list, get::varOf(form.xDisp), "xDisp", "@K 9999",
                        [&form, calc](get::Get& g) { return dispositionValid(form, g, calc); });
    ui::GSay(4, 2, base::Value(std::string("Fabbisogno calcolato")));
    form.oMemo = ui::GetMemo(list, 5, 1, f.MaxRow() - 4, f.MaxCol() - 2, form.cMemo, "N");
    if (form.oMemo)
        form.oMemo->setOptions(false, form.oMemo->editable(), form.oMemo->border(), true, form.oMemo->ignoreTab());
    ui::PBUTT("exit");
    ui::PBUTT("stampa");
    {
        // The binding ends with this block, so F9 prints only during the read and is released
        // before the form closes.
        event::ScopedBinding f9(event::K_F9, [print](const base::Value&, const base::Value&, event::EventTarget*) {
            print::GStampa(print.routine, 1, print.orientation, 1, 1, print.size);
            return base::Value();
        });
        ui::GRead(list, 0);
    }
    // Cleared before GForm closes the window, so that show cannot write to a control that is gone.
    form.oMemo = nullptr;
    ui::GForm();
}

} // namespace kesmo::production
