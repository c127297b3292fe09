// The ledger's prints from the list's F9.
#include "ledger/ledger.hpp"
#include "ui/msg.hpp"

namespace ledger {

bool cont_dip_st(Session&) {
    ui::CACCA("cont_dip_st");
    return true;
}

} // namespace ledger
