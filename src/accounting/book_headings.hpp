#pragma once
// The page headings of the official books (pr391): on each sheet of a page
// range a page number "Pag.N. 0001/2026" and a description line; and the
// year-end balance carry-over entry (pr392), which is not operative.
namespace accounting {

bool pr391();
bool pr392();

} // namespace accounting
