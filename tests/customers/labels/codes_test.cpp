// The codes the label tables share: care-symbol codes combined, the label
// type and language set of a group, the supplier label it chooses, and
// materials found whatever the letter case of the code asked for.
#include <gtest/gtest.h>

#include <algorithm>

#include "customers/labels/care_symbols.hpp"
#include "customers/labels/label_codes.hpp"
#include "labels_fixture.hpp"
#include "platform/table/workspace.hpp"
#include "dictionary/z_match.hpp"
#include "ui/lookup.hpp"
#include "ui/table_access.hpp"

namespace {

TEST(CareSymbolsTest, TwoCodesCombineByTheClassOfEachCategory) {
    struct Case {
        const char* a;
        const char* b;
        const char* combined;
    };
    const Case cases[] = {
        {"M    ", "0    ", "0    "},   // not to be washed beats hand washing
        {"   3 ", "     ", "   3 "},   // a symbol beats a blank, on either side
        {"     ", "   3 ", "   3 "},
        {" Z   ", " 1   ", "     "},   // outside the bleaching class: no symbol
        {"AB   ", "BA   ", "B    "},   // washing B ranks before A; bleaching has neither
        {"M11AX", "L20CG", "M10 G"},   // ironing: A and C are no ironing symbols
        {"     ", "     ", "     "},
        {"M", "", "M    "},            // short codes count as blanks
        {"m    ", "     ", "     "},   // small letters are outside every class
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "+" + c.b);
        EXPECT_EQ(labels::combineSymbols(c.a, c.b), c.combined);
    }
}

TEST(CareSymbolsTest, EachSymbolHasThePictureOfItsCategory) {
    EXPECT_EQ(labels::symbolPicture(0, 'M'), ".\\KSM\\SYMBOL\\LM.PNG");
    EXPECT_EQ(labels::symbolPicture(4, 'X'), ".\\KSM\\SYMBOL\\PX.PNG");
    EXPECT_EQ(labels::symbolPicture(2, ' '), "");
    // A label draws the symbols of the categories that have one.
    using Drawn = std::vector<std::pair<std::size_t, std::string>>;
    EXPECT_EQ(labels::symbolPictures("M 1 X"),
              (Drawn{{0, ".\\KSM\\SYMBOL\\LM.PNG"}, {2, ".\\KSM\\SYMBOL\\A1.PNG"}, {4, ".\\KSM\\SYMBOL\\PX.PNG"}}));
    EXPECT_EQ(labels::symbolPictures("     "), Drawn{});
}

TEST(LabelCodesTest, TheLabelTypeAndTheSupplierLabelOfAGroup) {
    struct Type {
        const char* codLing;
        int type;
        const char* languages;
    };
    const Type types[] = {{" ", 1, "1234567"}, {"0", 1, "1234567"}, {"1", 1, "1234567"}, {"2", 2, "189"},
                          {"3", 3, "1234567"}, {"4", 3, "1234567"}, {"7", 3, "1234567"}, {"A", 1, "1234567"}};
    for (const Type& t : types) {
        SCOPED_TRACE(t.codLing);
        EXPECT_EQ(labels::labelType(t.codLing), t.type);
        EXPECT_EQ(labels::languageSet(labels::labelType(t.codLing)), t.languages);
    }
    struct Supplier {
        const char* fornEt;
        const char* second;
        const char* written;
    };
    const Supplier suppliers[] = {{"0", "F2  ", "    "}, {" ", "F2  ", "    "}, {"A", "F2  ", "    "},
                                  {"1", "F2  ", "F1  "}, {"2", "F2  ", "F2  "}, {"5", "F2  ", "F2  "},
                                  {"2", "    ", "F1  "}};
    for (const Supplier& s : suppliers) {
        SCOPED_TRACE(std::string(s.fornEt) + "/" + s.second);
        EXPECT_EQ(labels::supplierLabel(s.fornEt, "F1  ", s.second), s.written);
    }
}

class MaterialsTest : public LabelsTest {};

