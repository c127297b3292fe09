/*
 * Calls the registration routine of each article module in turn, so that the start-up needs one
 * call; no result comes back to be checked.
 */
#include "masters/article_programs.hpp"

#include "masters/art_excel.hpp"
#include "masters/fine_art.hpp"
#include "masters/pr17.hpp"
#include "masters/pr195.hpp"
#include "masters/pr23.hpp"
#include "masters/pr23_tech.hpp"

namespace masters {

void registerArticlePrograms() {
    registerArticleImportPrograms();
    registerPr195Programs();
    registerArticleLookupPrograms();
    registerPr23Programs();
    registerPriceListPrograms();
    registerTechnicalSheetPrograms();
}

} // namespace masters
