#pragma once
// nv_etich_stampa: the labels of the retail job, run by GStampa from the job
// screen (landscape, print size 5). Every job row is a document of its own
// on the default printer, one page per label copy (after a cover page when
// the job asks for one): the heading lines, the size in each nation's
// system, the care symbols of the composition and lining combined, the
// washing lines, the fire warning and the codes on the left; behind a bar
// the composition and the lining as material pictures, and the animal-origin
// sentence when the article's details carry the mark. Reads the job values
// etich_nv declares; writes nothing.
#include <string>
#include <vector>

namespace labels {

bool nv_etich_stampa();

// The Italian and English washing lines of a retail label: by the first
// character of the composition's own code (`own`, "M" for hand wash), then
// by the first and last characters of the combined code; none for "0" and
// "0".
std::vector<std::string> retailWashingLines(const std::string& own, const std::string& combined);

} // namespace labels
