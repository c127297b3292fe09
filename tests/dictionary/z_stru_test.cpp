// The structure dictionary against what the rest of the system relies on: the
// order of the data-file dictionary, the field counts and record lengths of every
// file, the field rules of the table format, and index keys that find their fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/z_file.hpp"
#include "dictionary/z_stru.hpp"

namespace {

using dict::FieldDef;
using dict::StruEntry;

// Each data file in dictionary order: its fields and its record length.
struct FileFacts {
    const char* file;
    int fields;
    int recordLength;
};

const std::vector<FileFacts> kFiles = {
    {"Q_TABE01", 72, 1982},
    {"Q_TABE02", 21,   98},
    {"Q_TABE03",  7,   53},
    {"Q_CICLI",  10,  275},
    {"Q_DCICLI",  4,   71},
    {"Q_CLIENT", 74, 1914},
    {"Q_EAN13",   5,   95},
    {"Q_TEMP",   18,  170},
    {"CCPCO",     9,  113},
    {"Q_SCARIG", 15,  136},
    {"Q_IVA",    12,  126},
    {"Q_MOVIVA", 10,   78},
    {"Q_AGENTE",  4,   45},
    {"Q_ARTICO", 69,  955},
    {"Q_DESTIN", 10,  181},
    {"Q_FATTUR", 41,  452},
    {"Q_RIFATT", 35,  562},
    {"Q_BOLLE",  40,  508},
    {"Q_RIBOLL", 31,  550},
    {"Q_FATBOL",  4,   25},
    {"Q_FATACC", 42,  684},
    {"Q_RIFFAC", 17,  195},
    {"Q_CAUCON",  6,   41},
    {"Q_MOVMAG", 23,  180},
    {"Q_DIBASE",  4,   49},
    {"Q_RICEVU", 22,  329},
    {"Q_RIRICE", 17,  195},
    {"Q_PREV",   23,  365},
    {"Q_RIPRE",  24,  460},
    {"Q_CAUVEN",  8,   44},
    {"LISTINI",  11,  159},
    {"Q_ORDINI", 31,  543},
    {"Q_RIORD",  46,  533},
    {"MAGAZZ",    3,   34},
    {"PROVVI",    5,   38},
    {"CONT_DIP", 102,  914},
    {"ORDFOR",   18,  201},
    {"ORDRIG",   22,  267},
    {"RICCP",     8,   90},
    {"RAPPO",    17,  208},
    {"VETTORI",   4,  136},
    {"VALUTE",    3,   48},
    {"APPARECC", 11,  160},
    {"RICEZ",    27,  398},
    {"RICEZR",   14,  409},
    {"CATSTAT",   2,   24},
    {"SCONTRI",  26,  246},
    {"Q_FTACQ",  35,  416},
    {"Q_RIACQ",  35,  562},
    {"Q_SCAFOR", 15,  136},
    {"PIAORD",    6,   71},
    {"RIPIAORD",  7,   75},
    {"ESPRIORD",  6,   79},
    {"KS_COMP",  16,   99},
    {"KS_CAT_C",  7,   52},
    {"KS_MOD",    6,   46},
    {"KS_MOD_R",  5,   69},
    {"KS_TES",    9,   75},
    {"KS_TAB_C", 63,  370},
    {"KS_STAG",   2,   24},
    {"KS_LINEE",  6,   72},
    {"KS_TAG",   16,   39},
    {"KS_LANG",   5,  211},
    {"KS_T_BAR", 10,   53},
    {"KS_R_BAR", 16,  161},
    {"KS_T_MAG",  7,   81},
    {"KS_R_MAG", 10,  124},
    {"KS_NOTE",   3,  114},
    {"KS_T_EXT",  7,   47},
    {"KS_R_EXT", 15,  132},
    {"KS_CTRV",   4,   37},
    {"KS_PIAZZ", 10,  109},
    {"KS_ETI_C", 23,  227},
    {"KS_ETI_D", 28, 1427},
    {"KS_ETI_F", 13,  142},
    {"KS_ETI_G", 10,  147},
    {"KS_ETI_M", 11,  203},
    {"KS_ETI_P", 10,  202},
    {"KS_ETI_R", 11,   40},
    {"KS_CIC_R",  3,   46},
    {"KS_CICMT",  5,   76},
    {"KS_CICMR",  6,   75},
    {"KS_STOCK", 21,  175},
    {"KS_STO_C",  4,   44},
    {"NV_ETI_D",  5,   41},
    {"NV_ETI_R",  6,   37},
    {"NV_ETI_F",  8,   90},
    {"NV_ETI_C", 20,  217},
    {"COMUNI",    7,   50},
    {"AGENDA",   10,  114},
    {"AG_MEMO",   3,   72},
    {"LOGFILE",   4,   67},
    {"RUBR_R",    6,  113},
    {"RUBRICA",  11,  195},
    {"Z_GRUPPI", 11,   41},
    {"Z_HELP",    3,  115},
    {"Z_INI",     3,  121},
};

const FieldDef* findField(const StruEntry& e, const std::string& name) {
    for (const auto& f : e.fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::string stripBlanks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// Splits a key into its terms and checks that each names a field of the entry
// with the type its conversion takes: STR numeric, DTOS date, SUBSTR, LEFT and
// RIGHT character. A bare field is a character key or a date key. Returns the
// faults found, empty when the key fits.
std::vector<std::string> keyFaults(const StruEntry& e, const std::string& key) {
    std::vector<std::string> faults;
    std::string rest = stripBlanks(key);
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t plus = rest.find('+', start);
        std::string term = rest.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        start = plus == std::string::npos ? rest.size() + 1 : plus + 1;
        std::string func, field = term;
        if (auto open = term.find('('); open != std::string::npos) {
            func = term.substr(0, open);
            std::size_t end = term.find_first_of(",)", open);
            field = term.substr(open + 1, end - open - 1);
        }
        std::string types = func == "STR" ? "N" : func == "DTOS" ? "D" : func.empty() ? "CD" : "C";
        const FieldDef* f = findField(e, field);
        if (!f)
            faults.push_back(e.file + ": key " + key + " names no field " + field);
        else if (types.find(f->type) == std::string::npos)
            faults.push_back(e.file + ": key " + key + " takes " + field + " as " + types);
    }
    return faults;
}

TEST(ZStru, EveryFileInDictionaryOrderWithItsCountAndRecordLength) {
    const auto& all = dict::sys_zStru();
    ASSERT_EQ(all.size(), kFiles.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(kFiles[i].file);
        EXPECT_EQ(all[i].file, kFiles[i].file) << "position " << i + 1;
        EXPECT_EQ(static_cast<int>(all[i].fields.size()), kFiles[i].fields);
        EXPECT_EQ(dict::recordLength(all[i]), kFiles[i].recordLength);
    }
}

TEST(ZStru, FieldsFollowTheRulesOfTheTableFormat) {
    std::map<char, int> perType;
    std::set<std::string> files;
    int longestC = 0;
    for (const auto& e : dict::sys_zStru()) {
        SCOPED_TRACE(e.file);
        EXPECT_TRUE(files.insert(e.file).second) << "file twice";
        EXPECT_LE(e.file.size(), 8u);
        std::set<std::string> names;
        for (const auto& f : e.fields) {
            SCOPED_TRACE(f.name);
            ++perType[f.type];
            EXPECT_TRUE(names.insert(f.name).second) << "field twice";
            EXPECT_FALSE(f.name.empty());
            EXPECT_LE(f.name.size(), 10u);
            EXPECT_TRUE(std::all_of(f.name.begin(), f.name.end(), [](unsigned char c) {
                return std::isupper(c) || std::isdigit(c) || c == '_';
            }));
            switch (f.type) {
            case 'D':
                EXPECT_EQ(f.len, 8);
                EXPECT_EQ(f.dec, 0);
                break;
            case 'C':
                EXPECT_EQ(f.dec, 0);
                EXPECT_GE(f.len, 1);
                longestC = std::max(longestC, f.len);
                break;
            case 'N':
                EXPECT_GE(f.len, 1);
                EXPECT_LE(f.len, 18);
                EXPECT_GE(f.dec, 0);
                EXPECT_LE(f.dec, 4);
                if (f.dec != 0) {
                    EXPECT_LE(f.dec, f.len - 2);
                }
                break;
            default:
                ADD_FAILURE() << "type " << f.type;
            }
        }
    }
    EXPECT_EQ(perType['C'], 1117);
    EXPECT_EQ(perType['N'], 412);
    EXPECT_EQ(perType['D'], 61);
    EXPECT_EQ(perType.size(), 3u);
    EXPECT_EQ(longestC, 103);
}

// The structure comparison pairs the two dictionaries by position: the same
// file at every position, and every tag's key built from that file's fields.
TEST(ZStru, PairsWithTheDataFileDictionaryByPosition) {
    const auto& all = dict::sys_zStru();
    const auto& files = dict::sys_zFile();
    ASSERT_EQ(all.size(), files.size());
    int tags = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].file, files[i].name) << "position " << i + 1;
        for (const auto& tag : files[i].tags) {
            ++tags;
            for (const auto& fault : keyFaults(all[i], tag.key)) ADD_FAILURE() << fault;
        }
    }
    EXPECT_EQ(tags, 161);
}

