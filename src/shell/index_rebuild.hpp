#pragma once
// The index of one dictionary table built again from its entry in the data-file
// dictionary: the tags of the entry, in entry order, so that tag n is order n.
// Shared by the rebuild of the whole data folder and the table editor.
#include <functional>
#include <string>
#include <string_view>

#include "dictionary/z_file.hpp"

namespace shell {

// What happens to the records before the tags are built.
enum class TableReset { None, Pack, Zap };

// Builds the index of the table open exclusively in the current work area from
// `entry`, after packing or emptying it as `reset` says. `tagShown` (may be
// empty) hears each tag name before its tag is built. The index is built whole
// beside the old one and takes its name in one step, so a kill at any write
// leaves the old index or the new one in place, never none: one that holds
// exactly the entry's tags is rebuilt as it is; any other (stale, damaged, a
// tag too many, tags of another program) is replaced by one of the entry's
// tags. An entry without tags leaves the table without index file. Returns
// true with the table still open exclusively and current. False when a tag
// cannot be built (a key naming a missing field, a write error): the old index
// stays and the table stays open; or when the table could not be opened again
// after an index it should not have was removed: then no table is open in the
// current area.
bool rebuildTableIndex(const dict::FileEntry& entry, TableReset reset,
                       const std::function<void(const std::string&)>& tagShown = {});

// DbfEdit_reindex: the table editor's reindex of table cFile (upper case, no
// folder or extension). True when the index was rebuilt, and when the table has
// no dictionary entry (its index file is then left alone). False when the table
// cannot be opened exclusively (after NetFunz's retries; its index is left as it
// was) or a tag cannot be built. Each tag is shown in the progress gauge as
// "  Indice " + name; the gauge is closed at the end. After a rebuild the table
// is open shared under its alias; the caller's work area is current again. A
// table the caller has open (the editor's own) may be reindexed: it is open
// shared afterwards, on its order and record, and current when it was (its
// area number may change).
bool DbfEdit_reindex(std::string_view cFile);

} // namespace shell
