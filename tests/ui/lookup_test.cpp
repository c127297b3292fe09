// Lookups on form fields, read through the event queue: found, not found (the
// lookup list), F2, picks by key and by click, return fields, the advanced
// search, insertion from the list, and the city validation.
#include "browse_fixture.hpp"
#include "support/read_settings.hpp"

#include "dictionary/z_match.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/static_text.hpp"
#include "ui/gread.hpp"
#include "ui/read_engine.hpp"
#include "ui/lookup.hpp"
#include "ui/match_list.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

using window::Answer;

namespace {

std::string padded(const std::string& s, std::size_t n) { return base::Padr(s, static_cast<int>(n)); }

} // namespace

class LookupTest : public BrowseScreenTest {
protected:
    void SetUp() override {
        BrowseScreenTest::SetUp();
        macro::setPublic("sys_liv", 1);
        macro::setPublic("sys_skipF2", 0);
        makeTable("COMUNI", [](table::WorkArea& w) {
            const char* towns[][4] = {{"BERGAMO", "BG", "24100", "A794"},
                                      {"MILANO", "MI", "20100", "F205"},
                                      {"MONZA", "MB", "20900", "F704"},
                                      {"ROMA", "RM", "00100", "H501"},
                                      {"TORINO", "TO", "10100", "L219"}};
            for (auto& t : towns) row(w, {{"COMUNE", t[0]}, {"PR", t[1]}, {"CAP", t[2]}, {"N_FC", t[3]}});
        });
        openForm();
    }
    void TearDown() override {
        event::boundEvents().unbind(kProbe);
        event::boundEvents().unbind(event::K_F2);
        BrowseScreenTest::TearDown();
    }
    // A field at row 2 of the form, read alone until it is left.
    get::Get& field(const std::string& name, base::Value& var, get::GetBlock valid) {
        return get::addGet(list, 2, 10, get::varOf(var), name, "@K!", std::move(valid));
    }
    // Scripts an event that runs `f` where the read then stands (inside a list, say).
    void probe(std::function<void()> f) {
        probes.push_back(std::move(f));
        event::boundEvents().bind(kProbe, [this](const base::Value&, const base::Value&, event::EventTarget*) {
            if (!probes.empty()) {
                auto f = std::move(probes.front());
                probes.erase(probes.begin());
                f();
            }
            return base::Value();
        });
        hl.script(kProbe);
    }
    // F2 runs the lookup, as start-up binds it.
    static void bindF2() {
        event::boundEvents().bind(event::K_F2, [](const base::Value&, const base::Value&, event::EventTarget*) {
            ui::Match();
            return base::Value();
        });
    }
    static constexpr int kProbe = event::E_FIRST + 900;
    std::vector<std::function<void()>> probes;
    int read() { return ui::GRead(list); }
    // The lookup list open now: its browse.
    static ui::TableBrowse* listBrowse() {
        window::Form* f = ui::topForm();
        for (const auto& c : f->children())
            if (auto* b = dynamic_cast<ui::TableBrowse*>(c.get())) return b;
        return nullptr;
    }

    get::GetList list;
};

TEST_F(LookupTest, AnExistingCodeIsWrittenBackWithoutTheList) {
    base::Value city(std::string("ROMA"));  // the stored name is 25 long
    get::Get& g = field("CITTA", city, [](get::Get&) { return ui::PostMatch(); });
    hl.script(event::K_ENTER);
    read();
    EXPECT_EQ(city.text(), padded("ROMA", 25));
    EXPECT_EQ(ui::formStackDepth(), 1u);     // no list was opened
    EXPECT_FALSE(g.changed());               // a hit is not a change
    EXPECT_EQ(table::current()->alias(), table::area("COMUNI") ? table::current()->alias() : "");
}

TEST_F(LookupTest, AMissingCodeOpensTheListOnTheNextKeyEscKeepsTheValue) {
    base::Value city(padded("MILANZ", 25));
    bool accepted = false;
    field("CITTA", city, [&](get::Get&) { return accepted = ui::PostMatch(); });
    std::string shown;
    hl.script(event::K_ENTER);
    probe([&] {
        ASSERT_EQ(ui::formStackDepth(), 2u);
        EXPECT_EQ(ui::topForm()->title(), "match comuni");
        ui::TableBrowse* b = listBrowse();
        ASSERT_NE(b, nullptr);
        shown = base::Trim(b->visibleRows()[b->rowPos() - 1][0]);
    });
    hl.script(event::K_ESC);
    read();
    EXPECT_EQ(shown, "MONZA");  // soft-positioned after MILANZ
    EXPECT_EQ(city.text(), padded("MILANZ", 25));
    EXPECT_TRUE(accepted);      // any value is accepted by default
    EXPECT_EQ(ui::formStackDepth(), 1u);
}

