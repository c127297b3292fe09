#pragma once
// The invoice prints over real tables: the document world of the sales tests
// with a company, two customers, VAT codes, payment terms, a bank account and
// three invoice numbers of 2026 (1 and 3 saved, 2 missing) and one of 1999: invoice 1 of
// customer ROSSI with discounts, several rates, a stamp-duty row, an exempt
// lump sum, a comment, an order row without quantity, five transport
// documents and two due dates (and an exempt accompanying invoice of the
// same number with its due date); invoice 3 of customer VERDI with thirty
// rows numbered from 2, withholding, and a payment term without due dates;
// invoice 10 of 1999 in lire, for the euro layout. Their stored totals and
// due rows agree with their rows (settleBooks).
//
// The terminal's printer writes the user's file FILE007.TXT with visible
// codes: {N} {n} normal pitch on and off, {C} {c} condensed on and off, {B}
// {b} bold on and off, and a form feed. Expected pages are built with Page:
// each text at the column the layout's grid gives.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "documents/documents_fixture.hpp"
#include "documents/schedule.hpp"
#include "documents/totals.hpp"
#include "platform/base/date.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/workspace.hpp"
#include "support/temp_dir.hpp"

namespace printtest {

inline std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
inline std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
inline std::string pad(const std::string& s, int n) { return base::Padr(s, n); }

// One expected line: texts at print columns, codes that take no column, and
// the head's returns to column 0.
class ExpectedLine {
public:
    ExpectedLine& at(int col, const std::string& text) {
        EXPECT_GE(col, col_) << "text '" << text << "' before the end of what the line holds";
        bytes_ += sp(col - col_) + text;
        col_ = col + static_cast<int>(text.size());
        return *this;
    }
    ExpectedLine& code(const std::string& c) {
        bytes_ += c;
        return *this;
    }
    // Back to column 0 to print over the line: a return when the head has moved.
    ExpectedLine& cr() {
        if (!bytes_.empty()) bytes_ += "\r";
        col_ = 0;
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    int col_ = 0;
};

// A page: its lines from 0 to the last one used, joined by line ends. Every
// page after the first begins with the form feed sent at the end of the page
// before it.
class Page {
public:
    ExpectedLine& operator[](int line) {
        if (line > last_) last_ = line;
        return lines_[line];
    }
    int last() const { return last_; }
    std::string bytes(bool first) const {
        std::string out = first ? std::string() : std::string("\f");
        for (int i = 0; i <= last_; ++i) {
            if (i > 0) out += "\r\n";
            if (auto it = lines_.find(i); it != lines_.end()) out += it->second.bytes();
        }
        return out;
    }

private:
    std::map<int, ExpectedLine> lines_;
    int last_ = 0;
};

// The print file of the pages, with the form feed the dialog sends at the end.
inline std::string document(const std::vector<Page>& pages) {
    std::string out;
    for (std::size_t i = 0; i < pages.size(); ++i) out += pages[i].bytes(i == 0);
    return out + "\f";
}

inline const std::string N = "{N}", n = "{n}", C = "{C}", c = "{c}";

// Compares a print with its expected bytes line by line, so that a failure
// names the lines that differ (page feeds shown as <FF>, returns as <CR>).
inline void expectPrint(const std::string& actual, const std::string& expected) {
    const auto lines = [](const std::string& s) {
        std::vector<std::string> out;
        std::string cur;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s.compare(i, 2, "\r\n") == 0) {
                out.push_back(cur);
                cur.clear();
                ++i;
            } else if (s[i] == '\f') {
                cur += "<FF>";
            } else if (s[i] == '\r') {
                cur += "<CR>";
            } else {
                cur += s[i];
            }
        }
        out.push_back(cur);
        return out;
    };
    const std::vector<std::string> a = lines(actual), e = lines(expected);
    int shown = 0;
    for (std::size_t i = 0; i < std::max(a.size(), e.size()) && shown < 8; ++i) {
        const std::string x = i < a.size() ? a[i] : "<none>", y = i < e.size() ? e[i] : "<none>";
        if (x != y) {
            ADD_FAILURE() << "line " << i << " of the file\n  printed: [" << x << "]\n expected: [" << y << "]";
            ++shown;
        }
    }
    EXPECT_EQ(a.size(), e.size());
    EXPECT_EQ(actual == expected, true);
    if (actual != expected)
        if (const char* dump = std::getenv("QUIVO_PRINT_DUMP")) {
            testsupport::writeFile(std::string(dump) + ".printed", actual);
            testsupport::writeFile(std::string(dump) + ".expected", expected);
        }
}

