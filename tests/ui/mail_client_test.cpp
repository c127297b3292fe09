#include <gtest/gtest.h>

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
