// The bank file record by record, byte for byte, in both layouts, every
// record 120 characters; texts holding control characters forge no record;
// and the faults that keep a disposal out of it.
#include <gtest/gtest.h>

#include <sstream>

#include "accounting/riba_file.hpp"
#include "support/temp_dir.hpp"

using namespace accounting::riba;

namespace {

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// Fills with blanks on the right and does not cut: a text already longer than n comes back whole,
// which lets a test hand over texts too long for their field.
std::string pad(const std::string& s, int n) {
    return static_cast<int>(s.size()) >= n ? s : s + sp(n - static_cast<int>(s.size()));
}
// A record as the file holds it: its fields, then blanks to 120.
std::string rec(const std::string& fields) { return pad(fields, 120); }
// Takes the list by value and pads that copy, so the caller's short records stay as written.
std::vector<std::string> recs(std::vector<std::string> fields) {
    for (std::string& f : fields) f = rec(f);
    return fields;
}

// The texts come padded as fixed-width table fields would give them. The bank codes are ABI 03069
// and CAB 02400, and A1B2C is the SIA code.
Creditor firm() { return {"Ferramenta Bianchi  ", pad("Via Roma 12", 24), pad("Bologna", 22) + "BO", "03069", "02400", "A1B2C"}; }

// The leading true says that the customer was found; a Debtor left at its defaults is reported as
// not on file. The town is padded to 30 although record 40 has room for 28.
Debtor debtor(const std::string& name, const std::string& abi, const std::string& cab) {
    return {true, abi, cab, pad(name, 37), "IT01234567890123", pad("Via Verdi 3", 30), pad("40100 Bologna", 30), "BO"};
}


const base::Date kCreated = base::Date::fromYmd(2026, 12, 19);

// The seven records of disposal 1 of Rossi Mario, due 31/01/2027, with the
// amount field of record 14 as given.
std::vector<std::string> rossi(const std::string& amount, const std::string& refs) {
    // This record fills its 120 characters exactly. From position 0: the amount takes 33 to 45,
    // the firm's bank 47 to 56, the debtor's bank 69 to 78 and the customer code 105 to 112.
    return {" 140000001" + sp(12) + "310127" + "30000" + amount + "-" + "0306902400" + sp(12) + "0503411701" + sp(12) +
                "A1B2C" + "4" + "00000000" + "CLI1    " + sp(6) + "E",
            " 200000001Ferramenta Bianchi  " + sp(28) + "Via Roma 12" + sp(13) + "Bologna" + sp(15) + "BO",
            " 300000001Rossi Mario" + sp(19) + sp(30) + "IT01234567890123",
            " 400000001Via Verdi 3" + sp(19) + "40100 Bologna" + sp(15) + "BO",
            " 500000001RIFERIMENTI : " + pad(refs, 66),
            " 5100000010000000001Ferramenta Bianchi  ",
            " 700000001"};
}

} // namespace

TEST(RibaFileTest, OneDisposalInBothLayoutsRecordByRecord) {
    // 1220.5 is written in cents as 122050, and the due date as 310127 from day, month and two
    // digits of the year.
    const std::vector<Disposal> one = {
        {"000000001", "CLI1", base::Date::fromYmd(2027, 1, 31), 1220.5, "FT/2026/000001",
         debtor("Rossi Mario", "05034", "11701")}};
    {
        // The IB layout fills amounts with zeros and puts the SIA code and the bank's ABI into the
        // first and last records. The last record counts 1 disposal and 9 records: the 7 of the
        // disposal and the two that enclose them.
        const std::vector<std::string> got = testsupport::crlfLines(fileText(Layout::IB, firm(), kCreated, one));
        std::vector<std::string> want = {" IBA1B2C03069191226Ferramenta Bianchi  " + sp(74) + "E"};
        for (const std::string& r : rossi("0000000122050", "FT/2026/000001")) want.push_back(r);
        want.push_back(" EFA1B2C03069191226Ferramenta Bianchi  " + sp(6) + "0000001" + "000000000122050" +
                       std::string(15, '0') + "0000009" + sp(24) + "E");
        EXPECT_EQ(got, recs(want));
    }
    {
        // The RB layout leaves ten blanks where IB has SIA and ABI, and fills amounts with blanks.
        // Its total is 14 characters wide against 15 in IB, so the fields after it start one
        // position earlier.
        const std::vector<std::string> got = testsupport::crlfLines(fileText(Layout::RB, firm(), kCreated, one));
        std::vector<std::string> want = {" RB" + sp(10) + "191226Ferramenta Bianchi  "};
        for (const std::string& r : rossi("       122050", "FT/2026/000001")) want.push_back(r);
        want.push_back(" EF" + sp(10) + "191226Ferramenta Bianchi  " + sp(6) + "0000001" + "        122050" +
                       std::string(15, '0') + "0000009");
        EXPECT_EQ(got, recs(want));
    }
}