// A heading line in the normal-pitch codes.
inline void normLine(ExpectedLine& l, const std::string& text) { l.code(N).at(0, text).code(n); }

// The company heading of the fixture's firm on lines 1 to 11 (with the
// rules) or 1 to 9: name in bold, activity, street, town and province, VAT
// number, offices, registration, chamber of commerce; the share capital is
// blank, so its line stays empty.
inline void firmHeading(Page& p, bool rules) {
    int l = 1;
    if (rules) normLine(p[l++], dashes(36));
    p[l++].code(N).code("{B}").at(0, pad("Ferramenta Bianchi", 35)).code("{b}").code(n);
    normLine(p[l++], pad("Utensileria", 30));
    normLine(p[l++], pad("Via Roma 1", 40));
    normLine(p[l++], "Milano MI");
    normLine(p[l++], "Partita Iva " + pad("01234567890", 13));
    normLine(p[l++], pad("Uffici: Via Po 2", 35));
    normLine(p[l++], pad("Reg.Imprese MI 123", 35));
    normLine(p[l++], "C.C.I.A.A.  " + pad("MI-123456", 15));
    p[l++];
    if (rules) normLine(p[l++], dashes(36));
}

// The eight heading lines of the pre-printed forms with the box mark on
// line 5 (the fixture's firm has no share capital: the registration alone).
inline void formHeading8(Page& p) {
    p[1].code(N).code("{B}").at(0, pad("Ferramenta Bianchi", 35)).code("{b}").code(n);
    normLine(p[2], pad("Utensileria", 30));
    normLine(p[3], pad("Via Roma 1", 40));
    normLine(p[4], "Milano MI");
    normLine(p[5], "Partita Iva " + pad("01234567890", 13) + sp(12) + "X");
    normLine(p[6], pad("Uffici: Via Po 2", 35));
    normLine(p[7], "C.C.I.A.A.  " + pad("MI-123456", 15));
    normLine(p[8], pad("Reg.Imprese MI 123", 35));
}

// The fixture's customers as the prints show them.
struct Customer {
    std::string code, name, street, town, vat, fiscal, carrier;
};
inline const Customer kRossi{"ROSSI",       "Rossi Costruzioni Srl", "Via Verdi 10",   "Bergamo BG",
                             "09876543210", "RSSMRA80A01A794X",      "Corriere Veloce"};
inline const Customer kVerdi{"VERDI", "Verdi Mario", "Piazza Duomo 3", "Como CO", "11223344556", "", ""};

// The fixture's invoices 1 and 3 as their headers print (bank: BANAPPO as
// stored, 40 characters; abi, cab, iban of the firm's account).
struct InvoiceHead {
    Customer k;
    std::string number, date, agent, order, orderDate, payCode, payment, bank, abi, cab, iban;
    // The first 28 characters of the bank text.
    std::string bank28() const { return pad(bank.substr(0, 28), 28); }
};
inline const InvoiceHead kInvoice1{kRossi,     "000001",          "15-03-2026", "A01",
                                   "000045",   "01-03-2026",      "RB2",        "Ri.Ba. 30/60 gg",
                                   "Banca Popolare di Bergamo - Fil. Trevigl", "05034", "01600",
                                   "IT60X0542811101000000123456"};
inline const InvoiceHead kInvoice3{kVerdi, "000003", "20-03-2026",      "   ",           sp(6), sp(10),
                                   "RIM",  "Rimessa diretta", "Banca di Como", "",           "",    ""};

// The customer's name, street, town and province on lines from `line` at
// column `col`, then its tax code after `label` (when it has one and `fix`).
inline void partyLines(Page& p, int line, int col, const Customer& k, const std::string& label, bool fix) {
    p[line].at(col, pad(k.name, 37));
    p[line + 1].at(col, pad(k.street, 30));
    p[line + 2].at(col, k.town);
    if (fix && !k.fiscal.empty()) p[line + 3].at(col, label + pad(k.fiscal, 16));
}

