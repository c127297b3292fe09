// The explosion of a disposition into fabrics, components and accessories
// with its development memo byte for byte; the details form of an incomplete
// master; the insertion dialog typed as a clerk does (insertion, removal,
// the refusals, the memo printed); and a disposition that another
// workstation puts into its list meanwhile.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "customers/kesmo/packing/dispo_explosion.hpp"
#include "customers/kesmo/packing/pack_ext_dispo.hpp"
#include "dispositions_fixture.hpp"
#include "documents/save_intent.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/headless/headless.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/form.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/growth_stops.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"
#include "ui/toolkit_settings.hpp"

using namespace event;
using namespace kesmo::packing;
using base::Value;
using window::Answer;

namespace {

// The rows of a list as "DISP|T_COD|COD|DESCRIZ|QTA_CALC|UM|CONTROVEN|PESO_UN|COSTO_UN|PREZZO_UN|COLLO|ASPETTO|QTA_CONS".
const std::vector<std::string> kAll{"DISP", "T_COD", "COD", "DESCRIZ", "QTA_CALC", "UM", "CONTROVEN",
                                    "PESO_UN", "COSTO_UN", "PREZZO_UN", "COLLO", "ASPETTO", "QTA_CONS"};

constexpr int kLook = 999001;   // a key of the tests: looks at the dialog

// The panel's entries as the dialog's form shows them last (the texts in
// the fixed-pitch font after its heading).
std::vector<std::string> panelShown() {
    std::vector<std::string> panel;
    bool after = false;
    for (const headless::DrawCall& c : headless::Headless::recording(*ui::currentForm()).callsOf(headless::Op::Text)) {
        if (c.text == "Disposizioni:") {
            after = true;
            panel.clear();
        } else if (after && c.attrs.font.family == "Lucida Console") {
            panel.push_back(c.text);
        }
    }
    return panel;
}

} // namespace

