// The HTML invoice pages read back as parsed documents: their structure, the
// texts of the cells (markup characters of the tables shown as typed) and the
// totals; the page is the user's and goes to the browser.
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include "prints_fixture.hpp"
#include "sales/prints/html_pages.hpp"

using namespace printtest;

namespace {

// The page as the browser reads it: the texts of its title, of every cell
// (in order) and of the continuation notes.
struct Parsed {
    std::string title;
    std::vector<std::string> cells;  // TD and TH
    std::vector<std::string> notes;  // DIV
    int tables = 0;

    // The text of the cell after the first cell that holds `label`.
    std::string after(const std::string& label, int nth = 0) const {
        for (std::size_t i = 0; i + 1 < cells.size(); ++i)
            if (cells[i] == label && nth-- == 0) return base::Alltrim(cells[i + 1]);
        return "<none>";
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& c : cells) n += c == text;
        return n;
    }
};

std::string textOf(xmlNode* n) {
    std::string out;
    for (xmlNode* c = n->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE) out += reinterpret_cast<const char*>(c->content);
        else if (c->type == XML_ELEMENT_NODE && xmlStrcasecmp(c->name, BAD_CAST "table") != 0 &&
                 xmlStrcasecmp(c->name, BAD_CAST "td") != 0 && xmlStrcasecmp(c->name, BAD_CAST "tr") != 0)
            out += textOf(c);
    }
    return out;
}

// The text as shown: without the page's line breaks and outer blanks.
std::string flat(const std::string& s) { return base::Alltrim(base::Strtran(s, "\r\n")); }

void walk(xmlNode* n, Parsed& p) {
    for (; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            const std::string name = reinterpret_cast<const char*>(n->name);
            if (name == "title") p.title = textOf(n);
            else if (name == "td" || name == "th") p.cells.push_back(flat(textOf(n)));
            else if (name == "div") p.notes.push_back(flat(textOf(n)));
            if (name == "table") ++p.tables;
        }
        walk(n->children, p);
    }
}

Parsed parse(const std::string& html) {
    Parsed p;
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.htm", nullptr,
                                    HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    EXPECT_NE(doc, nullptr);
    if (!doc) return p;
    walk(xmlDocGetRootElement(doc), p);
    xmlFreeDoc(doc);
    return p;
}

} // namespace

class HtmlPageTest : public InvoicePrintTest {
protected:
    void SetUp() override {
        InvoicePrintTest::SetUp();
        bianchi("Studio <Bianchi> & Figli");
        appendRows("Q_FATTUR", {header("2026", "000011", {{"DAT_FAT", day(14, 4)}, {"CODICE", "BIANCHI"},
                                                          {"COD_PAG", "RIM"}, {"RITEPERC", 20.0}})});
        appendRows("Q_RIFATT",
                   {line("2026", "000011", 1, {{"COD_ART", "PROG"}, {"DESCRIZ", "Progetto \"A\" <fase 1> & 2"},
                                               {"PREZZO", 1000}, {"COD_IVA", "20"}}),
                    line("2026", "000011", 2, {{"COD_ART", "CASSA"}, {"DESCRIZ", "Contributo cassa 4%"},
                                               {"PREZZO", 40}, {"COD_IVA", "N1"}})});
        settleBooks();
    }
    Parsed page() {
        EXPECT_EQ(sales::prints::htmlPageName(), "fattura007.htm");
        // Handed to the browser, as an argument vector ending in the page.
        EXPECT_FALSE(launcher.calls.empty());
        if (!launcher.calls.empty()) {
            EXPECT_EQ(launcher.calls.back().argv.back(), testsupport::handedFile("fattura007.htm").string());
        }
        const std::string html = file("fattura007.htm");
        EXPECT_EQ(html.substr(0, 2), "\r\n");
        EXPECT_EQ(html.substr(html.size() - 14), "</BODY></HTML>");
        return parse(html);
    }
};

TEST_F(HtmlPageTest, SalesInvoicesOfARange) {
    keys({event::K_ENTER});
    type("1");
    keys({event::K_ENTER});
    type("3");
    keys({event::K_ENTER});
    type("H");
    keys({event::K_PGDN, event::K_ESC});
    macro::callFunction("pr43xe_menu");
    const Parsed p = page();
    EXPECT_EQ(p.title, "Fattura di Quivo in HTML");
    // Invoice 1 (four transport documents on one line, the rows, the totals)
    // and invoice 3 over two form pages of 28 item lines.
    EXPECT_EQ(p.after("Fattura n. 000001"), "Data fattura: 15-03-2026");
    EXPECT_EQ(p.notes, std::vector<std::string>{"Segue Pag. 2"});
    EXPECT_EQ(p.count("VITE-M6-INOX-40MM-XL"), 1);
    EXPECT_EQ(p.after("VITE-M6-INOX-40MM-XL"), "Viti inox M6x40");
    EXPECT_EQ(p.after("Tot. Fattura"), "357,99");
    EXPECT_EQ(p.after("Tot. Fattura", 1), "330,00");
    // One line per rate of invoice 1, highest first: taxable, rate, VAT.
    EXPECT_EQ(p.after("Imposta"), "225,17");
    EXPECT_EQ(p.after("225,17"), "22");
    EXPECT_EQ(p.count("49,54"), 1);
    // Fillers: invoice 1 has 9 item lines (the order row without quantity
    // among them), invoice 3 28 and 2.
    EXPECT_EQ(p.count("."), 19 + 26);
}

TEST_F(HtmlPageTest, WithholdingInvoiceTaxesTheFullAmounts) {
    withholdingDialog("pr492xe", "11", "11", "H", false);
    const Parsed p = page();
    EXPECT_EQ(p.title, "Fattura Professionisti di Quivo 2002 per Windows in HTML");
    // Markup characters of the tables are texts of the page.
    EXPECT_EQ(p.after("PROG"), "Progetto \"A\" <fase 1> & 2");
    EXPECT_NE(file("fattura007.htm").find("Spett.le<BR>Studio &lt;Bianchi&gt; &amp; Figli"), std::string::npos);
    EXPECT_EQ(p.after("Tot. Imponibile"), "1.000,00");
    // The document's own amounts: VAT 200 on the fees (the exempt row of the
    // fund carries none), the withholding 208 on every row but stamps.
    EXPECT_EQ(p.count("200,00"), 2);  // the rate's VAT and the total VAT
    EXPECT_EQ(p.count("208,00"), 1);
    EXPECT_EQ(p.after("Tot. 4%"), "40,00");
    EXPECT_EQ(p.after("Tot. a Pagare"), "1.032,00");
}

TEST_F(HtmlPageTest, ProfessionalInvoiceAtTheDialogsRate) {
    withholdingDialog("pr492xep", "11", "11", "H", true);
    const Parsed p = page();
    EXPECT_EQ(p.after("Tot. Imponibile"), "1.040,00");
    EXPECT_EQ(p.after("Tot. Iva"), "208,00");
    EXPECT_EQ(p.after("Tot. Ritenuta"), "208,00");
    EXPECT_EQ(p.after("Tot. a Pagare"), "1.040,00");
    // 26 item lines a page: two rows and 24 fillers.
    EXPECT_EQ(p.count("."), 24);
}
