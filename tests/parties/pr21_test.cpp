// The customer and supplier form end to end over a real party file: the key
// in two steps, new parties with their defaults, edits, the sub-forms and
// fill-ins, save, the delete (refused while other files name the party), the
// duplicate tax-code warning and a code created meanwhile elsewhere.

#include "parties/party.hpp"
#include "parties/parties_fixture.hpp"
#include "platform/table/workspace.hpp"
#include "support/full_disk.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

const std::vector<std::string> kOrder{
    "rag_soc", "presso",  "indiriz", "localit", "provinc", "telefon", "telefo1", "http",    "fax",     "interlo",
    "cod_fis", "cod_fix", "sconto",  "sconto1", "sconto2", "cod_iva", "cod_pag", "cod_age", "cod_ccp", "banca",
    "abi",     "cab",     "cin",     "iban",    "catst1",  "catst2",  "cod_val", "destina", "despres", "desindi",
    "desloca", "desprov", "cod_vet", "vettore", "resa",    "bilanc",  "codicep", "ese",     "note"};

class Pr21Test : public PartyTest {
protected:
    // Enter presses from the field the cursor is on to `field` of the edit page.
    void go(const std::string& field) {
        const auto at = [](const std::string& f) {
            return static_cast<int>(std::find(kOrder.begin(), kOrder.end(), f) - kOrder.begin());
        };
        for (int i = at(cursor); i < at(field); ++i) keys({K_ENTER});
        cursor = field;
    }
    // Opens the party of the key on the edit page (the cursor on its first field).
    void open(const std::string& tipo, const std::string& code) {
        key(tipo, code);
        cursor = "rag_soc";
    }
    std::string cursor = "rag_soc";
};

TEST_F(Pr21Test, NewCustomerAndSupplierGetTheirDefaultsAndAreAppendedOnSave) {
    open("c", "c1");                 // both typed in lower case
    type("Rossi spa");
    keys({K_PGDN});
    open("F", "C1");                 // the same code as a supplier is another party
    go("sconto");
    type("12.50");
    keys({K_PGDN, K_ESC});
    runPr21();
    const auto r = parties({"RAG_SOC", "ESE", "NOTE", "SPESE", "CATEGOR", "SCONTO", "LORA", "SPESEBO", "ESE4",
                            "BANCA", "PRESSO"});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("TIPO").text(), "C");
    EXPECT_EQ(r[0].at("CODICE").text(), "C1      ");
    EXPECT_EQ(text(r[0], "RAG_SOC"), "ROSSI SPA");
    EXPECT_EQ(r[1].at("TIPO").text(), "F");
    EXPECT_EQ(r[1].at("SCONTO").number(), 12.5);
    for (const auto& p : r) {
        EXPECT_EQ(p.at("ESE").text(), "N");
        EXPECT_EQ(p.at("NOTE").text(), "N");
        EXPECT_EQ(p.at("SPESE").text(), "N");
        EXPECT_EQ(p.at("CATEGOR").text(), "P");
        EXPECT_EQ(p.at("LORA").number(), 0);
        EXPECT_EQ(p.at("SPESEBO").number(), 0);
        EXPECT_EQ(text(p, "ESE4"), "");
        EXPECT_EQ(text(p, "BANCA"), "");
    }
    EXPECT_EQ(screenLog(), "");      // the form writes no log line
    EXPECT_EQ(logFileRows(), 0u);
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(Pr21Test, KeysThatOpenNothing) {
    appendRows("Q_CLIENT", {party("P", "01", "Attivita'")});
    // A blank code starts the key again; Esc on the code leaves at once.
    key("C", "");
    // A ledger account type is refused on the type itself...
    type("P");
    hl.answer(Answer::Ok);
    // ... and so is any other letter; Esc leaves.
    type("X");
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runPr21();
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Tipo non valido");
    EXPECT_EQ(parties({}).size(), 1u);

    // Esc on the code step ends the program, not only the step.
    type("C");
    keys({K_ESC});
    runPr21();
    EXPECT_EQ(parties({}).size(), 1u);
}

