// The agenda end to end: keys through the event queue into the calendar and
// the entry form, over real tables; the entries, their note lines, what the
// list and the calendar show, and the boxes checked afterwards.
#include <sys/wait.h>
#include <unistd.h>

#include "admin/agenda_table.hpp"
#include "agenda_fixture.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/window/push_button.hpp"
#include "platform/table/table_lock.hpp"
#include "platform/table/workspace.hpp"

using namespace event;
using admin::kStatoAttivita, admin::kStatoChiuso, admin::kStatoMessaggio, admin::kStatoSospeso;
using base::Date;
using base::Value;
using window::Answer;
using window::Color;

namespace {

constexpr int kAltRight = K_RIGHT + kAlt, kAltLeft = K_LEFT + kAlt, kAltUp = K_UP + kAlt;
constexpr int kAltEnd = K_END + kAlt, kAltHome = K_HOME + kAlt;

bool hasButton(const std::string& caption) {
    for (const auto& w : AgendaTest::top().children())
        if (w->kind() == window::Kind::PushButton && static_cast<window::PushButton*>(w.get())->caption() == caption)
            return true;
    return false;
}

} // namespace

TEST_F(AgendaTest, ANewEntryWithItsNoteIsNumberedListedAndDeletedWithItsLines) {
    const std::string note = std::string(60, 'a') + std::string(60, 'b') + "fine nota";
    std::vector<std::string> shown;
    std::string formTitle;
    keys({K_CTRL_INS});
    during([&] { formTitle = top().title(); });
    keys({K_ENTER});              // the state as proposed
    type("002");                  // for Mario: the full field moves on
    keys({K_ENTER});              // typed at once: stays in the field reached
    keys({K_ENTER, K_ENTER});
    type("Riunione");
    keys({K_ENTER});              // into the note
    during([&] {
        memo()->userEdited(note);
        PostAppEvent(K_PGDN);
    });
    during([&] { shown = listRows(); });
    keys({K_ESC});
    runAgenda();
    EXPECT_EQ(formTitle, "Scheda Evento");
    EXPECT_TRUE(hl.messageBoxes().empty());
    const std::vector<Row> e = entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].at("N_EVENTO"), Value("26/00001"));
    EXPECT_EQ(e[0].at("DATA"), Value(dec(19)));
    EXPECT_EQ(e[0].at("ORA"), Value("10:00"));
    EXPECT_EQ(e[0].at("UTN_DA"), Value("007"));
    EXPECT_EQ(e[0].at("UTN_A"), Value("002"));
    EXPECT_EQ(e[0].at("DESCRIZ"), Value(pad("Riunione", 35)));
    EXPECT_EQ(e[0].at("STATO"), Value(kStatoAttivita));
    EXPECT_EQ(notes(), (std::vector<std::string>{"26/00001:1:" + std::string(60, 'a'),
                                                  "26/00001:2:" + std::string(60, 'b'), "26/00001:3:fine nota"}));
    EXPECT_EQ(shown, std::vector<std::string>{"26/00001|19-12-2026|10:00|007|002|Riunione|ATTIVITA'|"});

    // Deleted with its three lines: four records.
    keys({K_CTRL_DEL});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runAgenda();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Cancellazione record");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi cancellazione?");
    EXPECT_EQ(hl.messageBoxes()[0].defaultButton, 2);
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(recordCount("AGENDA") + recordCount("AG_MEMO"), 4u);
}

TEST_F(AgendaTest, AbandonedAndUnchangedNewEntriesAndTheNumberOfTheWorkingYear) {
    // 2025's numbers do not count; the working year is 2026 whatever the date.
    appendRows("AGENDA", {entry("25/00077", Date::fromYmd(2025, 3, 1), "09:00", "007", "   ", "Vecchio", kStatoChiuso)});
    keys({K_CTRL_INS, K_ESC});      // abandoned: deleted again
    keys({K_CTRL_INS});
    during([] { PostAppEvent(K_PGDN); });  // confirmed unchanged: kept as it is
    keys({K_ESC});
    runAgenda();
    const std::vector<Row> e = entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].at("N_EVENTO"), Value("26/00001"));  // the abandoned one's number again
    EXPECT_EQ(e[1].at("DESCRIZ"), Value(pad("", 35)));
    EXPECT_EQ(e[1].at("STATO"), Value(kStatoAttivita));
    EXPECT_EQ(recordCount("AGENDA"), 3u);
}

