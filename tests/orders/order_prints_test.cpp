// The plain-paper prints of quotes and orders over real tables: the company,
// customers, VAT codes and payment terms of the invoice prints' world, a
// quote, customer orders and a supplier order; the print file of terminal 7
// with visible printer codes, checked byte for byte.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "orders/pr61.hpp"
#include "platform/macro/variables.hpp"
#include "sales/prints/prints_fixture.hpp"
#include "support/temp_dir.hpp"

using namespace printtest;

namespace {

class OrderPrintTest : public InvoicePrintTest {
protected:
    void SetUp() override {
        InvoicePrintTest::SetUp();
        // The quotes' and orders' prints read no invoice: the invoice prints' own are not here.
        for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_FATACC", "Q_RIFFAC", "Q_FATBOL", "Q_SCARIG"}) makeTable(t);
        appendRows("Q_TABE03", {{{"COD_IVA", "05"}, {"DES_IVA", "Iva 5%"}, {"ALI_IVA", 5}},
                                {{"COD_IVA", "19"}, {"DES_IVA", "Iva 19%"}, {"ALI_IVA", 19}},
                                {{"COD_IVA", "21"}, {"DES_IVA", "Iva 21%"}, {"ALI_IVA", 21}}});
        const auto day = [](int d, int m) { return base::Date::fromYmd(2026, m, d); };
        const Row head{{"TIPO", "C"},         {"CODICE", "ROSSI"},         {"RAG_SOC", "Rossi Costruzioni Srl"},
                       {"COD_PAG", "RB2"},    {"OGGETTO1", "Fornitura minuteria"}, {"CONSEGNA", "Entro 30 giorni"},
                       {"GARANZIA", "12 mesi"}, {"PREZZI", "Franco magazzino"}, {"VALIDITA", "60 giorni"}};
        std::vector<Row> quotes;
        for (const char* n : {"000001", "000002", "000003"}) {
            Row q = head;
            q["ANNOPRE"] = "2026";
            q["NUM_PRE"] = n;
            q["DAT_PRE"] = day(2, 3);
            quotes.push_back(q);
        }
        makeTable("Q_PREV", quotes);
        std::vector<Row> qrows;
        for (Row r : documentRows()) {
            r.erase("SCA_ORD");  // quote rows have no due date
            qrows.push_back(keyed(r, "ANNOPRE", "NUM_PRE", "000001"));
        }
        // Priced only through a lump sum without unit or quantity: no totals.
        qrows.push_back(keyed({{"ITEM", 1}, {"DESCRIZ", "Sopralluogo"}, {"PREZZO", 120}, {"COD_IVA", "22"}}, "ANNOPRE",
                              "NUM_PRE", "000002"));
        // Six rates: more lines than the five the frame holds.
        int item = 0;
        for (const char* code : {"22", "21", "20", "19", "10", "05"})
            qrows.push_back(keyed({{"ITEM", ++item}, {"DESCRIZ", "Aliquota " + std::string(code)}, {"UNIMIS", "PZ"},
                                   {"QUANTIT", 1}, {"PREZZO", 100}, {"COD_IVA", code}},
                                  "ANNOPRE", "NUM_PRE", "000003"));
        makeTable("Q_RIPRE", qrows);

        Row order{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"DAT_ORD", day(10, 3)}, {"TIPO", "C"},
                  {"CODICE", "ROSSI"}, {"COD_PAG", "RB2"}, {"BANAPPO", "Banca Popolare di Bergamo"},
                  {"NOTE", "Consegna entro aprile"}, {"TRASPOR", "Vendita"}};
        std::vector<Row> orders{order};
        std::vector<Row> orows;
        for (const Row& r : documentRows()) orows.push_back(open(keyed(r, "ANNOORD", "ORDINE", "000001")));
        // Orders 2 and 3: 27 and 28 one-line rows.
        for (const auto& [number, rows] : {std::pair<const char*, int>{"000002", 27}, {"000003", 28}}) {
            order["ORDINE"] = number;
            orders.push_back(order);
            for (int i = 1; i <= rows; ++i)
                orows.push_back(open(keyed({{"ITEM", i}, {"COD_ART", "ART" + base::StrZero(i, 3)},
                                            {"DESCRIZ", "Articolo"}, {"UNIMIS", "PZ"}, {"QUANTIT", 1}, {"PREZZO", 10},
                                            {"COD_IVA", "10"}},
                                           "ANNOORD", "ORDINE", number)));
        }
        makeTable("Q_ORDINI", orders);
        makeTable("Q_RIORD", orows);