TEST_F(DispositionsTest, TwoDispositionsExplodeIntoTheirItemsAndMemo) {
    const std::string title12 = base::Padc("SVILUPPO DISPOSIZIONE N. S26/  12", 61) + "\r\n\r\n";
    const std::string title15 = base::Padc("SVILUPPO DISPOSIZIONE N. S26/  15", 61) + "\r\n\r\n";
    const struct {
        const char* disp;
        const char* plant;
        bool error;
        std::string memo;
    } cases[] = {
        {"  12", "01", false,
         title12 + "= Rilasci associati: =\r\n" + cols("R12-01", "OK") + cols("R12-02", "OK") + "\r\n= Modelli: =\r\n" +
             cols("ABITO  LIN101", "Abito estivo", "    1") + cols("GIACCA LIN101", "Giacca lino", "    2") +
             "\r\n= Tessuti: =\r\n" + cols("LIN1-01", "Lino naturale", "    0.00") + "\r\n= Componenti: =\r\n" +
             cols("B10       BIA001 ---", "Bottone 10 mm", "    5.00") +
             cols("Z20       ZIPBIA ---", "Zip 20 cm", "    2.00") + "\r\n= Accessori: =\r\n" +
             cols("ETIC01", "Etichetta tessuta con logo rica", "    3")},
        {"  15", "02", true,
         title15 + "= Rilasci associati: =\r\n" + cols("R15-01", "OK") + cols("R15-02", "***ERRORE Cod. Stab.***") +
             "\r\n= Modelli: =\r\n" + cols("ABITO  LIN103", "Abito estivo", "    1") +
             cols("CAPPOTTLIN101", "***INESISTENTE***", "    2") + cols("GIACCA LIN102", "Giacca lino", "    3") +
             cols("GIACCA PAN101", "Giacca lino", "    1") + "\r\n= Tessuti: =\r\n" +
             cols("LIN1-02", "Lino naturale", "    0.00") + cols("LIN1-03", "***MANCA COLORE***", "    0.00") +
             cols("PAN1-01", "***INESISTENTE***", "    0.00") + "\r\n= Componenti: =\r\n" +
             cols("B10       BLU001 ---", "Bottone 10 mm", "    4.50") +
             cols("Z20       (LIN1-02)", "***NON ABBINATO***", "    0.00") + "\r\n= Accessori: =\r\n" +
             cols("ETIC01", "Etichetta tessuta con logo rica", "    1") + cols("NOART", "***INESISTENTE***", "    1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disp);
        openSeason();
        const std::optional<Explosion> e = explode(c.disp, c.plant, 61);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->error, c.error);
        EXPECT_EQ(e->memo, c.memo);
        EXPECT_EQ(ui::formStackDepth(), 0u);   // the wait window closed
        table::closeAll();
    }
    openSeason();
    EXPECT_FALSE(explode("  99", "01", 61));
    // The accessory's row values: its description whole, its master's details.
    const std::optional<Explosion> e = explode("  12", "01", 61);
    ASSERT_TRUE(e);
    const ItemEntry& etic = e->items.back();
    EXPECT_EQ(etic.descr, "Etichetta tessuta con logo ricamat");
    EXPECT_EQ(std::tie(etic.unit, etic.category, etic.cost, etic.price),
              std::make_tuple(std::string("N."), std::string("ACCE    "), 0.05, 0.08));
}

// An article without a weight opens its details form once, for the first of
// the garments that carry it: completed, the item has the new weight and
// counts both; left, the item is marked and keeps its first quantity.
TEST_F(DispositionsTest, AnIncompleteMasterAsksItsDetailsOnce) {
    appendRows("KS_T_BAR", {release("S26", "R20-01", "  20", "01")});
    appendRows("KS_R_BAR", {garment("S26", "R20-01", "002001", "ABITO  LIN101", "ETIC02", "ASS"),
                            garment("S26", "R20-01", "002002", "ABITO  LIN101", "ETIC02", "ASS")});
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        if (complete) {
            keys({K_ENTER});
            type("0.015");
            keys({K_PGDN});
        } else {
            keys({K_ESC});
        }
        openSeason();
        const std::optional<Explosion> e = explode("  20", "01", 61);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        ASSERT_TRUE(e);
        const ItemEntry& etic = e->items.back();
        EXPECT_EQ(e->error, !complete);
        EXPECT_EQ(base::Trim(etic.descr), complete ? "Cartellino" : "***DATI INCOMPLETI***");
        EXPECT_EQ(etic.qty, complete ? 2 : 1);
        EXPECT_EQ(etic.weight, complete ? 0.015 : 0);
        EXPECT_TRUE(table::area("Q_ARTICO")->lockList().empty());
        table::closeAll();
    }
    EXPECT_EQ(rowsOf("Q_ARTICO", {"PESO"}).back().at("PESO"), Value(0.015));
}

// A disposition inserted into list 00002: its items as rows, the panel
// showing it among the list's own, sorted; the other season's holder does not
// count.
TEST_F(DispositionsTest, TheDialogInsertsADispositionAsItsRows) {
    std::vector<std::string> panel;
    const ScopedBinding look(kLook, [&panel](const Value&, const Value&, EventTarget*) {
        panel = panelShown();
        return Value();
    });
    type("12");
    keys({K_PGDN});
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({kLook, K_ESC});
    openList("00002");
    table::current()->setOrder(kTagParcel);
    EXPECT_TRUE(Pack_ext_dispo());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Dispo PackList: Confermi inserimento Disposizione?"});
    EXPECT_EQ(panel, (std::vector<std::string>{"  12", "  40", "  41"}));
    table::WorkArea& rows = *table::current();
    EXPECT_EQ(rows.alias(), "KS_R_EXT");
    EXPECT_EQ(rows.order(), kTagParcel);
    EXPECT_FALSE(rows.fileLocked());
    table::closeAll();
    std::vector<std::string> inserted;
    for (const std::string& r : listRows("S2600002", kAll))
        if (r.rfind("  12|", 0) == 0) inserted.push_back(r);
    EXPECT_EQ(inserted, (std::vector<std::string>{
                            "  12|A|LIN1-01|Lino naturale|0|MT|TESS|0.25|4.5|6|0||0",
                            "  12|C|B10       BIA001 ---|Bottone 10 mm|5|N.|MERC|0.002|0.1|0.2|0||0",
                            "  12|C|Z20       ZIPBIA ---|Zip 20 cm|2|N.|MERC|0.002|0.1|0.2|0||0",
                            "  12|P|ETIC01|Etichetta tessuta con logo ric|3|N.|ACCE|0.01|0.05|0.08|0||0",
                        }));
}

