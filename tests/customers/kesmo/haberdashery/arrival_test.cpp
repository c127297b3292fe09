// The goods arrival spread over the season's order rows, as a table of
// arrivals over one set of rows stored among each other; the order list of
// the form byte for byte; the screen typed as a clerk does. The component
// exchange: its checks, its two movements, and two workstations exchanging
// at once, each exchange's numbers consecutive.
#include <algorithm>
#include <fstream>
#include <functional>

#include "customers/kesmo/haberdashery/art_scambio.hpp"
#include "customers/kesmo/haberdashery/ord_f_car.hpp"
#include "documents/fulfilment.hpp"
#include "documents/save_intent.hpp"
#include "haberdashery_fixture.hpp"
#include "platform/event/codes.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/full_disk.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"

using namespace event;
using namespace kesmo::haberdashery;
using window::Answer;

namespace {

const std::string kArt = "BOT01     000456 246";

} // namespace

class ArrivalTest : public HaberdasheryTest {
protected:
    void SetUp() override {
        HaberdasheryTest::SetUp();
        setPublic("sys_catMerc", list({"MRC", "PEL"}));
        makeTable("Q_CAUVEN", {{{"COD_VEN", "C"}, {"DES_VEN", "CARICO MERCE"}}, {{"COD_VEN", "CA"}, {"DES_VEN", "CARICO"}}});
        for (const char* t : {"MAGAZZ", "Q_TABE01", "Q_CLIENT", "Q_DIBASE", "Q_RIORD"}) makeTable(t);
        freshOrders();
    }
    void freshOrders() {
        // R1 (F1's order 1, waiting 4) and R2 (F2's order 2, waiting 10) of the
        // article, with another season's row and other rows stored between.
        storeInOrder("ORDRIG", {orderRow("000001", 1, kArt, 4, 4, "S26"), orderRow("000002", 1, "ALTRO", 3, 3, "S26"),
                                orderRow("000003", 1, kArt, 5, 5, "W25"), orderRow("000001", 2, "", 0, 0, "S26", "D"),
                                orderRow("000002", 2, kArt, 10, 10, "S26")});
        storeInOrder("ORDFOR", {header("000001", "F1"), header("000002", "F2"), header("000003", "F1")});
        makeTable("Q_ARTICO", {{{"COD_ART", kArt}, {"DESCRIZ", "Accessori"}}, {{"COD_ART", "BOT01"}},
                               {{"COD_ART", "ZIP20"}}, {{"COD_ART", "ALTRO"}}});
        makeTable("Q_MOVMAG");
    }
    // The rows stored one after the other in this order: the order of the
    // rows of one article is the order in which they are served.
    void storeInOrder(const char* t, const std::vector<Row>& rows) {
        makeTable(t);
        for (const Row& r : rows) appendRows(t, {r});
    }
    static Row orderRow(const char* ord, int item, const std::string& art, double q, double waiting, const char* stag,
                        const char* kind = "A") {
        return {{"ANNOFOR", "2026"}, {"ORDFOR", ord}, {"ITEM", item},     {"TIPOREG", kind}, {"COD_ART", art},
                {"QUANTIT", q},      {"QTAORD", waiting}, {"STATUS", documents::orderRowState(waiting, q)}, {"STAG", stag}};
    }
    static Row header(const char* ord, const char* supplier, const char* status = " ") {
        return {{"ANNOFOR", "2026"}, {"ORDFOR", ord}, {"CODICE", supplier}, {"STATUS", status}};
    }
    void openOrders() {
        openSeason();
        for (const char* t : {"ORDRIG", "ORDFOR", "Q_MOVMAG", "Q_ARTICO", "Q_CAUVEN"}) ASSERT_TRUE(ui::GSelect(t));
    }
    // "NUM_MAG|NUM_BOL|ITEM|CODICE|QUANTIT" of every movement, in number order.
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Row& r : rowsInFileOrder("Q_MOVMAG", {"NUM_MAG", "NUM_BOL", "ITEM", "CODICE", "QUANTIT"}))
            out.push_back(base::Trim(r.at("NUM_MAG").text()) + "|" + base::Trim(r.at("NUM_BOL").text()) + "|" +
                          base::Alltrim(base::Str(r.at("ITEM").number())) + "|" + base::Trim(r.at("CODICE").text()) +
                          "|" + base::Alltrim(base::Str(r.at("QUANTIT").number())));
        return out;
    }
    // "QTAORD|STATUS" of R1, the other season's row and R2; the headers' states.
    std::vector<std::string> rowStates() {
        std::vector<std::string> out;
        for (const Row& r : rowsInFileOrder("ORDRIG", {"COD_ART", "QTAORD", "STATUS"}))
            if (r.at("COD_ART").text() == kArt)
                out.push_back(base::Alltrim(base::Str(r.at("QTAORD").number())) + "|" + r.at("STATUS").text());
        return out;
    }
    // The fresh rows, and `load` at another workstation killed at its n-th
    // write: whether it was.
    template <class Load> bool killedAt(long n, const Load& load) {
        freshOrders();
        const bool killed = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);
            openOrders();
            fs.arm(n);
            load();
        });
        table::closeAll();
        return killed;
    }
    // A load or an exchange on the fresh rows, and what it leaves run whole:
    // R1, the other season's row and R2, and its movements, numbers aside.
    struct WholeAction {
        const char* what;
        std::function<bool()> load;
        std::vector<std::string> rows;
        std::vector<std::string> moves;
    };
    // The movements of an article, numbers aside.
    std::vector<std::string> unnumbered() {
        std::vector<std::string> out;
        for (const std::string& m : movements())
            if (m.substr(m.rfind('|') + 1) != "0") out.push_back(m.substr(m.find('|') + 1));
        return out;
    }
    std::string headerStates() {
        std::string out;
        for (const Row& r : rowsInFileOrder("ORDFOR", {"STATUS"})) out += r.at("STATUS").text();
        return out;
    }
};

