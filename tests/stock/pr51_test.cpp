// The movement entry end to end: keys through the event queue into the key
// form and the movement form, over real tables; the movements, the articles'
// figures, the screen log and the activity log checked afterwards.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "documents/programs.hpp"
#include "documents/save_intent.hpp"
#include "masters/fine_art.hpp"
#include "masters/master_fixture.hpp"
#include "modules/modules.hpp"
#include "parties/programs.hpp"
#include "platform/base/numbers.hpp"
#include "platform/macro/functions.hpp"
#include "stock/entry.hpp"
#include "stock/movement.hpp"
#include "stock/posting.hpp"
#include "stock/programs.hpp"
#include "stock/ricagia.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "ui/table_access.hpp"
#include "ui/table_fixture.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/full_disk.hpp"
#include "support/workstations.hpp"

using namespace event;
using base::Value;
using window::Answer;
using Row = DictionaryTablesTest::Row;

namespace {

std::string pad(const std::string& s, int n) { return base::Padr(s, n); }

} // namespace

class MovementEntryTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        setPublic("sys_stag", "");
        modules::registerPrograms();  // as the start-up does
        makeTable("Q_TABE01", {{{"DES_DIT", "Ferramenta Bianchi"}, {"NMAG", "01"}, {"NDECIM", 2}}});
        makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Sede"}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI00001"}, {"RAG_SOC", "Rossi Srl"}},
                               {{"TIPO", "F"}, {"CODICE", "FOR00001"}, {"RAG_SOC", "Verdi Spa"}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "CA"}, {"DES_VEN", "Carico"}, {"MOV_NEG", " "}},
                               {{"COD_VEN", "SC"}, {"DES_VEN", "Scarico"}, {"MOV_NEG", "S"}},
                               {{"COD_VEN", "RX"}, {"DES_VEN", "Reso"}, {"MOV_NEG", "X"}}});
        makeTable("Q_DIBASE");
        makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite M6"}, {"COSTO", 12.5}, {"SCOMIN", 5}},
                               {{"COD_ART", "B2"}, {"DESCRIZ", "Dado M6"}, {"PREZZO", 100}, {"SCONTO3", 10},
                                {"SCOMIN", 20}}});
        // A1 holds the year's movement 000123: a load of 10.
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000123"}, {"COD_ART", "A1"}, {"QUANTIT", 10},
                                {"NMAG", "01"}, {"COD_VEN", "CA"}, {"CAUSALE", "Carico"}, {"ZZ", "4"},
                                {"NUM_BOL", "000077"}, {"ITEM", 3}}});
        testsupport::settleStock();
    }
    void run(std::optional<std::string> warehouse = {}) {
        EXPECT_TRUE(stock::pr51(warehouse));
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // The key form: the year kept, the number typed (empty: the proposal).
    void openNumber(const std::string& num) {
        keys({K_ENTER});
        type(num);
        keys({K_ENTER});
    }
    std::vector<Row> movements() {
        return rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "DAT_MAG", "TIPO", "CODICE", "ZZ", "NUM_BOL", "COD_ART",
                                   "CAUSALE", "QUANTIT", "PREZZO", "SCONTO", "SCONTO1", "SCONTO2", "ITEM", "NMAG",
                                   "COD_VEN", "NUMDOCF"});
    }
    double stockOf(const std::string& code) {
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"}))
            if (r.at("COD_ART").text() == pad(code, 20)) return r.at("GIACENZ").number();
        ADD_FAILURE() << code;
        return 0;
    }
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const auto& b : hl.messageBoxes()) out.push_back(b.text);
        return out;
    }
};

TEST_F(MovementEntryTest, ANewMovementTakesTheNextFreeNumberTheCausalSignAndTheArticleCost) {
    // 500 is not stored: a new movement, numbered after the year's 000123.
    openNumber("500");
    keys({K_ENTER, K_ENTER});        // warehouse 01, date of today
    type("CCLI00001");               // party kind and code
    type("SC");                      // an unloading causal: text filled, focus past it
    keys({K_ENTER, K_ENTER});        // document numbers
    type("A1");
    keys({K_ENTER});                 // the article's cost becomes the price
    keys({K_PGDN, K_ESC});
    run();
    const auto m = movements();
    ASSERT_EQ(m.size(), 2u);
    const Row& r = m[1];
    EXPECT_EQ(r.at("ANNOMAG").text(), "2026");
    EXPECT_EQ(r.at("NUM_MAG").text(), "000124");
    EXPECT_EQ(r.at("DAT_MAG").date(), base::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(r.at("NMAG").text(), "01");
    EXPECT_EQ(r.at("TIPO").text() + r.at("CODICE").text(), "CCLI00001");
    EXPECT_EQ(r.at("COD_VEN").text(), "SC");
    EXPECT_EQ(base::Trim(r.at("CAUSALE").text()), "Scarico");
    EXPECT_EQ(r.at("COD_ART").text(), pad("A1", 20));
    EXPECT_EQ(r.at("QUANTIT").number(), -1);
    EXPECT_EQ(r.at("PREZZO").number(), 12.5);
    EXPECT_EQ(r.at("ZZ").text(), " ");
    EXPECT_EQ(stockOf("A1"), 9);
    EXPECT_EQ(screenLog(), "Nuovo movim. Magazz: 2026000124\r\n");
    EXPECT_EQ(logFileRows(), 0u);    // the screen log only
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MovementEntryTest, F4OnThePartyCodeOpensThePartyFinderAndTakesTheKindChosen) {
    openNumber("");
    keys({K_ENTER, K_ENTER});
    type("C");
    keys({K_F4, K_DOWN, K_ENTER});   // from the customers down to the supplier
    keys({K_ENTER});
    type("CA");
    keys({K_PGDN, K_ESC});
    run();
    const auto m = movements();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].at("TIPO").text() + m[1].at("CODICE").text(), "FFOR00001");
}

