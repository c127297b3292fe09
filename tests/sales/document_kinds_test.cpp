// Every document kind on the one document screen, run as the menu runs it:
// the sales invoice, the transport document, the accompanying invoice, the
// receipt, the purchase invoice, the quote, the customer and supplier orders
// and the till receipt. A stored document opened and left is kept whole and
// leaves no record of its save; a delete that meets one of its rows held at
// another workstation removes nothing, says so, and once the row is free takes
// the document whole; an error while the document is edited closes every
// form of the screen and leaves the document as it was; a power cut at any
// write of a save or a delete, or right after it, leaves it whole or gone;
// PgDn in a new header before its party stores nothing; another
// workstation's look at the saves' records while this one makes its own
// leaves the save to go through; a document saved again as a credit note asks nothing of its party, not even
// of the bank receipts run; a save or a delete killed with its record
// standing, then the next start killed at each of its writes, leaves the
// document as before or as after it. The books agree after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "documents/document_screen.hpp"
#include "documents/save_intent.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/keep_area.hpp"
#include "shell/intent_record.hpp"
#include "orders/profiles.hpp"
#include "print/print_vars.hpp"
#include "purchases/profiles.hpp"
#include "sales/invoice_screen_fixture.hpp"
#include "sales/profiles.hpp"
#include "stock/ricagia.hpp"
#include "support/at_once.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"

using namespace event;
using window::Answer;

namespace {

struct Kind {
    const char* program;
    const documents::DocumentProfile& (*profile)();
    const char* party;     // the header's TIPO, the party CLI1 or FOR1 of that kind
    Answer confirmDelete;  // the answer that confirms the delete's question
};

const Kind kKinds[] = {
    {"pr41_menu", sales::invoiceProfile, "C", Answer::Ok},
    {"pr42", sales::transportProfile, "C", Answer::Ok},
    {"pr46_menu", sales::accompanyingProfile, "C", Answer::Ok},
    {"pr49", sales::receiptProfile, "C", Answer::Ok},
    {"pr59", purchases::purchaseInvoiceProfile, "F", Answer::Ok},
    {"pr61", orders::quoteProfile, "C", Answer::Ok},
    {"pr63", orders::customerOrderProfile, "C", Answer::Ok},
    {"pr94", orders::supplierOrderProfile, "F", Answer::Ok},
    // "Confermi cancellazione Scontrino?", No the default.
    {"pr49s", sales::tillReceiptProfile, "C", Answer::Yes},
};

// The row of kKinds of a kind, by its profile; null when none has it.
const Kind* caseOf(const documents::DocumentProfile* profile) {
    const auto found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [&](const Kind& c) { return &c.profile() == profile; });
    return found != std::end(kKinds) ? &*found : nullptr;
}

} // namespace

class DocumentKindsTest : public InvoiceScreenTest {
protected:
    void SetUp() override {
        InvoiceScreenTest::SetUp();
        setPublic("sys_stag", "");
        for (const char* t : {"Q_RICEVU", "Q_RIRICE", "Q_FTACQ", "Q_RIACQ", "Q_SCAFOR", "Q_PREV", "Q_RIPRE", "ORDFOR",
                              "ORDRIG", "SCONTRI", "CATSTAT", "VETTORI"})
            makeTable(t);
        appendRows("Q_CLIENT", {{{"TIPO", "F"}, {"CODICE", "FOR1"}, {"RAG_SOC", "Viterie Verdi"}, {"COD_PAG", "B1 "}}});
        makeTable("Z_INI", {{{"CATEG", "SYSTEM"}, {"COD", "scfisc"}, {"VALORE", " "}}});
        table::closeAll();
        for (const char* a : {"ART1", "ART2", "ART3"}) stock::Ricagia(a, false);
        table::closeAll();
    }