TEST_F(ArrivalTest, TheQuantitySpreadsOverTheSeasonRowsInTheirStoredOrder) {
    struct Case {
        const char* what;
        const char* supplier;
        const char* causal;
        double quantity;
        std::vector<std::string> moves;
        std::vector<std::string> states;  // R1, the W25 row, R2
        std::string headers;              // orders 1, 2, 3
        double unloaded;
    };
    const Case cases[] = {
        {"6 over R1 and R2", "", "C", 6, {"000001|000001|1|F1|4", "000002|000002|2|F2|2"}, {"0|E", "5| ", "8|I"},
         "E  ", 0},
        {"20: the surplus on R2, the last season row", "", "C", 20,
         {"000001|000001|1|F1|4", "000002|000002|2|F2|10", "000003|000002|2|F2|6"}, {"0|E", "5| ", "-6|E"}, "E  ", 0},
        {"20 from F1: its surplus stays on F1's own row", "F1", "C", 20,
         {"000001|000001|1|F1|4", "000002|000001|1|F1|16"}, {"-16|E", "5| ", "10| "}, "E  ", 0},
        {"from a supplier without rows: nothing is loaded", "F3", "C", 20, {}, {"4| ", "5| ", "10| "}, "   ", 20},
        {"an empty causal lowers the rows without movements", "", "", 6, {}, {"0|E", "5| ", "8|I"}, "E  ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshOrders();
        openOrders();
        const ArrivalOutcome out = loadArrival({c.supplier, "DDT7", c.causal, kArt, c.quantity});
        table::closeAll();
        EXPECT_TRUE(out.locked);
        EXPECT_EQ(movements(), c.moves);
        EXPECT_EQ(rowStates(), c.states);
        EXPECT_EQ(headerStates(), c.headers);
        EXPECT_EQ(out.unloaded, c.unloaded);
        if (base::Trim(c.causal).empty()) {
            EXPECT_EQ(out.noMovement, (std::vector<std::string>{"2026/000001 riga 1", "2026/000002 riga 2"}));
        }
        const std::vector<std::string> findings = testsupport::booksFindings();
        EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
    }
}

TEST_F(ArrivalTest, AMovementCarriesTheArrivalAndTheStockFollows) {
    openOrders();
    loadArrival({"", "DDT7", "C", kArt, 6});
    table::closeAll();
    const auto r = rowsInFileOrder("Q_MOVMAG", {"ANNOMAG", "DAT_MAG", "TIPO", "COD_ART", "CAUSALE", "NMAG", "COD_VEN",
                                                "NUMDOCF", "STAG", "ZZ"});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("ANNOMAG").text(), "2026");
    EXPECT_EQ(r[0].at("DAT_MAG").date(), base::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(r[0].at("TIPO").text(), "F");
    EXPECT_EQ(r[0].at("COD_ART").text(), kArt);
    EXPECT_EQ(base::Trim(r[0].at("CAUSALE").text()), "CARICO MERCE");
    EXPECT_EQ(r[0].at("NMAG").text(), "02");
    EXPECT_EQ(r[0].at("COD_VEN").text(), "C ");
    EXPECT_EQ(base::Trim(r[0].at("NUMDOCF").text()), "DDT7");
    EXPECT_EQ(r[0].at("STAG").text(), "S26");
    EXPECT_EQ(r[0].at("ZZ").text(), " ");
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"})[0].at("GIACENZ").number(), 6);
}

TEST_F(ArrivalTest, TheOrderListOfTheFormByteForByte) {
    openOrders();
    const OrderList all = orderList(kArt, "");
    const OrderList f2 = orderList(kArt, "F2");
    const OrderList none = orderList("", "");
    table::closeAll();
    const std::string head = "Anno/N.Ord.  Fornitore        Ordinato      In attesa\r\n" + std::string(53, '=') + "\r\n";
    EXPECT_EQ(all.text, head +
                            "2026 000001  F1       |           4.00           4.00 \r\n"
                            "2026 000002  F2       |          10.00          10.00 \r\n" +
                            std::string(53, '=') + "\r\nTOTALI                           14.00          14.00 \r\n");
    EXPECT_EQ(all.rows, 2);
    EXPECT_EQ(f2.rows, 2);  // counted before the supplier filter
    EXPECT_EQ(f2.waiting, 10);
    EXPECT_EQ(none.text, head);
}

TEST_F(ArrivalTest, TheScreenLoadsAnArticleAndKeepsTheDeliveryForTheNext) {
    keys({K_ENTER});         // no supplier
    type("DDT7");
    keys({K_ENTER});
    type("CA");              // full, it goes on by itself, past the list onto the article
    type(kArt);              // full too: onto the quantity
    type("6");
    keys({K_PGDN});
    hl.answer(Answer::Yes);  // "Carico l'articolo?"
    type("NESSUNO");         // the next pass starts on the article
    keys({K_ENTER});
    type("1");
    keys({K_PGDN});
    hl.answer(Answer::Ok);   // "Articolo inesistente."
    keys({K_ESC});
    openOrders();
    macro::callFunction("Ord_f_car");
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Carico: Carico l'articolo?", "Errore!: Articolo inesistente."}));
    EXPECT_EQ(movements(), (std::vector<std::string>{"000001|000001|1|F1|4", "000002|000002|2|F2|2"}));
    const auto r = rowsInFileOrder("Q_MOVMAG", {"NUMDOCF", "COD_VEN"});
    EXPECT_EQ(base::Trim(r[1].at("NUMDOCF").text()) + r[1].at("COD_VEN").text(), "DDT7CA");
}

TEST_F(ArrivalTest, AllRowsServedAsksWithTheNoteAndLoadsTheSurplus) {
    storeInOrder("ORDRIG", {orderRow("000001", 1, kArt, 4, 0, "S26"), orderRow("000002", 2, kArt, 10, 0, "S26")});
    storeInOrder("ORDFOR", {header("000001", "F1", "E"), header("000002", "F2", "E")});
    keys({K_ENTER, K_ENTER});
    type("C");
    keys({K_ENTER});
    type(kArt);
    type("5");
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    openOrders();
    macro::callFunction("Ord_f_car");
    table::closeAll();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Carico: Carico l'articolo?\r\n NOTA: ORDINI GIA' EVASI PER L'ARTICOLO!"}));
    EXPECT_EQ(movements(), (std::vector<std::string>{"000001|000002|2|F2|5"}));
}

TEST_F(ArrivalTest, TheExchangeChecksItsCodesAndWritesTwoMovements) {
    // Each check in turn, then No, then the exchange itself.
    const struct {
        const char* from;
        const char* to;
        const char* qty;
    } tries[] = {{"NESSUNO", "ZIP20", "1"}, {"BOT01", "ZIP", "1"}, {"BOT01", "BOT01", "1"}, {"BOT01", "ZIP20", "0"},
                 {"BOT01", "ZIP20", "2"}, {"BOT01", "ZIP20", "2"}};
    for (const auto& t : tries) {
        // Each value typed over the one kept from the pass before ("@K").
        type(t.from);
        keys({K_ENTER});
        type(t.to);
        keys({K_ENTER});
        type(t.qty);
        keys({K_ENTER});  // past the quantity: confirmed
    }
    for (int i = 0; i < 4; ++i) hl.answer(Answer::Ok);
    hl.answer(Answer::No);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);  // the warning of the stock below zero
    keys({K_ESC});
    openOrders();
    macro::callFunction("art_scambio");
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_GE(boxes.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(boxes.begin(), boxes.begin() + 6),
              (std::vector<std::string>{"Scambio Articoli: Codice Provenienza errato.",
                                        "Scambio Articoli: Codice Destinazione errato.",
                                        "Scambio Articoli: Provenienza = Destinazione.",
                                        "Scambio Articoli: Quantita' nulla o negativa.",
                                        "Scambio Articoli: Procedo con lo scambio?",
                                        "Scambio Articoli: Procedo con lo scambio?"}));
    const auto r = rowsInFileOrder("Q_MOVMAG", {"NUM_MAG", "COD_ART", "QUANTIT", "COD_VEN", "CAUSALE", "NMAG", "STAG"});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("NUM_MAG").text() + r[0].at("COD_ART").text(), "000001" + base::Padr("BOT01", 20));
    EXPECT_EQ(r[1].at("NUM_MAG").text() + r[1].at("COD_ART").text(), "000002" + base::Padr("ZIP20", 20));
    EXPECT_EQ(r[0].at("QUANTIT").number(), -2);
    EXPECT_EQ(r[1].at("QUANTIT").number(), 2);
    for (const Row& m : r) {
        EXPECT_EQ(m.at("COD_VEN").text() + "|" + base::Trim(m.at("CAUSALE").text()) + "|" + m.at("NMAG").text() +
                      "|" + m.at("STAG").text(),
                  "SM|SCAMBIO MERCE|02|S26");
    }
    EXPECT_EQ(exchangeLine(base::Padr("BOT01", 20), base::Padr("ZIP20", 20), 2),
              "BOT01                   02    |   ZIP20                   02    |        2.00 ");
}

