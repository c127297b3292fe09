// The invoice header's rules (pr41_T_valid): the date, customer, currency and
// bank rules called directly as the invoice screen calls them before its
// read, and the causal, customer change and flag fields read through a header
// form of the screen's hooks, keys in through the event queue.
#include <gtest/gtest.h>

#include <functional>

#include "documents/documents_fixture.hpp"
#include "support/books_check.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "sales/pr41.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"

using namespace event;
using base::Value;
using window::Answer;

// The fixture exercises the header rules in two ways. rule() calls pr41_T_valid directly with a
// null GET list, while form() binds the same function to real fields and passes their list, so
// that scripted keys drive it. Both work on ctx and on the current, locked row of Q_FATTUR.
class HeaderRulesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The two customers have opposite flags. CLI1 has charges "N" although its amounts are 2
        // and 5, and exemption "S" with texts; CLI2 has charges "S", and exemption "N" although a
        // text is filled in. A rule that copied amounts or texts without looking at the flag would
        // show up with one or the other.
        makeTable("Q_CLIENT",
                  {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}, {"COD_CCP", "B1"},
                    {"BANCA", "Banca Uno"}, {"COD_PAG", "R30"}, {"COD_VAL", "EUR"}, {"COD_AGE", "A1"},
                    {"SPESE", "N"}, {"SPESEBA", 2}, {"SPESETR", 5}, {"CODICESB", "0501"}, {"CODICEST", "0502"},
                    {"ESE", "S"}, {"ESE1", "Art. 8"}, {"ESE2", "riga 2"}, {"ESE3", "riga 3"}},
                   {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"RAG_SOC", "Verdi Spa"}, {"BANCA", "Banca Due"},
                    {"SPESE", "S"}, {"SPESEBA", 2}, {"SPESETR", 5}, {"ESE", "N"}, {"ESE1", "non copiato"}}});
        // XXX exists but has a zero rate, which is a different case from a blank currency code.
        makeTable("VALUTE", {{{"COD_VAL", "USD"}, {"CAMBIO", 1.1}}, {{"COD_VAL", "XXX"}, {"CAMBIO", 0}}});
        makeTable("CCPCO", {{{"COD_CCP", "B7"}, {"DES_CCP", "Conto Banca Sette"}}});
        makeTable("Q_CAUVEN", {{{"COD_VEN", "RA"}, {"DES_VEN", "Prestazione"}, {"RITESN", "S"}, {"COD_CAU", "01"}},
                               {{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"RITESN", "N"}, {"COD_CAU", "02"}}});
        ctx = invoice();
    }
    // The header as its form holds it while it is keyed: no row yet, its
    // amounts and schedule written when the screen is left.
    void headerWith(const Row& fields) {
        // The key is the year followed by the number, 2026 and 000001, and must match the row made
        // on the next line.
        testsupport::documentLeftOnScreen("fattura", "2026000001");
        makeTable("Q_FATTUR", {header("2026", "000001", fields)});
        openInvoice();
        // The rules and the tests write into this record with fieldPut, so the lock has to be held
        // before either starts.
        ASSERT_TRUE(table::current()->rlock());
    }
    // Read through the alias, so the result does not depend on which work area a rule or a form
    // left selected.
    Value field(const char* f) { return table::area("Q_FATTUR")->fieldGet(f); }
    // Trailing padding is dropped, so a blank field compares equal to "".
    std::string text(const char* f) { return base::Trim(field(f).text()); }
    bool rule(const char* key) { return sales::pr41_T_valid(ctx, key, nullptr); }

    // The header form with the screen's hooks on the fields named, read in
    // record-edit mode until the keys scripted run out.
    int form(const std::vector<std::pair<const char*, const char*>>& fieldsOf) {
        ui::GForm("Inserimento Fatture", 30, 125, "L");
        // Taken after the form is opened, because ctx has to point at the form that is now on top.
        ctx.CurWindow = ui::topForm();
        documents::ActiveDocument active(ctx);
        get::GetList fields_;
        get::GetList* list = &fields_;
        int row = 1;
        for (const auto& [name, key] : fieldsOf) {
            get::addGet(*list, row++, 22, get::fieldVar("Q_FATTUR", name), name, "@K!");
            // A copy owned by the block: the blocks run later, inside GRead, when the loop's own
            // variables are gone.
            const std::string k = key;
            get::GetBlock valid = [this, k, list](get::Get&) { return sales::pr41_T_valid(ctx, k, list); };
            // The three flag fields are hooked through GetSet, the others by setting the post
            // block of the GET just added. An empty key is hooked as well: pr41_T_valid is then
            // called with "".
            if (k == "ant" || k == "spe" || k == "ese") ui::GetSet("list", *list, valid, false);
            else list->back()->postBlock = valid;
        }
        // The key that ended the read is kept while the form is closed, then handed to the test.
        const int key = ui::GRead(*list, 1);
        ui::GForm();
        return key;
    }

    documents::DocumentContext ctx;
};

