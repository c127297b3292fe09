#pragma once
// The extended component code form "Componente esteso": component (1-10),
// colour (11-16), a blank, drop (18) and size (19-20), each offered from what
// the season's tables allow; the code goes into the article field being
// edited, its article is made in Q_ARTICO when missing, and with a quantity
// column the caller's row takes the quantity too.
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::haberdashery {

// The code confirmed last in this run of the program (20 blanks at first);
// every form starts from it.
std::string& lastExtendedCode();

// comp_ext(cQuantit): false, with nothing shown, when the active field is not
// an article code; true otherwise (also after Esc).
base::Value comp_ext(const std::string& cQuantit = {});
// The post-validation of the four code fields.
bool comp_ext_valid();

// The sizes of drop `drop` of nation "IT" in KS_TAG: T01 to T12, blank ones
// included (twelve blanks without a row).
std::vector<std::string> dropSizes(const std::string& drop);

// Makes the article of extended code `code` for component `comp` of the
// season when Q_ARTICO has none: description and category by the group of the
// component's category, its unit, the season. False when it was there or the
// append was given up.
bool makeComponentArticle(const std::string& code, const std::string& comp);

} // namespace kesmo::haberdashery
