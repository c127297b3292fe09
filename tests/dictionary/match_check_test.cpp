/*
 * Runs lookupFieldsProblem over the whole lookup dictionary and then over one hand-built entry,
 * comparing the text it returns, which is empty when nothing is wrong. The first test gathers
 * problems by entry key and compares the full map, so a new problem fails it just as a vanished
 * one does. The second test alters a single entry step by step, so its expectations depend on the
 * assignments before them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dictionary/match_check.hpp"

// Every entry of the dictionary is checked once; the few whose return fields are
// not in their table must say so, and every other entry must pass.
TEST(LookupFields, EntriesWithMissingReturnFieldsAreReported) {
    std::map<std::string, std::string> reported;
    for (const dict::MatchEntry& e : dict::sys_zMatch()) {
        const std::string problem = dict::lookupFieldsProblem(e);
        if (!problem.empty()) reported[e.key] = problem;
    }
    const std::string unavailable = ".;Ricerca non disponibile.";
    EXPECT_EQ(reported, (std::map<std::string, std::string>{
                            {"apparecchiature", "Il campo ANNORIC non esiste nell'archivio APPARECC" + unavailable},
                            {"mod_righe", "Il campo COD non esiste nell'archivio KS_MOD_R" + unavailable},
                            {"pack_ext_lista", "Il campo DROP non esiste nell'archivio KS_T_EXT" + unavailable},
                            {"pack_ext_scheda", "Il campo DROP non esiste nell'archivio KS_R_EXT" + unavailable},
                        }));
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
    // The entry still carries NOPE from the step above, so it is cleared to test UTNR alone.
    e.secondReturnField = "";
    EXPECT_EQ(dict::lookupFieldsProblem(e), "");
    e.table = "NOWHERE";
    EXPECT_EQ(dict::lookupFieldsProblem(e), "L'archivio NOWHERE non e' nel dizionario.;Ricerca non disponibile.");
}