        makeTable("ORDFOR", {{{"ANNOFOR", "2026"}, {"ORDFOR", "000007"}, {"DAT_ORD", day(12, 3)}, {"TIPO", "C"},
                              {"CODICE", "VERDI"}, {"COD_PAG", "RIM"}, {"BANAPPO", "Banca di Como"},
                              {"TRASPOR", "Acquisto"}, {"NOTE", "Franco nostro magazzino"}}});
        std::vector<Row> frows;
        for (const Row& r : documentRows()) frows.push_back(open(keyed(r, "ANNOFOR", "ORDFOR", "000007")));
        makeTable("ORDRIG", frows);
        table::closeAll();
    }

    // The rows of the fixture's documents: a cascade of discounts, a second
    // discount without the first, a lump sum without quantity, a comment,
    // stamp duty, an exempt row, and a rate (22) of no fixed list.
    static std::vector<Row> documentRows() {
        const base::Date due = base::Date::fromYmd(2026, 4, 30);
        return {{{"ITEM", 1}, {"COD_ART", "VITE-M6-INOX-40MM-XL"}, {"DESCRIZ", "Viti inox M6x40"}, {"UNIMIS", "PZ"},
                 {"QUANTIT", 2}, {"PREZZO", 50}, {"SCONTO", 10}, {"SCONTO1", 5}, {"COD_IVA", "22"},
                 {"SCA_ORD", due}, {"DESCRI2", "confezione da 100"}},
                {{"ITEM", 2}, {"COD_ART", "CAVO3X"}, {"DESCRIZ", "Cavo elettrico"}, {"UNIMIS", "MT"},
                 {"QUANTIT", 10}, {"PREZZO", 1.5}, {"SCONTO1", 5}, {"COD_IVA", "20"}},
                {{"ITEM", 3}, {"COD_ART", "SOPRAL"}, {"DESCRIZ", "Sopralluogo"}, {"PREZZO", 120}, {"COD_IVA", "10"}},
                {{"ITEM", 4}, {"TIPOREG", "C"}, {"DESCRIZ", "Consegna al cantiere"}},
                {{"ITEM", 5}, {"COD_ART", "BOLLO"}, {"DESCRIZ", "Imposta di bollo"}, {"QUANTIT", 1}, {"PREZZO", 2},
                 {"COD_IVA", "E15"}},
                {{"ITEM", 6}, {"COD_ART", "SERV01"}, {"DESCRIZ", "Servizio esente"}, {"QUANTIT", 3}, {"PREZZO", 20},
                 {"COD_IVA", "N1"}, {"DES_AGG", "art. 8 c.1"}}};
    }
    static Row keyed(Row r, const char* yearField, const char* numberField, const std::string& number) {
        r[yearField] = "2026";
        r[numberField] = number;
        if (!r.count("TIPOREG")) r["TIPOREG"] = "A";
        return r;
    }
    // An order row nothing of which was delivered yet: all of its quantity left.
    static Row open(Row r) {
        if (r.at("TIPOREG").text() == "A") r["QTAORD"] = r.count("QUANTIT") ? r.at("QUANTIT") : base::Value(0.0);
        return r;
    }

