// The confirmation notes: edited on their four pages and written whole; a
// save given up half-way leaves every stored text as it was; a save never
// overwrites a text another workstation changed meanwhile.
#include <gtest/gtest.h>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/transfer/conf_notes.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/workspace.hpp"
#include "support/workstations.hpp"

using base::Value;
using namespace event;
using window::Answer;
using kesmo::transfer::NoteTexts;
using kesmo::transfer::NotesSaved;

class ConfNotesTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        seasons({"W25", "S26"});
        kesmo::setCurrentSeason("S26");
        makeTable("KS_NOTE", {{{"FILTRO", "S26CONF_GB"}, {"ITEM", 1}, {"TEXT", "Goods travel at the buyer's risk."}},
                              {{"FILTRO", "W25CONF_IT"}, {"ITEM", 1}, {"TEXT", "Nota invernale"}},
                              {{"FILTRO", "S26CONF_IT"}, {"ITEM", 1}, {"TEXT", "Merce franco fabbrica."}}});
    }
    // Every stored row as "FILTRO|ITEM|TEXT" (trimmed), in key order.
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("KS_NOTE", {"FILTRO", "ITEM", "TEXT"}))
            out.push_back(r.at("FILTRO").text() + "|" + base::NumberText(r.at("ITEM").number()) + "|" +
                          base::Trim(r.at("TEXT").text()));
        std::sort(out.begin(), out.end());
        return out;
    }
    NoteTexts load() {
        const NoteTexts t = kesmo::transfer::loadNotes("S26");
        table::closeAll();
        return t;
    }
};

TEST_F(ConfNotesTest, PagesAreEditedInMemoryAndSavedTogether) {
    // Alt+D to the German page, typed; Alt+PgUp back round through IT to US
    // and GB, Alt+PgDn on to US and IT, typed there too; Esc asks, Cancel
    // stays with both edits; Esc again, Yes saves the four texts.
    keys({altLetter('D')});
    type("Lieferung ab Werk.");
    keys({K_ALT_PGUP, K_ALT_PGUP, K_ALT_PGUP, K_ALT_PGDN, K_ALT_PGDN});
    type(" Resi entro 8 giorni.");
    keys({K_ESC, K_ESC});
    hl.answer(Answer::Cancel);
    hl.answer(Answer::Yes);
    EXPECT_TRUE(kesmo::fpr_Kesmo("ord_conf_note", "CS"));
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Salvo le modifiche effettuate?");
    EXPECT_EQ(stored(), (std::vector<std::string>{"S26CONF_DE|1|Lieferung ab Werk.",
                                                  "S26CONF_GB|1|Goods travel at the buyer's risk.",
                                                  "S26CONF_IT|1|Merce franco fabbrica. Resi entro 8 giorni.",
                                                  "W25CONF_IT|1|Nota invernale"}));

    // Esc after an edit answered No keeps the stored text.
    type("X");
    keys({K_ESC});
    hl.answer(Answer::No);
    EXPECT_TRUE(kesmo::fpr_Kesmo("ord_conf_note", "CS"));
    table::closeAll();
    EXPECT_EQ(load()[0], "Merce franco fabbrica. Resi entro 8 giorni.");
}

TEST_F(ConfNotesTest, OkWithoutAnEditWritesNothing) {
    // The "ok" button (PgDn posted to the read) while another workstation
    // holds a row: nothing is written, so nothing waits for that lock.
    const int ok = altLetter('Y');
    event::boundEvents().bind(ok, [](const Value&, const Value&, event::EventTarget*) {
        event::PostAppEvent(K_PGDN);
        return Value();
    });
    testsupport::LockHolder holder("KS_NOTE", 1);
    ASSERT_TRUE(holder.locked());
    keys({K_ALT_PGDN, ok});
    EXPECT_TRUE(kesmo::fpr_Kesmo("ord_conf_note", "CS"));
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    holder.release();
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(recordCount("KS_NOTE"), 3u);
}

