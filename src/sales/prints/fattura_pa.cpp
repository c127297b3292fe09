#include "sales/prints/fattura_pa.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/base/code_page.hpp"
#include "platform/base/fixed_record.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/xml_writer.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace sales::prints {
namespace {

using base::Alltrim;
using base::Trim;

constexpr const char* kNamespace = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
constexpr const char* kSignature = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kInstance = "http://www.w3.org/2001/XMLSchema-instance";
// The version of the layout in force, which the schema a site keeps must bear.
constexpr const char* kSchemaVersion = "1.2.2";

// Whether `file` is the layout's schema in force: its root element declares
// the layout's namespace as its target and the version in force.
bool schemaInForce(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t root = head.find(":schema");
    if (root == std::string::npos) return false;
    const std::size_t close = head.find('>', root);
    const std::string tag = head.substr(root, close == std::string::npos ? std::string::npos : close - root);
    return tag.find(std::string("targetNamespace=\"") + kNamespace + "\"") != std::string::npos &&
           tag.find(std::string("version=\"") + kSchemaVersion + "\"") != std::string::npos;
}

// A text of the tables cleaned of what an XML document cannot hold: control
// characters (a line break typed into a name, a table another program wrote)
// become blanks.
std::string xmlClean(std::string_view s) { return base::blankControls(s); }

// A text of the tables as the file holds it: UTF-8, of the Latin-1 letters
// the layout admits (the euro sign written out, any other character a "?").
std::string latin(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : xmlClean(s)) {
        const char32_t u = base::cp858ToUnicode(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u <= 0xFF) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += u == 0x20AC ? "EUR" : "?";
        }
    }
    return out;
}
std::string trimmed(std::string_view s) { return latin(Trim(xmlClean(s))); }

// An amount: rounded to two decimals, "." as the decimal point, no blanks.
std::string amount(double v) { return Alltrim(base::Str(base::Round(v, 2), 20, 2)); }
// A quantity or a price: two decimals, more (up to `most`) when it has them.
std::string decimals(double v, int most) {
    std::string s = Alltrim(base::Str(base::Round(v, most), 24, most));
    while (most-- > 2 && s.back() == '0') s.pop_back();
    return s;
}
std::string dateText(base::Date d) {
    const std::string s = d.dtos();
    return s.size() == 8 ? s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) : std::string();
}
std::string upperCode(std::string_view s) { return base::Upper(Alltrim(s)); }

// The nature of a zero rate, as the exchange system takes it today: the
// stamp-duty code "E15" excluded (N1), a code marked exempt (N4), any other
// not subject to VAT for other reasons (N2.2).
std::string nature(const PaVatCode& v) {
    if (base::Trim(v.cod_iva) == "E15") return "N1";
    return v.esente ? "N4" : "N2.2";
}

void party(devices::XmlWriter& x, const std::string& street, const TownField& town, const std::string& prov) {
    x.start("Sede");
    x.element("Indirizzo", trimmed(street));
    x.element("CAP", town.cap);
    x.element("Comune", latin(town.comune));
    if (!upperCode(prov).empty()) x.element("Provincia", upperCode(prov));
    x.element("Nazione", "IT");
    x.end();
}

// The customer's VAT number (COD_FIS) and fiscal code (COD_FIX), trimmed and
// in capitals.
std::string customerVat(const FieldValues& c) { return base::Upper(Alltrim(c.text("COD_FIS"))); }
std::string customerFiscal(const FieldValues& c) { return base::Upper(Alltrim(c.text("COD_FIX"))); }