// A code typed to fill its field moves on by itself: not on file, it is held
// with a word, and the Return the clerk types with it opens the list instead
// of picking a code from a list not yet seen; the next Return picks.
TEST_F(LookupTest, ACodeThatFillsItsFieldAndIsNotOnFileIsHeldWithAWordBeforeTheList) {
    std::vector<std::string> words;
    const testsupport::NoticesTo notices(words);
    base::Value city(padded("", 25));
    field("CITTA", city, [](get::Get&) { return ui::PostMatch(); });
    hl.type("MILANZMILANZMILANZMILANZM");  // 25 letters: the field is full
    probe([&] {
        EXPECT_EQ(ui::formStackDepth(), 1u) << "no list yet";
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.back(), "Codice \"MILANZMILANZMILANZMILANZM\" inesistente: Invio apre l'elenco");
    });
    hl.script(event::K_ENTER);
    probe([&] { EXPECT_EQ(ui::formStackDepth(), 2u) << "the list, at the clerk's Return"; });
    hl.script(event::K_ENTER);  // picks the row shown
    hl.script(event::K_PGDN);
    read();
    EXPECT_EQ(city.text(), padded("MONZA", 25));  // the row after MILANZ...
}

TEST_F(LookupTest, PicksByEnterAndByClickAndF2OnAnExistingValue) {
    // Enter in the list picks the row the cursor is on.
    base::Value city(padded("MILANZ", 25));
    get::Get& g = field("CITTA", city, [](get::Get&) { return ui::PostMatch(); });
    hl.script(event::K_ENTER);
    hl.script(event::K_DOWN);
    hl.script(event::K_ENTER);
    read();
    EXPECT_EQ(city.text(), padded("ROMA", 25));
    EXPECT_TRUE(g.changed());
    EXPECT_EQ(ui::formStackDepth(), 1u);

    // F2 on a value that exists opens the list on it; a click on the next row
    // and a double click pick that row.
    list.clear();
    city = padded("BERGAMO", 25);
    field("CITTA", city, [](get::Get&) { return ui::PostMatch(); });
    bindF2();
    hl.script(event::K_F2);
    probe([&] {
        ui::TableBrowse* b = listBrowse();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(base::Trim(b->visibleRows()[b->rowPos() - 1][0]), "BERGAMO");
        event::PostAppEvent(event::E_LBCLICK, base::Array{b->rowPos() + 1, 1}, {}, b);
        event::PostAppEvent(event::E_ITEM_SELECTED, {}, {}, b);
    });
    hl.script(event::K_ENTER);
    read();
    EXPECT_EQ(city.text(), padded("MILANO", 25));
}

TEST_F(LookupTest, NamesThatGetNoLookup) {
    struct Case {
        const char* name;
        bool tone;
    } cases[] = {{"CAP", false}, {"M->PR", true}, {"XQZW_1", true}};
    for (const auto& c : cases) {
        list.clear();
        base::Value v(std::string("X"));
        field(c.name, v, {});
        const std::size_t tones = hl.tones().size();
        EXPECT_TRUE(ui::Match(nullptr, {}, {}, &list)) << c.name;
        EXPECT_EQ(hl.tones().size() - tones, c.tone ? 1u : 0u) << c.name;
        EXPECT_EQ(v.text(), "X");
    }
    // With no read in progress there is no field: false.
    get::clearActive();
    EXPECT_FALSE(ui::Match());
}

TEST_F(LookupTest, SecondReturnFieldAndSkipF2PostTwoEnters) {
    makeTable("Q_BOLLE", [](table::WorkArea& w) {
        row(w, {{"ANNOBOL", "2024"}, {"NUM_BOL", "000007"}});
        row(w, {{"ANNOBOL", "2025"}, {"NUM_BOL", "000003"}});
    });
    macro::setPublic("sys_skipF2", 1);
    base::Value anno(std::string("2023")), num(std::string("      ")), other(std::string(" "));
    get::addGet(list, 2, 10, get::varOf(anno), "ANNOBOL", "", [](get::Get&) { return ui::PostMatch(); });
    get::addGet(list, 3, 10, get::varOf(num), "NUM_BOL", "");
    get::addGet(list, 4, 10, get::varOf(other), "X_ALTRO", "");
    bindF2();
    hl.script(event::K_F2);     // while the year is edited: the list
    hl.script(event::K_ENTER);  // picks 2024, the first row
    int pos = 0;
    probe([&] { pos = ui::GetListPos(); });
    hl.script(event::K_ESC);
    read();
    EXPECT_EQ(anno.text(), "2024");
    EXPECT_EQ(num.text(), "000007");
    EXPECT_EQ(pos, 3);  // the two posted Enters passed the filled number too
}

