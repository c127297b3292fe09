#include <gtest/gtest.h>

#include "dictionary/match_check.hpp"

// Every entry of the dictionary is checked once; the few whose return fields are
// not in their table must say so, and every other entry must pass.
TEST(LookupFields, EntriesWithMissingReturnFieldsAreReported) {
    int reported = 0;
    for (const dict::MatchEntry& e : dict::sys_zMatch()) {
        const std::string problem = dict::lookupFieldsProblem(e);
        if (problem.empty()) continue;
        ++reported;
        EXPECT_NE(problem.find("Ricerca non disponibile."), std::string::npos) << e.key;
    }
    EXPECT_GT(reported, 0);
    EXPECT_LT(reported, 10);
    const dict::MatchEntry* app = dict::z_match("apparecchiature");
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(dict::lookupFieldsProblem(*app).empty());
}

TEST(LookupFields, CasesOfOneEntry) {
    dict::MatchEntry e;
    e.table = "Q_CLIENT";
    e.returnField = "CODICE";
    EXPECT_EQ(dict::lookupFieldsProblem(e), "");
    e.secondReturnField = "NOPE";
    EXPECT_EQ(dict::lookupFieldsProblem(e), "Il campo NOPE non esiste nell'archivio Q_CLIENT.;Ricerca non disponibile.");
    e.table = "USER";
    e.returnField = "UTNR";
    e.secondReturnField = "";
    EXPECT_EQ(dict::lookupFieldsProblem(e), "");
    e.table = "NOWHERE";
    EXPECT_EQ(dict::lookupFieldsProblem(e), "L'archivio NOWHERE non e' nel dizionario.;Ricerca non disponibile.");
}
