/*
 * Fills the label tables with fixed rows before each test and, on request, prints a label job
 * through a recording printer whose pages a test can read back. The row builders turn short
 * argument lists into table rows, which SetUp and the job helper store through makeTable. A test
 * puts rows in KS_ETI_R, writes the pictures if it needs them, declares the job values, prints,
 * and then reads the pages. The declared values live in a scope held by the fixture, so they last
 * from their declaration to TearDown.
 */
#pragma once
// A production label job of season S26 over the label fixture: sizes of five
// nations for drop 1 (stored with the German row first), three groups of the
// three label types, compositions, inserts, a lining, a fur, a descriptive
// label, materials in nine languages and the care-symbol pictures; the job
// values declared as the job screen declares them.
#include <memory>
#include <string>
#include <vector>

#include "customers/labels/label_codes.hpp"
#include "label_pictures.hpp"
#include "labels_fixture.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/macro/variables.hpp"
#include "print/print_job.hpp"
#include "shell/settings_store.hpp"
#include "ui/table_access.hpp"

class ProductionTest : public LabelsTest {
protected:
    // The base SetUp runs first because what follows builds on its fixture. KS_ETI_R is only made
    // empty here; the job rows are left to each test.
    void SetUp() override {
        LabelsTest::SetUp();
        makeTable("KS_ETI_R");
        makeTable("Z_INI");
        seasons({"S26", "W26"});
        std::vector<Row> sizes;
        // Each number is the nation's size in T01; the following columns go up by 2. IT runs from
        // 40 in T01 to 62 in T12, US from 4 to 26.
        const std::vector<std::pair<std::string, int>> nations{
            {"DE", 34}, {"IT", 40}, {"FR", 36}, {"GB", 8}, {"US", 4}};
        for (const auto& [naz, base] : nations) {
            Row r{{"NAZ", text(naz)}, {"DROP", text("1")}, {"DESCRIZ", text("Donna")}};
            // Column numbers have two digits, so k = 9 gives T09 and k = 10 gives T10.
            for (int k = 1; k <= 12; ++k)
                r["T" + std::string(k < 10 ? "0" : "") + std::to_string(k)] = text(std::to_string(base + 2 * (k - 1)));
            sizes.push_back(r);
        }
        // A second Italian row, told apart from the first only by its DROP, with a single size
        // filled. A lookup by nation alone would meet the drop 1 row first.
        sizes.push_back({{"NAZ", text("IT")}, {"DROP", text("2")}, {"DESCRIZ", text("Uomo")}, {"T01", text("46")}});
        makeTable("KS_TAG", sizes);
        makeTable("KS_ETI_G", {
                                  group("A", "1", "1", "ETA1"),
                                  group("B", "2", " ", "ETB1"),
                                  group("C", "3", "2", "ETC1"),
                              });
        // The parts of each composition add up to 100. Every SIMBOLI value in this fixture is five
        // characters long, blanks included, so the spaces inside the strings count: "M    " is one
        // mark and four blanks.
        makeTable("KS_ETI_C", {
                                  composition("C1", "T100", "3 1 0", {{80, "LANA"}, {20, "SETA"}}),
                                  composition("I1", "", "M    ", {{100, "COTONE"}}),
                              });
        makeTable("KS_ETI_F", {{{"STAG", text("S26")},
                                {"COD", text("F01")},
                                {"DESCRIZ", text("Viscosa")},
                                {"PRC1", base::Value(100.0)},
                                {"ETI_M1", text("VISCOSA")}}});
        makeTable("KS_ETI_P", {{{"STAG", text("S26")},
                                {"COD", text("VOLPE")},
                                {"DESCRIZ", text("VOLPE ROSSA")},
                                {"DESCR_E", text("RED FOX")},
                                {"DESCR_L", text("Vulpes vulpes")},
                                {"T_PELO_I", text("Pelo naturale")},
                                {"T_PELO_E", text("Natural fur")},
                                {"ORIGIN_I", text("Finlandia")},
                                {"ORIGIN_E", text("Finland")},
                                {"SIMBOLI", text("  2 X")}}});
        Row d{{"COD", text("D1")}, {"DESCRIZ", text("Giacca")}};
        for (int k = 1; k <= 13; ++k) {
            const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
            d["ITA" + n] = text(k == 2 ? "" : "Riga italiana " + n);
            d["ENG" + n] = text(k == 2 ? "" : "English line " + n);
        }
        makeTable("KS_ETI_D", {d});
        // The nine names go to DESLING1 to DESLING9 in the order given, English first, so moving
        // one changes its language. The second argument is the picture code: LA, SE, CO and VI
        // have matching M- pictures in writePictures, while the heading words and POLIAMMIDE have
        // none.
        makeTable(
            "KS_ETI_M",
            {
                material("TESSUTO", "",
                         {"Fabric", "Stoff", "Tissu", "Stof", "Stof", "Tyg", "Kangas", "Tejido", "Tecido"}),
                material("INSERTI", "",
                         {"Inserts", "Einsatze", "Inserts", "Inzetstukken", "Indsatser", "Insatser", "Osat", "Insertos",
                          "Insercoes"}),
                material("FODERA", "",
                         {"Lining", "Futter", "Doublure", "Voering", "For", "Foder", "Vuori", "Forro", "Forro"}),
                material("LANA", "LA", {"Wool", "Wolle", "Laine", "Wol", "Uld", "Ull", "Villa", "Lana", "La"}),
                material("SETA", "SE", {"Silk", "Seide", "Soie", "Zijde", "Silke", "Siden", "Silkki", "Seda", "Seda"}),
                material(
                    "COTONE", "CO",
                    {"Cotton", "Baumwolle", "Coton", "Katoen", "Bomuld", "Bomull", "Puuvilla", "Algodon", "Algodao"}),
                material("VISCOSA", "VI",
                         {"Viscose", "Viskose", "Viscose", "Viscose", "Viskose", "Viskos", "Viskoosi", "Viscosa",
                          "Viscose"}),
                material("POLIAMMIDE", "",
                         {"Polyamide fibre", "Polyamidfaser", "Fibre polyamide", "Polyamidevezel", "Polyamidfiber",
                          "Polyamidfiber", "Polyamidikuitu", "Poliamida", "Poliamida"}),
            });
        // This must agree with the STAG written by the row builders. W26 is a known season too,
        // but no row here belongs to it.
        kesmo::setCurrentSeason("S26");
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        setPublic("sys_font", "DejaVu Sans Mono");
    }
    // The job values are released while the base fixture is still standing. Left to the member's
    // destructor, they would go only after the base TearDown had run. Without a declareJob call
    // the pointer is null and the reset does nothing.
    void TearDown() override {
        scope_.reset();
        LabelsTest::TearDown();
    }

