#pragma once
// A field of the current record read where it stands, for the books that
// walk many records: the field's position found once per run, its stored
// bytes read without building a value.
#include <cstddef>
#include <functional>
#include <string_view>

namespace table {
class WorkArea;
}

namespace accounting {

// The stored bytes of field `pos` (from 1) of the current record; "" for
// position 0 (a table without the field). Valid while the record is current.
std::string_view rawField(const table::WorkArea& w, int pos);

// The number a numeric field's stored bytes read as (what its value is):
// blanks are 0. Position 0 reads 0.
double rawNumber(const table::WorkArea& w, int pos);
double storedNumber(std::string_view bytes);

// The hash of a map keyed by text that is sought with the bytes of a field
// (std::unordered_map<std::string, T, TextKeyHash, std::equal_to<>>), with
// no text built for the look.
struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
};

} // namespace accounting
