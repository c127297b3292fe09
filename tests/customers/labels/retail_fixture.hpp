/*
 * Builds the tables, pictures and job values that a retail label test needs, and runs the job.
 * SetUp fills the season's tables and resets the public print settings; a test then puts its rows
 * in NV_ETI_R, and calls writePictures when the labels need their images. declareJob must come
 * before the calculation, the print or an import, which work on its private variables. Those
 * variables live in scope_ until TearDown.
 */
#pragma once
// A retail label job of season S26 over the label fixture: compositions and
// linings of S26 (with a twin of another season that must never be seen),
// article details, materials with their picture codes and the pictures the
// retail label draws (one name picture 48 pixels high); the job values
// declared as etich_nv declares them.
#include <memory>
#include <string>
#include <vector>

#include "customers/labels/retail_job.hpp"
#include "label_pictures.hpp"
#include "labels_fixture.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/macro/variables.hpp"
#include "print/print_job.hpp"
#include "shell/settings_store.hpp"
#include "ui/table_access.hpp"

class RetailTest : public LabelsTest {
protected:
    void SetUp() override {
        LabelsTest::SetUp();
        // Left empty here: a test calls makeTable again with its own job rows.
        makeTable("NV_ETI_R");
        makeTable("Z_INI");
        seasons({"S26", "W26"});
        // The W26 row shares the code C1 with an S26 row but has 50% silk and the symbols 9 9 9,
        // so a lookup that ignores the season gives visibly different results. C2 has a part at 0%
        // ahead of the one at 100%.
        makeTable("NV_ETI_C", {
                                  composition("W26", "C1", "9 9 9", {{50, "SETA"}}),
                                  composition("S26", "C1", "A1 2C", {{80, "LANA"}, {20, "SETA"}}),
                                  composition("S26", "C2", "M 21X", {{0, "COTONE"}, {100, "LANA"}}),
                              });
        makeTable("NV_ETI_F", {
                                  {{"STAG", text("S26")},
                                   {"COD", text("F01")},
                                   {"DESCRIZ", text("Viscosa")},
                                   {"PRC1", base::Value(100.0)},
                                   {"ETI_M1", text("VISCOSA")},
                                   {"SIMBOLI", text("0 1 A")}},
                              });
        // GIACCA also exists in W26, there with composition C2 and no note. GONNA leaves XANIM
        // blank, the case opposite to GIACCA.
        makeTable("NV_ETI_D", {
                                  {{"STAG", text("W26")}, {"COD", text("GIACCA")}, {"ETINV_C", text("C2")},
                                   {"XANIM", text("X")}},
                                  {{"STAG", text("S26")}, {"COD", text("GIACCA")}, {"ETINV_C", text("C1")},
                                   {"XANIM", text("X")}, {"NOTE", text("bottoni in corno")}},
                                  {{"STAG", text("S26")}, {"COD", text("GONNA")}, {"ETINV_C", text("C1")}},
                              });
        // The BMP code is the end of a picture's name: LA goes with M-LA.PNG, which writePictures
        // creates.
        makeTable("KS_ETI_M", {
                                  {{"COD", text("LANA")}, {"BMP", text("LA")}},
                                  {{"COD", text("SETA")}, {"BMP", text("SE")}},
                                  {{"COD", text("COTONE")}, {"BMP", text("CO")}},
                                  {{"COD", text("VISCOSA")}, {"BMP", text("VI")}},
                              });
        kesmo::setCurrentSeason("S26");
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        // Blank by default, so a test that wants a file name of its own sets it after SetUp.
        setPublic("prn_pdf", "");
    }
    void TearDown() override {
        // Released here because the member itself would go only with the fixture, after the base
        // has already been torn down.
        scope_.reset();
        LabelsTest::TearDown();
    }

