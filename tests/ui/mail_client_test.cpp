#include "screen_fixture.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/base/data_path.hpp"
#include "platform/devices/process_launcher.hpp"
#include "support/station_ini.hpp"
#include "support/temp_dir.hpp"
#include "ui/mail_client.hpp"

using Argv = std::vector<std::string>;

TEST(MailClient, EachValueTravelsAsItsOwnArgument) {
    auto argv = ui::mailClientArgv({"xdg-email"}, "  rossi@example.com   ", "Invio \"Fattura\" 12",
                                   "Sconto 10% & saluti\r\nsecond line\" & del *", "/data/PDF/F12.pdf  ");
    EXPECT_EQ(argv, (Argv{"xdg-email", "--utf8", "--subject", "Invio \"Fattura\" 12", "--body",
                          "Sconto 10% & saluti\r\nsecond line\" & del *", "--attach", "/data/PDF/F12.pdf",
                          "rossi@example.com"}));
}

TEST(MailClient, ClientFromTheWorkstationAndNoAttachment) {
    ui::setMailClient({"my-mailer", "--profile", "x"});
    auto argv = ui::mailClientArgv(ui::mailClient(), "a@b.it", "", "", "   ");
    EXPECT_EQ(argv, (Argv{"my-mailer", "--profile", "x", "--utf8", "--subject", "", "--body", "", "a@b.it"}));
    ui::setMailClient({});
    EXPECT_EQ(ui::mailClient(), (Argv{"xdg-email"}));
    testsupport::StationIni station;
    station.set("programmi", "mail", "thunderbird-email --utf8only");
    EXPECT_EQ(ui::mailClient(), (Argv{"thunderbird-email", "--utf8only"}));
}

// A party's e-mail field, which anyone can write, is handed on only when it
// is one address: never a mail link with parameters (a hidden copy, a file
// attached), a second address, or an option of the client.
TEST(MailClient, OnlyOneAddressPasses) {
    for (const char* good : {"rossi@example.com", "  mario.rossi+fatture@posta.example.it  ", "o'neil@ex-ample.co.uk",
                             "a_b-c@x.it"})
        EXPECT_EQ(ui::mailAddressFault(good), "") << good;
    struct Case {
        const char* address;
        const char* fault;
    };
    for (const Case& c : {Case{"", "indirizzo vuoto"},
                          Case{"rossi", "manca la @"},
                          Case{"mailto:a@b.it?bcc=spia@x.it&attach=/etc/passwd", "un solo indirizzo per volta"},
                          Case{"mailto:a@b.it", "carattere \":\" non ammesso prima della @"},
                          Case{"a@b.it?bcc=spia@x.it", "un solo indirizzo per volta"},
                          Case{"a@b.it&attach=~/.ssh/id_rsa", "carattere \"&\" non ammesso nel dominio"},
                          Case{"--attach=/etc/passwd@x.it", "comincia con \"-\""},
                          Case{"a@b.it,c@d.it", "un solo indirizzo per volta"},
                          Case{"a@b.it; c@d.it", "un solo indirizzo per volta"},
                          Case{"a@b.it c@d.it", "un solo indirizzo per volta"},
                          Case{"a@b", "il dominio non ha un punto"},
                          Case{".a@b.it", "punto fuori posto prima della @"},
                          Case{"a@b..it", "punto fuori posto nel dominio"},
                          Case{"@b.it", "manca il testo prima della @"},
                          Case{"a\r\nbcc@b.it", "carattere di controllo prima della @"},
                          Case{"caff\x8a@b.it", "carattere \"\x8a\" non ammesso prima della @"}})
        EXPECT_EQ(ui::mailAddressFault(c.address), c.fault) << c.address;
    EXPECT_EQ(ui::mailAddressFault(std::string(250, 'a') + "@b.it"), "piu' di 254 caratteri");
}