TEST_F(ConfNotesTest, TextsAreCutIntoRowsAndEmptiedPagesLoseTheirRows) {
    const std::string hundred(100, 'a');
    NoteTexts texts = load(), loaded = texts;
    texts[0] = hundred + "b   ";   // 101 characters once the trailing blanks go
    texts[1] = hundred;
    texts[3] = "";
    EXPECT_EQ(kesmo::transfer::saveNotes("S26", texts, loaded).result, NotesSaved::Saved);
    table::closeAll();
    EXPECT_EQ(stored(), (std::vector<std::string>{"S26CONF_DE|1|" + hundred, "S26CONF_GB|1|Goods travel at the buyer's risk.",
                                                  "S26CONF_IT|1|" + hundred, "S26CONF_IT|2|b",
                                                  "W25CONF_IT|1|Nota invernale"}));
    loaded = texts;
    texts[0] = "corta";
    texts[2] = "";
    EXPECT_EQ(kesmo::transfer::saveNotes("S26", texts, loaded).result, NotesSaved::Saved);
    table::closeAll();
    EXPECT_EQ(stored(), (std::vector<std::string>{"S26CONF_DE|1|" + hundred, "S26CONF_IT|1|corta",
                                                  "W25CONF_IT|1|Nota invernale"}));
}

TEST_F(ConfNotesTest, ASaveGivenUpHalfWayLeavesEveryText) {
    // Another workstation holds the GB row (record 1): IT comes first, and
    // must not be written while GB cannot be.
    NoteTexts texts = load();
    const NoteTexts loaded = texts;
    texts[0] = std::string(150, 'n');
    texts[2] = "New terms.";
    const std::vector<std::string> before = stored();
    testsupport::LockHolder holder("KS_NOTE", 1);
    ASSERT_TRUE(holder.locked());
    keys({K_ESC});          // the lock's retries given up
    hl.answer(Answer::Ok);  // "... ancora occupati da altro utente."
    EXPECT_EQ(kesmo::transfer::saveNotes("S26", texts, loaded).result, NotesSaved::GivenUp);
    table::closeAll();
    holder.release();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(recordCount("KS_NOTE"), 3u);
}

TEST_F(ConfNotesTest, ASaveNeverOverwritesWhatAnotherWorkstationChanged) {
    const NoteTexts loaded = load();
    // Meanwhile another workstation saves its German and English texts.
    const std::vector<bool> done = testsupport::runWorkstations(1, [](int) {
        NoteTexts t = kesmo::transfer::loadNotes("S26"), was = t;
        t[1] = "Von nebenan.";
        t[2] = "From next door.";
        const bool ok = kesmo::transfer::saveNotes("S26", t, was).result == NotesSaved::Saved;
        table::closeAll();
        return ok;
    });
    ASSERT_EQ(done, std::vector<bool>{true});

    // This one changed English too: nothing is written, and it is told which.
    NoteTexts mine = loaded;
    mine[0] = "Mia nota.";
    mine[2] = "Mine.";
    const kesmo::transfer::NotesSave s = kesmo::transfer::saveNotes("S26", mine, loaded);
    table::closeAll();
    EXPECT_EQ(s.result, NotesSaved::Changed);
    EXPECT_EQ(s.changedElsewhere, std::vector<std::string>{"GB"});
    EXPECT_EQ(s.stored[2], "From next door.");
    EXPECT_EQ(load()[0], "Merce franco fabbrica.");

    // Only Italian changed here: it is written, German and English stay theirs.
    mine[2] = loaded[2];
    EXPECT_EQ(kesmo::transfer::saveNotes("S26", mine, loaded).result, NotesSaved::Saved);
    table::closeAll();
    EXPECT_EQ(load(), (NoteTexts{"Mia nota.", "Von nebenan.", "From next door.", ""}));
}
