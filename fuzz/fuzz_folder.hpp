#pragma once
// The private data folder of one fuzzing process (made once, current from
// then on), and the calls each target runs on the tables it opens.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/table/workspace.hpp"

namespace fuzzing {

// Makes a fresh folder the current one (once per process).
void enterFolder();
// Writes bytes to a file of the current folder.
void writeFile(const std::string& name, const unsigned char* data, std::size_t size);
// Every reading of the current area a program does, with every count
// bounded: walks both ways in every order, seeks, key positions, fields.
void exercise(table::WorkArea& w);
// The node bounds the index targets open each input at: the smallest a
// cache keeps to, one of a few dozen pages, and the default (a shared
// table's), so that what a page read costs the cache never decides how it
// is read.
const std::vector<std::size_t>& nodeBounds();
// Sets every node bound of the table engine to `bytes` (the rest as by
// default); 0 for the defaults.
void setNodeBound(std::size_t bytes);

} // namespace fuzzing
