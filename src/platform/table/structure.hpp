#pragma once
// The field structure of a table: names, types, widths and decimals in record
// order, and where each field lies inside a record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace table {

// One field as a structure lists it. type is 'C', 'N', 'D' or 'L'.
struct FieldDef {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// A checked structure with each field's offset in the record (byte 0 of every
// record is the delete mark, so the first field starts at 1).
class Layout {
public:
    Layout() = default;
    // Requires names of 1 to 10 letters, digits or "_", unique without regard
    // to case; C 1..254 wide, N 1..20 with decimals below the width, D 8, L 1.
    // Throws base::RuntimeError naming the offending field otherwise.
    explicit Layout(std::vector<FieldDef> fields);

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // 0-based position i; requires 0 <= i < fieldCount().
    const FieldDef& field(int i) const { return fields_[static_cast<std::size_t>(i)]; }
    int offset(int i) const { return offsets_[static_cast<std::size_t>(i)]; }
    const std::vector<FieldDef>& fields() const { return fields_; }
    // The 0-based position of a field by name (case and trailing blanks
    // ignored), or nullopt when the table has no such field.
    std::optional<int> position(std::string_view name) const;
    // Bytes per record, delete mark included.
    int recordLength() const { return recordLength_; }

private:
    std::vector<FieldDef> fields_;
    std::vector<int> offsets_;
    int recordLength_ = 1;
};

// A read-only view of one record against its layout (what key expressions and
// filters evaluate against).
class RecordView {
public:
    RecordView(const Layout& layout, std::string_view bytes) : layout_(&layout), bytes_(bytes) {}
    const Layout& layout() const { return *layout_; }
    std::string_view bytes() const { return bytes_; }
    bool deleted() const { return !bytes_.empty() && bytes_[0] == '*'; }
    // The raw bytes of field i as stored.
    std::string_view raw(int i) const {
        return bytes_.substr(static_cast<std::size_t>(layout_->offset(i)), static_cast<std::size_t>(layout_->field(i).length));
    }
    // The value of field i: C as text of its full width, N as a number (blanks
    // read as 0), D as a date, L as a logical.
    base::Value get(int i) const;

private:
    const Layout* layout_;
    std::string_view bytes_;
};

// Stores a value into field i of a record buffer: text padded or cut to the
// width, numbers right-aligned with the field's decimals (asterisks when they do
// not fit), dates as YYYYMMDD, logicals as T/F. A value of another type than
// the field's throws base::RuntimeError("Tipo errato", field name).
void putField(const Layout& layout, std::string& record, int i, const base::Value& v);

// A record of blanks (what a new record and the end-of-file record hold).
std::string blankRecord(const Layout& layout);

} // namespace table
