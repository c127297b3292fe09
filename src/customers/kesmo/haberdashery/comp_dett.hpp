#pragma once
// comp_dett, the accounting details of the current record of a component
// (KS_COMP), a fabric (KS_TES) or an article (Q_ARTICO): homogeneous
// category, unit weight, cost and price. The caller stands on the record and
// holds its lock.
#include <string>

namespace kesmo::haberdashery {

// The form "Dettagli Contabili " + cTitolo. True when confirmed with all four
// values given (a zero number counts as missing), and when refused as a
// second entry; false on Esc. The category is written on confirmation only
// (CODICEP of an article, CONTROVEN otherwise); weight, cost and price are
// fields of the record. View only at level 3.
bool comp_dett(const std::string& cTitolo, const std::string& cCodice);

} // namespace kesmo::haberdashery