TEST_F(HeaderRulesTest, TheDateMustBeOfTheYearAndNotBeforeThePreviousInvoice) {
    struct Case {
        const char* name;
        const char* year;
        base::Date date, previous;
        Answer answer;  // to a question, when asked
        bool accepted;
        base::Date after;
        const char* text;  // "" no message
    };
    // Has to equal the working date the fixture runs on, since the rule suggests that date when
    // the document is of the working year.
    const base::Date today = base::Date::fromYmd(2026, 12, 19);
    const Case cases[] = {
        {"another year: 31 December suggested", "2025", base::Date::fromYmd(2026, 3, 15), {}, Answer::Ok, false,
         base::Date::fromYmd(2025, 12, 31),
         "Data 15-03-2026 NON CONGRUENTE\r\ncon l'anno del documento (2025).\r\n\r\nSuggerisco la data del "
         "31-12-2025."},
        {"the working year: the working date suggested", "2026", base::Date::fromYmd(2025, 1, 2), {}, Answer::Ok,
         false, today,
         "Data 02-01-2025 NON CONGRUENTE\r\ncon l'anno del documento (2026).\r\n\r\nSuggerisco la data del "
         "19-12-2026."},
        {"an empty date", "2026", {}, {}, Answer::Ok, false, today, nullptr},
        {"the previous date passes", "2026", base::Date::fromYmd(2026, 5, 1), base::Date::fromYmd(2026, 5, 1),
         Answer::Ok, true, base::Date::fromYmd(2026, 5, 1), ""},
        {"before the previous, kept", "2026", base::Date::fromYmd(2026, 4, 30), base::Date::fromYmd(2026, 5, 1),
         Answer::Yes, true, base::Date::fromYmd(2026, 4, 30),
         "Data 30-04-2026 NON CORRETTA\r\npoiche' antecedente alla fattura precedente.\r\nMantieni comunque la tua "
         "data (SI)\r\no ti suggerisco la prima utile (NO)?"},
        {"before the previous, replaced", "2026", base::Date::fromYmd(2026, 4, 30), base::Date::fromYmd(2026, 5, 1),
         Answer::No, true, base::Date::fromYmd(2026, 5, 1), nullptr},
    };
    // The text has three states: a string is compared whole, "" means no message may appear, and
    // null means a message must appear but its wording is not compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::documentLeftOnScreen("fattura", std::string(c.year) + "000001");
        makeTable("Q_FATTUR", {{{"ANNOFAT", c.year}, {"NUM_FAT", "000001"}, {"DAT_FAT", c.date}}});
        openInvoice(c.year);
        ASSERT_TRUE(table::current()->rlock());
        ctx.annofat = c.year;
        ctx.old_dat_fat = c.previous;
        // Message boxes pile up over the cases, so the count is compared with the one before the
        // call.
        const std::size_t before = hl.messageBoxes().size();
        // An answer is queued just for the cases that show a box; one left over would be taken by
        // a later case.
        if (!c.text || *c.text) hl.answer(c.answer);
        EXPECT_EQ(rule("data"), c.accepted);
        EXPECT_EQ(field("DAT_FAT").date(), c.after);
        EXPECT_EQ(hl.messageBoxes().size(), before + (c.text && !*c.text ? 0 : 1));
        if (c.text && *c.text) {
            EXPECT_EQ(hl.messageBoxes().back().text, c.text);
        }
        // The refusal has already written the suggestion into DAT_FAT: 15-03-2026 in a 2025
        // document became 31-12-2025, which agrees with the year and passes without a further
        // message.
        if (!c.accepted) {
            EXPECT_TRUE(rule("data"));  // the suggestion now passes
        }
        table::closeAll();
    }
}

