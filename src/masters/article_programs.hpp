#pragma once
// The article programs served by name to the menu: "art_excel" and "pr195".

namespace masters {

// Registers the article programs built so far. The start-up calls it once,
// before the menu is built (through masters::registerPrograms when that
// exists).
void registerArticlePrograms();

} // namespace masters