TEST_F(Pr21Test, AnEditKeepsEse4AndSetsTheCategoryEscLeavesThePartyAsStored) {
    appendRows("Q_CLIENT", {party("C", "00000001", "ROSSI", {{"CATEGOR", "E"}, {"ESE4", "quarta riga"},
                                                              {"COD_FIS", "IT1"}})});
    open("C", "00000001");
    type("BIANCHI");
    keys({K_ESC});                   // no question: nothing written
    open("C", "00000001");
    go("presso");
    type("ufficio");
    keys({K_PGDN, K_ESC});
    runPr21();
    const auto r = parties({"RAG_SOC", "PRESSO", "CATEGOR", "ESE4", "COD_FIS"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(text(r[0], "RAG_SOC"), "ROSSI");
    EXPECT_EQ(text(r[0], "PRESSO"), "UFFICIO");
    EXPECT_EQ(r[0].at("CATEGOR").text(), "P");
    EXPECT_EQ(text(r[0], "ESE4"), "quarta riga");
    EXPECT_EQ(text(r[0], "COD_FIS"), "IT1");
    EXPECT_TRUE(table::area("Q_CLIENT") == nullptr);
}

TEST_F(Pr21Test, DeleteIsRefusedWhileOtherFilesNameTheParty) {
    appendRows("Q_CLIENT", {party("C", "A1", "ROSSI"), party("C", "B2", "VERDI")});
    makeTable("LISTINI", {{{"TIPO", "C"}, {"CODICE", "A1"}, {"COD_ART", "X"}}});
    appendRows("Q_DESTIN", {{{"TIPO", "C"}, {"CODICE", "A1"}, {"COD_DEST", "D1"}}});
    makeTable("Q_MOVMAG", {{{"TIPO", "F"}, {"CODICE", "B2"}, {"COD_VEN", "CA"}}});   // a supplier's movement: not the customer's
    open("C", "A1");
    keys({K_PGUP});
    hl.answer(Answer::Yes);          // "Confermi cancellazione?"
    hl.answer(Answer::Ok);           // told where the party is used
    keys({K_ESC});                   // the page is shown again; leave it
    open("C", "B2");
    keys({K_F3});                    // F3 reaches the form as PgUp
    hl.answer(Answer::No);
    keys({K_PGUP});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    runPr21();
    ASSERT_EQ(hl.messageBoxes().size(), 4u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Cancello");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi cancellazione?");
    EXPECT_EQ(hl.messageBoxes()[1].title, "Cancellazione non consentita");
    EXPECT_EQ(hl.messageBoxes()[1].text, "Il codice C-A1 e' ancora usato in:\r\n- listini\r\n- destinazioni\r\n\r\n"
                                         "La scheda non e' stata cancellata.");
    const auto r = parties({});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("CODICE").text(), "A1      ");

    // A deleted party's key opens an empty page again and saving appends anew.
    open("C", "B2");
    type("NUOVO");
    keys({K_PGDN, K_ESC});
    runPr21();
    EXPECT_EQ(parties({}).size(), 2u);
}

TEST_F(Pr21Test, TheTaxCodeCheckWarnsOfAnotherPartyOnly) {
    appendRows("Q_CLIENT", {party("C", "A1", "ROSSI", {{"COD_FIS", "11111111111"}, {"COD_FIX", "RSSMRA"}}),
                            party("F", "F1", "FORNITORE", {{"COD_FIX", "BNCLGU"}, {"COD_FIS", "22222"}})});
    open("C", "A1");
    go("cod_fis");
    keys({K_ENTER});                 // its own VAT number: no message
    cursor = "cod_fix";
    keys({K_CTRL_Y});                // clears the tax code
    type("bnclgu");                  // the supplier's tax code
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    open("C", "A2");
    go("cod_fis");
    type("BNCLGU");                  // the supplier's tax code as a VAT number: no message
    keys({K_ENTER, K_ESC, K_ESC});
    runPr21();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Codice Doppio");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Il codice BNCLGU e' gia' associato al cliente\r\nF-F1       FORNITORE" + std::string(28, ' '));
}

TEST_F(Pr21Test, TheExemptionTextOpensOnAChangedSAndItsEscPutsTheLinesBack) {
    appendRows("Q_CLIENT", {party("C", "A1", "ROSSI", {{"ESE", "S"}, {"ESE1", "art. 8"}}),
                            party("C", "A2", "VERDI", {{"ESE", "N"}})});
    open("C", "A1");
    go("ese");
    keys({K_ENTER});                 // an unchanged "S" opens nothing
    keys({K_ESC});
    open("C", "A2");
    go("ese");
    type("X");                       // outside the list: the pick list opens, Esc there keeps the cursor
    keys({K_ESC});
    type("S");                       // typed: "Esenzione" opens
    keys({K_F11});
    type("art. 10");
    keys({K_ESC});                   // left with Esc: the line is put back, the cursor stays on the flag
    keys({K_ENTER});                 // leaving the flag again opens it again
    keys({K_F11, K_ENTER});
    type("seconda");
    keys({K_PGDN});
    keys({K_PGDN, K_ESC});           // saves the party
    runPr21();
    EXPECT_EQ(seen, (std::vector<std::string>{"Esenzione", "Esenzione"}));
    const auto r = parties({"ESE", "ESE1", "ESE2"});
    EXPECT_EQ(text(r[0], "ESE1"), "art. 8");
    EXPECT_EQ(r[1].at("ESE").text(), "S");
    EXPECT_EQ(text(r[1], "ESE1"), "");
    EXPECT_EQ(text(r[1], "ESE2"), "seconda");
}