TEST_F(ArrivalTest, AnExchangeWhoseSecondNumberIsNotThereIsTakenBackWhole) {
    // The year holds 999998: the unloading takes the last number, the
    // loading finds none left.
    appendRows("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "999998"}, {"COD_ART", "ALTRO"}, {"QUANTIT", 0}}});
    hl.answer(Answer::Ok);  // BOT01 below zero after the unloading
    hl.answer(Answer::Ok);  // "Numerazione dei movimenti esaurita ..."
    openOrders();
    EXPECT_FALSE(exchange("BOT01", "ZIP20", 2));
    table::closeAll();
    EXPECT_EQ(movements(), (std::vector<std::string>{"999998||0||0"}));
    EXPECT_EQ(boxTexts()[1], "Movimenti di Magazzino: Numerazione dei movimenti esaurita per l'anno 2026\r\n(ultimo numero 999999).");
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"})[1].at("GIACENZ").number(), 0);  // BOT01 as it was
    EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
    // The arrival's row keeps what it waits for when its movement is not written.
    hl.answer(Answer::Ok);
    openOrders();
    const ArrivalOutcome out = loadArrival({"", "DDT7", "C", kArt, 3});
    table::closeAll();
    EXPECT_EQ(out.movements, 1);   // 999999 on R1; R2's has no number left
    EXPECT_EQ(out.unloaded, 0);
    EXPECT_EQ(rowStates(), (std::vector<std::string>{"1|I", "5| ", "10| "}));
}

TEST_F(ArrivalTest, ALockHeldAtAnotherWorkstationGivenUpWritesNothing) {
    const struct {
        const char* table;
        std::function<bool()> load;
    } cases[] = {{"ORDRIG", [] { return loadArrival({"", "DDT7", "C", kArt, 6}).locked; }},
                 {"Q_MOVMAG", [] { return exchange("BOT01", "ZIP20", 2).has_value(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        table::closeAll();
        testsupport::LockHolder other(c.table, 0);
        ASSERT_TRUE(other.locked());
        keys({K_ESC});           // Esc in the lock retry gives up
        hl.answer(Answer::Ok);
        openOrders();
        EXPECT_FALSE(c.load());
        table::closeAll();
        other.release();
        EXPECT_EQ(movements(), std::vector<std::string>{});
        EXPECT_EQ(rowStates(), (std::vector<std::string>{"4| ", "5| ", "10| "}));
    }
}

// A data folder that takes no record: neither a load nor an exchange writes
// anything, and the clerk is told why.
TEST_F(ArrivalTest, AFolderThatTakesNoRecordLoadsAndExchangesNothing) {
    const struct {
        const char* table;
        const char* told;
        std::function<bool()> load;
    } cases[] = {{"ORDRIG", "Carico: Articolo non caricato:\r\nimpossibile scrivere nella cartella dei dati.",
                  [] { return loadArrival({"", "DDT7", "C", kArt, 6}).locked; }},
                 {"Q_MOVMAG", "Scambio Articoli: Scambio non registrato:\r\nimpossibile scrivere nella cartella dei dati.",
                  [] { return exchange("BOT01", "ZIP20", 2).has_value(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        table::closeAll();
        const std::size_t seen = boxTexts().size();
        hl.answer(Answer::Ok);
        openOrders();
        auto disk = std::make_shared<testsupport::FullDisk>();
        table::setFileSystem(disk);
        disk->fill(".TXT");
        EXPECT_FALSE(c.load());
        table::setFileSystem(nullptr);
        table::closeAll();
        ASSERT_EQ(boxTexts().size(), seen + 1);
        EXPECT_EQ(boxTexts()[seen], c.told);
        EXPECT_EQ(movements(), std::vector<std::string>{});
        EXPECT_EQ(rowStates(), (std::vector<std::string>{"4| ", "5| ", "10| "}));
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        // Nothing is held: another workstation locks what the load locked.
        testsupport::LockHolder other(c.table, 0);
        EXPECT_TRUE(other.locked());
    }
}

// A load or an exchange told done, then a power cut losing the removal of
// its record or every change of the folder's names since its last sync: the
// next start takes nothing back, every file stands as the action left it on
// the disk.
TEST_F(ArrivalTest, ALoadOrAnExchangeToldDoneStandsAfterAPowerCut) {
    const struct {
        const char* program;
        std::function<bool()> load;
        std::vector<std::string> whole;
    } cases[] = {
        {"Ord_f_car", [] { return loadArrival({"", "DDT7", "C", kArt, 20}).locked; },
         {"000001|000001|1|F1|4", "000002|000002|2|F2|10", "000003|000002|2|F2|6"}},
        {"art_scambio", [] { return exchange("BOT01", "ZIP20", 2).has_value(); }, {"000001||0||-2", "000002||0||2"}},
    };
    using Names = testsupport::PowerCut::Names;
    for (const auto& c : cases)
        for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
            SCOPED_TRACE(std::string(c.program) + ", names lost: " + std::to_string(static_cast<int>(names)));
            freshOrders();
            table::closeAll();
            const auto done = testsupport::cutAfter(std::filesystem::current_path(), names, [&] {
                for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);
                openOrders();
                EXPECT_TRUE(c.load());
                EXPECT_FALSE(shell::intentLeft(c.program));
            });
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            EXPECT_EQ(testsupport::filesChangedSince(done), std::vector<std::string>{});
            EXPECT_EQ(movements(), c.whole);
        }
}

// A load or an exchange cut by the power at each of its writes, under each
// way a cut loses the folder's names, then the next start: its movements and
// the rows it serves stand as the whole action leaves them, or as they were
// (no movement of an article left, nor a blank one); then the same action
// done here stands once.
TEST_F(ArrivalTest, APowerCutAtEachWriteOfALoadOrAnExchangeLeavesItWholeOrNone) {
    const WholeAction cases[] = {
        {"arrival", [] { return loadArrival({"", "DDT7", "C", kArt, 20}).locked; }, {"0|E", "5| ", "-6|E"},
         {"000001|1|F1|4", "000002|2|F2|10", "000002|2|F2|6"}},
        {"exchange", [] { return exchange("BOT01", "ZIP20", 2).has_value(); }, {"4| ", "5| ", "10| "},
         {"|0||-2", "|0||2"}},
    };
    const std::vector<std::string> untouched{"4| ", "5| ", "10| "};
    const auto act = [this](const std::function<bool()>& load) {
        for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);
        openOrders();
        const bool done = load();
        table::closeAll();
        return done;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshOrders();
        table::closeAll();
        const testsupport::FolderSnapshot before(std::filesystem::current_path(), "before");
        const int cuts = testsupport::powerCutAtEachWrite(
            before, [&] { act(c.load); },
            [&] {
                if (unnumbered() == c.moves) {
                    EXPECT_EQ(rowStates(), c.rows);
                    return;
                }
                EXPECT_EQ(unnumbered(), std::vector<std::string>{});
                EXPECT_EQ(rowStates(), untouched);
                EXPECT_TRUE(act(c.load));
                testsupport::expectBooksAgreeAfter("the action done again after the start");
                EXPECT_EQ(unnumbered(), c.moves);
                EXPECT_EQ(rowStates(), c.rows);
            },
            6);
        std::printf("%s: the power cut at %d writes\n", c.what, cuts);
        EXPECT_GT(cuts, 3);
    }
}

TEST_F(ArrivalTest, ALoadOrAnExchangeKilledHalfWayIsTakenBackWholeAtTheNextStart) {
    const struct {
        const char* what;
        std::function<void()> load;
        std::vector<std::string> whole;  // the movements of the load ended by itself
    } cases[] = {
        {"arrival", [] { loadArrival({"", "DDT7", "C", kArt, 20}); },
         {"000001|000001|1|F1|4", "000002|000002|2|F2|10", "000003|000002|2|F2|6"}},
        {"exchange", [] { exchange("BOT01", "ZIP20", 2); }, {"000001||0||-2", "000002||0||2"}},
    };
    for (const auto& c : cases) {
        int kills = 0;
        bool ended = false;
        // A table's write journals what it puts in place: a load takes
        // between 300 and 400 writes, an exchange between 200 and 250.
        for (long n = 1; n < 600 && !ended; ++n) {
            SCOPED_TRACE(std::string(c.what) + " killed at write " + std::to_string(n));
            const bool killed = killedAt(n, c.load);
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            std::vector<std::string> findings = testsupport::booksFindings();
            for (std::string& m : testsupport::moduleFindings()) findings.push_back(std::move(m));
            EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
            const std::vector<std::string> moves = movements();
            if (!killed) {
                EXPECT_EQ(moves, c.whole);
                ended = true;
                continue;
            }
            ++kills;
            // Taken back: no movement of an article left, nor a blank one (an
            // append cut before the record named it), the rows as they were.
            EXPECT_TRUE(std::all_of(moves.begin(), moves.end(), [](const std::string& m) {
                return m.substr(m.rfind('|') + 1) == "0";
            })) << testing::PrintToString(moves);
            EXPECT_EQ(rowStates(), (std::vector<std::string>{"4| ", "5| ", "10| "}));
        }
        EXPECT_TRUE(ended) << c.what;
        EXPECT_GT(kills, 3) << c.what;
    }
}

TEST_F(ArrivalTest, TwoWorkstationsExchangingAtOnceEachGetConsecutiveNumbers) {
    appendRows("Q_ARTICO", {{{"COD_ART", "A1"}}, {{"COD_ART", "B1"}}});
    table::closeAll();
    const std::vector<bool> ok = testsupport::runWorkstations(2, [this](int w) {
        for (int i = 0; i < 40; ++i) hl.answer(Answer::Yes);
        try {
            openOrders();
            bool all = true;
            for (int i = 0; i < 6; ++i)
                all = exchange(w == 0 ? "BOT01" : "A1", w == 0 ? "ZIP20" : "B1", 1).has_value() && all;
            table::closeAll();
            return all;
        } catch (...) {
            return false;
        }
    });
    EXPECT_EQ(ok, std::vector<bool>(2, true));
    auto rows = rowsInFileOrder("Q_MOVMAG", {"NUM_MAG", "COD_ART", "QUANTIT"});
    ASSERT_EQ(rows.size(), 24u);
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.at("NUM_MAG").text() < b.at("NUM_MAG").text(); });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("NUM_MAG").text(), base::StrZero(static_cast<double>(i + 1), 6));
        if (i % 2 == 1) continue;
        // Every unloading is followed at once by its own loading.
        const std::string from = base::Trim(rows[i].at("COD_ART").text());
        EXPECT_EQ(base::Trim(rows[i + 1].at("COD_ART").text()), from == "BOT01" ? "ZIP20" : "B1") << i;
        EXPECT_EQ(rows[i].at("QUANTIT").number(), -1);
    }
    EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
}

