// A session of the real program through the label master screens that a
// clerk reaches today: from a model of "~Kesmo S.p.a." > "~Merceria" >
// "~Modelli", the inserts' lookup opens the compositions (Ins in its list),
// where a composition is cloned, given its care symbols through the legend,
// a material on no file is refused with its lookup, and a new material is
// made there and taken by the component.
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

class LabelsSession : public SessionTest {
protected:
    // Season S26 with one model, one composition of linen and its material.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_MOD", {{"STAG", Value("S26")}, {"COD", Value("GIACCA")}, {"DESCRIZ", Value("Giacca lino")}});
            appendRow("KS_ETI_C", {{"STAG", Value("S26")}, {"COD", Value("C1")}, {"DESCRIZ", Value("Lino")},
                                   {"PRC1", Value(100)}, {"ETI_M1", Value("LINO")}, {"SIMBOLI", Value("L    ")}});
            appendRow("KS_ETI_M", {{"COD", Value("LINO")}, {"DESLING1", Value("Linen")}});
        });
        // The legend picture the site keeps beside the symbols: a frame of
        // five coloured squares, one a category.
        fs::create_directories(data_.path() / "KSM" / "SYMBOL");
        ASSERT_EQ(run({"python3", "-c", kLegendWriter, (data_.path() / "KSM" / "SYMBOL" / "AAA-LEGENDA.PNG").string()}),
                  0);
    }
    // Kesmo S.p.a. > Merceria > Modelli, the season asked first; the model
    // GIACCA, and from its inserts' lookup (Ins in the list) the key screen
    // of the compositions.
    void toCompositionOfTheModel() {
        choose("k", {"m", "Down", "Down", "Return"});
        ASSERT_TRUE(seasonThen("S26 - Scheda Modelli")) << titles();
        type("GIACCA");
        ASSERT_TRUE(press({"Next"})) << "the model not shown: " << titles();
        // Description, check, descriptive label, then the inserts: its list.
        keys({"Tab", "Tab", "Tab", "F2"});
        ASSERT_TRUE(window("Codici Composiz per Etichette", 40s)) << titles();
        screenshot("e2e_labels_lookup.png");
        keys({"Insert"});
        ASSERT_TRUE(window("S26 - Scheda Composiz. per Etichette", 40s)) << titles();
        EXPECT_TRUE(settled(40s)) << titles();
    }
    static constexpr const char* kLegendWriter = R"~(
import struct, sys, zlib
w, h = 600, 200
colours = [(40, 90, 200), (220, 60, 40), (60, 160, 60), (230, 180, 30), (120, 60, 160)]
rows = []
for y in range(h):
    row = bytearray([0])
    for x in range(w):
        k = x * 5 // w
        inner = 20 < y < h - 20 and 20 < x % (w // 5) < w // 5 - 20
        row += bytes(colours[k]) if inner else bytes((250, 250, 250))
    rows.append(bytes(row))
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
)~";
};

} // namespace

