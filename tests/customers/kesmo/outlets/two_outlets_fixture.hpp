#pragma once
// Two outlets over two days, run through the outlet programs as the clerks
// run them, and the head office that loads their day files.
//
// Outlet 21 ("Kesmo Outlet Lago") works first, then outlet 12 ("Kesmo Outlet
// Riva"), each on 28/12/2026 and 29/12/2026: the day start takes head
// office's shipment file, the clerks sell and take back garments by barcode
// at an outlet discount of 30%, lower some takings, and the day end writes
// the day file into the exchange folder "\SPC\". Head office then loads the
// four day files into Q_MOVMAG (in name order: 28.12, 28.21, 29.12, 29.21).
// Afterwards SCONTRI holds outlet 12's rows (and one till receipt that shares
// the table), the company record is outlet 12's, the working date is 29/12.
//
// Articles (Q_ARTICO, category in CATSTAT):
//   A1 NA10001F00101 Giacca lana      GIA Giacche
//   A2 NR20002F00297 Pantalone        PAN Pantaloni
//   A3 NK30003F00301 Giubbino bimbo   GIA Giacche
//   A4 NX40004F00499 Sciarpa          ACC Accessori
//   A5 NN50005F00501 (not in Q_ARTICO)
// Garments: barcode, article, size, season, list price / cost. Takings at
// 30% off: 100 -> 70, 80 -> 56, 60 -> 42, 90 -> 63, 20 -> 14.
//   outlet 21: 800000000211 A1 46 W26 100/40   800000000212 A1 48 W26 100/40
//              800000000213 A2 46 W26  80/30   800000000214 A4 TU W26  20/8
//   outlet 12: 800000000121 A1 46 W26 100/40   800000000122 A3 46 W26  60/25
//              800000000123 A3 48 W26  60/25   800000000124 A5 46 S26  90/35
//              800000000125 A2 48 W26  80/30   800000000126 A4 TU W26  20/8
// Movements (year 2026), in the order they are made:
//   outlet 21, 28/12: 000001 CA 211 212 213 214 (shipment W2600201.21)
//                     000002 VE 211 (70), VE 213 (56, lowered to 50)
//             29/12: 000003 SA 214 (shipment W2600202.21)
//                     000004 VE 212 (70)
//                     000005 RE 211 (-70)
//   outlet 12, 28/12: 000001 CA 121 122 123 124 125 (shipment W2600101.12)
//                     two terminals at once: 000002 VE 121 (70), 000003 VE 122
//                     (42), 000002 VE 124 (63, lowered to 60)
//             29/12: 000004 CA 126, 000005 SA 121 (shipment W2600102.12: head
//                     office takes back a garment the outlet sold yesterday)
//                     000006 RE 122 (-42)
//                     two terminals at once: 000007 VE 123 (42), 000008 VE 122
//                     (42), 000007 VE 125 (56, lowered to 50)
//                     000009 a till receipt, its row as the till writes it
//                     (blank barcode, COD_VEN "VE", QUANTIT 1, article
//                     "BORSA", takings 25)
//                     000010 RE 122 (-42)
// A lowered row keeps SCONTO 30 and explains the rest in SCONTO1: 56 -> 50
// is 10.71, 63 -> 60 is 4.76.
// Head office's shops (Q_CLIENT, stored out of code order): C0000012 "Kesmo
// Outlet Riva" SPC 12, C0000021 "Kesmo Outlet Lago" FUL 21; not shops:
// C0000005 "Magazzino Sede" SPC 05, C0000100 "Abbigliamento Rossi" ING 30.
// Seasons (KS_STAG): W26, S26.
#include <string>
#include <vector>

#include "customers/kesmo/outlets/day_end.hpp"
#include "customers/kesmo/outlets/day_start.hpp"
#include "customers/kesmo/outlets/price_edit.hpp"
#include "customers/kesmo/outlets/scan.hpp"
#include "customers/kesmo/readers/outlet_files.hpp"
#include "outlets_fixture.hpp"

class TwoOutletsTest : public OutletTest {
protected:
    void SetUp() override {
        OutletTest::SetUp();
        testsupport::leavesBrokenBooks("head office takes back a garment outlet 12 sold the day before, the error its "
                                       "stock check finds",
                                       "capo 800000000121 allo spaccio: giacenza -1");
        headOfficeMasters();
        outlet21();
        outlet12();
        headOfficeLoad();
    }

