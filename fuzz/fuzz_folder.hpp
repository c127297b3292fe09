#pragma once
// The private data folder of one fuzzing process (made once, current from
// then on), and the calls each target runs on the tables it opens.
#include <string>

#include "platform/table/workspace.hpp"

namespace fuzzing {

// Makes a fresh folder the current one (once per process).
void enterFolder();
// Writes bytes to a file of the current folder.
void writeFile(const std::string& name, const unsigned char* data, std::size_t size);
// Every reading of the current area a program does, with every count
// bounded: walks both ways in every order, seeks, key positions, fields.
void exercise(table::WorkArea& w);

} // namespace fuzzing