// The panel holds two columns: a list with more dispositions shows the
// first ones and, in the last place, how many more it holds.
TEST_F(DispositionsTest, APanelOfMoreDispositionsThanItsColumnsHoldSaysHowManyMore) {
    std::vector<Row> rows;
    for (int d = 60; d > 0; --d) rows.push_back(row("S26", "00001", "V", "X", 0, 0, base::Padl(std::to_string(d), 4).c_str()));
    appendRows("KS_R_EXT", rows);
    std::vector<std::string> panel;
    const ScopedBinding look(kLook, [&panel](const Value&, const Value&, EventTarget*) {
        panel = panelShown();
        return Value();
    });
    keys({kLook, K_ESC});
    openList("00001");
    Pack_ext_dispo();
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(panel.size(), 54u);   // 27 a column
    EXPECT_EQ(panel[0], "   1");
    EXPECT_EQ(panel[29], "  30");   // "  30" is the list's own row of the fixture too
    EXPECT_EQ(panel[52], "  53");
    EXPECT_EQ(panel[53], "+7");
}

// A disposition whose garments are all cancelled explodes into its
// releases alone: confirmed, it writes no row and stands in the panel for
// the rest of the dialog; the next dialog no longer shows it.
TEST_F(DispositionsTest, ADispositionOfCancelledGarmentsWritesNoRow) {
    appendRows("KS_T_BAR", {release("S26", "R33-01", "  33", "01")});
    appendRows("KS_R_BAR", {garment("S26", "R33-01", "003301", "GIACCA LIN101", "ETIC01", "ANN")});
    std::vector<std::vector<std::string>> panels;
    const ScopedBinding look(kLook, [&panels](const Value&, const Value&, EventTarget*) {
        panels.push_back(panelShown());
        return Value();
    });
    type("33");
    keys({K_PGDN, K_PGDN});
    hl.answer(Answer::Ok);
    keys({kLook, K_ESC, kLook, K_ESC});
    openList("00002");
    Pack_ext_dispo();
    Pack_ext_dispo();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(panels, (std::vector<std::vector<std::string>>{{"  33", "  40", "  41"}, {"  40", "  41"}}));
    table::closeAll();
    EXPECT_EQ(listRows("S2600002", {"DISP"}), (std::vector<std::string>{"  40", "  41", "  40", "  40"}));
}