TEST_F(MovementEntryTest, TheProposalTakenByAnotherWorkstationMeanwhileOpensANewMovement) {
    // F11 stands for another workstation saving the proposed 000124 while the
    // key form is open.
    event::hotKeys().bind(K_F11, [](const Value&, const Value&, event::EventTarget*) {
        const pid_t pid = fork();
        if (pid == 0) {
            table::closeAll();
            bool ok = table::use("Q_MOVMAG") == table::OpenResult::Ok && stock::appendNumberedMovement("2026");
            if (ok) {
                table::current()->fieldPut("COD_ART", "B2");
                table::current()->fieldPut("QUANTIT", 4);
                table::current()->goTo(table::current()->recNo());
                table::current()->unlock();
                ok = stock::Ricagia("B2", false);
            }
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return Value();
    });
    testsupport::leavesBrokenBooks("the new movement saved as opened, nothing typed",
                                   "movimento 3 (2026000125): vuoto");
    keys({K_F11});
    openNumber("");                  // the proposal kept: 000124
    keys({K_PGDN, K_ESC});
    run();
    const auto m = movements();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].at("NUM_MAG").text() + m[1].at("COD_ART").text(), "000124" + pad("B2", 20));
    EXPECT_EQ(m[1].at("QUANTIT").number(), 4);   // the other's movement untouched
    EXPECT_EQ(m[2].at("NUM_MAG").text(), "000125");
    EXPECT_EQ(screenLog(), "Nuovo movim. Magazz: 2026000125\r\n");
}

TEST_F(MovementEntryTest, TheCausalGivesItsSignWhenChosenOrChanged) {
    // Movement 000123 is an unload of 3 by "SC" in the cases that edit it.
    struct Case {
        const char* what;
        bool edit;
        std::vector<int> keysToCausal;
        std::string causal;
        std::vector<int> after;
        double quantity;
        const char* text;
    } cases[] = {
        {"new, unloading causal", false, {K_ENTER, K_ENTER, K_ENTER, K_ENTER}, "RX", {}, -1, "Reso"},
        {"new, quantity typed after an unloading causal stands as typed", false, {K_ENTER, K_ENTER, K_ENTER, K_ENTER},
         "RX", {K_ENTER, K_ENTER, 'A', '1', K_ENTER, '5', K_ENTER}, 5, "Reso"},
        {"new, quantity typed and saved at once", false, {K_ENTER, K_ENTER, K_ENTER, K_ENTER}, "SC",
         {K_ENTER, K_ENTER, 'A', '1', K_ENTER, '1', '0'}, 10, "Scarico"},
        {"new, quantity typed before the causal is changed to an unload", false, {K_ENTER, K_ENTER, K_ENTER, K_ENTER},
         "CA", {K_ENTER, K_ENTER, 'A', '1', K_ENTER, '5', K_ENTER, K_UP, K_UP, K_UP, K_UP, K_UP, K_UP, 'S', 'C'}, -5,
         "Carico"},
        {"new, negative quantity on a loading causal stays", false, {K_ENTER, K_ENTER, K_ENTER, K_ENTER}, "CA",
         {K_ENTER, K_ENTER, 'A', '1', K_ENTER, '-', '2', K_ENTER}, -2, "Carico"},
        {"edit, unload turned into a load, text kept", true, {K_TAB, K_TAB, K_TAB, K_TAB}, "CA", {}, 3, "Vecchio"},
        {"edit, causal passed over", true, {K_TAB, K_TAB, K_TAB, K_TAB, K_TAB}, "", {}, -3, "Vecchio"},
    };
    // "Esistenza negativa!" of A1 after each unload that names it.
    for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);
    makeTable("Q_ARTICO", {{{"COD_ART", "A1"}}});   // no minimum: no warnings
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000123"}, {"COD_ART", "A1"}, {"QUANTIT", -3},
                                {"NMAG", "01"}, {"COD_VEN", "SC"}, {"CAUSALE", "Vecchio"}}});
        openNumber(c.edit ? "123" : "");
        for (int k : c.keysToCausal) hl.script(k);
        type(c.causal);
        for (int k : c.after) hl.script(k);
        keys({K_PGDN, K_ESC});
        run();
        const auto m = movements();
        ASSERT_EQ(m.size(), c.edit ? 1u : 2u);
        EXPECT_EQ(m.back().at("QUANTIT").number(), c.quantity);
        EXPECT_EQ(base::Trim(m.back().at("CAUSALE").text()), c.text);
    }
    EXPECT_EQ(boxes(), std::vector<std::string>(3, "Art. " + pad("A1", 20) + "\r\nEsistenza negativa!"));
}

TEST_F(MovementEntryTest, AStoredMovementOpenedAndSavedUnchangedKeepsItsQuantityAndTheStock) {
    struct Case {
        const char* what;
        const char* causal;
        const char* zz;
        double quantity;
    } cases[] = {
        {"a load", "CA", " ", 2},
        {"an unload", "SC", " ", -2},
        {"a load stored under an unloading causal", "SC", " ", 2},
        {"an invoice's returned goods", "SC", "4", 2},
        {"an invoice's sale", "RX", "4", -2},
    };
    for (const Case& c : cases) {
        for (const bool walked : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (walked ? ", Return through the fields" : ", PgDn at once"));
            makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite M6"}, {"GIACENZ", 10 + c.quantity}},
                                   {{"COD_ART", "B2"}, {"GIACENZ", 1}}});
            // The movement among others of its article and of another.
            makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000120"}, {"COD_ART", "A1"}, {"QUANTIT", 10},
                                    {"NMAG", "01"}, {"COD_VEN", "CA"}},
                                   {{"ANNOMAG", "2026"}, {"NUM_MAG", "000121"}, {"COD_ART", "B2"}, {"QUANTIT", 1},
                                    {"NMAG", "01"}, {"COD_VEN", "CA"}},
                                   {{"ANNOMAG", "2026"}, {"NUM_MAG", "000122"}, {"COD_ART", "A1"},
                                    {"QUANTIT", c.quantity}, {"NMAG", "01"}, {"COD_VEN", c.causal}, {"ZZ", c.zz},
                                    {"TIPO", "C"}, {"CODICE", "CLI00001"}, {"NUM_BOL", "000077"}, {"ITEM", 2},
                                    {"PREZZO", 4}, {"CAUSALE", "Vecchio"}}});
            testsupport::settleStock();
            const auto before = movements();
            const std::size_t told = hl.messageBoxes().size();
            openNumber("122");
            if (walked)
                for (int i = 0; i < 10; ++i) keys({K_ENTER});   // from the warehouse to the price
            keys({K_PGDN, K_ESC});
            run();
            EXPECT_EQ(movements(), before);
            EXPECT_EQ(stockOf("A1"), 10 + c.quantity);
            EXPECT_EQ(stockOf("B2"), 1);
            EXPECT_EQ(hl.messageBoxes().size(), told);
        }
    }
}

