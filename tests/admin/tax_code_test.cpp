// Tax codes: the letter groups, codes computed from people and read back
// from codes (the two must agree), the refusals, and both forms end to end
// over a COMUNI table of a few places.
#include <map>

#include "admin/tax_code.hpp"
#include "desk_fixture.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/dialogs.hpp"
#include "ui/gread.hpp"

using namespace event;
using base::Date;
using base::Value;
using window::Answer;

namespace {

const Date kToday = Date::fromYmd(2026, 12, 19);

const std::map<std::string, admin::BirthPlace> kPlaces{
    {"A562", {"SAN GIULIANO TERME", "PI"}}, {"F205", {"MILANO", "MI"}},
    {"B293", {"BUSSETO", "PR"}},            {"H501", {"ROMA", "RM"}},
    {"L219", {"TORINO", "TO"}},             {"Z404", {"STATI UNITI D'AMERICA", "EE"}},
};

std::optional<admin::BirthPlace> place(std::string_view codcat) {
    const auto it = kPlaces.find(std::string(codcat));
    if (it == kPlaces.end()) return std::nullopt;
    return it->second;
}

} // namespace

TEST(TaxCodeGroups, SurnamesAndNames) {
    struct Case {
        const char* text;
        const char* flag;
        const char* group;
    };
    const Case cases[] = {
        {"GIANFRANCO", "N", "GFR"},  // four consonants or more: first, third, fourth
        {"MARCO", "N", "MRC"},       // three: all three
        {"MARIA LUISA", "N", "MLS"},
        {"GIUSEPPE", "N", "GPP"},
        {"LAURA", "N", "LRA"},
        {"ROSSI", "C", "RSS"},
        {"RE", "C", "REX"},
        {"LI", "C", "LIX"},
        {"O", "C", "OXX"},
        {"LA IA", "C", "LAI"},       // the blank is neither consonant nor vowel
        {"D'AMICO", "C", "DMC"},     // nor is the apostrophe
        {"  DE LUCA  ", "C", "DLC"},
        {"rossi", "C", "RSS"},
        {"MARCO", "C", "MRC"},
    };
    for (const Case& c : cases) EXPECT_EQ(admin::CodCons(c.text, c.flag), c.group) << c.text;
}

