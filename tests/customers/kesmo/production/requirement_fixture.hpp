/*
 * Lays a complete season over the production data and runs the requirement calculation on it.
 * SetUp stores the tables so that records refer to each other by code: order rows lead to models,
 * models to components, components to categories, and categories to a colour column. Records of
 * season W25 and warehouse 01 carry figures of their own, so a lost filter changes the totals. A
 * test calls calculate with its options, then compares the returned result and the codes gathered
 * in asked. Changing one quantity here can shift several expected totals.
 */
#pragma once
// The season requirement over a small season worked out by hand: two models
// (GIACCA, ABITO) whose rows name three usable components (B10, Z20 by size,
// E30 replaced by its alternative E31) and the faulty ones (MISS missing, F40
// without category, X99 left out, E40 whose alternative E99 is missing); the
// colour table with a blank ZIP colour for LIN1/02; two orders of line PQ,
// one of a missing line and one of a line whose drop has no size table; stock
// movements, supplier order rows and two releases, with other seasons' and
// warehouses' records among them. Season S26 is chosen and scoped as the
// dispatcher leaves it.
#include <string>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/production/requirement.hpp"
#include "documents/fulfilment.hpp"
#include "production_fixture.hpp"
#include "../stock_figures.hpp"

class RequirementTest : public ProductionTest {
protected:
    void SetUp() override {
        // The base data must come first: its cycle tables and program registrations are kept, and
        // the season's tables are added to them.
        ProductionTest::SetUp();
        // The season is set in two places, the public variable and the season module, and both
        // must name the same one.
        setPublic("sys_stag", "S26");
        kesmo::setCurrentSeason("S26");
        setPublic("sys_aSupCat", list({"Accessori", "Peli     "}));
        setPublic("sys_catMerc", list({"MRC", "PEL"}));
        // Size labels go by position, so the drop decides what a column means: the second size is
        // 44 in IT drop 1 but 42 in IT drop 2.
        makeTable("KS_TAG", {sizes("IT", "1", {"42", "44", "46"}), sizes("DE", "1", {"36", "38", "40"}),
                             sizes("IT", "2", {"40", "42", "44"})});
        // PQ exists in both seasons with different drops. Taking the W25 record would give drop 2
        // and shift the sizes. Drop 9 of ZZ has no record in KS_TAG.
        makeTable("KS_LINEE", {{{"STAG", "W25"}, {"COD", "PQ"}, {"DROP", "2"}},
                               {{"STAG", "S26"}, {"COD", "PQ"}, {"DROP", "1"}},
                               {{"STAG", "S26"}, {"COD", "ZZ"}, {"DROP", "9"}}});
        // FOD is stored for W25 only, which is what leaves F40 without a category in S26. The last
        // value names a colour column of KS_TAB_C: C01 for BOT, C02 for ZIP, C03 for ETI.
        makeTable("KS_CAT_C", {cat("S26", "BOT", "BOTT", "A", "C01"), cat("W25", "FOD", "FODW", "A", "C01"),
                               cat("S26", "ZIP", "ZIP", "P", "C02"), cat("S26", "ETI", "ETIC", "A", "C03")});
        // MISS is present here but under W25, so a search by code alone would find it. E30 points
        // to E31, which has a record, while E40 points to E99, which has none.
        makeTable("KS_COMP", {comp("S26", "BOT", "B10", "N."), comp("S26", "FOD", "F40", "MT"),
                              comp("W25", "BOT", "MISS", "N."), comp("S26", "ZIP", "Z20", "N.", "X"),
                              comp("S26", "BOT", "X99", "N.", "", "X"), comp("S26", "ETI", "E30", "N.", "", "", "E31"),
                              comp("S26", "ETI", "E31", "PZ"), comp("S26", "ETI", "E40", "PZ", "", "", "E99")});
        // NOMOD belongs to W25 only, yet an S26 order row below asks for it.
        makeTable("KS_MOD", {{{"STAG", "S26"}, {"COD", "GIACCA"}}, {{"STAG", "W25"}, {"COD", "NOMOD"}},
                             {{"STAG", "S26"}, {"COD", "ABITO"}}});
        // Rows of the two models are mixed, and the W25 row gives ABITO 9 of B10 where S26 gives
        // 4.
        makeTable("KS_MOD_R", {modRow("S26", "GIACCA", "B10", 6), modRow("S26", "ABITO", "Z20", 2),
                               modRow("S26", "GIACCA", "MISS", 1), modRow("S26", "GIACCA", "Z20", 1),
                               modRow("W25", "ABITO", "B10", 9), modRow("S26", "GIACCA", "F40", 2),
                               modRow("S26", "ABITO", "B10", 4), modRow("S26", "GIACCA", "X99", 3),
                               modRow("S26", "ABITO", "E30", 1), modRow("S26", "ABITO", "E40", 1)});
        // For LIN1/01 the columns give NERO for BOT, ROSSO for ZIP and ORO for ETI.
        makeTable("KS_TAB_C", {colours("S26", "LIN1", "01", "NERO", "ROSSO", "ORO"),
                               colours("W25", "LIN1", "01", "X", "X", "X"),
                               colours("S26", "LIN1", "02", "BIANCO", "", "ARG")});
        // The line code is the two letters after the first letter of the middle part: PQ in
        // "2026-GPQ-000101". XX has no record in KS_LINEE. Orders are not stored by number.
        makeTable("Q_ORDINI", {order("2026", "000001", "S26", "2026-GPQ-000101", "ROSSI SPA"),
                               order("2025", "000050", "W25", "2025-FPQ-000050", "ALTRA STAGIONE"),
                               order("2026", "000003", "S26", "2026-GXX-000103", "VERDI SNC"),
                               order("2026", "000002", "S26", "2026-GPQ-000102", "BIANCHI SRL"),
                               order("2026", "000004", "S26", "2026-GZZ-000104", "NERI SAS")});
        // The article is the model padded to 7, then four characters of fabric and two of colour.
        // The PQ orders ask for 10 + 3 = 13 GIACCA LIN101, split 4 and 9 over the first two sizes;
        // at 6 of B10 each that is 78. ABITO LIN101 adds 7 x 4 = 28 in the same colour. COT9 has
        // no colour record.
        makeTable("Q_RIORD", {orderRow("2026", "000002", 1, "GIACCA LIN101", 3, {0, 3}),
                              orderRow("2026", "000001", 1, "GIACCA LIN101", 10, {4, 6}),
                              orderRow("2026", "000003", 1, "GIACCA LIN101", 100, {100}),
                              orderRow("2025", "000050", 1, "GIACCA LIN101", 50, {50}),
                              orderRow("2026", "000002", 2, "NOMOD  LIN101", 12, {12}),
                              orderRow("2026", "000001", 2, "ABITO  LIN102", 5, {5}),
                              orderRow("2026", "000002", 3, "GIACCA COT901", 8, {8}),
                              orderRow("2026", "000002", 4, "ABITO  LIN101", 7, {0, 0, 7})});
        // The 99 lies in warehouse 01 and the 33 in W25. BLU appears in no colour record, so that
        // stock matches no colour the orders can lead to.
        makeTable("Q_MOVMAG", {move("02", "S26", "B10       NERO   ---", "CI", 50),
                               move("01", "S26", "B10       NERO   ---", "CI", 99),
                               move("02", "S26", "Z20       ROSSO  142", "CI", 10),
                               move("02", "W25", "B10       NERO   ---", "CI", 33),
                               move("02", "S26", "B10       NERO   ---", "SM", -4),
                               move("02", "S26", "TESSUTO1", "CI", 500),
                               move("02", "S26", "B10       NERO   ---", "VE", 7),
                               move("02", "S26", "B10       BLU    ---", "CI", 5)});
        // Ordered and open quantities differ on purpose of the figures: 100 against 40, and 10
        // against -2, an open quantity below zero.
        makeTable("ORDRIG", {supplier("S26", 1, "B10       NERO   ---", 100, 40),
                             supplier("W25", 1, "B10       NERO   ---", 77, 77),
                             supplier("S26", 2, "Z20       ROSSO  144", 10, -2)});
        makeTable("KS_T_BAR", {{{"STAG", "S26"}, {"COD_RIL", "R1"}, {"DISP", ""}},
                               {{"STAG", "S26"}, {"COD_RIL", "R2"}, {"DISP", "  12"}}});
        // GIACCA LIN101 in size 44 appears three times, twice in R1 and once in R2, each with its
        // own barcode. MAI is a model found in no other table.
        makeTable("KS_R_BAR", {garment("R1", "GIACCA LIN101", "44", "000000000001"),
                               garment("R2", "GIACCA LIN101", "44", "000000000002"),
                               garment("R1", "ABITO  LIN102", "42", "000000000003"),
                               garment("R1", "GIACCA LIN101", "44", "000000000004"),
                               garment("R1", "MAI    LIN101", "44", "000000000005")});
        // One article is already on file, with a description and season unlike the current ones;
        // the other components have no article record.
        makeTable("Q_ARTICO", {{{"COD_ART", "B10       NERO   ---"}, {"DESCRIZ", "vecchia"}, {"STAG", "W25"}}});
        makeTable("MAGAZZ");
        // Comes after the movements, supplier rows and articles are stored. Rows a test adds later
        // are not there yet when this runs.
        kesmotest::sumEveryArticle();
    }