// A code that must be on file, a party code without its kind and a
// percentage over 100 are refused where they are typed, each with a word;
// the movement is then left unsaved.
TEST_F(MovementEntryTest, FieldsRefuseWhatCannotBeStoredAndSayWhy) {
    const std::vector<int> toArticle = {K_ENTER, K_ENTER, K_ENTER, K_ENTER, 'C', 'A', K_ENTER, K_ENTER};
    auto then = [](std::vector<int> a, std::vector<int> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string where = ";oppure si sceglie dall'elenco (F2).";
    struct Case {
        const char* what;
        std::vector<int> typed;
        std::vector<std::pair<std::string, std::string>> told;   // title, text
    } cases[] = {
        {"a party code with no kind, on Return and again on PgDn",
         {K_ENTER, K_ENTER, K_ENTER, 'Z', 'Z', 'Z', K_ENTER, K_PGDN},
         {2, {"Cliente / Fornitore", "Codice ZZZ senza tipo:;indicare prima C (cliente) o F (fornitore)."}}},
        {"a party code with no kind, then back to the kind", {K_ENTER, K_ENTER, K_ENTER, 'Z', 'Z', 'Z', K_UP}, {}},
        {"a customer's code not on file stands", {K_ENTER, K_ENTER, 'C', 'Z', 'Z', 'Z', K_ENTER}, {}},
        {"a causal not on file, told before any list", {K_ENTER, K_ENTER, K_ENTER, K_ENTER, 'Z', 'Z'},
         {{"Causale Magazzino",
           "Codice ZZ non presente in archivio.;Si crea in Archivi/Tabelle > Causali Vendite/Magazzino," + where}}},
        {"a warehouse not on file, told before any list", {'0', '9'},
         {{"Numero Magazzino", "Codice 09 non presente in archivio.;Si crea in Archivi/Tabelle > Tabella Magazzini," +
                                   where}}},
        {"an article not on file", then(toArticle, {'X', 'X', K_ENTER}),
         {{"Articolo", "Codice XX non presente in archivio.;Si crea in Archivi/Tabelle > Anagrafica Articoli," +
                           where}}},
        {"no article", then(toArticle, {K_ENTER}),
         {{"Articolo", "Indicare il codice dell'articolo;(F4 o il pulsante accanto per cercarlo)."}}},
        {"a discount over 100", then(toArticle, {'A', '1', K_ENTER, K_ENTER, K_ENTER, '1', '2', '3', K_ENTER}),
         {{"Percentuale", "Valore 123.00 non ammesso:;una percentuale non puo' superare 100."}}},
        {"a discount of 100 stands", then(toArticle, {'A', '1', K_ENTER, K_ENTER, K_ENTER, '1', '0', '0', K_ENTER}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t from = hl.messageBoxes().size();
        openNumber("");
        for (int k : c.typed) hl.script(k);
        for (std::size_t i = 0; i < c.told.size(); ++i) hl.answer(Answer::Ok);
        hl.answer(Answer::No);       // "Salvo i dati modificati?"
        keys({K_ESC, K_ESC});
        run();
        std::vector<std::string> expected;
        for (const auto& [title, text] : c.told) expected.push_back(base::Strtran(text, ";", "\r\n"));
        expected.push_back("Salvo i dati modificati?");
        const std::vector<std::string> all = boxes();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()),
                  expected);
        for (std::size_t i = 0; i < c.told.size() && from + i < all.size(); ++i)
            EXPECT_EQ(hl.messageBoxes()[from + i].title, c.told[i].first);
        EXPECT_EQ(movements().size(), 1u);   // the new movement went with Esc
    }
}

TEST_F(MovementEntryTest, ContinuousEntryCarriesTheHeaderIntoTheNextMovement) {
    openNumber("");
    keys({K_ENTER, K_ENTER});
    type("CCLI00001");
    type("SC");
    type("D1");
    keys({K_ENTER, K_ENTER});
    type("A1");
    for (int i = 0; i < 6; ++i) keys({K_ENTER});   // quantity, price, discounts, past the log
    keys({' ', K_ENTER, ' '});      // hide the stock warnings, continue
    keys({K_PGDN});
    // The next one opens on its article, numbered after the first.
    type("B2");
    keys({K_ENTER, K_PGDN});
    keys({K_ESC});                   // the third, left at once, goes
    keys({K_ESC});
    run();
    const auto m = movements();
    ASSERT_EQ(m.size(), 3u);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(m[i].at("NUM_MAG").text(), i == 1 ? "000124" : "000125");
        EXPECT_EQ(m[i].at("TIPO").text() + m[i].at("CODICE").text(), "CCLI00001");
        EXPECT_EQ(m[i].at("COD_VEN").text(), "SC");
        EXPECT_EQ(base::Trim(m[i].at("CAUSALE").text()), "Scarico");
        EXPECT_EQ(base::Trim(m[i].at("NUM_BOL").text()), "D1");
        EXPECT_EQ(m[i].at("QUANTIT").number(), -1);
    }
    EXPECT_EQ(m[2].at("COD_ART").text(), pad("B2", 20));
    EXPECT_EQ(m[2].at("PREZZO").number(), 90);   // not carried: the article's defaults
    EXPECT_EQ(stockOf("B2"), -1);
    EXPECT_TRUE(boxes().empty());    // B2's negative stock was not told
    EXPECT_EQ(screenLog(), "Cancellazione Movimento n. 2026000126\r\nNuovo movim. Magazz: 2026000126\r\n"
                           "Nuovo movim. Magazz: 2026000125\r\nNuovo movim. Magazz: 2026000124\r\n");
}

