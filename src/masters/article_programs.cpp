#include "masters/article_programs.hpp"

#include "masters/art_excel.hpp"
#include "masters/fine_art.hpp"
#include "masters/pr195.hpp"

namespace masters {

void registerArticlePrograms() {
    registerArticleImportPrograms();
    registerPr195Programs();
    registerArticleLookupPrograms();
}

} // namespace masters
