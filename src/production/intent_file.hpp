#pragma once
// The record a production change keeps in the data folder from before its
// first write to after its last, so that the next start of the production
// programs can finish or take back one a crash cut short.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace production {

// Writes `lines` (CR LF each) whole (base::writeWholeFile): a record found is
// never a cut one. False when it could
// not be written (nothing is in place then).
bool writeIntentFile(const std::filesystem::path& p, const std::vector<std::string>& lines);
// The lines of a record (empty when it cannot be read).
std::vector<std::string> readIntentFile(const std::filesystem::path& p);
void removeIntentFile(const std::filesystem::path& p);
// The records of the data folder whose names begin with `prefix` and end in
// ".TXT"; a file of that prefix never put in place (a side file, a ".TMP")
// is not one, and is left where it is.
std::vector<std::filesystem::path> intentFiles(const std::string& prefix);

// The index of a table a killed change was writing, rebuilt when its open
// finds it damaged or behind what it can catch up; false when that fails.
bool soundIndex(const char* name);

} // namespace production
