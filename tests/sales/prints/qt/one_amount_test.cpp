// One invoice, one set of amounts: a fixture of invoices (their rows stored
// among each other's) covering a foreign currency, a contribution with and
// without a withholding, stamps, discounts 0/x/y, exempt and not-subject rows,
// charges of a customer without VAT codes, a credit note, a return row, an
// invoice made from transport documents, a rate outside the posting's
// classes, a row brought from an order without quantity (quantity 1 in
// every place) and an invoice made of a till receipt whose takings no
// taxable and VAT by code rebuild (it states them). Each invoice is left as
// the invoice screen leaves it (journal entry, then schedule and stored
// totals; a credit note through the batch
// path), then its amounts are read from every place that holds them: the
// screen's strip, the stored fields, the schedule, the text print, the PDF of
// a graphic print (read back by poppler), the journal entry, the VAT columns
// the VAT register prints from (the entry balances and states the document's
// taxable and VAT), and the electronic invoice, whose every line,
// summary and total is added up again and whose file is validated.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "documents/schedule.hpp"
#include "documents/totals.hpp"
#include "pdf_pages.hpp"
#include "platform/devices/xml_writer.hpp"
#include "platform/print/print_service.hpp"
#include "platform/qt/qt_print.hpp"
#include "accounting/invoice_journal.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/prints/fattura_pa.hpp"
#include "sales/prints/graphic_layouts.hpp"
#include "documents/graphic_page.hpp"
#include "sales/prints/pa_fixture.hpp"
#include "sales/prints/prints_fixture.hpp"
#include "support/required_tool.hpp"

namespace {

namespace fs = std::filesystem;

// A number as the prints write it: "1.234,56" (Italian) or "1234.56" (XML).
double number(std::string s, bool italian) {
    std::string plain;
    for (char c : s) {
        if (italian && c == '.') continue;
        plain += italian && c == ',' ? '.' : c;
    }
    double v = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), v);
    return v;
}

// The first amount after `label` on its line of `text` (NAN when none).
double amountAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return NAN;
    const std::size_t end = text.find('\n', at);
    const std::string rest = text.substr(at + label.size(), end == std::string::npos ? std::string::npos : end - at - label.size());
    // The first run of digits, points and a comma with two decimals after it.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) continue;
        std::size_t j = i;
        while (j < rest.size() && (std::isdigit(static_cast<unsigned char>(rest[j])) || rest[j] == '.')) ++j;
        if (j + 2 < rest.size() && rest[j] == ',' && std::isdigit(static_cast<unsigned char>(rest[j + 1])) &&
            std::isdigit(static_cast<unsigned char>(rest[j + 2]))) {
            const bool negative = i > 0 && rest[i - 1] == '-';
            return (negative ? -1 : 1) * number(rest.substr(i, j + 3 - i), true);
        }
        i = j;
    }
    return NAN;
}

// The texts of every `tag` element of `xml`, in order.
std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> out;
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const std::size_t from = at + open.size();
        out.push_back(xml.substr(from, xml.find(close, from) - from));
    }
    return out;
}
double sum(const std::vector<std::string>& texts) {
    double s = 0;
    for (const std::string& t : texts) s += number(t, false);
    return s;
}
double cents(double v) { return std::round(v * 100) / 100; }

// The published schema with the nature sub-codes the exchange system takes
// today added to its list of natures, beside a copy of the signature schema
// it imports: both in `dir`. "" when the published one is not there.
std::string schemaOfToday(const fs::path& dir) {
    const std::string published = printtest::paSchema();
    if (published.empty()) return {};
    std::string xsd = testsupport::readFile(published);
    const std::string last = "<xs:enumeration value=\"N7\" />";
    const std::size_t at = xsd.find(last);
    if (at == std::string::npos) return {};
    std::string more;
    for (const char* n : {"N2.1", "N2.2", "N3.1", "N3.2", "N3.3", "N3.4", "N3.5", "N3.6", "N6.1", "N6.2", "N6.3",
                          "N6.4", "N6.5", "N6.6", "N6.7", "N6.8", "N6.9"})
        more += std::string("<xs:enumeration value=\"") + n + "\" />";
    xsd.insert(at + last.size(), more);
    const fs::path out = dir / "today.xsd";
    testsupport::writeFile(out, xsd);
    fs::copy_file(fs::path(published).parent_path() / "xmldsig-core-schema.xsd", dir / "xmldsig-core-schema.xsd",
                  fs::copy_options::overwrite_existing);
    return out.string();
}