// The prompt's refusals and the removal, one after the other in one dialog;
// then a disposition with errors: told at once, refused on confirm, its
// memo printed with F9.
TEST_F(DispositionsTest, ThePromptRefusesRemovesAndShowsErrors) {
    for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
        setPublic(v, 0);
    setPublic("prn_pdf", "");
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    keys({K_PGDN});                  // nothing typed
    type("30");
    keys({K_PGDN});                  // another list's
    hl.answer(Answer::Ok);
    type("40");
    keys({K_PGDN});                  // this list's: kept
    hl.answer(Answer::No);
    type("40");
    keys({K_PGDN});                  // removed
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    type("99");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    type("15");
    keys({K_PGDN});
    hl.answer(Answer::Ok);           // the errors, told at once
    keys({K_PGDN});
    hl.answer(Answer::Ok);           // refused
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC, K_ESC});
    openList("00002");
    EXPECT_TRUE(Pack_ext_dispo());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    const std::string t = "Dispo PackList: ";
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              t + "Disposizione gia' inserita nel packlist n. 00001.",
                              t + "Disposizione gia' inserita in QUESTO Packing List.\r\n Vuoi cancellarla?",
                              t + "Disposizione gia' inserita in QUESTO Packing List.\r\n Vuoi cancellarla?",
                              t + "Disposizione   40 cancellata.",
                              t + "Non esistono rilasci per la disposizione n.   99",
                              t + "La disposizione   15 contiene uno o piu' errori\r\ne pertanto non puo' essere "
                                  "importata.\r\n\r\nVerificare nel report gli errori e correggerli prima di\r\nuna "
                                  "nuova importazione della stessa disposizione.",
                              t + "Disposizione non importabile causa errori.",
                          }));
    EXPECT_EQ(table::current()->order(), kTagCode);
    table::closeAll();
    // Every row of "  40" went, whatever its kind and parcel; the others stay.
    EXPECT_EQ(listRows("S2600002", {"DISP", "COD"}), std::vector<std::string>{"  41|B10"});
    EXPECT_EQ(listRows("S2600001", {"DISP"}), std::vector<std::string>{"  30"});

    // The memo on one page: the title in the band, the body from the releases
    // on, the date at the foot.
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    EXPECT_EQ(job.title, "Stampa Dispo");
    ASSERT_EQ(job.pages.size(), 1u);
    std::vector<std::string> texts;
    for (const headless::DrawCall& c : job.pages[0])
        if (c.op == headless::Op::Text) texts.push_back(c.text);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "SVILUPPO DISPOSIZIONE N. S26/  15");
    EXPECT_EQ(texts[1], "Pag. 1");
    EXPECT_EQ(texts[2], "= Rilasci associati: =");
    EXPECT_EQ(texts[3], base::Padr("R15-01", 21) + base::Padr("***ERRORE Cod. Stab.***", 31));
    EXPECT_EQ(texts.back(), "Stampato il " + base::Dtoc(ui::sysData()));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "SVILUPPO DISPOSIZIONE N. S26/  15"), 1);
}

// A memo of more lines than a page holds goes on over pages, each with its
// frame, band, title and number; the date stands on the last one only. With
// no memo there is nothing to print.
TEST_F(DispositionsTest, ALongMemoGoesOnOverPages) {
    std::vector<Row> releases;
    for (int i = 0; i < 90; ++i) releases.push_back(release("S26", ("L" + base::StrZero(i, 3)).c_str(), "  77", "05"));
    appendRows("KS_T_BAR", releases);
    for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
        setPublic(v, 0);
    setPublic("prn_pdf", "");
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    type("77");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC, K_ESC});
    openList("00002");
    Pack_ext_dispo();
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    // 93 body lines: the releases' heading, 90 releases, an empty line, the
    // models' heading.
    ASSERT_EQ(job.pages.size(), 2u);
    std::size_t body = 0;
    for (std::size_t p = 0; p < 2; ++p) {
        std::vector<std::string> texts;
        for (const headless::DrawCall& c : job.pages[p])
            if (c.op == headless::Op::Text) texts.push_back(c.text);
        EXPECT_EQ(texts[0], "SVILUPPO DISPOSIZIONE N. S26/  77");
        EXPECT_EQ(texts[1], "Pag. " + std::to_string(p + 1));
        const bool footer = texts.back().rfind("Stampato il ", 0) == 0;
        EXPECT_EQ(footer, p == 1);
        body += texts.size() - 2 - (footer ? 1 : 0);
    }
    EXPECT_EQ(body, 93u);
    table::closeAll();

    hl.answer(Answer::Ok);
    EXPECT_FALSE(macro::callFunction("pack_ext_dispo_st", {}).logical());
    EXPECT_EQ(boxTexts().back(), "Stampa: Non c'e' nulla da stampare!");
}

// Another workstation puts the disposition into list 00001 while the memo
// is read here: the confirmation finds it there, says so and writes nothing.
TEST_F(DispositionsTest, ADispositionTakenElsewhereMeanwhileIsNotInsertedTwice) {
    const ScopedBinding meanwhile(kLook, [](const Value&, const Value&, EventTarget*) {
        EXPECT_TRUE(testsupport::appendElsewhere("KS_R_EXT", [](table::WorkArea& r) {
            r.fieldPut("STAG", Value(std::string("S26")));
            r.fieldPut("MOV_NUM", Value(std::string("00001")));
            r.fieldPut("DISP", Value(std::string("  12")));
            r.fieldPut("T_COD", Value(std::string("A")));
        }));
        return Value();
    });
    type("12");
    keys({K_PGDN, kLook, K_PGDN});
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    keys({K_ESC});
    openList("00002");
    Pack_ext_dispo();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(boxTexts().back(), "Dispo PackList: Disposizione gia' inserita nel packlist n. 00001.");
    table::closeAll();
    EXPECT_EQ(listRows("S2600002", {"DISP"}), (std::vector<std::string>{"  40", "  41", "  40", "  40"}));
}

