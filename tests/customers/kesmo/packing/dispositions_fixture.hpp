#pragma once
// Two dispositions of season S26 released to three plants, stored as the
// releases leave them (headers and garments of both, and of season W25,
// interleaved), with the masters they explode into:
// - "  12": releases R12-01 and R12-02 at plant 01, garments of models GIACCA
//   and ABITO in fabric LIN1 colour 01, accessory ETIC01; a cancelled garment
//   and an accessory row among them;
// - "  15": release R15-01 at plant 02 and R15-02 at plant 03, with a missing
//   model, a missing fabric, a missing colour, an unmatched component, an
//   excluded component without category and a missing accessory.
// Lists 00001 (plant 01, holding "  30") and 00002 (plant 01, holding "  40"
// in three rows) are open; W25's list 00002 holds "  12".
#include <string>

#include "packing_fixture.hpp"

class DispositionsTest : public PackingTest {
protected:
    void SetUp() override {
        PackingTest::SetUp();
        makeTable("Q_ARTICO", {{{"COD_ART", "ETIC01"}, {"DESCRIZ", "Etichetta tessuta con logo ricamato"},
                                {"UNIMIS", "N."}, {"CODICEP", "ACCE"}, {"PESO", 0.01}, {"COSTO", 0.05}, {"PREZZO", 0.08}},
                               {{"COD_ART", "ETIC02"}, {"DESCRIZ", "Cartellino"}, {"UNIMIS", "N."}, {"CODICEP", "ACCE"},
                                {"COSTO", 0.02}, {"PREZZO", 0.04}}});
        makeTable("KS_MOD", {model("S26", "GIACCA", "Giacca lino"), model("W25", "GIACCA", "Giacca lana"),
                             model("S26", "ABITO", "Abito estivo")});
        makeTable("KS_MOD_R", {modelRow("S26", "GIACCA", "B10", 1.5), modelRow("S26", "ABITO", "B10", 2),
                               modelRow("W25", "GIACCA", "B10", 9), modelRow("S26", "GIACCA", "Z20", 1),
                               modelRow("S26", "GIACCA", "X30", 2)});
        makeTable("KS_COMP", {component("S26", "BOT", "B10", "Bottone 10 mm"), component("S26", "ZIP", "Z20", "Zip 20 cm"),
                              component("S26", "NOC", "X30", "Etichetta interna", "S")});
        makeTable("KS_CAT_C", {{{"STAG", "S26"}, {"COD", "BOT"}, {"TAB_COL_C", "C01"}},
                               {{"STAG", "W25"}, {"COD", "ZIP"}, {"TAB_COL_C", "C09"}},
                               {{"STAG", "S26"}, {"COD", "ZIP"}, {"TAB_COL_C", "C02"}}});
        makeTable("KS_TAB_C", {{{"STAG", "S26"}, {"TES_COD", "LIN1"}, {"COL_COD", "01"}, {"C01", "BIA001"}, {"C02", "ZIPBIA"}},
                               {{"STAG", "W25"}, {"TES_COD", "LIN1"}, {"COL_COD", "03"}, {"C01", "XXX"}},
                               {{"STAG", "S26"}, {"TES_COD", "LIN1"}, {"COL_COD", "02"}, {"C01", "BLU001"}}});
        makeTable("KS_T_BAR", {release("S26", "R15-02", "  15", "03"), release("S26", "R12-02", "  12", "01"),
                               release("W25", "R12-09", "  12", "01"), release("S26", "R15-01", "  15", "02"),
                               release("S26", "R12-01", "  12", "01")});
        makeTable("KS_R_BAR", {
                                  garment("S26", "R12-02", "000101", "ABITO  LIN101", "ETIC01", "SPE"),
                                  garment("S26", "R15-01", "000201", "GIACCA LIN102", "", "ASS"),
                                  garment("S26", "R12-01", "000003", "GIACCA LIN101", "", "ANN"),
                                  garment("S26", "R15-01", "000202", "CAPPOTTLIN101", "ETIC01", "   "),
                                  garment("W25", "R12-09", "000901", "GIACCA LIN101", "ETIC01", "ASS"),
                                  garment("S26", "R12-01", "000001", "GIACCA LIN101", "ETIC01", "   "),
                                  garment("S26", "R15-02", "000301", "ABITO  LIN101", "ETIC01", "ASS"),
                                  garment("S26", "R15-01", "000203", "CAPPOTTLIN101", "", "FAL"),
                                  garment("S26", "R15-01", "000204", "GIACCA PAN101", "ETIC01", "APP"),
                                  garment("S26", "R12-01", "000004", "GIACCA LIN101", "ETIC01", "ASS", "A"),
                                  garment("S26", "R15-01", "000205", "GIACCA LIN102", "NOART", "ASS"),
                                  garment("S26", "R12-01", "000002", "GIACCA LIN101", "ETIC01", "ASS"),
                                  garment("S26", "R15-01", "000206", "GIACCA LIN102", "NOART", "SPE"),
                                  garment("S26", "R15-01", "000207", "ABITO  LIN103", "", "ASS"),
                              });
        makeTable("KS_T_EXT", {header("S26", "00001", kesmo::packing::kOpen), header("W25", "00002", kesmo::packing::kOpen),
                               header("S26", "00002", kesmo::packing::kOpen)});
        listRowsAtStart();
    }
    // KS_R_EXT as the fixture stores it.
    void listRowsAtStart() {
        makeTable("KS_R_EXT", {row("S26", "00002", "A", "LIN1-01", 2, 0, "  40"), row("S26", "00001", "C", "B10", 0, 0, "  30"),
                               row("W25", "00002", "A", "LIN1-01", 0, 0, "  12"), row("S26", "00002", "V", "SCATOLA", 0, 0, "  40"),
                               row("S26", "00002", "C", "B10", 1, 0, "  41"), row("S26", "00002", "C", "Z20", 0, 0, "  40")});
    }