    static base::Value list(std::initializer_list<const char*> items) {
        base::Array a;
        for (const char* i : items) a.emplace_back(std::string(i));
        return base::Value(a);
    }
    static Row sizes(const char* naz, const char* drop, std::vector<std::string> labels) {
        Row r{{"NAZ", naz}, {"DROP", drop}, {"DESCRIZ", std::string(naz) + drop}};
        // Labels fill T01, T02 and so on from the left; sizes beyond the list get no value.
        for (std::size_t k = 0; k < labels.size(); ++k) r["T" + base::StrZero(static_cast<double>(k + 1), 2)] = labels[k];
        return r;
    }
    static Row cat(const char* stag, const char* cod, const char* nome, const char* sup, const char* col) {
        return {{"STAG", stag}, {"COD", cod}, {"NOME", nome}, {"SUP", sup}, {"TAB_COL_C", col},
                {"DESCRIZ", std::string("Categoria ") + cod}};
    }
    static Row comp(const char* stag, const char* cat, const char* cod, const char* um, const char* tg = "",
                    const char* x1 = "", const char* alt = "") {
        return {{"STAG", stag}, {"CAT_COD", cat}, {"COD", cod}, {"UM", um}, {"TG", tg}, {"X1", x1}, {"CMP_ALT", alt}};
    }
    static Row modRow(const char* stag, const char* mod, const char* comp, double qta) {
        return {{"STAG", stag}, {"MOD_COD", mod}, {"COMP_COD", comp}, {"QTA", qta}};
    }
    static Row colours(const char* stag, const char* tes, const char* col, const char* c01, const char* c02,
                       const char* c03) {
        return {{"STAG", stag}, {"TES_COD", tes}, {"COL_COD", col}, {"C01", c01}, {"C02", c02}, {"C03", c03}};
    }
    static Row order(const char* anno, const char* num, const char* stag, const char* sgl, const char* customer) {
        return {{"ANNOORD", anno}, {"ORDINE", num}, {"STAG", stag}, {"SGL_ORD", sgl}, {"RAG_SOC", customer}};
    }
    static Row orderRow(const char* anno, const char* num, double item, const char* art, double garments,
                        std::vector<double> bySize) {
        // QUANTIT and QTAORD are equal, so the whole row is still open. The caller must keep the
        // sizes in line with the total, as in 10 with {4, 6}; nothing here checks it.
        Row r{{"ANNOORD", anno}, {"ORDINE", num}, {"ITEM", item}, {"TIPOREG", "A"}, {"COD_ART", art},
              {"QUANTIT", garments}, {"QTAORD", garments}, {"STATUS", documents::orderRowState(garments, garments)}};
        for (std::size_t k = 0; k < bySize.size(); ++k) r["QTAT" + base::StrZero(static_cast<double>(k + 1), 2)] = bySize[k];
        return r;
    }
    static Row move(const char* nmag, const char* stag, const char* art, const char* causal, double qta) {
        return {{"ANNOMAG", "2026"}, {"NUM_MAG", "000001"}, {"NMAG", nmag}, {"STAG", stag}, {"COD_ART", art},
                {"COD_VEN", causal}, {"QUANTIT", qta}, {"DAT_MAG", base::Date::fromYmd(2026, 3, 1)}};
    }
    static Row supplier(const char* stag, double item, const char* art, double ordered, double open) {
        // Unlike the customer rows, ordered and open are given apart, and the state is worked out
        // from open first, then ordered.
        return {{"ANNOFOR", "2026"}, {"ORDFOR", "000009"}, {"ITEM", item}, {"STAG", stag}, {"COD_ART", art},
                {"QUANTIT", ordered}, {"QTAORD", open}, {"STATUS", documents::orderRowState(open, ordered)}};
    }
    static Row garment(const char* ril, const char* art, const char* size, const char* barcode) {
        return {{"STAG", "S26"}, {"COD_RIL", ril}, {"MOD_ACC", "M"}, {"COD_ART", art}, {"DROP", "1"},
                {"TAGLIA", size}, {"BARCODE", barcode}};
    }

    // The season's tables open and scoped as the dispatcher leaves them.
    void openSeason() { kesmo::applySeasonScope("S26"); }

    // A calculation with `o`; the components asked for are counted in
    // `asked` and answered No.
    kesmo::production::Requirement calculate(const kesmo::production::Options& o) {
        // The scope must be set before the calculation and the tables closed only after it, so
        // each call opens the season again.
        openSeason();
        kesmo::production::Requirement r;
        kesmo::production::Hooks h;
        h.askInsert = [this](const std::string& code) {
            // Codes are added in the order they are asked for, repeats included. The list is not
            // cleared between calls, so a second calculation in one test adds to the first.
            asked.push_back(code);
            return false;
        };
        kesmo::production::calculate(r, o, h);
        table::closeAll();
        return r;
    }
    std::vector<std::string> asked;

    static std::string key(const char* cat, const char* comp, const char* colour, const char* size) {
        // The colour's 6 places and the blank make the 7 that articles use, so BOTT, B10, NERO and
        // "---" give the category followed by "B10       NERO   ---".
        return base::Padr(cat, 4) + base::Padr(comp, 10) + base::Padr(colour, 6) + " " + size;
    }
    static std::string customer(const char* name) { return base::Padr(name, 37); }
};