    // Document 2026/000001 of kind k with two article rows, as its screen
    // stores it (the till receipt's date and customer on its rows).
    void store(const Kind& k, const Row& more = {}) {
        const documents::DocumentProfile& p = k.profile();
        const base::Date date = base::Date::fromYmd(2026, 3, 2);
        std::vector<Row> rows;
        for (int i = 1; i <= 2; ++i) {
            Row r{{p.yearField, "2026"}, {p.numberField, "000001"}, {"ITEM", i}, {"TIPOREG", "A"},
                  {"COD_ART", i == 1 ? "ART1" : "ART2"}, {"DESCRIZ", i == 1 ? "Vite" : "Dado"}, {"QUANTIT", i * 2},
                  {"QTAORD", i * 2}, {"PREZZO", 10}, {"COD_IVA", "22 "}};  // an order's row: all still to deliver
            if (p.headerless) {
                r[p.dateField] = date;
                r["INCASSO"] = i * 20;
                r["COD_VEN"] = "VE";
                r["CODICE"] = "";
            }
            rows.push_back(fitted(p.rows, r));
        }
        if (!p.headerless) {
            Row h{{p.yearField, "2026"}, {p.numberField, "000001"}, {p.dateField, date}, {"TIPO", k.party},
                  {"CODICE", std::string(k.party) == "C" ? "CLI1" : "FOR1"}, {"RAG_SOC", "Rossi Mario"},
                  {"COD_PAG", "B1 "}, {"COD_VEN", "VE"}};
            if (p.postsOnlyWithMagasn) h["MAGASN"] = "S";
            if (p.header == "Q_FATTUR" || p.header == "Q_BOLLE") h["NMAG"] = "01";
            for (const auto& [f, v] : more) h[f] = v;
            makeTable(p.header, {fitted(p.header, h)});
        }
        makeTable(p.rows, rows);
        table::closeAll();
    }
    // `r` without the fields table `t` has not (the kinds' tables differ).
    Row fitted(const std::string& t, Row r) {
        makeTable(t);
        EXPECT_TRUE(ui::GSelect(t));
        for (auto it = r.begin(); it != r.end();)
            it = table::current()->fieldPos(it->first) > 0 ? std::next(it) : r.erase(it);
        table::closeAll();
        return r;
    }
    std::size_t headersOf(const Kind& k) { return k.profile().headerless ? 0 : count(k.profile().header.c_str()); }
    std::size_t rowsOfKind(const Kind& k) { return count(k.profile().rows.c_str()); }
    // The stored document opened from the key form.
    void openStored() {
        keys({K_ENTER});
        type("1");
        keys({K_PGDN});
    }
    // The document opened, its delete asked and confirmed.
    void deleteStored(const Kind& k) {
        openStored();
        keys({K_PGUP});
        hl.answer(k.confirmDelete);
    }
    // The document stored, opened and left: its postings made.
    void storeAndPost(const Kind& k) {
        store(k);
        openStored();
        keys({K_ESC, K_ESC});
        runProgram(k.program);
        table::closeAll();
    }
    // Its delete, the screen then left.
    void deleteAndLeave(const Kind& k) {
        deleteStored(k);
        keys({K_ESC});
        runProgram(k.program);
    }
    // The causal of the stored document, written as another program would.
    void setCausal(const Kind& k, const char* cod_ven) {
        ASSERT_TRUE(ui::GSelect(k.profile().header));
        table::WorkArea& h = *table::current();
        h.goTop();
        ASSERT_TRUE(h.rlock());
        h.fieldPut("COD_VEN", base::Value(std::string(cod_ven)));
        h.unlock(h.recNo());
        table::closeAll();
    }
    // The due rows of document 2026/000001 of screen kind `s`.
    std::vector<Row> dueRowsOf(const documents::ScreenKind& s) {
        std::vector<Row> out;
        for (const Row& r : rowsOf(s.scheduleTable, {"NUM_FAT", "TIPODOC", "ITEM", "IMPO", "PAGATO", "EMESSO"}))
            if (r.at("NUM_FAT").text() == "000001" && r.at("TIPODOC").text() == s.scheduleTipodoc) out.push_back(r);
        table::closeAll();
        return out;
    }
    // The stored document opened and left as it stands.
    void openAndLeave(const Kind& k) {
        openStored();
        keys({K_ESC, K_ESC});
        runProgram(k.program);
        table::closeAll();
    }
    // The kinds with a schedule, each with its screen.
    std::vector<std::pair<const Kind*, const documents::ScreenKind*>> scheduledKinds() {
        std::vector<std::pair<const Kind*, const documents::ScreenKind*>> out;
        for (const documents::ScreenKind* s : documents::saveKinds()) {
            if (s->scheduleTable.empty()) continue;
            const auto k = std::find_if(std::begin(kKinds), std::end(kKinds),
                                        [&](const Kind& c) { return &c.profile() == s->profile; });
            EXPECT_NE(k, std::end(kKinds)) << s->profile->program;
            if (k != std::end(kKinds)) out.emplace_back(&*k, s);
        }
        EXPECT_EQ(out.size(), 3u);  // the invoice, the accompanying invoice, the purchase invoice
        return out;
    }
    // The document's movements and due rows, with how many headers and rows
    // it has, sorted.
    std::vector<std::string> state(const Kind& k) {
        const auto num = [](const base::Value& v) { return base::Alltrim(base::Str(v.number(), 14, 3)); };
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL", "ITEM", "COD_ART", "QUANTIT"}))
            out.push_back(r.at("ZZ").text() + r.at("NUM_BOL").text() + " " + num(r.at("ITEM")) + " " +
                          base::Trim(r.at("COD_ART").text()) + " " + num(r.at("QUANTIT")));
        for (const Row& r : rowsOf("Q_SCARIG", {"NUM_FAT", "TIPODOC", "IMPO"}))
            out.push_back(r.at("NUM_FAT").text() + r.at("TIPODOC").text() + " " + num(r.at("IMPO")));
        out.push_back(std::to_string(headersOf(k)) + " " + std::to_string(rowsOfKind(k)));
        std::sort(out.begin(), out.end());
        table::closeAll();
        return out;
    }
    // A save of a document of kind k, then its delete (the screen left), by
    // their names; the delete starts from the document saved.
    std::vector<std::pair<std::string, std::function<void()>>> saveThenDelete(const Kind& k,
                                                                             std::function<void()> save) {
        return {{"save", std::move(save)}, {"delete", [this, &k] {
                                                 deleteAndLeave(k);
                                                 table::closeAll();
                                             }}};
    }
    // A row of ART3 for document 2026/000001 of kind k, to add to it.
    Row rowToAdd(const Kind& k) {
        const documents::DocumentProfile& p = k.profile();
        return fitted(p.rows, {{p.yearField, "2026"}, {p.numberField, "000001"}, {"ITEM", 9}, {"TIPOREG", "A"},
                               {"COD_ART", "ART3"}, {"DESCRIZ", "Rondella"}, {"QUANTIT", 7}, {"QTAORD", 7},
                               {"PREZZO", 2.5}, {"COD_IVA", "22 "}});
    }
    // `line` added to the rows of the document open on the screen, as the
    // clerk types a row.
    static void addRow(const documents::DocumentProfile& p, const Row& line) {
        table::KeepArea keep;
        table::WorkArea& r = *table::area(p.rows);
        keep.position(r);
        ASSERT_TRUE(r.appendBlank());
        for (const auto& [field, value] : line) r.fieldPut(field, value);
    }
    bool told(const std::string& words) {
        for (const auto& b : hl.messageBoxes())
            if (b.text.find(words) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DocumentKindsTest, AStoredDocumentOpenedAndLeftIsKeptWholeAndLeavesNoRecord) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.program);
        store(k);
        openStored();
        keys({K_ESC, K_ESC});
        runProgram(k.program);
        EXPECT_EQ(headersOf(k), k.profile().headerless ? 0u : 1u);
        EXPECT_EQ(rowsOfKind(k), 2u);
        EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
        table::closeAll();
        expectBooksAgree();
    }
}

