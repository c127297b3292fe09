// Sessions of the real program under a virtual X display over the traps a
// clerk met on a first working day: a quantity typed after its causal, the
// first key of a row cell, codes that are not on file, Return at the end of
// an invoice's header, and the texts of the boxes a clerk reads.
#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"
#include "support/books_check.hpp"

using namespace e2e;
using base::Value;

namespace {

// A firm with a warehouse, a VAT code, a payment term, a causal of each kind,
// a customer and two articles loaded by hand.
void smallFirm() {
    appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MAGAZZ", Value("S")},
                           {"MAGFAT", Value("S")}, {"NMAG", Value("01")}},
              true);
    appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
    appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
    appendRow("Q_TABE02", {{"COD_PAG", Value("B1")}, {"DES_PAG", Value("Bonifico 30 gg")}, {"TIPOP", Value("B")},
                           {"NRIM", Value(1)}, {"GG1", Value(30)}});
    appendRow("Q_CAUVEN", {{"COD_VEN", Value("VE")}, {"DES_VEN", Value("Vendita")}, {"MOV_NEG", Value("S")}});
    appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                           {"COD_PAG", Value("B1")}});
    appendRow("Q_ARTICO", {{"COD_ART", Value("VITE06")}, {"DESCRIZ", Value("Vite M6")}, {"PREZZO", Value(0.5)},
                           {"COD_IVA", Value("22")}});
    // A load of this year: a new movement takes the next number of the year it is made in.
    appendRow("Q_MOVMAG", {{"ANNOMAG", Value(thisYear())}, {"NUM_MAG", Value("000001")}, {"COD_ART", Value("VITE06")},
                           {"QUANTIT", Value(1000)}, {"NMAG", Value("01")}});
    indexTables();
    testsupport::settleStock();
}

} // namespace

// Magazzino > Movimenti with the sales causal VE (an unload): choosing it
// turns the proposed quantity into -1 (shown), and the quantity typed
// afterwards stands as typed: what the clerk types is what is stored.
TEST_F(SessionTest, AQuantityTypedAfterAnUnloadingCausalStandsAsTyped) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData(smallFirm);
    start("e2e_clerk_unload.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    keys({"alt+m", "m"});
    ASSERT_TRUE(window(".*Movimenti di magazzino")) << titles();
    keys({"Return", "Return"});   // the proposed number: a new movement
    keys({"Return", "Return"});   // warehouse, date
    type("C");
    type("rossi");
    keys({"Return"});
    type("VE");                   // the causal's text filled, the focus past it
    keys({"Return", "Return"});   // no document numbers
    type("vite06");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_unload.png");    // the proposed -1 of the unload
    type("10");
    keys({"Return"});
    screenshot("e2e_clerk_unload_typed.png");
    // Saved: the key form drawn again (each key taken before the next).
    ASSERT_TRUE(press({"Next"})) << titles();
    ASSERT_TRUE(escapeFrom(".*Movimenti di magazzino")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> moves, articles;
    inData([&] {
        moves = readTable("Q_MOVMAG", {"NUM_MAG", "COD_VEN", "QUANTIT"});
        articles = readTable("Q_ARTICO", {"GIACENZ"});
    });
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1], (std::vector<std::string>{"000002", "VE", "10"}));
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0][0], "1010");
}

