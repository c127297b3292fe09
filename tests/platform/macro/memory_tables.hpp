#pragma once
// In-memory records for the expression tests: one record as a layout and view,
// and a set of work areas (alias -> record) installed as the process's field access.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/field_access.hpp"
#include "platform/macro/record.hpp"

namespace macro::testing {

struct MemoryRecord final : RecordLayout, RecordView {
    std::vector<std::pair<std::string, base::Value>> fields;

    MemoryRecord(std::initializer_list<std::pair<std::string, base::Value>> f) : fields(f) {}
    int fieldIndex(std::string_view name) const override {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (base::iequals(fields[i].first, name)) return static_cast<int>(i);
        return -1;
    }
    base::Value field(int i) const override { return fields.at(i).second; }
    base::Value& operator[](std::string_view name) { return fields.at(fieldIndex(name)).second; }
};

// Work areas by alias; the first one added is current.
class MemoryTables final : public FieldAccess {
public:
    MemoryTables() { installFieldAccess(this); }
    ~MemoryTables() override { installFieldAccess(nullptr); }

    MemoryRecord& add(std::string alias, MemoryRecord r) {
        areas_.emplace_back(std::move(alias), std::move(r));
        return areas_.back().second;
    }
    void select(std::string_view alias) { current_ = area(alias); }

    std::optional<FieldHandle> resolve(std::string_view alias, std::string_view name) const override {
        const int a = alias.empty() ? current_ : area(alias);
        if (a < 0 || a >= static_cast<int>(areas_.size())) return std::nullopt;
        const int f = areas_[a].second.fieldIndex(name);
        if (f < 0) return std::nullopt;
        return FieldHandle{a, f};
    }
    base::Value read(FieldHandle h) const override { return areas_[h.area].second.field(h.field); }
    void write(FieldHandle h, const base::Value& v) override {
        base::Value& slot = areas_[h.area].second.fields[h.field].second;
        if (slot.type() != v.type()) throw base::RuntimeError("Tipo errato", "scrittura campo");
        slot = v;
    }

private:
    int area(std::string_view alias) const {
        for (std::size_t i = 0; i < areas_.size(); ++i)
            if (base::iequals(areas_[i].first, alias)) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::pair<std::string, MemoryRecord>> areas_;
    int current_ = 0;
};

// Same type and contents; arrays element by element.
inline ::testing::AssertionResult sameValue(const base::Value& actual, const base::Value& expected) {
    if (actual.type() == expected.type()) {
        if (actual.isArray()) {
            if (actual.debugString() == expected.debugString()) return ::testing::AssertionSuccess();
        } else if (actual == expected) {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "got " << base::typeLetter(actual.type()) << " \"" << actual.debugString()
                                         << "\", expected " << base::typeLetter(expected.type()) << " \""
                                         << expected.debugString() << "\"";
}

} // namespace macro::testing
