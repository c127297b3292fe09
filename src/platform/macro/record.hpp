#pragma once
// The two sides of a record that a key expression is bound to: the layout, which
// turns a field name into a position once, when the expression is compiled, and
// the view, which reads the field at a position for one record, every time the
// expression is evaluated. The table layer implements both.
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace macro {

class RecordLayout {
public:
    virtual ~RecordLayout() = default;
    // The 0-based position of the field `name` (letter case as written in the
    // expression; implementations compare without letter case), or -1 when the
    // record has no such field.
    virtual int fieldIndex(std::string_view name) const = 0;
};

class RecordView {
public:
    virtual ~RecordView() = default;
    // The value of field i of the record: text for C fields (with its trailing
    // blanks), a number for N, a date for D, a logical for L. i is a position the
    // layout gave; a view may raise base::RuntimeError when it cannot read it.
    virtual base::Value field(int i) const = 0;
    // Appends field i to `out` when it is text and returns true; returns false,
    // appending nothing, for another type. Key expressions build their text through
    // this: a view over a record buffer can append the field's bytes directly.
    virtual bool appendText(int i, std::string& out) const {
        const base::Value v = field(i);
        if (!v.isText()) return false;
        out += v.text();
        return true;
    }
    // The number in field i, when the view can read it without a Value (a
    // stored whole number, say); false leaves `out` alone and the reading to
    // field(). STR() of a field asks this first.
    virtual bool number(int, double&) const { return false; }
    // Appends DTOS() of date field i, when the view can write it straight
    // from the stored bytes; false appends nothing and leaves it to field().
    virtual bool appendDtos(int, std::string&) const { return false; }
};

} // namespace macro