TEST_F(MovementEntryTest, EditingTheArticleRecomputesTheNewOneWithWarningsAndTheOldOneWithout) {
    setPublic("sys_liv", 1);
    openNumber("123");
    for (int i = 0; i < 8; ++i) keys({K_TAB});   // to the article
    keys({K_F4, K_DOWN, K_ENTER});   // the article finder, from A1 down to B2
    keys({K_ENTER});                 // no price, no discounts: list price 100 less 10 %
    keys({K_PGDN});
    hl.answer(Answer::Ok);           // B2: 10 is under its minimum of 20
    keys({K_ESC});
    run();
    const auto m = movements();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].at("COD_ART").text(), pad("B2", 20));
    EXPECT_EQ(m[0].at("PREZZO").number(), 90);
    EXPECT_EQ(m[0].at("SCONTO").number(), 10);
    EXPECT_EQ(m[0].at("QUANTIT").number(), 10);   // the causal was passed over unchanged
    // A document's movement keeps its kind, document and row.
    EXPECT_EQ(m[0].at("ZZ").text(), "4");
    EXPECT_EQ(m[0].at("NUM_BOL").text(), "000077");
    EXPECT_EQ(m[0].at("ITEM").number(), 3);
    EXPECT_EQ(stockOf("B2"), 10);
    EXPECT_EQ(stockOf("A1"), 0);     // under its minimum too, but recomputed silently
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Art. " + pad("B2", 20) + "\r\nSotto scorta minima"}));
    EXPECT_EQ(screenLog(), "Edit  movim. Magazz: 2026000123\r\n");
}

TEST_F(MovementEntryTest, DeletingAMovementRecomputesItsArticleWithoutWarnings) {
    openNumber("123");
    keys({K_PGUP});
    hl.answer(Answer::Ok);           // "Confermi cancellazione Record?"
    // A new movement left with Esc goes again; the year being empty now, it
    // was numbered 000001.
    openNumber("");
    keys({K_ESC, K_ESC});
    run();
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(stockOf("A1"), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Confermi cancellazione Record?"}));
    EXPECT_EQ(screenLog(), "Cancellazione Movimento n. 2026000001\r\nNuovo movim. Magazz: 2026000001\r\n"
                           "Cancellazione Movimento n. 2026000123\r\nEdit  movim. Magazz: 2026000123\r\n");
    EXPECT_EQ(recordCount("Q_MOVMAG"), 2u);   // both rows stay, marked deleted
}

TEST_F(MovementEntryTest, AMovementLockedAtAnotherWorkstationKeepsTheTypedNumberAndSaysWhy) {
    table::closeAll();
    auto other = std::make_unique<LockHolder>("Q_MOVMAG", 1);
    ASSERT_TRUE(other->locked());
    // F11 stands for the other workstation letting the movement go.
    event::hotKeys().bind(K_F11, [&other](const Value&, const Value&, event::EventTarget*) {
        other->release();
        return Value();
    });
    openNumber("123");
    keys({K_ESC});                   // Esc in the lock retry gives up
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    // The key form still holds 2026 / 000123: confirmed again, it opens.
    keys({K_F11, K_ENTER, K_ENTER, K_ESC, K_ESC});
    run();
    other.reset();
    const auto b = boxes();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].rfind("L'operazione sul file e' stata interrotta.", 0), 0u);
    EXPECT_EQ(b[1], "Il movimento 2026/000123 e' in uso presso un'altra postazione.\r\nRiprovare piu' avanti.");
    EXPECT_EQ(screenLog(), "Edit  movim. Magazz: 2026000123\r\n");
    EXPECT_EQ(movements().size(), 1u);
}

// ---------------------------------------------------------------- component fields

class ComponentFieldsTest : public MovementEntryTest {
protected:
    void SetUp() override {
        MovementEntryTest::SetUp();
        setPublic("sys_stag", "S26");
        setPublic("sys_aSupCat", base::Array{std::string("Accessori"), std::string("Peli     ")});
        setPublic("sys_catMerc", base::Array{std::string("MRC"), std::string("PEL")});
        stock::lastComposedCode() = std::string(20, ' ');
        makeTable("KS_COMP", {{{"STAG", "S25"}, {"COD", "ABCDEFGHIJ"}, {"CAT_COD", "CATB"}, {"UM", "PZ"}},
                              {{"STAG", "S26"}, {"COD", "ABCDEFGHIJ"}, {"CAT_COD", "CATA"}, {"TG", "S"}, {"UM", "MT"}},
                              {{"STAG", "S26"}, {"COD", "NOSIZE0001"}, {"CAT_COD", "CATB"}, {"UM", "PZ"}}});
        makeTable("KS_CAT_C", {{{"STAG", "S26"}, {"COD", "CATA"}, {"SUP", "P"}, {"TAB_COL_C", "C02"}},
                               {{"STAG", "S26"}, {"COD", "CATB"}, {"SUP", "A"}, {"TAB_COL_C", "C03"}}});
        makeTable("KS_TAB_C", {{{"STAG", "S26"}, {"TES_COD", "T1"}, {"C02", "KLMNOP"}, {"C03", "ZZZZZZ"}},
                               {{"STAG", "S26"}, {"TES_COD", "T2"}, {"C02", "AAAAAA"}},
                               {{"STAG", "S26"}, {"TES_COD", "T3"}, {"C02", "KLMNOP"}},
                               {{"STAG", "S25"}, {"TES_COD", "T1"}, {"C02", "OLDOLD"}}});
        makeTable("KS_TAG", {{{"NAZ", "FR"}, {"DROP", "A"}, {"T01", "XX"}},
                             {{"NAZ", "IT"}, {"DROP", "Q"}, {"T01", "RS"}, {"T02", "TU"}, {"DESCRIZ", "Numerata"}},
                             {{"NAZ", "IT"}, {"DROP", "Z"}, {"T01", "ZA"}}});
    }
    // What the clothing customer's dispatcher does before pr51("02"): the
    // season-bound tables scoped to the season.
    void runAsDispatcher() {
        for (const char* t : {"KS_COMP", "KS_CAT_C", "KS_TAB_C"}) {
            ASSERT_TRUE(ui::GSelect(t));
            table::current()->setOrder(1);
            table::current()->setScope(Value(std::string("S26")), Value(std::string("S26")));
        }
        run("02");
    }
    // From the date (the warehouse is fixed) to the component code, over a
    // loading causal.
    void toComponent() {
        keys({K_ENTER, K_ENTER, K_ENTER});
        type("CA");
        keys({K_ENTER, K_ENTER});
    }
    std::vector<Row> articles() {
        return rowsOf("Q_ARTICO", {"COD_ART", "DESCRIZ", "CATEGOR", "UNIMIS", "STAG", "COSTO", "SCONTO", "GIACENZ"});
    }
};

