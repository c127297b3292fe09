// The retail sizes transcoded through the six scales, as a table: a key of
// each scale, the first and last keys, a key a scale does not hold, and a
// scale code that names none.
#include <gtest/gtest.h>

#include "customers/labels/size_scales.hpp"

using labels::NationSize;
using labels::transcodeSize;

TEST(SizeScalesTest, SizesOfEveryScale) {
    using Sizes = std::vector<NationSize>;
    const std::string one = "IT D-CH F GB USA";
    struct Case {
        const char* scale;
        const char* tag;
        std::optional<Sizes> sizes;
    };
    const std::vector<Case> cases{
        {"STP", "36  ", Sizes{{"IT", "36"}, {"D-CH", "  "}, {"F", "32"}, {"GB", " "}, {"USA", "0"}}},
        {"STP", "38  ", Sizes{{"IT", "38"}, {"D-CH", "32"}, {"F", "34"}, {"GB", "6"}, {"USA", "2"}}},
        {"STP", "56  ", Sizes{{"IT", "56"}, {"D-CH", "50"}, {"F", "52"}, {"GB", "24"}, {"USA", "20"}}},
        {"STP", "37  ", std::nullopt},
        {"STP", "36", std::nullopt}, // keys are compared at their four characters
        {"STM", "XXXL", Sizes{{one, "XXXL"}}},
        {"STC", "XXXL", std::nullopt},
        {"STC", "3XL ", Sizes{{one, "3XL"}}},
        {"STC", "XS  ", Sizes{{one, "XS"}}},
        {"TG ", "6.5 ", Sizes{{one, "6.5"}}},
        {"TG ", "9   ", std::nullopt},
        {"STS", "35  ", Sizes{{"EU", "35"}, {"GB", "2"}, {"USA", "5"}}},
        {"STS", "43  ", Sizes{{"EU", "43"}, {"GB", "10"}, {"USA", "13"}}},
        {"TU ", "TU  ", Sizes{{one, "T.U. ONE SIZE"}}},
        {"TU", "TU  ", Sizes{}}, // no scale: printed as stored
        {"   ", "44  ", Sizes{}},
    };
    for (const Case& c : cases) EXPECT_EQ(transcodeSize(c.scale, c.tag), c.sizes) << c.scale << "/" << c.tag;
    std::vector<std::string> order;
    for (const labels::SizeScale& s : labels::sizeScales()) order.push_back(s.code);
    EXPECT_EQ(order, (std::vector<std::string>{"STP", "STM", "STC", "TG ", "STS", "TU "}));
}