TEST_F(Pr21Test, TheNotesSaveThePartyOnOkAndTheirEscAbandonsOnlyTheNotes) {
    appendRows("Q_CLIENT", {party("P", "0101", "BANCHE C/C"), party("P", "0102", "TRASPORTI")});
    // New party: the notes closed with PgDn save the whole party at once.
    open("C", "N1");
    type("NUOVO");
    go("note");
    type("S");
    keys({K_F11});
    type("prima nota");
    keys({K_PGDN});
    // The same party: a name changed on the page, the notes changed and left
    // with Esc; the page is still there and PgDn keeps the name only.
    open("C", "N1");
    keys({K_CTRL_Y});
    type("CAMBIATO");
    go("note");
    keys({K_ENTER});                 // "S" unchanged: the notes open all the same
    type("altro");
    keys({K_ESC});
    keys({K_PGDN, K_ESC});
    runPr21();
    EXPECT_EQ(seen, std::vector<std::string>{"Note Cliente"});
    const auto r = parties({"RAG_SOC", "NOTE", "NOTE1"});
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(text(r[2], "RAG_SOC"), "CAMBIATO");
    EXPECT_EQ(r[2].at("NOTE").text(), "S");
    EXPECT_EQ(text(r[2], "NOTE1"), "prima nota");
}

TEST_F(Pr21Test, RatesFlagsAndChargesOfTheNotes) {
    appendRows("Q_CLIENT", {party("P", "0101", "BANCHE C/C")});
    open("C", "N1");
    go("note");
    type("S");
    for (int i = 0; i < 14; ++i) keys({K_ENTER});   // the 14 note lines
    type("12.50");                   // Euro/Ora (a full input moves on), stored without decimals
    keys({K_ENTER});                 // typed at once: stays in Euro/Km
    keys({K_ENTER});
    type("X");                       // Attivo refuses X ...
    keys({K_BS, K_SPACE});           // ... and takes blank
    type("S");                       // Spese: the charges form
    keys({K_F11});
    type("2.5");
    keys({K_ENTER});
    type("0101");
    keys({K_F4});                    // F4 in the account fields does nothing
    keys({K_ENTER});
    type("7");
    keys({K_ENTER});
    type("0101");                    // an account on file (one that is not opens the list)
    keys({K_PGDN});                  // back on the notes
    keys({K_PGDN, K_ESC});           // notes closed with PgDn: the party is saved
    runPr21();
    EXPECT_EQ(seen, std::vector<std::string>{"Spese"});
    const auto r = parties({"LORA", "ATTIVO", "SPESE", "SPESEBA", "CODICESB", "SPESETR", "CODICEST"});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].at("LORA").number(), 13);
    EXPECT_EQ(r[1].at("ATTIVO").text(), " ");
    EXPECT_EQ(r[1].at("SPESE").text(), "S");
    EXPECT_EQ(r[1].at("SPESEBA").number(), 2.5);
    EXPECT_EQ(text(r[1], "CODICESB"), "0101");
    EXPECT_EQ(r[1].at("SPESETR").number(), 7);
    EXPECT_EQ(text(r[1], "CODICEST"), "0101");
}

TEST_F(Pr21Test, BankAndCarrierFillInOnlyWhileTheirNameIsBlank) {
    appendRows("Q_CLIENT", {party("C", "A1", "ROSSI", {{"BANCA", "Banca mia"}})});
    open("C", "N1");
    go("cod_ccp");
    type("B1");
    keys({K_ENTER});
    cursor = "banca";
    go("cod_vet");
    type("V1");
    keys({K_PGDN});
    open("C", "A1");
    go("cod_ccp");
    type("B1");
    keys({K_PGDN, K_ESC});
    runPr21();
    const auto r = parties({"BANCA", "ABI", "IBAN", "VETTORE", "VETTOR2", "VETTOR3", "COD_VET"});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(text(r[1], "BANCA"), "Banca Uno");
    EXPECT_EQ(text(r[1], "ABI"), "01234");
    EXPECT_EQ(text(r[1], "IBAN"), "IT00X0123456789000000000001");
    EXPECT_EQ(text(r[1], "VETTORE"), "Corriere Uno");
    EXPECT_EQ(text(r[1], "VETTOR3"), "Milano");
    EXPECT_EQ(text(r[0], "BANCA"), "Banca mia");   // a name already there blocks the copies
    EXPECT_EQ(text(r[0], "ABI"), "");
}

