#pragma once
// The text prints of production, each written to the chosen printer output
// (the caller has chosen the printer): the explosion sheet, the where-used
// list and the two serial-number lists.
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "production/comprod.hpp"

namespace production {

// What the explosion sheet prints besides COMPROD.
struct ExplosionSheet {
    std::string ordpro;                   // production number
    std::string cod_artx, descrizx;       // finished article and its description
    double totpro = 0;
    std::string tipo, codice, rag_soc;    // customer or supplier of the order
    std::string nserie1, nserie2;
    base::Date data, datacom;
    std::string bancali, dimens, note, note1;
};
// The sheet: the heading on every page, a line per elementary component
// (code, description, unit, requirement), the closing block and the two
// signature lines.
void printExplosion(const ExplosionSheet& s, const std::vector<ComprodRow>& rows);

// The where-used list of material `cod_art` (Q_DIBASE tag 2): false, with the
// message, when no bill uses it (nothing printed; the printer is not asked).
bool whereUsedHasRows(const std::string& cod_art);
void printWhereUsed(const std::string& cod_art);

// The serial-number lists over Q_RIBOLL from its first row: every row whose
// serial text holds `n_serie` or whose range covers it (list), or every row
// of the articles in the range and category (register).
// Whether a row with serial text n_serie is listed for the typed number:
// the typed text (trailing blanks aside) occurs in it, or its characters 6-12
// and 14-20 hold a range strictly around it.
bool serialMatches(const std::string& typed, const std::string& n_serie);
void printSerialList(const std::string& n_serie);
void printSerialRegister(const std::string& cod_art1, const std::string& cod_art2, const std::string& categor,
                         const std::string& firstSerial);

} // namespace production
