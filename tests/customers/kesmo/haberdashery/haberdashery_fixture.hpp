#pragma once
// The haberdashery over a fresh data folder: categories, components, models
// and their rows of two seasons stored among each other, the site lists as
// the start-up loads them, season S26 chosen and every STAG tag of the
// customer's tables scoped to it as the dispatcher leaves them; user 007 of
// group 2 at level 1.
#include <string>
#include <vector>

#include "customers/kesmo/haberdashery/season.hpp"
#include "masters/master_fixture.hpp"
#include "platform/base/numbers.hpp"
#include "modules/modules.hpp"
#include "platform/macro/functions.hpp"
#include "shell/programs.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

class HaberdasheryTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        shell::registerPrograms();
        modules::registerPrograms();
        setPublic("sys_stag", "S26");
        setPublic("sys_group", 2);
        setPublic("sys_q_doc", "\\Q_DOC\\");
        setPublic("sys_aCmpTipo", list({"ACCESSORI", "ADESIVI  ", "FODERE   ", "MAGLIE   ", "OVATTE   "}));
        setPublic("sys_aSupCat", list({"Accessori", "Peli     "}));
        makeTable("KS_CAT_C", {cat("S26", "BOT", "BOTT", "C01"), cat("W25", "BOT", "BOTW", "C02"),
                               cat("S26", "ZIP", "ZIP", "C02"), cat("W25", "FOD", "FODW", "C01")});
        makeTable("KS_COMP", {comp("S26", "BOT", "B10", "Bottone 10 mm"), comp("W25", "BOT", "B10", "Bottone inverno"),
                              comp("S26", "ZIP", "Z20", "Zip 20 cm"), comp("S26", "BOT", "B12", "Bottone 12 mm")});
        makeTable("KS_MOD", {model("S26", "GIACCA", "Giacca lino"), model("W25", "GIACCA", "Giacca lana"),
                             model("S26", "ABITO", "Abito estivo")});
        makeTable("KS_MOD_R", {row("S26", "GIACCA", "B10", 6), row("W25", "GIACCA", "B10", 8),
                               row("S26", "ABITO", "Z20", 1), row("S26", "GIACCA", "Z20", 1)});
        makeTable("KS_TAB_C", {colours("S26", "LIN1", "01"), colours("W25", "LAN1", "01"), colours("S26", "LIN1", "02")});
        for (const char* t : {"KS_CTRV", "KS_TES", "KS_ETI_C", "KS_ETI_D", "Z_GRUPPI", "Q_ARTICO"}) makeTable(t);
    }

    static base::Value list(std::initializer_list<const char*> items) {
        base::Array a;
        for (const char* i : items) a.emplace_back(std::string(i));
        return base::Value(a);
    }
    static Row cat(const char* stag, const char* cod, const char* nome, const char* col) {
        return {{"STAG", stag}, {"COD", cod}, {"NOME", nome}, {"SUP", "A"}, {"TAB_COL_C", col},
                {"DESCRIZ", std::string("Categoria ") + cod}};
    }
    static Row comp(const char* stag, const char* cat, const char* cod, const char* descr) {
        return {{"STAG", stag}, {"CAT_COD", cat}, {"COD", cod}, {"DESCRIZ", descr}, {"UM", "N."}, {"CMP_TIPO", "AC"}};
    }
    static Row model(const char* stag, const char* cod, const char* descr) {
        return {{"STAG", stag}, {"COD", cod}, {"DESCRIZ", descr}, {"ETI_I", "I1"}, {"ETI_D1", "D1"}, {"F_CHECK1", "X"}};
    }
    static Row row(const char* stag, const char* mod, const char* comp, double qta) {
        return {{"STAG", stag}, {"MOD_COD", mod}, {"COMP_COD", comp}, {"NOTE", std::string("nota ") + comp},
                {"QTA", qta}};
    }
    static Row colours(const char* stag, const char* tes, const char* col) {
        return {{"STAG", stag}, {"TES_COD", tes}, {"COL_COD", col}, {"C01", "NERO"}, {"C02", "ROSSO"}, {"C03", "BLU"}};
    }

    // The customer's tables open and scoped to the season, as the dispatcher
    // leaves them before it runs a program.
    void openSeason() {
        for (const char* t : {"KS_CAT_C", "KS_COMP", "KS_MOD", "KS_MOD_R", "KS_TAB_C", "KS_TES"}) {
            ASSERT_TRUE(ui::GSelect(t)) << t;
            kesmo::haberdashery::scopeSeason(*table::current());
        }
    }
    // Runs a program by name with its keys scripted before: every key read,
    // every form closed.
    void runProgram(const char* name) {
        openSeason();
        macro::callFunction(name);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // Field values of the visible records of `t` of season `stag`, as
    // "F1|F2|..." texts in record order.
    std::vector<std::string> seasonRows(const char* t, const char* stag, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        std::vector<std::string> all = fields;
        all.insert(all.begin(), "STAG");
        for (const Row& r : rowsInFileOrder(t, all)) {
            if (base::Trim(r.at("STAG").text()) != stag) continue;
            std::string line;
            for (const std::string& f : fields) {
                const base::Value& v = r.at(f);
                line += (line.empty() ? "" : "|") + (v.isText() ? base::Trim(v.text()) : base::Alltrim(base::Str(v.number())));
            }
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : hl.messageBoxes()) out.push_back(b.title + ": " + b.text);
        return out;
    }
};
