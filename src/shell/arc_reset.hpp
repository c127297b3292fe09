#pragma once
// ArcReset: the index of every table of the data-file dictionary built again,
// one table at a time in dictionary order, while this workstation holds the
// user table USER exclusively (so no other instance of the program runs).
#include <optional>
#include <string_view>

namespace shell {

struct ArcResetOptions {
    // Pause after each table's line in the gauge (a key ends it early).
    double pauseSeconds = 0.2;
    // The caller holds the user table exclusively itself (a restore, which
    // keeps the folder to itself from before it changes anything to after the
    // rebuild): no table is closed first and USER is not opened.
    bool userHeld = false;
};

// cMode: "PACK" packs each table before its tags are built, "ZAP" empties it;
// anything else (omitted, "INDEX", "pack") only indexes. Compared exactly.
//
// Closes every table, then opens USER exclusively through NetFunz: when that is
// given up the result is false and nothing else is done (with `userHeld`
// neither step is taken). Otherwise removes the
// scratch files of the data folder (names beginning "Tmp", any letter case) and,
// in the gauge "Ricostruzione Files", opens each dictionary table exclusively,
// shows its number, title and record count (before any packing) with the
// progress "Progress... (n/N)", pauses, packs or empties it, and builds its
// index from its entry (index_rebuild.hpp). Index files of tables outside the
// dictionary are left alone; a table that cannot be opened exclusively keeps
// the index it has. Tables missing from the folder, unreadable (not a whole table: not opened,
// so not reported twice), busy elsewhere or whose
// index could not be built are named in one message at the end, and the result
// is then false. Every table is closed and area 1 current on return.
bool ArcReset(std::optional<std::string_view> cMode = {}, const ArcResetOptions& options = {});

} // namespace shell
