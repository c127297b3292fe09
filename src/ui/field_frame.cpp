#include "ui/field_frame.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace ui {

int fieldFrameWidth(const base::Value& value, std::string_view picture) {
    const std::string pic = picture.empty() ? std::string(6, ' ') : std::string(picture);
    switch (value.type()) {
    case base::Type::Text:
        if (base::Left(pic, 2) == "@S")
            return static_cast<int>(base::Val(base::Substr(pic, 3, 2)));
        return static_cast<int>(value.text().size());
    case base::Type::Date: return static_cast<int>(base::Dtoc(value.date()).size());
    case base::Type::Number: return static_cast<int>(pic.size()) - 3;
    case base::Type::Logical: return 1;
    default: return 0;
    }
}

} // namespace ui
