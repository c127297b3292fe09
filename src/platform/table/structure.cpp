#include "platform/table/structure.hpp"

#include <cctype>
#include <cstring>

#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace table {
namespace {

[[noreturn]] void badField(const std::string& name) { throw base::RuntimeError("Struttura non valida", name); }

bool validName(std::string_view n) {
    if (n.empty() || n.size() > 10) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

} // namespace

Layout::Layout(std::vector<FieldDef> fields) : fields_(std::move(fields)) {
    for (auto& f : fields_) {
        f.name = base::Upper(base::Trim(f.name));
        f.type = base::upperChar(f.type);
        if (!validName(f.name)) badField(f.name);
        bool ok = false;
        switch (f.type) {
        case 'C': ok = f.length >= 1 && f.length <= 254 && f.decimals == 0; break;
        case 'N': ok = f.length >= 1 && f.length <= 20 && f.decimals >= 0 && (f.decimals == 0 || f.decimals < f.length - 1); break;
        case 'D': ok = f.length == 8 && f.decimals == 0; break;
        case 'L': ok = f.length == 1 && f.decimals == 0; break;
        default: break;
        }
        if (!ok) badField(f.name);
        for (std::size_t j = 0; j < offsets_.size(); ++j)
            if (fields_[j].name == f.name) badField(f.name);
        offsets_.push_back(recordLength_);
        recordLength_ += f.length;
    }
}

std::optional<int> Layout::position(std::string_view name) const {
    std::string want = base::Upper(base::Trim(name));
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == want) return static_cast<int>(i);
    return std::nullopt;
}

base::Value RecordView::get(int i) const {
    std::string_view r = raw(i);
    switch (layout_->field(i).type) {
    case 'N': return base::Val(r);
    case 'D': return base::Date::fromDtos(r);
    case 'L': return r == "T" || r == "t" || r == "Y" || r == "y";
    default: return std::string(r);
    }
}

void putField(const Layout& layout, std::string& record, int i, const base::Value& v) {
    const FieldDef& f = layout.field(i);
    std::string text;
    switch (f.type) {
    case 'C':
        if (!v.isText()) throw base::RuntimeError("Tipo errato", f.name);
        text = base::Padr(v.text(), f.length);
        break;
    case 'N':
        if (!v.isNumber()) throw base::RuntimeError("Tipo errato", f.name);
        text = base::Str(v.number(), f.length, f.decimals);
        break;
    case 'D':
        if (!v.isDate()) throw base::RuntimeError("Tipo errato", f.name);
        text = v.date().dtos();
        break;
    case 'L':
        if (!v.isLogical()) throw base::RuntimeError("Tipo errato", f.name);
        text = v.logical() ? "T" : "F";
        break;
    }
    std::memcpy(record.data() + layout.offset(i), text.data(), static_cast<std::size_t>(f.length));
}

std::string blankRecord(const Layout& layout) { return std::string(static_cast<std::size_t>(layout.recordLength()), ' '); }

} // namespace table