// Two workstations insert the same disposition into their own lists at the
// same moment, each past the prompt's look: one writes its rows, the other
// is told the first one's number.
TEST_F(DispositionsTest, TwoWorkstationsInsertingOneDispositionLeaveItInOneList) {
    table::closeAll();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const std::vector<bool> wrote = testsupport::runWorkstations(2, [](int w) {
            kesmo::applySeasonScope("S26");
            const std::string num = base::StrZero(w + 1, 5);
            ui::GSelect(kHeaders);
            if (!table::current()->seekIn(1, Value("S26" + num), false)) return false;
            ui::GSelect(kRows);
            const std::optional<Explosion> e = explode("  12", "01", 61);
            if (!e) return false;
            const Insertion done = insertDisposition("  12", e->items);
            table::closeAll();
            return done.written && !done.holder;
        });
        EXPECT_EQ(std::count(wrote.begin(), wrote.end(), true), 1);
        const std::size_t in1 = listRows("S2600001", {"DISP"}).size(), in2 = listRows("S2600002", {"DISP"}).size();
        EXPECT_EQ(in1 + in2, 1u + 4u + 4u) << in1 << " " << in2;   // 00001's own row, 00002's four, four new
        // Back to the start for the next run.
        ASSERT_TRUE(ui::GSelect(kRows));
        table::WorkArea& rows = *table::current();
        ASSERT_TRUE(rows.flock());
        for (rows.goTop(); !rows.eof(); rows.skip(1))
            if (rows.fieldGet("DISP").text() == "  12" && rows.fieldGet("STAG").text() == "S26") rows.deleteRecord();
        rows.commit();
        rows.unlock();
        table::closeAll();
    }
}

// An insertion all or nothing: killed (as kill -9 does) at each of its
// writes, then the next start; or failing at its third row on a full disk.
// Either the four rows of the disposition stand, or none, and no blank
// record either; the clerk is told of the failure, and the disposition can
// be inserted again.
class InsertionTest : public DispositionsTest {
protected:
    // "STAG|MOV_NUM|DISP" of every visible row of KS_R_EXT, sorted.
    std::vector<std::string> everyRow() {
        std::vector<std::string> out;
        for (const Row& r : rowsInFileOrder("KS_R_EXT", {"STAG", "MOV_NUM", "DISP"}))
            out.push_back(r.at("STAG").text() + "|" + r.at("MOV_NUM").text() + "|" + r.at("DISP").text());
        std::sort(out.begin(), out.end());
        table::closeAll();
        return out;
    }
    // "  12" inserted into list 00002 at another workstation killed at its
    // n-th write (a rename or a removal counting, with `names`); true when
    // it was killed.
    static bool insertKilledAt(long n, bool names) {
        return testsupport::runUntilKilled([n, names](testsupport::KillingFileSystem& fs) {
            insertTwelve([&] {
                if (names) fs.alsoAtNames();
                fs.arm(n);
            });
        });
    }
    // "  12" inserted into list 00002, `beforeWrites` run once it is
    // exploded; whether the insertion was tried.
    static bool insertTwelve(const std::function<void()>& beforeWrites) {
        kesmo::applySeasonScope("S26");
        ui::GSelect(kHeaders);
        if (!table::current()->seekIn(1, Value(std::string("S2600002")), false)) return false;
        ui::GSelect(kRows);
        const std::optional<Explosion> e = explode("  12", "01", 61);
        if (!e || e->items.size() != 4) return false;
        beforeWrites();
        insertDisposition("  12", e->items);
        return true;
    }
    // "12" inserted into list 00002 through the dialog, as the clerk types
    // it, at another workstation (a fresh process): a disposition the list
    // holds already is told, not inserted.
    void insertTwelveElsewhere() {
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [this](int) {
                                                   type("12");
                                                   keys({K_PGDN, K_PGDN});
                                                   for (int i = 0; i < 4; ++i) hl.answer(Answer::Ok);
                                                   keys({K_ESC});
                                                   openList("00002");
                                                   Pack_ext_dispo();
                                                   table::closeAll();
                                                   return true;
                                               }),
                  std::vector<bool>{true});
    }
    static std::vector<std::string> withInserted(bool inserted) {
        std::vector<std::string> rows{"S26|00001|  30", "S26|00002|  40", "S26|00002|  40", "S26|00002|  40",
                                      "S26|00002|  41", "W25|00002|  12"};
        if (inserted) rows.insert(rows.begin() + 1, 4, "S26|00002|  12");
        return rows;
    }
};