    static Row model(const char* stag, const char* cod, const char* descr) {
        return {{"STAG", stag}, {"COD", cod}, {"DESCRIZ", descr}};
    }
    static Row modelRow(const char* stag, const char* mod, const char* comp, double qty) {
        return {{"STAG", stag}, {"MOD_COD", mod}, {"COMP_COD", comp}, {"QTA", qty}};
    }
    static Row component(const char* stag, const char* cat, const char* cod, const char* descr, const char* x3 = "") {
        return {{"STAG", stag}, {"CAT_COD", cat}, {"COD", cod}, {"DESCRIZ", descr}, {"UM", "N."},
                {"CONTROVEN", "MERC"}, {"PESO", 0.002}, {"COSTO", 0.1}, {"PREZZO", 0.2}, {"X3", x3}};
    }
    static Row release(const char* stag, const char* cod, const char* disp, const char* plant) {
        return {{"STAG", stag}, {"COD_RIL", cod}, {"DISP", disp}, {"COD_STAB", plant}};
    }
    static Row garment(const char* stag, const char* ril, const char* barcode, const char* art, const char* acc,
                       const char* state, const char* kind = "M") {
        return {{"STAG", stag}, {"COD_RIL", ril}, {"BARCODE", barcode}, {"MOD_ACC", kind},
                {"COD_ART", art}, {"COD_ACC", acc}, {"X_STATUS", state}};
    }

    // List `num` of S26 open in its form: KS_T_EXT on it, KS_R_EXT current
    // with tags 1 to 3 limited to it, on its first row by code.
    void openList(const std::string& num) {
        openSeason(num);
        ASSERT_TRUE(ui::GSelect(kesmo::packing::kRows));
        table::WorkArea& rows = *table::current();
        for (int n : {kesmo::packing::kTagCode, kesmo::packing::kTagDispo, kesmo::packing::kTagParcel}) {
            rows.setOrder(n);
            rows.setScope(base::Value("S26" + num), base::Value("S26" + num));
        }
        rows.setOrder(kesmo::packing::kTagCode);
        rows.goTop();
    }
    // A memo line: code in 21, description in 31, then the quantity text.
    static std::string cols(const std::string& code, const std::string& descr, const std::string& qty = {}) {
        return base::Padr(code, 21) + base::Padr(descr, 31) + qty + "\r\n";
    }
};