TEST_F(ComponentFieldsTest, TheComponentFieldsComposeTheArticleWhichIsCreatedWhenMissing) {
    openNumber("");
    keys({K_ESC});                   // left before any component: no article of a blank code
    openNumber("");
    toComponent();
    type("ABCDEFGHIJ");              // a component with sizes: drop Q and size RS proposed
    type("KLMNOP");
    keys({K_ENTER});                 // typed at once: stays in the drop
    keys({K_ENTER, K_ENTER});
    keys({K_ENTER, K_ENTER});        // the article (any code), the quantity
    type("3.5");
    keys({K_ENTER});
    type("5");
    keys({K_PGDN, K_ESC});
    runAsDispatcher();
    // Called again: the fields start from the last code; a component without
    // sizes clears the colour of the other category and takes "-" and "--".
    openNumber("");
    toComponent();
    type("NOSIZE0001");
    type("ZZZZZZ");
    keys({K_ENTER, K_ENTER, K_PGDN, K_ESC});
    runAsDispatcher();
    // And once more, the four fields only passed over: the same code again.
    openNumber("");
    toComponent();
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_PGDN, K_ESC});
    runAsDispatcher();

    const auto m = movements();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[3].at("COD_ART").text(), "NOSIZE0001ZZZZZZ ---");
    EXPECT_EQ(m[1].at("COD_ART").text(), "ABCDEFGHIJKLMNOP QRS");
    EXPECT_EQ(m[1].at("NMAG").text(), "02");
    EXPECT_EQ(m[2].at("COD_ART").text(), "NOSIZE0001ZZZZZZ ---");
    EXPECT_EQ(stock::lastComposedCode(), "NOSIZE0001ZZZZZZ ---");
    const auto a = articles();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[2].at("COD_ART").text(), "ABCDEFGHIJKLMNOP QRS");
    EXPECT_EQ(base::Trim(a[2].at("DESCRIZ").text()), "Peli");
    EXPECT_EQ(a[2].at("CATEGOR").text(), "PEL");
    EXPECT_EQ(a[2].at("UNIMIS").text(), "MT");
    EXPECT_EQ(a[2].at("STAG").text(), "S26");
    EXPECT_EQ(a[2].at("COSTO").number(), 3.5);
    EXPECT_EQ(a[2].at("SCONTO").number(), 5);
    EXPECT_EQ(a[2].at("GIACENZ").number(), 1);   // created before the recomputation
    EXPECT_EQ(base::Trim(a[3].at("DESCRIZ").text()), "Accessori");
    EXPECT_EQ(a[3].at("CATEGOR").text(), "MRC");
}

// A read-only user only views: PgUp deletes nothing, PgDn and Enter store
// nothing, and a new movement is refused before anything is appended.
TEST_F(MovementEntryTest, AReadOnlyUserChangesNothing) {
    setPublic("sys_liv", 3);
    openNumber("123");
    keys({K_PGUP});
    openNumber("123");
    keys({K_PGDN});
    openNumber("123");
    keys({K_ENTER});
    openNumber("");                  // a new one
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    const auto m = movements();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].at("COD_ART").text(), pad("A1", 20));
    EXPECT_EQ(m[0].at("QUANTIT").number(), 10);
    EXPECT_EQ(recordCount("Q_MOVMAG"), 1u);   // nothing appended, nothing marked deleted
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Inserimento nuova voce:\r\nPrivilegi insufficienti."}));
    EXPECT_EQ(hl.messageBoxes()[0].title, "Movimenti di magazzino");  // the screen's, not its program's
    EXPECT_EQ(screenLog(), "Edit  movim. Magazz: 2026000123\r\nEdit  movim. Magazz: 2026000123\r\n"
                           "Edit  movim. Magazz: 2026000123\r\n");
}

// ---------------------------------------------------------------- all or nothing

