// The small rules of the order transfer, each as a table of cases: the value
// a work-table field keeps, the two lines of a long description, the ERP
// season codes of the chosen seasons and which headers they take, the first
// occurrence winning in the article and customer lists, the category of an
// ERP sales category, and the question about models without a picture.
#include "customers/kesmo/transfer/selection.hpp"
#include "customers/kesmo/transfer/sigla_field_fix.hpp"
#include "customers/kesmo/transfer/sigla_posting.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "platform/event/codes.hpp"

using namespace kesmo::transfer;
using devices::OdbcKind;

class TransferRulesTest : public KesmoTest {};

TEST_F(TransferRulesTest, AFieldKeepsTextAsItIsNumbersThirteenWideAndNothingElse) {
    const struct {
        std::optional<std::string> value;
        OdbcKind kind;
        std::string stored;
    } cases[] = {
        {"7", OdbcKind::Number, "         7.00"},
        {"1234.5", OdbcKind::Number, "      1234.50"},
        {"-0.125", OdbcKind::Number, "        -0.13"},
        {"1.5e3", OdbcKind::Number, "      1500.00"},   // read whole, not cut at the "e"
        {"2E-2", OdbcKind::Number, "         0.02"},
        {" abc ", OdbcKind::Text, " abc "},
        {std::nullopt, OdbcKind::Number, ""},
        {std::nullopt, OdbcKind::Text, ""},
        {"2026-03-01", OdbcKind::Date, ""},
        {"1", OdbcKind::Logical, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SiglaFieldFix(c.value, c.kind), c.stored) << c.value.value_or("NULL");
}

TEST_F(TransferRulesTest, ALongDescriptionSplitsAtItsBackslash) {
    const std::string b30(30, ' ');
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    const std::string at20 = "Giacca doppiopetto\\" + std::string("lana vergine 100");   // "\" at position 19
    const struct {
        std::string in;
        std::array<std::string, 2> out;
    } cases[] = {
        {forty, {forty.substr(0, 30), b30}},
        {base::Padr("Giacca\\lino pur", 40), {base::Padr("Giacca\\lino pur", 30), b30}},
        {base::Padr(at20, 40), {base::Padr("Giacca doppiopetto", 30), base::Padr("lana vergine 100", 30)}},
        {forty.substr(0, 34) + "\\" + "vwxyz", {forty.substr(0, 30), base::Padr("vwxyz", 30)}},
    };
    for (const auto& c : cases) EXPECT_EQ(Descr_AdHoc(c.in), c.out) << c.in;
}

TEST_F(TransferRulesTest, TheChosenSeasonsGiveTwoErpCodesEachAndTakeHeadersByTheirFirstTwoCharacters) {
    const std::vector<std::string> all = {"W13", "S14", "W14", "S15"};
    EXPECT_EQ(selectedSeasons(all, "W14"), (std::vector<std::string>{"W14", "S15"}));
    EXPECT_EQ(selectedSeasons(all, "X99"), all);
    const std::vector<std::string> prefixes = siglaSeasonPrefixes({"S14", "W14", "S15"});
    EXPECT_EQ(prefixes, (std::vector<std::string>{"4P", "4Q", "AI", "AL", "BP", "BQ"}));
    const struct {
        bool isText;
        std::string value;
        bool taken;
    } cases[] = {
        {true, "4P1", true}, {true, "4QZZ", true}, {true, "4I1", false}, {true, "BL", false},
        {true, "AL9", true}, {true, "", false},    {true, "   ", false}, {false, "4P1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(headerTaken(headerSeasonCode(c.isText, c.value), prefixes), c.taken) << c.value;
    EXPECT_EQ(headerSeasonCode(false, "4P1"), "---");
}

TEST_F(TransferRulesTest, TheFirstOccurrenceWinsInTheArticleAndCustomerLists) {
    ArticleList a;
    EXPECT_TRUE(a.add("MOD1", "S15"));
    EXPECT_TRUE(a.add("MOD2", "W15"));
    EXPECT_FALSE(a.add("MOD1", "W15"));
    ASSERT_EQ(a.entries().size(), 2u);
    EXPECT_EQ(a.entries()[0].season, "S15");
    EXPECT_EQ(a.entries()[1].code, "MOD2");
    CustomerList c;
    EXPECT_TRUE(c.add({"C000001", "Prima", "", "", ""}));
    EXPECT_FALSE(c.add({"C000001", "Seconda", "", "", ""}));
    EXPECT_EQ(c.entries().size(), 1u);
    EXPECT_EQ(c.entries()[0].name, "Prima");
}

TEST_F(TransferRulesTest, ACategoryIsTheFirstRowItsCodeBeginsWithElseTheFirstRow) {
    const auto row = [](const char* ctrv, const char* cat) {
        return base::Value(base::Array{base::Value(std::string(ctrv)), base::Value(std::string(cat))});
    };
    const base::Array table = {row("ABITI   ", "ABI"), row("CAPI0000", "CAP"), row("CAPI    ", "CPX")};
    EXPECT_EQ(categoryFor("CAPI000012", table), "CAP");   // ten characters, the row's eight
    EXPECT_EQ(categoryFor("CAPI      ", table), "CPX");
    EXPECT_EQ(categoryFor("CAPI", table), "ABI");         // shorter than the row's code: no match
    EXPECT_EQ(categoryFor("NESSUNA   ", table), "ABI");
    EXPECT_EQ(categoryFor("X", {}), "");
    EXPECT_TRUE(plainEquals("abc", ""));
}

TEST_F(TransferRulesTest, ModelsWithoutAPictureAreAskedAboutInAscendingOrder) {
    const auto missing = missingModels({"MOD0003TES1CO", "MOD0001TES1CO", "MOD0003TES2AB", "MOD0002XX", "MOD0009"},
                                       [](const std::string& m) { return m == "MOD0009"; });
    EXPECT_EQ(missing, (std::vector<std::string>{"MOD0001", "MOD0002", "MOD0003"}));
    EXPECT_EQ(missingModelsQuestion(missing),
              "Mancano le seguenti referenze d'ordine:;MOD0001 - MOD0002 - MOD0003;;Confermi comunque la stampa?");
    EXPECT_EQ(missingModelsQuestion({"MOD0001"}),
              "Mancano le seguenti referenze d'ordine:;MOD0001;;Confermi comunque la stampa?");
    EXPECT_EQ(missingModelsQuestion({}), "");
}

// The start of the transfer, before any connection: the checks that refuse
// it, the warning of a pool running out, and the form left with Esc or the
// confirmation answered Cancel, each writing nothing.
TEST_F(TransferRulesTest, TheStartChecksRefuseAndACancelledStartWritesNothing) {
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(macro::callFunction("sigla2quivo").logical());   // KS_CTRV empty
    makeTable("KS_CTRV", {{{"CONTROVEN", "CAPI"}, {"CATEGOR", "CAP"}}});
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(macro::callFunction("sigla2quivo").logical());   // no season
    seasons({"S26"});
    makeTable("Q_EAN13", {{{"EAN13", "807619090000"}, {"COD_ART", "A"}}});
    hl.answer(window::Answer::Ok);   // the pool's warning
    keys({event::K_ESC});
    hl.answer(window::Answer::Ok);   // "Procedura Annullata."
    EXPECT_TRUE(macro::callFunction("sigla2quivo").logical());
    keys({event::K_PGDN});
    hl.answer(window::Answer::Ok);       // the pool's warning
    hl.answer(window::Answer::Cancel);   // the confirmation
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(macro::callFunction("sigla2quivo").logical());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{
                  "Errore: Categ. Statistiche Sigla Mancanti.\r\n(Kesmo -> Generale -> Cat. Stat. Sigla)",
                  "Errore: Stagioni non presenti.", "Ean13: Codici Ean13 in esaurimento:\r\n Contattare il programmatore!",
                  "Trasferimento Ordini: Procedura Annullata.",
                  "Ean13: Codici Ean13 in esaurimento:\r\n Contattare il programmatore!",
                  "Trasferimento ordini: Confermi Avvio Trasferimento Ordini?\r\nLa procedura NON puo' essere "
                  "interrotta.",
                  "Trasferimento Ordini: Procedura Annullata."}));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "TmpTesD.DBF"));
}
