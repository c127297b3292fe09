#include <gtest/gtest.h>

#include "ui/standard_buttons.hpp"

namespace {

// A form of 20 rows x 80 columns (last row 19, last column 79), 8 x 16 cells,
// picture series 2, the cursor right behind the third field at row 5, column 30.
ui::ButtonContext context() {
    ui::ButtonContext c;
    c.maxRow = 19;
    c.maxCol = 79;
    c.cursorRow = 5;
    c.cursorCol = 30;
    c.field = 3;
    c.pictureSeries = 2;
    return c;
}

} // namespace

TEST(StandardButtons, KeywordTable) {
    struct Case { const char* keyword; double row, col, w, h; int picture; const char* text; int event; };
    const Case cases[] = {
        {"esci", 18.5, 66, 100, 24, 201, "", 27},
        {"exit", 18.5, 66, 100, 24, 201, "", 27},
        {"ok", 18.5, 53, 100, 24, 210, "", 65570},
        {"apri", 18.5, 53, 100, 24, 211, "", 0},          // runs Conferma
        {"canc", 18.5, 40, 100, 24, 203, "", 65650},
        {"foto", 18.5, 14, 100, 24, 0, "Foto (Ctrl-W)", 23},
        {"stampa", 18.5, 15, 100, 24, 209, "", 65656},
        {"edit", 18.5, 1, 100, 24, 0, "Edit (INVIO)", 13},
        {"next", 18.5, 53, 100, 24, 208, "", 65655},
        {"back", 18.5, 40, 100, 24, 207, "", 65654},
        {"opzioni", 18.5, 2, 100, 24, 0, "Opzioni (Ctrl-P)", 16},
        {"F2", 18.5, 2, 100, 24, 202, "", 65649},
        {"ESCI", 4, 66, 100, 32, 221, "", 27},
        {"OK", 2, 66, 100, 32, 230, "", 0},               // runs Conferma
        {"APRI", 2, 66, 100, 32, 231, "", 65570},
        {"STAMPA", 17, 66, 100, 32, 229, "", 65656},
        {"EDIT", 2, 66, 100, 32, 0, "Modifica (F10)", 13},
        {"INS", 7, 66, 100, 32, 233, "", 589869},
        {"CANC", 9, 66, 100, 32, 234, "", 589870},
        {"OPT", 7, 66, 100, 32, 235, "", 327760},
        {"date", 5, 30, 16, 16, 241, "", 134217728 + 3},
        {"...", 5, 30, 16, 16, 242, "", 134217828 + 3},
    };
    for (const auto& c : cases) {
        auto b = ui::standardButtons(c.keyword, context());
        ASSERT_EQ(b.size(), 1u) << c.keyword;
        EXPECT_EQ(b[0].row, c.row) << c.keyword;
        EXPECT_EQ(b[0].col, c.col) << c.keyword;
        EXPECT_EQ(b[0].width, c.w) << c.keyword;
        EXPECT_EQ(b[0].height, c.h) << c.keyword;
        EXPECT_EQ(b[0].picture, c.picture) << c.keyword;
        EXPECT_EQ(b[0].text, c.text) << c.keyword;
        EXPECT_EQ(b[0].event, c.event) << c.keyword;
    }
    for (const char* unknown : {"Esci", "Ok", "", "stampa "})
        EXPECT_TRUE(ui::standardButtons(unknown, context()).empty()) << unknown;
}

TEST(StandardButtons, SpinHalvesPickersAndTheMakersPrintButton) {
    auto spin = ui::standardButtons("time", context());
    ASSERT_EQ(spin.size(), 2u);
    EXPECT_EQ(spin[0].row, 4.5);
    EXPECT_EQ(spin[0].height, 8);
    EXPECT_EQ(spin[0].event, 134217928 + 3);
    EXPECT_EQ(spin[1].row, 5);
    EXPECT_EQ(spin[1].event, 134218028 + 3);
    EXPECT_EQ(spin[1].picture, 244);
    EXPECT_TRUE(spin[0].picker && spin[1].picker);
    EXPECT_FALSE(ui::standardButtons("ok", context())[0].picker);

    auto maker = context();
    maker.makerBrand = true;
    auto p = ui::standardButtons("stampa", maker);
    EXPECT_EQ(p[0].col, 2);
    EXPECT_EQ(p[0].picture, 212);
    EXPECT_EQ(p[0].event, 65659);
    EXPECT_EQ(ui::standardButtons("STAMPA", maker)[0].picture, 232);
}
