// The two outlets' days as they are left: outlet 12's rows in SCONTRI, and
// head office's movements loaded from the four day files.
#include "two_outlets_fixture.hpp"

TEST_F(TwoOutletsTest, TheDaysLeaveTheRowsAndTheMovementsTheScenarioTells) {
    // Every confirmation the programs asked for and told, nothing else.
    std::string told;
    for (const std::string& b : boxes()) told += b + "\n";
    EXPECT_EQ(boxes().size(), setUpBoxes);
    EXPECT_EQ(setUpBoxes, 18u) << told;
    // Outlet 12: two movements open at once on each day, a till receipt in
    // between (its row has no barcode).
    EXPECT_EQ(storedRows(), (std::vector<std::string>{
                                "2026/000001 1 CA 1 0 0 0 800000000121 X", "2026/000001 2 CA 1 0 0 0 800000000122 X",
                                "2026/000001 3 CA 1 0 0 0 800000000123 X", "2026/000001 4 CA 1 0 0 0 800000000124 X",
                                "2026/000001 5 CA 1 0 0 0 800000000125 X", "2026/000002 1 VE -1 70 30 0 800000000121 X",
                                "2026/000002 2 VE -1 60 30 4.76 800000000124 X",
                                "2026/000003 1 VE -1 42 30 0 800000000122 X", "2026/000004 1 CA 1 0 0 0 800000000126 X",
                                "2026/000005 1 SA -1 0 0 0 800000000121 X", "2026/000006 1 RE 1 -42 30 0 800000000122 X",
                                "2026/000007 1 VE -1 42 30 0 800000000123 X",
                                "2026/000007 2 VE -1 50 30 10.71 800000000125 X",
                                "2026/000008 1 VE -1 42 30 0 800000000122 X", "2026/000009 1 VE 1 25 0 0 ",
                                "2026/000010 1 RE 1 -42 30 0 800000000122 X"}));
    // Head office: one movement per day line, the files in name order.
    std::vector<std::string> moves;
    for (const Row& r : rowsInFileOrder("Q_MOVMAG", {"NMAG", "DAT_MAG", "COD_VEN", "BARCODE", "COD_ART", "STAG",
                                                     "COSTO", "PREZZO", "INCASSO"}))
        moves.push_back(r.at("NMAG").text() + " " + r.at("DAT_MAG").date().dtos().substr(6) + " " +
                        r.at("COD_VEN").text() + " " + r.at("BARCODE").text().substr(9) + " " +
                        base::Trim(r.at("COD_ART").text()) + " " + r.at("STAG").text() + " " + num(r.at("COSTO")) +
                        " " + num(r.at("PREZZO")) + " " + num(r.at("INCASSO")));
    EXPECT_EQ(moves, (std::vector<std::string>{
                         "12 28 CA 121 NA10001F00101 W26 40 100 0",  "12 28 CA 122 NK30003F00301 W26 25 60 0",
                         "12 28 CA 123 NK30003F00301 W26 25 60 0",   "12 28 CA 124 NN50005F00501 S26 35 90 0",
                         "12 28 CA 125 NR20002F00297 W26 30 80 0",   "12 28 VE 121 NA10001F00101 W26 40 100 70",
                         "12 28 VE 124 NN50005F00501 S26 35 90 60",  "12 28 VE 122 NK30003F00301 W26 25 60 42",
                         "21 28 CA 211 NA10001F00101 W26 40 100 0",  "21 28 CA 212 NA10001F00101 W26 40 100 0",
                         "21 28 CA 213 NR20002F00297 W26 30 80 0",   "21 28 CA 214 NX40004F00499 W26 8 20 0",
                         "21 28 VE 211 NA10001F00101 W26 40 100 70", "21 28 VE 213 NR20002F00297 W26 30 80 50",
                         "12 29 CA 126 NX40004F00499 W26 8 20 0",    "12 29 SA 121 NA10001F00101 W26 40 100 0",
                         "12 29 RE 122 NK30003F00301 W26 25 60 -42", "12 29 VE 123 NK30003F00301 W26 25 60 42",
                         "12 29 VE 125 NR20002F00297 W26 30 80 50",  "12 29 VE 122 NK30003F00301 W26 25 60 42",
                         "12 29 RE 122 NK30003F00301 W26 25 60 -42", "21 29 SA 214 NX40004F00499 W26 8 20 0",
                         "21 29 VE 212 NA10001F00101 W26 40 100 70", "21 29 RE 211 NA10001F00101 W26 40 100 -70"}));
    // The load summed again the stock of each article it moved (the
    // article not on file has none; outlet 21 has no warehouse column).
    std::vector<std::string> stock;
    for (const Row& r : rowsInFileOrder("Q_ARTICO", {"COD_ART", "GIACENZ", "CARICHI", "SCARICH", "QTA12"}))
        stock.push_back(base::Trim(r.at("COD_ART").text()) + "|" + num(r.at("GIACENZ")) + "|" + num(r.at("CARICHI")) +
                        "|" + num(r.at("SCARICH")) + "|" + num(r.at("QTA12")));
    EXPECT_EQ(stock, (std::vector<std::string>{"NK30003F00301|1|4|-3|1", "NA10001F00101|0|4|-4|-1",
                                               "NX40004F00499|1|2|-1|1", "NR20002F00297|0|2|-2|0"}));
}
