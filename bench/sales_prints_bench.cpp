// The invoice prints over a generated data folder of shared tables: 1,000
// invoices of 20 rows (four VAT codes, discounts, two due dates and two
// transport documents each) of 50 customers, and one invoice of 130 rows.
// Figures: the text layout "C" of the whole range into the user's print file,
// the mean of 3 runs; the graphic layout "G" of the long invoice (three
// pages) into a PDF file, the mean of 10 runs; the electronic invoice of 200
// rows (discounts, four VAT codes), built in memory, the mean of 50 runs.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/headless/headless.hpp"
#include "platform/qt/qt_application.hpp"
#include "platform/qt/qt_print.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "sales/prints/fattura_pa.hpp"
#include "sales/prints/graphic_layouts.hpp"
#include "sales/prints/page_engine.hpp"
#include "sales/prints/layouts.hpp"

namespace {

using bench::Clock;
using bench::msSince;

using bench::figure;

constexpr int kInvoices = 1000;
constexpr int kRows = 20;
constexpr int kCustomers = 50;
// Six digits like the results of number(), but above the last of them, 001000, so the text print's
// range leaves this invoice out.
constexpr const char* kLong = "900001";
constexpr int kLongRows = 130;

// Turns a zero-based index into a one-based number: 0 gives 000001 and 999 gives 001000. The fixed
// width makes text order agree with numeric order, which the range in run() relies on.
std::string number(int n) { return base::StrZero(n + 1, 6); }
// The index wraps at kCustomers, so invoices 0, 50, 100 and so on share CLI000, and each customer
// gets 20 of the 1,000 invoices.
std::string customer(int i) { return "CLI" + base::StrZero(i % kCustomers, 3); }

using bench::tag;

// Appends one record of `fields` to the current table.
void add(std::initializer_list<std::pair<const char*, base::Value>> fields) {
    // A table must be open and current, since the pointer is used unchecked. Fields not named in
    // the list keep what appendBlank gave them.
    table::WorkArea& w = *table::current();
    w.appendBlank();
    for (const auto& [f, v] : fields) w.fieldPut(f, v);
}

// Each table goes through the same cycle: opened exclusively, filled, tagged while still open,
// then closed before the next one. The rows are joined by the literal codes, so a code changed in
// one table (RB2, BPM01, the VAT codes) has to be changed in the others too.
void fill() {
    using base::Value;
    // The masters the graphic layout looks up, empty but indexed as the
    // program's first start leaves them.
    for (const char* t : {"Q_AGENTE"}) {
        table::use(t, table::OpenMode::Exclusive);
        tag(t);
        table::closeAll();
    }
    table::use("Q_TABE01", table::OpenMode::Exclusive);
    add({{"COD_DIT", Value("001")}, {"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}});
    tag("Q_TABE01");
    table::closeAll();
    table::use("Q_TABE02", table::OpenMode::Exclusive);
    add({{"COD_PAG", Value("RB2")}, {"DES_PAG", Value("Ri.Ba. 30/60")}, {"TIPOP", Value("R")}, {"NRIM", Value(2)}});
    tag("Q_TABE02");
    table::closeAll();
    table::use("Q_TABE03", table::OpenMode::Exclusive);
    // The codes are padded to three characters and are spelled the same in the customer and
    // invoice rows below.
    for (const auto& [code, rate] : {std::pair{"22 ", 22.0}, std::pair{"10 ", 10.0}, std::pair{"04 ", 4.0},
                                     std::pair{"E15", 0.0}})
        add({{"COD_IVA", Value(code)}, {"DES_IVA", Value(std::string("Iva ") + code)}, {"ALI_IVA", Value(rate)}});
    tag("Q_TABE03");
    table::closeAll();
    table::use("CCPCO", table::OpenMode::Exclusive);
    add({{"COD_CCP", Value("BPM01")}, {"ABI", Value("05034")}, {"CAB", Value("01600")}});
    tag("CCPCO");
    table::closeAll();
    table::use("Q_CLIENT", table::OpenMode::Exclusive);
    for (int i = 0; i < kCustomers; ++i)
        add({{"TIPO", Value("C")}, {"CODICE", Value(customer(i))}, {"RAG_SOC", Value("Cliente " + customer(i))},
             {"LOCALIT", Value("Milano")}, {"COD_IVA", Value("22 ")}, {"COD_IVA1", Value("22 ")}});
    tag("Q_CLIENT");
    table::closeAll();
    table::use("Q_FATTUR", table::OpenMode::Exclusive);
    for (int n = 0; n < kInvoices; ++n)
        add({{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(number(n))}, {"DAT_FAT", Value(base::Date::fromYmd(2026, 3, 1))},
             {"TIPO", Value("C")}, {"CODICE", Value(customer(n))}, {"COD_PAG", Value("RB2")}, {"COD_CCP", Value("BPM01")},
             {"SPESEBA", Value(2.0)}, {"SPESETR", Value(10.0)}, {"TRASPOR", Value("Vendita")}});
    // This invoice has no charges, and the loops for transport documents and due dates further
    // down run over the regular invoices only, so it has none of those either.
    add({{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(kLong)}, {"DAT_FAT", Value(base::Date::fromYmd(2026, 3, 2))},
         {"TIPO", Value("C")}, {"CODICE", Value(customer(0))}, {"COD_PAG", Value("RB2")}, {"COD_CCP", Value("BPM01")}});
    tag("Q_FATTUR");
    table::closeAll();
    table::use("Q_RIFATT", table::OpenMode::Exclusive);
    const char* codes[] = {"22 ", "10 ", "04 ", "E15"};
    // The remainders vary the rows in the same way within each invoice. Row r = 5 has quantity 6,
    // price 8.25, VAT code "10 ", discounts of 10 and 5, and a second description line. Over 20
    // rows each VAT code occurs five times.
    for (int n = 0; n < kInvoices; ++n)
        for (int r = 0; r < kRows; ++r)
            add({{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(number(n))}, {"ITEM", Value(r + 1)},
                 {"TIPOREG", Value("A")}, {"COD_ART", Value("ART" + base::StrZero(r, 5))},
                 {"DESCRIZ", Value("Articolo " + std::to_string(r))}, {"UNIMIS", Value("PZ")},
                 {"QUANTIT", Value(1.0 + r % 7)}, {"PREZZO", Value(3.25 + r)}, {"COD_IVA", Value(codes[r % 4])},
                 {"SCONTO", Value(r % 3 ? 10.0 : 0.0)}, {"SCONTO1", Value(r % 4 ? 5.0 : 0.0)},
                 {"DESCRI2", Value(r % 5 ? "" : "seconda riga")}});
    // The number of rows decides how many pages the graphic layout fills; main() expects exactly
    // three, so a change to kLongRows may need a change there.
    for (int r = 0; r < kLongRows; ++r)
        add({{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(kLong)}, {"ITEM", Value(r + 1)}, {"TIPOREG", Value("A")},
             {"COD_ART", Value("ART" + base::StrZero(r, 5))}, {"DESCRIZ", Value("Articolo " + std::to_string(r))},
             {"QUANTIT", Value(2.0)}, {"PREZZO", Value(4.5)}, {"COD_IVA", Value(codes[r % 4])}});
    tag("Q_RIFATT");
    table::closeAll();
    table::use("Q_FATBOL", table::OpenMode::Exclusive);
    // 2 * n + d gives every document its own number: invoice index 0 has 000000 and 000001, index
    // 999 has 001998 and 001999.
    for (int n = 0; n < kInvoices; ++n)
        for (int d = 0; d < 2; ++d)
            add({{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(number(n))}, {"NUM_BOL", Value(base::StrZero(2 * n + d, 6))},
                 {"DAT_BOL", Value(base::Date::fromYmd(2026, 2, 20))}});
    tag("Q_FATBOL");
    table::closeAll();
    table::use("Q_SCARIG", table::OpenMode::Exclusive);
    // The two due dates are 30 April and 30 May 2026, one for each value of d.
    for (int n = 0; n < kInvoices; ++n)
        for (int d = 0; d < 2; ++d)
            add({{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(number(n))}, {"ITEM", Value(d + 1)}, {"TIPODOC", Value("FT")},
                 {"SCAD", Value(base::Date::fromYmd(2026, 4 + d, 30))}, {"IMPO", Value(150.0)}});
    tag("Q_SCARIG");
    table::closeAll();
}

// One run of the layout in the dialog's text frame, into the user's file.
std::uintmax_t run() {
    print::put("sys_model", "printer");
    print::put("sys_prn", "lpt1");
    print::sel_prn(1);
    // Runs from 000001 to 001000, the regular invoices alone.
    sales::prints::InvoiceRange range{"2026", number(0), number(kInvoices - 1)};
    sales::prints::pr43bxe(range);
    // The job is ejected, switched off and closed before the size is read, so the file is complete
    // by then. Closing the tables as well makes each run open them again, and that cost belongs to
    // the figure.
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    table::closeAll();
    // This form of file_size throws when the file is missing, which ends the benchmark instead of
    // reporting a size.
    return std::filesystem::file_size("FILE001.TXT");
}

// One run of the layout "G" of the long invoice into its PDF file.
std::uintmax_t runGraphic() {
    // First and last number are the same, which narrows the range to the one long invoice.
    sales::prints::InvoiceRange range{"2026", kLong, kLong};
    sales::prints::pr43xxe(range, std::string(sales::prints::kPdfPrinterName), false);
    table::closeAll();
    std::error_code ec;
    // The year and number in the file name are those of the range above; main() counts the pages
    // of the same path.
    return std::filesystem::file_size("PDF/Fattura_2026_900001.pdf", ec);
}

// The mean of `runs` runs of `f` after one that warms the caches, as a
// figure; what the last run wrote.
std::uintmax_t measure(const char* name, int runs, std::uintmax_t (*f)()) {
    // This call is not timed. The timed ones include whatever f does around the print, such as
    // closing tables and reading the file size. runs must be above zero, as the total is divided
    // by it.
    f();
    std::uintmax_t out = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < runs; ++i) out = f();
    figure(name, msSince(t0) / runs, "ms");
    return out;
}

} // namespace

// The electronic invoice of 200 rows.
std::size_t electronicInvoice() {
    sales::prints::PaInvoice inv;
    const sales::prints::PaVatCode codes[] = {
        {"22 ", 22, "Iva 22%", false, {}}, {"10 ", 10, "Iva 10%", false, {}}, {"04 ", 4, "Iva 4%", false, {}},
        {"N1 ", 0, "Esente art.10", true, "N4"}};
    // Line i = 3 has quantity 4, price 15.5, discounts of 10 and 5, and the exempt code N1. Every
    // third line is discounted, 66 in all, and each VAT code is used 50 times. The ampersand in
    // the description has to be escaped in XML, so that work is measured too.
    for (int i = 1; i <= 200; ++i)
        inv.lines.push_back({i, "Articolo di prova & accessori n. " + std::to_string(i), {}, 1.0 + i % 7, 12.5 + i,
                             i % 3 == 0 ? 10.0 : 0.0, i % 3 == 0 ? 5.0 : 0.0, 0, 1, codes[i % 4]});
    sales::prints::PaEntry e;
    e.annofat = "2026";
    e.num_fat = "000001";
    e.IdDocumento = "CONV-1";
    e.DataDocumento = base::Date::fromYmd(2026, 1, 15);
    e.CodiceCIG = "Z1A2B3C4D5";
    e.cond_pagam = "TP02 - PAGAMENTO COMPLETO";
    e.mod_pagam = "MP05 - BONIFICO";
    e.esig_iva = "IMMEDIATA";
    // A fixed amount, not the sum of the lines above.
    e.imp_pagam = e.totfatt = 12345.67;
    e.scad_pagam = base::Date::fromYmd(2026, 4, 30);
    e.pa_num = "00001";
    e.iban = "IT60X0542811101000000123456";
    // An untimed first build. The invoice and its entry data stay the same afterwards, so the loop
    // times only the building of the text, not the filling of the lines.
    std::size_t bytes = sales::prints::fatturaPA(inv, e).size();
    constexpr int kRuns = 50;
    const auto t0 = Clock::now();
    for (int i = 0; i < kRuns; ++i) bytes = sales::prints::fatturaPA(inv, e).size();
    figure("electronic_invoice_xml_200_rows", msSince(t0) / kRuns, "ms");
    return bytes;
}


int main(int argc, char** argv) {
    // Set before the application is built, since Qt picks its platform there; a value already in
    // the environment is kept. The application is also declared before the session, so it is
    // destroyed after it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qtui::Application app(argc, argv);
    bench::Session session("sales_prints_bench");
    if (!session.ok()) return 1;
    headless::Headless& screen = session.screen();
    // Has to precede runGraphic, which prints to the PDF printer name.
    qtui::installPdfWriter();
    macro::setPublic("sys_utnr", "001");
    const auto s0 = Clock::now();
    fill();
    std::fprintf(stderr, "set-up (tables and tags): %.0f ms\n", msSince(s0));

    // The layout runs four times here, once to warm up and three times for the mean; bytes is the
    // size after the last run.
    const std::uintmax_t bytes = measure("invoice_print_C_1000x20_rows", 3, run);
    std::fprintf(stderr, "print file: %ju bytes\n", bytes);
    const std::uintmax_t pdf = measure("invoice_print_G_3_pages_pdf", 10, runGraphic);
    // Counts the pages of the file left by the last graphic run.
    const int pages = bench::pdfPages("PDF/Fattura_2026_900001.pdf");
    std::fprintf(stderr, "pdf file: %ju bytes, %d pages\n", pdf, pages);
    // The argument is evaluated first, so the timing figure is reported before this line is
    // printed.
    std::fprintf(stderr, "electronic invoice: %zu bytes\n", electronicInvoice());
    // Success needs output from both prints, exactly three pages in the PDF, and no message box
    // raised during the session.
    return bytes > 0 && pdf > 0 && pages == 3 && screen.messageBoxes().empty() ? 0 : 1;
}
