#pragma once
// The release list of the current season (KS_T_BAR, narrowed by production
// line and the switches "Solo Stock", "Solo Riassegnazioni", "Solo Non
// Stampati"), the release card (the garment rows of one release, narrowed to
// a customer), the release's additional data (disposition and plant) and the
// garment list print of the card.
#include <string>

#include "platform/base/value.hpp"

namespace kesmo {

// The menu program "Gestione ~Rilasci" (mode "CS"); true.
base::Value ril_lista();
// The card of the current release; true.
bool ril_scheda();
// The additional-data form of the current release (its record locked while
// it is open); true.
bool ril_ass_disp();
// The print routine of the card's garment list; true.
bool ril_st_scheda();

// The condition of the list's switches on a release code and its FLAG_ST.
bool releaseShown(const std::string& codRil, const std::string& flagSt, bool onlyStock, bool onlyReassigned,
                  bool onlyUnprinted);

// The list's browse brought up to date (after its headers changed); nothing
// when no list is open.
void refreshReleaseList();

} // namespace kesmo
