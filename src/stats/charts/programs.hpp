#pragma once
// The business charts' programs in the program registry.
namespace charts {

// Registers the menu programs pr497, pr497_10, pr497_b, pr497_c and
// test_piechart, and the print routines pr497_st, pr497_b_st, pr497_c_st and
// test_pie_st that GStampa runs by name.
void registerPrograms();

} // namespace charts