TEST_F(AgendaTest, AnotherUserSeesOnlyHisAndSharedEntriesAndViewsOthersWithoutALock) {
    setPublic("sys_utnr", "003");
    setPublic("sys_liv", 2);
    appendRows("AGENDA", {
        entry("26/00041", dec(15), "09:00", "002", "007", "Privato di Rosa", kStatoAttivita),
        entry("26/00002", dec(16), "10:00", "002", "   ", "Per tutti", kStatoMessaggio),
        entry("26/00005", dec(17), "11:00", "003", "002", "Di Lucia", kStatoSospeso),
        entry("26/00003", dec(18), "12:00", "002", "003", "Per Lucia", kStatoChiuso),
    });
    std::vector<std::string> opened, after;
    std::vector<std::vector<std::pair<Color, Color>>> colours;
    std::string viewTitle;
    bool okButton = true, otherLocks = false;
    // Another program run from the menu bar meanwhile closes every table:
    // the list comes back as it was, filtered.
    during([] { table::closeAll(); });
    during([&] {
        opened = listRows();
        colours = list()->visibleColors();
    });
    keys({K_ENTER});  // the entry for all, where the list opened
    during([&] {
        viewTitle = top().title();
        okButton = hasButton("OK") || hasButton("ok");
        // Another workstation can take the record's lock: none is held here.
        const auto file = table::fileSystem().open(table::area("AGENDA")->path(), false);
        otherLocks = file && table::locks::lockRecord(*file, 2);
        if (otherLocks) table::locks::unlockRecord(*file, 2);
    });
    keys({K_ESC});    // no question: nothing could change
    keys({K_CTRL_DEL});
    hl.answer(Answer::Ok);
    keys({K_CTRL_INS});
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER});  // state, for all, date, time
    type("Nuova");
    keys({K_ENTER});
    during([] { PostAppEvent(K_PGDN); });
    during([&] {
        list()->goTop();
        after = listRows();
    });
    keys({K_ESC});
    runAgenda();

    EXPECT_EQ(opened, (std::vector<std::string>{"26/00002|16-12-2026|10:00|002||Per tutti|MESSAGGIO|",
                                                 "26/00005|17-12-2026|11:00|003|002|Di Lucia|SOSPESO|",
                                                 "26/00003|18-12-2026|12:00|002|003|Per Lucia|CHIUSO|"}));
    ASSERT_EQ(colours.size() >= 3, true);
    EXPECT_EQ(colours[0][0].first, Color::index(3));   // a message for all: pink
    EXPECT_NE(colours[1][0].first, Color::index(3));
    EXPECT_EQ(colours[2][0].first, Color::index(15));  // closed: pale grey
    EXPECT_EQ(viewTitle, "Scheda Evento(Sola Lettura)");
    EXPECT_FALSE(okButton);
    EXPECT_TRUE(otherLocks);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "AGENDA");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Non hai il permesso per cancellare questa scheda");
    // The new number follows the year's last, hidden from this user or not.
    const std::vector<Row> e = entries();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[4].at("N_EVENTO"), Value("26/00042"));
    EXPECT_EQ(e[4].at("UTN_DA"), Value("003"));
    EXPECT_EQ(e[4].at("UTN_A"), Value("   "));
    EXPECT_EQ(after.size(), 4u);
    EXPECT_EQ(after.back().substr(0, 9), "26/00042|");
}

TEST_F(AgendaTest, LevelOneSeesAndChangesEveryEntry) {
    appendRows("AGENDA", {entry("26/00001", dec(15), "09:00", "002", "003", "Di altri", kStatoAttivita)});
    std::vector<std::string> shown;
    std::string title;
    during([&] { shown = listRows(); });
    keys({K_ENTER});
    during([&] { title = top().title(); });
    keys({K_ESC, K_CTRL_DEL});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runAgenda();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(title, "Scheda Evento");
    EXPECT_TRUE(entries().empty());
}

