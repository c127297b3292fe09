#include "sales/prints/fattura_pa.hpp"

#include <cctype>

#include "platform/base/code_page.hpp"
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

// A text of the tables as the file holds it: UTF-8, of the Latin-1 letters
// the layout admits (the euro sign written out, any other character a "?").
std::string latin(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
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
std::string trimmed(std::string_view s) { return latin(Trim(s)); }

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

std::string nature(const PaVatCode& v) {
    if (v.cod_iva == "E15") return "N1";
    return v.esente ? "N4" : "N2";
}

// A row's amount: quantity (1 for 0) x price x rate, then each discount in
// turn when the first is not 0, every step to the cent.
double lineAmount(const PaLine& l, double rate) {
    double a = base::Round((l.quantit == 0 ? 1 : l.quantit) * l.prezzo * rate, 2);
    if (l.sconto != 0)
        for (double d : {l.sconto, l.sconto1, l.sconto2}) a -= base::Round(a * d / 100, 2);
    return a;
}

struct Summary {
    PaVatCode vat;
    double base = 0, tax = 0;
};

void party(devices::XmlWriter& x, const std::string& street, const TownField& town, const std::string& prov) {
    x.start("Sede");
    x.element("Indirizzo", trimmed(street));
    x.element("CAP", town.cap);
    x.element("Comune", latin(town.comune));
    if (!upperCode(prov).empty()) x.element("Provincia", upperCode(prov));
    x.element("Nazione", "IT");
    x.end();
}

std::string customerCode(const FieldValues& c) {
    const std::string vat = Alltrim(c.text("COD_FIS"));
    return base::Upper(vat.empty() ? Alltrim(c.text("COD_FIX")) : vat);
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
    need(customerCode(c).empty(), "Cliente: Cod. Fisc./P.IVA;");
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
    need(withholding && Trim(d.text("PA_CASSA")).empty(), "Ditta: Cod. Cassa Integr.;");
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
    const bool withholding = inv.ritesn == "S";
    const std::string sefisi = d.text("SEFISI");
    const std::string cf = Alltrim(d.text("PIVA"));
    const std::string fiscal = Alltrim(d.text("COD_FIX"));
    const std::string key = e.annofat + e.num_fat;
    const double contr = h.number("CONTRPERC");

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

    x.start("CessionarioCommittente");
    x.start("DatiAnagrafici");
    x.element("CodiceFiscale", latin(customerCode(c)));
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
    const std::string currency = upperCode(h.text("COD_VAL"));
    x.element("Divisa", currency.empty() ? "EUR" : currency);
    x.element("Data", dateText(h.date("DAT_FAT")));
    x.element("Numero", latin(key));
    if (withholding) {
        x.start("DatiRitenuta");
        x.element("TipoRitenuta", sefisi == "S" || sefisi == "X" ? "RT01" : "RT02");
        x.element("ImportoRitenuta", amount(h.number("IMPORTO") * h.number("RITEPERC") / 100));
        x.element("AliquotaRitenuta", amount(h.number("RITEPERC")));
        x.element("CausalePagamento", upperCode(d.text("PA_CAUP")));
        x.end();
        if (contr != 0) {
            x.start("DatiCassaPrevidenziale");
            x.element("TipoCassa", upperCode(d.text("PA_CASSA")));
            x.element("AlCassa", amount(contr));
            // IMPORTO holds the contribution already: its share of it.
            x.element("ImportoContributoCassa", amount(h.number("IMPORTO") * contr / (100 + contr)));
            x.element("AliquotaIVA", amount(inv.cassa_iva));
            x.end();
        }
    }
    x.element("ImportoTotaleDocumento", amount(e.totfatt));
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
    std::vector<Summary> summary;
    for (const PaLine& l : inv.lines) {
        Summary* s = nullptr;
        for (Summary& t : summary)
            if (t.vat.cod_iva == l.vat.cod_iva) s = &t;
        if (!s) s = &summary.emplace_back(Summary{l.vat});
        const double a = lineAmount(l, l.cambio == 0 ? 1 : l.cambio);
        s->base += a;
        s->tax += a * l.vat.ali_iva / 100;

        x.start("DettaglioLinee");
        x.element("NumeroLinea", std::to_string(l.number));
        std::string text = trimmed(l.descriz);
        x.element("Descrizione", text.empty() ? std::string(".") : text);
        if (l.quantit != 0) x.element("Quantita", decimals(l.quantit, 3));
        x.element("PrezzoUnitario", decimals(l.prezzo, 4));
        if (l.sconto != 0)
            for (double sc : {l.sconto, l.sconto1, l.sconto2})
                if (sc != 0) {
                    x.start("ScontoMaggiorazione");
                    x.element("Tipo", sc > 0 ? "SC" : "MG");
                    x.element("Percentuale", amount(sc < 0 ? -sc : sc));
                    x.end();
                }
        x.element("PrezzoTotale", amount(lineAmount(l, 1)));
        x.element("AliquotaIVA", amount(l.vat.ali_iva));
        if (withholding) x.element("Ritenuta", "SI");
        if (l.vat.ali_iva == 0) x.element("Natura", nature(l.vat));
        x.end();
    }
    const char esig = base::Left(e.esig_iva, 1).empty() ? 'I' : e.esig_iva[0];
    for (Summary& s : summary) {
        if (contr > 0) {
            s.base *= 1 + contr / 100;
            s.tax *= 1 + contr / 100;
        }
        x.start("DatiRiepilogo");
        x.element("AliquotaIVA", amount(s.vat.ali_iva));
        if (s.vat.ali_iva == 0) x.element("Natura", nature(s.vat));
        x.element("ImponibileImporto", amount(s.base));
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

std::optional<PaInvoice> readPaInvoice(const std::string& annofat, const std::string& num_fat) {
    SheetReader reader(documents::kInvoicePrintTotals, invoiceSource());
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

    int last = 0;
    for (const SheetRow& r : s->rows) {
        last = std::max(last, r.item);
        // Rows without a price (comments among them), and order rows with
        // nothing delivered, which the invoice does not count, give no line.
        if (r.prezzo == 0 || !r.counted) continue;
        inv.lines.push_back({r.item, r.descriz, r.quantit, r.prezzo, r.sconto, r.sconto1, r.sconto2, r.cambio,
                             code(r.cod_iva)});
    }
    // The charges the invoice's taxable total holds, after its rows.
    const double bank = inv.header.number("SPESEBA") * s->nrim, transport = inv.header.number("SPESETR");
    if (bank != 0) inv.lines.push_back({++last, "Spese incasso", 0, bank, 0, 0, 0, 0, code(s->codivac)});
    if (transport != 0) inv.lines.push_back({++last, "Spese trasporto", 0, transport, 0, 0, 0, 0, code(s->codivat)});
    return inv;
}

} // namespace sales::prints
