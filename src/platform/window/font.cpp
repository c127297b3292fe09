#include "platform/window/font.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace window {

Font parseCompoundFont(std::string_view name) {
    Font f;
    std::string rest(name);
    size_t dot = rest.find('.');
    if (dot != std::string::npos && dot > 0 && rest.find_first_not_of("0123456789", 0) == dot) {
        f.points = base::Val(rest.substr(0, dot));
        rest = rest.substr(dot + 1);
    }
    auto strip = [&](std::string_view word, bool& flag) {
        std::string up = base::Upper(rest);
        std::string w = " " + base::Upper(word);
        size_t at = up.find(w);
        if (at != std::string::npos) {
            flag = true;
            rest.erase(at, w.size());
        }
    };
    strip("Bold", f.bold);
    strip("Italic", f.italic);
    f.family = base::Alltrim(rest);
    return f;
}

InstalledFamily installedFamily(std::string_view family) {
    static const struct { const char* name; InstalledFamily f; } table[] = {
        {"VERDANA", {"DejaVu Sans"}},
        {"SEGOE UI", {"DejaVu Sans"}},
        {"WEBDINGS", {"DejaVu Sans"}},  // no free face has its pictures
        {"ARIAL", {"Liberation Sans"}},
        {"HELV", {"Liberation Sans"}},
        {"HELVETICA", {"Liberation Sans"}},
        {"MS SANS SERIF", {"Liberation Sans"}},
        {"COURIER NEW", {"Liberation Mono"}},
        {"COURIER", {"Liberation Mono"}},
        {"LUCIDA CONSOLE", {"DejaVu Sans Mono"}},
        {"QUIVO", {"DejaVu Sans Mono"}},  // the product's own figures font
        {"TIMES NEW ROMAN", {"Liberation Serif"}},
        {"ROMAN", {"Liberation Serif"}},
        {"TIMES", {"Liberation Serif"}},
        {"IMPACT", {"DejaVu Sans Condensed", true, true}},
    };
    std::string up = base::Upper(base::Alltrim(family));
    for (auto& e : table)
        if (up == e.name) return e.f;
    return {"DejaVu Sans"};
}

} // namespace window