TEST_F(AgendaTest, TheNumberIsDrawnUnderTheNumberingLockOfTheTable) {
    // Another workstation holds the lock while it numbers an entry of its
    // own: this one waits, then draws the number after it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    table::closeAll();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        bool ok = table::use("AGENDA") == table::OpenResult::Ok;
        table::WorkArea* w = table::current();
        ok = ok && w->appendBlank();
        if (ok) {
            table::NumberingLock lock(w->path());
            char c = 'L';
            (void)!write(ready[1], &c, 1);
            usleep(400000);
            w->fieldPut("N_EVENTO", Value("26/00001"));
            w->goTo(w->recNo());
        }
        w->unlock();
        table::closeAll();
        _exit(ok ? 0 : 1);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    keys({K_CTRL_INS});
    during([] { PostAppEvent(K_PGDN); });
    keys({K_ESC});
    runAgenda();
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> numbers;
    for (const Row& r : entries()) numbers.push_back(r.at("N_EVENTO").text());
    EXPECT_EQ(numbers, (std::vector<std::string>{"26/00001", "26/00002"}));
}

struct MoveCase {
    const char* what;
    std::function<void(AgendaTest&)> keys;
    Date selected;
};

TEST_F(AgendaTest, TheSelectedDateMovesWithKeysButtonsAndClicks) {
    // Each move, then a new entry kept unchanged: it is dated on the selection.
    auto press = [](int k) {
        return [k](AgendaTest& t) { t.keys({k}); };
    };
    auto clickAt = [](int row, int col) {
        return [row, col](AgendaTest& t) {
            t.during([row, col] {
                PostAppEvent(E_LBCLICK, Value(base::Array{Value(row), Value(col)}), {}, &AgendaTest::top());
            });
        };
    };
    const std::vector<MoveCase> cases{
        {"next day", press(kAltRight), dec(20)},
        {"previous day", press(kAltLeft), dec(18)},
        {"next week", press(K_ALT_DOWN), dec(26)},
        {"previous week", press(kAltUp), dec(12)},
        {"next month from December", press(kAltEnd), Date::fromYmd(2027, 1, 1)},
        {"previous month", press(kAltHome), Date::fromYmd(2026, 11, 1)},
        {"month spin up", press(E_PICK_SPIN_UP + 1), Date::fromYmd(2027, 1, 1)},
        {"next year", press(K_ALT_PGDN), Date::fromYmd(2027, 12, 1)},
        {"year spin down", press(E_PICK_SPIN_DOWN + 2), Date::fromYmd(2025, 12, 1)},
        {"a day of the month grid", clickAt(11, 19), dec(25)},
        {"an empty cell of the month grid", clickAt(8, 3), dec(19)},
        {"Sunday in the week grid", clickAt(17, 27), dec(20)},
        {"Monday in the week grid", clickAt(20, 9), dec(14)},
        {"the date form", [](AgendaTest& t) {
             t.keys({K_ALT_ENTER});
             t.type("05012027");
             t.keys({K_ENTER});
         }, Date::fromYmd(2027, 1, 5)},
        {"the date form left with Esc", [](AgendaTest& t) {
             t.keys({E_PICK_LIST});
             t.type("05012027");
             t.keys({K_ESC});
         }, dec(19)},
    };
    for (const MoveCase& c : cases) {
        c.keys(*this);
        keys({K_CTRL_INS});
        during([] { PostAppEvent(K_PGDN); });
        keys({K_ESC});
        runAgenda();
    }
    const std::vector<Row> e = entries();
    ASSERT_EQ(e.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(e[i].at("DATA"), Value(cases[i].selected)) << cases[i].what;
}

TEST_F(AgendaTest, TheCalendarMarksHolidaysSundaysAndActivities) {
    appendRows("AGENDA", {
        entry("26/00001", dec(15), "10:00", "007", "   ", "Prima", kStatoAttivita),
        entry("26/00002", dec(15), "14:30", "007", "   ", "Seconda", kStatoAttivita),
        entry("26/00003", dec(16), "10:00", "007", "   ", "Messaggio", kStatoMessaggio),
        entry("26/00004", dec(3), "10:00", "007", "   ", "Fuori settimana", kStatoAttivita),
    });
    std::vector<headless::DrawCall> drawn, april;
    std::vector<headless::DrawCall> lines, boxes;
    auto grab = [](std::vector<headless::DrawCall>& out) {
        return [&out] {
            out = texts();
            forget();
        };
    };
    during([&] {
        auto& rec = headless::Headless::recording(top());
        for (const auto& l : rec.callsOf(headless::Op::Line))
            if (l.attrs.lineColor == Color::index(2)) lines.push_back(l);
        for (const auto& b : rec.callsOf(headless::Op::Box))
            if (b.attrs.lineColor == Color::index(2) && b.fill == window::FillMode::Outline) boxes.push_back(b);
        drawn = texts();
        forget();
    });
    // April 2018: Easter Monday is the 2nd.
    keys({K_ALT_ENTER});
    type("10042018");
    keys({K_ENTER});
    during(grab(april));
    keys({K_ESC});
    runAgenda();

    auto colours = [](const std::vector<headless::DrawCall>& calls, const std::string& text) {
        std::vector<Color> out;
        for (const auto& t : calls)
            if (t.text == text) out.push_back(t.attrs.textColor);
        return out;
    };
    // December 2026, the week of Monday the 14th: both grids.
    EXPECT_EQ(colours(drawn, "25"), std::vector<Color>{Color::index(3)});
    EXPECT_EQ(colours(drawn, "08"), std::vector<Color>{Color::index(3)});
    EXPECT_EQ(colours(drawn, "20"), (std::vector<Color>{Color::index(3), Color::index(3)}));
    EXPECT_EQ(colours(drawn, "19"), (std::vector<Color>{Color::index(1), Color::index(1)}));
    EXPECT_EQ(colours(drawn, "Dicembre"), std::vector<Color>{Color::index(2)});
    EXPECT_EQ(colours(drawn, "2026"), std::vector<Color>{Color::index(2)});
    EXPECT_FALSE(colours(drawn, "- OGGI -").empty());
    EXPECT_FALSE(colours(drawn, "SAB 19/12/2026").empty());
    for (const char* slot : {"00-07", "07-13", "13-19", "19-24"}) EXPECT_EQ(colours(drawn, slot).size(), 1u) << slot;
    // One underline for the 15th (two activities), one for the 3rd, none for
    // the message; in the week, one mark in each of two slots of the 15th.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(colours(april, "02"), (std::vector<Color>{Color::index(3)}));
    EXPECT_EQ(colours(april, "25"), (std::vector<Color>{Color::index(3)}));
    EXPECT_EQ(colours(april, "03"), (std::vector<Color>{Color::index(1)}));
    EXPECT_EQ(colours(april, "Aprile"), std::vector<Color>{Color::index(2)});
}

TEST_F(AgendaTest, TheServiceReportCalendarCarriesTheCustomer) {
    std::string title;
    std::vector<std::string> headings;
    during([&] {
        title = top().title();
        for (const auto& c : list()->columns()) headings.push_back(c.heading);
    });
    keys({K_CTRL_INS});
    int rows = 0;
    during([&] { rows = top().rows(); });
    keys({K_ENTER, K_ENTER, K_ENTER});
    type("Visita");
    keys({K_ENTER});
    type("CLI00001");
    keys({K_ENTER});
    during([] { PostAppEvent(K_PGDN); });
    keys({K_CTRL_INS, K_ENTER, K_ENTER, K_ENTER});
    type("Altra");
    keys({K_ENTER});
    type("NESSUNO");
    keys({K_ENTER});
    during([] { PostAppEvent(K_PGDN); });
    keys({K_ESC});
    runAgenda(true);
    EXPECT_EQ(title, "Calendario Appuntamenti");
    EXPECT_EQ(headings, (std::vector<std::string>{"N.Progr.", "Data", "Ora", "Da", "Age", "Descrizione", "Stato"}));
    EXPECT_EQ(rows, 26);
    const std::vector<Row> e = entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].at("CODICE"), Value("CLI00001"));
    EXPECT_EQ(e[0].at("INTERLO"), Value(pad("Sig. Rossi", 30)));
    EXPECT_EQ(e[0].at("COD_AGE"), Value("A1 "));
    EXPECT_EQ(e[1].at("CODICE"), Value("NESSUNO "));
    EXPECT_EQ(e[1].at("INTERLO"), Value(pad("", 30)));
    EXPECT_EQ(e[1].at("COD_AGE"), Value("   "));
}