// A movement's entry against a kill, another workstation holding its article
// and a data folder that takes no record.
class MovementRecordTest : public MovementEntryTest {
protected:
    void SetUp() override {
        MovementEntryTest::SetUp();
        lay();
    }
    // The tables as the books have them: A1's figures those of its load.
    void lay() {
        std::vector<Row> items = {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite M6"}, {"COSTO", 12.5}, {"GIACENZ", 10},
                                   {"CARICHI", 10}, {"QTA01", 10}},
                                  {{"COD_ART", "B2"}, {"DESCRIZ", "Dado M6"}, {"PREZZO", 100}}};
        if (withKit) {
            items.push_back({{"COD_ART", "KIT"}, {"DESCRIZ", "Kit M6"}, {"PRIMARI", "S"}});
            makeTable("Q_DIBASE", {{{"COD_ART", "KIT"}, {"COD_ART1", "A1"}, {"CONSUM", 2}, {"COMPOSIT", "E"}},
                                   {{"COD_ART", "KIT"}, {"COD_ART1", "B2"}, {"CONSUM", 1}, {"COMPOSIT", "E"}}});
        }
        makeTable("Q_ARTICO", items);
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000123"}, {"COD_ART", "A1"}, {"QUANTIT", 10},
                                {"NMAG", "01"}, {"COD_VEN", "CA"}, {"CAUSALE", "Carico"}}});
        table::closeAll();
    }
    // Laid with KIT, whose bill holds 2 A1 and 1 B2.
    bool withKit = false;
    // A new unload of one A1.
    void typeNewMovement() {
        openNumber("");
        keys({K_ENTER, K_ENTER});
        type("CCLI00001");
        type("SC");
        keys({K_ENTER, K_ENTER});
        type("A1");
        keys({K_ENTER, K_PGDN});
    }
    // Movement 000123 moved from A1 to B2.
    void typeArticleChange() {
        setPublic("sys_liv", 1);
        openNumber("123");
        for (int i = 0; i < 8; ++i) keys({K_TAB});
        keys({K_F4, K_DOWN, K_ENTER, K_ENTER, K_PGDN});
    }
    // An entry saved and the form left: a new unload of one A1, or movement
    // 000123 moved to B2.
    void saveEntry(bool isNew) {
        if (isNew) typeNewMovement();
        else typeArticleChange();
        for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);  // the level warnings
        keys({K_ESC});
        stock::pr51();
        table::closeAll();
    }
    // The movements before an entry and after it, the entry saved here.
    struct Ends {
        std::vector<Row> none, whole;
    };
    Ends entryEnds(bool isNew) {
        Ends e;
        e.none = movements();
        table::closeAll();
        saveEntry(isNew);
        e.whole = movements();
        table::closeAll();
        EXPECT_NE(e.none, e.whole);
        return e;
    }
    // The movements as before the entry or as after it, the books agreeing;
    // the entry made again where it was taken back stands once.
    void expectNoneOrWholeOnce(const Ends& e, bool isNew) {
        const std::vector<Row> now = movements();
        table::closeAll();
        EXPECT_TRUE(now == e.none || now == e.whole) << now.size();
        expectBooksAgree();
        if (now == e.whole) return;
        saveEntry(isNew);
        EXPECT_EQ(movements(), e.whole);
        table::closeAll();
        expectBooksAgree();
    }
    // Runs `action` at another workstation killed at its n-th write, for n
    // from 1 until a run ends by itself (at most `most`); after each kill the
    // next start must leave no record and the books agreeing, then `check`
    // looks at what it left, and the tables are laid again.
    struct Kills {
        int killed = 0;
        bool ended = false;
        std::set<std::size_t> left;  // the movement counts after the kills
    };
    // `killed`, when set, looks at the folder as the kill left it.
    Kills killAtEachWrite(const std::function<void()>& action, long most, const std::function<void()>& check = {},
                          const std::function<void()>& killed = {}) {
        Kills k;
        for (long n = 1; n <= most && !k.ended; ++n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            k.ended = !testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                fs.arm(n);
                action();
            });
            table::closeAll();
            if (k.ended) break;
            ++k.killed;
            if (killed) killed();
            table::closeAll();
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            expectBooksAgree();
            k.left.insert(movements().size());
            table::closeAll();
            if (check) check();
            table::closeAll();
            lay();
        }
        return k;
    }
    // A load of `quantity` of article `code` posted on its own, as the
    // initial load posts it.
    static bool postOnItsOwn(const char* code, double quantity) {
        stock::MovementPosting p;
        p.magazz = "S";
        p.nmag = "01";
        p.zz = " ";
        p.annomag = "2026";
        p.xcausale = "carico iniziale";
        p.dat_mag = base::Date::fromYmd(2026, 3, 15);
        p.quantit = -quantity;
        const bool ok = stock::AggMag(p, code, 1);
        table::closeAll();
        return ok;
    }
    // `post` while another workstation holds record `rec` of Q_ARTICO and the
    // lock retry is given up: false, nothing written, no record left.
    void expectRefusedWhileHeld(std::uint32_t rec, const std::function<bool()>& post) {
        testsupport::LockHolder other("Q_ARTICO", rec);
        ASSERT_TRUE(other.locked());
        keys({K_ESC});          // Esc in the lock retry gives up
        hl.answer(Answer::Ok);  // "L'operazione sul file e' stata interrotta."
        EXPECT_FALSE(post());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(movements().size(), 1u);
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    }
    void expectBooksAgree() {
        const std::vector<std::string> found = testsupport::booksFindings();
        EXPECT_TRUE(found.empty()) << testsupport::booksReport(found);
        const std::vector<std::string> blank = testsupport::moduleFindings();
        EXPECT_TRUE(blank.empty()) << testsupport::booksReport(blank);
    }
};

// Killed at any write of the entry (the append and its number, the record,
// the movement, the figures): the next start takes a new movement whose save
// was not reached back and sums the articles, so the figures follow the
// movements and no numbered movement is left empty.
TEST_F(MovementRecordTest, AnEntryKilledAtAnyWriteIsTakenBackOrSummedAtTheNextStart) {
    struct Case {
        const char* what;
        bool isNew;
    } cases[] = {{"new movement", true}, {"article changed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay();
        const Kills k = killAtEachWrite(
            [&] {
                if (c.isNew) typeNewMovement();
                else typeArticleChange();
                for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);  // the level warnings
                keys({K_ESC});
                stock::pr51();
            },
            160);
        EXPECT_GT(k.killed, 5);
        // A new one both taken back and finished.
        EXPECT_EQ(k.left, (c.isNew ? std::set<std::size_t>{1, 2} : std::set<std::size_t>{1}));
    }
}

// A new movement and an article's change, each killed at the last write
// where its record stands, then the next start killed at each of its writes,
// then a third start: the movements are as before the entry or as after it,
// the figures follow them, and the entry made again where it was taken back
// stands once.
TEST_F(MovementRecordTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheEditWhole) {
    const std::filesystem::path folder = std::filesystem::current_path();
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "new movement" : "article changed");
        lay();
        const auto entry = [&] { saveEntry(isNew); };
        const testsupport::FolderSnapshot fresh(folder, "fresh");
        const Ends ends = entryEnds(isNew);
        ASSERT_GT(
            testsupport::killAtLastRecordedStep(fresh, entry, [] { return testsupport::recordsLeft("QSAVE_") == 1; }),
            0);
        const testsupport::FolderSnapshot killed(folder, "killed");
        const testsupport::StartKills run =
            testsupport::startKilledAtEachWrite(killed, [&] { expectNoneOrWholeOnce(ends, isNew); });
        std::printf("%s: its next start killed at %d writes\n", isNew ? "a new movement" : "a change", run.kills);
        EXPECT_GT(run.kills, 3);
    }
}

