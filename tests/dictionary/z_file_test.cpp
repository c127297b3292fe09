#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/z_file.hpp"

namespace {

using dict::FileEntry;

bool isFieldName(std::string_view s) {
    if (s.empty() || !std::isupper(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

bool isWholeNumber(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// One term of a key: a field, or STR/DTOS/SUBSTR/RIGHT/LEFT of a field with
// whole-number arguments, written without blanks.
bool isKeyTerm(std::string_view t) {
    const std::size_t open = t.find('(');
    if (open == std::string_view::npos) return isFieldName(t);
    if (t.back() != ')') return false;
    const std::map<std::string, int, std::less<>> arity = {{"STR", 3}, {"DTOS", 1}, {"SUBSTR", 3}, {"RIGHT", 2}, {"LEFT", 2}};
    const auto f = arity.find(t.substr(0, open));
    if (f == arity.end()) return false;
    std::vector<std::string_view> args;
    std::string_view rest = t.substr(open + 1, t.size() - open - 2);
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
        args.push_back(rest.substr(0, comma));
    args.push_back(rest);
    if (static_cast<int>(args.size()) != f->second || !isFieldName(args[0])) return false;
    for (std::size_t i = 1; i < args.size(); ++i)
        if (!isWholeNumber(args[i])) return false;
    return true;
}

// Terms joined by "+", blanks allowed around the "+" only.
bool isKeyExpression(std::string_view key) {
    for (;;) {
        const std::size_t plus = key.find('+');
        std::string_view term = key.substr(0, plus);
        while (!term.empty() && term.front() == ' ') term.remove_prefix(1);
        while (!term.empty() && term.back() == ' ') term.remove_suffix(1);
        if (!isKeyTerm(term)) return false;
        if (plus == std::string_view::npos) return true;
        key.remove_prefix(plus + 1);
    }
}
using dict::sys_zFile;
using dict::z_file;

TEST(ZFile, HoldsEveryFileAndTagInOrder) {
    const dict::FileDictionary d = z_file();
    ASSERT_EQ(d.size(), 97u);
    EXPECT_EQ(d.front().name, "Q_TABE01");
    EXPECT_EQ(d[52].name, "ESPRIORD");   // last of the standard program's files
    EXPECT_EQ(d[53].name, "KS_COMP");    // first of the customer modules
    EXPECT_EQ(d[88].name, "COMUNI");     // first of the shared files
    EXPECT_EQ(d.back().name, "Z_INI");

    int tags = 0, programs = 0;
    std::vector<std::string> untagged;
    for (const FileEntry& e : d) {
        tags += static_cast<int>(e.tags.size());
        programs += e.program.empty() ? 0 : 1;
        if (e.tags.empty()) untagged.push_back(e.name);
    }
    EXPECT_EQ(tags, 161);
    EXPECT_EQ(programs, 22);
    EXPECT_EQ(untagged, (std::vector<std::string>{"KS_ETI_R", "KS_CIC_R", "NV_ETI_R"}));
}

// The stored forms every reader relies on: names fit their widths, tags are
// numbered by position with names unique within the file, and every key uses only
// the elements the index builder evaluates.
TEST(ZFile, EveryEntryHasTheStoredShape) {
    for (const FileEntry& e : z_file()) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(isFieldName(e.name) && e.name.size() <= 8);
        ASSERT_FALSE(e.title.empty());
        EXPECT_EQ(e.title[0], ' ');
        EXPECT_LE(e.title.size(), 43u);
        EXPECT_LE(e.tags.size(), 6u);
        std::set<std::string> names;
        for (std::size_t i = 0; i < e.tags.size(); ++i) {
            const dict::FileTag& t = e.tags[i];
            EXPECT_EQ(t.number, static_cast<int>(i) + 1);
            EXPECT_LE(t.name.size(), 10u) << t.name;
            EXPECT_TRUE(names.insert(t.name).second) << "repeated tag " << t.name;
            EXPECT_LE(t.key.size(), 41u) << t.key;
            EXPECT_TRUE(isKeyExpression(t.key)) << t.key;
        }
    }
}

TEST(ZFile, TagNamesSharedAcrossFiles) {
    std::map<std::string, int> files;
    for (const FileEntry& e : z_file())
        for (const dict::FileTag& t : e.tags) ++files[t.name];
    std::map<std::string, int> shared;
    for (const auto& [name, count] : files)
        if (count > 1) shared[name] = count;
    EXPECT_EQ(shared, (std::map<std::string, int>{{"COD", 20}, {"IDX1", 12}, {"CODICE", 5}, {"DESCRIZ", 5},
                                                  {"BARCODE", 3}, {"DATA", 3}, {"NUMERO", 2}, {"DISPO", 2},
                                                  {"BAR_ONLY", 2}}));
}

// Tags that code selects by name or by a number other than 1, with their keys.
TEST(ZFile, TagsCodeSelectsStandAtTheirPositions) {
    struct Case { const char* file; int number; const char* name; const char* key; };
    const Case cases[] = {
        {"Q_FATTUR", 1, "NUMERO", "ANNOFAT+NUM_FAT"},
        {"Q_FATTUR", 2, "PA_NUM", "PA_NUM"},
        {"Q_ARTICO", 2, "Q_ARTIK2", "DESCRIZ"},
        {"Q_CLIENT", 3, "Q_CLIEK3", "TIPO + RAG_SOC"},
        {"Q_RIORD", 4, "SGLORD_NA", "STAG+SUBSTR(SGL_ORDEXT,6,15)"},
        {"SCONTRI", 4, "DATA", "DAT_SCO"},
        {"AGENDA", 1, "DATA", "DTOS(DATA) + ORA"},
        {"COMUNI", 3, "REGIONE", "REG + COMUNE"},
        {"COMUNI", 6, "C_FISC", "N_FC"},
        {"KS_STAG", 1, "COD", "RIGHT(COD,2)+LEFT(COD,1)"},
        {"KS_TAB_C", 1, "COD", "STAG+TES_COD + COL_COD"},
        {"KS_R_BAR", 5, "BAR_ONLY", "BARCODE"},
        {"KS_R_BAR", 6, "ART_ONLY", "COD_ART"},
        {"KS_R_MAG", 4, "BAR_ONLY", "BARCODE"},
        {"KS_R_EXT", 3, "COLLO", "STAG+MOV_NUM+STR(COLLO,3,0)+T_COD+COD"},
        {"KS_R_EXT", 4, "DISP_EVASE", "STAG+DISP"},
        {"KS_T_BAR", 2, "DISPO", "STAG+DISP"},
        {"Z_INI", 1, "COD", "CATEG + COD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.name);
        const FileEntry* e = z_file(c.file);
        ASSERT_NE(e, nullptr);
        ASSERT_GE(static_cast<int>(e->tags.size()), c.number);
        EXPECT_EQ(e->tags[c.number - 1].name, c.name);
        EXPECT_EQ(e->tags[c.number - 1].key, c.key);
    }
}

TEST(ZFile, LookupTrimsTrailingBlanksAndIgnoresCaseOnly) {
    struct Case { const char* name; const char* found; };
    const Case cases[] = {
        {"q_tabe01", "Q_TABE01"},
        {"Q_CICLI   ", "Q_CICLI"},
        {"Q_Cicli", "Q_CICLI"},
        {" Q_CICLI", nullptr},     // leading blanks are kept
        {"Q_CICL", nullptr},       // no prefix match
        {"Q_CICLI2", nullptr},
        {"USER", nullptr},         // the user table is not indexed from the dictionary
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const FileEntry* e = z_file(c.name);
        if (c.found == nullptr) {
            EXPECT_EQ(e, nullptr) << '"' << c.name << '"';
        } else {
            ASSERT_NE(e, nullptr) << '"' << c.name << '"';
            EXPECT_EQ(e->name, c.found);
        }
    }
}

TEST(ZFile, LookupReturnsTheStoredEntry) {
    const FileEntry* e = z_file("KS_ETI_R");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, &sys_zFile()[78]);
    EXPECT_EQ(e->title, " KS - Etichette produzione");
    EXPECT_TRUE(e->tags.empty());
    EXPECT_TRUE(e->program.empty());
    EXPECT_EQ(&sys_zFile(), &sys_zFile());
    EXPECT_EQ(z_file("q_client")->program, "pr21");
}

} // namespace
