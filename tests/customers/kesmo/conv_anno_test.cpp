// The season-code conversion both ways, and the transcoding screen's print.
#include <gtest/gtest.h>

#include "customers/kesmo/base/conv_anno.hpp"
#include "kesmo_fixture.hpp"

using base::Value;
using window::Answer;

class ConvAnnoTest : public KesmoTest {};

TEST_F(ConvAnnoTest, ErpSeasonsBecomeOurCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"4P", "S14"}, {"4Q", "S14"}, {"4I", "W04"}, {"4L", "W04"}, {"AI", "W14"}, {"AP", "S14"},
        {"5Q", "S05"}, {"9L", "W09"}, {"0P", "S10"}, {"3I", "W13"}, {"BX", "-15"}, {"ZQ", "S39"},
        {"A", "-14"},  {"AIX7", "W14"},   // one character: no season; more than two: the rest plays no part
    };
    for (const auto& [sigla, quivo] : cases)
        EXPECT_EQ(kesmo::ConvAnnoKesmo(std::nullopt, std::string(sigla)), std::string(quivo)) << sigla;
}

TEST_F(ConvAnnoTest, OurCodesBecomeErpYearsAndBackFromS15On) {
    // Only the year character comes back, without a season letter. S14 still takes the digit 4
    // while W14 already takes A, since 4 with a winter letter means W04.
    const std::pair<const char*, const char*> cases[] = {
        {"S14", "4"}, {"W13", "3"}, {"S09", "9"}, {"W04", "4"}, {"W14", "A"},
        {"S15", "B"}, {"W19", "F"}, {"S20", "G"}, {"W23", "J"}, {"S24", "K"}, {"W39", "Z"},
    };
    for (const auto& [quivo, year] : cases)
        EXPECT_EQ(kesmo::ConvAnnoKesmo(std::string(quivo), std::nullopt), std::string(year)) << quivo;
    // The round trip starts at 15 because 4P and AP both give S14, which goes back only to 4. From
    // B on, each letter stands for one year.
    for (int y = 15; y <= 39; ++y)
        for (const char* kind : {"S", "W"}) {
            const std::string code = kind + std::to_string(y);
            const std::string year = *kesmo::ConvAnnoKesmo(code, std::nullopt);
            for (char season : std::string(kind[0] == 'S' ? "PQ" : "IL"))
                EXPECT_EQ(kesmo::ConvAnnoKesmo(std::nullopt, year + season), code) << code << season;
        }
}

TEST_F(ConvAnnoTest, NeitherOrBothCodesAreRefused) {
    // One Ok for the box of each refused call below; the last call, with one code given, opens
    // none.
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    EXPECT_EQ(macro::callFunction("ConvAnnoKesmo"), Value());
    EXPECT_EQ(macro::callFunction("ConvAnnoKesmo", std::vector<Value>{Value(std::string("S14")), Value(std::string("4P"))}),
              Value());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Conv.Anno.Kesmo: Parametri Insufficienti.",
                                                    "convers. anno sigla/quivo: Funzione di comparazione in fase di "
                                                    "sviluppo."}));
    // An empty first Value counts as a code not given, so this converts AI just as the direct call
    // with nullopt does.
    EXPECT_EQ(macro::callFunction("ConvAnnoKesmo", std::vector<Value>{Value(), Value(std::string("AI"))}),
              Value(std::string("W14")));
}