TEST_F(HeaderRulesTest, ACustomerOfAnEmptyHeaderGivesItsBlockAndTheCurrencyAndBankTheirs) {
    // The name is empty, which is what lets the rule copy the customer's block. The bank code B7
    // is there to be replaced by the customer's B1.
    headerWith({{"CODICE", "CLI1"}, {"COD_CCP", "B7"}});
    EXPECT_TRUE(rule("cli"));
    EXPECT_EQ(text("RAG_SOC"), "Rossi Srl");
    EXPECT_EQ(text("BANAPPO") + "|" + text("COD_CCP") + "|" + text("COD_PAG") + "|" + text("COD_VAL") + "|" +
                  text("COD_AGE"),
              "Banca Uno|B1|R30|EUR|A1");
    // Charges "N": no amounts, the accounts all the same; exemption "S": its texts.
    EXPECT_EQ(field("SPESEBA").number() + field("SPESETR").number(), 0);
    EXPECT_EQ(text("CODICESB") + text("CODICEST"), "05010502");
    EXPECT_EQ(text("ESE") + text("ESE1") + text("ESE3"), "SArt. 8riga 3");
    // With a name, nothing more is copied when the screen calls it.
    table::current()->fieldPut("CODICE", Value(std::string("CLI2")));
    EXPECT_TRUE(rule("cli"));
    EXPECT_EQ(text("RAG_SOC"), "Rossi Srl");

    table::current()->fieldPut("COD_CCP", Value(std::string("B7")));
    EXPECT_TRUE(rule("ccp"));
    EXPECT_EQ(text("BANAPPO"), "Conto Banca Sette");
    // ZZ is not in CCPCO: the rule accepts it and leaves the bank name found for B7.
    table::current()->fieldPut("COD_CCP", Value(std::string("ZZ")));
    EXPECT_TRUE(rule("ccp"));
    EXPECT_EQ(text("BANAPPO"), "Conto Banca Sette");

    // USD comes first so that the blank code must really bring the rate back from 1.1 to 1.
    for (const auto& [code, rate] : {std::pair{"USD", 1.1}, std::pair{"   ", 1.0}}) {
        table::current()->fieldPut("COD_VAL", Value(std::string(code)));
        EXPECT_TRUE(rule("val"));
        EXPECT_DOUBLE_EQ(ctx.cambio, rate) << code;
    }
    EXPECT_TRUE(rule("qualsiasi"));
    EXPECT_TRUE(hl.messageBoxes().empty());
    // A currency without a rate is refused with a word, never taken at par.
    table::current()->fieldPut("COD_VAL", Value(std::string("XXX")));
    // A value no currency here has, so the check after the refusal shows that the rule left the
    // old rate alone.
    ctx.cambio = 5;
    hl.answer(Answer::Ok);
    EXPECT_FALSE(rule("val"));
    EXPECT_DOUBLE_EQ(ctx.cambio, 5.0);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Valuta");

    // A read-only user's header is not written.
    setPublic("sys_liv", 3);
    // With the name emptied and the code still CLI2, a user allowed to write would get "Verdi Spa"
    // here.
    table::current()->fieldPut("RAG_SOC", Value(std::string()));
    EXPECT_TRUE(rule("cli"));
    EXPECT_EQ(text("RAG_SOC"), "");
}

