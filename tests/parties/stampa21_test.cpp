// The party lists and labels: the options form over the party file, the list
// of eight condensed lines per party and the labels of nine lines, byte for
// byte in the user's print file, the selection of type, range, province and
// categories, the order by name, and the HTML page.
#include "parties/parties_fixture.hpp"
#include "platform/base/numbers.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

using namespace event;
using base::Value;

namespace {

// Queues key presses for the print options form, runs the print over party rows appended by the
// test, and compares the resulting file with text built here from the same column widths. Keys
// must be queued before the run, because the print reads them while it is running and run() then
// checks that none are left over. The text tests expect run() to return false and compare the
// whole print file, while the HTML tests only search the page for fragments. The builders below
// put CRLF in front of each line instead of after it, so expected texts begin with CRLF and end
// without one.
const std::string CRLF = "\r\n";
std::string pad(const std::string& s, int n) { return base::Padr(s, n); }

class Stampa21Test : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        // Declared before each test and held through the scope member, so the variable still
        // exists when run() calls the print after SetUp has returned.
        scope.declare("tipo", std::string(" "));
    }
    // A field of the options form: cleared, typed, and left unless typed full.
    void field(const std::string& value, int width) {
        keys({K_CTRL_Y});
        type(value);
        // An input typed to its full width moves on by itself, so an Enter there would skip the
        // next field. "C" in width 1 gets no Enter, while "A1" in width 8 does, and so does an
        // empty value.
        if (static_cast<int>(value.size()) < width) keys({K_ENTER});
    }
    // The options typed from the first field; PgDn prints, Esc leaves.
    void options(const std::string& tipo, const std::string& from, const std::string& to, const std::string& prov = "",
                 const std::string& ord = "1", const std::string& cat1 = "", const std::string& etic = "N",
                 bool thenEsc = true) {
        field(tipo, 1);
        field(from, 8);
        field(to, 8);
        field(prov, 2);
        field(ord, 1);
        field(cat1, 3);
        // Passed over with Enter alone, so the cases select on the first category only.
        keys({K_ENTER});             // the second category
        field(etic, 1);              // a full last field shows the form again
        keys({K_PGDN});
        // Only the text print comes back to the form and needs this Esc. After an HTML print it
        // would stay unread and fail the scripted() check in run().
        if (thenEsc) keys({K_ESC});  // the form again after a text print
    }
    // Opens the party file afresh in order 1 and requires order 1 again afterwards, even when the
    // print went by name. The file stays open on return, so a test can still inspect the current
    // work area.
    bool run() {
        table::closeAll();
        EXPECT_TRUE(ui::GSelect("Q_CLIENT"));
        table::current()->setOrder(1);
        const bool result = parties::stampa21();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(table::current()->order(), 1);
        return result;
    }
    macro::PrivateScope scope;
};

// A party with nearly every printed column filled, so a swapped or shifted column shows up.
// SCONTO2 is left out on purpose of the expected text, which has 0.00 in third place.
DictionaryTablesTest::Row rossi() {
    return {{"TIPO", "C"},         {"CODICE", "A1"},        {"RAG_SOC", "ROSSI SPA"},   {"INDIRIZ", "VIA ROMA 1"},
            {"LOCALIT", "MILANO"}, {"PROVINC", "MI"},       {"TELEFON", "02 123"},      {"TELEFO1", "333 1"},
            {"HTTP", "info@rossi.it"}, {"COD_FIS", "IT123"}, {"COD_FIX", "RSSMRA"},     {"SCONTO", 5.0},
            {"SCONTO1", 2.5},      {"COD_IVA", "22"},       {"COD_PAG", "30"},          {"COD_AGE", "A1"},
            {"COD_CCP", "B1"},     {"BANCA", "BANCA UNO"},  {"ABI", "01234"},           {"CAB", "56789"},
            {"CIN", "X"},          {"IBAN", "IT00X01"},     {"COD_VAL", "EUR"},         {"DESTINA", "MAGAZZINO"},
            {"DESINDI", "VIA PO 2"}, {"DESLOCA", "LODI"},    {"DESPROV", "LO"},          {"COD_VET", "V1"},
            {"VETTORE", "CORRIERE"}, {"RESA", "FRANCO"},     {"INTERLO", "MARIO"},       {"CATST1", "AB"},
            {"CATST2", "OUT1"}};
}

// Three lines: title, page and date, rule. Page 1 gives "pag.0001". The date is a literal, so the
// comparison holds only while the print runs under that same date.
std::string heading(int page) {
    return std::string(10, ' ') + "Stampa Anagrafica" + CRLF + std::string(85, ' ') + "pag." + base::StrZero(page, 4) +
           " Data 19-12-2026" + CRLF + std::string(130, '-');
}

