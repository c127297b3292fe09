#pragma once
// The requirement of disposition "  12" over the masters of the season
// requirement's fixture: releases R1 (line PQ) and R3 (line ZZ) of the
// disposition, R2 of disposition 7 and a W25 release of 12 among them; in
// R1 two GIACCA LIN101 of sizes 44 and 46, an ABITO LIN102, a cancelled
// garment and an accessory; in R3 a GIACCA LIN101 of another ERP season, a
// model missing with and without its fabric, a fabric missing, and a size
// not in the size table. K50 is marked out of these requirements; the
// missing model NOMOD still has a row of components.
#include "requirement_fixture.hpp"

class DispositionTest : public RequirementTest {
protected:
    void SetUp() override {
        RequirementTest::SetUp();
        makeTable("KS_LINEE", {{{"STAG", "S26"}, {"COD", "ZZ"}, {"NOTE", "MARCHIO DUE"}},
                               {{"STAG", "W25"}, {"COD", "PQ"}, {"NOTE", "VECCHIO"}},
                               {{"STAG", "S26"}, {"COD", "PQ"}, {"NOTE", "MARCHIO UNO"}}});
        appendRows("KS_COMP", {{{"STAG", "S26"}, {"CAT_COD", "BOT"}, {"COD", "K50"}, {"X2", "X"}}});
        appendRows("KS_MOD_R", {modRow("S26", "GIACCA", "K50", 5), modRow("S26", "NOMOD", "B10", 2)});
        makeTable("KS_T_BAR", {release("S26", "R3", "  12", "2ZZ"), release("W25", "R1", "  12", "2PQ"),
                               release("S26", "R2", "   7", "2PQ"), release("S26", "R1", "  12", "2PQ")});
        makeTable("KS_R_BAR", {dg("R3", "NOMOD  COT901", "44", "000000000031"), dg("R1", "GIACCA LIN101", "44", "000000000011"),
                               dg("R2", "ABITO  LIN101", "44", "000000000021"), dg("R3", "GIACCA LIN101", "46", "000000000032"),
                               dg("R1", "ABITO  LIN102", "42", "000000000012"), dg("R3", "ABITO  COT901", "42", "000000000033"),
                               dg("R1", "GIACCA LIN101", "46", "000000000013", "M", "ASS"),
                               dg("R1", "GIACCA LIN101", "46", "000000000014", "M", "ANN"),
                               dg("R1", "GIACCA LIN101", "46", "000000000015", "A"),
                               dg("R3", "NOMOD  LIN101", "99", "000000000034", "M", "SPE"),
                               {{"STAG", "W25"}, {"COD_RIL", "R1"}, {"MOD_ACC", "M"}, {"COD_ART", "ABITO  LIN101"},
                                {"DROP", "2"}, {"TAGLIA", "40"}, {"BARCODE", "000000000041"}}});
    }
    static Row release(const char* stag, const char* ril, const char* disp, const char* erp) {
        return {{"STAG", stag}, {"COD_RIL", ril}, {"DISP", disp}, {"SGL_STAG", erp}};
    }
    static Row dg(const char* ril, const char* art, const char* size, const char* barcode, const char* acc = "M",
                  const char* status = "") {
        Row r = garment(ril, art, size, barcode);
        r["MOD_ACC"] = acc;
        r["X_STATUS"] = status;
        return r;
    }
};
