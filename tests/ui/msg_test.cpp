#include "screen_fixture.hpp"

#include "ui/form_stack.hpp"
#include "ui/msg.hpp"

using window::Answer;

TEST_F(ScreenTest, MsgLettersForEveryButtonSet) {
    struct Case { const char* buttons; window::Buttons set; Answer pressed; const char* letter; };
    const Case cases[] = {
        {"K", window::Buttons::Ok, Answer::Ok, "K"},
        {"KA", window::Buttons::OkCancel, Answer::Cancel, "A"},
        {"ARI", window::Buttons::AbortRetryIgnore, Answer::Abort, "A"},
        {"ARI", window::Buttons::AbortRetryIgnore, Answer::Retry, "R"},
        {"ARI", window::Buttons::AbortRetryIgnore, Answer::Ignore, "I"},
        {"RA", window::Buttons::RetryCancel, Answer::Retry, "R"},
        {"SN", window::Buttons::YesNo, Answer::Yes, "S"},
        {"SN", window::Buttons::YesNo, Answer::No, "N"},
        {"SNA", window::Buttons::YesNoCancel, Answer::Cancel, "A"},
        {"", window::Buttons::Ok, Answer::Ok, "K"},
    };
    for (const auto& c : cases) {
        hl.answer(c.pressed);
        EXPECT_EQ(ui::Msg("T", "x", c.buttons), c.letter) << c.buttons;
        EXPECT_EQ(hl.messageBoxes().back().buttons, c.set) << c.buttons;
    }
}

TEST_F(ScreenTest, MsgLinesIconPreselectionAndFocus) {
    window::SetAppFocus(info);
    hl.answer(Answer::Ok);
    EXPECT_EQ(ui::Msg("Rete Occupata",
                      "L'operazione sul file e' stata interrotta.;;Il/i file interessati risultano ancora "
                      "occupati da altro utente.",
                      "K", "!"),
              "K");
    const auto& box = hl.messageBoxes().back();
    EXPECT_EQ(box.title, "Rete Occupata");
    EXPECT_EQ(box.text,
              "L'operazione sul file e' stata interrotta.\r\n\r\nIl/i file interessati risultano ancora occupati "
              "da altro utente.");
    EXPECT_EQ(box.icon, window::Icon::Exclamation);
    EXPECT_EQ(box.defaultButton, 1);
    EXPECT_EQ(window::AppFocus(), info);

    hl.answer(Answer::No);
    EXPECT_EQ(ui::Msg("Cancella record", "Confermi cancellazione?", "SN", "?", 2), "N");
    EXPECT_EQ(hl.messageBoxes().back().defaultButton, 2);
    EXPECT_EQ(hl.messageBoxes().back().icon, window::Icon::Question);

    hl.answer(Answer::Ok);
    EXPECT_EQ(ui::Msg(), "K");
    EXPECT_EQ(hl.messageBoxes().back().text, "");
    EXPECT_EQ(hl.messageBoxes().back().icon, window::Icon::None);

    hl.answer(Answer::Ok);
    ui::CACCA("In costruzione");
    EXPECT_EQ(hl.messageBoxes().back().icon, window::Icon::Information);
}

TEST_F(ScreenTest, ABoxIsNeverTitledWithAnInternalName) {
    // No screen in front: the menu entry that runs, else the program's name.
    EXPECT_EQ(ui::clerkTitle("PR72"), "Quivo");
    {
        const ui::MenuEntryTitle entry("~Riorganizza archivi");
        for (const char* internal : {"System", "PR72", "CHECKDBF_CREA", "PR42_IMPORTAZ", "MSG", "ERROR", "spc_inizio", ""})
            EXPECT_EQ(ui::clerkTitle(internal), "Riorganizza archivi") << internal;
        // Titles a clerk reads stand.
        for (const char* readable : {"Rete Occupata", "ATTENZIONE", "Campo Data", "Gestione Clienti TOVQ"})
            EXPECT_EQ(ui::clerkTitle(readable), readable) << readable;
        // A screen in front gives its own title, without the dash of no season.
        ui::GForm(" - Movimenti di magazzino", 10, 40, "C");
        hl.answer(Answer::Ok);
        ui::CACCA("In costruzione");
        EXPECT_EQ(hl.messageBoxes().back().title, "Movimenti di magazzino");
        ui::GForm();
    }
    EXPECT_EQ(ui::clerkTitle("System"), "Quivo");
}
