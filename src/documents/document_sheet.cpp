/*
 * Gathers each stored document into one DocumentSheet and walks a range of them for a print. The
 * SheetReader constructor opens the tables and loads the VAT codes; read then finds the header,
 * follows its codes to bank, customer and payment term, collects rows and due dates, and values
 * them last, because the totals need the rates and customer codes found before. forEachDocument
 * drives read and the caller's print along the header table. They all share the open work areas
 * and move their current records, so a walk can't rely on its position surviving a read.
 */
#include "documents/document_sheet.hpp"

#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "documents/profile.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace documents::page {
namespace {

using base::Value;

// The tables every kind needs. The constructor adds the kind's header and rows, and the link and
// due tables when the source asks for them; a table read through area() has to be in one of these
// places.
constexpr const char* kTables[] = {"Q_TABE01", "CCPCO", "Q_CLIENT", "Q_TABE03", "Q_TABE02"};

// The alias must already be open, since the result is dereferenced without a test; read makes sure
// of it by checking ok_ first.
table::WorkArea& area(const std::string& alias) { return *table::area(alias); }

// Seeks `key` exactly on the first tag of `alias`; the table stands on the
// record found or at end of file.
table::WorkArea& seek(const std::string& alias, const std::string& key) {
    table::WorkArea& w = area(alias);
    w.seekIn(1, Value(key), false);
    return w;
}

// Position 0 stands for a field the table lacks. That and a value of another type both read as
// blank, so one reader serves row tables with different columns; numberAt and dateAt follow the
// same rule.
std::string textAt(const table::WorkArea& w, int pos) {
    if (pos == 0) return {};
    const Value v = w.fieldGet(pos);
    return v.isText() ? v.text() : std::string();
}
double numberAt(const table::WorkArea& w, int pos) {
    if (pos == 0) return 0;
    const Value v = w.fieldGet(pos);
    return v.isNumber() ? v.number() : 0;
}
base::Date dateAt(const table::WorkArea& w, int pos) {
    if (pos == 0) return {};
    const Value v = w.fieldGet(pos);
    return v.isDate() ? v.date() : base::Date();
}

// The field positions of a row table, found once per table.
struct RowFields {
    RowFields(const table::WorkArea& w, const documents::DocumentProfile& kind)
        : annofat(w.fieldPos(kind.yearField)), num_fat(w.fieldPos(kind.numberField)), item(w.fieldPos("ITEM")),
          tiporeg(w.fieldPos("TIPOREG")), cod_art(w.fieldPos("COD_ART")), descriz(w.fieldPos("DESCRIZ")),
          unimis(w.fieldPos("UNIMIS")), quantit(w.fieldPos("QUANTIT")), prezzo(w.fieldPos("PREZZO")),
          cod_iva(w.fieldPos("COD_IVA")), sconto(w.fieldPos("SCONTO")), sconto1(w.fieldPos("SCONTO1")),
          sconto2(w.fieldPos("SCONTO2")), annoord(w.fieldPos("ANNOORD")), des_agg(w.fieldPos("DES_AGG")),
          descri2(w.fieldPos("DESCRI2")), misbase(w.fieldPos("MISBASE")), misalte(w.fieldPos("MISALTE")),
          misqta(w.fieldPos("MISQTA")), n_serie(w.fieldPos("N_SERIE")),
          cambio(w.fieldPos("CAMBIO")), sca_ord(w.fieldPos("SCA_ORD")) {
        // The single digit is appended to "NOTE0", giving NOTE01 to NOTE08 in that order;
        // SheetRow::notes keeps the order, with an empty text for a field the table lacks.
        for (int i = 1; i <= 8; ++i) notes.push_back(w.fieldPos("NOTE0" + std::to_string(i)));
    }
    int annofat, num_fat, item, tiporeg, cod_art, descriz, unimis, quantit, prezzo, cod_iva, sconto, sconto1,
        sconto2, annoord, des_agg, descri2, misbase, misalte, misqta, n_serie, cambio, sca_ord;
    std::vector<int> notes;
};


} // namespace

// Copies the values while the record is current, so they stay readable after the table moves on.
// Field positions count from 1.
FieldValues::FieldValues(const table::WorkArea& w) {
    fields_.reserve(static_cast<std::size_t>(w.fieldCount()));
    for (int i = 1; i <= w.fieldCount(); ++i) fields_.emplace_back(w.field(i).name, w.fieldGet(i));
}

// Names match without regard to case and the first match wins. The pointer leads into fields_, so
// it is good only while this object lives unchanged.
const Value* FieldValues::find(std::string_view name) const {
    for (const auto& [n, v] : fields_)
        if (base::iequals(n, name)) return &v;
    return nullptr;
}

