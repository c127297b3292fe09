#pragma once
// The stock prints of the haberdashery: the article list with its stored
// stock figures and open orders on the graphic printer, and the stock of
// warehouse "02" in the season summed from its movements on the text printer.
#include "platform/base/value.hpp"

namespace kesmo::haberdashery {

// Runs under GStampa; false when it is already running.
base::Value Giac_stampa();
// The season's warehouse "02" stock by article.
base::Value giac_merc();

} // namespace kesmo::haberdashery