    void decimals(int n) {
        Row firm{{"ATTIESE", "Utensileria"},       {"VIA", "Via Roma 1"},   {"COMUNE", "Milano"},
                 {"PROV", "MI"},                   {"PIVA", "01234567890"}, {"UFFICI", "Uffici: Via Po 2"},
                 {"ISCRIZ", "Reg.Imprese MI 123"}, {"CCIAA", "MI-123456"},  {"NDECIM", n}};
        company(firm);
        table::closeAll();
    }

    // pr62 from the menu: quote `number` of the proposed year, plain paper,
    // as `kind` (Enter keeps "PREVENTIVO"), then Esc.
    std::string printQuote(const std::string& number, const std::string& kind = "") {
        keys({event::K_ENTER});
        type(number);
        keys({event::K_ENTER});
        type("C");
        if (!kind.empty()) type(kind);
        keys({event::K_PGDN, event::K_ESC});
        EXPECT_TRUE(macro::callFunction("pr62").logical());
        EXPECT_EQ(hl.scripted(), 0u);
        return file("FILE007.TXT");
    }
    // pr64 or pr95: order `number`, on plain paper ("C", the print file
    // returned) or in the graphic form ("G"), heading as `heading`.
    std::string printOrder(const char* program, const std::string& number, const std::string& heading = "S",
                           const char* form = "C") {
        keys({event::K_ENTER});
        type(number);
        keys({event::K_ENTER});
        type(form);
        type(heading);
        keys({event::K_PGDN, event::K_ESC});
        macro::callFunction(program);
        EXPECT_EQ(hl.scripted(), 0u);
        return file("FILE007.TXT");
    }

    void expectFile(const std::string& actual, const std::string& name) {
        if (const char* dump = std::getenv("QUIVO_PRINT_DUMP")) testsupport::writeFile(std::filesystem::path(dump) / name, actual);
        expectPrint(actual, testsupport::readFile(testsupport::sourceDir() / "tests/orders/expected" / name));
    }
};

// Every primitive of a recorded job, page by page, one a line: its kind, its
// points (tenths of a millimetre from the lower-left corner), a box's fill,
// a text's font, height and alignment, and the text between bars.
std::string drawnPages(const headless::PrintedJob& job) {
    static const char* const kOps[] = {"line", "polyline", "box", "arc", "path", "text", "caption", "bitmap"};
    const auto n = [](double v) { return base::Alltrim(base::Str(v, 10, 1)); };
    std::ostringstream out;
    for (std::size_t p = 0; p < job.pages.size(); ++p) {
        out << "page " << p + 1 << "\n";
        for (const headless::DrawCall& c : job.pages[p]) {
            out << kOps[static_cast<int>(c.op)];
            for (const window::Point& at : c.points) out << " " << n(at.x) << "," << n(at.y);
            if (c.op == headless::Op::Box) out << (c.fill == window::FillMode::Outline ? " outline" : " filled");
            if (c.op == headless::Op::Bitmap) out << " " << n(c.rect.x) << "," << n(c.rect.y) << " " << n(c.rect.w) << "x" << n(c.rect.h);
            if (c.op == headless::Op::Text) {
                const char align = c.attrs.halign == window::HAlign::Left ? 'L' : c.attrs.halign == window::HAlign::Center ? 'C' : 'R';
                out << " " << c.attrs.font.family << " " << n(c.attrs.font.height) << " " << align << " |" << c.text << "|";
            }
            out << "\n";
        }
    }
    return out.str();
}

// The lines of a print (line ends and form feeds kept apart).
std::vector<std::string> linesOf(const std::string& s) {
    std::vector<std::string> out{""};
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "\r\n") == 0) {
            out.emplace_back();
            ++i;
        } else {
            out.back() += s[i];
        }
    }
    return out;
}
// The pages of a print.
std::vector<std::vector<std::string>> pagesOf(const std::string& s) {
    std::vector<std::vector<std::string>> pages;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find('\f', from)) != std::string::npos; from = at + 1)
        pages.push_back(linesOf(s.substr(from, at - from)));
    return pages;
}

} // namespace

