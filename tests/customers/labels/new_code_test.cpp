// Every key screen that creates the record of a code it does not find, at
// two workstations (real processes on one folder) typing the same new code
// at the same moment: the code is stored once, and the clerk who comes
// second is told and opens nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "labels_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/table/workspace.hpp"
#include "support/workstations.hpp"

using namespace event;
using window::Answer;

namespace {

struct KeyScreen {
    const char* program;  // the name it is run by, or the clothing maker's dispatcher's key
    const char* mode;     // the dispatcher's mode ("" run by name)
    const char* table;    // where the code is stored
    const char* field;    // the field holding it
    const char* code;     // as typed
    const char* typed = "";  // typed into the first input of a new record before it is kept (PgDn)
    int records = 1;         // the records one code stands for
};

class NewCodeTest : public LabelsTest {
protected:
    void SetUp() override {
        LabelsTest::SetUp();
        for (const char* t : {"Q_TABE01", "Q_TABE03", "Q_TABE02", "Q_AGENTE", "Q_CAUCON", "Q_CAUVEN", "CCPCO", "MAGAZZ",
                              "VETTORI", "VALUTE", "CATSTAT", "Q_CLIENT", "Q_MOVMAG", "Q_CICLI", "Q_DCICLI",
                              "KS_CICMT", "KS_CICMR", "KS_ETI_G", "KS_ETI_P", "KS_ETI_F", "PROVVI"})
            makeTable(t);
        setPublic("sys_stag", "S26");
    }

    // The records of `table` (deleted ones too) whose `field` holds `code`.
    int stored(const std::string& table, const std::string& field, const std::string& code) {
        table::closeAll();
        EXPECT_EQ(table::use(table), table::OpenResult::Ok) << table;
        table::WorkArea& w = *table::current();
        int n = 0;
        for (std::uint32_t r = 1; r <= w.recCount(); ++r) {
            w.goTo(r);
            n += base::Trim(w.fieldGet(field).text()) == code;
        }
        table::closeAll();
        return n;
    }

    // One workstation: the code typed and opened; then, when it was told
    // that the code is there already, the key screen is left; otherwise the
    // new record is kept first (PgDn). It tells on `waitingFd` when it first waits
    // for a lock. Whether it was told.
    bool workstation(const KeyScreen& s, int waitingFd) {
        testsupport::TellingWaitClock clock(waitingFd);
        event::setClock(&clock);
        struct Restore {
            ~Restore() { event::setClock(nullptr); }
        } restore;
        bool told = false;
        for (int i = 0; i < 6; ++i) hl.answer(Answer::Ok);
        type(s.code);
        keys({K_PGDN});
        const int next = E_FIRST + 0x7300;
        event::boundEvents().bind(next, [&](const base::Value&, const base::Value&, EventTarget*) {
            for (const auto& b : hl.messageBoxes())
                told = told || b.text.find("creato da un'altra postazione") != std::string::npos;
            if (!told) {
                type(s.typed);
                hl.script(K_PGDN);
            }
            hl.script(K_ESC);
            return base::Value();
        });
        hl.script(next);
        try {
            if (*s.mode) {
                kesmo::fpr_Kesmo(s.program, s.mode);
            } else {
                kesmo::applySeasonScope("S26");
                kesmo::applySeasonScope("S26", kesmo::seasonTables("sys_NVfiles"));
                macro::callFunction(s.program);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s ended on an error: %s\n", s.program, e.what());
            return false;
        }
        // A screen that keeps a new code only when its page is saved tells
        // there.
        for (const auto& b : hl.messageBoxes())
            told = told || b.text.find("creato da un'altra postazione") != std::string::npos;
        table::closeAll();
        return told;
    }
};

TEST_F(NewCodeTest, TwoWorkstationsTypingOneNewCodeStoreItOnceAndTheSecondIsTold) {
    const KeyScreen screens[] = {
        {"pr11_old", "", "Q_TABE01", "COD_DIT", "N1", "Ditta"},
        {"pr12", "", "Q_TABE03", "COD_IVA", "N1"},
        {"pr13", "", "Q_TABE02", "COD_PAG", "N1", "Ricevuta"},
        {"pr14", "", "Q_AGENTE", "COD_AGE", "N1", "Agente"},
        {"pr15", "", "Q_CAUCON", "COD_CAU", "N1", "Vendite"},
        {"pr16", "", "Q_CAUVEN", "COD_VEN", "N1", "Vendita"},
        {"pr18", "", "CCPCO", "COD_CCP", "N1", "Banca"},
        {"pr191", "", "MAGAZZ", "NMAG", "N1"},
        {"pr192", "", "VETTORI", "COD_VET", "N1"},
        {"pr193", "", "VALUTE", "COD_VAL", "N1"},
        {"pr194", "", "CATSTAT", "CATEGOR", "N1"},
        {"pr22", "", "Q_CLIENT", "CODICE", "N1"},
        {"pr23_tech", "", "Q_ARTICO", "COD_ART", "N1"},
        {"etich_mat", "", "KS_ETI_M", "COD", "N1"},
        {"etich_gruppi", "", "KS_ETI_G", "COD", "G"},
        {"etich_peli", "", "KS_ETI_P", "COD", "N1"},
        {"etich_comp", "", "KS_ETI_C", "COD", "N1"},
        {"nv_etich_comp", "", "NV_ETI_C", "COD", "N1"},
        {"etich_fod", "", "KS_ETI_F", "COD", "N1"},
        {"nv_etich_fod", "", "NV_ETI_F", "COD", "N1"},
        {"etich_descr", "", "KS_ETI_D", "COD", "N1"},
        {"cicli_cod", "", "Q_CICLI", "COD_CICLO", "X1"},
        {"cicli_mod", "", "KS_CICMT", "COD", "X1"},
        {"linee_prod", "CS", "KS_LINEE", "COD", "N1"},
        {"drop_taglie", "CN", "KS_TAG", "DROP", "7", "", 5},
        {"categ_comp", "CS", "KS_CAT_C", "COD", "N1"},
        {"componenti", "CS", "KS_COMP", "COD", "N1"},
        {"modelli", "CS", "KS_MOD", "COD", "N1"},
        {"tessuti", "CS", "KS_TES", "COD", "NEW1"},
    };
    hl.setTimedWaitsScripted(false);
    for (const KeyScreen& s : screens) {
        SCOPED_TRACE(s.program);
        table::closeAll();
        testsupport::LockHeldUntilWaited holder(s.table, 2);
        ASSERT_TRUE(holder.locked());
        const std::vector<bool> told =
            testsupport::runWorkstations(2, [&](int) { return workstation(s, holder.toldFd()); });
        EXPECT_EQ(told[0] + told[1], 1);
        EXPECT_EQ(stored(s.table, s.field, s.code), s.records);
    }
}

} // namespace