// A document saved, then saved again as a credit note (causal "NC"), is
// posted as a new credit note is: its schedule and the invoice's own journal
// entry go; saved again as a sale, it has them once more. The bank receipts
// run collects nothing for a credit note, not even a due row an earlier save
// left in its name.
TEST_F(DocumentKindsTest, ADocumentSavedAgainAsACreditNoteAsksNothingOfItsParty) {
    makeTable("Q_SCAFOR");
    makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"COD_CAU", "01"}},
                           {{"COD_VEN", "NC"}, {"DES_VEN", "Nota di credito"}, {"COD_CAU", "01"}}});
    const base::Date today = base::Date::fromYmd(2026, 12, 19);  // the working date
    const auto ownEntries = [&] {
        std::size_t n = 0;
        for (const Row& r : rowsOf("Q_IVA", {"NOTE"})) n += r.at("NOTE").text().starts_with("DA FATTURA N. 000001");
        table::closeAll();
        return n;
    };
    const auto receipts = [&] {
        const auto file = base::resolveDataPath(print::printFileOf("007"));
        if (file) std::filesystem::remove(*file);
        keys({K_PGDN, K_ESC});
        macro::callFunction("pr496xe");
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return file && std::filesystem::exists(*file) ? testsupport::readFile(*file) : std::string();
    };
    for (const auto& [k, s] : scheduledKinds()) {
        SCOPED_TRACE(k->program);
        makeTable(s->scheduleTable);
        makeTable("Q_IVA");
        makeTable("Q_MOVIVA");
        store(*k, {{k->profile().dateField, today}, {"COD_PAG", "R3 "}});
        openAndLeave(*k);
        EXPECT_EQ(dueRowsOf(*s).size(), 3u);
        const bool journal = ownEntries() > 0;
        setCausal(*k, "NC");
        openAndLeave(*k);
        EXPECT_EQ(dueRowsOf(*s).size(), 0u);
        EXPECT_EQ(ownEntries(), 0u);
        EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
        expectBooksAgree();
        if (s->scheduleTable == "Q_SCARIG") {
            EXPECT_EQ(receipts().find("000001"), std::string::npos);
            // A due row of the credit note left by an earlier save.
            appendRows("Q_SCARIG", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"DAT_FAT", today},
                                     {"TIPOP", "R"}, {"TIPODOC", s->scheduleTipodoc}, {"TIPO", "C"},
                                     {"CODICE", "CLI1"}, {"SCAD", today}, {"IMPO", 48.8}}});
            table::closeAll();
            EXPECT_EQ(receipts().find("000001"), std::string::npos);
            makeTable("Q_SCARIG");
        }
        // Saved as a sale again: scheduled and posted as one.
        setCausal(*k, "VE");
        openAndLeave(*k);
        EXPECT_EQ(dueRowsOf(*s).size(), 3u);
        EXPECT_EQ(ownEntries() > 0, journal);
        if (s->scheduleTable == "Q_SCARIG") {
            EXPECT_NE(receipts().find("000001"), std::string::npos);
        }
        // Deleted, it takes its due rows with it.
        deleteAndLeave(*k);
        EXPECT_EQ(headersOf(*k), 0u);
        EXPECT_EQ(dueRowsOf(*s).size(), 0u);
        expectBooksAgree();
    }
}

