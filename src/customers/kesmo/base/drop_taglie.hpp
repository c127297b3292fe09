#pragma once
// Drops and their sizes per nation (KS_TAG): one record per nation of
// sys_aTaglieNaz and drop, T01 to T12 the labels of size columns 1 to 12;
// the drop's description and size run live on the reference nation's ("IT")
// record. A drop exists when its "IT" record does.
namespace kesmo {

// Drop_Taglie: the key screen and the grid of 5 nations by 12 sizes; every
// change happens under the table lock, and a drop's save and its delete are
// each one recorded action ("drop_taglie"): a kill leaves every nation's
// record as it was or as the action leaves it, once the next start (or the
// next opening of a drop) has finished it. True.
bool Drop_Taglie();

// Registers the start's finishing of a drop's save or delete (at start-up).
void registerDropRecovery();

// The grid navigation of Drop_get: the field that Up or Down on field
// `current` (1 drop, 2 description, 3 size run, then the cells nation by
// nation) moves to, eRow nations of eCol sizes: the same size one nation up
// or down, never past the last cell (it stays) nor before field 2. 0 for any
// other key (the field is left as any field is).
int dropGetTarget(int current, int key, int eRow, int eCol);

} // namespace kesmo