// People of published examples and of the cases the letter rules single out:
// each code computed from the person is read back as the same person.
TEST(TaxCodeAgreement, ComputedCodesReadBackAsThePerson) {
    struct Case {
        admin::TaxCodeData person;
        const char* code;
        Date decodedBirth;  // the century the check gives the two-digit year
    };
    const Case cases[] = {
        {{"ROSSI", "MARIO", "M", Date::fromYmd(1985, 12, 10), "A562"}, "RSSMRA85T10A562S", Date::fromYmd(1985, 12, 10)},
        {{"MORETTI", "MATTEO", "M", Date::fromYmd(1925, 4, 9), "F205"}, "MRTMTT25D09F205Z", Date::fromYmd(2025, 4, 9)},
        {{"VERDI", "GIUSEPPE", "M", Date::fromYmd(1913, 10, 10), "B293"}, "VRDGPP13R10B293P", Date::fromYmd(2013, 10, 10)},
        {{"BIANCHI", "ANNA", "F", Date::fromYmd(1990, 3, 5), "H501"}, "BNCNNA90C45H501K", Date::fromYmd(1990, 3, 5)},
        {{"LI", "MARCO", "M", Date::fromYmd(1985, 1, 1), "F205"}, "LIXMRC85A01F205D", Date::fromYmd(1985, 1, 1)},
        // Surnames and names of fewer than three letters, padded with X.
        {{"O", "MARCO", "M", Date::fromYmd(1985, 1, 1), "F205"}, "OXXMRC85A01F205Z", Date::fromYmd(1985, 1, 1)},
        {{"ROSSI", "O", "M", Date::fromYmd(1985, 1, 1), "F205"}, "RSSOXX85A01F205S", Date::fromYmd(1985, 1, 1)},
        {{"AX", "EA", "F", Date::fromYmd(1990, 3, 5), "H501"}, "XAXEAX90C45H501L", Date::fromYmd(1990, 3, 5)},
        {{"U", "AX", "F", Date::fromYmd(1990, 3, 5), "H501"}, "UXXXAX90C45H501S", Date::fromYmd(1990, 3, 5)},
        {{"D'AMICO", "GIULIANA", "F", Date::fromYmd(1970, 5, 12), "L219"}, "DMCGLN70E52L219R", Date::fromYmd(1970, 5, 12)},
        {{"SMITH", "JOHN", "M", Date::fromYmd(1980, 2, 15), "Z404"}, "SMTJHN80B15Z404X", Date::fromYmd(1980, 2, 15)},
        {{"ROSSI", "LAURA", "F", Date::fromYmd(2000, 2, 29), "H501"}, "RSSLRA00B69H501B", Date::fromYmd(2000, 2, 29)},
        // A blank sex counts as a woman's.
        {{"BIANCHI", "ANNA", " ", Date::fromYmd(1990, 3, 5), "H501"}, "BNCNNA90C45H501K", Date::fromYmd(1990, 3, 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(admin::taxCode(c.person), c.code) << c.code;
        const admin::TaxCodeCheck r = admin::checkTaxCode(c.code, place, kToday);
        ASSERT_TRUE(r.ok) << c.code << " " << r.reason;
        EXPECT_EQ(r.code, c.code);
        EXPECT_FALSE(r.completed);
        EXPECT_EQ(r.decoded.cf_sesso, c.person.cf_sesso == "M" ? "M" : "F") << c.code;
        EXPECT_EQ(r.decoded.cf_nato_il, c.decodedBirth) << c.code;
        EXPECT_EQ(r.decoded.cf_codcat, c.person.cf_codcat);
        EXPECT_EQ(r.place.comune, kPlaces.at(c.person.cf_codcat).comune);
        // What was read gives the code again.
        EXPECT_EQ(admin::taxCode({c.person.cf_cognome, c.person.cf_nome, r.decoded.cf_sesso, r.decoded.cf_nato_il,
                                  r.decoded.cf_codcat}),
                  c.code);
    }
}

TEST(TaxCodeCheck, AcceptedAndRefusedCodes) {
    struct Case {
        const char* value;
        const char* reason;  // "" accepted
        const char* code;    // the accepted code
        Date birth;
    };
    const Case cases[] = {
        // Small letters read as capitals, as the form's field takes them.
        {"rssmra85t10a562s", "", "RSSMRA85T10A562S", Date::fromYmd(1985, 12, 10)},
        {"oxxmrc85a01f205", "", "OXXMRC85A01F205Z", Date::fromYmd(1985, 1, 1)},
        // Omocodes of a padded group.
        {"OXXMRC85A0MF205", "", "OXXMRC85A0MF205R", Date::fromYmd(1985, 1, 1)},
        // 15 characters: completed with the check letter.
        {"BNCNNA90C45H501", "", "BNCNNA90C45H501K", Date::fromYmd(1990, 3, 5)},
        {"RSSMRA85T10A562   ", "", "RSSMRA85T10A562S", Date::fromYmd(1985, 12, 10)},
        // Letters for digits (a code given twice): the last digit, then more.
        {"RSSMRA85T10A56NH", "", "RSSMRA85T10A56NH", Date::fromYmd(1985, 12, 10)},
        {"RSSMRA85T10A5SNT", "", "RSSMRA85T10A5SNT", Date::fromYmd(1985, 12, 10)},
        {"RSSMRAURTMLARSN", "", "RSSMRAURTMLARSNL", Date::fromYmd(1985, 12, 10)},
        // The latest century that is not after today.
        {"RSSMRA26T10A562", "", "RSSMRA26T10A562F", Date::fromYmd(2026, 12, 10)},
        {"RSSMRA26T25A562", "", "RSSMRA26T25A562S", Date::fromYmd(1926, 12, 25)},
        // Women's days: 41 to 71.
        {"BNCNNA90C41H501", "", "BNCNNA90C41H501X", Date::fromYmd(1990, 3, 1)},
        {"BNCNNA90C71H501", "", "BNCNNA90C71H501A", Date::fromYmd(1990, 3, 31)},
        {"RSSMRA85T10A562T", "CheckSum Errato", "", {}},
        {"RSSMRA85T10A56NS", "CheckSum Errato", "", {}},  // the check of the code as written
        {"SRSMRA85T10A562S", "CheckSum Errato", "", {}},  // no surname gives SRS
        {"LXIMRC85A01F205D", "CheckSum Errato", "", {}},
        {"RSSMRA85T1", "Inserimento Errato", "", {}},
        {"RSSMRA85T10A562SS", "Inserimento Errato", "", {}},
        {"RSSMRA85T10A56WS", "Inserimento Errato", "", {}},  // W stands for no digit
        {"RSSMRA85T10Z999S", "Codice Citta'/Nazione", "", {}},
        {"RSSMRA85F10Z999S", "Codice Citta'/Nazione", "", {}},  // the place is looked at first
        {"RSSMRA85F10A562S", "Data Errata1", "", {}},
        {"RSSMRA85T40A562S", "Data Errata2", "", {}},
        {"RSSMRA85T00A562S", "Data Errata2", "", {}},
        {"RSSMRA85D31A562S", "Data Errata2", "", {}},  // 31 April
        {"RSSMRA85T72A562S", "Data Errata2", "", {}},
        {"RSSLRA01B69H501S", "Data Errata2", "", {}},  // 29 February 2001
    };
    for (const Case& c : cases) {
        const admin::TaxCodeCheck r = admin::checkTaxCode(c.value, place, kToday);
        EXPECT_EQ(r.reason, c.reason) << c.value;
        if (*c.reason) continue;
        EXPECT_TRUE(r.ok) << c.value;
        EXPECT_EQ(r.code, c.code) << c.value;
        EXPECT_EQ(r.completed, base::Trim(c.value).size() == 15) << c.value;
        EXPECT_EQ(r.decoded.cf_nato_il, c.birth) << c.value;
    }
    // The place of an omocode is read with its digits back.
    EXPECT_EQ(admin::checkTaxCode("RSSMRAURTMLARSNL", place, kToday).decoded.cf_codcat, "A562");
    EXPECT_EQ(admin::checkTaxCode("BNCNNA90C41H501X", place, kToday).decoded.cf_sesso, "F");
}

class TaxCodeFormTest : public DeskTest {
protected:

    void SetUp() override {
        DeskTest::SetUp();
        std::vector<Row> rows;
        for (const auto& [code, p] : kPlaces)
            rows.push_back({{"COMUNE", p.comune}, {"PR", p.pr}, {"N_FC", code}, {"CAP", std::string("00100")}});
        makeTable("COMUNI", rows);
        table::closeAll();
    }
    // Surname, name and sex typed: the cursor on the date of birth.
    void namedWoman() {
        type("BIANCHI");
        keys({K_ENTER});
        type("ANNA");
        keys({K_ENTER});
        type("F");
    }
};

TEST_F(TaxCodeFormTest, TheCalculatorLogsShowsAndCopiesTheCode) {
    window::SetClipboardText("prima");
    namedWoman();
    type("05031990");
    type("ROMA");
    keys({K_ENTER});  // past the last field: confirmed
    hl.answer(Answer::No);  // the clipboard stays as it was
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    EXPECT_TRUE(run("cod_fisc"));

    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Calcolo Codice Fiscale");
    EXPECT_EQ(boxText(hl.messageBoxes()[0].text),
              "Il codice fiscale calcolato e';;BNC NNA 90C45 H501 K;;Copio il codice nella clipboard?");
    EXPECT_EQ(window::ClipboardText(), "BNCNNA90C45H501K");
    const std::vector<std::string> log = logLines();
    ASSERT_GE(log.size(), 8u);
    const std::vector<std::string> block(log.begin(), log.begin() + 8);
    EXPECT_EQ(block, (std::vector<std::string>{
                         "------------ Cod. Fiscale -------------",
                         "Cognome   : " + pad("BIANCHI", 20),
                         "Nome      : " + pad("ANNA", 20),
                         "Nato il   : " + base::Dtoc(Date::fromYmd(1990, 3, 5)) + " Sesso: F",
                         "Nato a    : " + pad("ROMA", 25),
                         "(Prov)    : RM",
                         "Cod. Fisc.: BNCNNA90C45H501K",
                         std::string(39, '-'),
                     }));
}

// Without a date of birth no code is computed, logged or copied: the form
// says so and stays for the date.
TEST_F(TaxCodeFormTest, AnEmptyDateOfBirthIsRefused) {
    window::SetClipboardText("prima");
    namedWoman();
    keys({K_CTRL_Y, K_PGDN});  // the date blanked
    hl.answer(Answer::Ok);
    keys({K_ESC});
    EXPECT_TRUE(run("cod_fisc"));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(boxText(hl.messageBoxes()[0].text), "Indicare la data di nascita:;senza, il codice non si calcola.");
    EXPECT_EQ(window::ClipboardText(), "prima");
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("Cod. Fisc.:"), std::string::npos) << line;
}

TEST_F(TaxCodeFormTest, TheCheckFormCompletesAcceptsAndBlanks) {
    type("RSSMRA85T10A562");
    keys({K_ENTER});  // completed: " CORRETTO! "
    hl.answer(Answer::Ok);
    keys({K_ESC});
    EXPECT_TRUE(run("cod_fisc_ver"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Verifica Cod.Fisc.: Codice Fiscale  CORRETTO! "});
    const std::vector<std::string> log = logLines();
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[0], "Cod. Fisc.: RSSMRA85T10A562S CORRETTO! ");
    EXPECT_EQ(log[1], "  Cognome : RSS");
    EXPECT_EQ(log[3], "  Nato il : " + base::Dtoc(Date::fromYmd(1985, 12, 10)) + " Sesso: M");
    EXPECT_EQ(log[4], "  Nato a  : SAN GIULIANO TERME");
    EXPECT_EQ(log[5], "  Prov.   : PI");
    EXPECT_EQ(macro::findVariable("cf_codcat"), nullptr);  // the check's variables went with the form

    const std::size_t seen = hl.messageBoxes().size();
    // A full field is left, and checked, as its last character is typed.
    type("oxxmrc85a01f205z");  // a one-letter surname, typed small: taken in capitals
    hl.answer(Answer::Ok);
    type("RSSMRA85T10A562T");  // wrong check letter: refused, the field blanked
    hl.answer(Answer::Ok);
    type("RSSMRA85T10A56NH");  // letters for digits
    hl.answer(Answer::Ok);
    keys({K_ESC});
    EXPECT_TRUE(run("cod_fisc_ver"));
    const std::vector<std::string> shown = boxes();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(seen), shown.end()),
              (std::vector<std::string>{"Verifica Cod.Fisc.: Codice Fiscale  VALIDO! ",
                                        "Verifica Cod.Fisc.: Codice Fiscale Errato;(CheckSum Errato)",
                                        "Verifica Cod.Fisc.: Codice Fiscale  VALIDO! "}));
    const std::vector<std::string> after = logLines();
    ASSERT_GE(after.size(), 9u);
    EXPECT_EQ(after[0], "Cod. Fisc.: RSSMRA85T10A56NH VALIDO! ");
    EXPECT_EQ(after[6], "Cod. Fisc.: RSSMRA85T10A562T ERRATO");
    EXPECT_EQ(after[7], "  (CheckSum Errato)");
    EXPECT_EQ(after[8], "Cod. Fisc.: OXXMRC85A01F205Z VALIDO! ");
}

