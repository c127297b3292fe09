#pragma once
// The print engine's programs served by name.

namespace print {

// Registers the print engine's programs by name (pr73, Stampa, GStampa,
// st_intestaz, GText and the text print calls) for the dictionaries' texts
// and the toolkit's calls by name.
void registerPrograms();

} // namespace print