// The quote on plain paper: heading with the document lines, rows with
// their amounts, the rate table of the codes used (22 included), the total.
TEST_F(OrderPrintTest, QuotePrintsByteForByte) {
    expectFile(printQuote("1"), "quote.txt");
    expectFile(printQuote("1", "PROFORMA"), "proforma.txt");
}

// The row line's columns after the price move right with its decimals:
// the price, the discounts, the amount and the VAT code.
TEST_F(OrderPrintTest, QuoteRowFollowsThePriceDecimals) {
    const struct {
        int d;
        const char* price;
    } cases[] = {{0, "       50,"}, {1, "       50,0"}, {2, "       50,00"}, {3, "       50,000"}, {4, "       50,0000"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.d);
        decimals(k.d);
        const std::vector<std::string> lines = linesOf(printQuote("1"));
        ASSERT_GT(lines.size(), 27u);
        ExpectedLine row;
        row.at(0, "VITE-M6-INOX-").at(14, pad("Viti inox M6x40", 34)).at(50, "PZ").at(54, "      2,000");
        row.at(65, k.price).at(78 + k.d, "10,00").at(83 + k.d, "+ 5,00").at(98 + k.d, "        85,50").at(116 + k.d, "22 ");
        EXPECT_EQ(lines[27], row.bytes());
        ExpectedLine lump;
        lump.at(0, "SOPRAL").at(14, pad("Sopralluogo", 34)).at(50, "  ");
        lump.at(65, std::string("      120,") + std::string(static_cast<std::size_t>(k.d), '0'))
            .at(98 + k.d, "       120,00").at(116 + k.d, "10 ");
        EXPECT_EQ(lines[30], lump.bytes());
    }
}

// No row with a unit or a quantity: no rate table and no total. More rate
// codes than the five lines of the frame: the total below the last one.
TEST_F(OrderPrintTest, QuoteTotalsFollowTheRows) {
    const std::vector<std::string> bare = linesOf(printQuote("2"));
    EXPECT_EQ(std::count_if(bare.begin(), bare.end(), [](const std::string& l) { return l.find("Imponibile") != std::string::npos; }), 0);
    EXPECT_EQ(bare.back().substr(0, 80), dashes(80));
    const std::vector<std::string> six = linesOf(printQuote("3"));
    ASSERT_GE(six.size(), 62u);
    EXPECT_EQ(six[54], "     Imponibile  C.iva        Imposta");
    for (int i = 0; i < 6; ++i) EXPECT_NE(six[55 + i].find(std::vector<std::string>{"22", "21", "20", "19", "10", "05"}[i]), std::string::npos);
    EXPECT_EQ(six[61], sp(45) + "Totale Preventivo : " + sp(7) + "697,00" + N + "\f");
}

// The customer order and the supplier order on plain paper.
TEST_F(OrderPrintTest, OrdersPrintByteForByte) {
    expectFile(printOrder("pr64", "1"), "order.txt");
    expectFile(printOrder("pr95", "7", "N"), "supplier_order.txt");
}