TEST(ZStru, KeyCheckCatchesAMissingOrMistypedField) {
    const StruEntry e{"T", {{"A", 'C', 3, 0}, {"N", 'N', 3, 0}, {"D", 'D', 8, 0}}};
    EXPECT_TRUE(keyFaults(e, "A + STR(N,3,0)+DTOS(D)+SUBSTR(A,2,1)").empty());
    EXPECT_EQ(keyFaults(e, "A+B").size(), 1u);
    EXPECT_EQ(keyFaults(e, "STR(A,3,0)+DTOS(N)+LEFT(N,1)+N").size(), 4u);
}

TEST(ZStru, LookupTrimsTrailingBlanksAndIgnoresCase) {
    const auto& all = dict::sys_zStru();
    struct Case {
        const char* name;
        const StruEntry* expected;
    };
    const Case cases[] = {
        {"Q_TABE01", &all.front()}, {"q_tabe01", &all.front()}, {"Q_TabE01", &all.front()},
        {"Z_INI   ", &all.back()},  {" Z_INI", nullptr},         {"USER", nullptr},
        {"Z_PRINT", nullptr},       {"", nullptr},               {"Q_TABE0", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(dict::z_stru(c.name), c.expected) << "'" << c.name << "'";
}

TEST(ZStru, SampleFieldsStandWhereTheProgramsReadThem) {
    struct Case {
        const char* file;
        std::size_t index;  // 0-based position in the record
        FieldDef field;
    };
    const Case cases[] = {
        {"Q_TABE01", 0, {"COD_DIT", 'C', 3, 0}},   {"Q_TABE01", 63, {"E_TEXT9", 'C', 103, 0}},
        {"Q_TABE01", 35, {"IVAPRE", 'N', 12, 2}},  {"Q_TABE01", 46, {"NDECIM", 'N', 1, 0}},
        {"Q_TABE02", 20, {"POSTSN", 'C', 1, 0}},   {"Q_TABE03", 2, {"ALI_IVA", 'N', 5, 2}},
        {"Q_TABE03", 5, {"INDETRA", 'N', 6, 2}},   {"VALUTE", 2, {"CAMBIO", 'N', 14, 4}},
        {"CATSTAT", 0, {"CATEGOR", 'C', 3, 0}},    {"CATSTAT", 1, {"DESCRIZ", 'C', 20, 0}},
        {"COMUNI", 6, {"ISTAT", 'C', 6, 0}},       {"Z_INI", 2, {"VALORE", 'C', 100, 0}},
    };
    for (const auto& c : cases) {
        const StruEntry* e = dict::z_stru(c.file);
        ASSERT_NE(e, nullptr) << c.file;
        ASSERT_LT(c.index, e->fields.size()) << c.file;
        const FieldDef& f = e->fields[c.index];
        EXPECT_EQ(f.name, c.field.name) << c.file;
        EXPECT_EQ(f.type, c.field.type) << c.file << "." << f.name;
        EXPECT_EQ(f.len, c.field.len) << c.file << "." << f.name;
        EXPECT_EQ(f.dec, c.field.dec) << c.file << "." << f.name;
    }
    // The two due-date files share one layout; the comparison holds each against it.
    const StruEntry* customers = dict::z_stru("Q_SCARIG");
    const StruEntry* suppliers = dict::z_stru("Q_SCAFOR");
    ASSERT_TRUE(customers && suppliers);
    ASSERT_EQ(customers->fields.size(), suppliers->fields.size());
    for (std::size_t i = 0; i < customers->fields.size(); ++i)
        EXPECT_EQ(customers->fields[i].name, suppliers->fields[i].name);
}

TEST(ZStru, SiteTablesStayOutsideTheDictionary) {
    std::set<std::string> files;
    for (const auto& e : dict::siteStru()) {
        SCOPED_TRACE(e.file);
        EXPECT_TRUE(files.insert(e.file).second);
        EXPECT_EQ(dict::z_stru(e.file), nullptr);
        std::set<std::string> names;
        for (const auto& f : e.fields) {
            EXPECT_TRUE(names.insert(f.name).second) << f.name;
            EXPECT_LE(f.name.size(), 10u) << f.name;
        }
    }
    EXPECT_EQ(files, (std::set<std::string>{"USER", "Z_PRINT", "LIFO", "COMPROD"}));
    // The production browse finds month k's arrivals at ORDINA1's position plus
    // 2 * (k - 1), and the commitments right after them.
    const auto& prod = *std::find_if(dict::siteStru().begin(), dict::siteStru().end(),
                                     [](const StruEntry& e) { return e.file == "COMPROD"; });
    EXPECT_EQ(prod.fields.front().name, "COD_ART");
    auto first = std::find_if(prod.fields.begin(), prod.fields.end(),
                              [](const FieldDef& f) { return f.name == "ORDINA1"; });
    ASSERT_NE(first, prod.fields.end());
    for (int k = 1; k <= 12; ++k) {
        auto at = first + 2 * (k - 1);
        ASSERT_LT(at + 1, prod.fields.end());
        EXPECT_EQ(at->name, "ORDINA" + std::to_string(k));
        EXPECT_EQ((at + 1)->name, "IMPEGN" + std::to_string(k));
    }
}

} // namespace
