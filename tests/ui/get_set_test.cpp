// Field kinds and field commands.
#include "platform/base/strings.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/push_button.hpp"
#include "read_fixture.hpp"
#include "ui/get_set.hpp"

namespace {

using base::Value;
using namespace event;

int buttons(window::Form& f) {
    int n = 0;
    for (const auto& c : f.children()) n += c->kind() == window::Kind::PushButton;
    return n;
}

// Each text of `pasted` pasted into a field of its own that held `start`
// (with `picture`): what its variable holds after, and the field's last
// word to the clerk ("" none).
class PasteTest : public ReadTest {
protected:
    std::pair<Value, std::string> pasteInto(const Value& start, const char* picture, const char* pasted) {
        std::vector<std::string> words;
        const testsupport::NoticesTo notices(words);
        list.clear();
        vars.clear();
        get::Get& g = field(start, 2, 10, picture);
        g.setFocus();
        window::SetClipboardText(pasted);
        ui::GetFunz("V", g);
        EXPECT_EQ(g.unTransform(), vars[0]) << pasted;
        g.killFocus();
        return {vars[0], words.empty() ? std::string() : words.back()};
    }
};

TEST_F(ReadTest, GetSetTagsButtonsAndReadOnly) {
    form().setCursor(2, 20);
    field(Value("abc"), 2, 10);
    ui::GetSet("LIST", list, {}, false);
    EXPECT_EQ(list[0]->cargo, Value("_list"));
    EXPECT_EQ(buttons(form()), 0);
    EXPECT_EQ(form().cursorCol(), 13);  // where the field's display left it
    ui::GetSet("False", list);
    EXPECT_EQ(list[0]->cargo, Value("_list_false"));
    EXPECT_EQ(list[0]->colorSet, "B/W*");
    EXPECT_EQ(form().cellColors(2, 10), window::parseColorSet("B/W*")[0]);

    field(Value("x"), 4, 10);
    form().setCursor(4, 12);
    ui::GetSet("spin", list);
    EXPECT_EQ(buttons(form()), 2);
    EXPECT_EQ(form().cursorCol(), 14);

    // the read-only field is skipped
    hl.type("z");
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(vars[0], Value("abc"));
    EXPECT_EQ(vars[1], Value("z"));
}

// Copy and cut on a password field leave the clipboard as it was; cut still
// clears the field.
TEST_F(ReadTest, APasswordNeverReachesTheClipboard) {
    field(Value(std::string(10, ' ')), 2, 10);
    ui::GetSet("pwd", list, {}, false);
    window::SetClipboardText("prima");
    hl.type("segreto");
    hl.script(K_CTRL_C);
    hl.script(K_CTRL_X);
    hl.type("altro");
    hl.script(K_CTRL_C);
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_EQ(window::ClipboardText(), "prima");
    EXPECT_EQ(vars[0], Value(base::Padr("altro", 10)));
}

TEST_F(ReadTest, FieldCommands) {
    get::Get& t = field(Value("abcde"), 2, 10);
    get::Get& d = field(Value(base::Date::fromYmd(2024, 1, 1)), 3, 10);
    t.setFocus();
    window::SetClipboardText("uno\r\nd");
    ui::GetFunz("V", t);
    EXPECT_EQ(vars[0], Value("uno d"));
    EXPECT_TRUE(get::UPDATED());
    ui::GetFunz("A", t);
    EXPECT_EQ(vars[0], Value("UNO D"));
    ui::GetFunz("C", t);
    EXPECT_EQ(window::ClipboardText(), "UNO D");
    get::READUPDATED(false);
    ui::GetFunz("X", t);
    EXPECT_EQ(t.buffer(), "     ");
    EXPECT_EQ(vars[0], Value("UNO D"));  // written only when the field is left
    EXPECT_TRUE(t.changed());
    EXPECT_TRUE(get::UPDATED());
    ui::GetFunz("U", t);
    EXPECT_EQ(NextAppEvent()->code, K_CTRL_U);
    ClearQueue();
    t.killFocus();

    d.setFocus();
    window::SetClipboardText("non una data");
    ui::GetFunz("V", d);
    EXPECT_EQ(vars[1], Value(base::Date::fromYmd(2024, 1, 1)));  // refused: the date stays
    window::SetClipboardText("15/03/2025");
    ui::GetFunz("V", d);
    EXPECT_EQ(vars[1], Value(base::Date::fromYmd(2025, 3, 15)));
    window::SetClipboardText(" ");
    ui::GetFunz("V", d);
    EXPECT_EQ(vars[1], Value(base::Date()));
    ui::GetFunz("D", d);
    EXPECT_EQ(vars[1], Value(base::Date::today()));
    hl.answer(window::Answer::Ok);
    ui::GetFunz("I", d);
    const auto& box = hl.messageBoxes().back();
    EXPECT_EQ(box.title, "Informazioni campo");
    EXPECT_NE(box.text.find("Tipo variabile        : D"), std::string::npos);
    EXPECT_NE(box.text.find("Riga / Colonna      : 3 / 10"), std::string::npos);
    EXPECT_NE(box.text.find("Dimensioni campo : 10"), std::string::npos);
    EXPECT_NE(box.text.find("Help Index            : index"), std::string::npos);
}

// A figure pasted reads as typing reads it ("1.234,56", "1234,56", "12,50");
// one the field cannot take whole (too wide, too many decimals, no number at
// all) is refused with a word, and the field keeps what it had, never a
// figure cut to its places or nought.
TEST_F(PasteTest, APastedFigureReadsAsTypedOrIsRefusedWithAWord) {
    struct Case {
        const char* picture;
        const char* pasted;
        double stored;
        const char* word;  // "" none
    } const cases[] = {
        {"@K 9999999.99", "1.234,56", 1234.56, ""},
        {"@K 9999999.99", "1234,56", 1234.56, ""},
        {"@K 9999999.99", "12,50", 12.5, ""},
        {"@K 9999999.99", "-12,5", -12.5, ""},
        {"@K 9999999.99", "", 0, ""},
        {"@K 999.99", "150", 150, ""},
        {"@K 99.99", "150", 7, "Valore troppo grande: il campo accetta al massimo 2 cifre prima della virgola"},
        {"@K 999.99", "12345678901234", 7, "Valore troppo grande: il campo accetta al massimo 3 cifre prima della virgola"},
        {"@K 999", "-150", 7, "Valore troppo grande: il campo accetta al massimo 2 cifre prima della virgola con il segno meno"},
        {"@K 99.99", "1,255", 7, "Il campo accetta al massimo 2 decimali"},
        {"@K 99.99", "1,250", 1.25, ""},
        {"@K 99.99", "dodici", 7, "Valore non numerico"},
    };
    for (const Case& c : cases) {
        const auto [stored, word] = pasteInto(Value(7.0), c.picture, c.pasted);
        EXPECT_EQ(stored, Value(c.stored)) << c.picture << " " << c.pasted;
        EXPECT_EQ(word, c.word) << c.picture << " " << c.pasted;
    }
}

// A text pasted takes its field whole: line breaks and other control bytes
// become spaces, blanks after it do not count; one wider than the field is
// refused with a word and the field keeps what it had, never a text cut to
// its width (an account code, an IBAN).
TEST_F(PasteTest, APastedTextWiderThanItsFieldIsRefusedWithAWord) {
    struct Case {
        const char* pasted;
        const char* stored;
        const char* word;  // "" none
    } const cases[] = {
        {"IT60X", "IT60X", ""},
        {"IT60X   ", "IT60X", ""},
        {"ab\tc\x01", "ab c ", ""},
        {"IT60X0", "abcde", "Testo troppo lungo: il campo accetta al massimo 5 caratteri"},
        {"uno\r\ndue", "abcde", "Testo troppo lungo: il campo accetta al massimo 5 caratteri"},
    };
    for (const Case& c : cases) {
        const auto [stored, word] = pasteInto(Value("abcde"), "", c.pasted);
        EXPECT_EQ(stored, Value(c.stored)) << c.pasted;
        EXPECT_EQ(word, c.word) << c.pasted;
    }
}

// A date pasted is read as typed; a text that is no date (a day the month
// has not, words) is refused with a word and the date stays.
TEST_F(PasteTest, APastedTextThatIsNoDateIsRefusedWithAWord) {
    const Value start(base::Date::fromYmd(2024, 1, 1));
    struct Case {
        const char* pasted;
        Value stored;
        const char* word;
    } const cases[] = {
        {"15/03/2025", Value(base::Date::fromYmd(2025, 3, 15)), ""},
        {"31/02/2025", start, "Data non valida"},
        {"domani", start, "Data non valida"},
        {"  ", Value(base::Date()), ""},
    };
    for (const Case& c : cases) {
        const auto [stored, word] = pasteInto(start, "", c.pasted);
        EXPECT_EQ(stored, c.stored) << c.pasted;
        EXPECT_EQ(word, c.word) << c.pasted;
    }
}

} // namespace