TEST_F(MaterialsTest, MaterialsAreFoundInCapitalsWhateverTheCaseAsked) {
    // As the material screen stores them: codes in capitals, names as typed.
    makeTable("KS_ETI_M", {{{"COD", "TESSUTO"}, {"DESLING1", "Fabric"}, {"DESLING8", "Tejido"}},
                           {{"COD", "COTONE"}, {"DESLING1", "Cotton"}, {"DESLING2", "Baumwolle"},
                            {"DESLING9", "Algodao"}},
                           {{"COD", "FODERA"}, {"DESLING1", "Lining"}},
                           {{"COD", "INSERTI"}},
                           {{"COD", "Seta"}, {"DESLING1", "Silk"}}});   // stored in small letters elsewhere
    ASSERT_EQ(table::use("KS_ETI_M"), table::OpenResult::Ok);
    table::WorkArea& m = *table::current();
    struct Case {
        const char* code;
        const char* languages;
        const char* text;
    };
    const Case cases[] = {
        {labels::kFabricHeading, "189", "Tessuto/Fabric/Tejido"},
        {labels::kLiningHeading, "1234567", "Fodera/Lining"},
        {labels::kInsertsHeading, "1234567", "Inserti"},
        {"cotone  ", "1234567", "Cotone/Cotton/Baumwolle"},
        {"COTONE", "189", "Cotone/Cotton/Algodao"},
        {"Seta", "1234567", "Seta/Silk"},
        {"LANA", "1234567", ""},   // not a material: no name
        {"", "1234567", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(labels::materialText(m, c.code, c.languages), c.text);
    }
    EXPECT_TRUE(labels::seekMaterial(m, "Tessuto"));
    EXPECT_EQ(m.fieldGet("DESLING1").text(), base::Padr("Fabric", 20));
}

TEST_F(MaterialsTest, OnlyTheSeasonBoundLabelTablesAreScopedToTheSeason) {
    // What the dispatchers scope, so that the lookups of groups, compositions,
    // linings and furs list the season's codes and those of materials and
    // descriptive labels every code.
    const std::vector<std::string> production = kesmo::seasonTables();
    for (const char* t : {"KS_ETI_F", "KS_ETI_C", "KS_ETI_G", "KS_ETI_P"})
        EXPECT_NE(std::find(production.begin(), production.end(), t), production.end()) << t;
    for (const char* t : {"KS_ETI_M", "KS_ETI_D", "KS_ETI_R"})
        EXPECT_EQ(std::find(production.begin(), production.end(), t), production.end()) << t;
    EXPECT_EQ(kesmo::seasonTables("sys_NVfiles"), (std::vector<std::string>{"NV_ETI_F", "NV_ETI_C", "NV_ETI_D"}));
    makeTable("KS_ETI_G", {{{"STAG", "W25"}, {"COD", "A"}}, {{"STAG", "S26"}, {"COD", "B"}}});
    makeTable("KS_ETI_D", {{{"COD", "D2"}}, {{"COD", "D1"}}});
    kesmo::applySeasonScope("S26");
    std::vector<std::string> seen;
    for (const char* t : {"KS_ETI_G", "KS_ETI_D"}) {
        ASSERT_TRUE(ui::GSelect(t));
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        for (w.goTop(); !w.eof(); w.skip(1)) seen.push_back(base::Trim(w.fieldGet("COD").text()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "D1", "D2"}));
}

TEST_F(MaterialsTest, AComponentIsThereWhenItsMaterialIs) {
    using C = labels::Component;
    makeTable("KS_ETI_C", {{{"STAG", "S26"}, {"COD", "C1"}, {"PRC1", 60}, {"ETI_M1", "COTONE"}, {"PRC2", 60},
                            {"ETI_M2", "LINO"}, {"PRC4", 5}, {"PRC8", 0}, {"ETI_M8", "SETA"}},
                           {{"STAG", "S26"}, {"COD", "C2"}, {"PRC1", 100}}});
    makeTable("KS_ETI_F", {{{"STAG", "S26"}, {"COD", "F1"}, {"PRC5", 100}, {"ETI_M5", "VISCOSA"}}});
    makeTable("NV_ETI_F", {{{"STAG", "S26"}, {"COD", "F1"}, {"PRC2", 3}, {"ETI_M2", "ELASTAN"}}});
    struct Case {
        const char* table;
        int record;
        std::vector<C> components;
    };
    const Case cases[] = {
        // as typed: 60 and 60, a percentage without material left out, a 0 kept
        {"KS_ETI_C", 1, {{60, base::Padr("COTONE", 20)}, {60, base::Padr("LINO", 20)}, {0, base::Padr("SETA", 20)}}},
        {"KS_ETI_C", 2, {}},
        {"KS_ETI_F", 1, {{100, base::Padr("VISCOSA", 20)}}},   // five slots
        {"NV_ETI_F", 1, {{3, base::Padr("ELASTAN", 20)}}},     // two slots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_TRUE(ui::GSelect(c.table));
        table::current()->goTo(static_cast<std::uint32_t>(c.record));
        EXPECT_EQ(labels::components(*table::current()), c.components);
    }
}

TEST_F(MaterialsTest, EachLabelFieldFindsItsOwnLookup) {
    // The first entry whose key is in the field's name: the order of the
    // dictionary decides, so ETI_D1 is a descriptive label, not a composition.
    struct Case {
        const char* field;
        const char* entry;
    };
    const Case cases[] = {{"ETI_M1", "eti_m"},     {"ETI_M8", "eti_m"},     {"m->eti_m", "eti_m"},
                          {"ETI_G", "eti_g"},      {"m->eti_g", "eti_g"},   {"ETI_C", "eti_c"},
                          {"ETI_I", "eti_i"},      {"ETI_F", "eti_f"},      {"ETI_P", "eti_p"},
                          {"ETI_D1", "eti_d"},     {"m->eti_d", "eti_d"},   {"ETINV_C", "etinv_c"},
                          {"m->etinv_f", "etinv_f"}, {"TES_COD", "tes_cod"}, {"MOD", ""},
                          {"TAG", ""},             {"X1", ""},              {"QTA", ""},
                          {"PROGRESS", ""},        {"COD_NUM", ""},         {"SIMBOLI", ""},
                          {"ETI1_FORN", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const ui::LookupName l = ui::lookupOf(c.field);
        EXPECT_EQ(l.entry ? base::Trim(l.entry->key) : std::string(), c.entry);
    }
}

} // namespace