// What was paid or presented to the bank stays: a document with a due row
// paid, presented, or paid in part (the paid part and the open rest of the
// split row) is neither saved as a credit note nor deleted. The clerk is told
// which rows stand and the form is read again: from the causal for the
// credit note (the sale's causal typed back, the document is saved as a
// sale); the delete refused, the document is left whole.
TEST_F(DocumentKindsTest, ADocumentWithAPaidOrPresentedDueRowIsNeitherCreditedNorDeleted) {
    makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"COD_CAU", "01"}},
                           {{"COD_VEN", "NC"}, {"DES_VEN", "Nota di credito"}, {"COD_CAU", "01"}}});
    const base::Date today = base::Date::fromYmd(2026, 12, 19);
    struct State {
        const char* name;
        std::function<void(table::WorkArea&)> mark;  // on the record of due row 1
        const char* told;                              // what the row is said to be
        const char* invoice;  // the sales invoice's paid mark the payment leaves ("": none)
    };
    const State states[] = {
        {"a row paid", [](table::WorkArea& w) { w.fieldPut("PAGATO", base::Value(std::string("S"))); }, "pagata", "P"},
        {"a row presented", [](table::WorkArea& w) { w.fieldPut("EMESSO", base::Value(std::string("S"))); },
         "presentata in banca", ""},
        // 5.00 of the row paid, the rest left open as the payment splits it.
        {"part paid",
         [](table::WorkArea& w) {
             const double impo = w.fieldGet("IMPO").number();
             w.fieldPut("IMPO", 5.0);
             w.fieldPut("PAGATO", base::Value(std::string("S")));
             const base::Value year = w.fieldGet("ANNOFAT"), number = w.fieldGet("NUM_FAT"),
                               tipodoc = w.fieldGet("TIPODOC"), scad = w.fieldGet("SCAD");
             ASSERT_TRUE(w.appendBlank());
             w.fieldPut("ANNOFAT", year);
             w.fieldPut("NUM_FAT", number);
             w.fieldPut("TIPODOC", tipodoc);
             w.fieldPut("ITEM", 4);
             w.fieldPut("SCAD", scad);
             w.fieldPut("IMPO", impo - 5.0);
             w.fieldPut("DESCRIZ", base::Value(std::string(documents::kOpenRemainderText) + "16,27"));
         },
         "pagata", "P"},
    };
    for (const auto& [k, s] : scheduledKinds()) {
        SCOPED_TRACE(k->program);
        for (const State& state : states) {
            SCOPED_TRACE(state.name);
            for (const bool remove : {false, true}) {
                SCOPED_TRACE(remove ? "deleted" : "saved as a credit note");
                makeTable(s->scheduleTable);
                store(*k, {{k->profile().dateField, today}, {"COD_PAG", "R3 "}});
                openAndLeave(*k);
                ASSERT_EQ(dueRowsOf(*s).size(), 3u);
                alter(s->scheduleTable.c_str(), 1, state.mark);
                if (s->scheduleTipodoc == "FT" && *state.invoice)
                    alter(k->profile().header.c_str(), 1, [&](table::WorkArea& w) {
                        w.fieldPut("PAGATO", base::Value(std::string(state.invoice)));
                    });
                const std::vector<Row> before = dueRowsOf(*s);
                const std::size_t from = hl.messageBoxes().size();
                if (remove) {
                    deleteStored(*k);
                    hl.answer(Answer::Ok);  // refused: the form is read again
                    keys({K_ESC, K_ESC});
                    runProgram(k->program);
                } else {
                    setCausal(*k, "NC");
                    openStored();
                    keys({K_ESC});  // refused: the form is read again from the causal
                    hl.answer(Answer::Ok);
                    type("VE");
                    keys({K_PGDN, K_ESC});
                    runProgram(k->program);
                }
                table::closeAll();
                std::string box;
                for (std::size_t i = from; i < hl.messageBoxes().size() && box.empty(); ++i)
                    if (hl.messageBoxes()[i].title == "Scadenziario") box = hl.messageBoxes()[i].text;
                EXPECT_NE(box.find("rata 1 del "), std::string::npos) << box;
                EXPECT_NE(box.find(state.told), std::string::npos) << box;
                EXPECT_NE(box.find(remove ? "NON puo' essere cancellato" : "NON puo' diventare una nota di credito"),
                          std::string::npos)
                    << box;
                EXPECT_NE(box.find("nota di credito a parte"), std::string::npos) << box;
                EXPECT_FALSE(told("NON e' stata eseguita"));
                EXPECT_EQ(headersOf(*k), 1u);
                EXPECT_EQ(rowsOfKind(*k), 2u);
                const std::vector<Row> after = dueRowsOf(*s);
                ASSERT_EQ(after.size(), before.size());
                for (std::size_t i = 0; i < after.size(); ++i)
                    for (const char* f : {"ITEM", "IMPO", "PAGATO", "EMESSO"})
                        EXPECT_EQ(after[i].at(f), before[i].at(f)) << f;
                ASSERT_TRUE(ui::GSelect(k->profile().header));
                EXPECT_EQ(table::fieldText(*table::current(), "COD_VEN"), "VE");
                table::closeAll();
                EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
                expectBooksAgree();
            }
        }
        // Its schedule open again, the document goes.
        makeTable(s->scheduleTable);
        deleteAndLeave(*k);
        EXPECT_EQ(headersOf(*k), 0u);
    }
}

