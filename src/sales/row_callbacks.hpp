#pragma once
// What the kinds' companion routines share: a row callback run by name on
// the active document, the result of a fulfilment as a logical.
#include "documents/context.hpp"
#include "documents/fulfilment.hpp"
#include "documents/profile.hpp"

namespace sales {

// f(profile, ctx) on the active document; true, doing nothing, without one.
template <class F>
bool onActive(const documents::DocumentProfile& profile, F&& f) {
    documents::DocumentContext* ctx = documents::activeDocument();
    return ctx ? f(profile, *ctx) : true;
}

// The logical result of pr41_ord and its twins: false when an apply was
// asked of a document already applied, or a lock was given up.
inline bool fulfilled(documents::Fulfilment f) {
    return f == documents::Fulfilment::Done || f == documents::Fulfilment::Nothing;
}

} // namespace sales