    // Numbers the parts from 1 in the order given: {80, LANA}, {20, SETA} becomes PRC1 80, ETI_M1
    // LANA, PRC2 20, ETI_M2 SETA. Fields for further parts are not set.
    Row composition(const char* stag, const char* cod, const char* symbols,
                    const std::vector<std::pair<double, std::string>>& parts) {
        Row r{{"STAG", text(stag)}, {"COD", text(cod)}, {"DESCRIZ", text(cod)}, {"SIMBOLI", text(symbols)}};
        for (std::size_t k = 0; k < parts.size(); ++k) {
            r["PRC" + std::to_string(k + 1)] = base::Value(parts[k].first);
            r["ETI_M" + std::to_string(k + 1)] = text(parts[k].second);
        }
        return r;
    }
    // The quantity is the number of labels the row prints. The scale is the code of the size run,
    // the tag one size in it, such as STP and 38.
    static Row jobRow(const char* mod, const char* comp, const char* lining, const char* scale, const char* tag,
                      double qta) {
        return {{"MOD", text(mod)},       {"ETINV_C", text(comp)}, {"ETINV_F", text(lining)},
                {"COD_NUM", text(scale)}, {"TAG", text(tag)},      {"QTA", base::Value(qta)}};
    }
    // The care-symbol pictures, the two headings and the name pictures: SE
    // is 48 pixels high, the others 24.
    void writePictures() {
        // Writes all 5 x 8 = 40 pairs, L0.PNG to PX.PNG. Looping over a std::string leaves out the
        // terminating null that a plain literal would add, and starting the path as a std::string
        // makes + append the characters instead of moving a pointer.
        for (char c : std::string("LCASP"))
            for (char s : std::string("0123ACMX"))
                labelpictures::write(dir_.path(), std::string("KSM/SYMBOL/") + c + s + ".PNG", 40, 40, 40, 90, 200);
        for (const char* h : {"M-TX", "M-FX"})
            labelpictures::write(dir_.path(), std::string("NVR/SYMBOL/TEX/") + h + ".PNG", 200, 24, 220, 60, 40);
        for (const char* m : {"M-LA", "M-CO", "M-VI"})
            labelpictures::write(dir_.path(), std::string("NVR/SYMBOL/TEX/") + m + ".PNG", 160, 24, 120, 60, 160);
        labelpictures::write(dir_.path(), "NVR/SYMBOL/TEX/M-SE.PNG", 160, 48, 60, 160, 60);
    }
    // The job values as etich_nv declares them.
    void declareJob(const std::string& conf = " ", const std::string& head = " ", double addImp = 0) {
        // A further call in the same test replaces the scope, so the values start afresh.
        scope_ = std::make_unique<macro::PrivateScope>();
        scope_->declare("nEtichMax", base::Value(0.0));
        scope_->declare("nEtichUsed", base::Value(0.0));
        scope_->declare("nEtichLeft", base::Value(0.0));
        // The percentage an import adds to the ordered quantities: at 10, an order of 10 becomes
        // 12 labels and one of 20 becomes 23.
        scope_->declare("nAddImp", base::Value(addImp));
        scope_->declare("nTitolo", base::Value(1.0));
        scope_->declare("cTitolo1", text(base::Padr("NUVELA", 32)));
        scope_->declare("cTitolo2", text(base::Padr("Made in Italy", 32)));
        scope_->declare("cTitolo3", text(base::Padr("www.nuvela.example", 32)));
        scope_->declare("xStConf", text(conf));
        scope_->declare("xStHead", text(head));
        // False means the import's tables are not loaded yet. A successful import sets it to true,
        // and later imports under the same scope reuse what was loaded, so a test that needs a new
        // load declares the job again.
        scope_->declare("lArrayIMP", base::Value(false));
        scope_->declare("aTabFod", base::Value());
        scope_->declare("aTabTaglie", base::Value());
    }
    // The job printed as PgDn prints it; the default printer is "Etichette".
    void printJob() {
        hl.prints().addPrinter("Etichette", prn::PaperInfo{{2100, 2970}, 0, 0, 2100, 2970}, true);
        // The season scope comes before the job table is selected and calculated, and the
        // calculation before the print.
        kesmo::applySeasonScope("S26", kesmo::seasonTables("sys_NVfiles"));
        ui::GSelect("NV_ETI_R");
        labels::nv_etich_r_calc();
        print::GStampa("nv_etich_stampa", 1, 2, 1, 1, 5);
        table::closeAll();
    }

    // Null until declareJob is called; resetting it in TearDown is harmless for tests that never
    // declare a job.
    std::unique_ptr<macro::PrivateScope> scope_;
};