TEST_F(LabelsSession, ACompositionAndAMaterialFromTheLookupsOfAModel) {
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_labels.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    ASSERT_NO_FATAL_FAILURE(toCompositionOfTheModel());

    // A new composition cloned from C1: the code fills its field, so the
    // cursor goes on to "Clona da:" by itself.
    screenshot("e2e_labels_composition_key.png");
    type("N1");
    type("C1");
    ASSERT_TRUE(press({"Next"})) << "the clone not shown: " << titles();
    screenshot("e2e_labels_composition.png");

    // The legend: a code typed in small letters, taken with ok.
    keys({"alt+s"});
    ASSERT_TRUE(window("Legenda simboli di lavaggio", 40s)) << titles();
    type("m0 1x");
    screenshot("e2e_labels_legend.png");
    keys({"Next"});
    ASSERT_TRUE(gone("Legenda simboli di lavaggio", 40s)) << titles();
    ASSERT_TRUE(window("S26 - Scheda Composiz. per Etichette", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();

    // The second component's material: one on no file is refused with the
    // lookup, and there a new material is made and picked.
    keys({"Tab", "Tab", "Tab", "Tab", "Tab"});
    type("XYZ");
    keys({"Tab"});
    ASSERT_TRUE(window("Codici materiali per Etichette", 40s)) << titles();
    screenshot("e2e_labels_material_refused.png");
    keys({"Insert"});
    ASSERT_TRUE(window("Materiali in lingua per Etichette", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    type("LANA");
    ASSERT_TRUE(press({"Next"})) << "the new material's page not shown: " << titles();
    type("LA");               // the picture code fills its field: on to English
    type("Wool");
    screenshot("e2e_labels_material.png");
    // Saved: the new material is on file while its screen still shows.
    keys({"Next"});
    const fs::path materials = data_.path() / "KS_ETI_M.DBF";
    EXPECT_TRUE(eventually([&] {
        const std::vector<std::string> english = fieldOfRecords(materials, "DESLING1");
        return english.size() == 2 && english[1] == base::Padr("Wool", 20);
    })) << "the material not stored: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Materiali in lingua per Etichette", 40s)) << titles();
    ASSERT_TRUE(window("Codici materiali per Etichette", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_labels_material_list.png");
    keys({"Return"});  // the new material picked into the field
    ASSERT_TRUE(gone("Codici materiali per Etichette", 40s)) << titles();

    // The composition saved, its screen and the inserts' list left, the model too.
    ASSERT_TRUE(window("S26 - Scheda Composiz. per Etichette", 40s)) << titles();
    screenshot("e2e_labels_composition_saved.png");
    keys({"Next"});
    EXPECT_TRUE(eventually([&] {
        const std::vector<std::string> second = fieldOfRecords(data_.path() / "KS_ETI_C.DBF", "ETI_M2");
        return second.size() == 2 && second[1] == base::Padr("LANA", 20);
    })) << "the composition not stored: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Scheda Composiz. per Etichette", 40s)) << titles();
    ASSERT_TRUE(escapeFrom("Codici Composiz per Etichette")) << titles();
    ASSERT_TRUE(window("S26 - Scheda Modelli", 40s)) << titles();
    ASSERT_TRUE(escapeFrom("S26 - Scheda Modelli")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_ETI_C.DBF", "COD"), (std::vector<std::string>{"C1", "N1"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_ETI_C.DBF", "DESCRIZ")[1], base::Padr("Lino", 20));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_ETI_C.DBF", "SIMBOLI")[1], "M0 1X");
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_ETI_C.DBF", "ETI_M2")[1], base::Padr("LANA", 20));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_ETI_M.DBF", "COD"),
              (std::vector<std::string>{base::Padr("LINO", 20), base::Padr("LANA", 20)}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_ETI_M.DBF", "DESLING1")[1], base::Padr("Wool", 20));
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

// The composition C1 opened from the same lookup: a material on no file is
// refused by its lookup, and Esc there puts the field back as it was (LINO);
// Esc on the form answered "Si'" to "Salvo i dati modificati?" then saves
// the composition as it stands: the refused material is never stored.
TEST_F(LabelsSession, AMaterialOnNoFileIsNotStoredByEscAnsweredYes) {
    ASSERT_NO_FATAL_FAILURE(seed());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_labels_esc_yes.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(toCompositionOfTheModel());
    type("C1");                        // the code fills its field: past "Clona da:"
    ASSERT_TRUE(press({"Next"})) << "C1 not shown: " << titles();

    // The first component's material: LANX is on no file.
    keys({"Tab", "Tab", "Tab"});
    type("LANX");
    keys({"Tab"});
    ASSERT_TRUE(window("Codici materiali per Etichette", 40s)) << titles();
    ASSERT_TRUE(press({"Escape"}, 30s, "Codici materiali per Etichette")) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_labels_unknown_material.png");
    const std::string box = opened({"Escape"});   // "Salvo i dati modificati?": Si'
    ASSERT_EQ(box, "Uscita Editing") << titles();
    ASSERT_TRUE(press({"Left", "Left", "space"}, 30s, box)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    EXPECT_TRUE(windows("Composiz. 1").empty()) << "nothing refused is left to save: " << titles();
    screenshot("e2e_labels_unknown_material_saved.png");
    ASSERT_TRUE(escapeFrom("S26 - Scheda Composiz. per Etichette")) << titles();
    ASSERT_TRUE(escapeFrom("Codici Composiz per Etichette")) << titles();
    ASSERT_TRUE(escapeFrom("S26 - Scheda Modelli")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_ETI_C.DBF", "ETI_M1"),
              (std::vector<std::string>{base::Padr("LINO", 20)}));
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
