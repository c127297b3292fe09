#pragma once
// The purge of the complex component articles the requirement calculation
// generates in the article master: every article of the current season whose
// category is one of the two goods categories.
#include <string>

#include "platform/base/value.hpp"

namespace kesmo::repair {

// Whether an article of category `categor` and season `stag` is one the
// purge takes in season `season` (all compared exactly).
bool generatedComponent(const std::string& categor, const std::string& stag, const std::string& season);

// ks_test_zap: after a Yes, every selected article locked, then all deleted
// (one line each in the activity log) and "Cancellazione componenti
// 'complessi' effettuata." told; a lock given up deletes nothing and gives
// false. False when declined; true otherwise. No lock is left on return.
base::Value ks_test_zap();

} // namespace kesmo::repair
