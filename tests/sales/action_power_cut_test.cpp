// A power cut right after an action was told done, over every action the
// program records: the storage loses only the removal of the action's
// record, or every change of the folder's names since its last sync. The
// next start takes nothing back: every file of the folder stands as the
// action left it on the disk. The actions are those the program registered
// a recovery for; each is driven here, or by the power-cut test of its own
// module (named below), and one with neither fails with its name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "orders/profiles.hpp"
#include "purchases/profiles.hpp"
#include "sales/pr49s.hpp"
#include "sales/profiles.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"
#include "till_receipt_fixture.hpp"

using namespace event;
using window::Answer;

namespace {

namespace fs = std::filesystem;

// The actions whose power cut after "done" the test of their own module
// drives, by that test.
const std::map<std::string, std::string>& drivenElsewhere() {
    static const std::map<std::string, std::string> m = [] {
        std::map<std::string, std::string> out = {
            {"pr41_pagam", "PaymentTest.APaymentToldDoneStandsAfterAPowerCut"},
            {"pr51", "MovementRecordTest.APowerCutRightAfterASaveLeavesTheMovementWithItsFigures"},
            {"Pr93", "ProductionConcurrencyTest.APostingOrADuplicationToldDoneStandsAfterAPowerCut"},
            {"pr90", "ProductionConcurrencyTest.APostingOrADuplicationToldDoneStandsAfterAPowerCut"},
            {"DbfEdit", "DbfEditStructureTest.AChangeToldDoneStandsAfterAPowerCut"},
            {"DbfEditStru", "DbfEditScreenTest.AClosedStructurePageLeavesNothingAfterAPowerCut"},
            {"sigla2quivo", "SiglaTransferTest.ATransferToldDoneStandsAfterAPowerCut"},
            {"cont_dip_cambioanno", "HoursYearTest.AChangeToldDoneStandsAfterAPowerCut"},
            {"DelBarCode", "BarcodeToolsTest.ACancellationToldDoneStandsWithItsActivityLineAfterAPowerCut"},
            {"Bar_movmag", "PostingsTest.APostingAndItsRecomputeToldDoneStandAfterAPowerCut"},
            {"Bar_ricagia", "PostingsTest.APostingAndItsRecomputeToldDoneStandAfterAPowerCut"},
            {"spc_stampa_ven", "ScreensTest.ASpreadToldDoneStandsAfterAPowerCut"},
            {"spc_barcode", "SentRowsTest.ARemovalToldDoneStandsAfterAPowerCut"},
            {"Bar_mag_riga", "KilledStepsTest.AStepToldDoneStandsAfterAPowerCut"},
            {"Bar_ricod", "KilledStepsTest.AStepToldDoneStandsAfterAPowerCut"},
            {"Ord_f_car", "ArrivalTest.ALoadOrAnExchangeToldDoneStandsAfterAPowerCut"},
            {"art_scambio", "ArrivalTest.ALoadOrAnExchangeToldDoneStandsAfterAPowerCut"},
            {"Pack_ext_dispo", "InsertionTest.AnInsertionToldDoneStandsAfterAPowerCut"},
            {"ril_imp", "CutImportTest.AnImportToldDoneStandsAfterAPowerCut"},
            {"fix_barcode", "UnloadTest.AnUnloadToldDoneStandsWithItsActivityLineAfterAPowerCut"},
            {"nuovo_codice", "TablesTest.ACodeToldDoneStandsAfterAPowerCut"},
            {"drop_taglie", "DropSaveTest.ASaveOrADeleteToldDoneStandsAfterAPowerCut"},
            {"sync_create", "SyncTest.AMergeToldDoneStandsAfterAPowerCut"},
            {"sync_import", "SyncTest.AnImportOrAnExportToldDoneStandsAfterAPowerCut"},
            {"sync_export", "SyncTest.AnImportOrAnExportToldDoneStandsAfterAPowerCut"},
            {"pr494_ed", "RowChangeTest.AChangeToldDoneStandsAfterAPowerCut"},
        };
        for (const documents::DocumentProfile& (*profile)() :
             {sales::invoiceProfile, sales::transportProfile, sales::accompanyingProfile, sales::receiptProfile,
              purchases::purchaseInvoiceProfile, orders::quoteProfile, orders::customerOrderProfile,
              orders::supplierOrderProfile, sales::tillReceiptProfile})
            out[profile().program] = "DocumentKindsTest.APowerCutRightAfterASaveOrADeleteLeavesTheDocumentWholeOrGone";
        return out;
    }();
    return m;
}

} // namespace

