#include "screen_fixture.hpp"

#include "ui/ean13.hpp"

TEST(Ean13, EncodesCheckDigitAndParitySets) {
    struct Case { const char* code; const char* text; };
    const Case cases[] = {
        {"000000000000", "0AAAAAA*aaaaaa+"},
        {"500000000000", "5AKKAAK*aaaaaf+"},   // first digit 5: sets A B B A A B
        {"000000000001", "0AAAAAA*aaaabh+"},   // check digit 7
        {"400638133393", "4AKGDSL*dddjdb+"},   // a real article code: check digit 1
        {"978020137962", "9HSKCKB*dhjgce+"},   // check digit 4, first digit 9
    };
    for (const auto& c : cases) {
        auto r = ui::ean13Encode(c.code);
        EXPECT_EQ(r.error, "") << c.code;
        EXPECT_EQ(r.text, c.text) << c.code;
        EXPECT_EQ(r.text.size(), 15u) << c.code;
    }
}

TEST(Ean13, RejectsBadCodesWithTheirMessageAndThirteenLettersA) {
    struct Case { const char* code; const char* error; };
    const Case cases[] = {
        {"0000000000000", "Errore lunghezza Codice."},   // already carries a check digit
        {"0000000000A", "Errore lunghezza Codice."},     // length checked before the letters
        {"", "Errore lunghezza Codice."},
        {"00000 000000", "Caratteri non consentiti."},
        {"00000000000X", "Caratteri non consentiti."},
        {"-00000000000", "Caratteri non consentiti."},
    };
    for (const auto& c : cases) {
        auto r = ui::ean13Encode(c.code);
        EXPECT_EQ(r.error, c.error) << c.code;
        EXPECT_EQ(r.text, "aaaaaaaaaaaaa") << c.code;
    }
}

TEST_F(ScreenTest, Ean13TellsTheUserAboutARejectedCode) {
    EXPECT_EQ(ui::Ean13("000000000000"), "0AAAAAA*aaaaaa+");
    EXPECT_TRUE(hl.messageBoxes().empty());
    hl.answer(window::Answer::Ok);
    EXPECT_EQ(ui::Ean13("12345"), "aaaaaaaaaaaaa");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Ean13");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Codice: 12345:\r\nErrore lunghezza Codice.");
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Stop);
}
