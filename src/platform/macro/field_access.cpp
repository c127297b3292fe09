#include "platform/macro/field_access.hpp"

#include <atomic>

namespace macro {
namespace {
std::atomic<FieldAccess*> installed{nullptr};
}

void installFieldAccess(FieldAccess* access) { installed.store(access); }
FieldAccess* fieldAccess() { return installed.load(std::memory_order_relaxed); }

} // namespace macro
