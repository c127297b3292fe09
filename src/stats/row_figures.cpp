#include "stats/row_figures.hpp"

#include "platform/base/value.hpp"
#include "platform/table/work_area.hpp"

namespace stats {

RowFigures rowFigures(const documents::TotalsRow& row, Prices prices, bool creditNote) {
    // The row's amount is the documents' own, so a statistic adds up to what
    // the documents stored and printed.
    const double amount = documents::rowAmount(documents::kDocumentAmounts, row);
    RowFigures f;
    if (prices == Prices::VatIncluded) {
        f.net = amount * 100 / (100 + row.ali_iva);
        f.vat = amount - f.net;
    } else {
        f.net = amount;
        f.vat = amount * row.ali_iva / 100;
    }
    if (row.cod_iva == "E15") f.exempt = f.net;
    if (creditNote) {
        f.net = -f.net;
        f.vat = -f.vat;
        f.exempt = -f.exempt;
    }
    return f;
}

double grossAmount(const documents::TotalsRow& row) {
    documents::TotalsRow plain = row;
    plain.sconto = plain.sconto1 = plain.sconto2 = 0;
    return documents::rowAmount(documents::kDocumentAmounts, plain);
}

namespace {

std::string textAt(const table::WorkArea& w, int p) {
    if (p == 0) return {};
    const base::Value v = w.fieldGet(p);
    return v.isText() ? v.text() : std::string();
}

double numberAt(const table::WorkArea& w, int p) {
    if (p == 0) return 0;
    const base::Value v = w.fieldGet(p);
    return v.isNumber() ? v.number() : 0;
}

} // namespace

RowReader::RowReader(const table::WorkArea& w)
    : w_(w), art_(w.fieldPos("COD_ART")), des_(w.fieldPos("DESCRIZ")), qty_(w.fieldPos("QUANTIT")),
      price_(w.fieldPos("PREZZO")), sc_(w.fieldPos("SCONTO")), sc1_(w.fieldPos("SCONTO1")),
      sc2_(w.fieldPos("SCONTO2")), iva_(w.fieldPos("COD_IVA")) {}

std::string RowReader::article() const { return textAt(w_, art_); }
std::string RowReader::descriz() const { return textAt(w_, des_); }

documents::TotalsRow RowReader::read(documents::VatRates& rates, double cambio) const {
    documents::TotalsRow r;
    r.quantit = numberAt(w_, qty_);
    r.prezzo = numberAt(w_, price_);
    r.sconto = numberAt(w_, sc_);
    r.sconto1 = numberAt(w_, sc1_);
    r.sconto2 = numberAt(w_, sc2_);
    r.cambio = cambio;
    r.cod_iva = textAt(w_, iva_);
    r.ali_iva = rates.rate(r.cod_iva);
    return r;
}

} // namespace stats