TEST_F(AgendaTest, AnExistingEntryRestoredOnNoAndItsNoteKept) {
    appendRows("AGENDA", {entry("26/00001", dec(15), "09:00", "007", "002", "Originale", kStatoAttivita)});
    appendRows("AG_MEMO", {{{"FILTRO", "26/00001"}, {"ITEM", 1}, {"TEXT", "nota vecchia"}}});
    keys({K_ENTER});              // opens it
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER});
    type("Cambiato");
    keys({K_ENTER});
    during([] {
        memo()->userEdited("nota nuova");
        PostAppEvent(K_ESC);      // the "exit" button
    });
    hl.answer(Answer::No);        // "Salvare le modifiche effettuate?"
    keys({K_ENTER});              // again: only the note this time
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER});
    during([] {
        memo()->userEdited("nota nuova");
        PostAppEvent(K_PGDN);
    });
    keys({K_ESC});
    runAgenda();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Editing Record");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Salvare le modifiche effettuate?");
    EXPECT_EQ(entries()[0].at("DESCRIZ"), Value(pad("Originale", 35)));
    EXPECT_EQ(notes(), std::vector<std::string>{"26/00001:1:nota nuova"});
}

TEST_F(AgendaTest, AnEmptyAgendaAndTheTimeSlotSetting) {
    // The delete of an empty agenda says so; the default slots are stored.
    int rows = 0;
    during([&] { rows = top().rows(); });
    keys({K_CTRL_DEL, K_ESC});
    hl.answer(Answer::Ok);
    runAgenda();
    EXPECT_EQ(rows, 27);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Fine del File");
    std::vector<Row> ini = rowsOf("Z_INI", {"CATEG", "COD", "VALORE"});
    ASSERT_EQ(ini.size(), 1u);
    EXPECT_EQ(base::Trim(ini[0].at("VALORE").text()), "{00,07},{07,13},{13,19},{19,24}");

    // Two slots of the site's own: a form of 25 rows.
    table::closeAll();
    ASSERT_EQ(table::use("Z_INI", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::current()->goTop();
    table::current()->fieldPut("VALORE", Value("{08,12},{14,18}"));
    table::closeAll();
    during([&] { rows = top().rows(); });
    keys({K_ESC});
    runAgenda();
    EXPECT_EQ(rows, 25);
}

TEST(AgendaRules, TimeSlotsAreReadAsDataOnly) {
    using Slots = std::vector<std::pair<int, int>>;
    const struct {
        const char* text;
        Slots slots;
    } cases[] = {
        {"{00,07},{07,13},{13,19},{19,24}", {{0, 7}, {7, 13}, {13, 19}, {19, 24}}},
        {" { 8 , 12 } , {14,18} ", {{8, 12}, {14, 18}}},
        {"", {}},
        {"{08,12},", {}},
        {"{08;12}", {}},
        {"MsgBox(\"x\")", {}},
        {"{1,2,3}", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(admin::parseTimeSlots(c.text), c.slots) << c.text;
    const Slots two{{8, 12}, {14, 18}};
    EXPECT_EQ(admin::slotOf(two, "08:00"), 1);
    EXPECT_EQ(admin::slotOf(two, "12:00"), 0);
    EXPECT_EQ(admin::slotOf(two, "13:00"), 0);
    EXPECT_EQ(admin::slotOf(two, "17:59"), 2);
}
