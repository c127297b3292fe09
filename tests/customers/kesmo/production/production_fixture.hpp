/*
 * Fills the tables anew before each test and gives the tests helpers to script, run and inspect a
 * production program. SetUp stores related records apart from each other, so code that counts on
 * neighbouring records will show wrong results. Keys and answers are queued first; then a test
 * calls openTables and the code under test, or runProgram, which opens and closes the tables
 * itself. Messages, labels and stored rows are read afterwards. A test replaces a standard table
 * by calling makeTable again.
 */
#pragma once
// The production cycles over a fresh data folder: simple and composite
// cycles with their sub-cycle rows, two model cycles with their rows, all
// stored among each other, and an empty carts list; user 007 at level 1.
#include <string>
#include <vector>

#include "masters/master_fixture.hpp"
#include "modules/modules.hpp"
#include "platform/base/numbers.hpp"
#include "platform/macro/functions.hpp"
#include "shell/programs.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"

class ProductionTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        // runProgram finds its program by name, so both registrations must be done before a test
        // body runs.
        shell::registerPrograms();
        modules::registerPrograms();
        makeTable("Q_CICLI", {cycle("A", "Attaccare bottoni", 12, "", "nota A"), cycle("B", "Bordare", 8),
                              cycle("K", "Composito giacca", 30, "X"), cycle("C", "Cucire collo", 10),
                              cycle("D", "Davanti", 20), cycle("Z0", "Senza tempo", 0),
                              cycle("M", "Composito manica", 8, "X"), cycle("SEPARA", "Separatore", 0),
                              cycle("COLLAUDO", "Collaudo finale", 5), cycle("S1", "Riga vuota", 0),
                              locked("LCK", "Stiro bloccato", 15)});
        // A row of M splits the rows of K. The times add up to the composites above: 10 + 20 + 0 =
        // 30 for K, and 8 for M.
        makeTable("Q_DCICLI", {sub("K", "C", "Cucire collo", 10), sub("M", "B", "Bordare", 8),
                               sub("K", "D", "Davanti", 20), sub("K", "Z0", "Senza tempo", 0)});
        makeTable("KS_CICMT", {header("GIACCA", "Giacca lino", 42, 3), header("ABITO", "Abito estivo", 18, 2)});
        // Row times add up to the headers: 12 + 30 + 0 = 42 for GIACCA and 8 + 10 = 18 for ABITO.
        // LAVORAZ is the number of rows, 3 and 2, separator included. Change rows and headers
        // together.
        makeTable("KS_CICMR", {step("GIACCA", 1, "A", "Attaccare bottoni", 12), step("ABITO", 1, "B", "Bordare", 8),
                               step("GIACCA", 2, "K", "Composito giacca", 30),
                               step("ABITO", 2, "C", "Cucire collo", 10),
                               step("GIACCA", 3, "SEPARA", "Separatore", 0)});
        makeTable("KS_CIC_R");
    }

    static Row cycle(const char* cod, const char* descr, double ctm, const char* composite = "",
                     const char* note1 = "") {
        return {{"COD_CICLO", cod}, {"DESCRIZ", descr}, {"CTM", ctm}, {"X_COMPOSIT", composite},
                {"CAT_CICLO", "VARIE     "}, {"NOTE1", note1}};
    }
    static Row locked(const char* cod, const char* descr, double ctm) {
        Row r = cycle(cod, descr, ctm);
        r["X_LOCK"] = std::string("X");
        return r;
    }
    static Row sub(const char* owner, const char* cod, const char* descr, double ctm) {
        return {{"COD_CICLO", owner}, {"COD_CICLO1", cod}, {"DESCRIZ", descr}, {"CTM", ctm}};
    }
    static Row header(const char* cod, const char* descr, double ctm, double lav) {
        return {{"COD", cod}, {"DESCRIZ", descr}, {"CTM", ctm}, {"LAVORAZ", lav}, {"CAT_MCICLO", "GIACCHE"}};
    }
    static Row step(const char* model, double item, const char* cod, const char* descr, double ctm) {
        return {{"COD", model}, {"ITEM", item}, {"COD_CICLO", cod}, {"DESCRIZ", descr}, {"CTM", ctm}};
    }
    // Carts are numbered on through the rows: carts(2, 10) followed by carts(3, 5) gives carts 1
    // and 2 ten garments each and carts 3 to 5 five each, so cart 4 holds 5.
    static Row carts(double n, double garments) { return {{"ITEM", n}, {"QTA_CAPI", garments}}; }

    // The tables as the production-by-cart screen leaves them open.
    void openTables() {
        for (const char* t : {"Q_CICLI", "Q_DCICLI", "KS_CICMT", "KS_CICMR", "KS_CIC_R"}) {
            // A failed ASSERT leaves only this helper; the calling test still goes on. KS_CIC_R is
            // selected last, so a test that needs another table current must select it after this
            // call.
            ASSERT_TRUE(ui::GSelect(t)) << t;
            table::current()->setOrder(1);
        }
    }
    // Runs a program by name with its keys scripted before: every key read,
    // every form closed.
    base::Value runProgram(const char* name) {
        openTables();
        const base::Value v = macro::callFunction(name);
        // A count above zero means the program ended before it had read its whole script.
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return v;
    }
    // Field values of the visible records of `t` as "F1|F2|..." texts in
    // record order.
    std::vector<std::string> rows(const char* t, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        for (const Row& r : rowsInFileOrder(t, fields)) {
            std::string line;
            for (const std::string& f : fields) {
                const base::Value& v = r.at(f);
                // Padding is dropped from texts and numbers, so a record with GIACCA, 1 and A
                // reads "GIACCA|1|A".
                line += (line.empty() ? "" : "|") +
                        (v.isText() ? base::Trim(v.text()) : base::Alltrim(base::Str(v.number())));
            }
            out.push_back(line);
        }
        return out;
    }
    // Runs `f` inside the screen when the script reaches this point.
    void during(std::function<void()> f) {
        // The counter gives each call within a test its own code, so a second action does not
        // share the binding of the first.
        const int code = event::E_FIRST + 0x7200 + static_cast<int>(actions_++);
        event::boundEvents().bind(code, [f = std::move(f)](const base::Value&, const base::Value&, event::EventTarget*) {
            f();
            return base::Value();
        });
        // This only queues the code. The action runs when the script reaches it, after the keys
        // queued earlier, so anything it captures by reference must still exist then.
        hl.script(code);
    }
    // The captions of the visible labels over the top form.
    static std::vector<std::string> labelsShown() {
        std::vector<std::string> out;
        // With no form open the list stays empty. The kind is checked before the cast below, which
        // does no check of its own.
        if (window::Form* f = ui::topForm())
            for (const auto& w : f->children())
                if (w->kind() == window::Kind::Static && w->visible())
                    out.push_back(static_cast<const window::StaticText&>(*w).caption());
        return out;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : hl.messageBoxes()) out.push_back(b.title + ": " + b.text);
        return out;
    }

private:
    unsigned actions_ = 0;
};
