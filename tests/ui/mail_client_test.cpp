#include "screen_fixture.hpp"

#include "platform/base/data_path.hpp"
#include "platform/devices/process_launcher.hpp"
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

TEST(MailClient, ClientFromTheSettingsAndNoAttachment) {
    ui::setMailClient({"my-mailer", "--profile", "x"});
    auto argv = ui::mailClientArgv(ui::mailClient(), "a@b.it", "", "", "   ");
    EXPECT_EQ(argv, (Argv{"my-mailer", "--profile", "x", "--utf8", "--subject", "", "--body", "", "a@b.it"}));
    ui::setMailClient({});
    EXPECT_EQ(ui::mailClient(), (Argv{"xdg-email"}));
}

TEST_F(ScreenTest, UMailHandsTheMessageToTheClientOrSaysItCannot) {
    testsupport::TempDir dir;
    base::setDataFolder(dir.path());
    devices::RecordingLauncher rec;
    devices::ScopedLauncher scope(rec);
    ui::setMailClient({});
    EXPECT_TRUE(ui::UMail("rossi@example.com  ", "Invio \"Fattura\" n. 12", "Caff\x8a 100%",
                          "\\PDF\\FATT0012.PDF"));
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].wait, devices::Wait::No);
    EXPECT_EQ(rec.calls[0].argv,
              (Argv{"xdg-email", "--utf8", "--subject", "Invio \"Fattura\" n. 12", "--body", "Caff\xC3\xA8 100%",
                    "--attach", (dir.path() / "PDF" / "FATT0012.PDF").string(), "rossi@example.com"}));
    EXPECT_TRUE(hl.messageBoxes().empty());

    rec.result = {false, -1};
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(ui::UMail("a@b.it", "s", "b", ""));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Posta elettronica");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Errore accesso file BAT");
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Stop);
    base::setDataFolder({});
}