// A credit note of any kind, new on its screen, stores its amounts as a sale
// of its rows would: the lists and statistics read them.
TEST_F(DocumentKindsTest, ACreditNoteOfEveryKindStoresItsAmounts) {
    makeTable("Q_CAUVEN", {{{"COD_VEN", "NC"}, {"DES_VEN", "Nota di credito"}, {"COD_CAU", "01"}}});
    for (const auto& [k, s] : scheduledKinds()) {
        SCOPED_TRACE(k->program);
        makeTable(s->scheduleTable);
        store(*k, {{"COD_VEN", "NC"}});
        openAndLeave(*k);
        const std::vector<Row> h = rowsOf(k->profile().header, {"IMPORTO", "IVA"});
        ASSERT_EQ(h.size(), 1u);
        EXPECT_NEAR(h[0].at("IMPORTO").number(), 60.0, 0.001);  // 2 x 10 + 4 x 10
        EXPECT_NEAR(h[0].at("IVA").number(), 13.2, 0.001);
        EXPECT_TRUE(dueRowsOf(*s).empty());
        expectBooksAgree();
    }
}

TEST_F(DocumentKindsTest, ADeleteMeetingARowHeldElsewhereRemovesNothingAndSaysSoThenTakesTheDocumentWhole) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.program);
        store(k);
        const std::size_t headers = headersOf(k);
        {
            testsupport::LockHolder other(k.profile().rows, 2);
            ASSERT_TRUE(other.locked());
            const std::size_t from = hl.messageBoxes().size();
            deleteStored(k);
            giveUpLockedDelete();  // told so, and told the delete was not done
            // A till receipt's posting after it waits for the row held too:
            // given up, told so, and left recorded for the next start.
            if (k.profile().headerless) giveUpLockedDelete();
            keys({K_ESC});
            runProgram(k.program);
            ASSERT_GE(hl.messageBoxes().size(), from + 2);
            const auto& told = hl.messageBoxes();
            EXPECT_TRUE(std::any_of(told.begin() + static_cast<std::ptrdiff_t>(from), told.end(), [](const auto& b) {
                return b.text.find("NON e' stata eseguita") != std::string::npos;
            }));
        }
        if (k.profile().headerless) {
            table::closeAll();
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
        }
        EXPECT_EQ(headersOf(k), headers);
        EXPECT_EQ(rowsOfKind(k), 2u);
        expectBooksAgree();

        deleteStored(k);
        if (k.profile().headerless) hl.answer(Answer::Ok);  // "Scontrino 2026/000001 cancellato."
        keys({K_ESC});
        runProgram(k.program);
        EXPECT_EQ(headersOf(k), 0u);
        EXPECT_EQ(rowsOfKind(k), 0u);
        expectBooksAgree();
    }
}

// Two workstations opening and leaving the same stored document at once,
// each having opened it before either holds it: its postings stand once
// (its movements, its due rows), as one opening leaves them, of every kind.
TEST_F(DocumentKindsTest, TheSameDocumentLeftAtTwoWorkstationsAtOnceIsPostedOnce) {
    const auto leave = [this](const Kind& k) {
        hl.setTimedWaitsScripted(false);
        hl.answerEveryBox(Answer::Ok);
        openStored();
        keys({K_ESC, K_ESC});
        runProgram(k.program);
        table::closeAll();
        return true;
    };
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.program);
        store(k);
        const testsupport::FolderSnapshot stored(std::filesystem::current_path(), "stored");
        ASSERT_EQ(testsupport::runWorkstations(1, [&](int) { return leave(k); }), std::vector<bool>{true});
        const std::vector<std::string> once = state(k);
        stored.restore();
        const std::string held = k.profile().headerless ? k.profile().rows : k.profile().header;
        EXPECT_EQ(testsupport::sameActionAtOnce(held, [&](int) { return leave(k); }), std::vector<bool>(2, true));
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        EXPECT_EQ(state(k), once);
        expectBooksAgree();
    }
}

TEST_F(DocumentKindsTest, AnErrorWhileADocumentIsEditedClosesEveryFormAndLeavesTheDocumentAsItWas) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.program);
        store(k);
        openStored();
        probe([] { throw std::runtime_error("errore durante la modifica"); });
        bool reached = false;
        try {
            macro::callFunction(k.program);
        } catch (const std::runtime_error& error) {
            reached = std::string(error.what()) == "errore durante la modifica";
        }
        EXPECT_TRUE(reached);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        // The edit's record stays for a kind that records its saves, and the
        // recovery finishes it; the document is as it was.
        EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), k.profile().headerless ? 0 : 1);
        table::closeAll();
        EXPECT_EQ(headersOf(k), k.profile().headerless ? 0u : 1u);
        EXPECT_EQ(rowsOfKind(k), 2u);
        expectBooksAgree();
    }
}