    static constexpr const char* A1 = "NA10001F00101";
    static constexpr const char* A2 = "NR20002F00297";
    static constexpr const char* A3 = "NK30003F00301";
    static constexpr const char* A4 = "NX40004F00499";
    static constexpr const char* A5 = "NN50005F00501";
    static base::Date dec(int d) { return base::Date::fromYmd(2026, 12, d); }
    // The message boxes the set-up showed (the programs' own confirmations).
    std::size_t setUpBoxes = 0;

private:
    using Movement = kesmo::outlets::MovementKey;

    void headOfficeMasters() {
        makeTable("Q_ARTICO", {{{"COD_ART", A3}, {"DESCRIZ", "Giubbino bimbo"}, {"CATEGOR", "GIA"}},
                               {{"COD_ART", A1}, {"DESCRIZ", "Giacca lana"}, {"CATEGOR", "GIA"}},
                               {{"COD_ART", A4}, {"DESCRIZ", "Sciarpa"}, {"CATEGOR", "ACC"}},
                               {{"COD_ART", A2}, {"DESCRIZ", "Pantalone"}, {"CATEGOR", "PAN"}}});
        makeTable("CATSTAT", {{{"CATEGOR", "PAN"}, {"DESCRIZ", "Pantaloni"}},
                              {{"CATEGOR", "ACC"}, {"DESCRIZ", "Accessori"}},
                              {{"CATEGOR", "GIA"}, {"DESCRIZ", "Giacche"}}});
        makeTable("Q_CLIENT",
                  {{{"TIPO", "C"}, {"CODICE", "C0000100"}, {"RAG_SOC", "Abbigliamento Rossi"}, {"CATST1", "ING"},
                    {"CATST2", "30"}},
                   {{"TIPO", "C"}, {"CODICE", "C0000021"}, {"RAG_SOC", "Kesmo Outlet Lago"}, {"CATST1", "FUL"},
                    {"CATST2", "21"}},
                   {{"TIPO", "C"}, {"CODICE", "C0000005"}, {"RAG_SOC", "Magazzino Sede"}, {"CATST1", "SPC"},
                    {"CATST2", "05"}},
                   {{"TIPO", "C"}, {"CODICE", "C0000012"}, {"RAG_SOC", "Kesmo Outlet Riva"}, {"CATST1", "SPC"},
                    {"CATST2", "12"}}});
        seasons({"W26", "S26"});
    }