// A line's discounts as the amounts per unit that lead from its written unit
// price to its amount in the books: each discount the books took (their
// cascade, each to the cent), the last carrying what the rounding of the
// gross amount left, so that (unit price less the discounts) x quantity is
// the amount written as PrezzoTotale to well within a cent. Signed as the
// books' discount, per unit of the quantity written (1 when there is none).
std::vector<double> discountsPerUnit(const PaLine& l, double unit, double quantity) {
    documents::TotalsRow r{l.quantit, l.prezzo, 0, 0, 0, l.cambio, l.vat.cod_iva, l.vat.ali_iva};
    std::vector<double> out;
    const double rates[3] = {l.sconto, l.sconto1, l.sconto2};
    double before = documents::rowAmount(documents::kDocumentAmounts, r), written = 0;
    int last = -1;
    for (int k = 0; k < 3; ++k)
        if (rates[k] != 0) last = k;
    for (int k = 0; k <= last; ++k) {
        (k == 0 ? r.sconto : k == 1 ? r.sconto1 : r.sconto2) = rates[k];
        const double after = k == last ? l.amount : documents::rowAmount(documents::kDocumentAmounts, r);
        double d = base::Round((before - after) / quantity, 8);
        if (k == last) d = base::Round(unit - l.amount / quantity - written, 8);
        written += d;
        before = after;
        out.push_back(d);
    }
    return out;
}

} // namespace

TownField splitTown(const std::string& field) {
    const std::string first = base::Left(field, 5);
    if (base::Val(first) != 0) return {first, Alltrim(base::Substr(field, 6))};
    return {std::string(5, ' '), Trim(field)};
}

bool toPublicBody(const PaInvoice& inv) { return Trim(inv.customer.text("PA_ID")).size() == 6; }

std::string paMissingData(const PaInvoice& inv) {
    const FieldValues& c = inv.customer;
    const FieldValues& d = inv.company;
    const TownField ct = splitTown(c.text("LOCALIT")), dt = splitTown(d.text("COMUNE"));
    const bool withholding = inv.ritesn == "S";
    const std::string paId = Trim(c.text("PA_ID"));
    std::string out;
    const auto need = [&](bool missing, const char* text) {
        if (missing) out += text;
    };
    // A blank office code is a customer that is not a public body.
    need(!paId.empty() && paId.size() != 6, "Cliente: codice ID_PA;");
    need(customerVat(c).empty() && customerFiscal(c).empty(), "Cliente: Cod. Fisc./P.IVA;");
    need(ct.comune.empty(), "Cliente: COMUNE;");
    need(Trim(ct.cap).empty(), "Cliente: CAP (campo 'COMUNE');");
    need(Trim(c.text("INDIRIZ")).empty(), "Cliente: INDIRIZZO;");
    need(withholding && inv.cassa_iva == 0, "Cliente: COD_IVA;");
    need(Trim(dt.cap).empty(), "Ditta: CAP (campo 'COMUNE');");
    need(dt.comune.empty(), "Ditta: COMUNE;");
    need(Trim(d.text("VIA")).empty(), "Ditta: INDIRIZZO;");
    need(Alltrim(d.text("PIVA")).empty(), "Ditta: Cod:Fisc/P.Iva;;");
    need(Trim(d.text("PA_REGF")).empty(), "Ditta: Regime Fiscale;");
    need(Trim(d.text("PA_CAUP")).empty(), "Ditta: Causale Pagam.;");
    need((withholding || inv.header.number("CONTRPERC") > 0) && Trim(d.text("PA_CASSA")).empty(),
         "Ditta: Cod. Cassa Integr.;");
    return out;
}

std::string paFileName(const PaInvoice& inv, const std::string& pa_num) {
    return "IT" + Alltrim(inv.company.text("PIVA")) + "_" + pa_num + ".xml";
}