// The supplier order on a Windows printer, every primitive of its page as
// drawn: the heading the clerk asks for in the dialog over the firm's "N",
// the ABI, CAB and CIN of the firm's bank account the supplier's record
// names (not the supplier's own codes), the totals box 72 columns left of
// the right edge with its lower rule and total band from row N + 48.
TEST_F(OrderPrintTest, TheGraphicSupplierOrderIsDrawnByteForByte) {
    company({{"ATTIESE", "Utensileria"}, {"VIA", "Via Roma 1"}, {"COMUNE", "Milano"}, {"PROV", "MI"},
             {"PIVA", "01234567890"}, {"UFFICI", "Uffici: Via Po 2"}, {"ISCRIZ", "Reg.Imprese MI 123"},
             {"CCIAA", "MI-123456"}, {"NDECIM", 2}, {"STAMPSN", "N"}, {"STLOGO", " "}});
    makeTable("CCPCO", {{{"COD_CCP", "BPM01"}, {"ABI", "05034"}, {"CAB", "01600"}, {"CIN", "X"}}});
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "VERDI"}, {"RAG_SOC", "Verdi Mario"},
                            {"INDIRIZ", "Piazza Duomo 3"}, {"LOCALIT", "Como"}, {"PROVINC", "CO"},
                            {"COD_FIS", "11223344556"}, {"COD_CCP", "BPM01"}, {"ABI", "99999"}, {"CAB", "88888"},
                            {"CIN", "Z"}, {"DESTINA", "Magazzino Verdi"}, {"DESINDI", "Via Lecco 4"},
                            {"DESLOCA", "Cantu'"}, {"DESPROV", "CO"}}});
    table::closeAll();
    hl.prints().addPrinter("Laser", prn::a4Sheet(prn::Orientation::Portrait));
    hl.answerPrinter(window::PrinterChoice{"Laser", 1});
    printOrder("pr95", "7", "S", "G");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    EXPECT_EQ(job.title, "Ord_Fornitore 2026_000007");
    ASSERT_EQ(job.pages.size(), 1u);
    const std::string drawn = drawnPages(job);
    if (const char* dump = std::getenv("QUIVO_PRINT_DUMP"))
        testsupport::writeFile(std::filesystem::path(dump) / "supplier_order_graphic.txt", drawn);
    EXPECT_EQ(drawn, testsupport::readFile(testsupport::sourceDir() / "tests/orders/expected/supplier_order_graphic.txt"));
}

// Rows from line 22 to 48 fill page 1: with 27 rows the footer goes to a
// page of its own; the 28th row is the first of page 2, numbered 02.
TEST_F(OrderPrintTest, OrderPageBreaks) {
    const auto rowsOn = [](const std::vector<std::string>& page) {
        return std::count_if(page.begin(), page.end(), [](const std::string& l) { return l.rfind("ART0", 0) == 0; });
    };
    const std::vector<std::vector<std::string>> full = pagesOf(printOrder("pr64", "2"));
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(rowsOn(full[0]), 27);
    EXPECT_EQ(full[0][48].substr(0, 6), "ART027");
    EXPECT_EQ(rowsOn(full[1]), 0);
    EXPECT_NE(full[1][17].find("PAG.02"), std::string::npos);
    EXPECT_EQ(full[1][47], dashes(80));
    const std::vector<std::vector<std::string>> more = pagesOf(printOrder("pr64", "3"));
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(rowsOn(more[0]), 27);
    EXPECT_EQ(rowsOn(more[1]), 1);
    EXPECT_EQ(more[1][22].substr(0, 6), "ART028");
    EXPECT_EQ(more[1][47], dashes(80));
}

// A missing order: told, and nothing printed.
TEST_F(OrderPrintTest, MissingOrderIsTold) {
    answerOk();
    EXPECT_EQ(printOrder("pr64", "99"), "");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Ordine non trovato");
}

// F9 on the quote entry's key form runs the print dialog, which proposes
// the last quote and leaves its year and number in the entry's variables.
TEST_F(OrderPrintTest, PrintKeyOfTheQuoteEntry) {
    keys({event::K_F9});
    probe([] {
        EXPECT_EQ(macro::variable("num_pre").text(), "000003");
        EXPECT_EQ(macro::variable("annopre").text(), "2026");
    });
    keys({event::K_ENTER, event::K_ENTER});  // the proposal kept: 2026 000003
    type("C");
    keys({event::K_PGDN, event::K_ESC});
    keys({event::K_ESC});
    EXPECT_TRUE(orders::pr61());
    EXPECT_EQ(hl.scripted(), 0u);
    const std::vector<std::string> lines = linesOf(file("FILE007.TXT"));
    ASSERT_GT(lines.size(), 15u);
    EXPECT_EQ(lines[15], "Preventivo Numero : 000003  Del : 02-03-2026");
}
