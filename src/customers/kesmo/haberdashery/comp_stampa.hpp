#pragma once
// comp_stampa, the text list of the season's components: code, description,
// category and unit, and on request the models that use each one with the
// quantity per garment.
#include <string>

#include "platform/base/value.hpp"

namespace kesmo::haberdashery {

// The option form (range of codes, "Lista modelli per comp"), then the print
// on the workstation's text printer. The caller's work area, order and
// record come back. .T.
base::Value comp_stampa();

// The lines of one component and of one model row, as the list prints them.
std::string componentLine(const std::string& cod, const std::string& descriz, const std::string& cat,
                          const std::string& nome, const std::string& um);
std::string modelLine(const std::string& mod, const std::string& descriz, double qta);

} // namespace kesmo::haberdashery