std::string FieldValues::text(std::string_view name) const {
    const Value* v = find(name);
    return v && v->isText() ? v->text() : std::string();
}

double FieldValues::number(std::string_view name) const {
    const Value* v = find(name);
    return v && v->isNumber() ? v->number() : 0;
}

base::Date FieldValues::date(std::string_view name) const {
    const Value* v = find(name);
    return v && v->isDate() ? v->date() : base::Date();
}

// Sums goods, not base, so charges stay out. With goods 100 and base 110 at 22%, and goods 50 at
// rate 0, the result is 100.
double DocumentSheet::goodsTaxable() const {
    double sum = 0;
    for (const VatLine& l : vat)
        if (l.ali_iva != 0) sum += l.goods;
    return sum;
}

std::vector<VatLine> DocumentSheet::rateLines() const {
    std::vector<VatLine> out;
    for (const VatLine& l : vat)
        if (l.ali_iva != 0 && l.base != 0) out.push_back(l);
    // The sort is stable and vat is already in code order, so codes with equal rates stay in code
    // order: "04 " at 4, "22 " at 22 and "22B" at 22 come out as "22 ", "22B", "04 ".
    std::stable_sort(out.begin(), out.end(), [](const VatLine& a, const VatLine& b) { return a.ali_iva > b.ali_iva; });
    return out;
}


// Keeps a reference to the profile and the kind pointer inside the source, so both must outlive
// the reader. The body uses source_, because the parameter has been moved from.
SheetReader::SheetReader(const documents::RoundingProfile& profile, SheetSource source)
    : profile_(profile), source_(std::move(source)) {
    table::KeepArea keep;
    std::vector<std::string> tables(std::begin(kTables), std::end(kTables));
    tables.push_back(source_.kind->header);
    tables.push_back(source_.kind->rows);
    if (source_.transportLinks) tables.emplace_back("Q_FATBOL");
    if (!source_.dueKind.empty()) tables.emplace_back("Q_SCARIG");
    ok_ = true;
    // Stops at the first table that can't be opened; read then returns nullopt and forEachDocument
    // returns -1.
    for (const std::string& t : tables)
        if (!ui::GSelect(t)) {
            ok_ = false;
            break;
        }
    if (ok_) {
        table::WorkArea& w = area("Q_TABE03");
        // The order is noted before setOrder changes it, so that it can be put back.
        keep.order(w);
        w.setOrder(1);
        const int c = w.fieldPos("COD_IVA"), d = w.fieldPos("DES_IVA"), a = w.fieldPos("ALI_IVA");
        // Loaded once: a rate changed in the table later is not seen by this reader.
        for (w.goTop(); !w.eof(); w.skip(1)) codes_.push_back({textAt(w, c), textAt(w, d), numberAt(w, a)});
    }
}

// The code is padded to three characters to match the stored text, so "4" is sought as "4  ".
// Returns null for an unknown code.
const SheetReader::Code* SheetReader::code(const std::string& cod_iva) const {
    const std::string key = base::Padr(cod_iva, 3);
    for (const Code& c : codes_)
        if (c.cod_iva == key) return &c;
    return nullptr;
}

// Gives 0 both for an unknown code and for a code whose rate is 0; use code() where the difference
// matters.
double SheetReader::rate(const std::string& cod_iva) const {
    const Code* c = code(cod_iva);
    return c ? c->ali_iva : 0;
}

table::WorkArea& SheetReader::headers() { return area(source_.kind->header); }

FieldValues SheetReader::company() {
    table::WorkArea& w = area("Q_TABE01");
    w.goTop();
    return FieldValues(w);
}

// Appends the rows to the sheet with their rates but leaves imptot at 0: read fills it once the
// totals are computed.
void SheetReader::readRows(DocumentSheet& s, const std::string& key) {
    table::WorkArea& w = area(source_.kind->rows);
    const RowFields f(w, *source_.kind);
    // Every row of the document on tag 1, whatever its number.
    table::eachOfKey(w, 1, Value(key), [&](table::WorkArea&) {
        SheetRow r;
        r.item = static_cast<int>(numberAt(w, f.item));
        r.tiporeg = textAt(w, f.tiporeg);
        r.cod_art = textAt(w, f.cod_art);
        r.descriz = textAt(w, f.descriz);
        r.unimis = textAt(w, f.unimis);
        r.cod_iva = textAt(w, f.cod_iva);
        r.annoord = textAt(w, f.annoord);
        r.descri2 = textAt(w, f.descri2);
        r.des_agg = textAt(w, f.des_agg);
        r.n_serie = textAt(w, f.n_serie);
        for (int p : f.notes) r.notes.push_back(textAt(w, p));
        r.quantit = numberAt(w, f.quantit);
        r.misbase = numberAt(w, f.misbase);
        r.misalte = numberAt(w, f.misalte);
        r.misqta = numberAt(w, f.misqta);
        r.cambio = numberAt(w, f.cambio);
        r.sca_ord = dateAt(w, f.sca_ord);
        r.prezzo = numberAt(w, f.prezzo);
        r.sconto = numberAt(w, f.sconto);
        r.sconto1 = numberAt(w, f.sconto1);
        r.sconto2 = numberAt(w, f.sconto2);
        // With everyRowCounts false, a row "A" with quantity 0 and ANNOORD "2024" is not counted;
        // with ANNOORD blank, Val gives 0 and it is. Uncounted rows still enter the sheet,
        // flagged.
        r.counted = source_.everyRowCounts || !(r.tiporeg == "A" && r.quantit == 0 && base::Val(r.annoord) > 0);
        r.ali_iva = rate(r.cod_iva);
        s.rows.push_back(std::move(r));
        return true;
    });
}

