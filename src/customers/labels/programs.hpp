#pragma once
// Registers the programs of the care labels by name: the retail line's
// dispatcher "fpr_NVR".
namespace labels {

void registerPrograms();

} // namespace labels
