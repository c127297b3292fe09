#pragma once
// A row callback run by name on the active document.
#include "documents/context.hpp"
#include "documents/profile.hpp"

namespace sales {

// f(profile, ctx) on the active document; true, doing nothing, without one.
template <class F>
bool onActive(const documents::DocumentProfile& profile, F&& f) {
    documents::DocumentContext* ctx = documents::activeDocument();
    return ctx ? f(profile, *ctx) : true;
}

} // namespace sales