// Two workstations loading (or exchanging) the same article at once, each
// positioned on its rows before either holds the lock (a third holds the
// table until both wait for it): the second serves what the first left, so
// R1 is served once and the rest goes on to R2.
TEST_F(ArrivalTest, TwoWorkstationsDoingTheSameActionAtOnceServeEachRowOnce) {
    const struct {
        const char* what;
        const char* table;  // the one the action locks whole
        std::function<bool()> load;
        std::vector<std::string> rows;   // R1, the other season's row and R2 after both
        std::vector<std::string> moves;  // their movements, numbers aside, in file order
    } cases[] = {
        {"arrival", "ORDRIG",
         [] {
             ui::GSelect("ORDRIG");
             table::current()->seek(base::Value(kArt), true);  // the rows read before the lock
             return loadArrival({"", "DDT7", "C", kArt, 4}).movements == 1;
         },
         {"0|E", "5| ", "6|I"}, {"000001|1|F1|4", "000002|2|F2|4"}},
        {"exchange", "Q_MOVMAG", [] { return exchange("BOT01", "ZIP20", 2).has_value(); }, {"4| ", "5| ", "10| "},
         {"|0||-2", "|0||2", "|0||-2", "|0||2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshOrders();
        table::closeAll();
        const std::vector<bool> ok = testsupport::sameActionAtOnce(c.table, [&](int) {
            hl.setTimedWaitsScripted(false);
            for (int i = 0; i < 10; ++i) hl.answer(Answer::Yes);
            try {
                openOrders();
                const bool done = c.load();
                table::closeAll();
                return done;
            } catch (...) {
                return false;
            }
        });
        EXPECT_EQ(ok, std::vector<bool>(2, true));
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        std::vector<std::string> findings = testsupport::booksFindings();
        for (std::string& m : testsupport::moduleFindings()) findings.push_back(std::move(m));
        EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
        EXPECT_EQ(rowStates(), c.rows);
        std::vector<std::string> moves;
        for (const std::string& m : movements()) moves.push_back(m.substr(m.find('|') + 1));
        EXPECT_EQ(moves, c.moves);
    }
}

// A load or an exchange killed at each of its writes, then another
// workstation (a fresh process) doing the same on the same rows and
// articles, then the next start: the later one stands whole, as if the
// killed one had never been, and the books agree, every round.
TEST_F(ArrivalTest, TheSameActionAtAnotherWorkstationAfterAKillStandsWhole) {
    const WholeAction cases[] = {
        {"arrival", [] { return loadArrival({"", "DDT7", "C", kArt, 4}).movements == 1; }, {"0|E", "5| ", "10| "},
         {"000001|1|F1|4"}},
        {"exchange", [] { return exchange("BOT01", "ZIP20", 2).has_value(); }, {"4| ", "5| ", "10| "}, {"|0||-2", "|0||2"}},
    };
    for (const auto& c : cases) {
        int kills = 0;
        bool ended = false;
        for (long n = 1; n < 600 && !ended; ++n) {
            SCOPED_TRACE(std::string(c.what) + " killed at write " + std::to_string(n));
            const bool killed = killedAt(n, c.load);
            if (!killed) {
                ended = true;
                continue;
            }
            ++kills;
            // The other workstation: its own look after its locks takes the
            // killed one back before it writes.
            const std::vector<bool> later = testsupport::runWorkstations(1, [&](int) {
                for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);
                try {
                    // An index the kill left damaged is built again first,
                    // the way out the workstation is told of.
                    if (!shell::indexesSound()) return false;
                    openOrders();
                    const bool ok = c.load();
                    table::closeAll();
                    return ok;
                } catch (...) {
                    return false;
                }
            });
            EXPECT_EQ(later, std::vector<bool>{true});
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            std::vector<std::string> findings = testsupport::booksFindings();
            for (std::string& m : testsupport::moduleFindings()) findings.push_back(std::move(m));
            EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
            EXPECT_EQ(rowStates(), c.rows);
            EXPECT_EQ(headerStates(), std::string(c.rows[0] == "0|E" ? "E  " : "   "));
            EXPECT_EQ(unnumbered(), c.moves);
        }
        EXPECT_TRUE(ended) << c.what;
        EXPECT_GT(kills, 3) << c.what;
    }
}

// A load killed with all its writes done, the next start killed at each of
// its own writes while taking it back, then a third start and another load:
// the rows, the headers and the movements agree, and the later load closes
// the order it serves whole.
TEST_F(ArrivalTest, AStartKilledWhileTakingALoadBackLeavesTheThirdStartRowsAndHeadersThatAgree) {
    table::closeAll();
    const std::function<void()> load = [this] {
        for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);
        openOrders();
        loadArrival({"", "DDT7", "C", kArt, 4});
    };
    const std::filesystem::path folder = std::filesystem::current_path();
    long n = 0;
    {
        const testsupport::FolderSnapshot fresh(folder, "fresh");
        n = testsupport::killAtLastRecordedStep(fresh, load, [] { return testsupport::recordsLeft("QSAVE_") == 1; });
    }
    ASSERT_GT(n, 0);
    const testsupport::FolderSnapshot killed(folder, "killed");
    const testsupport::StartKills run = testsupport::startKilledAtEachWrite(killed, [&] {
        EXPECT_EQ(rowStates(), (std::vector<std::string>{"4| ", "5| ", "10| "}));
        EXPECT_EQ(headerStates(), "   ");
        openOrders();
        EXPECT_EQ(loadArrival({"", "DDT7", "C", kArt, 4}).movements, 1);
        table::closeAll();
        testsupport::expectBooksAgreeAfter("the arrival after the third start");
        EXPECT_EQ(rowStates(), (std::vector<std::string>{"0|E", "5| ", "10| "}));
        EXPECT_EQ(headerStates(), "E  ");
    });
    EXPECT_GT(run.kills, 3);
}