TEST_F(HeaderRulesTest, ChangingTheCustomerOfANamedHeaderAsksBeforeTakingTheNewBlock) {
    // The whole dialogue is queued before form() starts the read, so keys, answers and probes must
    // stand in the order in which the read will need them.
    headerWith({{"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}, {"BANAPPO", "Banca Uno"}});
    type("CLI2");
    keys({K_ENTER});
    hl.answer(Answer::No);  // the code goes back, the focus stays
    probe([this] {
        EXPECT_EQ(text("CODICE"), "CLI1");
        EXPECT_EQ(get::GETACTIVE()->name(), "CODICE");
    });
    // Typed into the same field: after the No the code is CLI1 again, so this is a second change
    // and brings a second question.
    type("CLI2");
    keys({K_ENTER});
    hl.answer(Answer::Yes);
    keys({K_PGDN});
    EXPECT_EQ(form({{"CODICE", "cli"}}), K_PGDN);
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Il codice CLI2 e' del cliente Verdi Spa,\r\nma il documento riporta i dati di Rossi Srl.\r\n\r\nRiporto "
              "i dati del nuovo cliente (ragione sociale,\r\nbanca, pagamento, spese, esenzioni)?");
    EXPECT_EQ(text("CODICE") + "|" + text("RAG_SOC") + "|" + text("BANAPPO"), "CLI2|Verdi Spa|Banca Due");
    // CLI2 has charges "S", so its amount 2 arrives; its exemption is "N", so its text stays
    // behind.
    EXPECT_EQ(field("SPESEBA").number(), 2);
    EXPECT_EQ(text("ESE1"), "");
}

TEST_F(HeaderRulesTest, ACausalWithWithholdingAsksItsPercentagesAndOneWithoutClearsThem) {
    // The old 7 tells the outcomes apart: the withholding causal must turn it into 20, the other
    // one into 0.
    headerWith({{"RITEPERC", 7}});
    type("RA");  // a full code moves on by itself
    probe([] { EXPECT_EQ(ui::topForm()->title(), "% ritenuta d'acconto"); });
    type("20");
    keys({K_ENTER});
    type("4");
    keys({K_PGDN});
    // NUM_FAT is in the form to give the focus somewhere to land once the percentages are closed;
    // from there Up returns to the causal for the second code.
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "NUM_FAT"); });
    keys({K_UP});
    probe([this] {
        EXPECT_EQ(field("RITEPERC").number(), 20);
        EXPECT_EQ(field("CONTRPERC").number(), 4);
        EXPECT_EQ(text("TRASPOR"), "Prestazione");
        EXPECT_EQ(ctx.cod_cau, "01");
    });
    type("VE");
    keys({K_PGDN});
    form({{"COD_VEN", "cau"}, {"NUM_FAT", ""}});
    EXPECT_EQ(field("RITEPERC").number() + field("CONTRPERC").number(), 0);
    EXPECT_EQ(text("TRASPOR"), "Vendita");
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST_F(HeaderRulesTest, TheFlagFieldsOpenTheirFormsOnYesAndClearOtherwise) {
    // Old values stand behind all three flags, so that clearing, replacing and keeping can be told
    // from a field that was empty from the start.
    headerWith({{"SPESEBA", 3}, {"CODICESB", "0501"}, {"ESE1", "vecchia"}, {"ANTICIPO", 50}});
    type("N");  // charges: cleared (a full flag moves on by itself)
    type("S");  // exemption: its form
    probe([] { EXPECT_EQ(ui::topForm()->title(), "Esenzione"); });
    // As long as "vecchia", seven characters, so typing over it leaves no tail of the old text.
    type("Art. 10");
    keys({K_PGDN});
    type("S");  // advance: its form, left with Esc
    probe([] { EXPECT_EQ(ui::topForm()->title(), "Anticipo"); });
    // The 99 is abandoned with Esc: the stored advance must still be 50 and the flag must not be
    // accepted.
    type("99");
    keys({K_ESC});
    probe([this] {
        EXPECT_EQ(get::GETACTIVE()->name(), "ANTICSN");  // refused: the focus stays
        EXPECT_EQ(field("ANTICIPO").number(), 50);
    });
    // The refused "S" still fills the one-character flag, so the cursor goes back over it before
    // "N" is typed.
    keys({K_BS});
    type("N");  // no advance after all
    keys({K_PGDN});
    // The fields must be listed in the order of the keys above: charges, exemption, advance.
    form({{"SPESE", "spe"}, {"ESE", "ese"}, {"ANTICSN", "ant"}});
    EXPECT_EQ(field("SPESEBA").number(), 0);
    EXPECT_EQ(text("CODICESB"), "");
    EXPECT_EQ(text("ESE1"), "Art. 10");  // no picture: as typed
    // The 50 that survived Esc is cleared by the final "N".
    EXPECT_EQ(field("ANTICIPO").number(), 0);
    EXPECT_EQ(hl.scripted(), 0u);
}
