#pragma once
// The master screens of the label tables, each an instance of the label
// master screen (master_screen.hpp) but the descriptive labels, which keep
// their two pages of text lines. Each takes no argument, runs until Esc on
// its key screen, selects the caller's work area again and returns true. The
// season-bound ones expect their table open and scoped to the season, as the
// dispatchers of both lines leave them.
namespace labels {

bool etich_mat();       // materials KS_ETI_M, names in nine languages
bool etich_gruppi();    // groups KS_ETI_G
bool etich_peli();      // fur codes KS_ETI_P
bool etich_comp();      // compositions KS_ETI_C
bool nv_etich_comp();   // retail compositions NV_ETI_C
bool etich_fod();       // linings KS_ETI_F
bool nv_etich_fod();    // retail linings NV_ETI_F
bool etich_descr();     // descriptive labels KS_ETI_D

} // namespace labels