    // The outlet terminal `nmag`, its SCONTRI empty, on the morning of `day`.
    void terminal(const std::string& nmag, const std::string& name) {
        makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"NMAG", nmag}, {"DES_DIT", name}, {"VIA", "Via del Porto 4"},
                                {"COMUNE", "38066 Riva"}, {"PIVA", "01234567890"}}});
        makeTable("SCONTRI");
    }
    void morning(int day, const std::string& file, const std::vector<kesmo::ShipmentLine>& lines) {
        setPublic("sys_data", base::Value(dec(day)));
        shipment(file, lines);
        hl.answer(window::Answer::Ok);  // "Confermi la sincronizzazione?"
        hl.answer(window::Answer::Ok);  // "Sincronizzazione iniziale effettuata."
        runProgram("spc_inizio_giorn");
        ASSERT_FALSE(inSpc(file)) << file << " not taken: " << (boxes().empty() ? "" : boxes().back());
    }
    void evening(int day, const std::string& nmag) {
        hl.answer(window::Answer::Yes);  // "Vuoi inviare i dati alla casa madre?"
        hl.answer(window::Answer::Ok);   // "Sincronizzazione Finale effettuata."
        runProgram("spc_fine_giorn");
        const std::string name = kesmo::outlets::dayFileName(dec(day), nmag);
        ASSERT_TRUE(inSpc(name)) << name << ": " << (boxes().empty() ? "" : boxes().back());
    }
    static kesmo::ShipmentLine line(const char* code, int day, const std::string& doc, const std::string& barcode,
                                    const std::string& art, const std::string& size, const std::string& season,
                                    double price, double cost) {
        kesmo::ShipmentLine l;
        l.movementCode = code;
        l.date = dec(day);
        l.documentNumber = doc;
        l.season = season;
        l.barcode = barcode;
        l.drop = "6";
        l.size = size;
        l.article = art;
        l.description = art;
        l.cost = cost;
        l.price = price;
        return l;
    }
    // A movement number as the movement screen proposes it.
    static Movement next() {
        return {"2026", kesmo::outlets::nextMovementNumber(kesmo::outlets::outletRows(), "2026")};
    }
    void sell(const Movement& m, int day, const std::string& barcode, bool reso = false) {
        const kesmo::outlets::ScanResult r =
            kesmo::outlets::addGarment({m, dec(day), barcode, reso, 30, 0});
        table::closeAll();
        ASSERT_EQ(r.what, kesmo::outlets::Scan::Added) << barcode << " in " << m.number;
    }
    // The takings of the garment's row in movement `m` lowered to `incasso`,
    // as the price edit does it.
    void lower(const Movement& m, const std::string& barcode, double incasso) {
        table::WorkArea& w = kesmo::outlets::outletRows();
        w.setOrder(kesmo::outlets::kTagBarcodeInMovement);
        ASSERT_TRUE(w.seek(base::Value(m.key() + barcode), false)) << barcode;
        ASSERT_TRUE(w.rlock());
        const double before = w.fieldGet("INCASSO").number();
        w.fieldPut("INCASSO", incasso);
        ASSERT_EQ(kesmo::outlets::settleTakings(w, before), kesmo::outlets::PriceEdit::Changed) << barcode;
        w.commit();
        w.unlock(w.recNo());
        table::closeAll();
    }

    void outlet21() {
        terminal("21", "Kesmo Outlet Lago");
        morning(28, "W2600201.21",
                {line("CA", 28, "00000201", "800000000211", A1, "46", "W26", 100, 40),
                 line("CA", 28, "00000201", "800000000212", A1, "48", "W26", 100, 40),
                 line("CA", 28, "00000201", "800000000213", A2, "46", "W26", 80, 30),
                 line("CA", 28, "00000201", "800000000214", A4, "TU", "W26", 20, 8)});
        const Movement m2 = next();
        sell(m2, 28, "800000000211");
        sell(m2, 28, "800000000213");
        lower(m2, "800000000213", 50);
        evening(28, "21");

        morning(29, "W2600202.21", {line("SA", 29, "00000202", "800000000214", A4, "TU", "W26", 20, 8)});
        sell(next(), 29, "800000000212");
        sell(next(), 29, "800000000211", true);
        evening(29, "21");
    }

    void outlet12() {
        terminal("12", "Kesmo Outlet Riva");
        morning(28, "W2600101.12",
                {line("CA", 28, "00000101", "800000000121", A1, "46", "W26", 100, 40),
                 line("CA", 28, "00000101", "800000000122", A3, "46", "W26", 60, 25),
                 line("CA", 28, "00000101", "800000000123", A3, "48", "W26", 60, 25),
                 line("CA", 28, "00000101", "800000000124", A5, "46", "S26", 90, 35),
                 line("CA", 28, "00000101", "800000000125", A2, "48", "W26", 80, 30)});
        // Two terminals, each with its movement open.
        const Movement m2 = next();
        sell(m2, 28, "800000000121");
        const Movement m3 = {"2026", "000003"};
        sell(m3, 28, "800000000122");
        sell(m2, 28, "800000000124");
        lower(m2, "800000000124", 60);
        evening(28, "12");

        morning(29, "W2600102.12",
                {line("CA", 29, "00000102", "800000000126", A4, "TU", "W26", 20, 8),
                 line("SA", 29, "00000102", "800000000121", A1, "46", "W26", 100, 40)});
        sell(next(), 29, "800000000122", true);
        const Movement m7 = next();
        sell(m7, 29, "800000000123");
        const Movement m8 = {"2026", "000008"};
        sell(m8, 29, "800000000122");
        sell(m7, 29, "800000000125");
        lower(m7, "800000000125", 50);
        // A till receipt takes the next number of the table they share; its
        // sale row is coded "VE" as the till codes it, with no barcode.
        ASSERT_EQ(next().number, "000009");
        appendRows("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000009"}, {"ITEM", 1}, {"DAT_SCO", dec(29)},
                                {"TIPOREG", "A"}, {"COD_ART", "BORSA"}, {"DESCRIZ", "Borsa in tela"},
                                {"UNIMIS", "PZ"}, {"QUANTIT", 1}, {"PREZZO", 25}, {"INCASSO", 25},
                                {"COD_IVA", "21 "}, {"COD_VEN", "VE"}}});
        sell(next(), 29, "800000000122", true);
        evening(29, "12");
    }

    void headOfficeLoad() {
        setPublic("sys_l_spc", base::Value(std::string("\\SPC\\")));
        makeTable("Q_MOVMAG");
        hl.answer(window::Answer::Ok);  // "Confermi la sincronizzazione?"
        hl.answer(window::Answer::Ok);  // done
        ASSERT_TRUE(kesmo::readers::bar_mag_da_spc());
        table::closeAll();
        ASSERT_TRUE(kesmo::readers::dayFiles(spc()).empty());
        setUpBoxes = hl.messageBoxes().size();
    }
};
