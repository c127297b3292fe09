#pragma once
// Sorting the keys of a whole table for an index build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace table {

// keys: n keys of len bytes each, back to back, the key of record r at
// (r - 1) * len. Rearranges them into key order (byte order, as the index
// compares; equal keys in record order) and returns the record number of each
// key in its new place.
std::vector<std::uint32_t> sortKeys(std::string& keys, std::size_t len, std::uint32_t n);

} // namespace table
