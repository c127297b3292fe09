#include "customers/labels/programs.hpp"

#include <span>
#include <string>

#include "customers/labels/fpr_nvr.hpp"
#include "platform/macro/functions.hpp"

namespace labels {

void registerPrograms() {
    macro::registerFunctions({
        {"fpr_NVR",
         [](std::span<const base::Value> a) {
             auto text = [&](std::size_t i) { return i < a.size() && a[i].isText() ? a[i].text() : std::string(); };
             return base::Value(fpr_NVR(text(0), text(1)));
         }},
    });
}

} // namespace labels
