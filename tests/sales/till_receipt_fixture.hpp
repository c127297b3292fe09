#pragma once
// The till receipt screen's world: the document tables, the receipt table
// SCONTRI, the customers' schedule, the statistical categories, VAT codes 22, 10 and 0, four articles
// (two of category ALI, one of CAS, one without a category), a customer with
// a discount and a VAT code of rate 0 and one with neither, the settings store, and helpers that run
// the screen as the menu runs it and read the receipts back.
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "documents/documents_fixture.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/headless/print_recorder.hpp"
#include "sales/pr49s.hpp"
#include "shell/computer_time.hpp"
#include "ui/form_stack.hpp"
#include "ui/read_engine.hpp"

class TillReceiptTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("SCONTRI");
        makeTable("Q_SCARIG");  // the schedule of the invoice a receipt becomes
        makeTable("CATSTAT", {{{"CATEGOR", "ALI"}, {"DESCRIZ", "Alimentari"}}, {{"CATEGOR", "CAS"}, {"DESCRIZ", "Casa"}}});
        makeTable("Q_TABE03", {{{"COD_IVA", "22"}, {"ALI_IVA", 22}}, {{"COD_IVA", "10"}, {"ALI_IVA", 10}},
                               {{"COD_IVA", "E00"}, {"ALI_IVA", 0}}});
        makeTable("Q_ARTICO",
                  {{{"COD_ART", "PANE"}, {"DESCRIZ", "Pane casereccio"}, {"UNIMIS", "KG"}, {"PREZZO", 10.0},
                    {"COD_IVA", "22"}, {"CATEGOR", "ALI"}},
                   {{"COD_ART", "LATTE"}, {"DESCRIZ", "Latte intero"}, {"UNIMIS", "LT"}, {"PREZZO", 2.0},
                    {"COD_IVA", "10"}, {"CATEGOR", "ALI"}, {"SCONTO", 10}},
                   {{"COD_ART", "SCOPA"}, {"DESCRIZ", "Scopa di saggina"}, {"UNIMIS", "PZ"}, {"PREZZO", 5.0},
                    {"COD_IVA", "22"}, {"CATEGOR", "CAS"}},
                   {{"COD_ART", "VARIE"}, {"DESCRIZ", "Articoli vari"}, {"UNIMIS", "PZ"}, {"PREZZO", 1.0},
                    {"COD_IVA", "XX"}}});
        // A large load of each, so no sale warns of negative stock.
        std::vector<Row> loads;
        for (const char* code : {"PANE", "LATTE", "SCOPA", "VARIE"})
            loads.push_back({{"ANNOMAG", "2025"}, {"NUM_MAG", base::StrZero(loads.size() + 1, 6)}, {"COD_ART", code},
                             {"QUANTIT", 1000}, {"NMAG", "01"}});
        makeTable("Q_MOVMAG", loads);
        makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Negozio"}}});
        loaded();
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "ROSSI"}, {"RAG_SOC", "Rossi Mario"}, {"SCONTO", 5},
                                {"COD_IVA", "E00"}},
                               {{"TIPO", "C"}, {"CODICE", "VERDI"}, {"RAG_SOC", "Verdi Anna"}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}}});
        settings(" ", "");
        shell::setComputerTime("10:42:17");
    }
    // Each article's figures as its movements give them.
    static void loaded() {
        for (const char* code : {"PANE", "LATTE", "SCOPA", "VARIE"}) stock::Ricagia(code, false);
        table::closeAll();
    }
    void TearDown() override {
        shell::setComputerTime("");
        DocumentTest::TearDown();
    }

    // The settings store with the fiscal-printer switch and driver.
    void settings(const std::string& scfisc, const std::string& scexe) {
        makeTable("Z_INI", {{{"CATEG", "SYSTEM"}, {"COD", "scfisc"}, {"VALORE", scfisc}},
                            {{"CATEG", "SYSTEM"}, {"COD", "scexe"}, {"VALORE", scexe}}});
    }

    // The screen as the menu runs it; every key scripted must have been read.
    void run() {
        EXPECT_TRUE(sales::pr49s());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }

    // The key form taken as proposed: a new receipt.
    void newReceipt() { keys({event::K_PGDN}); }
    // The key form with the number typed, then confirmed.
    void openNumber(const std::string& num) {
        keys({event::K_ENTER});
        type(num);
        keys({event::K_PGDN});
    }
    // Receipt 1 opened and converted, then the invoice entry's key form and
    // the receipt's left; `opened` runs once the receipt is open (a kill
    // armed there).
    void convertReceipt1(std::function<void()> opened = {}) {
        openNumber("1");
        if (opened) probe(std::move(opened));
        keys({sales::kConvertEvent});
        hl.answer(window::Answer::Yes);  // "Vuoi convertire questo scontrino in fattura?"
        hl.answer(window::Answer::Ok);   // "Conversione scontrino ... in fattura ...", or what stopped it
        keys({event::K_ESC, event::K_ESC});
    }
    // A new receipt of customer `code`.
    void customerReceipt(const std::string& code) {
        keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
        type(code);
        keys({event::K_PGDN});
    }
    // From the article field to the row browse (on its first row when the
    // receipt was opened, on its last after an article), `down` rows on, and
    // the row chosen.
    void chooseRow(int down) {
        keys({event::K_TAB, event::K_TAB, event::K_TAB});
        for (int i = 0; i < down; ++i) keys({event::K_DOWN});
        keys({event::K_ENTER});
    }
    // Receipt rows stored before the screen runs: {number, item, article,
    // price with VAT, quantity, takings} on the working date.
    struct Stored {
        const char* num;
        int item;
        const char* art;
        double prezzo, quantit, incasso;
        double sconto = 0, sconto1 = 0;
        const char* date = "20261219";
        const char* codice = "";
        const char* year = "2026";
    };
    void stored(const std::vector<Stored>& rows) {
        std::vector<Row> out;
        for (const Stored& r : rows)
            out.push_back({{"ANNOSCO", r.year}, {"NUM_SCO", r.num}, {"ITEM", r.item}, {"DAT_SCO", base::Date::fromDtos(r.date)},
                           {"TIPOREG", "A"}, {"COD_ART", r.art}, {"DESCRIZ", "Riga " + std::to_string(r.item)},
                           {"PREZZO", r.prezzo}, {"QUANTIT", r.quantit}, {"INCASSO", r.incasso},
                           {"SCONTO", r.sconto}, {"SCONTO1", r.sconto1}, {"COD_VEN", r.quantit < 0 ? "RE" : "VE"},
                           {"COD_IVA", "22"}, {"CODICE", r.codice}});
        makeTable("SCONTRI", out);
    }
    // SCONTRI as the receipt form holds it: order 1, restricted to the receipt.
    void scopeReceipt(const std::string& key) {
        ASSERT_TRUE(ui::GSelect("SCONTRI"));
        table::current()->setOrder(1);
        table::current()->setScope(base::Value(key), base::Value(key));
        table::current()->goTop();
    }
    // A graphic printer for the receipt print, chosen in the next print dialog.
    void receiptPrinter() {
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Cassa", prn::PaperInfo{{800, 2970}, 30, 30, 770, 2940});
    }

    // The movements of kind "5" as {number, item, article, quantity}.
    std::vector<std::string> tillMovements() {
        std::vector<std::string> out;
        for (const Row& m : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL", "ITEM", "COD_ART", "QUANTIT", "PREZZO", "CAUSALE"}))
            if (m.at("ZZ").text() == "5")
                out.push_back(m.at("NUM_BOL").text() + " " + std::to_string(static_cast<int>(m.at("ITEM").number())) +
                              " " + base::Trim(m.at("COD_ART").text()) + " " +
                              base::Alltrim(base::Str(m.at("QUANTIT").number(), 12, 3)) + " " +
                              base::Alltrim(base::Str(m.at("PREZZO").number(), 12, 4)) + " " +
                              base::Trim(m.at("CAUSALE").text()));
        return out;
    }
    // One article row: quantity (0: as it stands), return flag, code, Enter.
    void ring(const std::string& code, double quantity = 0, bool reso = false) {
        if (quantity != 0 || reso) {
            keys({event::K_SH_TAB});
            std::string q = base::Alltrim(base::Str(quantity == 0 ? 1 : quantity, 12, 3));
            while (q.back() == '0') q.pop_back();
            if (q.back() == '.') q.pop_back();
            type(q);
            keys({event::K_TAB});
        }
        if (reso) {
            keys({event::K_TAB, event::K_TAB, event::K_SPACE, event::K_SH_TAB, event::K_SH_TAB});
        }
        type(code);
        keys({event::K_ENTER});
    }

    // What the top form shows now.
    std::string screen() {
        window::Form* f = ui::topForm();
        return f ? headless::FormView(*f).dump() : std::string("(no form)");
    }
    void dumpScreen() {
        probe([this] { std::cerr << screen() << std::endl; });
    }

    // The key form's year and number, date and customer as shown.
    std::string keyLine() {
        window::Form* f = ui::topForm();
        if (!f) return "(no form)";
        const headless::FormView v(*f);
        // The year, then the number one column after the year's lookup button.
        return v.at(1, 15, 4) + " " + v.at(1, 22, 6) + "|" + v.at(1, 37, 10) + "|" + base::Trim(v.at(1, 61, 8));
    }
    // Whether the key form's date and customer fields take the cursor.
    std::string keyFieldsState() {
        std::string out;
        for (const get::GetPtr& g : ui::Getlist())
            if (g && (get::GetVarName(*g) == "M->DAT_SCO" || get::GetVarName(*g) == "M->CODICE"))
                out += (g->preBlock ? "closed " : "open ") + g->colorSet + ";";
        return out;
    }

    std::vector<Row> receiptRows() {
        return rowsOf("SCONTRI", {"ANNOSCO", "NUM_SCO", "ITEM", "DAT_SCO", "CODICE", "TIPOREG", "COD_ART", "DESCRIZ",
                                  "UNIMIS", "QUANTIT", "PREZZO", "INCASSO", "COD_IVA", "SCONTO", "SCONTO1",
                                  "COD_VEN"});
    }
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const auto& b : hl.messageBoxes()) out.push_back(b.title + ": " + b.text);
        return out;
    }
};
