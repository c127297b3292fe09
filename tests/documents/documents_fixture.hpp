#pragma once
// A document screen's world over real tables: the dictionary's tables of
// invoices, transport documents, movements, articles, parties and masters in
// a fresh folder, the company record, user 007 at level 1, the programs
// registered as the start-up registers them, and an invoice context as the
// invoice screen sets it up.
#include <functional>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "documents/profile.hpp"
#include "masters/master_fixture.hpp"
#include "masters/stock_recompute.hpp"
#include "modules/modules.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/workspace.hpp"
#include "sales/profiles.hpp"
#include "stock/ricagia.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

class DocumentTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        modules::registerPrograms();  // as the start-up does
        for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_FATACC", "Q_BOLLE", "Q_RIBOLL", "Q_RIFFAC", "Q_MOVMAG",
                              "Q_ARTICO", "Q_DIBASE", "MAGAZZ", "LISTINI", "Q_CLIENT", "Q_TABE02", "Q_TABE03",
                              "Q_CAUVEN", "Q_CAUCON", "VALUTE", "CCPCO", "Q_IVA", "Q_DESTIN"})
            makeTable(t);
        company({});
    }
    void TearDown() override {
        event::boundEvents().unbind(kProbe);
        masters::setStockRecompute({});
        MasterTableTest::TearDown();
    }

    // Runs `check` when the scripted keys before it have been read: an event
    // scripted in their place whose bound action it is.
    void probe(std::function<void()> check) {
        probes_.push_back(std::move(check));
        event::boundEvents().bind(kProbe, [this](const base::Value&, const base::Value&, event::EventTarget*) {
            auto f = std::move(probes_.front());
            probes_.erase(probes_.begin());
            f();
            return base::Value();
        });
        hl.script(kProbe);
    }

    // The company record with these switches over the defaults: warehouse
    // "S", MAGFAT "S", warehouse "01", 2 price decimals.
    void company(const Row& over) {
        Row r{{"COD_DIT", "001"}, {"DES_DIT", "Ferramenta Bianchi"}, {"MAGAZZ", "S"}, {"MAGFAT", "S"},
              {"NMAG", "01"}, {"NDECIM", 2}};
        for (const auto& [k, v] : over) r[k] = v;
        makeTable("Q_TABE01", {r});
    }

    // An invoice context as the invoice screen prepares it.
    documents::DocumentContext invoice(const std::string& year = "2026", const std::string& number = "000001") {
        documents::DocumentContext ctx;
        ctx.profile = &sales::invoiceProfile();
        ctx.company = documents::loadCompanySwitches();
        ctx.annofat = year;
        ctx.num_fat = number;
        return ctx;
    }

    static std::string pad(const std::string& s, int n) { return base::Padr(s, n); }
    static Row header(const std::string& year, const std::string& num, Row more = {}) {
        more["ANNOFAT"] = year;
        more["NUM_FAT"] = num;
        if (!more.count("TIPO")) more["TIPO"] = "C";
        return more;
    }
    static Row line(const std::string& year, const std::string& num, int item, Row more) {
        more["ANNOFAT"] = year;
        more["NUM_FAT"] = num;
        more["ITEM"] = item;
        if (!more.count("TIPOREG")) more["TIPOREG"] = "A";
        return more;
    }

    // Opens header and rows of invoice year + number as the invoice screen
    // holds them: Q_RIFATT scoped to its rows, Q_FATTUR current on the header.
    void openInvoice(const std::string& year = "2026", const std::string& number = "000001") {
        ASSERT_TRUE(ui::GSelect("Q_RIFATT"));
        table::current()->setOrder(1);
        table::current()->setScope(base::Value(year + number), base::Value(year + number));
        table::current()->goTop();
        ASSERT_TRUE(ui::GSelect("Q_FATTUR"));
        table::current()->setOrder(1);
        ASSERT_TRUE(table::current()->seek(base::Value(year + number), false));
    }

    // Opens the document year + number of kind p as its screen holds it: the
    // rows scoped to it, the header current and record-locked.
    void holdDocument(const documents::DocumentProfile& p, const std::string& year, const std::string& number) {
        const base::Value key(year + number);
        ASSERT_TRUE(ui::GSelect(p.rows));
        table::current()->setOrder(1);
        table::current()->setScope(key, key);
        table::current()->goTop();
        ASSERT_TRUE(ui::GSelect(p.header));
        table::current()->setOrder(1);
        ASSERT_TRUE(table::current()->seek(key, false));
        ASSERT_TRUE(table::current()->rlock());
    }
    // A context for that document, as its screen prepares it.
    documents::DocumentContext contextOf(const documents::DocumentProfile& p, const std::string& year,
                                         const std::string& number) {
        documents::DocumentContext ctx = invoice(year, number);
        ctx.profile = &p;
        return ctx;
    }

    // Runs the menu program `name` as the menu runs it, its keys scripted
    // before: every key read, every form closed; the tables closed after.
    void runProgram(const char* name) {
        EXPECT_TRUE(macro::callFunction(name).logical());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // The keys of a document screen's new document imported from customer
    // CLI1: the key form's proposal kept, the import source `steps` items
    // down its list, confirmed; the wizard with every source and row marked;
    // the document kept and the screen left.
    void importNew(int steps) {
        keys({event::K_ENTER, event::K_ENTER});
        for (int i = 0; i < steps; ++i) keys({event::K_CTRL_DOWN});
        keys({event::K_PGDN});
        type("CLI1");
        keys({event::K_PGDN});
        probe([] { event::PostAppEvent(event::K_PGDN); });  // step 2: the sources
        probe([] { event::PostAppEvent(event::K_PGDN); });  // step 3: the rows
        hl.answer(window::Answer::Ok);                      // "Importazione eseguita con successo."
        keys({event::K_PGDN, event::K_ESC});
    }

    // A delete that meets a lock held elsewhere: its retries given up, told
    // so, told the delete was not done.
    void giveUpLockedDelete() {
        keys({event::K_ESC});
        answerOk(2);
    }

    // Answers for the next n message boxes.
    void answerOk(int n = 1) {
        for (int i = 0; i < n; ++i) hl.answer(window::Answer::Ok);
    }

private:
    static constexpr int kProbe = event::E_FIRST + 930;
    std::vector<std::function<void()>> probes_;
};