// A load killed before its first movement was whole, then R1 and its order
// served and closed by hand at another workstation: the next start leaves
// both as they stand (the load never lowered the row), and takes back only
// what the load wrote.
TEST_F(ArrivalTest, ATakeBackLeavesARowItsLoadNeverLoweredThoughItHoldsWhatTheLoadWouldLeave) {
    table::closeAll();
    std::ofstream(std::filesystem::current_path() / "QSAVE_ALTRO_00000001.TXT", std::ios::binary)
        << "programma=Ord_f_car\npostazione=ALTRO\narticolo=" << kArt << "\ncausale=C \nmovimenti=0\nriga=1|4| |0\n";
    ASSERT_TRUE(testsupport::changeElsewhere("ORDRIG", 1, [](table::WorkArea& w) {
        w.fieldPut("QTAORD", base::Value(0.0));
        w.fieldPut("STATUS", base::Value(std::string("E")));
    }));
    ASSERT_TRUE(testsupport::changeElsewhere("ORDFOR", 1, [](table::WorkArea& w) { w.fieldPut("STATUS", base::Value(std::string("E"))); }));
    documents::recoverInterruptedSaves({}, {}, false);
    table::closeAll();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(rowStates(), (std::vector<std::string>{"0|E", "5| ", "10| "}));
    EXPECT_EQ(headerStates(), "E  ");
}

// The destination article held at another workstation (its form open):
// the exchange is refused with a word and writes nothing, its movements
// neither.
TEST_F(ArrivalTest, AnExchangeWhoseArticleIsHeldElsewhereIsRefusedWritingNothing) {
    table::closeAll();
    testsupport::LockHolder other("Q_ARTICO", 3);  // ZIP20
    ASSERT_TRUE(other.locked());
    keys({K_ESC});  // Esc in the lock retry gives up
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);  // the exchange refused
    openOrders();
    EXPECT_FALSE(exchange("BOT01", "ZIP20", 2));
    table::closeAll();
    other.release();
    EXPECT_EQ(boxTexts().back(), "Scambio Articoli: Scambio non registrato:\r\nl'articolo ZIP20 e' in uso su un'altra postazione.");
    EXPECT_EQ(movements(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
}
