#pragma once
// The accounting programs by name: journal entry, journal lists, account
// cards, balances, due dates and bank receipts.
namespace accounting {

// Registers every accounting program with the program table the menu and
// the shell call by name. Called once, from modules::registerPrograms().
void registerPrograms();

} // namespace accounting
