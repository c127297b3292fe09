// Sessions of the real program around its shell: a menu choice while a form
// is open, Ctrl-C with a form open, SIGTERM at the login, prints on a machine
// with no desktop opener and no print queue, two workstations starting on one
// new folder, and pictures of the master forms as a user sees them.
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

#include "e2e/session.hpp"
#include "shell/password.hpp"

using namespace e2e;

namespace {

// The records of a table of the folder, by one field, read from its file
// (deleted ones left out) while the program may hold it open.
std::vector<std::string> liveCodes(const fs::path& folder, const std::string& table, const std::string& field) {
    std::vector<std::string> out;
    for (const std::string& v : fieldOfRecords(folder / (table + ".DBF"), field)) out.push_back(base::Trim(v));
    return out;
}

} // namespace

TEST_F(SessionTest, AMenuChoiceWhileTheCustomerFormIsOpenChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_modal.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Archivi/Tabelle > Anagrafica Clienti/Fornitori; a new customer in edit.
    choose("a", {"Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(window("Anagrafica Clienti/Fornitori")) << "customer form not shown: " << titles();
    type("C");
    type("bia01");
    keys({"Return"});
    type("Bianchi Legnami");

    // The user turns to the menu bar of the main window: a click on its
    // first title and on the first entry, then its letter and Enter.
    const std::vector<std::string> main = screen_->windows("Quivo v\\..*");
    ASSERT_EQ(main.size(), 1u);
    const std::string form = picture();
    screen_->xdo({"mousemove", "--window", main[0], "40", "8", "click", "1"});
    screen_->differsFrom(form, 1s);   // the menu, if it opens behind the form
    screen_->xdo({"mousemove", "--window", main[0], "60", "30", "click", "1"});
    screen_->focus(main[0]);
    keys({"alt+a", "Return"});
    // A program the menu ran would show within the screen's coming to rest.
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_modal.png");
    EXPECT_TRUE(screen_->windows("Tabella Ditta").empty()) << "another menu program ran: " << titles();

    // The form is still in charge: PgDn stores the customer.
    ASSERT_TRUE(window("Anagrafica Clienti/Fornitori")) << titles();
    ASSERT_TRUE(press({"Next"})) << titles();
    ASSERT_TRUE(escapeFrom("Anagrafica Clienti/Fornitori")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> parties;
    inData([&] { parties = readTable("Q_CLIENT", {"TIPO", "CODICE", "RAG_SOC"}); });
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(base::Trim(parties[0][1]), "BIA01");
    EXPECT_EQ(base::Trim(parties[0][2]), "BIANCHI LEGNAMI");
    EXPECT_FALSE(fs::exists(data_ / "ERROR.LOG"));
}

// Ctrl-C in the terminal of the run command (SIGINT), with a form open: the
// program ends as Servizi > Esci ends it, and the next login finds no anomaly.
TEST_F(SessionTest, CtrlCEndsTheProgramAsTheExitDoes) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_ctrl_c.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    choose("a", {"Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(window("Anagrafica Clienti/Fornitori")) << "customer form not shown: " << titles();
    ASSERT_TRUE(settled()) << titles();
    ASSERT_EQ(kill(screen_->program(), SIGINT), 0);
    const int code = screen_->ended(std::chrono::seconds(60));
    ASSERT_NE(code, -1) << "the program did not end: " << titles();
    ASSERT_EQ(code, 0) << screen_->howItEnded();

    start("e2e_ctrl_c_again.log");
    ASSERT_NO_FATAL_FAILURE(login("0", "Segreto1"));
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_ctrl_c_again.png");
    EXPECT_TRUE(screen_->windows("INGRESSO").empty()) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::vector<std::string> lines = logLines();
    for (const std::string& line : lines) EXPECT_EQ(line.find("RECOV."), std::string::npos) << line;
    EXPECT_EQ(lines.size(), 4u);  // two logins and two logouts
    EXPECT_FALSE(fs::exists(data_ / "ERROR.LOG"));
}

// SIGTERM while the login form waits: the form is left as its Esc leaves it
// and the program ends with code 0, no error noted; the next login says
// nothing of the run before.
TEST_F(SessionTest, SigtermAtTheLoginEndsWithCodeZero) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] { appendRow("Q_TABE01", {{"DES_DIT", base::Value("Ferramenta Bianchi")}}, true); });
    start("e2e_stop_at_login.log");
    ASSERT_TRUE(window("Login Ingresso", 300s)) << "login form not shown: " << titles();
    ASSERT_TRUE(settled()) << titles();
    ASSERT_EQ(kill(screen_->program(), SIGTERM), 0);
    const int code = screen_->ended(std::chrono::seconds(60));
    ASSERT_NE(code, -1) << "the program did not end: " << titles();
    ASSERT_EQ(code, 0) << screen_->howItEnded();
    EXPECT_FALSE(fs::exists(data_ / "ERROR.LOG"));

    start("e2e_stop_at_login_again.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    EXPECT_TRUE(settled(40s)) << titles();
    EXPECT_TRUE(screen_->windows("INGRESSO").empty()) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("RECOV."), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(data_ / "ERROR.LOG"));
}

// Ctrl-C (SIGINT) or SIGTERM at a wait of each kind of screen: a key screen
// with a new and with an existing record, a question, a list, a document's
// header and its rows. Each time the program leaves every form as its Esc
// would (the new record taken back, the change not kept, nothing deleted,
// no document stored) and ends with code 0; each next login says nothing.
TEST_F(SessionTest, AStopSignalAtAnyWaitLeavesAsEscThenEnds) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}}, true);
        invoiceMasters();  // agent A1 "Agente uno" among them
    });
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    const auto open = [&](const std::string& caption) {
        const std::vector<std::string> way = menuKeys(caption);
        ASSERT_FALSE(way.empty()) << caption;
        ASSERT_TRUE(window("Quivo v\\..*", 30s)) << titles();
        ASSERT_TRUE(settled());
        screen_->keys({way[0]});
        for (std::size_t k = 1; k < way.size(); ++k) {
            ASSERT_TRUE(settled());
            screen_->keys({way[k]}, 40);
        }
    };
    const auto agentRecord = [&](const std::string& code) {
        ASSERT_NO_FATAL_FAILURE(open("Tabella Agenti"));
        ASSERT_TRUE(window("Tabella Agenti")) << titles();
        ASSERT_TRUE(settled());
        type(code);
        ASSERT_TRUE(press({"Return"})) << titles();  // the record page
    };
    const auto newInvoiceHeader = [&] {
        ASSERT_NO_FATAL_FAILURE(open("~Fatture"));
        ASSERT_TRUE(window("Inserimento Fatture")) << titles();
        ASSERT_TRUE(settled());
        ASSERT_TRUE(press({"Next"})) << titles();  // the proposed number
        keys({"Return", "Return"});
        type("rossi");
        keys({"Return", "Return"});
        type("VE");
        keys({"Return"});
        ASSERT_TRUE(settled());
    };
    struct Case {
        std::string what;
        int signal;
        std::function<void()> reach;
    };
    const std::vector<Case> cases = {
        {"a new agent's record", SIGINT,
         [&] {
             ASSERT_NO_FATAL_FAILURE(agentRecord("07"));
             type("Nuovo agente");
             ASSERT_TRUE(settled());
             const std::vector<std::string> codes = liveCodes(data_.path(), "Q_AGENTE", "COD_AGE");
             ASSERT_NE(std::find(codes.begin(), codes.end(), "07"), codes.end()) << "no record appended";
         }},
        {"an existing agent's record changed", SIGTERM,
         [&] {
             ASSERT_NO_FATAL_FAILURE(agentRecord("A1"));
             keys({"ctrl+y"});
             type("Cambiato");
             ASSERT_TRUE(settled());
         }},
        {"the question of a delete", SIGINT,
         [&] {
             ASSERT_NO_FATAL_FAILURE(agentRecord("A1"));
             ASSERT_FALSE(opened({"Prior"}).empty()) << "no question: " << titles();
         }},
        {"a list", SIGTERM,
         [&] {
             ASSERT_NO_FATAL_FAILURE(open("~Documento di Trasporto"));
             ASSERT_TRUE(window("Documento di Trasporto")) << titles();
             ASSERT_TRUE(settled());
             ASSERT_EQ(opened({"F2"}), "Ricerca Bolle") << titles();
         }},
        {"a new invoice's header", SIGTERM, [&] { ASSERT_NO_FATAL_FAILURE(newInvoiceHeader()); }},
        {"a new invoice's rows", SIGINT,
         [&] {
             ASSERT_NO_FATAL_FAILURE(newInvoiceHeader());
             for (int i = 0; i < 12; ++i) keys({"Return"});
             typeRows({{"vite", "100"}});
             ASSERT_TRUE(settled());
         }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("e2e_stop_signal.log");
        if (first) ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
        else ASSERT_NO_FATAL_FAILURE(login("0", "Segreto1"));
        first = false;
        ASSERT_TRUE(settled(40s)) << titles();
        ASSERT_EQ(windows("INGRESSO").size() + windows("Quivo v\\..*").size(), 1u) << "the login said: " << titles();
        c.reach();
        if (HasFatalFailure()) return;
        screenshot("e2e_stop_signal_at.png");
        ASSERT_EQ(kill(screen_->program(), c.signal), 0);
        const int code = screen_->ended(std::chrono::seconds(60));
        ASSERT_NE(code, -1) << "the program did not end: " << titles();
        ASSERT_EQ(code, 0) << screen_->howItEnded();

        std::vector<std::vector<std::string>> agents, invoices, rows;
        inData([&] {
            agents = readTable("Q_AGENTE", {"COD_AGE", "DES_AGE"});
            invoices = readTable("Q_FATTUR", {"NUM_FAT"});
            rows = readTable("Q_RIFATT", {"COD_ART"});
        });
        ASSERT_EQ(agents.size(), 1u);
        EXPECT_EQ(base::Trim(agents[0][0]), "A1");
        EXPECT_EQ(base::Trim(agents[0][1]), "Agente uno");
        EXPECT_TRUE(invoices.empty());
        EXPECT_TRUE(rows.empty());
    }
    start("e2e_stop_signal_after.log");
    ASSERT_NO_FATAL_FAILURE(login("0", "Segreto1"));
    EXPECT_TRUE(settled(40s)) << titles();
    EXPECT_TRUE(screen_->windows("INGRESSO").empty()) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("RECOV."), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(data_ / "ERROR.LOG"));
}

