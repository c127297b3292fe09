#pragma once
// The programs of the masters folder, served by name to the menu, the print
// entries and the lookup dictionary.

namespace masters {

// Registers the company and master tables (menu actions, maintaining
// programs, print entries), the article programs (form, technical sheet,
// price lists, price changes, imports, the article lookup) and the stand-in
// of the party lookup until the parties register theirs. The start-up calls
// it once, before the menu is built (modules::registerPrograms).
void registerPrograms();

} // namespace masters