TEST_F(InsertionTest, KilledAtAnyWriteTheDispositionStandsWholeOrNotAtAll) {
    int killed = 0, whole = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        listRowsAtStart();
        table::closeAll();
        const bool died = insertKilledAt(n, true);
        if (!died) {
            // Past its last write: the insertion stands whole.
            EXPECT_EQ(everyRow(), withInserted(true));
            break;
        }
        ++killed;
        documents::recoverInterruptedSaves({}, {}, false);  // the next start
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        const std::vector<std::string> rows = everyRow();
        if (rows == withInserted(true)) ++whole;
        else EXPECT_EQ(rows, withInserted(false));
    }
    std::printf("insertion killed at %d writes, %d of them with every row written\n", killed, whole);
    EXPECT_GE(killed, 8);  // the record, four appends and their writes
    EXPECT_GE(whole, 1);   // killed as its record went: the rows stay
}

// Killed at each of its writes, then the same disposition inserted at
// another workstation (a fresh process, through the dialog): its looks
// settle the killed one first, and after the next start the disposition's
// rows are there once, whole.
TEST_F(InsertionTest, TheSameInsertionAtAnotherWorkstationAfterAKillStandsOnce) {
    int killed = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        listRowsAtStart();
        table::closeAll();
        if (!insertKilledAt(n, true)) break;
        ++killed;
        insertTwelveElsewhere();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        documents::recoverInterruptedSaves({}, {}, false);  // the next start
        table::closeAll();
        EXPECT_EQ(everyRow(), withInserted(true));
    }
    EXPECT_GE(killed, 8);
}

// An insertion killed where its record stands (its first row appended
// blank; two rows written, the third blank; every row written), then the
// next start killed at each of its writes, then a third start: the
// disposition's four rows stand, or none and no blank one; inserted again
// through the dialog, they stand once.
TEST_F(InsertionTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheInsertionWhole) {
    // The disposition's rows written, and whether a blank one stands.
    const auto written = [this] {
        std::pair<int, bool> out{0, false};
        for (const Row& r : rowsInFileOrder("KS_R_EXT", {"STAG", "MOV_NUM", "DISP"})) {
            out.first +=
                r.at("STAG").text() == "S26" && r.at("MOV_NUM").text() == "00002" && r.at("DISP").text() == "  12";
            out.second = out.second || base::Trim(r.at("STAG").text()).empty();
        }
        table::closeAll();
        return out;
    };
    struct Shape {
        const char* what;
        std::pair<int, bool> left; // the rows written and a blank one, when killed
        bool whole;
    };
    const Shape shapes[] = {{"the first row blank", {0, true}, false},
                            {"two rows written, the third blank", {2, true}, false},
                            {"every row written", {4, false}, true}};
    const std::filesystem::path folder = std::filesystem::current_path();
    for (const Shape& shape : shapes) {
        listRowsAtStart();
        table::closeAll();
        testsupport::startKilledAfterTheAction(
            shape.what, folder, [] { insertTwelve([] {}); },
            [&] { return shell::intentLeft("Pack_ext_dispo") && written() == shape.left; },
            [&] {
                EXPECT_EQ(everyRow(), withInserted(shape.whole));
                EXPECT_FALSE(written().second);
                insertTwelveElsewhere();
                testsupport::expectBooksAgreeAfter("the insertion done again after the third start");
                EXPECT_EQ(everyRow(), withInserted(true));
            },
            4);
    }
}