std::optional<DocumentSheet> SheetReader::read(const std::string& year, const std::string& number) {
    if (!ok_) return std::nullopt;
    // The key has a fixed width of ten characters, shorter parts filled with blanks on the right:
    // "2024" and "15" give "202415    ". The links, rows and due dates are found by the same key.
    const std::string key = base::Padr(year, 4) + base::Padr(number, 6);
    table::WorkArea& h = seek(source_.kind->header, key);
    if (!h.found()) return std::nullopt;
    DocumentSheet s;
    s.header = FieldValues(h);
    const FieldValues& inv = s.header;

    // The seek's outcome is not tested: a miss leaves the blank record, and the padding turns it
    // into blanks of the usual widths. The customer and payment term below work the same way.
    table::WorkArea& bank = seek("CCPCO", inv.text("COD_CCP"));
    s.abi = base::Padr(textAt(bank, bank.fieldPos("ABI")), 5);
    s.cab = base::Padr(textAt(bank, bank.fieldPos("CAB")), 5);
    s.cin = base::Padr(textAt(bank, bank.fieldPos("CIN")), 1);
    s.iban = base::Padr(textAt(bank, bank.fieldPos("IBAN")), 27);
    s.bic = base::Padr(textAt(bank, bank.fieldPos("BIC")), 11);

    // Both parts come from the header at their stored width, so joining them needs no padding.
    table::WorkArea& c = seek("Q_CLIENT", inv.text("TIPO") + inv.text("CODICE"));
    s.customer = FieldValues(c);
    s.codivac = s.customer.text("COD_IVA1");
    s.codivat = s.customer.text("COD_IVA");
    s.aliivac = rate(s.codivac);
    s.aliivat = rate(s.codivat);

    table::WorkArea& pay = seek("Q_TABE02", base::Padr(inv.text("COD_PAG"), 3));
    s.des_pag = base::Padr(textAt(pay, pay.fieldPos("DES_PAG")), 35);
    s.tipop = base::Padr(textAt(pay, pay.fieldPos("TIPOP")), 1);
    s.nrim = static_cast<int>(numberAt(pay, pay.fieldPos("NRIM")));

    if (source_.transportLinks) {
        table::WorkArea& links = area("Q_FATBOL");
        const int b = links.fieldPos("NUM_BOL"), d = links.fieldPos("DAT_BOL");
        table::eachOfKey(links, 1, Value(key), [&](table::WorkArea&) {
            s.transport.push_back({textAt(links, b), dateAt(links, d)});
            return true;
        });
    }

    // Must come before the valuation, which works on s.rows.
    readRows(s, key);

    if (!source_.dueKind.empty()) {
        table::WorkArea& due = area("Q_SCARIG");
        const int k = due.fieldPos("TIPODOC"), d = due.fieldPos("SCAD"), a = due.fieldPos("IMPO"),
                  t = due.fieldPos("TIPOP"), i = due.fieldPos("ITEM");
        table::eachOfKey(due, 1, Value(key), [&](table::WorkArea&) {
            DueRow r{textAt(due, k), dateAt(due, d), numberAt(due, a), textAt(due, t),
                     static_cast<int>(numberAt(due, i))};
            // The key holds no document kind, so rows of other kinds with the same year and number
            // turn up here and are filtered out. For "FT", rows marked "FT" or blank are kept and
            // "FC" is dropped.
            if (r.tipodoc == source_.dueKind || base::Trim(r.tipodoc).empty())
                s.dues.push_back(std::move(r));
            return true;
        });
    }

    documents::TotalsHeader th;
    th.riteperc = inv.number("RITEPERC");
    th.contrperc = inv.number("CONTRPERC");
    th.speseba = inv.number("SPESEBA");
    th.spesetr = inv.number("SPESETR");
    th.nrim = s.nrim;
    th.codivac = s.codivac;
    th.codivat = s.codivat;
    th.aliivac = s.aliivac;
    th.aliivat = s.aliivat;
    th.cambio = documents::currencyRate(inv.text("COD_VAL"));
    th.takings = documents::tillTakings(inv.text("ORD_OP"), inv.number("SPESEBO"));
    // Asked only when both percentages are above 0; otherwise the flag keeps its default.
    if (th.riteperc > 0 && th.contrperc > 0) th.contributionWithheld = documents::withholdsContribution();
    std::vector<documents::TotalsRow> counted;
    for (const SheetRow& r : s.rows)
        if (r.counted)
            counted.push_back({r.quantit, r.prezzo, r.sconto, r.sconto1, r.sconto2, r.cambio, r.cod_iva, r.ali_iva});
    s.totals = documents::computeTotals(profile_, th, counted);
    // The amounts follow the counted rows only, so i advances on those alone. If the second of
    // three rows is not counted, amounts[0] goes to the first and amounts[1] to the third. Both
    // loops must test the same flag.
    std::size_t i = 0;
    for (SheetRow& r : s.rows)
        if (r.counted) r.imptot = s.totals.amounts[i++];

    // Starts a line with the code, its rate and description; the caller fills in the amounts. An
    // unknown code keeps rate 0 and a blank description.
    const auto line = [&](const std::string& cod_iva) {
        VatLine l;
        l.cod_iva = base::Padr(cod_iva, 3);
        if (const Code* known = code(l.cod_iva)) {
            l.known = true;
            l.ali_iva = known->ali_iva;
            l.des_iva = base::Padr(known->des_iva, 35);
        } else {
            l.des_iva = std::string(35, ' ');
        }
        return l;
    };
    if (!s.totals.groups.empty() && profile_.vat == documents::RoundingProfile::Vat::ByCode) {
        // The groups of the document's amounts: rows, charges and contribution, VAT to the cent.
        for (const documents::VatGroup& g : s.totals.groups) {
            VatLine l = line(g.cod_iva);
            l.base = g.taxable;
            l.goods = g.goods;
            l.tax = g.vat;
            // A known code stays even with a taxable of 0, while an unknown one needs an amount to
            // appear.
            if (l.known || l.base != 0) s.vat.push_back(std::move(l));
        }
    } else {
        // The other profiles, or a document without groups, take the totals' parallel code and
        // amount lists. These give no separate goods figure, so goods equals base, and the tax is
        // worked out here without rounding.
        for (std::size_t k = 0; k < s.totals.acodiva.size(); ++k) {
            VatLine l = line(s.totals.acodiva[k]);
            l.base = l.goods = s.totals.aimpiva[k];
            l.tax = documents::vatUnrounded(l.base, l.ali_iva);
            if (l.known || l.base != 0) s.vat.push_back(std::move(l));
        }
    }
    // rateLines relies on this code order for codes with equal rates.
    std::sort(s.vat.begin(), s.vat.end(), [](const VatLine& a, const VatLine& b) { return a.cod_iva < b.cod_iva; });
    return s;
}