// Every write since the last sync lost right after the screen was left (and
// with it the removal of the save's record, or every change of the folder's
// names since the folder's last sync): the document stored, opened and left
// (its postings made), then deleted, each time as it was left, nothing left
// for the next start.
TEST_F(DocumentKindsTest, APowerCutRightAfterASaveOrADeleteLeavesTheDocumentWholeOrGone) {
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::Kept, Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(k.program);
            store(k);
            for (const bool remove : {false, true}) {
                SCOPED_TRACE(remove ? "delete" : "save");
                {
                    testsupport::PowerCut power(names);
                    if (remove) {
                        deleteStored(k);
                        if (k.profile().headerless) hl.answer(Answer::Ok);  // "Scontrino 2026/000001 cancellato."
                        keys({K_ESC});
                    } else {
                        openStored();
                        keys({K_ESC, K_ESC});
                    }
                    runProgram(k.program);
                    power.cut();
                }
                EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
                table::closeAll();
                EXPECT_EQ(headersOf(k), remove || k.profile().headerless ? 0u : 1u);
                EXPECT_EQ(rowsOfKind(k), remove ? 0u : 2u);
                expectBooksAgree();
            }
        }
    }
}

// A save and a delete of every kind the program registers, at another
// workstation, the power cut at each of their writes under each way a cut
// loses the folder's names, then the next start: the document stands as
// before the action or as after it, and an action left undone, done again,
// leaves it as after it. The save is of a document posted before, a row
// added as the clerk types one. The stride is worked out from the action's
// writes and changes of names, as the cut counts them: some fifteen cuts a
// way for the first kind, some four for the others.
TEST_F(DocumentKindsTest, APowerCutAtEachWriteOfASaveOrADeleteLeavesTheDocumentWholeOrNone) {
    const std::filesystem::path folder = std::filesystem::current_path();
    long rounds = 15;
    for (const documents::DocumentProfile* profile : documents::registeredDocumentKinds()) {
        const Kind* found = caseOf(profile);
        ASSERT_TRUE(found) << "no case for the document kind of " << profile->program;
        const Kind& k = *found;
        const documents::DocumentProfile& p = k.profile();
        SCOPED_TRACE(k.program);
        table::closeAll();
        const testsupport::FolderSnapshot blank(folder, "blank");
        const Row line = rowToAdd(k);
        storeAndPost(k);
        const auto save = [&] {
            openStored();
            probe([&] { addRow(p, line); });
            keys({K_PGDN, K_ESC});
            runProgram(k.program);
            table::closeAll();
        };
        for (const auto& [what, action] : saveThenDelete(k, save)) {
            SCOPED_TRACE(what);
            const testsupport::FolderSnapshot before(folder, "before");
            const std::vector<std::string> none = state(k);
            long points = 0;
            {
                const testsupport::PowerCut counting;
                action();
                points = counting.points();
            }
            const std::vector<std::string> whole = state(k);
            EXPECT_NE(whole, none);
            const long stride = std::max(1L, points / rounds);
            const int cuts = testsupport::powerCutAtEachWrite(
                before, action,
                [&] {
                    const std::vector<std::string> now = state(k);
                    EXPECT_TRUE(now == none || now == whole) << ::testing::PrintToString(now);
                    if (now != none) return;
                    action();
                    EXPECT_EQ(state(k), whole);
                    testsupport::expectBooksAgreeAfter(std::string("the ") + what + " done again");
                },
                stride);
            std::printf("%s %s: %ld writes and changes of names, the power cut at %d of them\n", k.program, what.c_str(), points,
                        cuts);
            EXPECT_GT(cuts, 0);
            // The delete starts from the saved document.
            before.restore();
            action();
        }
        blank.restore();
        rounds = 4;
    }
}

// A new document's PgDn in its header before the party is named (at once, or
// after the date and the party's kind) is refused and the read goes on in
// the party's field; Esc then leaves nothing stored. The till receipt names
// its party on its key form and stores nothing before its first row.
TEST_F(DocumentKindsTest, PgDnInANewHeaderWithNoPartyStoresNothing) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.program);
        for (const int fields : {0, 2}) {
            SCOPED_TRACE(std::to_string(fields) + " fields passed");
            keys({K_PGDN});  // the key form's proposal: a new document
            if (k.profile().headerless) {
                keys({K_ESC});
            } else {
                for (int i = 0; i < fields; ++i) keys({K_ENTER});
                keys({K_PGDN});
                probe([] {
                    const get::GetPtr g = get::GETACTIVE();
                    EXPECT_TRUE(g && base::Upper(g->name()) == "CODICE") << (g ? g->name() : "no field");
                });
                keys({K_ESC});
            }
            keys({K_ESC});
            runProgram(k.program);
            EXPECT_EQ(headersOf(k), 0u);
            EXPECT_EQ(rowsOfKind(k), 0u);
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            expectBooksAgree();
        }
    }
}

namespace {

// Another workstation's look at the saves' records (as the start, or any
// program before a change of its own, looks) at every step of the making of
// one: as the file is created and before each of its renames.
class SweepingFileSystem : public table::FileSystemWrapper {
public:
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        if (create) look(path);
        return f;
    }
    bool rename(const std::string& from, const std::string& to) override {
        look(from);
        return FileSystemWrapper::rename(from, to);
    }
    int looks = 0;

private:
    void look(const std::string& path) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (name.find("QSAV") > 1) return;
        ++looks;
        shell::recoverIntents("nessun programma");
    }
};

} // namespace