// The eight lines of a party with only a code and a name.
std::string bareBlock(const std::string& code, const std::string& name) {
    // Nine blanks place this bar under the one of the first line, which follows an 8-character
    // code and a blank.
    const std::string bar = CRLF + std::string(9, ' ') + "|";
    const std::string zero = "  0.00";
    // Empty fields still take their full width, trailing blanks included, and a zero discount
    // prints as 0.00 in six places. The type is fixed as C, so this block fits customers only.
    return CRLF + pad(code, 8) + " | C " + pad(name, 37) + " " + pad("", 30) + bar + " " + pad("", 30) + " " +
           pad("", 2) + " " + pad("", 30) + " " + pad("", 30) + " " + pad("", 55) + bar + " " + pad("", 16) + " " +
           pad("", 16) + " " + zero + " " + zero + " " + zero + bar + " " + pad("", 3) + " " + pad("", 3) + " " +
           pad("", 3) + " " + pad("", 5) + " " + pad("", 40) + " " + pad("", 5) + " " + pad("", 5) + " " + pad("", 1) +
           " " + pad("", 27) + " " + pad("", 3) + bar + " " + pad("", 37) + " " + pad("", 30) + " " + pad("", 30) +
           " " + pad("", 2) + bar + " " + pad("", 3) + " " + pad("", 44) + " " + pad("", 10) + bar + " " + pad("", 30) +
           " " + pad("", 3) + " " + pad("", 4) + CRLF + std::string(130, '-');
}

TEST_F(Stampa21Test, TheListPrintsEightLinesAPartySevenToAPage) {
    std::vector<Row> rows{rossi(), party("F", "A5", "FORNITORE")};   // a supplier inside the range: not printed
    // With rossi() as A1 this makes eight customers in the range, one more than a page takes.
    for (int i = 2; i <= 8; ++i) rows.push_back(party("C", "A" + std::to_string(i), "CLIENTE " + std::to_string(i)));
    rows.push_back(party("C", "Z9", "FUORI"));                       // outside the range
    appendRows("Q_CLIENT", rows);
    options("C", "A1", "A8");
    EXPECT_FALSE(run());
    const std::string bar = CRLF + std::string(9, ' ') + "|";
    std::string want = CRLF + heading(1);
    want += CRLF + pad("A1", 8) + " | C " + pad("ROSSI SPA", 37) + " " + pad("VIA ROMA 1", 30);
    want += bar + " " + pad("MILANO", 30) + " MI " + pad("02 123", 30) + " " + pad("333 1", 30) + " " +
            pad("info@rossi.it", 55);
    // Each discount is six wide after a separating blank, so 5.0 becomes three blanks and 5.00.
    want += bar + " " + pad("IT123", 16) + " " + pad("RSSMRA", 16) + "   5.00   2.50   0.00";
    want += bar + " 22  30  A1  B1    " + pad("BANCA UNO", 40) + " 01234 56789 X " + pad("IT00X01", 27) + " EUR";
    want += bar + " " + pad("MAGAZZINO", 37) + " " + pad("VIA PO 2", 30) + " " + pad("LODI", 30) + " LO";
    want += bar + " V1  " + pad("CORRIERE", 44) + " " + pad("FRANCO", 10);
    want += bar + " " + pad("MARIO", 30) + " AB  OUT1";
    want += CRLF + std::string(130, '-');
    // A1 to A7 fill the first page: 3 heading lines and 7 blocks of 8 make 59 lines. A8 then
    // follows a second heading.
    for (int i = 2; i <= 7; ++i) want += bareBlock("A" + std::to_string(i), "CLIENTE " + std::to_string(i));
    want += CRLF + heading(2) + bareBlock("A8", "CLIENTE 8");
    EXPECT_EQ(file("FILE007.TXT"), want);
}