// An insertion told done, then a power cut losing the removal of its record
// or every change of the folder's names since its last sync: the next start
// takes nothing back, every file stands as the insertion left it on the disk.
TEST_F(InsertionTest, AnInsertionToldDoneStandsAfterAPowerCut) {
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        listRowsAtStart();
        table::closeAll();
        const auto done = testsupport::cutAfter(std::filesystem::current_path(), names, [] {
            EXPECT_TRUE(insertTwelve([] {}));
            EXPECT_FALSE(shell::intentLeft("Pack_ext_dispo"));
        });
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::filesChangedSince(done), std::vector<std::string>{});
        EXPECT_EQ(everyRow(), withInserted(true));
    }
}

// The insertion cut by the power at each of its writes, under each way a
// cut loses the folder's names, then the next start: the disposition's four
// rows stand, or none and no blank one; inserted again through the dialog
// at another workstation, they stand once.
TEST_F(InsertionTest, APowerCutAtEachWriteOfAnInsertionLeavesItWholeOrNone) {
    listRowsAtStart();
    table::closeAll();
    const testsupport::FolderSnapshot before(std::filesystem::current_path(), "before");
    const int cuts = testsupport::powerCutAtEachWrite(
        before, [] { insertTwelve([] {}); },
        [&] {
            const std::vector<std::string> rows = everyRow();
            EXPECT_TRUE(rows == withInserted(true) || rows == withInserted(false)) << testing::PrintToString(rows);
            insertTwelveElsewhere();
            EXPECT_EQ(everyRow(), withInserted(true));
        },
        2);
    std::printf("insertion: the power cut at %d writes\n", cuts);
    EXPECT_GT(cuts, 3);
}

// Killed half-way, then inserted again before any start: the dialog takes
// the cut one back as it opens, and the rows are there once.
TEST_F(InsertionTest, TheNextInsertionTakesBackOneCutShortFirst) {
    table::closeAll();
    ASSERT_TRUE(insertKilledAt(30, false));
    EXPECT_NE(everyRow(), withInserted(false));  // part of the rows left
    type("12");
    keys({K_PGDN, K_PGDN});
    hl.answer(Answer::Ok);   // the earlier one taken back, as the dialog opens
    hl.answer(Answer::Ok);   // "Confermi inserimento Disposizione?"
    keys({K_ESC});
    openList("00002");
    Pack_ext_dispo();
    table::closeAll();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(boxTexts().front(), "Ripristino: L'inserimento della disposizione 12 nel packing list S26-00002\r\nera stato "
                                 "interrotto: le sue righe sono state tolte.");
    EXPECT_EQ(everyRow(), withInserted(true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
}

TEST_F(InsertionTest, ARowThatCannotBeWrittenTakesBackTheOnesBeforeItAndIsTold) {
    table::closeAll();
    table::setFileSystem(std::make_shared<testsupport::GrowthStops>("KS_R_EXT.DBF", 2, false));
    type("12");
    keys({K_PGDN, K_PGDN});
    hl.answer(Answer::Ok);   // "Confermi inserimento Disposizione?"
    hl.answer(Answer::Ok);   // the failure
    keys({K_ESC, K_ESC});
    openList("00002");
    Pack_ext_dispo();
    table::closeAll();
    table::setFileSystem(nullptr);
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(boxTexts().back(), "Dispo PackList: La disposizione 12 non e' stata inserita:\r\nscrittura delle righe non "
                                 "riuscita.\r\n\r\nNessuna riga e' stata scritta.");
    EXPECT_EQ(everyRow(), withInserted(false));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);

    // The disk has room again: the disposition goes in whole.
    type("12");
    keys({K_PGDN, K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    openList("00002");
    Pack_ext_dispo();
    table::closeAll();
    EXPECT_EQ(everyRow(), withInserted(true));
}