TEST_F(Pr21Test, ANewCodeCreatedMeanwhileElsewhereIsToldNotDoubled) {
    open("C", "D1");
    type("MIO");
    // While the page is open another workstation saves the same key.
    event::hotKeys().bind(K_F12, [this](const Value&, const Value&, event::EventTarget*) {
        EXPECT_TRUE(testsupport::appendElsewhere("Q_CLIENT", [](table::WorkArea& w) {
            w.fieldPut("TIPO", "C");
            w.fieldPut("CODICE", "D1");
            w.fieldPut("RAG_SOC", "ALTRO");
        }));
        return Value();
    });
    keys({K_F12, K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_ESC, K_ESC});
    runPr21();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Codice D1 gia' esistente\r\n(creato da un'altra postazione).");
    const auto r = parties({"RAG_SOC"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(text(r[0], "RAG_SOC"), "ALTRO");
    event::hotKeys().unbind(K_F12);
}

// A disk that fills up under the save of a new customer or supplier: the
// table named in a box, the form shown again with what was typed, ERROR.LOG
// told, and the party stored once when saved again with room on the disk.
TEST_F(Pr21Test, AFullDiskKeepsTheNewPartyOnItsFormUntilItCanBeSaved) {
    struct Case {
        const char* tipo;
        const char* fullFiles;
    };
    for (const Case& c : {Case{"C", ""}, Case{"F", ".DBF"}}) {
        SCOPED_TRACE(std::string(c.tipo) + " full: " + c.fullFiles);
        table::closeAll();
        std::filesystem::remove(dir_.path() / "ERROR.LOG");
        makeTable("Q_CLIENT");
        auto disk = std::make_shared<testsupport::FullDisk>();
        table::setFileSystem(disk);
        disk->fill(c.fullFiles);
        std::string shown;
        const std::size_t boxes = hl.messageBoxes().size();
        event::hotKeys().bind(K_F12, [&](const Value&, const Value&, event::EventTarget*) {
            const get::GetPtr g = get::GETACTIVE();
            shown = g ? g->name() + "=" + base::Trim(g->varGet().text()) : std::string();
            disk->free();
            return Value();
        });
        open(c.tipo, "N1");
        type("Nuova srl");
        keys({K_PGDN});
        hl.answer(Answer::Ok);
        keys({K_F12, K_PGDN, K_ESC});
        runPr21();
        table::setFileSystem(nullptr);
        event::hotKeys().unbind(K_F12);
        EXPECT_GT(disk->refused(), 0);
        ASSERT_EQ(hl.messageBoxes().size(), boxes + 1);
        EXPECT_EQ(hl.messageBoxes()[boxes].title, "Spazio su disco");
        EXPECT_EQ(hl.messageBoxes()[boxes].text,
                  "Spazio su disco esaurito:\r\nl'archivio Q_CLIENT non puo' essere scritto.\r\n\r\n"
                  "I dati inseriti restano a video:\r\nliberare spazio sul disco e confermare di nuovo.");
        EXPECT_EQ(shown, "rag_soc=NUOVA SRL");
        const std::string log = testsupport::readFile(dir_.path() / "ERROR.LOG");
        EXPECT_NE(log.find("Spazio su disco esaurito"), std::string::npos) << log;
        EXPECT_NE(log.find("Q_CLIENT."), std::string::npos) << log;
        const auto stored = parties({"RAG_SOC"});
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].at("TIPO").text(), c.tipo);
        EXPECT_EQ(text(stored[0], "RAG_SOC"), "NUOVA SRL");
        ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        EXPECT_EQ(w.recCount(), 1u);  // nothing half-made beside it
        table::closeAll();
    }
}

TEST_F(Pr21Test, APartyLockedAtAnotherWorkstationIsGivenUpAndTheKeyAskedAgain) {
    appendRows("Q_CLIENT", {party("C", "A1", "ROSSI")});
    LockHolder other("Q_CLIENT", 1);
    ASSERT_TRUE(other.locked());
    key("C", "A1");
    keys({K_ESC});                   // Esc in the lock retry gives up
    hl.answer(Answer::Ok);
    keys({K_ESC});                   // the key again: leave
    runPr21();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "L'operazione sul file e' stata interrotta.\r\n\r\nIl/i file interessati "
                                         "risultano ancora occupati da altro utente.");
    EXPECT_EQ(text(parties({"RAG_SOC"})[0], "RAG_SOC"), "ROSSI");
}

TEST_F(Pr21Test, ViewOnlyLevelShowsThePartyAndWritesNothing) {
    setPublic("sys_liv", 3);
    appendRows("Q_CLIENT", {party("C", "A1", "ROSSI")});
    open("C", "A1");
    type("X");
    keys({K_PGDN});
    open("C", "A1");
    keys({K_PGUP});
    keys({K_ESC});
    runPr21();
    const auto r = parties({"RAG_SOC"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(text(r[0], "RAG_SOC"), "ROSSI");
    EXPECT_TRUE(hl.messageBoxes().empty());
}

} // namespace