TEST(RibaFileTest, ThreeDisposalsNumberTheirRecordsAndAddUpInTheTrailer) {
    // The keys "a", "b" and "c" do not reach the file: the disposals are numbered by their place
    // in the list. CLI1 comes twice and keeps two separate disposals.
    const std::vector<Disposal> three = {
        {"a", "CLI1", base::Date::fromYmd(2027, 1, 31), 5, "FT/2026/000001", debtor("Rossi Mario", "05034", "11701")},
        {"b", "CLI2", base::Date::fromYmd(2027, 2, 28), 123.45, "FT/2026/000002 - FT/2026/000003",
         debtor("Bianchi Srl", "02008", "36890")},
        {"c", "CLI1", base::Date::fromYmd(2027, 3, 1), 0.1, "FC/2026/000009", debtor("Rossi Mario", "05034", "11701")}};
    for (const Layout layout : {Layout::IB, Layout::RB}) {
        SCOPED_TRACE(layout == Layout::IB ? "IB" : "RB");
        const std::vector<std::string> got = testsupport::crlfLines(fileText(layout, firm(), kCreated, three));
        // One opening record, 3 disposals of 7 records and one closing record make 23. ASSERT
        // stops here on another count, because the lines below index up to 22.
        ASSERT_EQ(got.size(), 23u);
        const bool ib = layout == Layout::IB;
        // Record 14 of each: number, due date, amount, debtor's bank, code.
        EXPECT_EQ(got[1].substr(0, 52), " 140000001" + sp(12) + "310127" + "30000" +
                                            (ib ? "0000000000500" : "          500") + "-" + "03069");
        // Disposal 2 starts at 1 + 7 = 8 and disposal 3 at 15, since index 0 is the opening
        // record.
        EXPECT_EQ(got[8].substr(0, 46), " 140000002" + sp(12) + "280227" + "30000" +
                                            (ib ? "0000000012345" : "        12345"));
        EXPECT_EQ(got[8].substr(69, 10), "0200836890");
        EXPECT_EQ(got[8].substr(105, 8), "CLI2    ");
        // An amount of 0.10 is 10 cents, and the blank-filled layout still writes three digits,
        // "010".
        EXPECT_EQ(got[15].substr(0, 46), " 140000003" + sp(12) + "010327" + "30000" +
                                             (ib ? "0000000000010" : "          010"));
        // Every record of a disposal carries its number; 51 again in ten digits.
        const char* types[] = {"14", "20", "30", "40", "50", "51", "70"};
        // Record r of disposal d, both from 0, is at 1 + d * 7 + r; for the 50 of the second
        // disposal that is 1 + 7 + 4 = 12.
        for (int d = 0; d < 3; ++d)
            for (int r = 0; r < 7; ++r)
                EXPECT_EQ(got[1 + d * 7 + r].substr(0, 10), std::string(" ") + types[r] + "000000" + char('1' + d));
        EXPECT_EQ(got[13].substr(10, 10), "0000000002");
        EXPECT_EQ(got[12], rec(" 500000002RIFERIMENTI : " + pad("FT/2026/000002 - FT/2026/000003", 66)));
        EXPECT_EQ(got[9], rec(" 200000002Ferramenta Bianchi  " + sp(28) + pad("Via Roma 12", 24) + pad("Bologna", 22) + "BO"));
        EXPECT_EQ(got[10], rec(" 300000002" + pad("Bianchi Srl", 30) + sp(30) + "IT01234567890123"));
        // 5.00 + 123.45 + 0.10 = 128.55; 3 disposals, 23 records.
        if (ib)
            EXPECT_EQ(got[22], rec(" EFA1B2C03069191226Ferramenta Bianchi  " + sp(6) + "0000003" + "000000000012855" +
                                   std::string(15, '0') + "0000023" + sp(24) + "E"));
        else
            EXPECT_EQ(got[22], rec(" EF" + sp(10) + "191226Ferramenta Bianchi  " + sp(6) + "0000003" + "         12855" +
                                   std::string(15, '0') + "0000023"));
    }
}

TEST(RibaFileTest, TextsAreCutToTheirPositionsAndReferencesStopAtNinety) {
    Debtor d = debtor("Ragione sociale molto lunga che supera trenta", "05034", "11701");
    d.localit = "40100 San Lazzaro di Savena (quartiere)";
    std::string refs;
    // Six references of 14 characters with five separators of 3 make 99 characters, more than the
    // 66 the record can hold.
    for (int k = 1; k <= 6; ++k) refs += (k > 1 ? " - " : "") + std::string("FT/2026/00000") + char('0' + k);
    const std::vector<std::string> got =
        testsupport::crlfLines(fileText(Layout::IB, firm(), kCreated, {{"a", "C1", base::Date::fromYmd(2027, 1, 1), 1, refs, d}}));
    EXPECT_EQ(got[3].substr(10, 30), "Ragione sociale molto lunga ch");
    EXPECT_EQ(got[4].substr(40, 28), "40100 San Lazzaro di Savena ");
    // The references run from 24 to 89. Four of them with three separators take 65 characters, so
    // the cut falls after the first blank of the next separator and splits no number.
    EXPECT_EQ(got[5].substr(24, 66), refs.substr(0, 66));
    EXPECT_EQ(got[5].substr(90), sp(30));
    EXPECT_EQ(got[1].substr(105, 8), "C1      ");
}

