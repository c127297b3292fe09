#pragma once
// The rows of the packed-leaf fixtures (tests/platform/table/fixtures): 300
// surnames, each once without a first name and once with one, in a scattered
// record order, some without a date. In a tag on SURNAME+FIRST the key with
// a first name follows the one whose first name is blank, so a writer that
// lets a key take the previous key's trailing blanks packs its leaves much
// tighter than one that does not. Both fixtures have the tags NAME
// (SURNAME+FIRST), SURDAY (SURNAME+DTOS(DAY)) and CODE. PACKED.* come from
// the test Packing.DISABLED_WritesTheEncodersFixture; OLDREL.* were written
// once by the engine as it stood in the parent of commit bef33c0 (built
// alone outside the tree, with a small program appending these rows and
// making the three tags).
#include <cstdio>
#include <string>
#include <vector>

struct FixtureRow {
    std::string code, surname, first;
    int day = 0;  // 0: no date; else a day of 2026 (month 1 + day % 12, day 1 + day % 28)
};

inline std::vector<FixtureRow> fixtureRows() {
    static const char* firsts[] = {"ANNA", "MARCO", "LUCIA", "GIOVANNI", "PAOLA", "ENZO"};
    std::vector<FixtureRow> rows(600);
    for (int i = 0; i < 600; ++i) {
        int at = (i * 389) % 600;  // 389 and 600 share no factor: every place once
        char s[16];
        std::snprintf(s, sizeof s, "S%04d", i / 2 * 7 % 300);
        FixtureRow& r = rows[static_cast<std::size_t>(at)];
        r.surname = s;
        r.first = i % 2 ? firsts[i % 6] : "";
        r.day = i % 5 == 0 ? 0 : i % 97 + 1;
    }
    for (int i = 0; i < 600; ++i) {
        char c[16];
        std::snprintf(c, sizeof c, "%06d", i + 1);
        rows[static_cast<std::size_t>(i)].code = c;
    }
    return rows;
}
