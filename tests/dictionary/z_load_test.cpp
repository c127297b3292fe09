#include <gtest/gtest.h>

#include "platform/macro/variables.hpp"

#include <map>
#include <string>
#include <vector>

#include "dictionary/z_file.hpp"
#include "dictionary/z_load.hpp"

namespace {

using base::Value;

// What z_load sets, by name, and in which order.
struct Recorded {
    std::vector<std::string> order;
    std::map<std::string, Value> values;
};

Recorded load(std::string_view sysPath) {
    Recorded r;
    EXPECT_TRUE(dict::z_load(sysPath, [&](const std::string& name, const Value& value) {
        r.order.push_back(name);
        r.values[name] = value;
    }));
    return r;
}

TEST(ZLoad, SetsEveryConstantOnceInOrder) {
    const Recorded r = load("C:\\DATI");
    ASSERT_EQ(r.order.size(), 32u);
    EXPECT_EQ(r.values.size(), r.order.size());   // no name set twice
    EXPECT_EQ(std::vector<std::string>(r.order.begin(), r.order.begin() + 5),
              (std::vector<std::string>{"sys_prog", "sys_brand", "sys_email", "sys_utenti", "sys_call1"}));
    EXPECT_EQ(r.order.back(), "sys_NVfiles");
    EXPECT_EQ(r.values.at("sys_prog").text(), "Quivo");
    EXPECT_NE(r.values.at("sys_brand").text(), "Hexwand");
    EXPECT_EQ(r.values.at("sys_utenti").number(), 2);
    EXPECT_EQ(r.values.at("sys_nIva").number(), 21);
    EXPECT_EQ(r.values.at("sys_barWidth").number(), 3.9);
    EXPECT_EQ(r.values.at("sys_spcSconto").number(), 30);
    EXPECT_EQ(r.values.at("sys_q_doc").text(), "\\Q_DOC\\");
}

TEST(ZLoad, BrowserCommandEndsInTheDataFolder) {
    EXPECT_EQ(load("C:\\DATI").values.at("sys_call1").text(),
              "start c:\\progra~1\\intern~1\\iexplore.exe C:\\DATI\\");
    EXPECT_EQ(load("/srv/quivo/data").values.at("sys_call1").text(),
              "start c:\\progra~1\\intern~1\\iexplore.exe /srv/quivo/data\\");
}

TEST(ZLoad, TextsKeepTheirWidths) {
    const Recorded r = load("C:\\DATI");
    EXPECT_EQ(r.values.at("sys_cIva").text(), "21 ");
    EXPECT_EQ(r.values.at("sys_stag").text(), "");   // empty, not three blanks
    struct Width { const char* name; int column; std::size_t width; };   // column 0: plain list
    const Width widths[] = {
        {"sys_aCmpTipo", 0, 9}, {"sys_aSupCat", 0, 9}, {"sys_aEan", 0, 7},
        {"sys_aAspetto", 1, 15}, {"sys_aSpcMov", 1, 7}, {"sys_aComPort", 1, 10},
        {"sys_aStab", 1, 2}, {"sys_aStab", 2, 3}, {"sys_aStab", 3, 3}, {"sys_aStab", 4, 12}, {"sys_aStab", 5, 7},
        {"sys_aRiass", 4, 12}, {"sys_aRiass", 5, 7}, {"sys_aStag", 3, 17},
    };
    for (const Width& w : widths) {
        for (const Value& item : r.values.at(w.name).array()) {
            const Value& text = w.column == 0 ? item : item.array().at(w.column - 1);
            EXPECT_EQ(text.text().size(), w.width) << w.name << " [" << w.column << "] \"" << text.text() << '"';
        }
    }
    EXPECT_EQ(r.values.at("sys_aStab").array().size(), 8u);
    EXPECT_EQ(r.values.at("sys_aComPort").array()[0].array()[3].text(), "\x12");
}

TEST(ZLoad, OutletMovementSigns) {
    const Recorded r = load("C:\\DATI");
    std::map<std::string, double> signs;
    for (const Value& row : r.values.at("sys_aSpcMov").array())
        signs[row.array()[0].text()] = row.array()[2].number();
    EXPECT_EQ(signs, (std::map<std::string, double>{{"VENDITA", -1}, {"RESO   ", 1}, {"CARICO ", 1}, {"SCARICO", -1}}));
}

TEST(ZLoad, TableListsNameDictionaryFiles) {
    const Recorded r = load("C:\\DATI");
    for (const char* list : {"sys_KSfiles", "sys_NVfiles"})
        for (const Value& name : r.values.at(list).array())
            EXPECT_NE(dict::z_file(name.text()), nullptr) << list << ": " << name.text();
    EXPECT_EQ(r.values.at("sys_KSfiles").array().size(), 18u);
}

// Each call hands out new arrays: changing one run's season list leaves the next intact.
TEST(ZLoad, ArraysAreNotShared) {
    const Recorded first = load("C:\\DATI");
    first.values.at("sys_aStag").array()[0].array()[1] = Value("XX");
    EXPECT_EQ(load("C:\\DATI").values.at("sys_aStag").array()[0].array()[1].text(), "PQ");
}

} // namespace

TEST(SiteConstants, BecomePublicSettings) {
    EXPECT_TRUE(dict::z_load("C:\\QUIVO"));
    for (const dict::SiteConstant& c : dict::siteConstants("C:\\QUIVO")) {
        const base::Value* v = macro::findPublic(c.name);
        ASSERT_NE(v, nullptr) << c.name;
        if (!c.value.isArray()) {
            EXPECT_EQ(*v, c.value) << c.name;
        }
    }
}