// A user whose group may only look chooses the actions that write from the
// menu bar: each is refused at its start with the box "Consultazione", and
// every table stays as it was.
TEST_F(SessionTest, AViewOnlyUserIsRefusedTheMenuActionsThatWrite) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_view_only_first.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(quit());
    using base::Value;
    inData([] {
        appendRow("Q_ARTICO", {{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite M6")}, {"GIACENZ", Value(5)}});
        appendRow("USER", {{"UTNR", Value(std::string("003"))}, {"USERID", Value(std::string("LUCIA"))},
                           {"PWD", Value(shell::passwordDigest("Segreto3"))}, {"GRP", Value(3.0)}});
        for (const char* menu : {"SERVIZI", "PRODUZIONE"})
            appendRow("Z_GRUPPI", {{"VALORE", Value(std::string(menu))}, {"G3", Value(3.0)}});
    });
    const auto files = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(data_.path())) {
            const std::string name = base::Upper(e.path().filename().string());
            const std::string ext = e.path().extension().string();
            // The session's own notes: the user's running entry, the login and logout logged.
            if (name.rfind("USER.", 0) == 0 || name.rfind("LOGFILE.", 0) == 0 ||
                (base::Upper(ext) != ".DBF" && base::Upper(ext) != ".CDX"))
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    };
    testsupport::leavesBrokenBooks("the article's stock is given with no movement, so that a recomputation "
                                   "the user must be refused would change it",
                                   "articolo VITE: giacenza 5.00");
    const std::map<std::string, std::string> before = files();
    start("e2e_view_only.log");
    ASSERT_NO_FATAL_FAILURE(login("3", "Segreto3"));
    for (const char* caption : {"~Riorganizzazione", "ricalcola ~Giacenza di magazzino"}) {
        SCOPED_TRACE(caption);
        const std::vector<std::string> way = menuKeys(caption);
        ASSERT_FALSE(way.empty());
        ASSERT_TRUE(settled());
        screen_->keys({way[0]});
        for (std::size_t k = 1; k < way.size(); ++k) {
            ASSERT_TRUE(settled());
            screen_->keys({way[k]}, 40);
        }
        ASSERT_TRUE(window("Consultazione", 40s)) << titles();
        screenshot("e2e_view_only_refused.png");
        ASSERT_TRUE(press({"Return"}, 30s, "Consultazione")) << titles();
        ASSERT_TRUE(window("Quivo v\\..*", 30s)) << titles();
    }
    // Gestione Password is where every user changes the own password: the
    // user's page alone, its description passed over.
    {
        const std::vector<std::string> way = menuKeys("Gestione Password");
        ASSERT_FALSE(way.empty());
        ASSERT_TRUE(settled());
        screen_->keys({way[0]});
        for (std::size_t k = 1; k < way.size(); ++k) {
            ASSERT_TRUE(settled());
            screen_->keys({way[k]}, 40);
        }
        ASSERT_TRUE(window("Configurazione", 40s)) << titles();
        ASSERT_TRUE(settled());
        screenshot("e2e_view_only_password.png");
        for (const char* typed : {"Segreto3", "Nuovo333", "Nuovo333"}) {
            type(typed);
            keys({"Return"});
        }
        keys({"Next"});
        ASSERT_TRUE(eventually([&] { return windows("Configurazione").size() == 2; }, 40s)) << titles();
        keys({"Return"});  // "Confermi le Operazioni?"
        ASSERT_TRUE(eventually([&] { return windows("Configurazione").size() == 1; }, 40s)) << titles();
        screenshot("e2e_view_only_password_saved.png");
        keys({"Return"});  // "Configurazione aggiornata."
        ASSERT_TRUE(gone("Configurazione")) << titles();
    }
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::map<std::string, std::string> after = files();
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name) && before.at(name) == bytes) << name;
    std::string digest;
    inData([&] {
        for (const auto& r : readTable("USER", {"UTNR", "PWD"}))
            if (r[0] == "003") digest = r[1];
    });
    EXPECT_TRUE(shell::passwordMatches(digest, "Nuovo333"));
    EXPECT_FALSE(fs::exists(data_ / "ERROR.LOG"));
}

