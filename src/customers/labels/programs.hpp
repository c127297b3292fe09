#pragma once
// Registers the programs of the care labels by name: the retail line's
// dispatcher "fpr_NVR", the master screens of the label tables and the
// care-symbol legend.
namespace labels {

void registerPrograms();

} // namespace labels
