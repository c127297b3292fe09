#include "sales/prints/programs.hpp"

#include "platform/base/strings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/graphic_layouts.hpp"
#include "sales/prints/html_pages.hpp"
#include "sales/prints/pr43pa.hpp"
#include "sales/prints/pr43xe.hpp"
#include "sales/prints/pr4911.hpp"
#include "sales/prints/pr492xe.hpp"
#include "sales/prints/transport_prints.hpp"

namespace sales::prints {
namespace {

// The invoice selection of the print dialog (annofat, num_fat, num_faz),
// num_fat given back as the layout leaves it.
template <class F>
base::Value withInvoiceRange(F layout) {
    InvoiceRange range{print::text("annofat"), print::text("num_fat"), print::text("num_faz")};
    const base::Value result = layout(range);
    macro::assignVariable("num_fat", range.num_fat);
    return result;
}

base::Value pr43xxeByName(std::span<const base::Value> args) {
    std::optional<std::string> printer;
    if (!args.empty() && args[0].isText()) printer = base::Trim(args[0].text());
    return withInvoiceRange([&](InvoiceRange& r) {
        return base::Value(pr43xxe(r, printer, base::Trim(print::text("xemail")) == "X"));
    });
}

// The selection of the transport-document print dialog, by name.
DdtSelection ddtSelection() {
    DdtSelection sel{print::text("annobol"), print::text("num_bol"), print::text("przddt"), print::text("stlogo"), {},
                     print::text("orax")};
    const base::Value d = macro::variable("datax");
    if (d.isDate()) sel.datax = d.date();
    return sel;
}

// A text layout of the transport document, by name.
macro::Function ddtText(void (*layout)(const DdtSelection&)) {
    return [layout](std::span<const base::Value>) {
        layout(ddtSelection());
        return base::Value();
    };
}

base::Value pr44xxeByName(std::span<const base::Value> args) {
    std::optional<std::string> printer;
    if (!args.empty() && args[0].isText()) printer = base::Trim(args[0].text());
    return base::Value(pr44xxe(ddtSelection(), printer, base::Trim(print::text("xemail")) == "X"));
}

} // namespace

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr43xe_menu", macro::noArgsTrue(pr43xe_menu)},
        {"pr43xe", noArgs(pr43xe)},
        {"pr4911", noArgs(pr4911)},
        {"pr43xxe", pr43xxeByName},
        {"pr43wxe", [](std::span<const base::Value>) {
             return withInvoiceRange([](InvoiceRange& r) {
                 pr43wxe(r);
                 return base::Value();
             });
         }},
        {"pr432xe", [](std::span<const base::Value>) {
             return withInvoiceRange([](InvoiceRange& r) {
                 pr432xe(r);
                 return base::Value();
             });
         }},
        {"pr44wxe", [](std::span<const base::Value>) {
             pr44wxe(ddtSelection());
             return base::Value();
         }},
        {"pr44xxe", pr44xxeByName},
        {"pr44xe", noArgs(pr44xe)},
        {"pr47xe", noArgs(pr47xe)},
        {"pr491xe", noArgs(pr491xe)},
        {"pr491w", noArgs(pr491w)},
        {"pr47xxe", [](std::span<const base::Value> args) {
             std::optional<std::string> printer;
             if (!args.empty() && args[0].isText()) printer = base::Trim(args[0].text());
             return base::Value(pr47xxe(accompanyingSelection(), printer, base::Trim(print::text("xemail")) == "X"));
         }},
        {"pr47xe_menu", macro::noArgsTrue(pr47xe_menu)},
        {"pr44bxe", ddtText(pr44bxe)},
        {"pr44axe", ddtText(pr44axe)},
        {"pr44lxe", ddtText(pr44lxe)},
        {"pr44uxe", ddtText(pr44uxe)},
        {"pr43PA", noArgs(pr43PA)},
        // The HTML pages, also called by name from the dialogs of the invoice prints.
        {"pr43hxe", noArgs(pr43hxe)},
        {"pr492hxe", noArgs(pr492hxe)},
        {"pr492hxep", noArgs(pr492hxep)},
        {"pr492xe", noArgs(pr492xe)},
        {"pr492xep", noArgs(pr492xep)},
    });
}

} // namespace sales::prints
