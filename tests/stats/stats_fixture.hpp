/*
 * Builds a fixed set of document tables for the statistics tests and gives them the means to
 * compare what was printed. SetUp fills the tables from small row builders, then settles the
 * documents once every head and row is in place. Rows are built under the invoice's key names, and
 * the four-argument makeTable renames them for the table they go to. A test prints, reads the
 * result with printFile() and holds it against literal text or a file read by expectedPrint(). A
 * derived fixture calls this SetUp first and may then make single tables again.
 */
#pragma once
// The statistics' world: one fixture of invoices, credit notes, accompanying
// invoices, fiscal and till receipts, transport documents, quotes and
// purchase invoices across two agents and two years, every table of rows
// stored interleaved; user 007 printing into its print file; the working
// date 19/12/2026.
#include <filesystem>
#include <string>

#include "documents/documents_fixture.hpp"
#include "platform/base/data_path.hpp"
#include "print/print_vars.hpp"
#include "support/books_check.hpp"
#include "support/temp_dir.hpp"

class StatsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The same date as day(); the two must change together, because the forms' default period
        // and the "Data 19-12-2026" of the page headings are compared with prints made for day().
        setPublic("sys_data", base::Date::fromYmd(2026, 12, 19));
        // Codes are three characters wide, so "22 " keeps its trailing blank and rows must spell
        // it the same way.
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}, {"DES_IVA", "Iva 22%"}},
                               {{"COD_IVA", "10 "}, {"ALI_IVA", 10}, {"DES_IVA", "Iva 10%"}},
                               {{"COD_IVA", "E15"}, {"ALI_IVA", 0}, {"DES_IVA", "Esente art. 15"}}});
        makeTable("Q_CLIENT", {party("C", "CLI1", "Rossi Mario Ferramenta e Colori"), party("C", "CLI2", "Bianchi Srl"),
                               party("F", "FOR1", "Ferro Spa"), party("F", "FOR2", "Acciai Riuniti")});
        // The customer orders' test rests on these two rates: 20 at 5 % and 8 at 10 % make 1.80
        // for order 000060, 50 at 5 % makes 2.50 for 000061, together the 4,30 it looks for.
        makeTable("Q_ARTICO", {{{"COD_ART", "VITE"}, {"DESCRIZ", "Vite a testa piana"}, {"CATEGOR", "MET"},
                                {"PROVVI", 5}},
                               {{"COD_ART", "COLLA"}, {"DESCRIZ", "Colla vinilica"}, {"CATEGOR", "CHI"},
                                {"PROVVI", 10}}});
        makeTable("Q_AGENTE", {{{"COD_AGE", "A01"}, {"DES_AGE", "Neri Luca"}, {"PROVVIG", 3}},
                               {{"COD_AGE", "A02"}, {"DES_AGE", "Gialli Anna"}, {"PROVVIG", 4}}});
        // The agent's exception for one customer and article.
        makeTable("PROVVI", {{{"COD_AGE", "A01"}, {"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_ART", "VITE"},
                              {"PROVVIX", 7}}});
        // Invoices: an ordinary one with a discount cascade and a stamp row,
        // a credit note with withholding, one whose rows begin at item 2, one
        // of the year before dated in the period, one of another day.
        makeTable("Q_FATTUR", {head("2025", "000040", "CLI2", day(), "VE", "A02"),
                               head("2026", "000001", "CLI1", day(), "VE", "A01"),
                               head("2026", "000002", "CLI2", day(), "NC", "A01", {{"RITEPERC", 20}}),
                               head("2026", "000003", "CLI1", day(), "VE", "A02"),
                               head("2026", "000004", "CLI1", base::Date::fromYmd(2026, 12, 20), "VE", "A01")});
        // The first row is 2 x 50 = 100, less 10 % is 90, less 5 % is 85.50, with 18.81 of VAT.
        // The quantity 0 of the second counts its price once, so 10. The 999 belongs to the
        // invoice of the 20th and would stand out in any total that let it in.
        makeTable("Q_RIFATT", {row("2026", "000001", 1, "VITE", 2, 50, "22 ", {{"SCONTO", 10}, {"SCONTO2", 5}}),
                               row("2026", "000001", 2, "COLLA", 0, 10, "E15"),
                               row("2026", "000002", 1, "VITE", 1, 100, "22 "),
                               row("2026", "000003", 2, "COLLA", 1, 40, "10 "),
                               row("2026", "000003", 3, "VITE", 3, 1.5, "22 "),
                               row("2025", "000040", 1, "COLLA", 4, 25, "22 "),
                               row("2026", "000004", 1, "VITE", 1, 999, "22 ")},
                  "ANNOFAT", "NUM_FAT");
        makeTable("Q_FATACC", {head("2026", "000005", "CLI2", day(), "VE", "", {}, "ANNOFAC", "NUM_FAC", "DAT_FAC")});
        // 2 x 30 = 60 plus 13.20 of VAT, the 73.2 of the export test.
        makeTable("Q_RIFFAC", {row("2026", "000005", 1, "COLLA", 2, 30, "22 ")}, "ANNOFAC", "NUM_FAC");
        makeTable("Q_RICEVU", {head("2026", "000006", "CLI1", day(), "RF", "", {}, "ANNORIC", "NUM_RIC", "DAT_RIC")});
        makeTable("Q_RIRICE", {row("2026", "000006", 1, "VITE", 1, 122, "22 ")}, "ANNORIC", "NUM_RIC");
        // These prices hold the VAT, and the rows of the two receipts alternate. 000010 comes to
        // 122 + 22 = 144 and 000011 to 11 + 61 = 72. With the 122 of the fiscal receipt and the
        // 73.20 of the accompanying invoice that is 411.20, the total left when Esc skips the
        // invoices.
        makeTable("SCONTRI", {till("000010", 1, "VITE", 122, "22 "), till("000011", 1, "COLLA", 11, "10 "),
                              till("000010", 2, "COLLA", 22, "10 "), till("000011", 2, "VITE", 61, "22 ")});
        // Transport documents (one with the causal "NC", counted positive),
        // quotes and purchase invoices.
        makeTable("Q_BOLLE", {head("2026", "000020", "CLI1", day(), "NC", "", {}, "ANNOBOL", "NUM_BOL", "DAT_BOL"),
                              head("2026", "000021", "FOR1", day(), "VE", "", {{"TIPO", "F"}}, "ANNOBOL", "NUM_BOL",
                                   "DAT_BOL")});
        // A first discount of 0 does not end the cascade: 10 x 2 = 20, less 10 % is 18.
        makeTable("Q_RIBOLL", {row("2026", "000020", 1, "VITE", 10, 2, "22 ", {{"SCONTO", 0}, {"SCONTO1", 10}}),
                               row("2026", "000021", 1, "VITE", 1, 5, "22 ")},
                  "ANNOBOL", "NUM_BOL");
        makeTable("Q_ORDINI", {head("2026", "000060", "CLI1", day(), "", "A01", {}, "ANNOORD", "ORDINE", "DAT_ORD"),
                               head("2026", "000061", "CLI2", day(), "", "A02", {}, "ANNOORD", "ORDINE", "DAT_ORD")});
        // 000061 is 5 x 10 = 50; 000060 is 2 x 20 less 50 %, so 20, plus 8. The taxable total of
        // both orders is 78.
        makeTable("Q_RIORD", {row("2026", "000061", 1, "VITE", 5, 10, "22 ", {{"QTAORD", 5}}),
                              row("2026", "000060", 1, "VITE", 2, 20, "22 ", {{"SCONTO", 50}, {"QTAORD", 2}}),
                              row("2026", "000060", 2, "COLLA", 1, 8, "10 ", {{"QTAORD", 1}})},
                  "ANNOORD", "ORDINE");
        // Supplier orders: one in a currency worth 2, one of a customer, one
        // delivered in full.
        makeTable("VALUTE", {{{"COD_VAL", "USD"}, {"DES_VAL", "Dollaro"}, {"CAMBIO", 2}}});
        makeTable("ORDFOR", {head("2026", "000070", "FOR1", day(), "", "", {{"TIPO", "F"}, {"COD_VAL", "USD"}},
                                  "ANNOFOR", "ORDFOR", "DAT_ORD"),
                             head("2026", "000071", "CLI1", day(), "", "", {}, "ANNOFOR", "ORDFOR", "DAT_ORD"),
                             head("2026", "000072", "FOR2", day(), "", "", {{"TIPO", "F"}, {"STATUS", "E"}},
                                  "ANNOFOR", "ORDFOR", "DAT_ORD")});
        // Row 1 of 000070 has 4 of its 10 pieces open: at the rate of 2 the price is 3, so 12,
        // then 10.80 and 9.72 after the discounts, and 2.14 of VAT. Rows of status E given no
        // QTAORD get 0 from makeTable.
        makeTable("ORDRIG",
                  {row("2026", "000070", 1, "VITE", 10, 1.5, "22 ",
                       {{"SCONTO", 10}, {"SCONTO1", 10}, {"QTAORD", 4}, {"STATUS", "I"},
                        {"SCA_ORD", base::Date::fromYmd(2027, 1, 15)}}),
                   row("2026", "000072", 1, "VITE", 1, 100, "22 ", {{"STATUS", "E"}}),
                   row("2026", "000070", 2, "COLLA", 0, 3, "E15", {{"QTAORD", 0}, {"STATUS", "E"}}),
                   row("2026", "000071", 1, "VITE", 1, 1, "22 ", {{"QTAORD", 1}}),
                   row("2026", "000070", 3, "VITE", 2, 5, "22 ", {{"STATUS", "E"}})},
                  "ANNOFOR", "ORDFOR");
        makeTable("Q_PREV", {head("2026", "000030", "CLI2", day(), "", "", {}, "ANNOPRE", "NUM_PRE", "DAT_PRE")});
        makeTable("Q_RIPRE", {row("2026", "000030", 1, "COLLA", 3, 12.5, "22 "),
                              row("2026", "000030", 2, "VITE", 0, 7, "E15")},
                  "ANNOPRE", "NUM_PRE");
        // Only the year and number fields are renamed; the date stays in DAT_FAT, the default of
        // head().
        makeTable("Q_FTACQ", {head("2026", "000050", "FOR1", day(), "FA", "", {{"TIPO", "F"}}, "ANNOACQ", "NUM_ACQ"),
                              head("2026", "000051", "FOR2", day(), "NC", "", {{"TIPO", "F"}}, "ANNOACQ", "NUM_ACQ"),
                              head("2026", "000052", "CLI1", day(), "FA", "", {}, "ANNOACQ", "NUM_ACQ")});
        // 100 x 0.35 = 35, less 10 % is 31.50, and the quantity 0 row adds its price of 8 to the
        // same invoice.
        makeTable("Q_RIACQ", {row("2026", "000050", 1, "VITE", 100, 0.35, "22 ", {{"SCONTO", 10}}),
                              row("2026", "000051", 1, "COLLA", 1, 20, "E15"),
                              row("2026", "000050", 2, "COLLA", 0, 8, "10 "),
                              row("2026", "000052", 1, "VITE", 1, 1, "22 ")},
                  "ANNOACQ", "NUM_ACQ");
        // The amounts and due rows each document's save would have made.
        testsupport::settleDocuments();
        // The rows of the code E15 stand for the charges of that code the
        // prints total, priced for what the prints show.
        for (const char* row : {"Q_RIFATT riga 2026000001/2: bollo", "Q_RIACQ riga 2026000051/1: bollo",
                                "Q_RIPRE riga 2026000030/2: bollo", "ORDRIG riga 2026000070/2: bollo"})
            testsupport::leavesBrokenBooks("charges of the code E15 priced for the prints", row);
    }

    static base::Date day() { return base::Date::fromYmd(2026, 12, 19); }
    // The code needs at least three characters, or substr throws. What follows them ends both tax
    // codes, so CLI1 and FOR1 share theirs, and a single digit gives the lengths of 16 and 11.
    static Row party(const std::string& tipo, const std::string& code, const std::string& name) {
        return {{"TIPO", tipo}, {"CODICE", code}, {"RAG_SOC", name}, {"INDIRIZ", "Via Verdi 3"},
                {"LOCALIT", "40100 Bologna"}, {"COD_FIS", "RSSMRA70A01A944" + code.substr(3)},
                {"COD_FIX", "0123456789" + code.substr(3)}};
    }
    // Unlike row(), a head takes its final field names here, so its table is made with the
    // two-argument makeTable.
    static Row head(const std::string& year, const std::string& num, const std::string& codice, base::Date d,
                    const std::string& cod_ven, const std::string& cod_age, Row more = {},
                    const char* yearField = "ANNOFAT", const char* numField = "NUM_FAT",
                    const char* dateField = "DAT_FAT") {
        Row r{{yearField, year}, {numField, num}, {dateField, d}, {"TIPO", "C"}, {"CODICE", codice}};
        // An empty code leaves the field out of the row instead of storing a blank one.
        if (!cod_ven.empty()) r["COD_VEN"] = cod_ven;
        if (!cod_age.empty()) r["COD_AGE"] = cod_age;
        // Applied last, so an entry in more wins over what was set above; this is how a supplier's
        // document turns TIPO from C to F.
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    static Row row(const std::string& year, const std::string& num, int item, const std::string& art, double qty,
                   double price, const std::string& iva, Row more = {}) {
        // The keys are written as ANNOFAT and NUM_FAT whatever the document; a table with other
        // names needs the makeTable that takes them.
        Row r{{"ITEM", item}, {"COD_ART", art}, {"DESCRIZ", "Riga " + art}, {"QUANTIT", qty},
              {"PREZZO", price}, {"COD_IVA", iva}, {"ANNOFAT", year}, {"NUM_FAT", num}};
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    // One sold article, with no head of its own: the date, year and customer are repeated on each
    // row. The quantity is 1, so the price equals the amount taken.
    static Row till(const std::string& num, int item, const std::string& art, double incasso, const std::string& iva) {
        return {{"ANNOSCO", "2026"}, {"NUM_SCO", num}, {"ITEM", item}, {"DAT_SCO", day()}, {"CODICE", "CLI1"},
                {"COD_ART", art}, {"DESCRIZ", "Banco " + art}, {"QUANTIT", 1}, {"PREZZO", incasso},
                {"INCASSO", incasso}, {"COD_IVA", iva}};
    }
    // A table of document rows whose key fields are named yearField and numField.
    void makeTable(const std::string& name, std::vector<Row> rows, const char* yearField, const char* numField) {
        for (Row& r : rows) {
            // An order's rows are its articles' (what its state is made of),
            // all left to deliver unless delivered or told otherwise.
            if (name == "Q_RIORD" || name == "ORDRIG") {
                // try_emplace leaves an existing value alone, so a test can still give its own
                // TIPOREG or QTAORD.
                r.try_emplace("TIPOREG", "A");
                const bool delivered = r.count("STATUS") && r.at("STATUS").text() == "E";
                // The argument is evaluated even when QTAORD is already there, so an order row not
                // in status E must have a QUANTIT or at() throws.
                r.try_emplace("QTAORD", delivered ? 0.0 : r.at("QUANTIT").number());
            }
            // The keys of a map cannot be changed in place, so the row is copied under the new
            // names; with the invoice's own names it comes out unchanged.
            Row out;
            for (auto& [k, v] : r) out[k == "ANNOFAT" ? yearField : k == "NUM_FAT" ? numField : k] = v;
            r = std::move(out);
        }
        // A call with two arguments reaches this base version directly and gets neither the
        // renaming nor the order defaults.
        DocumentTest::makeTable(name, rows);
    }
    using DocumentTest::makeTable;

    // The user's print file (FILE007.TXT) as written, "" when there is none.
    std::string printFile() {
        // A missing file reads as "", which lets a test show that a form left without confirming
        // has printed nothing.
        const auto p = base::resolveDataPath(print::printFileOf("007"));
        return p && std::filesystem::exists(*p) ? testsupport::readFile(*p) : std::string();
    }
    // n must not be negative: the cast would turn it into a huge length and the string constructor
    // would throw.
    static std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
};

#ifdef QUIVO_STATS_EXPECTED
// The expected print `name` of tests/stats/expected, as written (CR LF).
inline std::string expectedPrint(const std::string& name) {
    // Exists only where the build defines the folder, so tests that compare no stored print can
    // use the fixture without it. The text is compared byte for byte, line ends included.
    return testsupport::readFile(std::filesystem::path(QUIVO_STATS_EXPECTED) / name);
}
#endif
