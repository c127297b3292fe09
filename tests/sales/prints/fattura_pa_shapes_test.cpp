// The electronic invoice of every shape of invoice a firm sends: returns with
// discounts and markups, customers abroad, a VAT number typed with its prefix,
// split payment, each nature of a zero rate, a letter of intent, an invoice
// made from transport documents, stamp duty, the separate pension scheme and a
// professional fund, goods given free, a row's further texts. Every file is
// checked by the independent validator (xmllint) against the schema in force
// and by the exchange system's controls worked apart from the program
// (exchange_controls.py), the payment against what the customer owes; each
// shape by what it must state.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "pa_fixture.hpp"
#include "platform/base/code_page.hpp"
#include "sales/prints/fattura_pa.hpp"
#include "sales/prints/page_engine.hpp"
#include "support/required_tool.hpp"

using namespace printtest;
using sales::prints::PaEntry;

namespace {

// What xmllint says of every .xml file of `folder` against `schema`, and its
// exit status.
std::string xmllint(const std::filesystem::path& folder, const std::string& schema, int& status) {
    std::string cmd = "xmllint --noout --schema '" + schema + "'";
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".xml") cmd += " '" + e.path().string() + "'";
    cmd += " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return status = -1, "xmllint not started";
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    status = pclose(p);
    return out;
}

bool onPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

TEST(NatureOfReference, EachReferenceGivesItsNatureAndAnOpenOneNone) {
    const struct {
        const char* reference;
        const char* nature;  // "" with ambiguous, or none at all
        bool ambiguous;
    } cases[] = {
        {"Escluso art.15", "N1", false},
        {"Non soggetto art.7", "N2.1", false},
        {"Non sogg. art. 7-ter DPR 633/72", "N2.1", false},
        {"Servizi artt. 7-7septies", "N2.1", false},
        {"Forfettario L. 190/2014", "N2.2", false},
        {"Non imp. art.8 c.1 lett.a DPR 633", "N3.1", false},
        {"Non imp. art. 8, 1 comma, lettera b)", "N3.1", false},
        {"Non imp. art.41 DL 331/93", "N3.2", false},
        {"Non imp. art.71 DPR 633/72", "N3.3", false},
        {"Non imp. art.8-bis DPR 633/72", "N3.4", false},
        {"Servizi internazionali art. 9", "N3.4", false},
        {"Non imp. art.8 c.1 lett.c DPR 633", "N3.5", false},
        {"Esportatore abituale", "N3.5", false},
        {"Non imp. art.72 DPR 633/72", "N3.6", false},
        {"Esente art.10", "N4", false},
        {"Esente art. 10 n. 18", "N4", false},
        {"Margine art.36 DL 41/95", "N5", false},
        {"Agenzie di viaggio art. 74-ter", "N5", false},
        {"Rottami art.74 c.7 e 8", "N6.1", false},
        {"Oro art. 17 c.5", "N6.2", false},
        {"Rev. charge art.17 c.6 lett.a", "N6.3", false},
        {"Fabbricati art.17 c.6 lett.a-bis", "N6.4", false},
        {"Cellulari art.17 c.6 lett.b", "N6.5", false},
        {"Prodotti elettronici art.17 c.6 c", "", true},  // the letter without "lett."
        {"Elettronica art.17 c.6 lett.c", "N6.6", false},
        {"Edile connessi art.17 c.6 lett.a-ter", "N6.7", false},
        {"Energia art.17 c.6 lett.d-bis", "N6.8", false},
        {"Art.7-octies DPR 633/72", "N7", false},
        // What needs more than it says.
        {"Non imponibile art.8", "", true},
        {"Inversione contabile art.17", "", true},
        {"Reverse charge", "", true},
        {"Non imponibile", "", true},
        {"Editoria art. 74 c.1", "", true},
        {"Non imp. art. 8 lett. a e art. 41", "", true},
        // The words a firm types for the kind of supply.
        {"ESPORTAZIONE", "N3.1", false},
        {"Non imponibile esportazioni", "N3.1", false},
        {"CESSIONE INTRACOMUNITARIA", "N3.2", false},
        {"Cessioni intra UE", "N3.2", false},
        {"CESSIONI A SAN MARINO", "N3.3", false},
        {"Vendite Citta' del Vaticano", "N3.3", false},
        {"ROTTAMI FERROSI", "N6.1", false},
        {"Reverse charge oro industriale", "N6.2", false},
        {"Inversione contabile subappalto edile", "N6.3", false},
        {"Rev. charge cessione fabbricati", "N6.4", false},
        {"Telefoni cellulari reverse charge", "N6.5", false},
        {"Reverse charge microprocessori", "N6.6", false},
        {"Servizi di pulizia inversione contabile", "N6.7", false},
        {"Inversione contabile settore energetico", "N6.8", false},
        {"Escluso dalla base imponibile", "N1", false},
        {"NON SOGGETTO", "", true},  // N2.1 or N2.2
        {"Esportazione o cessione intracomunitaria", "", true},
        {"ESENTE", "N4", false},
        {"Operazione in esenzione", "N4", false},
        // Services to the places of goods' supplies are of art. 7-ter or 9,
        // and the exempt buildings and gold are of art. 10: the words leave
        // them open, an article cited settles them.
        {"SERVIZI INTRA UE", "", true},
        {"PRESTAZIONI DI SERVIZI INTRACOMUNITARIE", "", true},
        {"EXPORT DI SERVIZI", "", true},
        {"SERVIZI RESI A SAN MARINO", "", true},
        {"SERVIZI CONNESSI ALL'ESPORTAZIONE", "", true},
        {"LOCAZIONE FABBRICATI ESENTE", "", true},
        {"CESSIONE FABBRICATO ESENTE", "", true},
        {"ORO DA INVESTIMENTO ESENTE", "", true},
        {"Servizi intra UE art. 7-ter", "N2.1", false},
        {"Servizi connessi all'esportazione art. 9", "N3.4", false},
        {"Locazione fabbricati esente art. 10 n. 8", "N4", false},
        {"Oro da investimento art. 10 n. 11", "N4", false},
        {"Cessione fabbricato art.17 c.6 lett.a-bis", "N6.4", false},
        {"CESSIONE FABBRICATO", "N6.4", false},
        // What names no nature.
        {"", "", false},
        {"Iva 0%", "", false},
        {"Split payment art.17-ter", "", false},
        {"Fuori campo IVA", "", false},
    };
    for (const auto& c : cases) {
        const sales::prints::NatureReading r = sales::prints::natureOfReference(c.reference);
        EXPECT_EQ(r.nature, c.nature) << c.reference;
        EXPECT_EQ(r.ambiguous, c.ambiguous) << c.reference;
    }
}

