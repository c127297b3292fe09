// The bars of the labels: Code 39 and EAN-13 against their known patterns,
// and both symbols drawn into a picture that an independent reader (zbarimg)
// decodes; which garments get an EAN-13 and the outlet price.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "customers/kesmo/garments/bar_stampa.hpp"
#include "customers/kesmo/garments/barcode_bars.hpp"
#include "support/required_tool.hpp"
#include "support/temp_dir.hpp"
#include "ui/ean13.hpp"

namespace {

// The modules as a black-and-white picture, `scale` pixels a module, with a
// quiet zone of ten modules and bars 60 pixels high.
void writePicture(const std::filesystem::path& p, const std::string& modules, int scale) {
    const int quiet = 10 * scale, w = static_cast<int>(modules.size()) * scale + 2 * quiet, h = 60 + 2 * quiet;
    std::ofstream out(p, std::ios::binary);
    out << "P1\n" << w << " " << h << "\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int m = (x - quiet) / scale;
            const bool dark = y >= quiet && y < h - quiet && x >= quiet && m < static_cast<int>(modules.size()) &&
                              modules[static_cast<std::size_t>(m)] == '1';
            out << (dark ? "1 " : "0 ");
        }
        out << "\n";
    }
}

std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

bool haveZbar() { return std::filesystem::exists("/usr/bin/zbarimg"); }

} // namespace

TEST(LabelBars, Code39AndEan13FollowTheirPatterns) {
    // "*": narrow bar, wide space, narrow bar, narrow space, wide bar, narrow
    // space, wide bar, narrow space, narrow bar.
    EXPECT_EQ(kesmo::code39Modules("*"), "100010111011101");
    EXPECT_EQ(kesmo::code39Modules("*A*"), "100010111011101" "0" "111010100010111" "0" "100010111011101");
    EXPECT_EQ(kesmo::code39Modules("*a*"), "");   // lower case is not in the set
    // 4006381333931: first digit 4 sets the left half L G L L G G.
    const std::string ean = kesmo::ean13Modules(ui::ean13Encode("400638133393").text);
    ASSERT_EQ(ean.size(), 95u);
    EXPECT_EQ(ean.substr(0, 3) + ean.substr(45, 5) + ean.substr(92), "10101010101");
    EXPECT_EQ(ean.substr(3, 7), "0001101");    // 0 in L
    EXPECT_EQ(ean.substr(10, 7), "0100111");   // 0 in G
    EXPECT_EQ(ean.substr(50, 7), "1000010");   // 3 in R
    EXPECT_EQ(kesmo::ean13Modules("12345"), "");
}

TEST(LabelBars, AnIndependentReaderDecodesBothSymbols) {
    QUIVO_REQUIRE_TOOL(haveZbar(), "zbarimg (zbar-tools) is not installed");
    testsupport::TempDir dir;
    const auto code39 = dir.path() / "code39.pbm", ean = dir.path() / "ean13.pbm";
    writePicture(code39, kesmo::code39Modules("*26AB0S000042*"), 3);
    writePicture(ean, kesmo::ean13Modules(ui::ean13Encode("807619000017").text), 3);
    EXPECT_EQ(commandOutput("zbarimg --quiet --raw -Scode39.enable '" + code39.string() + "'"), "26AB0S000042\n");
    EXPECT_EQ(commandOutput("zbarimg --quiet --raw '" + ean.string() + "'"),
              "807619000017" + std::to_string(ui::ean13CheckDigit("807619000017")) + "\n");
}

TEST(LabelRules, WhichGarmentsGetAnEanAndTheOutletPrice) {
    struct Case {
        const char* status;
        const char* stag;
        const char* colour;
        bool ean;
    };
    const Case cases[] = {{"ASS", "S15", "BL", false}, {"ASS", "W15", "BL", false}, {"ASS", "S16", "BL", false},
                          {"ASS", "W16", "BL", true},  {"   ", "S17", "BL", true},  {"ASS", "S17", "99", false},
                          {"ANN", "W20", "BL", false}};
    for (const Case& c : cases)
        EXPECT_EQ(kesmo::garmentHasEan(c.status, c.stag, std::string("GIACCA TES1") + c.colour), c.ean)
            << c.status << c.stag << c.colour;
    EXPECT_EQ(kesmo::outletPrice(129, 40), 77);
    EXPECT_EQ(kesmo::outletPrice(129.5, 0), 130);
    EXPECT_EQ(kesmo::outletPrice(0.5 * 3, 0), 2);
}
