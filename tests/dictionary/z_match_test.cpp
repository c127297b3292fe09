#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dictionary/z_file.hpp"
#include "dictionary/z_match.hpp"
#include "platform/base/strings.hpp"

namespace {

using dict::MatchEntry;
using dict::z_match;

// Position (1-based) of an entry in the process-wide dictionary, 0 for none.
int positionOf(const MatchEntry* e) {
    return e == nullptr ? 0 : static_cast<int>(e - dict::sys_zMatch().data()) + 1;
}

TEST(ZMatch, EveryEntryFitsItsTableAndOrders) {
    const dict::MatchDictionary d = z_match();
    ASSERT_EQ(d.size(), 99u);
    EXPECT_EQ(d.front().key, "aliquot");
    EXPECT_EQ(d[21].key, "sottocicli");   // a row browse standing among the lookups
    EXPECT_EQ(d.back().key, "etinv_d");
    // Work tables that the label and production programs empty: no index, so their
    // browses show record order whatever their order number says.
    const std::set<std::string> unindexed = {"KS_ETI_R", "KS_CIC_R", "NV_ETI_R"};
    for (const MatchEntry& e : d) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(e.key, base::Lower(e.key));
        EXPECT_LE(e.key.size(), 15u);
        EXPECT_EQ(e.seekOrder, e.browseOrder);
        EXPECT_GE(e.seekOrder, 0);
        EXPECT_GE(e.editLevel, 0);
        EXPECT_LE(e.editLevel, 2);
        EXPECT_LE(e.returnField.size(), 10u);
        EXPECT_LE(e.secondReturnField.size(), 10u);
        if (e.table == "USER") {
            EXPECT_EQ(e.key, "utnr");
            EXPECT_EQ(e.seekOrder, 0);
            continue;
        }
        const dict::FileEntry* file = dict::z_file(e.table);
        ASSERT_NE(file, nullptr) << e.table;
        if (!unindexed.count(e.table)) {
            EXPECT_GE(e.seekOrder, 1);
            EXPECT_LE(e.seekOrder, static_cast<int>(file->tags.size())) << e.table;
        }
    }
}

// Every key reaches its own entry; only three keys contain an earlier entry's key
// and so are reachable by their exact name alone.
TEST(ZMatch, KeysShadowedByEarlierEntries) {
    const dict::MatchDictionary& d = dict::sys_zMatch();
    std::set<std::string> shadowed;
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(z_match(d[i].key), &d[i]) << d[i].key;
        EXPECT_EQ(z_match(base::Upper(d[i].key) + "  "), &d[i]) << d[i].key;
        for (std::size_t j = 0; j < i; ++j)
            if (d[i].key.find(d[j].key) != std::string::npos) shadowed.insert(d[i].key);
    }
    EXPECT_EQ(shadowed, (std::set<std::string>{"citta2", "m__codice", "ril_scheda_2"}));
}

TEST(ZMatch, ExactKeyFirstThenFirstKeyContained) {
    struct Case { const char* name; int position; };
    const Case cases[] = {
        {"COD_ART", 18}, {"COD_ART1", 18}, {"m->cod_art", 18},
        {"CODICE_F4", 29}, {"CODICE", 30}, {"CODICEP", 30}, {"M__CODICE", 31}, {"XM__CODICE", 30},
        {"ril_scheda_2", 74}, {"ril_scheda", 73}, {"ril_scheda_22", 73},
        {"CITTA2", 16}, {"CITTA", 15}, {"M->CITTA", 15},
        {"GESTORDPI", 32}, {"ORDINIPIANIF", 36}, {"KS_CICMRighe", 95}, {"LOGFILE", 34}, {"UTNR", 58},
        {"ETI_C", 88}, {"ETI_I", 90}, {"ETI_D1", 89}, {"ETINV_C", 97}, {"COD_CICLO", 21}, {"COMP_COD", 64},
        {"ANNOFAT", 6}, {"APPARECCHIATURE", 13}, {"SCADENZIARIO", 57},
        {"CODICE_COD_AGE", 17},     // two keys: the earlier entry wins
        {"COD AGE", 0},             // blanks in the name are kept
        {"RAG_SOC", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(positionOf(z_match(c.name)), c.position) << '"' << c.name << '"';
}

TEST(ZMatch, EditLevelGatesRowChanges) {
    struct Case { const char* key; int level; bool editable; };
    const Case cases[] = {
        {"sottocicli", 2, true}, {"sottocicli", 3, false},
        {"pr41_righe", 1, true}, {"pr41_righe", 2, false},
        {"com_lista", 2, true}, {"rubr_righe", 2, true},
        {"ks_etichette", 2, true}, {"etinv_d", 2, true},
        {"stock_web", 1, true}, {"stock_web", 2, false},
        {"logfile", 1, false},      // level 0: never, not even with full rights
    };
    for (const Case& c : cases) {
        const MatchEntry* e = z_match(c.key);
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(e->editable(c.level), c.editable) << c.key << " at level " << c.level;
    }
}

TEST(ZMatch, TextsAreKeptForTheReaders) {
    const MatchEntry* rows = z_match("pr41_righe");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->pictures, R"(,"!","@K!","@K","@K!","@K 9999999.999",Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM))");
    EXPECT_EQ(rows->deleteCall, "pr41_R_del()");

    const MatchEntry* plan = z_match("ordinipianif");
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->validCall, "pr65_R_valid(oTB)");
    EXPECT_EQ(plan->insertCall, "pr65_R_ins(oTB)");
    EXPECT_EQ(plan->deleteCall, "");

    const MatchEntry* invoices = z_match("annofat");
    ASSERT_NE(invoices, nullptr);
    EXPECT_EQ(invoices->returnField, "ANNOFAT");
    EXPECT_EQ(invoices->secondReturnField, "NUM_FAT");
    EXPECT_EQ(invoices->pictures, R"(,,,,"@S 999999999999999.99",)");

    const MatchEntry* schedule = z_match("scadenziario");
    ASSERT_NE(schedule, nullptr);
    EXPECT_TRUE(schedule->columns.empty() && schedule->headings.empty() && schedule->pictures.empty());

    // Blanks inside the lists are part of the stored text.
    EXPECT_EQ(z_match("pr23_tech")->headings,
              "'Data'   ,'C.Ven','Causale','T'   ,'Cli/For'  ,'Prot.','Doc. Forn.','Prezzo','Q.ta'   ");
}

} // namespace