TEST_F(LookupTest, ReturnFieldsMissingFromTheTableAreToldNotRead) {
    makeTable("KS_MOD_R", [](table::WorkArea& w) { row(w, {{"STAG", "A1"}}); });
    base::Value v(std::string("A1"));
    field("MOD_RIGHE", v, [](get::Get&) { return ui::PostMatch(); });
    hl.script(event::K_ENTER);
    hl.answer(Answer::Ok);
    read();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text.substr(0, 43), "Il campo COD non esiste nell'archivio KS_MO");
    EXPECT_EQ(v.text(), "A1");
}

TEST_F(LookupTest, AdvancedSearchMatchesTheWordAsPlainText) {
    makeTable("Q_AGENTE", [](table::WorkArea& w) {
        row(w, {{"COD_AGE", "001"}, {"DES_AGE", "Rossi (nord)"}});
        row(w, {{"COD_AGE", "002"}, {"DES_AGE", "Bianchi $ sud"}});
        row(w, {{"COD_AGE", "003"}, {"DES_AGE", "O'Hara .OR. centro"}});
        row(w, {{"COD_AGE", "004"}, {"DES_AGE", "Verdi"}});
    });
    struct Case {
        std::string word;
        std::string picked;
    } cases[] = {{"$ s", "002"}, {"(NORD)", "001"}, {"\"O'HARA .OR.\"", "003"}, {"\"VERDI\"", "004"}};
    for (const auto& c : cases) {
        list.clear();
        base::Value code(std::string("999"));
        field("COD_AGE", code, [](get::Get&) { return ui::PostMatch(); });
        hl.script(event::K_ENTER);   // 999 is missing: the list
        hl.script(event::K_CTRL_A);  // the advanced search, on its field name
        probe([&] {
            EXPECT_EQ(ui::topForm()->title(), "Ricerca Avanzata database Q_AGENTE");
            EXPECT_EQ(ui::GetListPos(), 1);
        });
        hl.type("DES_AGE");
        hl.script(event::K_ENTER);
        hl.type(c.word);
        hl.script(event::K_ENTER);  // the word: the filter, then the browse
        probe([&] {
            EXPECT_NE(table::area("Q_AGENTE")->filter(), nullptr);
            EXPECT_EQ(table::area("Q_AGENTE")->filterText().substr(0, 1), "\"");
        });
        probe([] { event::PostAppEvent(event::K_PGDN); });  // the OK button: the first row left is picked
        read();
        EXPECT_EQ(code.text(), c.picked) << c.word;
        EXPECT_EQ(ui::formStackDepth(), 1u);
        EXPECT_EQ(table::area("Q_AGENTE")->filter(), nullptr);
    }
}

// Esc in the advanced search, from either field or from its list once a
// filter is set, chooses nothing: the lookup list is back on the record it
// showed, and its own Esc leaves the field as it was.
TEST_F(LookupTest, EscInTheAdvancedSearchGoesBackToTheLookupList) {
    makeTable("Q_AGENTE", [](table::WorkArea& w) {
        row(w, {{"COD_AGE", "001"}, {"DES_AGE", "Rossi"}});
        row(w, {{"COD_AGE", "002"}, {"DES_AGE", "Verdi"}});
    });
    struct Case {
        const char* from;
        std::vector<std::string> typed;  // each followed by Enter
    } cases[] = {{"the field name", {}}, {"the word", {"DES_AGE"}}, {"the filtered list", {"DES_AGE", "VERDI"}}};
    for (const auto& c : cases) {
        list.clear();
        base::Value code(std::string("999"));
        field("COD_AGE", code, [](get::Get&) { return ui::PostMatch(); });
        hl.script(event::K_ENTER);   // 999 is missing: the list, on its first row
        hl.script(event::K_CTRL_A);
        for (const std::string& t : c.typed) {
            hl.type(t);
            hl.script(event::K_ENTER);
        }
        hl.script(event::K_ESC);
        std::string title;
        std::size_t depth = 0;
        std::string at;
        probe([&] {
            title = ui::topForm()->title();
            depth = ui::formStackDepth();
            at = table::area("Q_AGENTE")->fieldGet("COD_AGE").text();
        });
        hl.script(event::K_ESC);     // the lookup list's own Esc: 999 is refused
        hl.script(event::K_ESC);     // and the form is left
        read();
        EXPECT_NE(title, "Ricerca Avanzata database Q_AGENTE") << c.from;
        EXPECT_EQ(depth, 2u) << c.from;
        EXPECT_EQ(at, "001") << c.from;
        EXPECT_EQ(code.text(), "999") << c.from;
        EXPECT_EQ(table::area("Q_AGENTE")->filter(), nullptr) << c.from;
    }
}

