// The year's lookup on the key form of every document screen lists the
// screen's own documents: F2 on the year opens the list of the kind's table,
// and the document picked there comes back into the key form's year and
// number. Each table holds one document of another key, so a list of
// another kind's table (the sales invoices) shows what it picked.
#include <gtest/gtest.h>

#include "documents/documents_fixture.hpp"
#include "platform/get/read.hpp"
#include "platform/window/form.hpp"
#include "ui/lookup.hpp"
#include "ui/read_engine.hpp"

using namespace event;
using base::Value;

namespace {

struct Kind {
    const char* program;
    const char* table;
    const char* yearField;
    const char* numberField;
    const char* listTitle;
};

const Kind kKinds[] = {
    {"pr41_menu", "Q_FATTUR", "ANNOFAT", "NUM_FAT", "Ricerca Fatture"},
    {"pr42", "Q_BOLLE", "ANNOBOL", "NUM_BOL", "Ricerca Bolle"},
    {"pr46_menu", "Q_FATACC", "ANNOFAC", "NUM_FAC", "Ricerca Fatture Accompagnatorie"},
    {"pr49", "Q_RICEVU", "ANNORIC", "NUM_RIC", "Ricerca ricevute fiscali"},
    {"pr59", "Q_FTACQ", "ANNOACQ", "NUM_ACQ", "Fatture Acquisto"},
    {"pr61", "Q_PREV", "ANNOPRE", "NUM_PRE", "Ricerca Preventivi"},
    {"pr63", "Q_ORDINI", "ANNOORD", "ORDINE", "Ricerca Ordini Clienti"},
    {"pr94", "ORDFOR", "ANNOFOR", "ORDFOR", "Ricerca Ordini Fornitori"},
    {"pr49s", "SCONTRI", "ANNOSCO", "NUM_SCO", "Ricerca RIGHE scontrini"},
};

} // namespace

class KeyFormLookupTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // F2 as the start-up binds it: the lookup of the active field.
        hotKeys().bind(K_F2, [](const Value&, const Value&, EventTarget*) { return Value(ui::Match()); });
    }
    void TearDown() override {
        hotKeys().unbind(K_F2);
        DocumentTest::TearDown();
    }
};

TEST_F(KeyFormLookupTest, TheYearsLookupListsAndPicksTheScreensOwnDocuments) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.program);
        for (const char* t : {"Q_FATTUR", "Q_BOLLE", "Q_FATACC", "Q_RICEVU", "Q_FTACQ", "Q_PREV", "Q_ORDINI",
                              "ORDFOR", "SCONTRI", "Q_RIFATT", "Q_RIBOLL", "Q_RIFFAC", "Q_RIRICE", "Q_RIACQ",
                              "Q_RIPRE", "Q_RIORD", "ORDRIG", "Q_AGENTE", "CATSTAT", "Z_INI"})
            makeTable(t);
        // The kind's own document, and a sales invoice of another key.
        makeTable(k.table, {{{k.yearField, "2025"}, {k.numberField, "000007"}}});
        if (std::string(k.table) != "Q_FATTUR") {
            makeTable("Q_FATTUR", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000003"}, {"TIPO", "C"}, {"CODICE", "CLI1"}}});
            makeTable("Q_RIFATT",
                      {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000003"}, {"ITEM", 1}, {"TIPOREG", "C"}, {"DESCRIZ", "nota"}}});
        }
        std::string listed, year, number;
        keys({K_F2});
        probe([&listed] {
            if (window::Form* f = ui::currentForm()) listed = f->title();
            event::PostAppEvent(K_ENTER);   // the list's first row picked
        });
        probe([&] {
            // The key fields are named after the kind's variables ("m->annobol").
            for (const get::GetPtr& g : ui::Getlist()) {
                std::string name = get::GetVarName(*g);
                if (name.rfind("M->", 0) == 0) name.erase(0, 3);
                if (name == k.yearField) year = g->varGet().text();
                if (name == k.numberField) number = g->varGet().text();
            }
            event::PostAppEvent(K_ESC);
        });
        runProgram(k.program);
        EXPECT_EQ(listed, k.listTitle);
        EXPECT_EQ(year + "/" + number, "2025/000007");
    }
}