TEST(NatureOfReference, TheFirmStatesWhatTheReferenceLeavesOpen) {
    using sales::prints::PaVatCode;
    const auto code = [](const char* cod, const char* des, bool esente = false) {
        return PaVatCode{base::Padr(cod, 3), 0, des, esente, {}};
    };
    const struct {
        PaVatCode v;
        const char* stated;
        const char* nature;
    } cases[] = {
        {code("E15", "Bollo"), "", "N1"},
        // The firm's word holds over the reference when it is a nature in force.
        {code("41", "Non imp. art.41 DL 331/93"), "N2.2", "N2.2"},
        {code("41", "Non imp. art.41 DL 331/93"), "N6", "N3.2"},  // none in force: the article holds
        {code("LOC", "LOCAZIONE FABBRICATI ESENTE"), "N4", "N4"},
        {code("LOC", "LOCAZIONE FABBRICATI ESENTE"), "", ""},
        {code("SUE", "SERVIZI INTRA UE"), "N2.1", "N2.1"},
        {code("SUE", "SERVIZI INTRA UE"), "", ""},
        {code("SEX", "SERVIZI CONNESSI ALL'ESPORTAZIONE"), "N3.4", "N3.4"},
        {code("RCX", "Inversione contabile art.17"), "n6.9", "N6.9"},
        {code("RCX", "Inversione contabile art.17"), "", ""},     // refused until stated
        {code("RCX", "Inversione contabile art.17"), "N6", ""},   // no nature in force
        {code("NS", "Non soggetto"), "", ""},
        {code("NS", "Non soggetto"), "N2.1", "N2.1"},
        {code("NI", "", true), "", "N4"},
        // A code whose words name nothing and that is not marked exempt is
        // not taken as "not subject": the firm must state it.
        {code("ZZ", "", false), "", ""},
        {code("ZZ", "", false), "N3.1", "N3.1"},
        {code("ZZ", "Iva 0%", false), "", ""},
        {code("ZZ", "Iva 0%", true), "", "N4"},
        // The words name it, marked exempt or not.
        {code("ESP", "ESPORTAZIONE"), "", "N3.1"},
        {code("ESP", "ESPORTAZIONE", true), "", "N3.1"},
        {code("CEE", "CESSIONE INTRACOMUNITARIA"), "", "N3.2"},
        {code("RSM", "CESSIONI A SAN MARINO"), "", "N3.3"},
        {code("ROT", "ROTTAMI FERROSI"), "", "N6.1"},
        {code("ROT", "ROTTAMI FERROSI"), "N6.9", "N6.9"},  // the firm's word holds
        // The exempt mark against goods of a reverse charge leaves it open.
        {code("FAB", "CESSIONE FABBRICATO", true), "", ""},
        {code("FAB", "CESSIONE FABBRICATO", true), "N4", "N4"},
        {code("FAB", "CESSIONE FABBRICATO"), "", "N6.4"},
        {code("ORO", "ORO DA INVESTIMENTO", true), "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sales::prints::zeroRateNature(c.v, c.stated), c.nature) << c.v.cod_iva << " " << c.v.des_iva;
}

TEST(VatIdentity, ThePrefixNamesTheCountryAndOnlyDigitsMakeAName) {
    const struct {
        const char* typed;
        const char* country;
        const char* code;
        bool valid;
    } cases[] = {
        {"03456789012", "IT", "03456789012", true},
        {"it03456789012", "IT", "03456789012", true},
        {"IT 034 567 890 12", "IT", "03456789012", true},
        {"DE123456789", "DE", "123456789", true},
        {"CHE-123.456.789 MWST", "CH", "123456789", true},
        {"CHE123456789IVA", "CH", "123456789", true},
        {"GB 123 4567 89", "GB", "123456789", true},
        {"EL123456789", "GR", "123456789", true},
        {"0345678901", "IT", "0345678901", false},   // ten digits
        {"IT0345678901X", "IT", "0345678901X", false},
        {"../../etc", "IT", "//ETC", false},
        {"01234567890/..", "IT", "01234567890/", false},
        {"DE12/34", "DE", "12/34", false},
        {"", "IT", "", false},
    };
    for (const auto& c : cases) {
        const sales::prints::VatIdentity v = sales::prints::vatIdentity(c.typed);
        EXPECT_EQ(v.country, c.country) << c.typed;
        EXPECT_EQ(v.code, c.code) << c.typed;
        EXPECT_EQ(sales::prints::validVatIdentity(v), c.valid) << c.typed;
    }
    // Without a prefix the customer's nation, where the table holds one.
    EXPECT_EQ(sales::prints::vatIdentity("12345678", "fr").country, "FR");
}

TEST(IntentLetter, TheProtocolAndTheReceiptsDateAreReadFromTheExemptionLines) {
    const struct {
        const char* notes;
        const char* protocol;  // "" none
        base::Date date;
    } cases[] = {
        {"Dich. intento prot. 26011212345678901-000001 del 12/01/2026", "26011212345678901-000001",
         base::Date::fromYmd(2026, 1, 12)},
        {"Lettera n. 3 del 05.01.2026   ricevuta 26011212345678901 / 000007", "26011212345678901/000007",
         base::Date::fromYmd(2026, 1, 5)},
        {"prot. 26011212345678901-000001 del 12-1-26", "26011212345678901-000001", base::Date::fromYmd(2026, 1, 12)},
        {"prot. 26011212345678901-000001", "", {}},            // no date
        {"prot. 2601121234567890-000001 del 12/01/2026", "", {}},  // 16 digits
        {"del 31/02/2026 prot. 26011212345678901-000001", "", {}},  // no such day
    };
    for (const auto& c : cases) {
        const std::optional<sales::prints::IntentLetter> l = sales::prints::intentLetter(c.notes);
        ASSERT_EQ(l.has_value(), *c.protocol != 0) << c.notes;
        if (!l) continue;
        EXPECT_EQ(l->protocol, c.protocol) << c.notes;
        EXPECT_EQ(l->date, c.date) << c.notes;
    }
}

// The world of shapes over the electronic invoice's fixture: customers abroad
// and one whose VAT number is typed with its prefix, a code for each nature,
// and one invoice of each shape.
class PaShapeTableTest : public ElectronicInvoiceTest {
protected:
    void SetUp() override {
        ElectronicInvoiceTest::SetUp();
        appendRows("Q_CLIENT",
                   {{{"TIPO", "C"}, {"CODICE", "MUELLER"}, {"RAG_SOC", "Mueller GmbH"}, {"INDIRIZ", "Hauptstrasse 5"},
                     {"LOCALIT", "10115 Berlin"}, {"PROVINC", "BE"}, {"COD_FIS", "DE123456789"}, {"COD_IVA", "41"}},
                    {{"TIPO", "C"}, {"CODICE", "HUBER"}, {"RAG_SOC", "Huber AG"}, {"INDIRIZ", "Bahnhofstrasse 1"},
                     {"LOCALIT", "8001 Z" + std::string(1, '\x81') + "rich"}, {"PROVINC", "ZH"},
                     {"COD_FIS", "CHE-123.456.789 MWST"}, {"COD_FIX", "HBRHNS70A01Z133X"}, {"COD_IVA", "8A"}},
                    {{"TIPO", "C"}, {"CODICE", "SMITH"}, {"RAG_SOC", "Smith Ltd"}, {"INDIRIZ", "1 Downing Street"},
                     {"LOCALIT", "SW1A 1AA London"}, {"COD_FIS", "GB 123 4567 89"}, {"COD_IVA", "71T"}},
                    {{"TIPO", "C"}, {"CODICE", "NERI"}, {"RAG_SOC", "Neri Srl"}, {"INDIRIZ", "Via Manzoni 2"},
                     {"LOCALIT", "20121 Milano"}, {"PROVINC", "MI"}, {"COD_FIS", "it03456789012"},
                     {"COD_IVA", "22"}},
                    // A private customer abroad: his country's prefix alone.
                    {{"TIPO", "C"}, {"CODICE", "DUPONT"}, {"RAG_SOC", "Dupont Jean"}, {"INDIRIZ", "1 rue de Rivoli"},
                     {"LOCALIT", "75001 Paris"}, {"COD_FIS", "FR"}, {"COD_IVA", "22"}}});
        const auto zero = [](const char* code, const std::string& des, const char* esente = "N") {
            return Row{{"COD_IVA", code}, {"DES_IVA", des}, {"ALI_IVA", 0}, {"ESENTE", esente}};
        };
        appendRows("Q_TABE03",
                   {zero("71T", "Non sogg. art. 7-ter DPR 633/72"), zero("FOR", "Forfettario L. 190/2014"),
                    zero("8A", "Non imp. art.8 c.1 lett.a DPR 633"), zero("41", "Non imp. art.41 DL 331/93"),
                    zero("SM", "Non imp. art.71 DPR 633/72"), zero("8B", "Non imp. art.8-bis DPR 633/72"),
                    zero("8C", "Non imp. art.8 c.1 lett.c DPR 633"), zero("72", "Non imp. art.72 DPR 633/72"),
                    zero("NI", "", "S"), zero("MAR", "Margine art.36 DL 41/95"),
                    zero("RC3", "Rev. charge art.17 c.6 lett.a"), zero("RC1", "Rottami art.74 c.7 e 8"),
                    zero("RCX", "Inversione contabile art.17"), zero("7OC", "Art.7-octies DPR 633/72")});
        // What the firm states for the code its reference leaves open.
        appendRows("Z_INI", {{{"CATEG", "NATURAIVA"}, {"COD", "RCX"}, {"VALORE", "N6.9"}}});

        const auto invoice = [](const char* number, const char* customer, Row more = {}) {
            Row h{{"DAT_FAT", day(30, 4)}, {"CODICE", customer}, {"COD_VEN", "VE"}};
            for (const auto& [k, v] : more) h[k] = v;
            return header("2026", number, h);
        };
        appendRows("Q_FATTUR",
                   {invoice("000020", "ROSSI", {{"COD_VEN", "NC"}}), invoice("000021", "MUELLER"),
                    invoice("000022", "HUBER"), invoice("000023", "SMITH"), invoice("000024", "NERI"),
                    invoice("000025", "ENTE"), invoice("000026", "ENTE", {{"COD_PAG", "RB2"}}),
                    invoice("000027", "ROSSI"),
                    invoice("000028", "ROSSI",
                            {{"ESE", "S"}, {"ESE1", "Dich. intento prot. 26011212345678901-000001"},
                             {"ESE2", "del 12/01/2026"}}),
                    invoice("000029", "ROSSI"), invoice("000030", "ROSSI"),
                    invoice("000031", "VERDI", {{"COD_VEN", "RA"}, {"RITEPERC", 20.0}, {"CONTRPERC", 4.0}}),
                    invoice("000032", "ROSSI"), invoice("000033", "ROSSI"),
                    invoice("000034", "ENTE", {{"COD_VEN", "RA"}, {"RITEPERC", 20.0}}),
                    invoice("000035", "DUPONT"), invoice("000036", "ROSSI", {{"COD_VEN", "NC"}}),
                    invoice("000037", "ROSSI", {{"ANTICIPO", 100.0}})});
        const auto row = [](const char* number, int item, Row more) {
            Row r{{"DESCRIZ", "Riga " + std::to_string(item)}, {"QUANTIT", 1}, {"COD_IVA", "22"}};
            for (const auto& [k, v] : more) r[k] = v;
            return line("2026", number, item, r);
        };
        std::vector<Row> rows{
            // A credit note of returns with the customer's discount, a markup
            // and a cascade, one of them large.
            row("000020", 1, {{"QUANTIT", -3}, {"PREZZO", 4.99}, {"SCONTO", 10}}),
            row("000020", 2, {{"QUANTIT", -2}, {"PREZZO", 19.99}, {"SCONTO", -5}}),
            row("000020", 3, {{"QUANTIT", -1}, {"PREZZO", 120}, {"SCONTO", 10}, {"SCONTO1", 5}, {"SCONTO2", -3}}),
            row("000020", 4, {{"QUANTIT", -250}, {"PREZZO", 123.45}, {"SCONTO", 12.5}}),
            // Customers abroad, each at the code of its supply.
            row("000021", 1, {{"QUANTIT", 10}, {"PREZZO", 45}, {"COD_IVA", "41"}}),
            row("000022", 1, {{"QUANTIT", 4}, {"PREZZO", 250}, {"COD_IVA", "8A"}}),
            row("000023", 1, {{"PREZZO", 900}, {"COD_IVA", "71T"}}),
            row("000024", 1, {{"QUANTIT", 2}, {"PREZZO", 50}}),
            // A professional's fees of 1000 + 22 % to a public body, withheld 20 %.
            row("000034", 1, {{"PREZZO", 1000}}),
            row("000035", 1, {{"QUANTIT", 2}, {"PREZZO", 35}}),
            // 500 + 22 % with an advance of 100 paid on the invoice's day.
            row("000037", 1, {{"PREZZO", 500}}),
            // A credit note whose comment row names the invoice it corrects.
            row("000036", 1, {{"TIPOREG", "C"}, {"DESCRIZ", "Storno ft. 000005 del 03/04/2026"}}),
            row("000036", 2, {{"PREZZO", 40}}),
            // Split payment: 1237.50 + 22 % to a public body.
            row("000025", 1, {{"QUANTIT", 10}, {"PREZZO", 123.75}}),
            row("000026", 1, {{"QUANTIT", 10}, {"PREZZO", 123.75}}),
            // A letter of intent.
            row("000028", 1, {{"QUANTIT", 5}, {"PREZZO", 80}, {"COD_IVA", "8C"}}),
            // From two transport documents dated before the invoice.
            row("000029", 1, {{"TIPOREG", "C"}, {"DESCRIZ", "DDT N.000201 Del 02/03/2026"}}),
            row("000029", 2, {{"QUANTIT", 3}, {"PREZZO", 10}}),
            row("000029", 3, {{"QUANTIT", 1}, {"PREZZO", 7.5}}),
            row("000029", 4, {{"TIPOREG", "C"}, {"DESCRIZ", "DDT N.000202 Del 05/03/2026"}}),
            row("000029", 5, {{"QUANTIT", 2}, {"PREZZO", 4}}),
            // From one transport document of its own day.
            row("000030", 1, {{"TIPOREG", "C"}, {"DESCRIZ", "DDT N.000203 Del 30/04/2026"}}),
            row("000030", 2, {{"QUANTIT", 1}, {"PREZZO", 99}}),
            // Fees of 1000 at 22 % and 300 exempt, withholding 20 %, fund 4 %.
            row("000031", 1, {{"PREZZO", 1000}}),
            row("000031", 2, {{"PREZZO", 300}, {"COD_IVA", "N1"}}),
            // Goods given free beside goods sold, one at a code of its own.
            row("000032", 1, {{"QUANTIT", 4}, {"PREZZO", 25}}),
            row("000032", 2, {{"DESCRIZ", "Omaggio"}, {"QUANTIT", 2}, {"PREZZO", 0}, {"SCONTO", 10}}),
            row("000032", 3, {{"DESCRIZ", "Campione"}, {"QUANTIT", 1}, {"PREZZO", 0}, {"COD_IVA", "10"}}),
            row("000032", 4, {{"TIPOREG", "C"}, {"DESCRIZ", "Grazie per la preferenza"}}),
            // A row with every further text.
            row("000033", 1, {{"DESCRIZ", "Trapano a percussione"}, {"QUANTIT", 1}, {"PREZZO", 89.9},
                              {"DESCRI2", "Mod. X200"}, {"NOTE01", "Garanzia 2 anni"}, {"NOTE03", "Valigetta"},
                              {"DES_AGG", "Consegna al piano"}, {"N_SERIE", "SN-0001/0002"}})};
        // Each nature at a code of its own, the stamp row at its duty.
        int item = 0;
        for (const char* code : {"E15", "71T", "FOR", "8A", "41", "SM", "8B", "72", "N1", "NI", "MAR", "RC3", "RC1",
                                 "RCX", "7OC"}) {
            ++item;
            rows.push_back(row("000027", item, {{"PREZZO", item == 1 ? 2 : 10 * item}, {"COD_IVA", code}}));
        }
        appendRows("Q_RIFATT", rows);
        const auto link = [](const char* number, const char* ddt, base::Date date) {
            return Row{{"ANNOFAT", "2026"}, {"NUM_FAT", number}, {"NUM_BOL", ddt}, {"DAT_BOL", date}};
        };
        appendRows("Q_FATBOL", {link("000029", "000201", day(2, 3)), link("000029", "000202", day(5, 3)),
                                link("000030", "000203", day(30, 4))});
        Row advance = due("000037", 1, "FT", day(30, 4), 100);
        advance["TIPOP"] = "A";
        appendRows("Q_SCARIG",
                   {due("000026", 1, "FT", day(31, 5), 754.88), due("000026", 2, "FT", day(30, 6), 754.87), advance,
                    due("000037", 2, "FT", day(30, 4), 255), due("000037", 3, "FT", day(31, 5), 255)});
        settleBooks();
    }

    // The invoice `number` as read, with nothing missing.
    sales::prints::PaInvoice invoiceOf(const std::string& number) {
        std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", number);
        EXPECT_TRUE(inv) << number;
        if (!inv) return {};
        EXPECT_EQ(sales::prints::paMissingData(*inv), "") << number;
        return *inv;
    }
    // The file of invoice `number` as the clerk confirms it: the payment the
    // screen proposes for the mode of VAT chosen.
    std::string file(const std::string& number, const std::string& esig = "IMMEDIATA",
                     const std::string& cond = "TP02 - PAGAMENTO COMPLETO") {
        const sales::prints::PaInvoice inv = invoiceOf(number);
        PaEntry e = contract(number, cond);
        e.esig_iva = esig;
        e.totfatt = inv.totals.grandTotal();
        e.imp_pagam = sales::prints::amountToPay(inv, esig[0] == 'S');
        return sales::prints::fatturaPA(inv, e);
    }
};

TEST_F(PaShapeTableTest, EveryShapeIsValidPassesTheControlsAndStatesWhatItMust) {
    const struct {
        const char* name;
        const char* number;
        const char* esig;
        const char* cond;
        Row firm;                           // over the fixture's firm
        std::vector<const char*> present;   // in the file on one line
        std::vector<const char*> absent;
    } shapes[] = {
        {"returns", "000020", "IMMEDIATA", "TP02", {},
         {"<TipoDocumento>TD04</TipoDocumento>",
          // -4.99 less 10 %: 0.50 a unit more, written as a markup.
          "<PrezzoUnitario>-4.99</PrezzoUnitario><ScontoMaggiorazione><Tipo>MG</Tipo><Importo>0.50</Importo>"
          "</ScontoMaggiorazione><PrezzoTotale>-13.47</PrezzoTotale>",
          // -19.99 with a markup of 5 %: written as a discount.
          "<PrezzoUnitario>-19.99</PrezzoUnitario><ScontoMaggiorazione><Tipo>SC</Tipo><Importo>1.00</Importo>",
          "<PrezzoUnitario>-123.45</PrezzoUnitario><ScontoMaggiorazione><Tipo>MG</Tipo><Importo>15.43124</Importo>"},
         {"<Importo>-"}},
        {"German customer", "000021", "IMMEDIATA", "TP02", {},
         {"<CodiceDestinatario>XXXXXXX</CodiceDestinatario>",
          "<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>DE</IdPaese><IdCodice>123456789</IdCodice>"
          "</IdFiscaleIVA><Anagrafica>",
          "<CAP>10115</CAP><Comune>Berlin</Comune><Nazione>DE</Nazione>", "<Natura>N3.2</Natura>"},
         {"<Provincia>BE"}},
        {"Swiss customer", "000022", "IMMEDIATA", "TP02", {},
         {"<IdPaese>CH</IdPaese><IdCodice>123456789</IdCodice>",
          "<CAP>00000</CAP><Comune>8001 Z\xC3\xBCrich</Comune><Nazione>CH</Nazione>", "<Natura>N3.1</Natura>"},
         {"<Provincia>ZH", "<CodiceFiscale>"}},
        {"British customer", "000023", "IMMEDIATA", "TP02", {},
         {"<IdPaese>GB</IdPaese><IdCodice>123456789</IdCodice>",
          "<CAP>00000</CAP><Comune>SW1A 1AA London</Comune><Nazione>GB</Nazione>", "<Natura>N2.1</Natura>"},
         {}},
        {"VAT number with prefix", "000024", "IMMEDIATA", "TP02", {},
         {"<IdPaese>IT</IdPaese><IdCodice>03456789012</IdCodice>", "<CodiceDestinatario>0000000</CodiceDestinatario>",
          "<Provincia>MI</Provincia><Nazione>IT</Nazione>"},
         {"IT03456789012"}},
        {"split payment", "000025", "SCISS.PAG", "TP02", {},
         {"<FormatoTrasmissione>FPA12</FormatoTrasmissione>",
          "<ImportoTotaleDocumento>1509.75</ImportoTotaleDocumento>",
          "<EsigibilitaIVA>S</EsigibilitaIVA>", "<ImportoPagamento>1237.50</ImportoPagamento>"},
         {}},
        {"split payment in instalments", "000026", "SCISS.PAG", "TP01", {},
         {"<DataScadenzaPagamento>2026-05-31</DataScadenzaPagamento><ImportoPagamento>618.75</ImportoPagamento>",
          "<DataScadenzaPagamento>2026-06-30</DataScadenzaPagamento><ImportoPagamento>618.75</ImportoPagamento>"},
         {"754.8"}},
        // Fees subject to a withholding are out of split payment: the VAT
        // is due at once and the body pays 1220.00 less the 200.00 withheld.
        {"split payment refused under a withholding", "000034", "SCISS.PAG", "TP02", {},
         {"<EsigibilitaIVA>I</EsigibilitaIVA>", "<ImportoRitenuta>200.00</ImportoRitenuta>",
          "<ImportoTotaleDocumento>1220.00</ImportoTotaleDocumento>", "<ImportoPagamento>1020.00</ImportoPagamento>"},
         {"<EsigibilitaIVA>S"}},
        {"private customer abroad", "000035", "IMMEDIATA", "TP02", {},
         {"<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>FR</IdPaese><IdCodice>99999999999"
          "</IdCodice></IdFiscaleIVA><Anagrafica>",
          "<CodiceDestinatario>XXXXXXX</CodiceDestinatario>", "<CAP>75001</CAP><Comune>Paris</Comune><Nazione>FR</Nazione>"},
         {"<CodiceFiscale>"}},
        {"credit note naming its invoice", "000036", "IMMEDIATA", "TP02", {},
         {"<TipoDocumento>TD04</TipoDocumento>",
          "</DatiGeneraliDocumento><DatiContratto>",
          "</DatiContratto><DatiFattureCollegate><IdDocumento>2026000005</IdDocumento><Data>2026-04-03</Data>"
          "</DatiFattureCollegate></DatiGenerali>"},
         {}},
        // The advance as what it is, paid on the invoice's day; the
        // instalments and the payment in full what is left: 610.00 - 100.00.
        {"advance paid, instalments", "000037", "IMMEDIATA", "TP01", {},
         {"<DatiPagamento><CondizioniPagamento>TP03</CondizioniPagamento><DettaglioPagamento><ModalitaPagamento>MP12"
          "</ModalitaPagamento><DataScadenzaPagamento>2026-04-30</DataScadenzaPagamento><ImportoPagamento>100.00"
          "</ImportoPagamento></DettaglioPagamento></DatiPagamento><DatiPagamento><CondizioniPagamento>TP01"
          "</CondizioniPagamento>",
          "<DataScadenzaPagamento>2026-04-30</DataScadenzaPagamento><ImportoPagamento>255.00</ImportoPagamento>",
          "<DataScadenzaPagamento>2026-05-31</DataScadenzaPagamento><ImportoPagamento>255.00</ImportoPagamento>"},
         {}},
        {"advance paid, payment in full", "000037", "IMMEDIATA", "TP02", {},
         {"<CondizioniPagamento>TP03</CondizioniPagamento>",
          "<CondizioniPagamento>TP02</CondizioniPagamento><DettaglioPagamento><ModalitaPagamento>MP12"
          "</ModalitaPagamento><DataScadenzaPagamento>2026-04-30</DataScadenzaPagamento><ImportoPagamento>510.00"},
         {}},
        {"each nature", "000027", "IMMEDIATA", "TP02", {},
         {"<ImponibileImporto>2.00</ImponibileImporto><Imposta>0.00</Imposta>", "<Natura>N1</Natura>",
          "<Natura>N2.1</Natura><ImponibileImporto>20.00", "<Natura>N2.2</Natura><ImponibileImporto>30.00",
          "<Natura>N3.1</Natura><ImponibileImporto>40.00", "<Natura>N3.2</Natura><ImponibileImporto>50.00",
          "<Natura>N3.3</Natura><ImponibileImporto>60.00", "<Natura>N3.4</Natura><ImponibileImporto>70.00",
          "<Natura>N3.6</Natura><ImponibileImporto>80.00", "<Natura>N4</Natura><ImponibileImporto>90.00",
          // A code without a description still gives its reference.
          "<Natura>N4</Natura><ImponibileImporto>100.00</ImponibileImporto><Imposta>0.00</Imposta>"
          "<RiferimentoNormativo>Esente art. 10 DPR 633/72</RiferimentoNormativo>",
          "<Natura>N5</Natura><ImponibileImporto>110.00", "<Natura>N6.3</Natura><ImponibileImporto>120.00",
          "<Natura>N6.1</Natura><ImponibileImporto>130.00", "<Natura>N6.9</Natura><ImponibileImporto>140.00",
          "<Natura>N7</Natura><ImponibileImporto>150.00"},
         {"<Natura>N2.2</Natura><ImponibileImporto>20.00"}},
        {"letter of intent", "000028", "IMMEDIATA", "TP02", {},
         {"<Natura>N3.5</Natura><AltriDatiGestionali><TipoDato>INTENTO</TipoDato><RiferimentoTesto>"
          "26011212345678901-000001</RiferimentoTesto><RiferimentoData>2026-01-12</RiferimentoData>"
          "</AltriDatiGestionali>",
          "<Natura>N3.5</Natura><ImponibileImporto>400.00</ImponibileImporto><Imposta>0.00</Imposta>"
          "<RiferimentoNormativo>Non imp. art.8 c.1 lett.c DPR 633</RiferimentoNormativo>"},
         {}},
        {"deferred invoice from two transport documents", "000029", "IMMEDIATA", "TP02", {},
         {"<TipoDocumento>TD24</TipoDocumento>",
          "<DatiDDT><NumeroDDT>000201</NumeroDDT><DataDDT>2026-03-02</DataDDT><RiferimentoNumeroLinea>2"
          "</RiferimentoNumeroLinea><RiferimentoNumeroLinea>3</RiferimentoNumeroLinea></DatiDDT>"
          "<DatiDDT><NumeroDDT>000202</NumeroDDT><DataDDT>2026-03-05</DataDDT><RiferimentoNumeroLinea>5"
          "</RiferimentoNumeroLinea></DatiDDT>"},
         {"DDT N."}},
        {"invoice with its transport document of the day", "000030", "IMMEDIATA", "TP02", {},
         {"<TipoDocumento>TD01</TipoDocumento>",
          "<DatiDDT><NumeroDDT>000203</NumeroDDT><DataDDT>2026-04-30</DataDDT></DatiDDT>"},
         {"RiferimentoNumeroLinea"}},
        {"stamp duty", "000005", "IMMEDIATA", "TP02", {},
         {"<DatiBollo><BolloVirtuale>SI</BolloVirtuale><ImportoBollo>2.00</ImportoBollo></DatiBollo>"},
         {}},
        {"separate pension scheme", "000031", "IMMEDIATA", "TP02", {},
         {"<ImportoRitenuta>268.00</ImportoRitenuta>",
          "<TipoCassa>TC22</TipoCassa><AlCassa>4.00</AlCassa><ImportoContributoCassa>40.00</ImportoContributoCassa>"
          "<AliquotaIVA>22.00</AliquotaIVA><Ritenuta>SI</Ritenuta>",
          "<ImportoPagamento>1300.80</ImportoPagamento>"},
         {}},
        {"professional fund", "000031", "IMMEDIATA", "TP02", {{"PA_CASSA", "TC04"}},
         {"<ImportoRitenuta>260.00</ImportoRitenuta>",
          "<TipoCassa>TC04</TipoCassa><AlCassa>4.00</AlCassa><ImportoContributoCassa>40.00</ImportoContributoCassa>"
          "<AliquotaIVA>22.00</AliquotaIVA></DatiCassaPrevidenziale>",
          "<ImportoPagamento>1308.80</ImportoPagamento>"},
         {}},
        {"free goods", "000032", "IMMEDIATA", "TP02", {},
         {"<NumeroLinea>2</NumeroLinea><Descrizione>Omaggio</Descrizione><Quantita>2.00</Quantita>"
          "<PrezzoUnitario>0.00</PrezzoUnitario><PrezzoTotale>0.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA>",
          "<NumeroLinea>3</NumeroLinea><Descrizione>Campione</Descrizione>",
          "<AliquotaIVA>10.00</AliquotaIVA><ImponibileImporto>0.00</ImponibileImporto>",
          "<ImportoTotaleDocumento>122.00</ImportoTotaleDocumento>"},
         {"Grazie", "<ScontoMaggiorazione>"}},
        {"row texts", "000033", "IMMEDIATA", "TP02", {},
         {"<Descrizione>Trapano a percussione Mod. X200 Garanzia 2 anni Valigetta Consegna al piano</Descrizione>",
          "<AltriDatiGestionali><TipoDato>MATRICOLA</TipoDato><RiferimentoTesto>SN-0001/0002</RiferimentoTesto>"
          "</AltriDatiGestionali>"},
         {}},
    };
    const std::filesystem::path out = dir_.path() / "shapes";
    std::filesystem::create_directory(out);
    int n = 0;
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        company(withPa(s.firm));
        const std::string cond =
            std::string(s.cond) == "TP01" ? "TP01 - PAGAMENTO A RATE" : "TP02 - PAGAMENTO COMPLETO";
        const std::string xml = file(s.number, s.esig, cond);
        const std::string one = compact(xml);
        for (const char* p : s.present) EXPECT_NE(one.find(p), std::string::npos) << p << "\n" << one;
        for (const char* a : s.absent) EXPECT_EQ(one.find(a), std::string::npos) << a << "\n" << one;
        testsupport::writeFile(out / (base::StrZero(++n, 2) + "_" + s.number + ".xml"), xml);
    }
    company(withPa());

    int status = 0;
    const std::string faults = exchangeFaults(out, status);
    EXPECT_EQ(status, 0) << faults;
    EXPECT_EQ(faults, "");

    const std::string schema = paSchema();
    if (schema.empty()) return;
    QUIVO_REQUIRE_TOOL(onPath("xmllint"), "xmllint is not installed");
    const std::string said = xmllint(out, schema, status);
    EXPECT_EQ(status, 0) << said;
    int valid = 0;
    for (std::size_t at = 0; (at = said.find(" validates", at)) != std::string::npos; ++at) ++valid;
    EXPECT_EQ(valid, n) << said;
}

// The invoice a credit note's rows name: its number after "fattura" or "ft",
// and the date after it.
TEST(CorrectedInvoice, TheNumberAndDateAfterTheWordForInvoice) {
    const struct {
        const char* text;
        const char* number;  // "" none
        base::Date date;
    } cases[] = {
        {"Storno fattura n. 000012 del 10/03/2026", "000012", base::Date::fromYmd(2026, 3, 10)},
        {"Rif. Ft. 2026/12 del 10-03-26", "2026/12", base::Date::fromYmd(2026, 3, 10)},
        {"A storno della Fatt.nr.45", "45", {}},
        {"Reso su FATTURA NUMERO A17 del 1.2.2026", "", {}},  // the number begins with a letter
        {"Reso merce fattura del 10/03/2026", "", {}},           // a date, no number
        {"Reso merce difettosa", "", {}},
    };
    for (const auto& c : cases) {
        const std::optional<sales::prints::CorrectedInvoice> got = sales::prints::correctedInvoice(c.text);
        ASSERT_EQ(got.has_value(), *c.number != 0) << c.text;
        if (!got) continue;
        EXPECT_EQ(got->number, c.number) << c.text;
        EXPECT_EQ(got->date, c.date) << c.text;
    }
}

// The corrected invoice as the exchange system knows it: the Numero of its
// own file, year and six digits.
TEST(CorrectedInvoice, TheNumberIsWrittenAsTheInvoicesOwnFileHasIt) {
    using sales::prints::CorrectedInvoice;
    const struct {
        CorrectedInvoice c;
        const char* year;  // the credit note's
        const char* number;
    } cases[] = {
        {{"000003", base::Date::fromYmd(2026, 3, 10)}, "2026", "2026000003"},
        {{"000003", base::Date::fromYmd(2025, 12, 30)}, "2026", "2025000003"},  // the year of its date
        {{"45", {}}, "2026", "2026000045"},                                     // the credit note's year
        {{"2025/12", {}}, "2026", "2025000012"},
        {{"12/2025", base::Date::fromYmd(2026, 1, 5)}, "2026", "2025000012"},  // the year written
        {{"1234567", {}}, "2026", "1234567"},                                 // wider than a number: as written
        {{"12/34", {}}, "2026", "12/34"},
    };
    for (const auto& c : cases) EXPECT_EQ(sales::prints::exchangeNumber(c.c, c.year), c.number) << c.c.number;
}

// The controls catch what they are there for: a discount written as a
// negative amount, a line whose total its discounts do not give, a payment
// of the whole total under split payment, an Italian VAT number with its
// prefix, a customer abroad with the Italian recipient code.
TEST_F(PaShapeTableTest, TheControlsRefuseTheFaultsOfOld) {
    const auto faultsOf = [&](const std::string& xml) {
        const std::filesystem::path out = dir_.path() / "faults";
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        testsupport::writeFile(out / "f.xml", xml);
        int status = 0;
        return exchangeFaults(out, status);
    };
    const auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    const std::string returns = file("000020");
    // The return's discount as it was written: SC of -0.50.
    const std::string old = replaced(returns, "<Tipo>MG</Tipo>\r\n          <Importo>0.50</Importo>",
                                     "<Tipo>SC</Tipo>\r\n          <Importo>-0.50</Importo>");
    const std::string f = faultsOf(old);
    EXPECT_NE(f.find("sign line 1"), std::string::npos) << f;
    EXPECT_NE(f.find("00423 line 1 PrezzoTotale -13.47, computed -16.47"), std::string::npos) << f;
    EXPECT_NE(faultsOf(replaced(file("000025", "SCISS.PAG"), "<ImportoPagamento>1237.50",
                                "<ImportoPagamento>1509.75"))
                  .find("payment payments 1509.75, owed 1237.50"),
              std::string::npos);
    // Split payment written on fees under a withholding.
    const std::string withheld = replaced(replaced(file("000034", "SCISS.PAG"), "<EsigibilitaIVA>I",
                                                   "<EsigibilitaIVA>S"),
                                          "<ImportoPagamento>1020.00", "<ImportoPagamento>800.00");
    EXPECT_NE(faultsOf(withheld).find("split summary"), std::string::npos) << faultsOf(withheld);
    EXPECT_NE(faultsOf(replaced(file("000024"), "<IdCodice>03456789012", "<IdCodice>IT03456789012")).find("00305"),
              std::string::npos);
    EXPECT_NE(faultsOf(replaced(file("000021"), "XXXXXXX", "0000000")).find("recipient"), std::string::npos);
}

// What the books print and post follows the same withholding as the file:
// the invoice sheet of the prints gives 268.00 under the separate pension
// scheme, 260.00 under a professional fund.
TEST_F(PaShapeTableTest, ThePrintsWithholdAsTheFileDoes) {
    for (const auto& [fund, withheld] : std::vector<std::pair<const char*, double>>{{"TC22", 268}, {"TC04", 260}}) {
        company(withPa({{"PA_CASSA", fund}}));
        documents::page::SheetReader reader(documents::kDocumentAmounts, sales::prints::invoiceSource());
        ASSERT_TRUE(reader.ok());
        const std::optional<documents::page::DocumentSheet> s = reader.read("2026", "000031");
        ASSERT_TRUE(s);
        EXPECT_DOUBLE_EQ(s->totals.totrite, withheld) << fund;
        EXPECT_DOUBLE_EQ(invoiceOf("000031").totals.totrite, withheld) << fund;
        table::closeAll();
    }
    company(withPa());  // the fund the invoices were saved under
}

// Stamp duty is owed on exempt and letter-of-intent supplies over 77.47: an
// invoice that charges none is caught before the file is made.
TEST_F(PaShapeTableTest, AnExemptInvoiceOverTheThresholdWithoutAStampRowIsCaught) {
    appendRows("Q_FATTUR",
               {header("2026", "000045", {{"DAT_FAT", day(30, 4)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"}})});
    appendRows("Q_RIFATT", {line("2026", "000045", 1, {{"DESCRIZ", "Corso"}, {"PREZZO", 77.47}, {"COD_IVA", "N1"}})});
    settleBooks();
    const auto base = [&](const std::string& number) { return sales::prints::unchargedStampBase(invoiceOf(number)); };
    EXPECT_DOUBLE_EQ(base("000028"), 400);  // a letter of intent, no stamp row
    EXPECT_DOUBLE_EQ(base("000005"), 0);    // exempt with its stamp row
    EXPECT_DOUBLE_EQ(base("000027"), 0);    // every nature, the stamp row among them
    EXPECT_DOUBLE_EQ(base("000045"), 0);    // exempt, at the threshold
    EXPECT_DOUBLE_EQ(base("000021"), 0);    // an intra-EU supply owes none
}

// Which natures owe the stamp: one invoice of 100.00 at each code of the
// fixture, no stamp row; then the natures that owe it summed together, over
// and at the threshold.
TEST_F(PaShapeTableTest, EveryNatureThatOwesTheStampIsAskedAboutAndSeveralCountTogether) {
    appendRows("Q_TABE03", {{{"COD_IVA", "ESC"}, {"DES_IVA", "Escluso art.15"}, {"ALI_IVA", 0}}});
    const struct {
        const char* code;
        const char* nature;
        bool owes;
    } natures[] = {
        {"ESC", "N1", true},   {"71T", "N2.1", true},  {"FOR", "N2.2", true},  {"8A", "N3.1", false},
        {"41", "N3.2", false}, {"SM", "N3.3", false},  {"8B", "N3.4", true},   {"72", "N3.6", true},
        {"N1", "N4", true},    {"MAR", "N5", false},   {"RC3", "N6.3", false}, {"RC1", "N6.1", false},
        {"RCX", "N6.9", false}, {"7OC", "N7", false},
    };
    int n = 50;
    for (const auto& c : natures) {
        const std::string number = "0000" + std::to_string(++n);
        appendRows("Q_FATTUR", {header("2026", number, {{"DAT_FAT", day(30, 4)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"}})});
        appendRows("Q_RIFATT", {line("2026", number, 1, {{"DESCRIZ", "Riga"}, {"PREZZO", 100}, {"COD_IVA", c.code}})});
        settleBooks();
        const sales::prints::PaInvoice inv = invoiceOf(number);
        ASSERT_EQ(inv.summaries.size(), 1u) << c.code;
        EXPECT_EQ(inv.summaries[0].vat.natura, c.nature) << c.code;
        EXPECT_EQ(sales::prints::owesStamp(c.nature), c.owes) << c.nature;
        EXPECT_DOUBLE_EQ(sales::prints::unchargedStampBase(inv), c.owes ? 100 : 0) << c.nature;
    }
    // N2.2 100.00 + N3.4 30.00 + N1 16.00 = 146.00, beside an export that owes none;
    // 50.00 + 27.47 and 77.29 + 0.18 are at the threshold, 50.00 + 27.48 over it.
    const struct {
        const char* number;
        std::vector<std::pair<const char*, double>> rows;
        double base;
    } sums[] = {
        {"000070", {{"FOR", 100}, {"8B", 30}, {"ESC", 16}, {"8A", 500}}, 146},
        {"000071", {{"71T", 50}, {"N1", 27.47}}, 0},
        {"000072", {{"71T", 50}, {"N1", 27.48}}, 77.48},
        {"000073", {{"71T", 50}, {"N1", 27.48}, {"E15", 2}}, 0},
        {"000074", {{"71T", 77.29}, {"N1", 0.18}}, 0},  // a sum at the threshold, to the cent
    };
    for (const auto& c : sums) {
        appendRows("Q_FATTUR", {header("2026", c.number, {{"DAT_FAT", day(30, 4)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"}})});
        int item = 0;
        for (const auto& [code, price] : c.rows)
            appendRows("Q_RIFATT", {line("2026", c.number, ++item, {{"DESCRIZ", "Riga"}, {"PREZZO", price}, {"COD_IVA", code}})});
        settleBooks();
        EXPECT_DOUBLE_EQ(sales::prints::unchargedStampBase(invoiceOf(c.number)), c.base) << c.number;
    }
}

// What cannot be told refuses the file: a code whose reference leaves its
// nature open and that the firm does not state, a letter of intent without
// its protocol, an Italian customer's VAT number that is none.
TEST_F(PaShapeTableTest, WhatCannotBeToldIsListedAsMissing) {
    appendRows("Q_TABE03", {{{"COD_IVA", "8X"}, {"DES_IVA", "Non imponibile art.8"}, {"ALI_IVA", 0}}});
    appendRows("Q_FATTUR", {header("2026", "000040", {{"DAT_FAT", day(30, 4)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"}}),
                            header("2026", "000041", {{"DAT_FAT", day(30, 4)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"},
                                                      {"ESE1", "Dich. intento del 12/01/2026"}})});
    appendRows("Q_RIFATT", {line("2026", "000040", 1, {{"DESCRIZ", "Export"}, {"PREZZO", 10}, {"COD_IVA", "8X"}}),
                            line("2026", "000041", 1, {{"DESCRIZ", "Plafond"}, {"PREZZO", 10}, {"COD_IVA", "8C"}})});
    settleBooks();
    const auto missing = [](const std::string& number) {
        std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", number);
        EXPECT_TRUE(inv);
        return inv ? sales::prints::paMissingData(*inv) : std::string();
    };
    EXPECT_EQ(missing("000040"), "Cod. Iva 8X: Natura (Z_INI NATURAIVA);");
    EXPECT_EQ(missing("000041"), "Fattura: protocollo e data dich. d'intento (Esenzione);");
    // The firm states the nature: the file can be made.
    appendRows("Z_INI", {{{"CATEG", "NATURAIVA"}, {"COD", "8X"}, {"VALORE", "N3.1"}}});
    EXPECT_EQ(missing("000040"), "");
    EXPECT_NE(compact(file("000040")).find("<Natura>N3.1</Natura>"), std::string::npos);
    setField("Q_CLIENT", "CODICE", "NERI", "COD_FIS", "0345678901");
    EXPECT_EQ(missing("000024"), "Cliente: P.IVA non valida;");
}

// A zero rate whose words name no nature and that is not marked exempt, and a
// code the VAT table lacks, stop the file until the firm says; the codes whose
// words name one give it.
TEST_F(PaShapeTableTest, ACodeWithoutWordsOrNotInTheTableIsMissingData) {
    appendRows("Q_TABE03", {{{"COD_IVA", "Z0"}, {"DES_IVA", ""}, {"ALI_IVA", 0}, {"ESENTE", "N"}},
                            {{"COD_IVA", "EXP"}, {"DES_IVA", "ESPORTAZIONE"}, {"ALI_IVA", 0}, {"ESENTE", "N"}},
                            {{"COD_IVA", "ROT"}, {"DES_IVA", "ROTTAMI FERROSI"}, {"ALI_IVA", 0}, {"ESENTE", "N"}}});
    const auto invoiceAt = [this](const char* number, std::vector<const char*> codes) {
        appendRows("Q_FATTUR",
                   {header("2026", number, {{"DAT_FAT", day(30, 4)}, {"CODICE", "ROSSI"}, {"COD_VEN", "VE"}})});
        std::vector<Row> rows;
        int item = 0;
        for (const char* c : codes)
            rows.push_back(line("2026", number, ++item, {{"DESCRIZ", "Merce"}, {"PREZZO", 10}, {"COD_IVA", c}}));
        appendRows("Q_RIFATT", rows);
        settleBooks();
    };
    invoiceAt("000050", {"Z0", "XY"});
    invoiceAt("000051", {"EXP", "ROT"});
    const auto missing = [](const std::string& number) {
        std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", number);
        EXPECT_TRUE(inv);
        return inv ? sales::prints::paMissingData(*inv) : std::string();
    };
    EXPECT_EQ(missing("000050"), "Cod. Iva XY: non in tabella;Cod. Iva Z0: Natura (Z_INI NATURAIVA);");
    EXPECT_EQ(missing("000051"), "");
    const std::string one = compact(file("000051"));
    EXPECT_NE(one.find("<Natura>N3.1</Natura><ImponibileImporto>10.00"), std::string::npos) << one;
    EXPECT_NE(one.find("<Natura>N6.1</Natura><ImponibileImporto>10.00"), std::string::npos) << one;
    // Stated by the firm, the code without words gives the file.
    appendRows("Z_INI", {{{"CATEG", "NATURAIVA"}, {"COD", "Z0"}, {"VALORE", "N2.1"}}});
    EXPECT_EQ(missing("000050"), "Cod. Iva XY: non in tabella;");
}
