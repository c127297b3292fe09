#pragma once
// prR105: the additional data of an article of the accounting ERP's test
// company copied onto another article code in that ERP's own data files
// (ART_ICOL, its language texts LIN_GUE), the target made when missing and
// given the source's language texts when it has none.
//
// The files are the outside program's: when their index holds a tag this
// engine cannot keep, they open for reading only and nothing is written.
#include <string>
#include <vector>

namespace kesmo::transfer {

// The fields copied only into a target made here, and those copied into
// every target, in the order they are written.
const std::vector<std::string>& duplicatedBaseFields();
const std::vector<std::string>& duplicatedExtraFields();

// The path of file `name` of the test company: sys_adhoc + "MMM\" + name.
std::string adhocTestCompanyFile(const std::string& name);

void prR105();

} // namespace kesmo::transfer