TEST_F(SessionTest, PrintsShowWithoutADesktopOpenerAndGoToPdfWithoutAPrintQueue) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        appendRow("Q_ARTICO", {{"COD_ART", base::Value("VITE06")}, {"DESCRIZ", base::Value("Vite M6")}});
    });
    start("e2e_prints.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // A text print: Magazzino > Stampa movimenti di magazzino, PgDn on its
    // form; the print file opens in the program's own window.
    choose("m", {"s"});
    ASSERT_TRUE(window(".*[Mm]ovimenti.*")) << "print form not shown: " << titles();
    keys({"Next"});
    ASSERT_TRUE(window("FILE000.TXT - Visualizza stampe")) << "print file not shown: " << titles();
    screenshot("e2e_print_viewer.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("FILE000.TXT - Visualizza stampe")) << titles();
    ASSERT_TRUE(escapeFrom(".*[Mm]ovimenti.*")) << titles();
    // Servizi > Notepad shows it again.
    choose("s", {"n"});
    ASSERT_TRUE(window("FILE000.TXT - Visualizza stampe")) << "viewer not shown: " << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("FILE000.TXT - Visualizza stampe")) << titles();

    // A graphic print: Archivi/Tabelle > Scheda tecnica Articoli, F9, PgDn:
    // the print dialog offers the PDF file target, Enter prints into it.
    choose("a", {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(window("- Scheda Tecnica Articolo")) << "technical sheet not shown: " << titles();
    keys({"F9"});
    ASSERT_TRUE(window("Stampa Scheda tecnica")) << "print form not shown: " << titles();
    const std::string dialog = opened({"Next"});
    ASSERT_FALSE(dialog.empty()) << "no print dialog: " << titles();
    screenshot("e2e_print_dialog.png");
    ASSERT_TRUE(window(dialog)) << titles();
    keys({"Return"});
    const fs::path pdf = data_ / "PDF" / "stampa LISTA.pdf";
    const std::string text = pdfText(pdf, "e2e_print_technical_sheet");
    EXPECT_NE(text.find("Vite M6"), std::string::npos) << text;
    for (const char* t : {"Stampa Scheda tecnica", "- Scheda Tecnica Articolo"}) {
        ASSERT_TRUE(window(t)) << titles();
        keys({"Escape"});
        ASSERT_TRUE(gone(t)) << titles();
    }
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::exists(data_ / "ERROR.LOG"));
}

TEST_F(SessionTest, TwoWorkstationsOnANewFolderBothReachTheMenu) {
    // Both start at once on a new folder (the first rebuilds every index
    // meanwhile, the other waits for the tables); the administrator logs in
    // at the first and chooses the password, then at the second as well.
    ASSERT_NO_FATAL_FAILURE(install());
    Screen second;
    ASSERT_TRUE(second.ready());
    start("e2e_first_workstation.log");
    second.start(data_.str(), "e2e_second_workstation.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(second.login("0", "Segreto1"));
    // A live session of the same user is no anomaly: no box has come once
    // both screens are at rest, but the new folder's notice of its empty
    // firm record, once, at the workstation whose start gave it its users.
    int notices = screen_->firmNotice() ? 1 : 0;
    for (Screen* s : {&*screen_, &second}) {
        EXPECT_TRUE(s->settled(std::chrono::seconds(40))) << s->titles();
        EXPECT_TRUE(s->windows("INGRESSO").empty()) << s->titles();
        if (s->windows("Avvio").empty()) continue;
        ++notices;
        // The box is given the keyboard first (the login left it with the
        // main window); a Return that reaches the screen before the box
        // takes the keys is typed again, never more than three times.
        for (int i = 0; i < 3 && !s->windows("Avvio").empty(); ++i) {
            if (s->window("Avvio", std::chrono::seconds(10))) s->keys({"Return"});
            s->gone("Avvio", std::chrono::seconds(15));
        }
        EXPECT_TRUE(s->windows("Avvio").empty()) << s->titles();
    }
    EXPECT_EQ(notices, 1);
    screen_->screenshot("e2e_first_workstation.png");
    second.screenshot("e2e_second_workstation.png");
    ASSERT_NO_FATAL_FAILURE(second.quit());
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::vector<std::string> lines = logLines();
    for (const std::string& line : lines) EXPECT_EQ(line.find("RECOV."), std::string::npos) << line;
    EXPECT_EQ(lines.size(), 4u);  // two logins and two logouts
    // The default users were added once.
    EXPECT_EQ(fieldOfRecords(data_ / "USER.DBF", "UTNR"), (std::vector<std::string>{"000", "001"}));
}

TEST_F(SessionTest, TheCompanyCustomerAndArticleFormsAsTheyShow) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_forms.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Archivi/Tabelle > Tabella Ditta, each of its three tabs.
    choose("a", {"Return"});
    ASSERT_TRUE(window("Tabella Ditta")) << "company form not shown: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_company_general.png");
    ASSERT_TRUE(press({"alt+p"})) << "the parameters tab not shown: " << titles();
    screenshot("e2e_company_parameters.png");
    ASSERT_TRUE(press({"alt+s"})) << "the print tab not shown: " << titles();
    screenshot("e2e_company_print.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Tabella Ditta")) << titles();

    // The customer form on a new customer's page.
    choose("a", {"Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(window("Anagrafica Clienti/Fornitori")) << titles();
    type("C");
    type("ros01");
    ASSERT_TRUE(press({"Return"})) << titles();
    screenshot("e2e_customer_form.png");
    ASSERT_TRUE(escapeFrom("Anagrafica Clienti/Fornitori")) << titles();

    // The article form on a new article's page.
    choose("a", {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(window(".*Articol.*")) << "article form not shown: " << titles();
    type("vite06");
    ASSERT_TRUE(press({"Return"}, 40s)) << titles();
    screenshot("e2e_article_form.png");
    ASSERT_TRUE(escapeFrom(".*Articol.*")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::exists(data_ / "ERROR.LOG"));
}

// The run command's virtual screen has no window manager to hand the
// keyboard on. Once the login and the start's box are gone, and again once a
// form is left, the main window has it by itself: Alt and a menu letter open
// that menu with no click and no window chosen first.
TEST_F(SessionTest, WithoutAWindowManagerTheMainWindowHasTheKeyboardAfterTheLogin) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_keyboard.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1", false));
    ASSERT_NO_FATAL_FAILURE(dismissFirmNotice());
    for (int i = 0; i < 200 && screen_->windows("Quivo v\\..*").empty(); ++i) std::this_thread::sleep_for(100ms);
    const std::vector<std::string> main = screen_->windows("Quivo v\\..*");
    ASSERT_EQ(main.size(), 1u) << titles();
    // The keyboard reaches the main window by itself and Alt+A opens its menu.
    auto altOpensAMenu = [&](const std::string& when) {
        ASSERT_TRUE(settled(40s)) << titles();
        for (int i = 0; i < 50 && strip(screen_->xdo({"getwindowfocus"}).second) != main[0]; ++i)
            std::this_thread::sleep_for(100ms);
        EXPECT_EQ(strip(screen_->xdo({"getwindowfocus"}).second), main[0]) << "the keyboard is nowhere " << when;
        const std::string before = picture();
        keys({"alt+a"});
        EXPECT_TRUE(screen_->differsFrom(before, 10s)) << "the first Alt+A " << when << " opened nothing";
        ASSERT_TRUE(settled(40s));
    };
    ASSERT_NO_FATAL_FAILURE(altOpensAMenu("after the login"));
    screenshot("e2e_keyboard_menu.png");
    // A form opened from that menu and left with Esc hands the keyboard back
    // to the main window: the first Alt after it opens a menu again.
    keys({"Down", "Return"});
    ASSERT_TRUE(screen_->window(".*Tabella Aliquote IVA.*", 60s)) << titles();
    ASSERT_TRUE(settled(40s));
    keys({"Escape"});
    ASSERT_TRUE(screen_->gone(".*Tabella Aliquote IVA.*", 30s)) << titles();
    ASSERT_NO_FATAL_FAILURE(altOpensAMenu("after the form"));
    keys({"Escape"});
    ASSERT_NO_FATAL_FAILURE(quit());
}