TEST_F(DocumentKindsTest, ALookAtTheSaveRecordsWhileOneIsMadeLeavesTheSaveToGoThrough) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.program);
        store(k);
        auto sweeping = std::make_shared<SweepingFileSystem>();
        table::setFileSystem(sweeping);
        const std::size_t from = hl.messageBoxes().size();
        openStored();
        keys({K_ESC, K_ESC});
        runProgram(k.program);
        table::setFileSystem(nullptr);
        EXPECT_GT(sweeping->looks, 0);
        EXPECT_EQ(hl.messageBoxes().size(), from);  // never "Il documento non e' stato aperto"
        EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
        table::closeAll();
        expectBooksAgree();
    }
}

namespace {

// The row of kKinds of a kind the program registers, by its program.
const Kind* kindOf(const documents::ScreenKind& screen) {
    for (const Kind& k : kKinds)
        if (k.profile().program == screen.profile->program) return &k;
    return nullptr;
}

} // namespace

// A workstation killed in the middle of a delete (at each of its writes) or
// while it types a new document it never confirms; another then opens that
// number. Its look at the saves left half-way completes the delete, or takes
// the new document away, and the screen reads the number again: it edits
// the header that stands (a new one, the old gone), never the one taken
// away, and the clerk's save is a whole document, which no start removes.
TEST_F(DocumentKindsTest, ANumberOpenedAfterARecoveryTookItsDocumentAwayIsEditedAsItStandsNow) {
    int registered = 0;
    for (const documents::ScreenKind* screen : documents::saveKinds()) {
        const Kind* found = kindOf(*screen);
        if (!found) {
            ADD_FAILURE() << "no case for the document kind of " << screen->profile->program;
            continue;
        }
        const Kind& k = *found;
        const documents::DocumentProfile& p = k.profile();
        if (p.headerless) continue;
        ++registered;
        SCOPED_TRACE(k.program);
        // The other workstation: the number opened, the header it edits
        // looked at and given its party and a row (as the clerk types
        // them), kept.
        const Row line = rowToAdd(k);
        const auto openAndKeep = [&](const std::string& number, bool recovered) {
            if (recovered) hl.answer(Answer::Ok);  // what the recovery did
            keys({K_ENTER});
            type(number);
            keys({K_PGDN});
            probe([&] {
                table::WorkArea& h = *table::area(p.header);
                const auto& held = h.lockList();
                EXPECT_FALSE(h.deleted());
                EXPECT_EQ(h.fieldGet(p.yearField).text() + h.fieldGet(p.numberField).text(), "2026" + number);
                EXPECT_NE(std::find(held.begin(), held.end(), h.recNo()), held.end());
                h.fieldPut("TIPO", base::Value(std::string(k.party)));
                h.fieldPut("CODICE", base::Value(std::string(k.party) == "C" ? "CLI1" : "FOR1"));
                addRow(p, line);
            });
            keys({K_PGDN, K_ESC});
            runProgram(k.program);
            table::closeAll();
            EXPECT_EQ(headersOf(k), 1u);
            expectBooksAgree();
            // The next start leaves the clerk's document as it was saved.
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            EXPECT_EQ(headersOf(k), 1u);
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            expectBooksAgree();
        };
        table::closeAll();
        const testsupport::FolderSnapshot blank(std::filesystem::current_path(), "blank");
        storeAndPost(k);
        const testsupport::FolderSnapshot posted(std::filesystem::current_path(), "posted");
        int kills = 0;
        for (long n = 1; n <= 400; ++n) {
            SCOPED_TRACE("delete killed at write " + std::to_string(n));
            posted.restore();
            const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                fs.countStores(false);
                fs.alsoAtNames();
                fs.arm(n);
                deleteAndLeave(k);
            });
            table::closeAll();
            if (!died) break;
            ++kills;
            ASSERT_TRUE(testsupport::rebuildDamagedIndexes(std::filesystem::current_path()));
            openAndKeep("000001", testsupport::recordsLeft("QSAVE_") > 0);
            if (HasFailure()) return;
        }
        EXPECT_GT(kills, 3);
        SCOPED_TRACE("a new document killed while typed");
        blank.restore();
        ASSERT_TRUE(testsupport::runUntilKilled([&](testsupport::KillingFileSystem&) {
            keys({K_PGDN});  // the proposal, 2026/000001
            probe([] { std::raise(SIGKILL); });
            runProgram(k.program);
        }));
        table::closeAll();
        ASSERT_EQ(headersOf(k), 1u);
        openAndKeep("000001", true);
    }
    EXPECT_EQ(registered, 8);
}