bool validProgressive(const std::string& pa_num) {
    if (pa_num.empty() || pa_num.size() > 5) return false;
    for (char c : pa_num)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string fatturaPA(const PaInvoice& inv, const PaEntry& e) {
    const FieldValues& d = inv.company;
    const FieldValues& c = inv.customer;
    const FieldValues& h = inv.header;
    const bool publicBody = toPublicBody(inv);
    const char* format = publicBody ? "FPA12" : "FPR12";
    const std::string sefisi = d.text("SEFISI");
    const std::string cf = Alltrim(d.text("PIVA"));
    const std::string fiscal = Alltrim(d.text("COD_FIX"));
    const std::string key = e.annofat + e.num_fat;
    const documents::DocumentTotals& t = inv.totals;

    devices::XmlWriter x;
    x.start("p:FatturaElettronica");
    x.attribute("versione", format);
    x.attribute("xmlns:p", kNamespace);
    x.attribute("xmlns:ds", kSignature);
    x.attribute("xmlns:xsi", kInstance);

    x.start("FatturaElettronicaHeader");
    x.start("DatiTrasmissione");
    x.start("IdTrasmittente");
    x.element("IdPaese", "IT");
    x.element("IdCodice", base::Upper(fiscal.empty() ? cf : fiscal));
    x.end();
    x.element("ProgressivoInvio", latin(key));
    x.element("FormatoTrasmissione", format);
    x.element("CodiceDestinatario", publicBody ? upperCode(c.text("PA_ID")) : std::string("0000000"));
    x.end();

    x.start("CedentePrestatore");
    x.start("DatiAnagrafici");
    x.start("IdFiscaleIVA");
    x.element("IdPaese", "IT");
    x.element("IdCodice", latin(cf));
    x.end();
    x.start("Anagrafica");
    if (sefisi == "S") {
        x.element("Nome", trimmed(d.text("NOME")));
        x.element("Cognome", trimmed(d.text("COGNOME")));
    } else {
        x.element("Denominazione", trimmed(d.text("DES_DIT")));
    }
    x.end();
    x.element("RegimeFiscale", upperCode(d.text("PA_REGF")));
    x.end();
    party(x, d.text("VIA"), splitTown(d.text("COMUNE")), d.text("PROV"));
    x.end();

    // The customer's VAT number as its VAT identity and its fiscal code as
    // such, each where there is one: a sole trader's two differ, and the
    // exchange system checks each against its own registry.
    x.start("CessionarioCommittente");
    x.start("DatiAnagrafici");
    if (const std::string vat = customerVat(c); !vat.empty()) {
        x.start("IdFiscaleIVA");
        x.element("IdPaese", "IT");
        x.element("IdCodice", latin(vat));
        x.end();
    }
    if (const std::string fiscal = customerFiscal(c); !fiscal.empty()) x.element("CodiceFiscale", latin(fiscal));
    x.start("Anagrafica");
    x.element("Denominazione", trimmed(c.text("RAG_SOC")));
    x.end();
    x.end();
    party(x, c.text("INDIRIZ"), splitTown(c.text("LOCALIT")), c.text("PROVINC"));
    x.end();
    x.end();

    x.start("FatturaElettronicaBody");
    x.start("DatiGenerali");
    x.start("DatiGeneraliDocumento");
    x.element("TipoDocumento", h.text("COD_VEN") == "NC" ? "TD04" : "TD01");
    // Every amount of the file is the document's own, in the home currency
    // as the books hold it (rows at their rates, charges at the document's).
    x.element("Divisa", "EUR");
    x.element("Data", dateText(h.date("DAT_FAT")));
    x.element("Numero", latin(key));
    if (t.totrite != 0) {
        x.start("DatiRitenuta");
        x.element("TipoRitenuta", sefisi == "S" || sefisi == "X" ? "RT01" : "RT02");
        x.element("ImportoRitenuta", amount(t.totrite));
        x.element("AliquotaRitenuta", amount(t.riteperc));
        x.element("CausalePagamento", upperCode(d.text("PA_CAUP")));
        x.end();
    }
    if (t.contr != 0) {
        const PaVatCode& v = inv.contributionVat;
        x.start("DatiCassaPrevidenziale");
        x.element("TipoCassa", upperCode(d.text("PA_CASSA")));
        x.element("AlCassa", amount(t.contrperc));
        x.element("ImportoContributoCassa", amount(t.contr));
        x.element("AliquotaIVA", amount(v.ali_iva));
        if (v.ali_iva == 0) x.element("Natura", nature(v));
        x.end();
    }
    x.element("ImportoTotaleDocumento", amount(t.grandTotal()));
    x.end();
    if (!Trim(e.IdDocumento).empty()) {
        x.start("DatiContratto");
        x.element("IdDocumento", trimmed(e.IdDocumento));
        if (!e.DataDocumento.empty()) x.element("Data", dateText(e.DataDocumento));
        if (!Trim(e.CodiceCUP).empty()) x.element("CodiceCUP", trimmed(e.CodiceCUP));
        if (!Trim(e.CodiceCIG).empty()) x.element("CodiceCIG", trimmed(e.CodiceCIG));
        x.end();
    }
    x.end();

    x.start("DatiBeniServizi");
    for (const PaLine& l : inv.lines) {
        x.start("DettaglioLinee");
        x.element("NumeroLinea", std::to_string(l.number));
        std::string text = trimmed(l.descriz);
        x.element("Descrizione", text.empty() ? std::string(".") : text);
        // A return (a negative quantity) is a positive quantity at a negative
        // price; the price in the home currency, as the amount. A quantity
        // of 0 counts as 1, as in the books, and is not written.
        const double unit = base::Round(l.prezzo * (l.cambio == 0 ? 1 : l.cambio) * (l.quantit < 0 ? -1 : 1), 8);
        const double quantity = l.quantit < 0 ? -l.quantit : l.quantit;
        if (l.quantit != 0) x.element("Quantita", decimals(quantity, 3));
        x.element("PrezzoUnitario", decimals(unit, 8));
        const std::vector<double> off = discountsPerUnit(l, unit, quantity == 0 ? 1 : quantity);
        for (std::size_t k = 0; k < off.size(); ++k) {
            const double rate = k == 0 ? l.sconto : k == 1 ? l.sconto1 : l.sconto2;
            if (rate == 0 && off[k] == 0) continue;
            x.start("ScontoMaggiorazione");
            x.element("Tipo", rate >= 0 ? "SC" : "MG");
            x.element("Importo", decimals(rate >= 0 ? off[k] : -off[k], 8));
            x.end();
        }
        x.element("PrezzoTotale", amount(l.amount));
        x.element("AliquotaIVA", amount(l.vat.ali_iva));
        if (l.withheld && t.totrite != 0) x.element("Ritenuta", "SI");
        if (l.vat.ali_iva == 0) x.element("Natura", nature(l.vat));
        x.end();
    }
    // One summary per VAT code of the amounts: its lines, with the
    // contribution counted under it, and its VAT to the cent.
    const char esig = base::Left(e.esig_iva, 1).empty() ? 'I' : e.esig_iva[0];
    for (const PaSummary& s : inv.summaries) {
        x.start("DatiRiepilogo");
        x.element("AliquotaIVA", amount(s.vat.ali_iva));
        if (s.vat.ali_iva == 0) x.element("Natura", nature(s.vat));
        x.element("ImponibileImporto", amount(s.taxable));
        x.element("Imposta", amount(s.tax));
        if (s.vat.ali_iva != 0) x.element("EsigibilitaIVA", std::string(1, esig));
        if (s.vat.ali_iva == 0 && !s.vat.des_iva.empty()) x.element("RiferimentoNormativo", latin(s.vat.des_iva));
        x.end();
    }
    x.end();

    x.start("DatiPagamento");
    const std::string condition = base::Left(e.cond_pagam, 4);
    x.element("CondizioniPagamento", condition);
    const auto detail = [&](base::Date due, double amountDue) {
        x.start("DettaglioPagamento");
        x.element("ModalitaPagamento", base::Left(e.mod_pagam, 4));
        if (!due.empty()) x.element("DataScadenzaPagamento", dateText(due));
        x.element("ImportoPagamento", amount(amountDue));
        if (!e.iban.empty()) x.element("IBAN", base::Strtran(Alltrim(e.iban), " "));
        x.end();
    };
    // Payment by instalments: one detail per due date of the invoice.
    if (condition == "TP01" && !inv.dues.empty()) {
        for (const DueRow& r : inv.dues) detail(r.scad, r.impo);
    } else {
        detail(e.scad_pagam, e.imp_pagam);
    }
    x.end();
    return x.finish();
}

std::string paDocumentFault(const std::string& xml, const std::string& schemaFile) {
    if (std::string fault = devices::wellFormedFault(xml); !fault.empty()) return fault;
    return schemaFile.empty() ? std::string() : devices::validateXml(xml, schemaFile);
}

std::string paSchemaFile(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (base::Lower(p.extension().string()) != ".xsd" || !it->is_regular_file(ec)) continue;
        if (schemaInForce(p)) found.push_back(p);
    }
    if (found.empty()) return {};
    std::sort(found.begin(), found.end());
    return found.front().string();
}