// A name holding CR LF (or any control character), in the firm's texts or a
// debtor's, is written with blanks in their place: the file keeps its 9
// records of 120 characters and its fields their positions.
TEST(RibaFileTest, ControlCharactersInTextsForgeNoRecord) {
    Creditor f = firm();
    f.support = "Ferramenta\r\nBianchi";
    f.via = "Via Roma 12\n 14000009";
    Debtor d = debtor("Rossi\r\n 140000002 Mario", "05034", "11701");
    // The literal is split because a hex escape takes as many hex digits as follow it: "\x7f3"
    // would be read as one character.
    d.indiriz = std::string("Via\tVerdi\x7f" "3\x01");
    d.cod_fis = "IT0123\r4567890123";
    const std::vector<Disposal> one = {{"a", "CLI1\n", base::Date::fromYmd(2027, 1, 31), 1, "FT/2026/1\r\n", d}};
    for (const Layout layout : {Layout::IB, Layout::RB}) {
        const std::string text = fileText(layout, f, kCreated, one);
        const std::vector<std::string> got = testsupport::crlfLines(text);
        ASSERT_EQ(got.size(), 9u);
        // 120 characters and the closing CR LF make 122 a record. A line break left inside a text
        // would add lines to the count checked above.
        EXPECT_EQ(text.size(), 9u * 122);
        for (const std::string& line : got) {
            EXPECT_EQ(line.size(), 120u) << line;
            // The length 5 is given explicitly, so the set holds exactly the five control
            // characters used in the texts.
            EXPECT_EQ(line.find_first_of(std::string("\r\n\t\x01\x7f", 5)), std::string::npos) << line;
        }
        // Each control character becomes one blank, so CR, LF and the blank already there leave
        // three blanks after "Rossi".
        EXPECT_EQ(got[3].substr(10, 30), pad("Rossi   140000002 Mario", 30));
        // The blank takes a place in the field: the code now has 17 characters, and the cut to 16
        // drops its last digit.
        EXPECT_EQ(got[3].substr(70, 16), "IT0123 456789012");
        EXPECT_EQ(got[4].substr(10, 30), pad("Via Verdi 3", 30));
        EXPECT_EQ(got[2].substr(10, 20), "Ferramenta  Bianchi ");
        EXPECT_EQ(got[1].substr(105, 8), "CLI1    ");
    }
}

TEST(RibaFileTest, FaultsNameTheDisposalAndTheFirm) {
    const base::Date due = base::Date::fromYmd(2027, 1, 31);
    const Debtor ok = debtor("Rossi Mario", "05034", "11701");
    // Two of the firm's codes are unusable, one blank and one empty, to show that both count as
    // absent and that both are reported.
    Creditor noBank = firm();
    noBank.cab = "     ";
    noBank.codsia = "";
    struct Case {
        const char* name;
        Creditor firm;
        Disposal disposal;
        std::vector<std::string> want;
    } cases[] = {
        {"fit", firm(), {"k", "CLI1", due, 10, "FT/2026/000001", ok}, {}},
        {"missing customer", firm(), {"k", "CLI9", due, 10, "FT/2026/000004", Debtor{}},
         {"Cliente CLI9 (FT/2026/000004): non e' in anagrafica"}},
        {"blank CAB", firm(), {"k", "CLI3", due, 10, "FT/2026/000005", debtor("Verdi", "05034", "     ")},
         {"Cliente CLI3 (FT/2026/000005): mancano i codici ABI/CAB della banca"}},
        {"no amount", firm(), {"k", "CLI1", due, 0, "FT/2026/000006", ok},
         {"Cliente CLI1 (FT/2026/000006): importo non valido"}},
        {"negative amount", firm(), {"k", "CLI1", due, -3, "FT/2026/000007", ok},
         {"Cliente CLI1 (FT/2026/000007): importo non valido"}},
        {"too big", firm(), {"k", "CLI1", due, 1e10, "FT/2026/000008", ok},
         {"Cliente CLI1 (FT/2026/000008): importo non valido"}},
        {"no due date", firm(), {"k", "CLI1", base::Date(), 10, "FT/2026/000009", ok},
         {"Cliente CLI1 (FT/2026/000009): manca la scadenza"}},
        {"firm's bank", noBank, {"k", "CLI1", due, 10, "FT/2026/000001", ok},
         {"Ditta: manca il codice CAB della banca", "Ditta: manca il codice SIA"}},
    };
    // A disposal without faults gives an empty list. An unknown customer gives one message and not
    // a second one about the bank codes that are empty too. The zero, negative and too large
    // amounts share the same text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(faults(c.firm, {c.disposal}), c.want);
    }
    EXPECT_EQ(layoutOf("RB"), Layout::RB);
    // The name is read without regard to case, and a blank setting falls back to IB.
    EXPECT_EQ(layoutOf("rb"), Layout::RB);
    EXPECT_EQ(layoutOf("IB"), Layout::IB);
    EXPECT_EQ(layoutOf("  "), Layout::IB);
}