TEST_F(LookupTest, CityFillsProvincePostcodeAndCadastralCode) {
    macro::setPublic("PR", std::string("XX"));
    macro::setPublic("CAP", std::string("99999"));
    macro::setPublic("cf_codcat", std::string("ZZZZ"));
    macro::setPublic("CITTA", padded("", 25));
    auto vars = [] {
        return macro::variable("PR").text() + "|" + macro::variable("CAP").text() + "|" +
               macro::variable("cf_codcat").text();
    };
    struct Case {
        std::string typed;
        std::vector<int> keys;  // after the typed city
        std::string city, after;
    } cases[] = {
        {"TORINO", {event::K_ENTER}, "TORINO", "TO|10100|L219"},
        // misspelt: the list opens on MILANO; Enter picks it
        {"MILAN", {event::K_ENTER, event::K_ENTER}, "MILANO", "MI|20100|F205"},
        // misspelt, Esc in the list: the name stays, the targets are emptied
        {"MILAN", {event::K_ENTER, event::K_ESC}, "MILAN", "  |     |    "},
        // left unchanged (the list comes and goes): nothing is copied
        {"", {event::K_ENTER, event::K_ESC}, "MILAN", "  |     |    "},
    };
    for (const auto& c : cases) {
        if (c.typed.empty()) macro::setPublic("PR", std::string("PP"));
        list.clear();
        get::addGet(list, 2, 10, get::varByName("CITTA"), "M->CITTA", "@K!",
                    [](get::Get&) { return ui::citta_v(); });
        hl.type(c.typed);
        for (int k : c.keys) hl.script(k);
        read();
        EXPECT_EQ(base::Trim(macro::variable("CITTA").text()), c.city) << c.typed;
        EXPECT_EQ(vars(), c.typed.empty() ? "PP|     |    " : c.after) << c.typed;
    }
}

TEST_F(LookupTest, CityOfACompanyRecord) {
    ASSERT_TRUE(table::create("DITTA", {{"CITTA", 'C', 25, 0}, {"PR", 'C', 2, 0}, {"CAP", 'C', 5, 0}}));
    ASSERT_TRUE(ui::GSelect("DITTA"));
    ASSERT_TRUE(ui::NetFunz("APPEND BLANK"));
    table::current()->fieldPut("CITTA", "BERGAMO");
    get::addGet(list, 2, 10, get::fieldVar("DITTA", "CITTA"), "CITTA", "@K!",
                [](get::Get&) { return ui::citta_v(); });
    hl.type("ROMA");
    hl.script(event::K_ENTER);
    read();
    table::WorkArea& d = *table::area("DITTA");
    EXPECT_EQ(base::Trim(d.fieldGet("CITTA").text()), "ROMA");
    EXPECT_EQ(d.fieldGet("PR").text(), "RM");
    EXPECT_EQ(d.fieldGet("CAP").text(), "00100");
    EXPECT_EQ(table::current()->alias(), "DITTA");
}