std::optional<PaInvoice> readPaInvoice(const std::string& annofat, const std::string& num_fat) {
    SheetReader reader(documents::kDocumentAmounts, invoiceSource());
    if (!reader.ok()) return std::nullopt;
    std::optional<DocumentSheet> s = reader.read(annofat, num_fat);
    if (!s) return std::nullopt;
    table::KeepArea keep;
    PaInvoice inv;
    inv.company = reader.company();
    inv.customer = s->customer;
    inv.header = s->header;
    inv.dues = s->dues;

    std::vector<PaVatCode> codes;
    if (ui::GSelect("Q_TABE03")) {
        table::WorkArea& w = *table::current();
        keep.order(w);
        w.setOrder(1);
        for (w.goTop(); !w.eof(); w.skip(1)) {
            const FieldValues f(w);
            codes.push_back({f.text("COD_IVA"), f.number("ALI_IVA"), Trim(f.text("DES_IVA")), f.text("ESENTE") == "S"});
        }
    }
    const auto code = [&](const std::string& cod_iva) {
        const std::string k = base::Padr(cod_iva, 3);
        for (const PaVatCode& v : codes)
            if (v.cod_iva == k) return v;
        return PaVatCode{std::string(3, ' '), 0, {}, false};
    };
    if (ui::GSelect("Q_CAUVEN")) {
        table::WorkArea& w = *table::current();
        w.seekIn(1, base::Value(base::Padr(inv.header.text("COD_VEN"), 2)), false);
        inv.ritesn = w.found() ? FieldValues(w).text("RITESN") : std::string();
    }
    if (inv.ritesn == "S") inv.cassa_iva = code(inv.customer.text("COD_IVA")).ali_iva;

    // The amounts the invoice stores and posts: every row, a row of
    // quantity 0 counting as 1 x its price (an order row with nothing
    // delivered too), under the header's charges and percentages.
    {
        documents::VatRates rates;
        documents::TotalsHeader th;
        if (ui::GSelect("Q_FATTUR")) {
            table::WorkArea& w = *table::current();
            if (w.seekIn(1, base::Value(base::Padr(annofat, 4) + base::Padr(num_fat, 6)), false))
                th = documents::readTotalsHeader(w, rates);
        }
        std::vector<documents::TotalsRow> all;
        for (const SheetRow& r : s->rows)
            all.push_back({r.quantit, r.prezzo, r.sconto, r.sconto1, r.sconto2, r.cambio, r.cod_iva, r.ali_iva});
        inv.totals = documents::documentAmounts(th, all);
    }
    const documents::DocumentTotals& t = inv.totals;
    int last = 0;
    for (std::size_t i = 0; i < s->rows.size(); ++i) {
        const SheetRow& r = s->rows[i];
        last = std::max(last, r.item);
        // Rows without a price (comments among them) give no line.
        if (r.prezzo == 0) continue;
        inv.lines.push_back({r.item, r.descriz, r.quantit, r.prezzo, r.sconto, r.sconto1, r.sconto2, r.cambio,
                             code(r.cod_iva), t.amounts[i], base::Trim(r.cod_iva) != "E15"});
    }
    // The charges the amounts count, after the rows, at the codes they were
    // counted under.
    if (t.totspe != 0)
        inv.lines.push_back({++last, "Spese incasso", 0, t.totspe, 0, 0, 0, 0, code(t.codivac), t.totspe, false});
    if (t.spesetr != 0)
        inv.lines.push_back({++last, "Spese trasporto", 0, t.spesetr, 0, 0, 0, 0, code(t.codivat), t.spesetr, false});
    inv.contributionVat = code(t.codcontr);
    for (const documents::VatGroup& g : t.groups) {
        const PaVatCode v = code(g.cod_iva);
        const bool lined = std::any_of(inv.lines.begin(), inv.lines.end(),
                                       [&](const PaLine& l) { return l.vat.cod_iva == v.cod_iva; });
        if (lined || g.taxable != 0) inv.summaries.push_back({v, g.taxable, g.vat});
    }
    return inv;
}

} // namespace sales::prints
