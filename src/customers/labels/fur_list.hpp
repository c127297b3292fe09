#pragma once
// etich_abb_peli: the fur matching list of the production job. Each garment
// with a fur trimming, by its label number, with its size and fur code, in
// three columns filled top to bottom, written to the user's text print file
// and shown.
#include <string>
#include <vector>

namespace labels {

bool etich_abb_peli();

// One entry: the garment number right-aligned in 6, a blank, the size, a
// blank and the fur code (23 characters).
std::string furEntry(int garment, const std::string& size, const std::string& fur);

// How N entries split into three columns: column 1 holds entries 1..a,
// column 2 a+1..b, column 3 b+1..N.
struct FurColumns {
    std::size_t a = 0, b = 0;
};
FurColumns furColumns(std::size_t n);

// The list's text, every line ended by CR LF: the two centred titles, the
// headings and the rows of the sorted entries.
std::string furListText(std::vector<std::string> entries, const std::string& dispo, const std::string& dropEntry,
                        const std::string& model);

} // namespace labels