struct Invoice {
    const char* number;
    const char* what;
    bool creditNote = false;
    double takings = 0;  // made of a till receipt: what the till took
};

const std::vector<Invoice> kInvoices{
    {"000001", "foreign currency, charges at the customer's codes"},
    {"000002", "contribution and withholding"},
    {"000003", "contribution without withholding, a stamp"},
    {"000004", "discounts 0/x/y and x/y/z, exempt, not subject, stamp, transport"},
    {"000005", "a credit note", true},
    {"000006", "a return row"},
    {"000007", "from transport documents: rows without account, charges of a customer without codes"},
    {"000008", "a rate outside the posting's classes, an order row without quantity (counted as 1)"},
    // 2.58 at 22 %: no taxable reaches it (2.11 -> 2.57, 2.12 -> 2.59).
    {"000009", "made of a till receipt that took 2.58 at 22 % and 1.14 at 10 %", false, 3.72},
};

} // namespace

class OneAmountTest : public ElectronicInvoiceTest {
protected:
    void SetUp() override {
        ElectronicInvoiceTest::SetUp();
        qtui::installPdfWriter();
        makeTable("Q_TABE03", {{{"COD_IVA", "22"}, {"DES_IVA", "Iva 22%"}, {"ALI_IVA", 22}},
                               {{"COD_IVA", "10"}, {"DES_IVA", "Iva 10%"}, {"ALI_IVA", 10}},
                               {{"COD_IVA", "07"}, {"DES_IVA", "Iva 7%"}, {"ALI_IVA", 7}},
                               {{"COD_IVA", "E15"}, {"DES_IVA", "Escluso art.15"}, {"ALI_IVA", 0}},
                               {{"COD_IVA", "ES"}, {"DES_IVA", "Esente art.10"}, {"ALI_IVA", 0}, {"ESENTE", "S"}},
                               {{"COD_IVA", "NS"}, {"DES_IVA", "Fuori campo art.2"}, {"ALI_IVA", 0}}});
        makeTable("Q_TABE02", {{{"COD_PAG", "RB2"}, {"DES_PAG", "Ri.Ba. 30/60 gg"}, {"TIPOP", "R"}, {"NRIM", 2},
                                {"GG1", 30}, {"GG2", 60}, {"PART", "D"}},
                               {{"COD_PAG", "RIM"}, {"DES_PAG", "Rimessa diretta"}, {"TIPOP", " "}, {"NRIM", 1}}});
        appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "NOCODE"}, {"RAG_SOC", "Neri Snc"}, {"INDIRIZ", "Via Po 1"},
                                 {"LOCALIT", "10100 Torino"}, {"PROVINC", "TO"}, {"COD_FIS", "11122233344"}}});
        makeTable("VALUTE", {{{"COD_VAL", "USD"}, {"CAMBIO", 1.1}}});
        makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"DES_CAU", "FATTURA VENDITA"}, {"CODICE", "IVAVEN"}}});
        // The sales causals with the revenue account that rows without one take.
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"RITESN", "N"}, {"COD_CAU", "01"},
                                {"CODICE", "RIC00"}},
                               {{"COD_VEN", "NC"}, {"DES_VEN", "Nota di credito"}, {"RITESN", "N"}, {"COD_CAU", "01"},
                                {"CODICE", "RIC00"}},
                               {{"COD_VEN", "RA"}, {"DES_VEN", "Prestazione"}, {"RITESN", "S"}, {"COD_CAU", "01"},
                                {"CODICE", "RIC00"}}});
        for (const char* t : {"Q_IVA", "Q_MOVIVA", "Q_SCARIG", "Q_FATBOL", "Q_AGENTE", "Q_FATACC", "Q_RIFFAC"}) makeTable(t);

        const auto at = [](int d) { return day(d, 6); };
        makeTable("Q_FATTUR",
                  {header("2026", "000001", {{"DAT_FAT", at(1)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"},
                                             {"COD_PAG", "RB2"}, {"COD_VAL", "USD"}, {"SPESEBA", 2.0},
                                             {"SPESETR", 10.0}, {"CODICESB", "SPBANCA"}, {"CODICEST", "SPTRASP"}}),
                   header("2026", "000002", {{"DAT_FAT", at(2)}, {"CODICE", "VERDI"}, {"COD_VEN", "RA"},
                                             {"COD_PAG", "RIM"}, {"RITEPERC", 20.0}, {"CONTRPERC", 4.0}}),
                   header("2026", "000003", {{"DAT_FAT", at(3)}, {"CODICE", "VERDI"}, {"COD_VEN", "VE"},
                                             {"COD_PAG", "RIM"}, {"CONTRPERC", 4.0}}),
                   header("2026", "000004", {{"DAT_FAT", at(4)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"},
                                             {"COD_PAG", "RB2"}, {"SPESETR", 5.0}, {"CODICEST", "SPTRASP"}}),
                   header("2026", "000005", {{"DAT_FAT", at(5)}, {"CODICE", "ROSSI"}, {"COD_VEN", "NC"},
                                             {"COD_PAG", "RIM"}}),
                   header("2026", "000006", {{"DAT_FAT", at(6)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"},
                                             {"COD_PAG", "RIM"}}),
                   header("2026", "000007", {{"DAT_FAT", at(7)}, {"CODICE", "NOCODE"}, {"COD_VEN", "VE"},
                                             {"COD_PAG", "RB2"}, {"SPESEBA", 1.5}, {"SPESETR", 7.5},
                                             {"CODICESB", "SPBANCA"}, {"CODICEST", "SPTRASP"}}),
                   header("2026", "000008", {{"DAT_FAT", at(8)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"},
                                             {"COD_PAG", "RIM"}}),
                   header("2026", "000009", {{"DAT_FAT", at(9)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"},
                                             {"COD_PAG", "RIM"}, {"ORD_OP", documents::kFromTillReceipt},
                                             {"SPESEBO", 3.72}})});
        const auto sale = [](const char* d, double q, double p, const char* code, Row more = {}) {
            Row r{{"TIPOREG", "A"}, {"DESCRIZ", d}, {"QUANTIT", q}, {"PREZZO", p}, {"COD_IVA", code},
                  {"TIPOC", "P"}, {"CODICEC", "RIC01"}, {"COD_CAU", "01"}};
            for (const auto& [k, v] : more) r[k] = v;
            return r;
        };
        // As the invoicing of transport documents leaves them: no posting fields.
        const auto copied = [](const char* d, double q, double p, const char* code) {
            return Row{{"TIPOREG", "A"}, {"DESCRIZ", d}, {"QUANTIT", q}, {"PREZZO", p}, {"COD_IVA", code}};
        };
        const std::vector<std::pair<const char*, std::vector<Row>>> rows{
            {"000001", {sale("Pompa", 3, 33.33, "22", {{"CAMBIO", 1.1}}), sale("Guarnizione", 1, 19.99, "10", {{"CAMBIO", 1.1}})}},
            {"000002", {sale("Progetto", 0, 1000, "22"), sale("Direzione lavori", 1, 250, "22", {{"SCONTO", 10}})}},
            {"000003", {sale("Consulenza", 1, 1000, "22"), sale("Imposta di bollo", 1, 2, "E15")}},
            {"000004", {sale("Viti", 10, 12.5, "22", {{"SCONTO1", 10}, {"SCONTO2", 5}}),
                        sale("Dadi", 2, 45.5, "22", {{"SCONTO", 10}, {"SCONTO1", 5}, {"SCONTO2", 2}}),
                        sale("Corso", 1, 400, "ES"), sale("Rimborso", 1, 80, "NS"), sale("Bollo", 1, 2, "E15")}},
            {"000005", {sale("Reso merce", 2, 50, "22")}},
            {"000006", {sale("Lampade", 5, 20, "22"), sale("Lampade rese", -2, 20, "22")}},
            {"000007", {{{"TIPOREG", "C"}, {"DESCRIZ", "DDT N.000004 Del 01-06-2026"}},
                        copied("Cavi", 4, 12.5, "10"), copied("Prese", 2, 30, "22")}},
            {"000008", {sale("Servizio", 1, 100, "07"), sale("Materiale", 1, 50, "22"),
                        sale("Da ordine", 0, 12.5, "22", {{"ANNOORD", "2026"}, {"ORDINE", "000001"}})}},
            // As the conversion of a till receipt writes them: net prices to 4 decimals.
            {"000009", {sale("Pane", 1, 2.1148, "22"), sale("Latte", 1, 1.0364, "10")}},
        };
        // Stored as real use leaves them: the invoices' rows among each other's.
        std::vector<Row> interleaved;
        for (std::size_t i = 0; i < 5; ++i)
            for (const auto& [number, its] : rows)
                if (i < its.size()) interleaved.push_back(line("2026", number, static_cast<int>(i + 1), its[i]));
        makeTable("Q_RIFATT", interleaved);
        makeTable("Q_FATBOL", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000007"}, {"NUM_BOL", "000004"}, {"DAT_BOL", at(1)}}});
    }
    void TearDown() override {
        prn::setPdfWriterFactory({});
        ElectronicInvoiceTest::TearDown();
    }

    // What leaving the invoice on the screen does with its amounts: the strip,
    // the journal entry, then the schedule with the stored totals (a credit
    // note, which the screen does not schedule, has its totals stored alone
    // and is posted as the batch posting does). Returns the strip's totals.
    documents::DocumentTotals leave(const Invoice& inv) {
        const base::Value key("2026" + std::string(inv.number));
        documents::DocumentContext ctx = invoice("2026", inv.number);
        EXPECT_TRUE(ui::GSelect("Q_RIFATT"));
        table::current()->setOrder(1);
        table::current()->setScope(key, key);
        table::current()->goTop();
        EXPECT_TRUE(ui::GSelect("Q_FATTUR"));
        table::WorkArea& h = *table::current();
        h.setOrder(1);
        EXPECT_TRUE(h.seek(key, false));
        EXPECT_TRUE(h.rlock());
        ctx.cambio = documents::currencyRate(h.fieldGet("COD_VAL").text());
        const documents::DocumentTotals t = documents::screenTotals(sales::invoiceProfile(), ctx, true);
        if (inv.creditNote) {
            documents::storeDocumentAmounts(sales::invoiceProfile(), sales::invoiceSchedule(), "2026", inv.number);
            accounting::pr41_pp2(ctx, nullptr, {std::nullopt, true});
        } else {
            accounting::pr41_pp2(ctx);
            ui::GSelect("Q_FATTUR");
            sales::pr41_sca(ctx);
        }
        table::closeAll();
        return t;
    }

    Row stored(const std::string& number) {
        for (const Row& r : rowsOf("Q_FATTUR", {"NUM_FAT", "IMPORTO", "IVA"}))
            if (r.at("NUM_FAT").text() == number) return r;
        return {};
    }
    double scheduled(const std::string& number) {
        double s = 0;
        for (const Row& r : rowsOf("Q_SCARIG", {"NUM_FAT", "TIPODOC", "IMPO"}))
            if (r.at("NUM_FAT").text() == number && r.at("TIPODOC").text() == "FT") s += r.at("IMPO").number();
        return s;
    }
    // The rows of the invoice's own journal entry.
    std::vector<Row> entry(const std::string& number) {
        std::string id;
        for (const Row& r : rowsOf("Q_IVA", {"ANN_IVA", "NUM_IVA", "NDOCUME", "ITEMSCAD"}))
            if (r.at("NDOCUME").text() == number && r.at("ITEMSCAD").number() == 0)
                id = r.at("ANN_IVA").text() + r.at("NUM_IVA").text();
        std::vector<Row> out;
        for (const Row& r : rowsOf("Q_MOVIVA", {"ANN_IVA", "NUM_IVA", "TIPO", "SEGNO", "IMPORTO", "IMPOSTA", "ALIQUOT"}))
            if (!id.empty() && r.at("ANN_IVA").text() + r.at("NUM_IVA").text() == id) out.push_back(r);
        return out;
    }
};

TEST_F(OneAmountTest, EveryPlaceStatesTheSameAmountsToTheCent) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    std::map<std::string, documents::DocumentTotals> screen;
    for (const Invoice& inv : kInvoices) screen[inv.number] = leave(inv);

    // The text print of the range, one page an invoice; the graphic print
    // of the range into one PDF, one page an invoice.
    const std::string text = printInvoices("C", "1", "9");
    std::vector<std::string> textPages(1);
    for (char ch : text) {
        if (ch == '\f') textPages.emplace_back();
        else textPages.back() += ch;
    }
    table::closeAll();
    documents::page::InvoiceRange range{"2026", "000001", "000009"};
    ASSERT_TRUE(sales::prints::pr43xxe(range, std::string(documents::page::kPdfPrinterName), false));
    table::closeAll();
    const fs::path pdf = dir_ / "PDF" / "Fatture_2026_000001-000009.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_EQ(pdftest::pages(pdf), static_cast<int>(kInvoices.size()));
    const std::string schema = schemaOfToday(dir_.path());

    for (std::size_t i = 0; i < kInvoices.size(); ++i) {
        const Invoice& inv = kInvoices[i];
        SCOPED_TRACE(std::string(inv.number) + ": " + inv.what);
        const documents::DocumentTotals& t = screen[inv.number];
        const double total = cents(t.grandTotal()), due = cents(t.due());
        struct Cell {
            std::string place;
            double value, want;
        };
        std::vector<Cell> cells;
        const auto cell = [&](const std::string& place, double value, double want) {
            cells.push_back({place, value, want});
        };

        const Row h = stored(inv.number);
        cell("stored IMPORTO + IVA", h.at("IMPORTO").number() + h.at("IVA").number(), total);
        cell("stored IMPORTO", h.at("IMPORTO").number(), cents(t.importo()));
        if (!inv.creditNote) cell("schedule", scheduled(inv.number), due);
        if (inv.takings != 0) cell("till takings", total, inv.takings);

        ASSERT_LT(i, textPages.size());
        cell("text print total", amountAfter(textPages[i], "T.Fattura:"), total);
        cell("text print due", amountAfter(textPages[i], "T.Pagare:"), due);
        const std::string graphic = pdftest::pageText(pdf, static_cast<int>(i + 1));
        cell("graphic print total", amountAfter(graphic, "Tot.Fattura"), total);
        cell("graphic print due", amountAfter(graphic, "Euro"), due);

        double debit = 0, credit = 0, taxable = 0, vat = 0;
        for (const Row& r : entry(inv.number)) {
            (r.at("SEGNO").text() == "D" ? debit : credit) += r.at("IMPORTO").number();
            if (r.at("TIPO").text() == "C") cell("journal customer", r.at("IMPORTO").number(), total);
            if (!base::Trim(r.at("ALIQUOT").text()).empty()) {
                taxable += r.at("IMPORTO").number();
                vat += r.at("IMPOSTA").number();
            }
        }
        cell("journal balance", cents(debit - credit), 0);
        cell("VAT register taxable", cents(taxable), cents(t.importo()));
        cell("VAT register VAT", cents(vat), cents(t.ivaf));

        std::optional<sales::prints::PaInvoice> pa = sales::prints::readPaInvoice("2026", inv.number);
        ASSERT_TRUE(pa);
        sales::prints::PaEntry e = contract(inv.number);
        e.totfatt = total;
        e.imp_pagam = due;
        const std::string xml = sales::prints::fatturaPA(*pa, e);
        cell("e-invoice total", number(elements(xml, "ImportoTotaleDocumento").at(0), false), total);
        cell("e-invoice summaries", cents(sum(elements(xml, "ImponibileImporto")) + sum(elements(xml, "Imposta"))),
             total);
        cell("e-invoice VAT", cents(sum(elements(xml, "Imposta"))), cents(t.ivaf));
        const std::vector<std::string> withheld = elements(xml, "ImportoRitenuta");
        cell("e-invoice withholding", withheld.empty() ? 0 : number(withheld[0], false), cents(t.totrite));

        for (const Cell& c : cells)
            EXPECT_NEAR(c.value, c.want, 0.005) << c.place;

        // The file adds up: each line from its quantity, price and discounts
        // (amounts off the unit price, as the exchange system works the line,
        // to its cent of tolerance); each rate's summary from its lines and the
        // contribution under it; each summary's VAT from its taxable.
        std::map<std::string, double> lines, summaries;
        const std::vector<std::string> blocks = elements(xml, "DettaglioLinee");
        for (const std::string& b : blocks) {
            const std::vector<std::string> q = elements(b, "Quantita");
            double unit = number(elements(b, "PrezzoUnitario").at(0), false);
            for (const std::string& d : elements(b, "ScontoMaggiorazione"))
                unit += (elements(d, "Tipo").at(0) == "SC" ? -1 : 1) * number(elements(d, "Importo").at(0), false);
            const double a = (q.empty() ? 1 : number(q[0], false)) * unit;
            const double line = number(elements(b, "PrezzoTotale").at(0), false);
            EXPECT_NEAR(a, line, 0.01) << b;
            if (!q.empty()) {
                EXPECT_GT(number(q[0], false), 0) << b;  // a return: a positive quantity
            }
            lines[elements(b, "AliquotaIVA").at(0)] += line;
        }
        for (const std::string& c : elements(xml, "DatiCassaPrevidenziale"))
            lines[elements(c, "AliquotaIVA").at(0)] += number(elements(c, "ImportoContributoCassa").at(0), false);
        for (const std::string& s : elements(xml, "DatiRiepilogo")) {
            const std::string rate = elements(s, "AliquotaIVA").at(0);
            const double base = number(elements(s, "ImponibileImporto").at(0), false);
            summaries[rate] += base;
            // To the cent of its taxable; an invoice of till takings within the
            // exchange system's tolerance of it.
            if (inv.takings != 0)
                EXPECT_LE(std::abs(number(elements(s, "Imposta").at(0), false) - base * number(rate, false) / 100),
                          documents::kVatTolerance + 1e-9) << s;
            else
                EXPECT_NEAR(number(elements(s, "Imposta").at(0), false), cents(base * number(rate, false) / 100), 0.005) << s;
            for (const std::string& n : elements(s, "Natura"))
                EXPECT_TRUE(n == "N1" || n == "N4" || n.find('.') != std::string::npos) << "a nature without sub-code: " << n;
        }
        for (const auto& [rate, amount] : lines) EXPECT_NEAR(summaries[rate], amount, 0.005) << "rate " << rate;
        EXPECT_EQ(lines.size(), summaries.size());
        if (!schema.empty()) {
            EXPECT_EQ(sales::prints::paDocumentFault(xml, schema), "");
        }
    }
}
