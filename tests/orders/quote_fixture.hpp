#pragma once
// The quote screen's world: the document tables of documents_fixture.hpp and
// the quote, order and agent tables, a customer with its payment terms, two
// articles, VAT codes; the season blank, as a new settings store has it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "documents/documents_fixture.hpp"
#include "documents/save_intent.hpp"
#include "orders/pr61.hpp"
#include "orders/profiles.hpp"
#include "platform/headless/form_view.hpp"
#include "stock/ricagia.hpp"
#include "support/books_check.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"

class QuoteTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        setPublic("sys_stag", "");
        for (const char* t : {"Q_PREV", "Q_RIPRE", "Q_ORDINI", "Q_RIORD", "Q_AGENTE"}) makeTable(t);
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}, {{"COD_IVA", "10 "}, {"ALI_IVA", 10}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "R30"}, {"DES_PAG", "Ricevuta bancaria 30 gg"}, {"NRIM", 1}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}, {"COD_PAG", "R30"},
                                {"COD_AGE", "A01"}, {"COD_IVA", ""}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Vite M6"}, {"DESCRI2", "zincata"}, {"UNIMIS", "PZ"},
                                {"PREZZO", 10}, {"COD_IVA", "22 "}},
                               {{"COD_ART", "ART2"}, {"DESCRIZ", "Dado M6"}, {"UNIMIS", "PZ"}, {"PREZZO", 2.5},
                                {"SCONTO", 10}, {"COD_IVA", "10 "}}});
        makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Sede"}}, {{"NMAG", "02"}, {"DES_MAG", "Furgone"}}});
        // Last year's loads of 100, so that no unloading warns of negative stock.
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2025"}, {"NUM_MAG", "000001"}, {"COD_ART", "ART1"}, {"QUANTIT", 100}},
                               {{"ANNOMAG", "2025"}, {"NUM_MAG", "000002"}, {"COD_ART", "ART2"}, {"QUANTIT", 100}}});
        for (const char* a : {"ART1", "ART2"}) stock::Ricagia(a, false);
        table::closeAll();
    }

    // Runs `part` at another workstation killed at its n-th write, n = 1, 2...
    // until it ends by itself (`part` sets what counts as a write). After each
    // kill the indexes it left behind are built again, the next start's
    // recovery runs, `check` looks at the tables, and they go back to how they
    // stood before the first round. Returns the rounds killed.
    int killedAtEachWrite(const std::function<void(testsupport::KillingFileSystem&)>& part,
                          const std::function<void()>& check) {
        const testsupport::FolderSnapshot before(std::filesystem::current_path());
        int killed = 0;
        for (long n = 1; n <= 200; ++n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            table::closeAll();
            const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& files) {
                files.arm(n);
                part(files);
            });
            table::closeAll();
            if (!died) break;
            ++killed;
            // As any workstation opening a table whose index a kill left
            // behind is told to.
            EXPECT_TRUE(testsupport::rebuildDamagedIndexes(std::filesystem::current_path()));
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            testsupport::expectBooksAgreeAfter("the next start");
            check();
            before.restore();
        }
        return killed;
    }

    // Runs the screen over the keys scripted; the screen closed, every key read.
    void run() {
        EXPECT_TRUE(orders::pr61());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }

    static Row quote(const std::string& num, Row more = {}) {
        more["ANNOPRE"] = "2026";
        more["NUM_PRE"] = num;
        if (!more.count("DAT_PRE")) more["DAT_PRE"] = base::Date::fromYmd(2026, 3, 2);
        return more;
    }
    static Row quoteRow(const std::string& num, int item, Row more) {
        more["ANNOPRE"] = "2026";
        more["NUM_PRE"] = num;
        more["ITEM"] = item;
        if (!more.count("TIPOREG")) more["TIPOREG"] = "A";
        return more;
    }
    std::vector<Row> quotes() {
        return rowsOf("Q_PREV", {"ANNOPRE", "NUM_PRE", "DAT_PRE", "TIPO", "CODICE", "RAG_SOC", "COD_PAG", "COD_AGE",
                                 "OGGETTO1", "VALIDITA", "DATACHIU", "MAGASN", "COD_MAG", "KM", "FATTINT",
                                 "SPESETEC", "RIFERIM", "STAG"});
    }
    std::vector<Row> quoteRows() {
        return rowsOf("Q_RIPRE", {"ANNOPRE", "NUM_PRE", "ITEM", "TIPOREG", "COD_ART", "DESCRIZ", "DESCRI2",
                                  "UNIMIS", "QUANTIT", "PREZZO", "COD_IVA", "SCONTO", "SCONTO1", "SCONTO2",
                                  "DES_AGG", "NOTE01", "STAG"});
    }
    std::vector<Row> movements() {
        return rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "ZZ", "NUM_BOL", "DAT_MAG", "COD_ART", "ITEM", "QUANTIT",
                                   "PREZZO", "NMAG", "COD_VEN", "CAUSALE", "TIPO", "CODICE"});
    }
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const auto& b : hl.messageBoxes()) out.push_back(b.title + ": " + b.text);
        return out;
    }
    // What the top form shows, as text cells.
    std::string shown() { return headless::FormView(*ui::topForm()).dump(); }

    // The key form: the number typed over the proposal (empty: kept), the
    // import source moved `source` entries down its list, confirmed.
    void openQuote(const std::string& number = "", int source = 0) {
        keys({event::K_ENTER});
        if (!number.empty()) type(number);
        keys({event::K_ENTER});
        if (source > 0) {
            keys({event::K_ALT_DOWN});
            for (int i = 0; i < source; ++i) keys({event::K_DOWN});
            keys({event::K_ENTER});
        }
        keys({event::K_PGDN});
    }
};