// The check as the post-validation of another screen's field: silent on
// success, skipped on Tab and on an empty field.
TEST_F(TaxCodeFormTest, SilentAndSkippedChecks) {
    macro::PrivateScope scope;
    Value code(std::string("RSSMRA85T10A562S"));
    get::GetList list;
    ui::GForm(std::string_view("Cliente"), 6, 40, std::string_view("C"));
    get::addGet(list, 1, 5, get::varOf(code), "COD_FIX", "@K!",
                [](get::Get&) {
                    const Value silent(true);
                    return macro::callFunction("c_fisc_valid", std::span<const Value>(&silent, 1)).logical();
                });
    const std::size_t logBefore = logLines().size();
    keys({K_ENTER});
    ui::GRead(list, 0);
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(logLines().size(), logBefore);
    EXPECT_EQ(macro::variable("cf_nome"), Value(std::string("MRA")));

    EXPECT_EQ(hl.scripted(), 0u);
    code = Value(std::string("RSSMRA85T10A562T"));
    keys({K_TAB, K_ESC});  // left with Tab: not checked
    ui::GRead(list, 0);
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(code, Value(std::string("RSSMRA85T10A562T")));

    hl.answer(Answer::Ok);  // a refusal is told even when silent
    keys({K_ENTER, K_ESC});  // the refused field keeps the cursor: Esc leaves
    ui::GRead(list, 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Verifica Cod.Fisc.: Codice Fiscale Errato;(CheckSum Errato)"});
    EXPECT_EQ(code, Value(std::string(16, ' ')));
    EXPECT_EQ(logLines().size(), logBefore);
    ui::GForm();
    table::closeAll();
}