// The customer box of the plain-paper layouts on lines 11 to 18, back over
// the last heading line.
inline void customerBox(Page& p, const Customer& k) {
    p[11].cr().at(40, dashes(36));
    p[12].at(40, "SPETT.LE");
    p[13].at(40, pad(k.name, 37));
    p[14].at(40, pad(k.street, 30));
    p[15].at(40, k.town);
    p[16].at(40, "P.IVA  " + pad(k.vat, 16));
    if (!k.fiscal.empty()) p[17].at(40, "C.Fis. " + pad(k.fiscal, 16));
    p[18].at(40, dashes(36));
}

// The row heading of the plain-paper layouts from line `from`.
inline void rowHeading(Page& p, int from, const std::string& text) {
    p[from].at(0, dashes(130));
    p[from + 1].at(0, text);
    p[from + 2].at(0, dashes(130));
}

// A line of the ruled extra lines: the text at 15, rules at the columns given.
inline void ruledLine(ExpectedLine& l, const std::string& text, const std::vector<int>& rules) {
    l.at(14, "|").at(15, pad(text, 34));
    for (int r : rules) l.at(r, "|");
}

// The row line of "C" with 2 price decimals.
inline void rowC(ExpectedLine& l, const std::string& code13, const std::string& descr, const std::string& um,
          const std::string& qty, const std::string& price, const std::string& sc, const std::string& sc1,
          const std::string& amount, const std::string& vat) {
    l.at(0, code13).at(14, "|").at(15, pad(descr, 34)).at(50, "|").at(51, pad(um, 2)).at(54, "|");
    if (!qty.empty()) l.at(55, qty);
    l.at(67, "|");
    if (!price.empty()) l.at(68, price);
    l.at(81, "|");
    if (!sc.empty()) l.at(82, sc);
    if (!sc1.empty()) l.at(87, sc1);
    l.at(99, "|");
    if (!amount.empty()) l.at(101, amount);
    l.at(115, "|").at(116, pad(vat, 3)).at(119, "|");
}

} // namespace printtest

class InvoicePrintTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        for (const char* t : {"Q_FATBOL", "Q_SCARIG"}) makeTable(t);
        printer();
        fixture();
    }

    // Z_PRINT with the printer of terminal 7: the user's file, visible codes.
    void printer(int plen = 0) {
        table::closeAll();
        ASSERT_TRUE(table::create("Z_PRINT", dict::engineFields("Z_PRINT")));
        ASSERT_EQ(table::use("Z_PRINT", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        ASSERT_TRUE(w.appendBlank());
        w.fieldPut("TERMINALE", 7);
        w.fieldPut("STAMPANTE", std::string("Aghi"));
        w.fieldPut("FILEMEM", std::string("aghi"));
        w.fieldPut("PORTA", std::string("FILE007.TXT"));
        const std::map<std::string, std::string> codes{{"PEJECT", "CHR(12)"}, {"PNORM1", "'{N}'"},
                                                       {"PNORM0", "'{n}'"},   {"PCOND1", "'{C}'"},
                                                       {"PCOND0", "'{c}'"},   {"PBOLD1", "'{B}'"},
                                                       {"PBOLD0", "'{b}'"}};
        for (const auto& [f, v] : codes) w.fieldPut(f, v);
        w.fieldPut("PPLEN", plen);
        table::closeAll();
    }

    static base::Date day(int d, int m, int y = 2026) { return base::Date::fromYmd(y, m, d); }

    void fixture(const Row& companyOver = {}) {
        Row firm{{"ATTIESE", "Utensileria"},   {"VIA", "Via Roma 1"},           {"COMUNE", "Milano"},
                 {"PROV", "MI"},               {"PIVA", "01234567890"},         {"UFFICI", "Uffici: Via Po 2"},
                 {"ISCRIZ", "Reg.Imprese MI 123"}, {"CCIAA", "MI-123456"},      {"MODSTA", "C"}};
        for (const auto& [k, v] : companyOver) firm[k] = v;
        company(firm);
        makeTable("Q_TABE03", {{{"COD_IVA", "22"}, {"DES_IVA", "Iva 22%"}, {"ALI_IVA", 22}},
                               {{"COD_IVA", "10"}, {"DES_IVA", "Iva 10%"}, {"ALI_IVA", 10}},
                               {{"COD_IVA", "04"}, {"DES_IVA", "Iva 4%"}, {"ALI_IVA", 4}},
                               {{"COD_IVA", "E15"}, {"DES_IVA", "Esente art.15"}, {"ALI_IVA", 0}},
                               {{"COD_IVA", "N1"}, {"DES_IVA", "Non imponibile art.8"}, {"ALI_IVA", 0}},
                               {{"COD_IVA", "20"}, {"DES_IVA", "Iva 20%"}, {"ALI_IVA", 20}}});
        // The terms by month ends: each instalment at the end of the month
        // its days reach.
        makeTable("Q_TABE02", {{{"COD_PAG", "RB2"}, {"DES_PAG", "Ri.Ba. 30/60 gg"}, {"TIPOP", "R"}, {"NRIM", 2},
                                {"GG1", 30}, {"GG2", 60}},
                               {{"COD_PAG", "RIM"}, {"DES_PAG", "Rimessa diretta"}, {"TIPOP", " "}, {"NRIM", 1},
                                {"GG1", 30}},
                               {{"COD_PAG", "RB3"}, {"DES_PAG", "Ri.Ba. 30/60/90 gg"}, {"TIPOP", "R"}, {"NRIM", 3},
                                {"GG1", 30}, {"GG2", 60}, {"GG3", 90}}});
        makeTable("CCPCO", {{{"COD_CCP", "BPM01"}, {"ABI", "05034"}, {"CAB", "01600"},
                             {"IBAN", "IT60X0542811101000000123456"}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "ROSSI"}, {"RAG_SOC", "Rossi Costruzioni Srl"},
                                {"INDIRIZ", "Via Verdi 10"}, {"LOCALIT", "Bergamo"}, {"PROVINC", "BG"},
                                {"COD_FIS", "09876543210"}, {"COD_FIX", "RSSMRA80A01A794X"}, {"COD_IVA", "22"},
                                {"COD_IVA1", "22"}, {"VETTORE", "Corriere Veloce Spa"}},
                               {{"TIPO", "C"}, {"CODICE", "VERDI"}, {"RAG_SOC", "Verdi Mario"},
                                {"INDIRIZ", "Piazza Duomo 3"}, {"LOCALIT", "Como"}, {"PROVINC", "CO"},
                                {"COD_FIS", "11223344556"}, {"COD_IVA", "10"}}});
        makeTable("Q_FATTUR",
                  {header("2026", "000001",
                          {{"DAT_FAT", day(15, 3)}, {"CODICE", "ROSSI"}, {"COD_PAG", "RB2"}, {"COD_AGE", "A01"},
                           {"COD_CCP", "BPM01"}, {"SPESEBA", 2.0}, {"SPESETR", 10.0}, {"ORDINE", "000045"},
                           {"DATAOR", day(1, 3)}, {"TRASPOR", "Vendita"},
                           {"BANAPPO", "Banca Popolare di Bergamo - Fil. Treviglio"},
                           {"ESE1", "Contributo ambientale assolto"}}),
                   // An invoice of the lire years, for the euro layout.
                   header("1999", "000010",
                          {{"DAT_FAT", day(10, 12, 1999)}, {"CODICE", "ROSSI"}, {"COD_PAG", "RB3"}, {"COD_AGE", "A02"},
                           {"SPESEBA", 2000.0}, {"SPESETR", 10000.0}, {"TRASPOR", "Vendita"},
                           {"BANAPPO", "Banca di Bergamo"}}),
                   header("2026", "000003",
                          {{"DAT_FAT", day(20, 3)}, {"CODICE", "VERDI"}, {"COD_PAG", "RIM"}, {"RITEPERC", 20.0},
                           {"TRASPOR", "Vendita"}, {"BANAPPO", "Banca di Como"}})});
        std::vector<Row> rows{
            line("2026", "000001", 1,
                 {{"COD_ART", "VITE-M6-INOX-40MM-XL"}, {"DESCRIZ", "Viti inox M6x40"}, {"UNIMIS", "PZ"},
                  {"QUANTIT", 100}, {"PREZZO", 0.25}, {"COD_IVA", "22"}, {"SCONTO", 10}, {"SCONTO1", 5},
                  {"DESCRI2", "confezione da 100"}}),
            line("2026", "000001", 2,
                 {{"COD_ART", "TRAPANO01"}, {"DESCRIZ", "Trapano a percussione"}, {"UNIMIS", "PZ"}, {"QUANTIT", 2},
                  {"PREZZO", 89.9}, {"COD_IVA", "22"}}),
            line("2026", "000001", 3,
                 {{"COD_ART", "LIBRO01"}, {"DESCRIZ", "Manuale tecnico"}, {"UNIMIS", "PZ"}, {"QUANTIT", 1},
                  {"PREZZO", 15}, {"COD_IVA", "04"}}),
            line("2026", "000001", 4, {{"TIPOREG", "C"}, {"DESCRIZ", "Consegna al cantiere"}}),
            line("2026", "000001", 5,
                 {{"COD_ART", "BOLLO"}, {"DESCRIZ", "Imposta di bollo"}, {"QUANTIT", 1}, {"PREZZO", 2},
                  {"COD_IVA", "E15"}}),
            line("2026", "000001", 6,
                 {{"COD_ART", "SERV01"}, {"DESCRIZ", "Servizio esente"}, {"PREZZO", 50}, {"COD_IVA", "N1"}}),
            line("2026", "000001", 7,
                 {{"COD_ART", "ORD-ROW"}, {"DESCRIZ", "Riga d'ordine non evasa"}, {"UNIMIS", "PZ"},
                  {"PREZZO", 10}, {"ANNOORD", "2026"}, {"COD_IVA", "22"}}),
            line("2026", "000001", 8,
                 {{"COD_ART", "CAVO3X"}, {"DESCRIZ", "Cavo elettrico 3x2.5"}, {"UNIMIS", "MT"}, {"QUANTIT", 12.5},
                  {"PREZZO", 1.2}, {"COD_IVA", "10"}, {"SCONTO1", 5}, {"N_SERIE", "SN-0001/0002"}}),
        };
        for (const Row& r : {line("1999", "000010", 1,
                                  {{"COD_ART", "PANNELLO"}, {"DESCRIZ", "Pannello isolante"}, {"UNIMIS", "MQ"},
                                   {"QUANTIT", 2}, {"PREZZO", 100000}, {"COD_IVA", "20"}, {"SCONTO", 10}}),
                             line("1999", "000010", 2,
                                  {{"COD_ART", "POSA"}, {"DESCRIZ", "Posa in opera"}, {"PREZZO", 1936270}, {"COD_IVA", "20"}}),
                             line("1999", "000010", 3,
                                  {{"COD_ART", "TELO"}, {"DESCRIZ", "Telo protettivo"}, {"UNIMIS", "PZ"}, {"QUANTIT", 1},
                                   {"PREZZO", 50000}, {"COD_IVA", "20"}, {"SCONTO", 10}, {"SCONTO2", 12.5}})})
            rows.push_back(r);
        for (int i = 1; i <= 30; ++i)
            rows.push_back(line("2026", "000003", i + 1,
                                {{"COD_ART", "ART" + base::StrZero(i, 3)}, {"DESCRIZ", "Articolo n. " + base::StrZero(i, 2)},
                                 {"UNIMIS", "PZ"}, {"QUANTIT", 1}, {"PREZZO", 10}, {"COD_IVA", "10"}}));
        makeTable("Q_RIFATT", rows);
        std::vector<Row> links;
        for (int i = 1; i <= 5; ++i)
            links.push_back({{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"NUM_BOL", "00010" + std::to_string(i)},
                             {"DAT_BOL", day(i * 2, 3)}});
        makeTable("Q_FATBOL", links);
        // The accompanying invoice whose due date shares invoice 1's number.
        makeTable("Q_FATACC", {{{"ANNOFAC", "2026"}, {"NUM_FAC", "000001"}, {"TIPO", "C"}, {"DAT_FAC", day(15, 3)},
                                {"CODICE", "ROSSI"}, {"COD_PAG", "RIM"}}});
        makeTable("Q_RIFFAC", {{{"ANNOFAC", "2026"}, {"NUM_FAC", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                                {"DESCRIZ", "Fornitura al cantiere"}, {"QUANTIT", 1}, {"PREZZO", 999.99},
                                {"COD_IVA", "N1"}}});
        makeTable("Q_SCARIG", {due("000001", 1, "FT", day(30, 4), 172.89), due("000001", 2, "FT", day(31, 5), 172.89),
                               due("000001", 1, "FC", day(30, 4), 999.99), due("000003", 1, "FT", day(30, 4), 270),
                               due("000010", 1, "FT", day(31, 1, 2000), 1936270, "1999"),
                               due("000010", 2, "FT", day(29, 2, 2000), 2e9, "1999")});
        settleBooks();
    }

    // Every invoice and accompanying invoice of the folder as its save leaves
    // it: IMPORTO and IVA the totals of its rows (documents::documentAmounts),
    // and its due rows adding up to what it is due: the last of those the
    // fixture gave carries what the others leave (all in equal parts when
    // they leave nothing), or when it has none they are planned as for a new
    // document (documents::planInstalments); a credit note (causal "NC") has
    // none.
    // Run once the documents are written, before the test's own actions.
    void settleBooks() {
        struct Owed {
            std::string year, number;
            base::Date date;
            double due = 0;
            bool credit = false;
            std::string tipo, codice;
            std::vector<documents::Instalment> plan;  // as a new document's schedule plans them
        };
        std::map<std::string, Owed> owed;  // TIPODOC + year + number
        const std::pair<const documents::DocumentProfile*, const char*> kinds[] = {
            {&sales::invoiceProfile(), "FT"}, {&sales::accompanyingProfile(), "FC"}};
        for (const auto& [p, tipodoc] : kinds) {
            table::closeAll();
            ASSERT_EQ(table::use(p->rows), table::OpenResult::Ok) << p->rows;
            table::WorkArea& r = *table::current();
            r.setOrder(1);
            table::select(0);
            ASSERT_EQ(table::use(p->header), table::OpenResult::Ok) << p->header;
            table::WorkArea& h = *table::current();
            std::vector<std::uint32_t> recs;
            for (h.goTop(); !h.eof(); h.skip(1))
                if (!h.deleted()) recs.push_back(h.recNo());
            for (std::uint32_t rec : recs) {
                table::select(p->header);
                h.goTo(rec);
                Owed o;
                o.year = h.fieldGet(p->yearField).text();
                o.number = h.fieldGet(p->numberField).text();
                o.credit = base::Trim(h.fieldGet("COD_VEN").text()) == "NC";
                o.tipo = h.fieldGet("TIPO").text();
                o.codice = h.fieldGet("CODICE").text();
                o.date = h.fieldGet(p->dateField).date();
                const std::string cod_pag = h.fieldGet("COD_PAG").text();
                documents::VatRates rates;
                const documents::TotalsHeader th = documents::readTotalsHeader(h, rates);
                table::select(p->rows);
                r.setScope(base::Value(o.year + o.number), base::Value(o.year + o.number));
                const std::vector<documents::TotalsRow> rows = documents::readTotalsRows(r, rates);
                r.setScope(std::nullopt, std::nullopt);
                const documents::DocumentTotals t = documents::documentAmounts(th, rows);
                table::select(p->header);
                h.goTo(rec);
                ASSERT_TRUE(h.rlock());
                h.fieldPut("IMPORTO", t.importo());
                h.fieldPut("IVA", t.ivaf);
                h.commit();
                h.unlock();
                o.due = base::Round(t.due(), 2);
                // The advance is typed in the document's currency.
                const double typed = h.fieldPos("ANTICIPO") > 0 ? h.fieldGet("ANTICIPO").number() : 0;
                const double advance = base::Round(documents::inEuro(typed, th.cambio), 2);
                o.plan = documents::planInstalments(documents::readPaymentTerms(cod_pag), o.date, o.due, advance);
                owed[tipodoc + o.year + o.number] = o;
            }
        }
        table::closeAll();
        ASSERT_EQ(table::use("Q_SCARIG", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& s = *table::current();
        std::map<std::string, std::map<int, std::uint32_t>> held;  // key -> item -> record
        for (s.goTop(); !s.eof(); s.skip(1))
            if (!s.deleted())
                held[s.fieldGet("TIPODOC").text() + s.fieldGet("ANNOFAT").text() + s.fieldGet("NUM_FAT").text()]
                    [static_cast<int>(s.fieldGet("ITEM").number())] = s.recNo();
        for (const auto& [key, o] : owed) {
            const auto it = held.find(key);
            if (it == held.end()) {
                if (o.credit || o.due == 0) continue;
                double written = 0;
                for (std::size_t i = 0; i < o.plan.size(); ++i) {
                    const documents::Instalment& k = o.plan[i];
                    const double impo = base::Round(i + 1 < o.plan.size() ? k.impo : o.due - written, 2);
                    written += impo;
                    ASSERT_TRUE(s.appendBlank());
                    for (const auto& [f, v] : due(o.number, k.item, key.substr(0, 2), k.scad, impo, o.year))
                        s.fieldPut(f, v);
                    s.fieldPut("TIPOP", k.tipop);
                    s.fieldPut("DAT_FAT", o.date);
                    s.fieldPut("TIPO", o.tipo);
                    s.fieldPut("CODICE", o.codice);
                }
                continue;
            }
            const int n = static_cast<int>(it->second.size());
            double others = 0;
            for (const auto& [item, rec] : it->second)
                if (item != it->second.rbegin()->first) {
                    s.goTo(rec);
                    others += s.fieldGet("IMPO").number();
                }
            const bool even = base::Round(o.due - others, 2) <= 0;
            const double part = base::Round(o.due / n, 2);
            int i = 0;
            for (const auto& [item, rec] : it->second) {
                s.goTo(rec);
                if (o.credit) {
                    s.deleteRecord();
                } else if (++i == n) {
                    s.fieldPut("IMPO", base::Round(o.due - (even ? part * (n - 1) : others), 2));
                } else if (even) {
                    s.fieldPut("IMPO", part);
                }
            }
        }
        table::closeAll();
    }

    // The dialog of the withholding prints `program` over invoices
    // first..last of 2026 (the proposed year kept), the withholding left at
    // 20 when asked (`rate`), form letter `letter`; Esc after a text print.
    void withholdingDialog(const char* program, const std::string& first, const std::string& last,
                           const std::string& letter, bool rate) {
        keys({event::K_ENTER});
        type(first);
        keys({event::K_ENTER});
        type(last);
        keys({event::K_ENTER});
        if (rate) keys({event::K_ENTER});
        type(letter);
        keys({event::K_PGDN});
        if (letter != "H") keys({event::K_ESC});
        ASSERT_TRUE(macro::findFunction(program));
        macro::callFunction(program);
    }

    // Customer BIANCHI in Turin, both its VAT codes at 20%.
    void bianchi(const std::string& name = "Studio Bianchi") {
        appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "BIANCHI"}, {"RAG_SOC", name}, {"INDIRIZ", "Via Po 5"},
                                 {"LOCALIT", "Torino"}, {"PROVINC", "TO"}, {"COD_FIS", "12345678901"},
                                 {"COD_IVA", "20"}, {"COD_IVA1", "20"}}});
    }

    static Row due(const std::string& num, int item, const std::string& kind, base::Date scad, double impo,
                   const std::string& year = "2026") {
        return {{"ANNOFAT", year}, {"NUM_FAT", num}, {"ITEM", item}, {"TIPODOC", kind}, {"SCAD", scad}, {"IMPO", impo}};
    }

    // pr43xe from the menu over the range 2026 from..to in layout `letter`:
    // the keys a clerk types, then the print file.
    std::string printInvoices(const std::string& letter, const std::string& from = "1", const std::string& to = "3",
                              const std::string& year = "") {
        // A year typed fills its field and goes on by itself; Enter keeps the proposed one.
        if (!year.empty()) type(year);
        else keys({event::K_ENTER});
        type(from);
        keys({event::K_ENTER});
        type(to);
        keys({event::K_ENTER});
        type(letter);  // the one-letter field full: on to the Email box
        keys({event::K_PGDN, event::K_ESC});
        EXPECT_TRUE(macro::findFunction("pr43xe_menu"));
        macro::callFunction("pr43xe_menu");
        return file("FILE007.TXT");
    }
};