TEST_F(Stampa21Test, LabelsSelectByTypeRangeProvinceAndCategoryInTheChosenOrder) {
    // F2 is stored before F1 and its name sorts first, so code order differs from both file order
    // and name order. A0 and the account F1 fail on type, and F3 fails on range although its
    // province is MI.
    appendRows("Q_CLIENT", {party("C", "A0", "CLIENTE PRIMA", {{"PROVINC", "MI"}}),
                            party("F", "F2", "ALFA FORNITURE", {{"PROVINC", "TO"}, {"CATST1", "X"}}),
                            party("F", "F1", "ZETA SRL", {{"PROVINC", "MI"}, {"INTERLO", "ANNA"},
                                                          {"INDIRIZ", "VIA UNO"}, {"LOCALIT", "MILANO"},
                                                          {"CATST1", "X"}}),
                            party("F", "F3", "BETA", {{"PROVINC", "MI"}}), party("P", "F1", "CONTO")});
    // Six printed lines and three empty ones. Blank fields keep their line and width, so the label
    // height stays at nine.
    auto label = [](const std::string& name, const std::string& interlo = "", const std::string& indiriz = "",
                    const std::string& localit = "", const std::string& prov = "", const std::string& cat = "") {
        return CRLF + "Spett.le" + CRLF + pad(name, 37) + CRLF + "C.A. " + pad(interlo, 30) + CRLF + pad(indiriz, 30) +
               CRLF + pad(localit, 30) + " " + pad(prov, 2) + CRLF + "Magazine : " + pad(cat, 3) + CRLF + CRLF + CRLF;
    };
    struct Case {
        const char* what;
        const char* prov;
        const char* ord;
        const char* cat;
        std::vector<std::string> labels;
    } cases[] = {
        {"suppliers F1 to F2 by code", "", "1", "", {label("ZETA SRL", "ANNA", "VIA UNO", "MILANO", "MI", "X"),
                                                     label("ALFA FORNITURE", "", "", "", "TO", "X")}},
        {"by name", "", "2", "", {label("ALFA FORNITURE", "", "", "", "TO", "X"),
                                  label("ZETA SRL", "ANNA", "VIA UNO", "MILANO", "MI", "X")}},
        {"province MI", "MI", "1", "", {label("ZETA SRL", "ANNA", "VIA UNO", "MILANO", "MI", "X")}},
        {"a category nobody has", "", "1", "Q", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options("F", "F1", "F2", c.prov, c.ord, c.cat, "S");
        EXPECT_FALSE(run());
        // When nothing is selected, as with category Q, this is the whole expected file.
        std::string want = CRLF;     // the one empty heading line
        for (const auto& l : c.labels) want += l;
        EXPECT_EQ(file("FILE007.TXT"), want);
    }
}

TEST_F(Stampa21Test, TheHtmlPageTakesTypeAndRangeOnlyAndLeavesTheCodeOrder) {
    appendRows("Q_CLIENT", {party("C", "A1", "ROSSI & C.", {{"PROVINC", "MI"}}), party("C", "B1", "BIANCHI"),
                            party("F", "A1", "FORNITORE"), party("C", "C1", "OLTRE")});
    makePrinters({"HTML"});
    // TO matches neither customer in the range, since A1 has MI and B1 has no province, yet both
    // must appear on the page.
    options("C", "A1", "B1", "TO", "2", "", "S", false);   // province and labels do not apply to the page
    EXPECT_TRUE(run());
    const std::string page = file("file007.htm");
    EXPECT_NE(page.find("Anagrafica Clienti"), std::string::npos);
    EXPECT_NE(page.find("ROSSI &amp; C."), std::string::npos);
    EXPECT_NE(page.find("BIANCHI"), std::string::npos);
    // By code ROSSI (A1) would precede BIANCHI (B1), so this position proves the name order.
    EXPECT_LT(page.find("BIANCHI"), page.find("ROSSI"));   // by name
    EXPECT_EQ(page.find("FORNITORE"), std::string::npos);
    EXPECT_EQ(page.find("OLTRE"), std::string::npos);
    // The selection must not stay behind on the work area, where it would hide parties from
    // whatever uses the file next.
    EXPECT_EQ(table::current()->filter(), nullptr);
    ASSERT_EQ(launcher.calls.size(), 1u);
}

TEST_F(Stampa21Test, FromTheCustomerFormF9ProposesTheWholeFileAndTheKeySeekWorksAfter) {
    // C sorts before P, so the first key is customer A1 and the last is account 01. As bare codes
    // these proposed limits run backwards, because "01" is lower than "A1".
    appendRows("Q_CLIENT", {party("P", "01", "CONTO"), party("C", "B1", "BIANCHI"), party("C", "A1", "ROSSI")});
    makePrinters({"HTML"});
    keys({K_F9});
    type("C");
    keys({K_ENTER});                 // typed at once: stays in the first code
    keys({K_ENTER});                 // from A1, the lowest code in type and code order ...
    keys({K_CTRL_Y});                // ... to 01, the last account: reversed, so the end is typed
    type("ZZ");
    // The first Enter leaves the end code, the second passes the province and reaches the order
    // field.
    keys({K_ENTER, K_ENTER});
    type("2");                       // by name
    keys({K_PGDN});
    type("C");                       // the key: an existing customer opens
    type("A1");
    // F11 records the title of the form on top, which is checked through seen below. The two Esc
    // then leave the party page and the key form.
    keys({K_ENTER, K_F11, K_ESC, K_ESC});
    EXPECT_TRUE(parties::pr21());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_NE(file("file007.htm").find("BIANCHI"), std::string::npos);
    EXPECT_EQ(seen, std::vector<std::string>{"Anagrafica Clienti/Fornitori"});
}

} // namespace