// A power cut right after an entry was saved and the form left (every write
// since the last sync lost, and the record's removal, or every change of the
// folder's names since its last sync): the movement and its articles'
// figures stand as saved, and nothing is left for the next start.
TEST_F(MovementRecordTest, APowerCutRightAfterASaveLeavesTheMovementWithItsFigures) {
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::Kept, Names::RemovalsLost, Names::SinceFolderSync}) {
        for (const bool isNew : {true, false}) {
            SCOPED_TRACE(isNew ? "new movement" : "article changed");
            SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
            lay();
            {
                testsupport::PowerCut power(names);
                if (isNew) typeNewMovement();
                else typeArticleChange();
                for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);  // the level warnings
                keys({K_ESC});
                stock::pr51();
                power.cut();
            }
            EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
            table::closeAll();
            expectBooksAgree();
            const auto m = movements();
            ASSERT_EQ(m.size(), isNew ? 2u : 1u);
            EXPECT_EQ(m.back().at("COD_ART").text(), pad(isNew ? "A1" : "B2", 20));
            EXPECT_EQ(stockOf("A1"), isNew ? 9 : 0);
        }
    }
}

// A new movement and an article's change at another workstation, the power
// cut at each of their writes under each way a cut loses the folder's names,
// then the next start: the movements are as before the entry or as after it,
// the figures following them, and the entry made again where it was taken
// back stands once.
TEST_F(MovementRecordTest, APowerCutAtEachWriteOfAnEditLeavesItWholeOrNone) {
    const std::filesystem::path folder = std::filesystem::current_path();
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "new movement" : "article changed");
        lay();
        const auto entry = [&] { saveEntry(isNew); };
        const testsupport::FolderSnapshot before(folder, "before");
        const Ends ends = entryEnds(isNew);
        const int cuts = testsupport::powerCutAtEachWrite(
            before, entry, [&] { expectNoneOrWholeOnce(ends, isNew); }, 2);
        std::printf("%s: the power cut at %d writes\n", isNew ? "a new movement" : "a change", cuts);
        EXPECT_GT(cuts, 3);
    }
}

// An edit of movement 000123 killed at any write: a kill before its save was
// reached gives the row back as it was opened, even once the form had stored
// it; a kill after gives the edited row whole; the figures follow either.
TEST_F(MovementRecordTest, AnEditKilledBeforeItsSaveGetsItsRowBack) {
    const auto edit = [&] {
        typeArticleChange();
        for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);  // the level warnings
        keys({K_ESC});
        stock::pr51();
    };
    const std::vector<Row> before = movements();
    table::closeAll();
    edit();
    const std::vector<Row> edited = movements();
    table::closeAll();
    ASSERT_NE(edited, before);
    lay();
    // What the kill left: the stored row, and whether the save was reached.
    std::vector<Row> stored;
    bool recorded = false, saved = false;
    int restored = 0;
    const Kills k = killAtEachWrite(
        edit, 80,
        [&] {
            const std::vector<Row> now = movements();
            if (!recorded) EXPECT_EQ(now, stored);
            else EXPECT_EQ(now, saved ? edited : before);
            restored += recorded && !saved && stored == edited;
        },
        [&] {
            stored = movements();
            recorded = saved = false;
            for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
                if (e.path().filename().string().rfind("QSAVE_", 0) == 0) {
                    recorded = true;
                    saved = saved || file(e.path().filename().string()).find("SALVATO") != std::string::npos;
                }
        });
    ASSERT_TRUE(k.ended);
    EXPECT_GT(k.killed, 5);
    EXPECT_GT(restored, 0);  // stored by the form, its save not reached
    EXPECT_EQ(movements(), edited);
}

// An edit of movement 000123 killed at each of its writes, then the same
// edit at another workstation (a fresh process): its look under the
// movement's lock finishes or takes back the killed one before it reads the
// row, so its own edit stands after the next start, the books agreeing.
TEST_F(MovementRecordTest, TheSameEditAtAnotherWorkstationAfterAKillStands) {
    const auto edit = [&] {
        typeArticleChange();
        for (int i = 0; i < 4; ++i) hl.answer(Answer::Ok);  // the level warnings, a take-back told
        keys({K_ESC});
        stock::pr51();
    };
    table::closeAll();
    edit();
    const std::vector<Row> edited = movements();
    table::closeAll();
    lay();
    const Kills k = killAtEachWrite(
        edit, 80, [&] { EXPECT_EQ(movements(), edited); },
        [&] {
            EXPECT_EQ(testsupport::runWorkstations(1,
                                                   [&](int) {
                                                       edit();
                                                       table::closeAll();
                                                       return true;
                                                   }),
                      std::vector<bool>{true});
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        });
    ASSERT_TRUE(k.ended);
    EXPECT_GT(k.killed, 5);
}

