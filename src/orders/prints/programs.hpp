#pragma once
namespace orders::prints {

// Registers the print dialogs pr62, pr64 and pr95 (menu programs and the
// print key of the quote and order entries), the confirmation field's
// validation pr62_con_new, and the plain layouts pr62C, pr64c and pr95c.
void registerPrograms();

} // namespace orders::prints
