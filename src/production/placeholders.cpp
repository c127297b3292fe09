// The two entries of the production menu that do no production work.
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "production/programs.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"

namespace production {

bool pr92() {
    ui::Msg("Carico di Produzione", "In Costruzione.", "K", "I");
    return true;
}

// One test line on a graphic printer, 5 mm below the top of the page.
bool pr993() {
    if (!print::Stampa_ON(std::string("Hello World"))) return true;
    ui::GSay(50.0 / print::num("sys_alt", 42), 0, std::string("Hello World"));
    print::Stampa_OFF();
    return true;
}

} // namespace production