    // The type is stored twice, as COD_LING and inside MADE_ETC: type "2" also gives "tipo 2", so
    // printed text shows which group it came from.
    Row group(const char* cod, const char* type, const char* fornEt, const char* label) {
        return {{"STAG", text("S26")},
                {"COD", text(cod)},
                {"DESCRIZ", text(std::string("Gruppo ") + cod)},
                {"ETICHETTA", text(label)},
                {"MADE_IN", text("MADE IN ITALY")},
                {"MADE_BY", text("by Kesmo")},
                {"MADE_ETC", text(std::string("tipo ") + type)},
                {"FORN_ET", text(fornEt)},
                {"COD_LING", text(type)}};
    }
    Row composition(const char* cod, const char* tes, const char* symbols,
                    const std::vector<std::pair<double, std::string>>& parts) {
        Row r{{"STAG", text("S26")},      {"COD", text(cod)},          {"TES_COD", text(tes)}, {"DESCRIZ", text(cod)},
              {"SIMBOLI", text(symbols)}, {"ETI1_FORN", text("F001")}, {"ETI2_FORN", text("")}};
        // Parts are numbered from 1 in paired columns. C1 gets PRC1 = 80 with ETI_M1 = LANA, then
        // PRC2 = 20 with ETI_M2 = SETA; columns past the last part are not set.
        for (std::size_t k = 0; k < parts.size(); ++k) {
            r["PRC" + std::to_string(k + 1)] = base::Value(parts[k].first);
            r["ETI_M" + std::to_string(k + 1)] = text(parts[k].second);
        }
        return r;
    }
    Row material(const char* cod, const char* bmp, const std::vector<std::string>& names) {
        Row r{{"COD", text(cod)}, {"BMP", text(bmp)}};
        for (std::size_t k = 0; k < names.size(); ++k) r["DESLING" + std::to_string(k + 1)] = text(names[k]);
        return r;
    }
    // The codes must match rows made in SetUp for the job to find its data; an empty string leaves
    // that part out of the row.
    Row jobRow(const char* mod, const char* tag, const char* grp, const char* comp, const char* ins, const char* fod,
               const char* fur, const char* descr, const char* x1, double qta, double progress) {
        return {{"MOD", text(mod)},
                {"TAG", text(tag)},
                {"ETI_G", text(grp)},
                {"ETI_C", text(comp)},
                {"ETI_I", text(ins)},
                {"ETI_F", text(fod)},
                {"ETI_P", text(fur)},
                {"ETI_D1", text(descr)},
                {"X1", text(x1)},
                {"QTA", base::Value(qta)},
                {"PROGRESS", base::Value(progress)}};
    }
    // Three labels of each type: A (standard) with inserts, lining and the
    // animal-origin mark; B (Spanish) with a fur; C (Asian) with fur,
    // descriptive label, inserts and lining.
    void threeOfEachType() {
        // PROGRESS is the previous row's value plus its QTA: 1, then 1 + 3 = 4, then 4 + 3 = 7.
        // Size 44 is T03 and 52 is T07 of the Italian drop 1 row, while 99 is in no nation's row.
        // The "---" lining is a filled field that names no KS_ETI_F record, unlike an empty one.
        shell::SaveIni("KS_ETICH", "reg.tess", "RN 4455");
        makeTable("KS_ETI_R", {
                                  jobRow("GIACCA", "44", "A", "C1", "I1", "F01", "", "", "X", 3, 1),
                                  jobRow("GONNA", "52", "B", "C1", "", "---", "VOLPE", "", "", 3, 4),
                                  jobRow("CAPPOT", "99", "C", "C1", "I1", "F01", "VOLPE", "D1", "", 3, 7),
                              });
    }
    // The care-symbol pictures, captions, headings and names the job draws.
    void writePictures() {
        const std::string cats = "LCASP";
        // Five letters by seven marks make 35 pairs, each written as a plain and an ASIA picture.
        // The last mark is a blank, so names such as "L .PNG" contain a space.
        for (char c : cats)
            for (char s : std::string("0123MX ")) {
                // The name starts from a std::string so that adding c and s appends characters; on
                // a bare literal the + would move the pointer.
                labelpictures::write(dir_.path(), std::string("KSM/SYMBOL/") + c + s + ".PNG", 40, 40, 40, 90, 200);
                labelpictures::write(dir_.path(), std::string("KSM/SYMBOL/ASIA/") + c + s + "-TEX.PNG", 150, 40, 60,
                                     160, 60);
            }
        for (const char* h : {"M-TX", "M-X1", "M-FX"})
            labelpictures::write(dir_.path(), std::string("KSM/SYMBOL/ASIA/") + h + ".PNG", 90, 20, 220, 60, 40);
        for (const char* m : {"M-LA", "M-SE", "M-CO", "M-VI"})
            labelpictures::write(dir_.path(), std::string("KSM/SYMBOL/ASIA/") + m + ".PNG", 70, 20, 120, 60, 160);
    }
    // The job values as etichette declares them.
    void declareJob(const std::string& note1 = "", const std::string& note2 = "") {
        // Held in the member and not in a local, since the values must still exist when printJob
        // runs after this method has returned.
        scope_ = std::make_unique<macro::PrivateScope>();
        auto list = [](const std::vector<std::string>& items) {
            base::Array a;
            for (const std::string& s : items) a.push_back(base::Value(s));
            return base::Value(std::move(a));
        };
        scope_->declare("cDispo", text("D123"));
        scope_->declare("cAnno", text("26"));
        scope_->declare("cDrp_ext", text("1 - DONNA   "));
        // Notes are padded to 42 characters, so the default empty note is declared as 42 blanks
        // and not as an empty string.
        scope_->declare("cNote1", text(base::Padr(note1, 42)));
        scope_->declare("cNote2", text(base::Padr(note2, 42)));
        scope_->declare("nEtichMax", base::Value(0.0));
        scope_->declare("nEtichUsed", base::Value(0.0));
        scope_->declare("nEtichLeft", base::Value(0.0));
        scope_->declare("aEtichLing", list(labels::labelTypes()));
        scope_->declare("aLingArray", list(labels::languageSets()));
    }
    // The job printed as PgDn prints it, on the printer "Ufficio" (A4).
    void printJob() {
        // The sheet measures 2100 by 2970, which is A4 in tenths of a millimetre.
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 0, 0, 2100, 2970});
        // The answer is queued before printing starts, because the print takes it when it asks for
        // a printer. The name has to be the one just added.
        hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
        kesmo::applySeasonScope("S26");
        // KS_ETI_R is selected before etich_r_calc runs, and the calculation comes before the
        // print so that the labels are drawn from calculated rows.
        ui::GSelect("KS_ETI_R");
        macro::callFunction("etich_r_calc");
        print::GStampa("etich_stampa", 1, 2, 1, 1, 4);
        table::closeAll();
    }
    // Gives the pages of the first recorded job only; a second print in the same test does not
    // show here. With no job recorded it returns a static empty list, so the reference stays valid
    // and a test sees zero pages.
    const std::vector<std::vector<headless::DrawCall>>& pages() {
        static const std::vector<std::vector<headless::DrawCall>> none;
        return hl.prints().jobs().empty() ? none : hl.prints().jobs()[0]->pages;
    }

    std::unique_ptr<macro::PrivateScope> scope_;
};
