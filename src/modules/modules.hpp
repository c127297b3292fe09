#pragma once
// The programs of every module above the shell, registered in the order the
// start-up registers them (the shell's own first, so a module may replace a
// stand-in of the shell). The program and the tests that run a screen as the
// program runs it call the same function.

namespace modules {

// Registers the programs of print, stock, masters (with the stock
// recomputation of the article form), parties, the document helpers, sales
// and admin.
void registerPrograms();

} // namespace modules
