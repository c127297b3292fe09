// The cases of the invoice layouts beside the fixture's: company switches
// (no heading, price decimals, measured quantities), a VAT code that the
// table lacks, more rates than a form has boxes for, and runs that print
// nothing.
#include <filesystem>

#include "prints_fixture.hpp"

using namespace printtest;

namespace {

// The lines of a print file (line ends removed; a form feed stays at the end
// of the line it follows, which is line 0 of the next page).
std::vector<std::string> linesOf(const std::string& s) {
    std::vector<std::string> out;
    std::size_t b = 0;
    for (std::size_t e; (e = s.find("\r\n", b)) != std::string::npos; b = e + 2) out.push_back(s.substr(b, e - b));
    out.push_back(s.substr(b));
    return out;
}

} // namespace

TEST_F(InvoicePrintTest, CompanySwitchesOfThePrints) {
    // STAMPSN "N": the heading lines stay, empty; the customer box still
    // begins on line 11. The single form keeps the mark of its invoice box.
    company({{"STAMPSN", "N"}});
    std::vector<std::string> c = linesOf(printInvoices("C", "3", "3"));
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(c[i], "") << i;
    EXPECT_EQ(c[11], "{N}\r" + sp(40) + dashes(36));
    std::vector<std::string> u = linesOf(printInvoices("U", "3", "3"));
    EXPECT_EQ(u[5], "{N}" + sp(36) + "X{n}");
    EXPECT_EQ(u[4], "");

    // No price decimals: the price ends in the decimal mark and the columns
    // after it move two to the left.
    company({{"NDECIM", 0}});
    c = linesOf(printInvoices("C", "1", "1"));
    ExpectedLine row;
    row.at(0, "TRAPANO01    ").at(14, "|").at(15, pad("Trapano a percussione", 34)).at(50, "|").at(51, "PZ").at(54, "|");
    row.at(55, "      2,000").at(67, "|").at(68, "       90,").at(79, "|").at(97, "|").at(99, "       179,80");
    row.at(113, "|").at(114, "22 ").at(117, "|");
    EXPECT_EQ(c[31], row.bytes());

    // Measured quantities: quantity and measure, the price in whole units,
    // no discounts shown.
    company({{"VETRAI", "S"}});
    c = linesOf(printInvoices("C", "1", "1"));
    ExpectedLine measured;
    measured.at(0, "TRAPANO01    ").at(14, "|").at(15, pad("Trapano a percussione", 34)).at(50, "|").at(51, "PZ");
    measured.at(54, "|").at(55, "   2,00").at(62, "   0,00").at(70, "       90").at(82, "       179,80").at(96, "|");
    measured.at(97, "22 ").at(100, "|");
    EXPECT_EQ(c[31], measured.bytes());
    std::vector<std::string> v = linesOf(printInvoices("V", "1", "1"));
    ExpectedLine measuredV;
    measuredV.at(0, pad("TRAPANO01", 20)).at(21, "|").at(22, pad("Trapano a percussione", 34)).at(57, "|").at(58, "PZ");
    measuredV.at(61, "|").at(62, "   2,00").at(69, "   0,00").at(77, "       90").at(88, "       179,800");
    measuredV.at(103, "|").at(104, "22 ").at(107, "|");
    EXPECT_EQ(v[31], measuredV.bytes());
}

TEST_F(InvoicePrintTest, AVatCodeTheTableLacksIsListedAndCountedExempt) {
    appendRows("Q_RIFATT", {line("2026", "000003", 40,
                                 {{"COD_ART", "EXTRA"}, {"DESCRIZ", "Codice sconosciuto"}, {"QUANTIT", 1},
                                  {"PREZZO", 5}, {"COD_IVA", "ZZ"}})});
    settleBooks();
    const std::vector<std::string> c = linesOf(printInvoices("C", "3", "3"));
    // Page 2 of invoice 3: the summary from line 49 of the page.
    const auto page2 = std::find_if(c.begin(), c.end(), [](const std::string& l) { return !l.empty() && l.back() == '\f'; });
    ASSERT_NE(page2, c.end());
    const std::size_t base = static_cast<std::size_t>(page2 - c.begin());
    ExpectedLine known, unknown, exempt;
    known.at(5, "      300,00").at(18, "       30,00").at(35, "10 ").at(39, pad("Iva 10%", 35));
    unknown.at(5, "        5,00").at(18, "        0,00").at(35, "ZZ ").at(39, sp(35));
    EXPECT_EQ(c[base + 51], known.bytes());
    EXPECT_EQ(c[base + 52], unknown.bytes());
    exempt.at(0, " Spese Banca :").at(16, "       0,00").at(29, "Trasporto:").at(41, "        0,00");
    exempt.at(57, "T.Esente :").at(68, "       5,00");
    EXPECT_EQ(c[base + 55], exempt.bytes());
}

TEST_F(InvoicePrintTest, MoreRatesThanTheFormHasBoxesPutTheNotesBelowTheLastRate) {
    appendRows("Q_TABE03", {{{"COD_IVA", "21"}, {"ALI_IVA", 21}}, {{"COD_IVA", "05"}, {"ALI_IVA", 5}}});
    std::vector<Row> rows;
    int item = 1;
    for (const char* code : {"22", "21", "20", "10", "05", "04"})
        rows.push_back(line("2026", "000005", item++, {{"COD_ART", "R" + std::string(code)}, {"QUANTIT", 1},
                                                      {"PREZZO", 100}, {"COD_IVA", code}}));
    appendRows("Q_RIFATT", rows);
    appendRows("Q_FATTUR", {header("2026", "000005", {{"CODICE", "VERDI"}, {"COD_PAG", "RIM"}, {"ESE1", "Nota"}})});
    settleBooks();
    const std::vector<std::string> b = linesOf(printInvoices("B", "5", "5"));
    // Six rate lines from T + 2 (T = 50), the notes on the line after the last.
    const char* rates[] = {"22", "21", "20", "10", "05", "04"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b[52 + i].substr(16, 2), rates[i]) << i;
    EXPECT_EQ(b[58], "{N}" + sp(35) + pad("Nota", 44));
    EXPECT_EQ(b[62].substr(0, 15), "         600,00");
}

TEST_F(InvoicePrintTest, RunsThatPrintNothing) {
    // A first number after the last: nothing sought, no page, an empty file.
    EXPECT_EQ(printInvoices("C", "5", "3"), "");
    // A table the print reads is missing: the user is told and nothing prints.
    table::closeAll();
    std::filesystem::remove(dir_ / "Q_FATBOL.DBF");
    std::filesystem::remove(dir_ / "Q_FATBOL.CDX");
    hl.answer(window::Answer::Ok);
    EXPECT_EQ(printInvoices("C"), "");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_NE(hl.messageBoxes()[0].text.find("Q_FATBOL"), std::string::npos) << hl.messageBoxes()[0].text;
}