TEST_F(ScreenTest, UMailHandsTheMessageToTheClientOrSaysItCannot) {
    testsupport::TempDir dir;
    base::setDataFolder(dir.path());
    devices::RecordingLauncher rec;
    devices::ScopedLauncher scope(rec);
    ui::setMailClient({});
    std::filesystem::create_directories(dir / "PDF");
    testsupport::writeFile(dir / "PDF" / "FATT0012.PDF", "%PDF fattura 12");
    EXPECT_TRUE(ui::UMail("rossi@example.com  ", "Invio \"Fattura\" n. 12", "Caff\x8a 100%",
                          "\\PDF\\FATT0012.PDF"));
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].wait, devices::Wait::No);
    // The client gets the clerk's own copy of the file's bytes.
    EXPECT_EQ(rec.calls[0].argv,
              (Argv{"xdg-email", "--utf8", "--subject", "Invio \"Fattura\" n. 12", "--body", "Caff\xC3\xA8 100%",
                    "--attach", testsupport::handedFile("FATT0012.PDF").string(), "rossi@example.com"}));
    EXPECT_EQ(testsupport::readFile(testsupport::handedFile("FATT0012.PDF")), "%PDF fattura 12");
    EXPECT_TRUE(hl.messageBoxes().empty());

    // An address that is no single address is told and reaches no client.
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(ui::UMail("a@b.it?bcc=spia@x.it", "s", "b", ""));
    EXPECT_EQ(rec.calls.size(), 1u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Posta elettronica");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Indirizzo e-mail non valido: a@b.it?bcc=spia@x.it\r\nun solo indirizzo per "
                                         "volta\r\n\r\nIl messaggio non e' stato preparato.");
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Stop);

    // A body one argument cannot hold (its letters doubled by UTF-8) is
    // told with its size and reaches no client; one that fits goes whole.
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(ui::UMail("a@b.it", "s", std::string(70 * 1024, '\x8a'), ""));
    EXPECT_EQ(rec.calls.size(), 1u);
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].text, "Il testo del messaggio e' troppo lungo per il programma di posta:\r\n140 "
                                         "KB, al massimo 128 KB.\r\n\r\nIl messaggio non e' stato preparato.");
    EXPECT_TRUE(ui::UMail("a@b.it", "s", std::string(ui::kMostArgumentBytes, 'a'), ""));
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[1].argv[5].size(), ui::kMostArgumentBytes);

    rec.result = {false, -1};
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(ui::UMail("a@b.it", "s", "b", ""));
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[2].title, "Posta elettronica");
    EXPECT_EQ(hl.messageBoxes()[2].text, "Errore accesso file BAT");
    EXPECT_EQ(hl.messageBoxes()[2].icon, window::Icon::Stop);
    base::setDataFolder({});
}

// The PDF lies in the shared folder, where a colleague can put anything under
// its name: a link to a file of the clerk's, a pipe, nothing. None of them
// reaches a mail, none waits, each is told; and a link renamed over the PDF
// once the client has been started changes nothing of what it attaches.
TEST_F(ScreenTest, AnAttachmentPlantedOrSwappedInTheSharedFolderNeverCarriesTheClerksFile) {
    testsupport::TempDir dir, home;
    base::setDataFolder(dir.path());
    devices::RecordingLauncher rec;
    devices::ScopedLauncher scope(rec);
    ui::setMailClient({});
    const std::filesystem::path secret = home / "id_chiave", pdf = dir / "PDF" / "FATT0013.PDF";
    testsupport::writeFile(secret, "chiave privata");
    std::filesystem::create_directories(dir / "PDF");
    const std::vector<std::pair<const char*, std::function<void()>>> plantings = {
        {"un collegamento", [&] { std::filesystem::create_symlink(secret, pdf); }},
        {"una pipe", [&] { ASSERT_EQ(::mkfifo(pdf.c_str(), 0600), 0); }},
        {"niente", [] {}},
    };
    for (const auto& [what, plant] : plantings) {
        SCOPED_TRACE(what);
        plant();
        hl.answer(window::Answer::Ok);
        EXPECT_FALSE(ui::UMail("rossi@example.com", "s", "b", "PDF\\FATT0013.PDF"));
        ASSERT_FALSE(hl.messageBoxes().empty());
        EXPECT_EQ(hl.messageBoxes().back().text.rfind("L'allegato PDF\\FATT0013.PDF\r\nnon si legge: ", 0), 0u)
            << hl.messageBoxes().back().text;
        std::filesystem::remove(pdf);
    }
    EXPECT_TRUE(rec.calls.empty());

    testsupport::writeFile(pdf, "%PDF fattura 13");
    ASSERT_TRUE(ui::UMail("rossi@example.com", "s", "b", "PDF\\FATT0013.PDF"));
    std::filesystem::create_symlink(secret, dir / "PDF" / "altro");
    std::filesystem::rename(dir / "PDF" / "altro", pdf);
    ASSERT_EQ(rec.calls.size(), 1u);
    const std::string attached = rec.calls[0].argv[rec.calls[0].argv.size() - 2];
    EXPECT_EQ(testsupport::readFile(attached), "%PDF fattura 13");
    EXPECT_EQ(testsupport::readFile(secret), "chiave privata");
    base::setDataFolder({});
}