int forEachDocument(InvoiceRange& range, SheetReader& reader, const std::function<void(const DocumentSheet&)>& print) {
    if (!reader.ok()) return -1;
    const std::string year = base::Padr(range.annofat, 4);
    const std::string last = base::Padr(range.num_faz, 6);
    std::string number = base::Padr(range.num_fat, 6);
    // Texts are compared, so "10" sorts before "9" and a range from "9" to "10" ends here with
    // num_fat untouched. The numbers have to be given as the table stores them.
    if (number > last) return 0;
    table::WorkArea& h = reader.headers();
    table::KeepArea keep;
    keep.order(h);
    h.setOrder(1);
    const int y = h.fieldPos(reader.source().kind->yearField), n = h.fieldPos(reader.source().kind->numberField);
    int printed = 0;
    // A soft seek: when the first number doesn't exist, the walk starts at the next one present.
    h.seek(Value(year + number), true);
    while (!h.eof() && textAt(h, y) == year && textAt(h, n) <= last) {
        number = textAt(h, n);
        // Set before the print, so the caller's range shows the number being worked on.
        range.num_fat = number;
        if (std::optional<DocumentSheet> s = reader.read(year, number)) {
            print(*s);
            ++printed;
        }
        // Sought again after the print: the next one is the next number, even
        // when this invoice went meanwhile.
        h.setOrder(1);
        // Skips only when the number is still there. If 15 has gone and 17 follows, the soft seek
        // already stands on 17, and a skip would pass over it.
        if (h.seek(Value(year + number), true)) h.skip(1);
    }
    range.num_fat = last;
    return printed;
}

} // namespace documents::page
