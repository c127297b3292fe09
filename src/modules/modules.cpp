#include "modules/modules.hpp"

#include "accounting/programs.hpp"
#include "admin/programs.hpp"
#include "documents/programs.hpp"
#include "masters/article_programs.hpp"
#include "masters/master_table.hpp"
#include "masters/stock_recompute.hpp"
#include "parties/programs.hpp"
#include "print/stampa.hpp"
#include "sales/programs.hpp"
#include "sales/prints/programs.hpp"
#include "stock/programs.hpp"
#include "stock/ricagia.hpp"

namespace modules {

void registerPrograms() {
    print::registerPrograms();
    stock::registerPrograms();
    masters::registerPrograms();
    masters::registerArticlePrograms();
    masters::setStockRecompute([](std::string_view t, std::string_view c, bool a) { return stock::Ricagia(t, c, a); });
    parties::registerPrograms();
    documents::registerPrograms();
    sales::registerPrograms();
    sales::prints::registerPrograms();
    accounting::registerPrograms();
    admin::registerPrograms();
}

} // namespace modules
