#pragma once
// What the kinds' companion routines share: a row callback run by name on
// the active document, the result of a fulfilment as a logical.
#include "documents/context.hpp"
#include "documents/fulfilment.hpp"
#include "documents/profile.hpp"

namespace sales {

using documents::onActive;

// The logical result of pr41_ord and its twins: false when an apply was
// asked of a document already applied, or a lock was given up.
inline bool fulfilled(documents::Fulfilment f) {
    return f == documents::Fulfilment::Done || f == documents::Fulfilment::Nothing;
}

} // namespace sales