// An invoice: Return on the last header field moves into the rows, and the
// code typed into a row cell keeps its first character.
TEST_F(SessionTest, AnInvoiceHeaderEndsInTheRowsAndARowCellKeepsItsFirstKey) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData(smallFirm);
    start("e2e_clerk_invoice.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    keys({"alt+v", "i", "f"});
    ASSERT_TRUE(window("Inserimento Fatture")) << titles();
    keys({"Next"});
    keys({"Return", "Return"});
    type("rossi");
    keys({"Return", "Return"});
    type("VE");            // full: on to the next field
    keys({"Return"});      // typed at once: stays there
    for (int i = 0; i < 9; ++i) keys({"Return"});
    // Charges: their form, typed through to its last field.
    type("S");
    ASSERT_TRUE(window("Spese")) << titles();
    type("2");
    keys({"Return", "Return"});
    type("5");
    keys({"Return", "Return"});
    ASSERT_TRUE(gone("Spese")) << titles();
    ASSERT_TRUE(window("Inserimento Fatture")) << titles();
    keys({"Return"});   // paid
    screenshot("e2e_clerk_invoice_header_end.png");
    ASSERT_TRUE(press({"Return"})) << titles();  // the last header field: into the rows
    screenshot("e2e_clerk_invoice_after_return.png");
    keys({"ctrl+Insert", "Return"});
    type("VITE06");
    keys({"Return", "Right", "Right", "Return"});
    type("3");
    ASSERT_TRUE(press({"Return"})) << titles();
    screenshot("e2e_clerk_invoice_rows.png");
    keys({"Escape"});  // out of the rows: "Salvo i dati modificati?", Si'
    ASSERT_TRUE(settled()) << titles();
    ASSERT_TRUE(press({"Left", "Left", "space"}, 30s, "Uscita Editing")) << titles();
    ASSERT_TRUE(settled());  // the invoice stored, its key form drawn again
    screenshot("e2e_clerk_invoice_saved.png");
    ASSERT_TRUE(escapeFrom("Inserimento Fatture")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> lines;
    inData([&] { lines = readTable("Q_RIFATT", {"COD_ART", "QUANTIT"}); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(base::Trim(lines[0][0]), "VITE06");
    EXPECT_EQ(lines[0][1], "3");
    std::vector<std::vector<std::string>> headers;
    inData([&] { headers = readTable("Q_FATTUR", {"SPESEBA", "SPESETR"}); });
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0], (std::vector<std::string>{"2", "5"}));
}

// A quote: the header typed through (a customer not on file refused, the
// party list opened instead; its additional data shown over it while it
// takes keys), then a row by the keys that type an invoice's row.
TEST_F(SessionTest, AQuoteTakesItsRowByTheInvoicesKeys) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData(smallFirm);
    start("e2e_clerk_quote.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    keys({"alt+v", "p", "p"});
    ASSERT_TRUE(window(".*Inserimento Preventivi.*")) << titles();
    // Each step waits until the screen shows what the keys before it did,
    // so that no key reaches a window before it takes the keyboard.
    std::string look = picture();
    keys({"Next"});
    ASSERT_TRUE(changedFrom(look)) << "no new quote: " << titles();
    keys({"Return", "Return"});   // date, kind (left blank: a customer's)
    type("bianchi");
    keys({"Return"});
    ASSERT_TRUE(window("Anagrafica Clienti/Piano dei Conti", 30s)) << "party list not opened: " << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_quote_unknown_customer.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Anagrafica Clienti/Piano dei Conti", 30s)) << titles();
    ASSERT_TRUE(window(".*Inserimento Preventivi.*")) << titles();
    ASSERT_TRUE(settled());
    look = picture();
    type("rossi");                // the code field kept the focus
    keys({"Return"});
    ASSERT_TRUE(changedFrom(look)) << "customer not taken: " << titles();
    screenshot("e2e_clerk_quote_header.png");
    for (int i = 0; i < 7; ++i) keys({"Return"});
    ASSERT_TRUE(window("Dati aggiuntivi Preventivo.*", 20s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_quote_subform.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Dati aggiuntivi Preventivo.*", 20s)) << titles();
    ASSERT_TRUE(window(".*Inserimento Preventivi.*")) << titles();
    ASSERT_TRUE(settled());
    look = picture();
    keys({"Return"});
    ASSERT_TRUE(changedFrom(look)) << "the rows not entered: " << titles();
    screenshot("e2e_clerk_quote_rows_entered.png");
    // A new row, its code cell open; the code typed and its article taken;
    // the quantity cell open; the quantity typed and stored.
    for (const std::vector<std::string>& step :
         std::vector<std::vector<std::string>>{{"ctrl+Insert", "Return"}, {"=VITE06", "Return"},
                                               {"Right", "Right", "Return"}, {"=3", "Return"}}) {
        look = picture();
        for (const std::string& k : step) {
            if (k[0] == '=') type(k.substr(1));
            else keys({k});
        }
        ASSERT_TRUE(changedFrom(look)) << step.front() << ": " << titles();
    }
    screenshot("e2e_clerk_quote_rows.png");
    keys({"Escape"});
    ASSERT_TRUE(window("Uscita Editing")) << titles();
    screenshot("e2e_clerk_quote_leave.png");
    keys({"Left", "Left", "space"});
    ASSERT_TRUE(gone("Uscita Editing")) << titles();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(escapeFrom(".*Inserimento Preventivi.*")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> lines, headers;
    inData([&] {
        lines = readTable("Q_RIPRE", {"COD_ART", "UNIMIS", "QUANTIT"});
        headers = readTable("Q_PREV", {"TIPO", "CODICE", "RAG_SOC", "COD_PAG"});
    });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(base::Trim(lines[0][0]), "VITE06");
    EXPECT_EQ(base::Trim(lines[0][1]), "");
    EXPECT_EQ(lines[0][2], "3");
    ASSERT_EQ(headers.size(), 1u);
    for (auto& f : headers[0]) f = base::Trim(f);
    EXPECT_EQ(headers[0], (std::vector<std::string>{"C", "ROSSI", "Rossi Srl", "B1"}));
}

// The configuration: a click on a tab shows that tab's page.
TEST_F(SessionTest, AClickOnATabOfTheConfigurationShowsItsPage) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_clerk_config.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    // Servizi > Admin > Impostazione.
    keys({"alt+s", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "i", "Return"});
    ASSERT_TRUE(window("Configurazione")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_config_first.png");
    const std::vector<std::string> ids = windows("Configurazione");
    ASSERT_FALSE(ids.empty());
    // "Generale", the middle one of the three tabs over the pages.
    const std::string before = picture();
    screen_->xdo({"mousemove", "--window", ids.back(), "340", "23", "click", "1"});
    ASSERT_TRUE(changedFrom(before)) << "the tab not shown: " << titles();
    screenshot("e2e_clerk_config_clicked.png");
    ASSERT_TRUE(window("Configurazione")) << titles();
    // Its first field is the company's name.
    type("Ditta del clic");
    keys({"Return"});
    ASSERT_FALSE(opened({"Next"}).empty()) << "question not shown: " << titles();  // "Confermi le Operazioni?": Si'
    ASSERT_FALSE(opened({"Return"}).empty()) << "no word of the update: " << titles();
    keys({"Return"});               // "Configurazione aggiornata."
    ASSERT_TRUE(gone("Configurazione")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> company;
    inData([&] { company = readTable("Q_TABE01", {"DES_DIT"}); });
    ASSERT_EQ(company.size(), 1u);
    EXPECT_EQ(base::Trim(company[0][0]), "Ditta del clic");
}

// What a clerk reads on a 1280x1024 screen: the first-password box, the
// group and user forms, the electronic invoice with no invoice to send, an
// invoice's window over the status bar, the company form. Each is looked at
// in its screenshot; the session checks that each shows and closes.
TEST_F(SessionTest, TheBoxesAndFormsAClerkReadsAsTheyShow) {
    screen_.reset();
    screen_.emplace("1280x1024x24");
    ASSERT_TRUE(screen_->ready()) << "Xvfb non avviato";
    ASSERT_NO_FATAL_FAILURE(install());
    inData(smallFirm);
    start("e2e_clerk_reads.log");
    ASSERT_TRUE(window("Login Ingresso", 300s)) << "login form not shown: " << titles();
    type("0");
    keys({"Return", "Return"});
    ASSERT_TRUE(window("Nuova Password")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_first_password.png");
    type("Segreto1");
    keys({"Return"});
    type("Segreto1");
    keys({"Return"});
    ASSERT_TRUE(gone("Nuova Password")) << titles();
    ASSERT_TRUE(window("Quivo.*")) << "main window not shown: " << titles();

    // Servizi > Admin > Gruppi, then Utenti.
    const std::vector<std::string> admin{"Down", "Down", "Down", "Down", "Down", "Down", "Right"};
    std::vector<std::string> path = admin;
    path.insert(path.end(), {"Down", "Down", "Down", "Return"});
    choose("s", path);
    ASSERT_TRUE(window("Gestione Gruppi")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_groups.png");
    ASSERT_TRUE(escapeFrom("Gestione Gruppi")) << titles();
    path = admin;
    path.push_back("u");
    choose("s", path);
    ASSERT_TRUE(window("Lista Utenti")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_users.png");
    ASSERT_TRUE(escapeFrom("Lista Utenti")) << titles();

    // Vendite > Stampa Documenti > Stampa Fatture PA (XML), with no invoice.
    choose("v", {"s", "p", "Return"});  // two entries share the P
    ASSERT_TRUE(window("Fattura Elettronica")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_einvoice_none.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Fattura Elettronica")) << titles();

    // The invoices' window, above the status bar.
    choose("v", {"i", "f"});
    ASSERT_TRUE(window("Inserimento Fatture")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_invoice_1280.png");
    ASSERT_TRUE(escapeFrom("Inserimento Fatture")) << titles();

    // Archivi/Tabelle > Tabella Ditta.
    choose("a", {"Return"});
    ASSERT_TRUE(window("Tabella Ditta")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_company_1280.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Tabella Ditta")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::exists(data_ / "ERROR.LOG"));
}

// Servizi > Admin > Gruppi: on the rights grid, the caption's Return and two
// more Returns reach G2, and the "3" typed at once is G2's level.
TEST_F(SessionTest, TheRightsGridTakesTheDigitTypedAtOnce) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        smallFirm();
        appendRow("Z_GRUPPI", {{"VALORE", Value("FATTURE")}, {"G0", Value(0)}, {"G1", Value(1)}});
    });
    start("e2e_clerk_rights.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    std::vector<std::string> path{"Down", "Down", "Down", "Down", "Down", "Down", "Right", "Down", "Down", "Down",
                                  "Return"};
    choose("s", path);
    ASSERT_TRUE(window("Gestione Gruppi")) << titles();
    ASSERT_TRUE(settled());
    for (int k = 2; k <= 9; ++k) keys({"Return"});  // past the names onto the grid
    ASSERT_TRUE(settled());
    // Each Return opens the cell under the cursor or closes it and moves on:
    // the caption, G0 and G1 (the fixed levels) opened and closed.
    keys({"Return", "Return", "Return", "Return", "Return"});
    screenshot("e2e_clerk_rights_g1.png");
    keys({"Return"});  // G1 closed: onto G2, and at once its level
    type("3");
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_rights_g2.png");
    keys({"Return"});  // G2 closed (a full level waits for its Return): onto G3
    type("4");         // typed on the cell: its first key
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_clerk_rights_g3.png");
    ASSERT_TRUE(escapeFrom("Gestione Gruppi")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> rows;
    inData([&] { rows = readTable("Z_GRUPPI", {"VALORE", "G0", "G1", "G2", "G3"}); });
    ASSERT_EQ(rows.size(), 1u);
    rows[0][0] = base::Trim(rows[0][0]);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"FATTURE", "0", "1", "3", "4"}));
}

// A causal that fills its field and is on no file is told at once, before
// any list: the Return typed with it closes the box and picks nothing. The
// clerk's next Return opens the list of those on file; left with Esc, the box
// says so again, and the field keeps the focus.
TEST_F(SessionTest, AFullCodeNotOnFileIsToldAtOnce) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData(smallFirm);
    start("e2e_clerk_full_code.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    keys({"alt+v", "i", "d"});
    ASSERT_TRUE(window("Documento di Trasporto")) << titles();
    ASSERT_TRUE(press({"Next"})) << titles();
    keys({"Return", "Return", "Return"});  // date, warehouse, type
    type("rossi");
    keys({"Return", "Return", "Return", "Return"});
    type("N");  // fills the field: on to the destination
    for (int i = 0; i < 7; ++i) keys({"Return"});
    type("v");  // the carrier's kind: on to its code
    keys({"Return"});  // typed at once: stays in the field reached
    keys({"Return", "Return"});
    ASSERT_TRUE(settled());
    const std::string box = opened({"Z", "Z"});
    EXPECT_EQ(box, "Causale") << titles();
    screenshot("e2e_clerk_full_code_told.png");
    ASSERT_TRUE(press({"Return"}, 30s, box)) << titles();
    const std::string list = opened({"Return"});
    ASSERT_FALSE(list.empty()) << "no list for the causal: " << titles();
    screenshot("e2e_clerk_full_code_list.png");
    const std::string again = opened({"Escape"});
    EXPECT_EQ(again, "Causale") << titles();
    ASSERT_TRUE(press({"Return"}, 30s, again)) << titles();
    const std::string leave = opened({"Escape"});  // "Salvo i dati modificati?": No
    ASSERT_FALSE(leave.empty()) << titles();
    ASSERT_TRUE(press({"Left", "space"}, 30s, leave)) << titles();
    ASSERT_TRUE(escapeFrom("Documento di Trasporto")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> docs;
    inData([&] { docs = readTable("Q_BOLLE", {"COD_VEN"}); });
    EXPECT_TRUE(docs.empty());
}

// Vendite > Scadenziario > Pagamento sospesi: the amount typed and OK, the
// question that confirms the payment (it names the amount) answered No:
// nothing is paid.
TEST_F(SessionTest, ThePaymentsQuestionComesBeforeAnythingIsPaid) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        smallFirm();
        const base::Date day = dayOfThisYear(3, 1);
        appendRow("Q_FATTUR", {{"ANNOFAT", Value(thisYear())}, {"NUM_FAT", Value("000001")}, {"DAT_FAT", Value(day)},
                               {"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"IMPORTO", Value(571.34)},
                               {"IVA", Value(125.69)}});
        appendRow("Q_RIFATT", {{"ANNOFAT", Value(thisYear())}, {"NUM_FAT", Value("000001")}, {"ITEM", Value(1)},
                               {"TIPOREG", Value("A")}, {"DESCRIZ", Value("Trapano a percussione")},
                               {"QUANTIT", Value(1)}, {"PREZZO", Value(571.34)}, {"COD_IVA", Value("22")}});
        appendRow("Q_SCARIG", {{"ANNOFAT", Value(thisYear())}, {"NUM_FAT", Value("000001")}, {"ITEM", Value(1)},
                               {"DAT_FAT", Value(day)}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                               {"TIPODOC", Value("FT")}, {"TIPOP", Value("B")}, {"SCAD", Value(day + 30)},
                               {"IMPO", Value(697.03)}, {"PAGATO", Value(" ")}});
    });
    start("e2e_clerk_payment.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    keys({"alt+v", "z", "p"});
    ASSERT_TRUE(window("Pagamenti Cliente.*")) << titles();
    ASSERT_TRUE(settled());
    type("rossi");
    keys({"Tab"});
    type("270");
    ASSERT_TRUE(settled());
    const std::string box = opened({"Next"});
    EXPECT_EQ(box, "Pagamento") << titles();
    screenshot("e2e_clerk_payment_question.png");
    ASSERT_TRUE(press({"Return"}, 30s, box)) << titles();  // No, as proposed
    ASSERT_TRUE(escapeFrom("Pagamenti Cliente.*")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> dues;
    inData([&] { dues = readTable("Q_SCARIG", {"PAGATO", "IMPO"}); });
    ASSERT_EQ(dues.size(), 1u);
    EXPECT_EQ(dues[0], (std::vector<std::string>{" ", "697.03"}));
}