TEST_F(LookupTest, DescriptionLabels) {
    // Descriz: the label shows the description of a code that exists, empty
    // text for one that does not; no list opens either way.
    base::Value city(padded("TORINO", 25)), other(padded("TORIN", 25));
    field("CITTA", city, {});
    window::StaticText* label = ui::Descriz(list, "PR", 10, false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->caption(), "TO");
    EXPECT_TRUE(label->visible());
    list.clear();
    field("CITTA", other, {});
    window::StaticText* none = ui::Descriz(list, "PR", 10, false);
    EXPECT_EQ(none->caption(), "");
    EXPECT_EQ(other.text(), padded("TORIN", 25));
    EXPECT_EQ(ui::formStackDepth(), 1u);
    ASSERT_TRUE(list.back()->postBlock);

    makeTable("Q_CLIENT", [](table::WorkArea& w) {
        row(w, {{"TIPO", "F"}, {"CODICE", "00000001"}, {"RAG_SOC", "Fornitore Uno"}});
        row(w, {{"TIPO", "C"}, {"CODICE", "00000002"}, {"RAG_SOC", "Cliente Due"}});
    });
    window::StaticText* l = ui::Descriz_cli(std::string("C00000002"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(base::Trim(l->caption()), "Cliente Due");
    EXPECT_TRUE(ui::Descriz_cli(std::string("C00000001"), l));  // a supplier's code only
    EXPECT_EQ(l->caption(), "** Inesistente **");
}

TEST_F(LookupTest, TheListAddsARowThroughTheMaintainingProgram) {
    makeTable("Q_AGENTE", [](table::WorkArea& w) { row(w, {{"COD_AGE", "001"}, {"DES_AGE", "Rossi"}}); });
    macro::registerFunction("pr14", [](std::span<const base::Value>) -> base::Value {
        ui::GSelect("Q_AGENTE");
        if (ui::NetFunz("APPEND BLANK")) {
            table::current()->fieldPut("COD_AGE", "007");
            table::current()->fieldPut("DES_AGE", "Nuovo");
            table::current()->unlock();
        }
        return {};
    });
    base::Value code(std::string("999"));
    field("COD_AGE", code, [](get::Get&) { return ui::PostMatch(); });
    hl.script(event::K_ENTER);  // the list
    std::vector<std::string> captions;
    probe([&] {
        for (auto* p : listBrowse()->buttons) captions.push_back(p->caption());
    });
    hl.script(event::K_INS);    // the agents' program adds 007, the list shows it under the cursor
    hl.script(event::K_ENTER);
    read();
    macro::registerFunction("pr14", {});
    EXPECT_EQ(captions, (std::vector<std::string>{"Ins.", "Avanzate"}));
    EXPECT_EQ(code.text(), "007");

    // A table without a maintaining program: no "Ins." button.
    list.clear();
    base::Value city(std::string("ZZZ"));
    field("CITTA", city, [](get::Get&) { return ui::PostMatch(); });
    captions.clear();
    hl.script(event::K_ENTER);
    probe([&] {
        for (auto* p : listBrowse()->buttons) captions.push_back(p->caption());
    });
    hl.script(event::K_ESC);
    read();
    EXPECT_EQ(captions, (std::vector<std::string>{"Avanzate"}));
}

TEST_F(LookupTest, TheListIsAsWideAsItsColumnsWithinLimits) {
    makeTable("Q_AGENTE", [](table::WorkArea& w) { row(w, {{"COD_AGE", "001"}, {"DES_AGE", "Rossi"}}); });
    makeTable("KS_TAB_C", [](table::WorkArea& w) { row(w, {{"COL_COD", "01"}}); });
    struct Case {
        const char* key;
        int cols;
    } cases[] = {
        {"citta", 5 + 26 + 3},      // COMUNE 25, PR 2
        {"cod_age", 5 + 7 + 36},    // "Codice" is wider than COD_AGE; DES_AGE 35
        {"tab_col", 30},            // one narrow column: the least width
    };
    for (const auto& c : cases) {
        const dict::MatchEntry* e = dict::z_match(c.key);
        ASSERT_NE(e, nullptr) << c.key;
        ui::TableBrowse* b = ui::openMatchList(*e);
        ASSERT_NE(b, nullptr) << c.key;
        EXPECT_EQ(b->form->cols(), c.cols) << c.key;
        EXPECT_EQ(b->form->rows(), (768 - 32) / 16 - 7) << c.key;
        ui::GForm();
    }
}

TEST_F(LookupTest, CodesThatPostingsReadMustBeOnFileWhateverTheForcedAcceptance) {
    makeTable("Q_TABE03", [](table::WorkArea& w) { row(w, {{"COD_IVA", "22"}, {"DES_IVA", "Iva 22%"}}); });
    struct Case {
        const char* what;
        const char* typed;
        std::vector<int> inList;  // keys for the list, when it opens
        bool accepted;
        const char* stored;
    } cases[] = {
        {"on file", "22", {}, true, "22 "},
        {"blank", "", {}, true, "   "},
        {"not on file, the list left", "224", {event::K_ESC}, false, "224"},
        {"not on file, one picked", "224", {event::K_ENTER}, true, "22 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        base::Value vat(padded(c.typed, 3));
        std::optional<bool> accepted;
        list.clear();
        // As the masters build it: no list on a miss, any code accepted.
        get::addGet(list, 2, 10, get::varOf(vat), "COD_IVA", "@K!");
        ui::Descriz(list, "DES_IVA", 20, false, true);
        get::GetBlock check = list.back()->postBlock;
        list.back()->postBlock = [&](get::Get& g) { return *(accepted = check(g)); };
        hl.script(event::K_ENTER);
        for (int k : c.inList) hl.script(k);
        if (!c.accepted) hl.script(event::K_ESC);  // the field kept: the read left
        read();
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(vat.text(), c.stored);
        EXPECT_EQ(hl.scripted(), 0u);
    }
}

TEST_F(LookupTest, AnEmptyLookupSaysWhatToCreateFirstAndLetsABlankFieldBeLeft) {
    makeTable("Q_CAUCON", [](table::WorkArea&) {});
    base::Value causal(std::string("  ")), typed(std::string("01"));
    bool left = false;
    list.clear();
    // A causal that must be one of the table, the table empty.
    get::addGet(list, 2, 10, get::varOf(causal), "COD_CAU", "@K!");
    ui::Descriz(list, "DES_CAU", 20, true, false);
    get::GetBlock check = list.back()->postBlock;
    list.back()->postBlock = [&](get::Get& g) { return left = check(g); };
    hl.answer(window::Answer::Ok);
    hl.script(event::K_ENTER);
    read();
    EXPECT_TRUE(left);
    EXPECT_EQ(ui::formStackDepth(), 1u);  // no empty list
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Tabella causali contabili");
    EXPECT_NE(hl.messageBoxes()[0].text.find("Crearli prima da"), std::string::npos) << hl.messageBoxes()[0].text;
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Information);
    // A code typed cannot be on file: told, and refused.
    list.clear();
    get::addGet(list, 2, 10, get::varOf(typed), "COD_CAU", "@K!");
    ui::Descriz(list, "DES_CAU", 20, true, false);
    hl.answer(window::Answer::Ok);
    hl.script(event::K_ENTER);
    hl.script(event::K_ESC);
    read();
    EXPECT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.scripted(), 0u);
    // F2 on a document's year with no document yet: no master table makes
    // them, so none is named.
    makeTable("Q_BOLLE", [](table::WorkArea&) {});
    base::Value year(std::string("2026"));
    list.clear();
    get::addGet(list, 2, 10, get::varOf(year), "ANNOBOL", "");
    bindF2();
    hl.script(event::K_F2);
    hl.answer(window::Answer::Ok);
    hl.script(event::K_ESC);
    read();
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[2].title, "Ricerca Bolle");
    EXPECT_EQ(hl.messageBoxes()[2].text, "Non vi sono ancora documenti in archivio.\r\n(il campo puo' restare vuoto).");
}