// Two workstations making the same edit of movement 000123 at once, each
// having opened it before either holds it: the second finds the row as the
// first stored it and stores the same, so the edit stands once, the figures
// following it and no record left.
TEST_F(MovementRecordTest, TheSameEditAtTwoWorkstationsAtOnceStandsOnce) {
    const auto edit = [&] {
        typeArticleChange();
        keys({K_ESC});
        stock::pr51();
    };
    table::closeAll();
    EXPECT_EQ(testsupport::runWorkstations(1,
                                           [&](int) {
                                               hl.answerEveryBox(Answer::Ok);
                                               edit();
                                               table::closeAll();
                                               return true;
                                           }),
              std::vector<bool>{true});
    const std::vector<Row> edited = movements();
    table::closeAll();
    lay();
    table::closeAll();
    const std::vector<bool> ok = testsupport::sameActionAtOnce("Q_MOVMAG", [&](int) {
        hl.setTimedWaitsScripted(false);
        hl.answerEveryBox(Answer::Ok);
        edit();
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ok, std::vector<bool>(2, true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(movements(), edited);
    expectBooksAgree();
}

// An edit stored by its save and killed before the save was noted, then the
// movement changed by another program before the next start: the start does
// not give the row back over that change, names the movement, and sums the
// articles on what is left.
TEST_F(MovementRecordTest, AnEditStoredAndChangedElsewhereAfterTheKillIsNotGivenBack) {
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
    const long step = testsupport::killAtLastRecordedStep(
        fresh,
        [&] {
            typeArticleChange();
            for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);  // the level warnings
            keys({K_ESC});
            stock::pr51();
        },
        [&] {
            for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
                if (e.path().filename().string().rfind("QSAVE_", 0) == 0) {
                    const std::string r = file(e.path().filename().string());
                    return r.find("DOPO") != std::string::npos && r.find("SALVATO") == std::string::npos;
                }
            return false;
        });
    ASSERT_GT(step, 0);
    ASSERT_TRUE(testsupport::changeElsewhere("Q_MOVMAG", 1, [](table::WorkArea& w) { w.fieldPut("QUANTIT", 4.0); }));
    const std::vector<Row> changed = movements();
    table::closeAll();
    hl.answer(Answer::Ok);
    EXPECT_EQ(documents::recoverInterruptedSaves(), 1);
    table::closeAll();
    EXPECT_EQ(movements(), changed);
    EXPECT_NE(hl.messageBoxes().back().text.find("Q_MOVMAG record 1"), std::string::npos) << hl.messageBoxes().back().text;
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    expectBooksAgree();
}

// The article held by another workstation when the movement is summed: the
// user is told the figures follow at the next start, the record stays, and
// the next start sums them.
TEST_F(MovementRecordTest, AnArticleHeldElsewhereAtTheSumIsSummedAtTheNextStart) {
    auto other = std::make_unique<testsupport::LockHolder>("Q_ARTICO", 1);
    ASSERT_TRUE(other->locked());
    typeNewMovement();
    keys({K_ESC});                   // Esc in the lock retry gives up
    hl.answer(Answer::Ok);           // "L'operazione sul file e' stata interrotta."
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    const auto b = boxes();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1], "La giacenza dell'articolo A1 non e' stata ricalcolata:\r\nl'articolo e' occupato da un'altra "
                    "postazione.\r\nSara' ricalcolata al prossimo avvio.");
    ASSERT_EQ(movements().size(), 2u);
    table::closeAll();
    EXPECT_EQ(stockOf("A1"), 10);    // the figures of before
    table::closeAll();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 1);
    // Still held at a start: the record waits for the next.
    hl.answer(Answer::Cancel);       // "Ritento?"
    hl.answer(Answer::Ok);           // the operation was given up
    documents::recoverInterruptedSaves({}, {}, false);
    table::closeAll();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 1);
    other.reset();
    hl.answer(Answer::Ok);
    EXPECT_EQ(documents::recoverInterruptedSaves(), 1);
    table::closeAll();
    EXPECT_EQ(hl.messageBoxes().back().text,
              "Movimento di magazzino 2026/000124\r\ngiacenza ricalcolata dopo un'interruzione.");
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    expectBooksAgree();
}

// A data folder that takes no record: no movement is opened, new or stored.
TEST_F(MovementRecordTest, AFolderThatTakesNoRecordOpensNoMovement) {
    auto disk = std::make_shared<testsupport::FullDisk>();
    table::setFileSystem(disk);
    disk->fill(".TXT");
    openNumber("");
    hl.answer(Answer::Ok);
    openNumber("123");
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    table::setFileSystem(nullptr);
    const std::string told = "Movimento non aperto: impossibile scrivere nella cartella dei dati.\r\nNessun "
                             "movimento e' stato modificato.";
    EXPECT_EQ(boxes(), (std::vector<std::string>{told, told}));
    EXPECT_EQ(recordCount("Q_MOVMAG"), 1u);
    EXPECT_EQ(screenLog(), "");
    expectBooksAgree();
}

// A movement posted on its own, as the initial load posts its opening stock:
// the article held by another workstation stops it before anything is
// written, and killed at any write the next start takes the movement back or
// sums it, so the figures follow the movements.
TEST_F(MovementRecordTest, AMovementPostedOnItsOwnIsWholeOrNotAtAll) {
    const auto post = [] { return postOnItsOwn("A1", 5); };
    expectRefusedWhileHeld(1, post);
    EXPECT_EQ(stockOf("A1"), 10);
    table::closeAll();
    const Kills k = killAtEachWrite(post, 150);
    ASSERT_TRUE(k.ended);
    EXPECT_GT(k.killed, 3);
    EXPECT_EQ(k.left, (std::set<std::size_t>{1, 2}));  // taken back and finished
    EXPECT_EQ(movements().size(), 2u);  // the run that ended posted it
    EXPECT_EQ(stockOf("A1"), 15);
    table::closeAll();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
}

// A kit posted on its own: the kit's movement and its components' are one
// change. Another workstation holding one component refuses the whole of it;
// a kill at any write leaves, after the next start, all three movements with
// their figures or none.
TEST_F(MovementRecordTest, AKitPostedOnItsOwnIsWholeWithItsComponentsOrNotAtAll) {
    withKit = true;
    lay();
    const auto post = [] { return postOnItsOwn("KIT", 1); };
    const auto stocks = [&] {
        std::vector<double> s;
        for (const char* c : {"KIT", "A1", "B2"}) s.push_back(stockOf(c));
        table::closeAll();
        return s;
    };
    expectRefusedWhileHeld(2, post);  // B2
    EXPECT_EQ(stocks(), (std::vector<double>{0, 10, 0}));
    const Kills k = killAtEachWrite(post, 400, [&] {
        const std::vector<double> s = stocks();
        EXPECT_TRUE(s == (std::vector<double>{0, 10, 0}) || s == (std::vector<double>{1, 12, 1}))
            << s[0] << " " << s[1] << " " << s[2];
    });
    ASSERT_TRUE(k.ended);
    EXPECT_GT(k.killed, 5);
    EXPECT_EQ(k.left, (std::set<std::size_t>{1, 4}));  // taken back and finished
    EXPECT_EQ(movements().size(), 4u);                 // the run that ended posted it
    EXPECT_EQ(stocks(), (std::vector<double>{1, 12, 1}));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
}