class ActionPowerCutTest : public TillReceiptTest {
protected:
    struct Driver {
        std::function<void()> prepare;  // the tables the action meets
        std::function<void()> action;   // the action, told done
    };

    std::map<std::string, Driver> drivers() {
        auto twoRows = [this] { stored({{"000001", 1, "PANE", 10, 1, 10}, {"000001", 2, "LATTE", 10, 1, 10}}); };
        return {
            {"pr49s_mag",
             {twoRows,
              [this] {
                  openNumber("1");
                  keys({K_ESC, K_ESC});  // left: its goods posted
                  run();
              }}},
            {"pr49s_arrotonda",
             {twoRows,
              [this] {
                  scopeReceipt("2026000001");
                  EXPECT_TRUE(sales::roundReceipt(20, 18));
                  table::closeAll();
              }}},
            {"pr49s_conv",
             {[this, twoRows] {
                  twoRows();
                  company({{"COD_VEN", "VE"}, {"SERIEFT", "1"}});
                  makeTable("Q_FATTUR", {header("2026", "000003", {{"DAT_FAT", base::Date::fromYmd(2026, 3, 1)}})});
              },
              [this] {
                  convertReceipt1();
                  run();
              }}},
        };
    }
};

TEST_F(ActionPowerCutTest, NoActionToldDoneIsTakenBackAfterAPowerCut) {
    // The invoice the conversion's driver keeps for the numbering has no rows.
    testsupport::leavesBrokenBooks("the invoice before stands for the numbering alone, without rows",
                                   "fattura 2026000003: numerata");
    const std::map<std::string, Driver> here = drivers();
    table::closeAll();
    const testsupport::FolderSnapshot pristine(fs::current_path(), "pristine");
    using Names = testsupport::PowerCut::Names;
    for (const std::string& program : shell::registeredIntentPrograms()) {
        SCOPED_TRACE(program);
        const auto driver = here.find(program);
        if (driver == here.end()) {
            const auto elsewhere = drivenElsewhere().find(program);
            if (elsewhere != drivenElsewhere().end()) continue;
            ADD_FAILURE() << "no power-cut driver for the action " << program;
            continue;
        }
        for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
            SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
            pristine.restore();
            driver->second.prepare();
            table::closeAll();
            const std::map<std::string, std::string> before = testsupport::filesOnDisk();
            const auto done = testsupport::cutAfter(fs::current_path(), names, [&] {
                driver->second.action();
                table::closeAll();
                EXPECT_FALSE(shell::intentLeft(program)) << "the action was not told done";
                EXPECT_NE(testsupport::filesChangedSince(before), std::vector<std::string>{}) << "the action wrote nothing";
            });
            // The next start.
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
            shell::recoverIntents();
            testsupport::expectBooksAgreeAfter("the next start");
            table::closeAll();
            EXPECT_EQ(testsupport::filesChangedSince(done), std::vector<std::string>{});
        }
    }
}

// The actions driven here, the power cut at each of their writes: the next
// start leaves each whole or none, with no record left, every index sound and
// the books agreeing.
TEST_F(ActionPowerCutTest, EachActionCutAtEachOfItsWritesIsWholeOrNoneAfterTheNextStart) {
    testsupport::leavesBrokenBooks("the invoice before stands for the numbering alone, without rows",
                                   "fattura 2026000003: numerata");
    const std::map<std::string, Driver> here = drivers();
    table::closeAll();
    const testsupport::FolderSnapshot pristine(fs::current_path(), "pristine");
    for (const auto& [program, driver] : here) {
        SCOPED_TRACE(program);
        pristine.restore();
        driver.prepare();
        table::closeAll();
        const testsupport::FolderSnapshot prepared(fs::current_path(), "prepared");
        const int cuts = testsupport::powerCutAtEachWrite(prepared, driver.action, [] {}, 3);
        std::printf("%s: the power cut at %d writes\n", program.c_str(), cuts);
        EXPECT_GT(cuts, 3);
    }
}
