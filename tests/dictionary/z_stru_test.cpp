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

#include "dictionary/z_stru.hpp"

namespace {

using dict::FieldDef;
using dict::StruEntry;

// Each data file in dictionary order: fields, record length, and the key
// expressions of its index tags.
struct FileFacts {
    const char* file;
    int fields;
    int recordLength;
    std::vector<const char*> keys;
};

const std::vector<FileFacts> kFiles = {
    {"Q_TABE01", 64, 1800, {"COD_DIT"}},
    {"Q_TABE02", 21,   98, {"COD_PAG"}},
    {"Q_TABE03",  7,   53, {"COD_IVA"}},
    {"Q_CICLI",  10,  275, {"COD_CICLO"}},
    {"Q_DCICLI",  4,   71, {"COD_CICLO", "COD_CICLO1"}},
    {"Q_CLIENT", 74, 1914, {"TIPO + CODICE", "CODICE", "TIPO + RAG_SOC", "RICLAS"}},
    {"Q_EAN13",   5,   95, {"EAN13", "COD_ART+COD_EXT"}},
    {"Q_TEMP",   18,  170, {"TIPO+CODICE+ANN_FAT+NUM_FAT+STR(ITEM,3,0)", "DTOS(DAT_REG)+NUM_FAT"}},
    {"CCPCO",     9,  113, {"COD_CCP", "DES_CCP"}},
    {"Q_SCARIG", 15,  136, {"ANNOFAT+NUM_FAT+STR(ITEM,3,0)", "CODICE+DTOS(SCAD)", "CODICE + DTOS(DAT_FAT) + STR(ITEM,1,0)"}},
    {"Q_IVA",    12,  126, {"ANN_IVA+NUM_IVA", "ANN_IVA+PROTIVA", "ANNOFAT + NDOCUME + STR(ITEMSCAD,3,0)"}},
    {"Q_MOVIVA", 10,   78, {"ANN_IVA+NUM_IVA+STR(ITEM,3,0)", "TIPO+CODICE+ANN_IVA+NUM_IVA+STR(ITEM,3,0)"}},
    {"Q_AGENTE",  4,   45, {"COD_AGE"}},
    {"Q_ARTICO", 69,  955, {"COD_ART", "DESCRIZ"}},
    {"Q_DESTIN", 10,  181, {"TIPO+CODICE+COD_DEST"}},
    {"Q_FATTUR", 41,  452, {"ANNOFAT+NUM_FAT", "PA_NUM"}},
    {"Q_RIFATT", 35,  562, {"ANNOFAT+NUM_FAT+STR(ITEM,3,0)", "ANNOORD+ORDINE+COD_ART", "ANNOFAT+NUM_FAT+CODICEC+COD_IVA"}},
    {"Q_BOLLE",  40,  508, {"ANNOBOL+NUM_BOL"}},
    {"Q_RIBOLL", 31,  550, {"ANNOBOL+NUM_BOL+STR(ITEM,3,0)", "ANNOORD+ORDINE+COD_ART"}},
    {"Q_FATBOL",  4,   25, {"ANNOFAT+NUM_FAT+NUM_BOL"}},
    {"Q_FATACC", 42,  684, {"ANNOFAC+NUM_FAC"}},
    {"Q_RIFFAC", 17,  195, {"ANNOFAC+NUM_FAC+STR(ITEM,3,0)", "ANNOORD+ORDINE+COD_ART"}},
    {"Q_CAUCON",  6,   41, {"COD_CAU"}},
    {"Q_MOVMAG", 23,  180, {"ANNOMAG+NUM_MAG", "ANNOMAG+ZZ+NUM_BOL+COD_ART+STR(ITEM,3,0)", "COD_ART+ANNOMAG+NUM_MAG", "ANNOMAG+ZZ+NUM_BOL+STR(ITEM,3,0)", "NMAG+STAG+DTOS(DAT_MAG)"}},
    {"Q_DIBASE",  4,   49, {"COD_ART+COD_ART1", "COD_ART1+COD_ART"}},
    {"Q_RICEVU", 22,  329, {"ANNORIC+NUM_RIC"}},
    {"Q_RIRICE", 17,  195, {"ANNORIC+NUM_RIC+STR(ITEM,3,0)"}},
    {"Q_PREV",   23,  365, {"ANNOPRE+NUM_PRE"}},
    {"Q_RIPRE",  24,  460, {"ANNOPRE+NUM_PRE+STR(ITEM,3,0)"}},
    {"Q_CAUVEN",  8,   44, {"COD_VEN"}},
    {"LISTINI",  11,  159, {"TIPO+CODICE+COD_ART"}},
    {"Q_ORDINI", 31,  543, {"ANNOORD+ORDINE", "NOTE", "STAG+SGL_ORD", "STAG+CODICE+SGL_ORD"}},
    {"Q_RIORD",  46,  533, {"ANNOORD+ORDINE+STR(ITEM,3,0)", "COD_ART", "STAG+SGL_ORDEXT", "STAG+SUBSTR(SGL_ORDEXT,6,15)"}},
    {"MAGAZZ",    3,   34, {"NMAG"}},
    {"PROVVI",    5,   38, {"COD_AGE+TIPO+CODICE+COD_ART"}},
    {"CONT_DIP", 102,  914, {"COD_DIP", "DIPENDENTE"}},
    {"ORDFOR",   18,  201, {"ANNOFOR+ORDFOR"}},
    {"ORDRIG",   22,  267, {"ANNOFOR+ORDFOR+STR(ITEM,3,0)", "COD_ART"}},
    {"RICCP",     8,   90, {"COD_CCP+DTOS(DATA)+ITEM"}},
    {"RAPPO",    17,  208, {"DTOS(DATA)+DALLE+COD_AGE", "STR(ID_MYSQL,11,0)"}},
    {"VETTORI",   4,  136, {"COD_VET"}},
    {"VALUTE",    3,   48, {"COD_VAL"}},
    {"APPARECC", 11,  160, {"TIPO+CODICE+DTOS(DATAINS)"}},
    {"RICEZ",    27,  398, {"NINTER"}},
    {"RICEZR",   14,  409, {"NINTER+ITEM"}},
    {"CATSTAT",   2,   24, {"CATEGOR"}},
    {"SCONTRI",  26,  246, {"ANNOSCO+NUM_SCO+STR(ITEM,3,0)", "ANNOSCO + NUM_SCO + BARCODE", "BARCODE", "DAT_SCO"}},
    {"Q_FTACQ",  35,  416, {"ANNOACQ+NUM_ACQ"}},
    {"Q_RIACQ",  35,  562, {"ANNOACQ+NUM_ACQ+STR(ITEM,3,0)"}},
    {"Q_SCAFOR", 15,  136, {"ANNOFAT+NUM_FAT+STR(ITEM,3,0)", "CODICE+DTOS(SCAD)"}},
    {"PIAORD",    6,   71, {"TIPO+CODICE"}},
    {"RIPIAORD",  7,   75, {"TIPO+CODICE+NGIORNO+COD_ART", "NGIORNO+TIPO+CODICE"}},
    {"ESPRIORD",  6,   79, {"TIPO+CODICE+DTOS(DATA)+COD_ART"}},
    {"KS_COMP",  16,   99, {"STAG+COD", "STAG+CAT_COD+COD"}},
    {"KS_CAT_C",  7,   52, {"STAG+COD", "STAG+NOME", "STAG+TAB_COL_C"}},
    {"KS_MOD",    6,   46, {"STAG+COD", "STAG+DESCRIZ"}},
    {"KS_MOD_R",  5,   69, {"STAG+MOD_COD+COMP_COD", "STAG+COMP_COD+MOD_COD"}},
    {"KS_TES",    9,   75, {"STAG+COD", "STAG+DESCRIZ"}},
    {"KS_TAB_C", 63,  370, {"STAG+TES_COD + COL_COD"}},
    {"KS_STAG",   2,   24, {"RIGHT(COD,2)+LEFT(COD,1)"}},
    {"KS_LINEE",  6,   72, {"STAG+COD", "STAG+DESCRIZ"}},
    {"KS_TAG",   16,   39, {"NAZ+DROP"}},
    {"KS_LANG",   5,  211, {"COD"}},
    {"KS_T_BAR", 10,   53, {"STAG+COD_RIL", "STAG+DISP"}},
    {"KS_R_BAR", 16,  161, {"STAG+COD_RIL+BARCODE", "STAG+BARCODE", "STAG+MOD_ACC+SGL_ORDEXT+TAGLIA+BARCODE", "STAG+MOD_ACC+CODICE", "BARCODE", "COD_ART"}},
    {"KS_T_MAG",  7,   81, {"STAG+MOV_NUM"}},
    {"KS_R_MAG", 10,  124, {"STAG+MOV_NUM+BARCODE", "STAG+MOV_NUM+SGL_ORD+COD_ART+TAGLIA", "STAG+BARCODE", "BARCODE"}},
    {"KS_NOTE",   3,  114, {"FILTRO + STR(ITEM,3,0)"}},
    {"KS_T_EXT",  7,   47, {"STAG+MOV_NUM"}},
    {"KS_R_EXT", 15,  132, {"STAG+MOV_NUM+T_COD+COD", "STAG+MOV_NUM+DISP+T_COD", "STAG+MOV_NUM+STR(COLLO,3,0)+T_COD+COD", "STAG+DISP"}},
    {"KS_CTRV",   4,   37, {"CONTROVEN"}},
    {"KS_PIAZZ", 10,  109, {"COD"}},
    {"KS_ETI_C", 23,  227, {"STAG+COD"}},
    {"KS_ETI_D", 28, 1427, {"COD"}},
    {"KS_ETI_F", 13,  142, {"STAG+COD"}},
    {"KS_ETI_G", 10,  147, {"STAG+COD"}},
    {"KS_ETI_M", 11,  203, {"COD", "BMP"}},
    {"KS_ETI_P", 10,  202, {"STAG+COD"}},
    {"KS_ETI_R", 11,   40, {}},
    {"KS_CIC_R",  3,   46, {}},
    {"KS_CICMT",  5,   76, {"COD"}},
    {"KS_CICMR",  6,   75, {"COD+STR(ITEM,3,0)"}},
    {"KS_STOCK", 21,  175, {"STAG+DROP+COD_ART"}},
    {"KS_STO_C",  4,   44, {"STAG+COSA+COD", "STAG+COSA+DESCRIZ"}},
    {"NV_ETI_D",  5,   41, {"STAG+COD+ETINV_C"}},
    {"NV_ETI_R",  6,   37, {}},
    {"NV_ETI_F",  8,   90, {"STAG+COD"}},
    {"NV_ETI_C", 20,  217, {"STAG+COD"}},
    {"COMUNI",    7,   50, {"COMUNE", "PR + COMUNE", "REG + COMUNE", "CAP", "TEL + COMUNE", "N_FC"}},
    {"AGENDA",   10,  114, {"DTOS(DATA) + ORA", "N_EVENTO"}},
    {"AG_MEMO",   3,   72, {"FILTRO + STR(ITEM,3,0)"}},
    {"LOGFILE",   4,   67, {"DTOS(DATA) + ORA", "CHI + DTOS(DATA) + ORA"}},
    {"RUBR_R",    6,  113, {"COD_RUBR + STR(ITEM,3,0)", "TEL"}},
    {"RUBRICA",  11,  195, {"COD", "DESCRIZ"}},
    {"Z_GRUPPI", 11,   41, {"VALORE"}},
    {"Z_HELP",    3,  115, {"FILTRO+STR(ITEM,4,0)"}},
    {"Z_INI",     3,  121, {"CATEG + COD"}},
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
    const auto& all = dict::zStru();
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
    for (const auto& e : dict::zStru()) {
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
    EXPECT_EQ(perType['C'], 1109);
    EXPECT_EQ(perType['N'], 412);
    EXPECT_EQ(perType['D'], 61);
    EXPECT_EQ(perType.size(), 3u);
    EXPECT_EQ(longestC, 103);
}

TEST(ZStru, EveryIndexKeyFindsItsFieldsWithAFittingType) {
    const auto& all = dict::zStru();
    ASSERT_EQ(all.size(), kFiles.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const char* key : kFiles[i].keys)
            for (const auto& fault : keyFaults(all[i], key)) ADD_FAILURE() << fault;
}

TEST(ZStru, KeyCheckCatchesAMissingOrMistypedField) {
    const StruEntry e{"T", {{"A", 'C', 3, 0}, {"N", 'N', 3, 0}, {"D", 'D', 8, 0}}};
    EXPECT_TRUE(keyFaults(e, "A + STR(N,3,0)+DTOS(D)+SUBSTR(A,2,1)").empty());
    EXPECT_EQ(keyFaults(e, "A+B").size(), 1u);
    EXPECT_EQ(keyFaults(e, "STR(A,3,0)+DTOS(N)+LEFT(N,1)+N").size(), 4u);
}

TEST(ZStru, LookupTrimsTrailingBlanksAndIgnoresCase) {
    const auto& all = dict::zStru();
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
