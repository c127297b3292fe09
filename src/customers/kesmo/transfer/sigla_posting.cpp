/*
 * Turns the extracted work tables into orders, customers and articles, then reports orders gone
 * from the ERP and packs the order files. postOrders opens the tables and leaves them open; it
 * also fills the article and customer lists the next two stages run through. postArticles reads
 * TMPANAM, TMPDESL and Q_ARTICO from those open areas, so it must run before missingOrders and
 * packOrders, which close all areas. Reads and locks act on an area's current record, and NetFunz
 * on the selected area, so an extra seek or select between two steps changes what the second one
 * touches.
 */
#include "customers/kesmo/transfer/sigla_posting.hpp"

#include <algorithm>
#include <set>

#include "customers/kesmo/base/conv_anno.hpp"
#include "customers/kesmo/base/ean13_pool.hpp"
#include "customers/kesmo/transfer/work_tables.hpp"
#include "documents/context.hpp"
#include "documents/numbering.hpp"
#include "masters/article.hpp"
#include "masters/new_code.hpp"
#include "orders/profiles.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "shell/computer_time.hpp"
#include "ui/table_access.hpp"

namespace kesmo::transfer {

using base::Value;

namespace {

// Gives the text as the field holds it, not trimmed here. A field that is not text gives "", so a
// numeric or date field cannot be read through this.
std::string raw(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}
// The work tables hold numbers as right-aligned text, so the leading blanks go before the
// conversion; a blank field counts as 0.
double number(const std::string& text) { return base::Val(base::Alltrim(text)); }
Value text(const std::string& s) { return Value(s); }
void say(const Progress& p, const std::string& s) {
    if (p.line) p.line(s);
}
std::string now() { return shell::computerTime(); }

// The pointer is followed unchecked: the alias must already be open when this is called.
table::WorkArea& area(const char* alias) { return *table::area(alias); }

// The record of `t` whose K1 key is `key`, exactly; false (the table at its
// end, so its fields read as blank) when there is none.
bool find(table::WorkArea& t, const std::string& key) { return t.seek(Value(key), false); }

// One row of an order as it will be written.
struct NewRow {
    // Field positions in Q_RIORD with their values. Year, number, item and quantities are not
    // among them, because writeRow adds those itself.
    std::vector<std::pair<int, Value>> fields;
    std::string codArt;
    // True for an ordered article, false for the accessory row derived from it; it decides whether
    // postOrders asks for EAN-13 codes.
    bool garment = true;
    // Counted from 0: sizes[0] goes to QTAT01 and sizes[19] to QTAT20.
    std::array<double, 20> sizes{};
};

// The description of article `code` (15 characters) in language `lingua`:
// "0" the article master's, another the ERP's text in that language; blank
// when neither has one.
std::string describe(const std::string& lingua, const std::string& code, const std::string& fallback) {
    // The fallback is returned only when no record is found; a record whose description is blank
    // gives that blank. The key is padded to 30 because that is the width of the code in both
    // tables, and TMPDESL has the language digit in front of it.
    if (lingua == "0") {
        table::WorkArea& anam = area("TMPANAM");
        return find(anam, base::Padr(code, 30)) ? raw(anam, "descrizion") : fallback;
    }
    table::WorkArea& desl = area("TMPDESL");
    return find(desl, lingua + base::Padr(code, 30)) ? raw(desl, "descrizion") : fallback;
}

// Let go of what an order's securing took: the rows appended and the header
// appended (record `headRec`, 0 for none) marked deleted, and every lock.
void release(table::WorkArea& heads, table::WorkArea& rows, const std::vector<std::uint32_t>& appended,
             std::uint32_t headRec) {
    // deleteRecord acts on the current record, hence the goTo before each. Old rows that were
    // merely locked are not in this list and keep their contents.
    for (std::uint32_t rec : appended) {
        rows.goTo(rec);
        rows.deleteRecord();
    }
    if (headRec) {
        heads.goTo(headRec);
        heads.deleteRecord();
    }
    // Unlocking comes last, so the records are still held while they are marked deleted.
    rows.unlock();
    heads.unlock();
}

// The positions of the row fields the posting writes, found once.
struct RowFields {
    explicit RowFields(const table::WorkArea& w)
        : annoord(w.fieldPos("ANNOORD")), ordine(w.fieldPos("ORDINE")), item(w.fieldPos("ITEM")),
          quantit(w.fieldPos("QUANTIT")), qtaord(w.fieldPos("QTAORD")) {
        // QTAT01 lands at index 0, matching the numbering of NewRow::sizes.
        for (int k = 1; k <= 20; ++k) qtat[static_cast<std::size_t>(k - 1)] = w.fieldPos("QTAT" + base::StrZero(k, 2));
    }
    // Positions count from 1 and hold only for the table the constructor was given.
    int annoord, ordine, item, quantit, qtaord;
    std::array<int, 20> qtat{};
};

// Every field of the current record blank (an old row's record taken again).
void clearRecord(table::WorkArea& w) {
    // Field numbers start at 1, so the last one is fieldCount() itself. A field of a type not
    // listed below keeps its old content.
    for (int f = 1; f <= w.fieldCount(); ++f) {
        const char type = w.field(f).type;
        if (type == 'C') w.fieldPut(f, Value(std::string()));
        else if (type == 'N') w.fieldPut(f, Value(0.0));
        else if (type == 'D') w.fieldPut(f, Value(base::Date()));
        else if (type == 'L') w.fieldPut(f, Value(false));
    }
}

// Writes row `r` of order `anno` + `ordine` as its item `item` into the
// current record of `rows`.
void writeRow(table::WorkArea& rows, const RowFields& at, const NewRow& r, const std::string& anno,
              const std::string& ordine, std::size_t item) {
    rows.fieldPut(at.annoord, Value(anno));
    rows.fieldPut(at.ordine, Value(ordine));
    rows.fieldPut(at.item, Value(static_cast<double>(item)));
    // These positions come from positions(), which resolved them against the same table.
    for (const auto& [field, value] : r.fields) rows.fieldPut(field, value);
    double sum = 0;
    for (std::size_t k = 0; k < 20; ++k) {
        rows.fieldPut(at.qtat[k], Value(r.sizes[k]));
        // The totals are derived here from the sizes, so they cannot drift from them: sizes of 2
        // and 3 put 5 in both QUANTIT and QTAORD.
        sum += r.sizes[k];
    }
    rows.fieldPut(at.quantit, Value(sum));
    rows.fieldPut(at.qtaord, Value(sum));
}

// The fields of a row by name, as positions of `rows`.
std::vector<std::pair<int, Value>> positions(const table::WorkArea& rows,
                                             std::initializer_list<std::pair<const char*, Value>> fields) {
    std::vector<std::pair<int, Value>> out;
    out.reserve(fields.size());
    for (const auto& [name, value] : fields) out.emplace_back(rows.fieldPos(name), value);
    return out;
}

// Writes one order: `header`'s fields into the order of tag-3 key `key`
// (found, or appended with the next number of year `eser`) and `made` as its
// rows. First it secures everything: the header locked (or appended), the
// order's old rows locked, the rows beyond them appended whole; a refusal
// takes back what was appended, so the order stays as it was, and gives
// false. Then it writes what stands secured, which nothing can refuse.
bool writeOrder(table::WorkArea& heads, table::WorkArea& rows, const RowFields& at, const std::string& key,
                const std::string& eser, const std::vector<std::pair<const char*, Value>>& header,
                const std::vector<NewRow>& made) {
    std::vector<std::uint32_t> old, appended;
    // Tag 3 is sought with season plus SGL_ORD, the key postOrders builds; this search decides
    // between replacing an order and numbering a new one.
    heads.setOrder(3);
    const bool existing = heads.seek(Value(key), false);
    std::string anno = eser, ordine;
    // Shared by both paths: a new header is filled during its append, an existing one only after
    // all the rows are secured.
    const auto writeHeader = [&](table::WorkArea& h) {
        for (const auto& [field, value] : header) h.fieldPut(field, value);
    };
    if (existing) {
        // NetFunz takes no area, it locks in the selected one, so the header area is selected
        // first. Nothing has been taken yet at this point, which is why a refusal can return
        // without release.
        table::select(heads.number());
        if (!ui::NetFunz("RLOCK")) return false;
        // An order already here keeps its own year and number; eser serves only for a new one.
        anno = raw(heads, "ANNOORD");
        ordine = raw(heads, "ORDINE");
        rows.setOrder(1);
        // Record numbers are collected before any row is changed. The later rewriting blanks and
        // refills ANNOORD and ORDINE, the fields this walk relies on, so walking and writing
        // together could lose the place.
        for (rows.seek(Value(anno + ordine), false);
             !rows.eof() && raw(rows, "ANNOORD") == anno && raw(rows, "ORDINE") == ordine; rows.skip(1))
            old.push_back(rows.recNo());
        table::select(rows.number());
        for (std::uint32_t rec : old) {
            rows.goTo(rec);
            if (!ui::NetFunz("RLOCK")) {
                // The 0 for the header record tells release to unlock the existing header without
                // deleting it.
                release(heads, rows, appended, 0);
                return false;
            }
        }
    } else {
        documents::DocumentContext ctx;
        ctx.profile = &orders::customerOrderProfile();
        ctx.annofat = eser;
        ctx.num_fat = "000001";
        if (documents::appendHeader(orders::customerOrderProfile(), ctx, documents::NumberOrigin::Next,
                                    writeHeader) != documents::NewHeader::Appended)
            return false;
        // The number starts as "000001" in the context and is read back after the append, which
        // may have moved it on to the next one.
        ordine = ctx.num_fat;
    }
    // Nonzero only for a header appended here, the one case in which a later refusal must delete
    // it.
    const std::uint32_t headRec = existing ? 0 : heads.recNo();
    table::select(rows.number());
    // Only the shortfall is appended: with 3 old rows and 5 new ones, i runs over 3 and 4 and
    // gives items 4 and 5. With as many old rows as new ones, or more, the loop does nothing.
    for (std::size_t i = old.size(); i < made.size(); ++i) {
        if (!ui::NetFunz("APPEND BLANK")) {
            release(heads, rows, appended, headRec);
            return false;
        }
        appended.push_back(rows.recNo());
        // An appended row can be filled at once because release can delete it again; the old rows
        // have no such way back and wait until the last append has succeeded.
        writeRow(rows, at, made[i], anno, ordine, i + 1);
    }

    // Writing what stands secured.
    for (std::size_t i = 0; i < old.size(); ++i) {
        rows.goTo(old[i]);
        if (i < made.size()) {
            // Rows do not all set the same fields. An accessory row has no UNIMIS, COSTO or
            // SGL_ORDEXT, and would otherwise inherit those of the garment row that used the
            // record before.
            clearRecord(rows);
            writeRow(rows, at, made[i], anno, ordine, i + 1);
        } else {
            rows.deleteRecord();
        }
    }
    if (existing) writeHeader(heads);
    heads.unlock();
    rows.unlock();
    return true;
}

} // namespace

std::array<std::string, 2> Descr_AdHoc(const std::string& cDescr40) {
    const std::size_t p = cDescr40.find('\\');
    const std::string blank(30, ' ');
    // This test comes first, so a "\" inside a short text is kept as an ordinary character.
    if (base::Trim(cDescr40).size() <= 30) return {base::Padr(cDescr40, 30), blank};
    if (p == std::string::npos) return {base::Padr(cDescr40, 30), blank};
    const std::string after = base::Padr(cDescr40.substr(p + 1), 30);
    if (p + 1 > 31) return {base::Padr(cDescr40, 30), after};
    return {base::Padr(cDescr40.substr(0, p), 30), after};
}

bool postOrders(OrdersPosted& out, const Progress& progress) {
    say(progress, "Leggo Archivi..");
    table::closeAll();
    // Tag 1 is the single K1 index built by indexWorkTables, so the indexing must have run before;
    // the find calls below depend on this order being set.
    for (const char* name : {"TmpTesD", "TmpMovM", "TmpMovT", "TmpAnaM", "TmpCliF", "TmpAgen", "TmpDesL", "TmpPaga"}) {
        if (table::use(name, table::OpenMode::Exclusive) != table::OpenResult::Ok) return false;
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    for (const char* name : {"KS_LINEE", "KS_TAG", "Q_ARTICO", "Q_CLIENT", "Q_ORDINI", "Q_RIORD"}) {
        if (!ui::GSelect(name)) return false;
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    if (progress.stage) progress.stage(3, now() + " - Ciclo ORDINI ");
    say(progress, "Inizio Ciclo Ordini");
    table::WorkArea& tesd = area("TMPTESD");
    table::WorkArea& movm = area("TMPMOVM");
    table::WorkArea& movt = area("TMPMOVT");
    table::WorkArea& clif = area("TMPCLIF");
    table::WorkArea& agen = area("TMPAGEN");
    table::WorkArea& paga = area("TMPPAGA");
    table::WorkArea& linee = area("KS_LINEE");
    table::WorkArea& sizes = area("KS_TAG");
    table::WorkArea& heads = area("Q_ORDINI");
    table::WorkArea& rows = area("Q_RIORD");
    std::set<std::string> assured;   // article + extension given their EAN-13 code in this run
    const RowFields at(rows);
    // Positions are looked up once, since the pairs are read again for each order row.
    std::array<std::pair<int, int>, 20> sizeAt{};   // qnttag k and u_qtaann k of TmpMovT
    for (int k = 1; k <= 20; ++k)
        sizeAt[static_cast<std::size_t>(k - 1)] = {movt.fieldPos("qnttag" + base::StrZero(k, 2)),
                                                   movt.fieldPos("u_qtaann" + base::StrZero(k, 2))};

    for (tesd.goTop(); !tesd.eof(); tesd.skip(1)) {
        const std::string eser = raw(tesd, "eserprotoc"), codstg = raw(tesd, "usr_codstg"),
                          nume = raw(tesd, "numeprotoc"), numero = raw(tesd, "numero"), cliFor = raw(tesd, "cli_for");
        say(progress, " Ord: " + eser + "-" + codstg + "-" + nume);
        const std::optional<std::string> season = ConvAnnoKesmo(std::nullopt, codstg);
        // Headers whose season code has no conversion, or converts to an empty text or one
        // starting with "-", are passed over and leave any order already here untouched.
        if (!season || season->empty() || (*season)[0] == '-') continue;
        const std::string stag = *season;
        // Only the last six characters of the number count: "0001234" gives "001234".
        // missingOrders builds the same text to recognise the order, so both must change together.
        const std::string sglOrd = eser + "-" + codstg + "-" + base::Right(nume, 6);

        // The customer, agent and payment of the header; the customer's language.
        const bool customer = find(clif, base::Padr(cliFor, 10));
        const std::string ragSoc = customer ? raw(clif, "ragionesoc") : "";
        const std::string banca = customer ? raw(clif, "usr_banca") : "";
        const CustomerEntry entry{base::Left(cliFor, 7), ragSoc,
                                  base::Trim(raw(clif, "indir1")) + " " + base::Trim(raw(clif, "indir2")),
                                  (base::Trim(raw(clif, "cap")).empty() ? "" : raw(clif, "cap") + " ") +
                                      raw(clif, "comune"),
                                  raw(clif, "provincia")};
        // Blanks are removed and zeros put in front, so "3" and " 3 " both become "003" and a
        // blank code becomes "000".
        const std::string codNaz = base::Padl(base::Strtran(raw(clif, "cod_nazion"), " ", ""), 3, '0');
        // "0" makes describe use the article master, while "1" and "2" select texts in TMPDESL.
        const std::string lingua = codNaz == "000" ? "0" : codNaz == "003" ? "2" : "1";
        const std::string pagamento = raw(tesd, "pagamento");
        const std::string desPag = find(paga, base::Padr(pagamento, 4)) ? raw(paga, "descrizion") : "";
        const std::string codAge = find(agen, base::Padr(raw(tesd, "agente"), 5)) ? raw(agen, "codfornito") : "";
        // The agent's name is in the customer table too, under the supplier code found in TMPAGEN.
        // This search moves clif off the customer, so nothing about the customer may be read from
        // it afterwards.
        const std::string desAge =
            !base::Trim(codAge).empty() && find(clif, base::Padr(codAge, 10)) ? raw(clif, "ragionesoc") : "";
        const base::Date scaOrd = base::Date::fromDtos(raw(tesd, "datapreeva"));
        const std::string capDest = raw(tesd, "cap_dest");
        const std::vector<std::pair<const char*, Value>> header = {
            {"TIPO", text("C")},
            {"CODICE", text(base::Left(cliFor, 7))},
            {"DAT_ORD", Value(base::Date::fromDtos(raw(tesd, "dataprotoc")))},
            {"SCA_ORD", Value(scaOrd)},
            {"NOTE", text("ORD=" + eser + raw(tesd, "tipoprotoc") + nume)},
            {"RAG_SOC", text(ragSoc)},
            {"COD_VAL", text(base::Trim(raw(tesd, "valuta")).empty() ? "EUR" : raw(tesd, "valuta"))},
            {"COD_PAG", text(pagamento)},
            {"KS_DES_PAG", text(desPag)},
            {"KS_DESTINA", text(raw(tesd, "rgsoc_dest"))},
            {"KS_DESINDI", text(raw(tesd, "indir_dest"))},
            {"KS_DESLOCA", text((base::Trim(capDest).empty() ? "" : capDest + " ") +
                                base::Trim(raw(tesd, "local_dest")) + " " + raw(tesd, "prov_dest"))},
            {"KS_COD_NAZ", text(codNaz)},
            {"KS_DEC_PAG", Value(base::Date::fromDtos(raw(tesd, "datadecpag")))},
            {"KS_DES_SCA", text(raw(tesd, "usr_note_1"))},
            {"KS_ETICHE", text(raw(tesd, "usr_etiche"))},
            {"KS_COD_AGE", text(codAge)},
            {"KS_DES_AGE", text(desAge)},
            {"KS_DAT_CON", Value(base::Date::fromDtos(raw(tesd, "usr_dtconf")))},
            {"KS_DES_BAN", text(banca)},
            {"SGL_ORD", text(sglOrd)},
            {"STAG", text(stag)},
        };

        // The order's rows, read whole before anything is written.
        std::vector<NewRow> made;
        // The index key is number plus row, and the search gives the number alone to reach the
        // first row. Should the order have no rows, a soft seek lands on another order's row and
        // the comparison ends the loop at once.
        for (movm.seek(Value(numero), true); !movm.eof() && raw(movm, "numero") == numero; movm.skip(1)) {
            if (raw(movm, "usr_stato") == "AA") continue;
            NewRow row;
            double total = 0;
            // The lookup asks for the exact order and row. On a miss the row is reported, total
            // stays 0, and the test below leaves the row out.
            if (find(movt, numero + raw(movm, "riga"))) {
                for (std::size_t k = 0; k < 20; ++k) {
                    // What is posted is the first quantity less the second: 10 in qnttag01 and 4
                    // in u_qtaann01 leave 6.
                    row.sizes[k] = number(movt.fieldGet(sizeAt[k].first).text()) -
                                   number(movt.fieldGet(sizeAt[k].second).text());
                    total += row.sizes[k];
                }
            } else {
                out.rowsWithoutSizes.push_back(sglOrd + " riga " + base::Alltrim(raw(movm, "riga")));
            }
            // A row with nothing left to deliver over all sizes is not posted, nor is its
            // accessory.
            if (total <= 0) continue;
            const std::string art = base::Left(raw(movm, "articolo"), 15);
            const std::string descr = describe(lingua, art, raw(movm, "desarticol"));
            row.codArt = art;
            // The 40-character description is split 34 + 6 over DESCRIZ and DESCRI2. SGL_ORDEXT
            // ends in the ERP row plus one on four digits, so row 4 gives "-0005".
            row.fields = positions(rows, {
                {"TIPOREG", text("A")},
                {"COD_ART", text(art)},
                {"DESCRIZ", text(base::Left(descr, 34))},
                {"DESCRI2", text(base::Substr(descr, 35, 6))},
                {"UNIMIS", text(base::Left(raw(movm, "unimisura"), 2))},
                {"PREZZO", Value(number(raw(movm, "eprlordo")))},
                {"COSTO", Value(number(raw(movm, "pracquisto")))},
                {"SCONTO", Value(number(raw(movm, "sconto1")))},
                {"SCONTO1", Value(number(raw(movm, "sconto2")))},
                {"RAG_SOC", text(ragSoc)},
                {"COD_IVA", text(base::Left(raw(movm, "codiva"), 3))},
                {"SCA_ORD", Value(scaOrd)},
                {"STAG", text(stag)},
                {"SGL_ORDEXT", text(sglOrd + "-" + base::StrZero(number(raw(movm, "riga")) + 1, 4))},
            });
            const std::string accessory = base::Left(raw(movm, "u_artic_ac"), 15);
            // The garment goes in before its accessory, and since item numbers follow this order
            // the two stay adjacent in the written order.
            made.push_back(row);
            if (!base::Trim(accessory).empty()) {
                NewRow acc;
                acc.garment = false;
                acc.codArt = accessory;
                // The accessory is ordered in the garment's quantities, size by size; its price is
                // the larger of the two accessory prices, so 12.50 and 14.00 give 14.00.
                acc.sizes = row.sizes;
                // The inner call supplies the article master's text as the fallback for a language
                // that has none.
                const std::string accDescr = describe(lingua, accessory, describe("0", accessory, ""));
                acc.fields = positions(rows, {
                    {"TIPOREG", text("A")},
                    {"COD_ART", text(accessory)},
                    {"DESCRIZ", text(base::Left(accDescr, 34))},
                    {"DESCRI2", text(base::Substr(accDescr, 35, 6))},
                    {"PREZZO", Value(std::max(number(raw(movm, "u_preze_ac")), number(raw(movm, "u_prezv_ac"))))},
                    {"SCONTO", Value(number(raw(movm, "sconto1")))},
                    {"SCONTO1", Value(number(raw(movm, "sconto2")))},
                    {"RAG_SOC", text(ragSoc)},
                    {"COD_IVA", text(base::Left(raw(movm, "codiva"), 3))},
                    {"SCA_ORD", Value(scaOrd)},
                    {"STAG", text(stag)},
                });
                made.push_back(acc);
            }
        }

        // An order whose rows were all left out is still written: the header is stored and its old
        // rows are deleted. On false the run stops here, before this order enters the lists and
        // counts.
        if (!writeOrder(heads, rows, at, stag + sglOrd, eser, header, made)) return false;
        for (const NewRow& r : made) out.articles.add(base::Padr(r.codArt, 20), stag);
        out.rows += static_cast<int>(made.size());
        // Every size ordered of a garment row gets its EAN-13 code.
        for (const NewRow& r : made) {
            if (!r.garment) continue;
            // Characters 2 and 3 of the season code select the line, so "A12" looks for "12" after
            // the season. Without such a line drop stays empty and the size table sought is plain
            // "IT".
            std::string drop;
            if (linee.seekIn(1, Value(stag + base::Substr(codstg, 2, 2)), false)) drop = base::Trim(raw(linee, "DROP"));
            const bool table = sizes.seekIn(1, Value("IT" + drop), false);
            for (int k = 1; k <= 12; ++k) {
                if (r.sizes[static_cast<std::size_t>(k - 1)] <= 0) continue;
                // Without a size table the label is two blanks. With season S, drop 6 and label 48
                // the extension below becomes "S-6-48".
                const std::string label = table ? raw(sizes, ("T" + base::StrZero(k, 2)).c_str()) : "  ";
                const std::string art = base::Padr(r.codArt, 20), ext = stag + "-" + drop + "-" + label;
                // insert reports true only the first time a pair is seen, so Ean13_ins runs once
                // per article and extension however many orders contain it.
                if (assured.insert(art + ext).second) Ean13_ins(art, ext);
            }
        }
        out.customers.add(entry);
        ++out.orders;
    }
    return true;
}

bool postCustomers(const CustomerList& customers, const Progress& progress) {
    if (progress.stage) progress.stage(4, now() + " - Ciclo CLIENTI ");
    if (!ui::GSelect("Q_CLIENT")) return false;
    table::WorkArea& w = *table::current();
    for (const CustomerEntry& c : customers.entries()) {
        say(progress, "Aggiorno Cli. " + c.code);
        // Selected again on each pass, because the append of a new customer runs outside this
        // function and the lock below needs this area current.
        table::select(w.number());
        w.setOrder(1);
        // Used for new and standing customers alike. On a standing one only these four fields
        // change and the rest of the record is kept.
        const auto fields = [&](table::WorkArea& a) {
            a.fieldPut("RAG_SOC", text(c.name));
            a.fieldPut("INDIRIZ", text(c.address));
            a.fieldPut("LOCALIT", text(c.locality));
            a.fieldPut("PROVINC", text(c.province));
        };
        // The key is "C" and the code padded to 8. A record that is deleted or whose code was
        // taken back counts as absent and goes through the append.
        const bool found =
            w.seek(Value("C" + base::Padr(c.code, 8)), false) && !w.deleted() && !masters::newCodeTakenBack(w);
        if (!found) {
            // A new customer is stored whole in the write that appends it,
            // under the record of a new code.
            ui::UniqueRecord record;
            record.tag = 1;
            record.key = "C" + base::Padr(c.code, 8);
            record.fill = [&](table::WorkArea& a) {
                a.fieldPut("TIPO", text("C"));
                a.fieldPut("CODICE", text(c.code));
                fields(a);
            };
            record.keepLocked = false;
            const ui::Appended made = masters::appendWholeCode(record, base::Trim(c.code));
            if (made == ui::Appended::Refused) return false;
            // A new record is already complete. Any other outcome than Refused falls through to
            // the update under lock.
            if (made == ui::Appended::New) continue;
        }
        // One that stands (found here, or stored by another workstation
        // meanwhile) is updated under its lock.
        table::select(w.number());
        if (!ui::NetFunz("RLOCK")) return false;
        fields(w);
        w.unlock();
    }
    return true;
}

bool postArticles(ArticleList& articles, const std::vector<std::string>& seasons, const base::Array& ctrv,
                  const Progress& progress) {
    if (progress.stage) progress.stage(5, now() + " - Ciclo ARTICOLI ");
    say(progress, "Verifica KS_R_BAR");
    // If KS_R_BAR cannot be opened the stage goes on with the articles of the orders alone.
    if (ui::GSelect("KS_R_BAR")) {
        table::WorkArea& bar = *table::current();
        bar.setOrder(6);
        bar.goTop();
        while (!bar.eof()) {
            const std::string code = raw(bar, "COD_ART");
            const std::string stag = raw(bar, "STAG");
            if (seasonSelected(stag, seasons)) articles.add(code, stag);
            // Moves to the last entry of this code, so that the skip after it reaches the next
            // code; one entry is examined per code.
            bar.seek(Value(code), false, true);
            bar.skip(1);
        }
    }
    table::WorkArea& anam = area("TMPANAM");
    table::WorkArea& desl = area("TMPDESL");
    for (const ArticleEntry& a : articles.entries()) {
        say(progress, "Aggiorno Art. " + a.code);
        // An article the ERP's master does not have is passed over, and its record here stays as
        // it is.
        if (!find(anam, base::Padr(a.code, 30))) continue;
        const std::string sigla = base::Left(raw(anam, "codice"), 20);
        const std::string controven = raw(anam, "controven");
        const std::array<std::string, 2> d = Descr_AdHoc(raw(anam, "descrizion"));
        // A missing translation goes in as "" and comes back as two lines of 30 blanks, so it
        // overwrites an earlier text.
        const std::array<std::string, 2> l1 =
            Descr_AdHoc(find(desl, "1" + base::Padr(sigla, 30)) ? raw(desl, "descrizion") : "");
        const std::array<std::string, 2> l2 =
            Descr_AdHoc(find(desl, "2" + base::Padr(sigla, 30)) ? raw(desl, "descrizion") : "");
        // Part of this is read from TMPANAM only when the function runs, inside appendArticle or
        // after the lock, so anam must stay on this article until then.
        const auto fields = [&](table::WorkArea& art) {
            art.fieldPut("STAG", text(a.season));
            art.fieldPut("CATEGOR", text(categoryFor(controven, ctrv)));
            art.fieldPut("CODICEP", text(base::Left(base::Alltrim(controven), 8)));
            art.fieldPut("NOMENCL", text(base::Strtran(raw(anam, "clasdogana"), ".", "")));
            art.fieldPut("PESO", Value(number(raw(anam, "pesokg"))));
            art.fieldPut("DESCRIZ", text(d[0]));
            art.fieldPut("DESCRI2", text(d[1]));
            art.fieldPut("DESL1_1", text(l1[0]));
            art.fieldPut("DESL1_2", text(l1[1]));
            art.fieldPut("DESL2_1", text(l2[0]));
            art.fieldPut("DESL2_2", text(l2[1]));
            art.fieldPut("UNIMIS", text("N."));
            art.fieldPut("COD_IVA", text(base::Left(raw(anam, "codiceiva"), 3)));
        };
        // A new article is stored whole in the write that appends it; one
        // that stands is updated under its lock.
        const masters::NewArticle got = masters::appendArticle(a.code, fields);
        if (got == masters::NewArticle::Refused) return false;
        // The append may leave another area selected, so Q_ARTICO is selected again before the
        // lock.
        table::WorkArea& art = *table::area("Q_ARTICO");
        table::select(art.number());
        if (got == masters::NewArticle::Exists) {
            if (!ui::NetFunz("RLOCK")) return false;
            fields(art);
        }
        // Reached for new and updated articles alike, so no lock is carried into the next one.
        art.unlock();
    }
    return true;
}

std::string missingOrders(const std::vector<std::string>& seasons) {
    table::closeAll();
    // An empty result also comes back when either table cannot be opened, so it does not by itself
    // prove that the comparison was made.
    if (table::use("TmpTesD", table::OpenMode::Exclusive) != table::OpenResult::Ok) return std::string();
    std::set<std::string> inSigla;
    table::WorkArea& tesd = *table::current();
    // The ERP key of each header, as the posting writes it: a document number
    // of seven digits is found again as well.
    for (tesd.goTop(); !tesd.eof(); tesd.skip(1))
        inSigla.insert(raw(tesd, "eserprotoc") + "-" + raw(tesd, "usr_codstg") + "-" +
                       base::Right(raw(tesd, "numeprotoc"), 6));
    std::string warning;
    if (!ui::GSelect("Q_ORDINI")) return std::string();
    table::WorkArea& heads = *table::current();
    heads.setOrder(3);
    for (heads.goTop(); !heads.eof(); heads.skip(1)) {
        if (!seasonSelected(raw(heads, "STAG"), seasons)) continue;
        const std::string sgl = raw(heads, "SGL_ORD");
        if (inSigla.count(sgl)) continue;
        // Each entry starts with ";", the first included, for example ";2024-A12-001234 -
        // (2024/000057)".
        warning += ";" + sgl + " - (" + raw(heads, "ANNOORD") + "/" + raw(heads, "ORDINE") + ")";
    }
    return warning;
}

bool packOrders(const Progress& progress) {
    // Exclusive opening needs the tables free, so this program's own areas are closed first. That
    // ends the work of any stage still relying on them.
    table::closeAll();
    if (table::use("Q_ORDINI", table::OpenMode::Exclusive) != table::OpenResult::Ok) return false;
    if (table::use("Q_RIORD", table::OpenMode::Exclusive) != table::OpenResult::Ok) {
        table::closeAll();
        return false;
    }
    say(progress, "Riorganizzazione Archivi");
    // Packing removes the records marked deleted, such as surplus rows of replaced orders. Q_RIORD
    // is packed only if Q_ORDINI was, and false can therefore mean that one of the two is done.
    const bool packed = table::area("Q_ORDINI")->pack() && table::area("Q_RIORD")->pack();
    table::closeAll();
    return packed;
}

} // namespace kesmo::transfer
