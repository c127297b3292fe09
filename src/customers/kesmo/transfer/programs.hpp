#pragma once
// The programs of the clothing maker's transfers, registered by name.
namespace kesmo::transfer {

void registerPrograms();

} // namespace kesmo::transfer