// A delete killed once it held everything it takes, and before the next start
// one of the document's rows (and, of a kind with a schedule, one of its due
// rows) changed at another workstation: the start completes the delete, as
// the clerk confirmed it, and its box names the records it took that had
// changed since.
TEST_F(DocumentKindsTest, ADeleteCompletedOverRecordsChangedSinceNamesThem) {
    for (const documents::ScreenKind* screen : documents::saveKinds()) {
        const Kind* found = kindOf(*screen);
        ASSERT_TRUE(found) << screen->profile->program;
        const Kind& k = *found;
        const documents::DocumentProfile& p = k.profile();
        SCOPED_TRACE(k.program);
        table::closeAll();
        const testsupport::FolderSnapshot blank(std::filesystem::current_path(), "blank");
        storeAndPost(k);
        const testsupport::FolderSnapshot posted(std::filesystem::current_path(), "posted");
        // The delete's record naming what it takes, nothing taken yet.
        const auto held = [&] {
            bool marked = false;
            for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
                if (e.path().filename().string().rfind("QSAVE_", 0) == 0)
                    marked = marked ||
                             base::readWholeFile(e.path(), 1 << 20).value_or("").find("\npresi=") != std::string::npos;
            const bool whole = marked && rowsOfKind(k) == 2;
            table::closeAll();
            return whole;
        };
        bool cut = false;
        for (long n = 1; !cut && n < 200; ++n) {
            posted.restore();
            const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                fs.alsoAtNames();
                fs.arm(n);
                deleteAndLeave(k);
            });
            if (!died) break;
            cut = held();
        }
        ASSERT_TRUE(cut);
        ASSERT_TRUE(testsupport::rebuildDamagedIndexes(std::filesystem::current_path()));
        std::vector<std::string> changed{p.rows + " record 2"};
        ASSERT_TRUE(testsupport::changeElsewhere(p.rows, 2, [](table::WorkArea& w) {
            w.fieldPut("DESCRIZ", base::Value(std::string("Cambiata altrove")));
        }));
        if (!screen->scheduleTable.empty()) {
            std::uint32_t due = 0;
            table::closeAll();
            ASSERT_EQ(table::use(screen->scheduleTable), table::OpenResult::Ok);
            for (table::WorkArea& s = *table::current(); !due && !s.eof(); s.skip(1))
                if (!s.deleted() && s.fieldGet("ANNOFAT").text() + s.fieldGet("NUM_FAT").text() == "2026000001")
                    due = s.recNo();
            table::closeAll();
            ASSERT_GT(due, 0u);
            changed.push_back(screen->scheduleTable + " record " + std::to_string(due));
            ASSERT_TRUE(testsupport::changeElsewhere(screen->scheduleTable, due, [](table::WorkArea& w) {
                w.fieldPut("PAGATO", base::Value(std::string("S")));
            }));
        }
        table::closeAll();
        const std::size_t before = hl.messageBoxes().size();
        for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);  // each recovery's box
        documents::recoverInterruptedSaves();
        table::closeAll();
        std::string told;
        for (std::size_t i = before; i < hl.messageBoxes().size(); ++i) told += hl.messageBoxes()[i].text + "\n";
        EXPECT_NE(told.find("La cancellazione e' stata completata."), std::string::npos) << told;
        EXPECT_NE(told.find("Cambiati dopo l'interruzione, e cancellati con il documento:"), std::string::npos) << told;
        for (const std::string& c : changed) EXPECT_NE(told.find(c), std::string::npos) << c << "\n" << told;
        EXPECT_EQ(told.find(p.rows + " record 1"), std::string::npos) << told;
        EXPECT_EQ(headersOf(k), 0u);
        EXPECT_EQ(rowsOfKind(k), 0u);
        expectBooksAgree();
        blank.restore();
    }
}

// A save (the stored document opened and left: its postings made) and a
// delete of every kind, each killed at the last write where its record
// stands, then the next start killed at each of its writes, then a third
// start: the document stands as before the action or as after it (a kind
// that posts nothing stands as it was either way), and the action done again
// where it stands as before leaves it as after it.
TEST_F(DocumentKindsTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheDocumentWhole) {
    for (const documents::DocumentProfile* profile : documents::registeredDocumentKinds()) {
        const Kind* found = caseOf(profile);
        ASSERT_TRUE(found) << "no case for the document kind of " << profile->program;
        const Kind& k = *found;
        SCOPED_TRACE(k.program);
        table::closeAll();
        const std::filesystem::path folder = std::filesystem::current_path();
        const testsupport::FolderSnapshot blank(folder, "blank");
        store(k);
        const auto save = [&] { openAndLeave(k); };
        for (const auto& [what, action] : saveThenDelete(k, save)) {
            SCOPED_TRACE(what);
            const testsupport::FolderSnapshot before(folder, "before");
            const std::vector<std::string> none = state(k);
            action();
            const std::vector<std::string> whole = state(k);
            const long n = testsupport::killAtLastRecordedStep(
                before, action, [] { return testsupport::recordsLeft("QSAVE_") == 1; }, 32);
            ASSERT_GT(n, 0);
            const testsupport::FolderSnapshot killed(folder, "killed");
            const testsupport::StartKills run = testsupport::startKilledAtEachWrite(killed, [&] {
                const std::vector<std::string> now = state(k);
                EXPECT_TRUE(now == none || now == whole) << ::testing::PrintToString(now);
                if (now != none || none == whole) return;
                action();
                EXPECT_EQ(state(k), whole);
                testsupport::expectBooksAgreeAfter(std::string("the ") + what + " done again");
            });
            std::printf("%s %s: its next start killed at %d writes\n", k.program, what.c_str(), run.kills);
            EXPECT_GT(run.kills, 0);
            // Done again over what the third start left.
            action();
            EXPECT_EQ(state(k), whole);
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            testsupport::expectBooksAgreeAfter(std::string("the ") + what + " done again");
            // The delete starts from the saved document.
            before.restore();
            action();
        }
        blank.restore();
    }
}