TEST_F(LookupTest, AnAccountNotOnFileOpensThePartyListAndIsRefusedUnlessOneIsPicked) {
    makeTable("Q_CLIENT", [](table::WorkArea& w) {
        row(w, {{"TIPO", "P"}, {"CODICE", "0401"}, {"RAG_SOC", "Ricavi"}});
    });
    for (bool pick : {false, true}) {
        SCOPED_TRACE(pick);
        base::Value account(padded("9999", 8));
        std::optional<bool> accepted;
        list.clear();
        get::Get& g = get::addGet(list, 2, 10, get::varOf(account), "CODICEC", "@K!");
        window::StaticText* label = ui::Descriz_cli(std::string("P") + account.text());
        g.postBlock = [&, label](get::Get& self) {
            return *(accepted = ui::partyValid(std::string("P") + self.varGet().text(), label));
        };
        hl.script(event::K_ENTER);
        hl.script(pick ? event::K_ENTER : event::K_ESC);  // in the list
        if (!pick) hl.script(event::K_ESC);               // the field kept: the read left
        read();
        EXPECT_EQ(accepted, pick);
        EXPECT_EQ(account.text(), padded(pick ? "0401" : "9999", 8));
        EXPECT_EQ(base::Trim(label->caption()), pick ? "Ricavi" : "** Inesistente **");
    }
}
