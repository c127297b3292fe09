#include "accounting/vat_registers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "accounting/journal_print.hpp"
#include "accounting/record_fields.hpp"
#include "accounting/vat_codes.hpp"
#include "parties/layout.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/puli.hpp"
#include "ui/table_access.hpp"

namespace accounting {
namespace {

using base::Value;

// What the three registers differ in.
struct Layout {
    const char* program;
    const char* formTitle;
    int formRows;
    const char* title;  // after "Registro Vendite" / "Registro Acquisti"
    std::vector<std::string> columns;
    int ruleWidth;
    const char* amountPicture;  // taxable amount and VAT
    const char* totalPicture;
    int gap;          // blanks before each amount
    int desWidth;     // characters of the VAT description
    int laterIndent;  // spaces that start a later VAT row
    bool secondLine;  // registration date and document number
    bool condSummary; // the closing rule ends condensed characters
    int summaryEmpty; // empty lines before the summary page's rule
    int summaryGaps[3];
};

const Layout kOrdinary{"pr37", "Registro Clienti/Forntori", 11, "",
                       {"Prot.   Data Doc.    Descrizione                                      Imponibile  Aliquota Iva"
                        "                 Imposta      Totale",
                        "        Data Regis.  Numero documento"},
                       131, "@E 99999999999.99", "@E 99999999999.99", 0, 23, 67, true, true, 2, {8, 1, 1}};
const Layout kIntraEu{"pr371", "Registro Cli/Forn INTRACEE", 11, " INTRACEE",
                      kOrdinary.columns, 131, "@E 99999999.99", "@E 9999999999.99", 1, 23, 67, true, true, 2,
                      {8, 1, 1}};
const Layout kMargin{"pr393", "Registro C/F DL.41", 10, " DL.41",
                     {"Protoc.  Data    Descrizione                                      Imponibile  Aliquota Iva"
                      "          Imposta      Totale"},
                     122, "@E 999999999.99", "@E 9999999999.99", 1, 20, 65, false, false, 1, {11, 5, 5}};

const Layout& layoutOf(VatRegister k) {
    return k == VatRegister::Ordinary ? kOrdinary : k == VatRegister::IntraEu ? kIntraEu : kMargin;
}

// Whether the register leaves out an entry of causal `cau`.
bool skipped(VatRegister k, std::string_view cau) {
    const bool margin = cau == "41" || cau == "40";
    switch (k) {
    case VatRegister::Ordinary: return margin || cau == "23" || cau == "25" || cau == "26" || cau == "27";
    case VatRegister::IntraEu: return margin || cau == "01" || cau == "02" || cau == "03" || cau == "04";
    case VatRegister::Margin: return !margin;
    }
    return true;
}

std::string period(const VatRegisterRequest& r) {
    return "Da Data " + dateText(r.from) + " A Data " + dateText(r.to);
}

std::string registerTitle(const VatRegisterRequest& r, const Layout& l) {
    if (r.partyType == "C") return std::string("Registro Vendite") + l.title;
    if (r.partyType == "F") return std::string("Registro Acquisti") + l.title;
    return std::string();
}

// The descriptions of VAT codes and the names of parties a register prints,
// each sought once per run.
class Names {
public:
    // What a VAT code of a row brings: its description, sought first, and
    // the element of `sums` it counts in (sumsOf), which stays the same for
    // the run (elements are only added at the end); -1 for none.
    struct Code {
        std::string des;
        std::ptrdiff_t sumsAt = -1;
    };
    const Code& code(const std::string& code, std::vector<VatCodeSums>& sums) {
        auto it = codes_.find(code);
        if (it == codes_.end()) {
            Code c;
            table::WorkArea* codes = table::area("Q_TABE03");
            if (codes && codes->seekIn(1, Value(code), false)) c.des = table::fieldText(*codes, "DES_IVA");
            if (const VatCodeSums* s = sumsOf(sums, code)) c.sumsAt = s - sums.data();
            it = codes_.emplace(code, std::move(c)).first;
        }
        return it->second;
    }
    const std::string& party(std::string_view tipo, std::string_view codice) {
        key_.assign(tipo).append(codice);
        auto it = party_.find(key_);
        if (it == party_.end()) {
            table::WorkArea* parties = table::area("Q_CLIENT");
            it = party_.emplace(key_, parties && parties->seekIn(1, Value(key_), false)
                                          ? base::Padr(table::fieldText(*parties, "RAG_SOC"), 37)
                                          : std::string(37, ' '))
                     .first;
        }
        return it->second;
    }

private:
    std::unordered_map<std::string, Code> codes_;
    std::unordered_map<std::string, std::string> party_;
    std::string key_;
};

// An entry the register takes: its header's fields, read in the pass that
// chose it.
struct Entry {
    std::string order;  // ANN_IVA + PROTIVA: the print order
    std::string key;    // ANN_IVA + NUM_IVA
    std::string year, protiva, causale, ndocume;
    base::Date data, datIva;
    std::size_t rows = 0;  // its place among the entries' rows (EntryRows)
};

// A row of an entry, from row 1 on. Only an entry's first row keeps its
// party (TIPO, CODICE): the register reads it there alone.
struct EntryRow {
    std::string tipo, codice, aliquot, segno;
    double importo = 0, imposta = 0;
};

// Where the rows of an entry stand among those read: Q_MOVIVA's tag 1
// (ANN_IVA + NUM_IVA + STR(ITEM,3,0)) holds them one after the other, from
// the key of row 1 on; `first` tells that the entry has a row 1 (the one it
// starts with).
struct EntryRows {
    bool first = false, started = false;
    std::size_t from = 0, to = 0;
};


// The fields a register reads, found once per run and read where they stand
// in the record.
struct Fields {
    Fields(const table::WorkArea& h, const table::WorkArea& r)
        : protiva(h.fieldPos("PROTIVA")), data(h.fieldPos("DATA")), causale(h.fieldPos("CAUSALE")),
          datIva(h.fieldPos("DAT_IVA")), ndocume(h.fieldPos("NDOCUME")), codCau(h.fieldPos("COD_CAU")),
          hAnn(h.fieldPos("ANN_IVA")), hNum(h.fieldPos("NUM_IVA")), rAnn(r.fieldPos("ANN_IVA")),
          rNum(r.fieldPos("NUM_IVA")), item(r.fieldPos("ITEM")), tipo(r.fieldPos("TIPO")),
          codice(r.fieldPos("CODICE")), importo(r.fieldPos("IMPORTO")), aliquot(r.fieldPos("ALIQUOT")),
          imposta(r.fieldPos("IMPOSTA")), segno(r.fieldPos("SEGNO")) {}
    int protiva, data, causale, datIva, ndocume, codCau, hAnn, hNum;
    int rAnn, rNum, item, tipo, codice, importo, aliquot, imposta, segno;

    static std::string text(const table::WorkArea& w, int pos) { return std::string(rawField(w, pos)); }
    // A date field's stored text read as the date it holds, without making
    // a value; a field of another type holds none.
    static base::Date date(const table::WorkArea& w, int pos) {
        return pos > 0 && w.field(pos).type == 'D' ? base::Date::fromDtos(rawField(w, pos)) : base::Date();
    }
};

// The entries of Q_IVA the register takes, in protocol order (the order of
// Q_IVA's tag 2, ANN_IVA + PROTIVA, equal keys by record number): found in
// one pass in the order they are stored.
std::vector<Entry> takenEntries(table::WorkArea& h, const Fields& f, const VatRegisterRequest& request) {
    std::vector<Entry> taken;
    h.setOrder(0);
    for (h.goTop(); !h.eof(); h.skip(1)) {
        const std::string_view protiva = rawField(h, f.protiva);
        if (storedNumber(protiva) == 0 || skipped(request.kind, rawField(h, f.codCau))) continue;
        const base::Date datIva = Fields::date(h, f.datIva);
        if (!inPeriod(datIva, request.from, request.to)) continue;
        Entry& e = taken.emplace_back();
        const std::string_view ann = rawField(h, f.hAnn);
        e.year.assign(ann);
        e.order.assign(ann).append(protiva);
        e.key.assign(ann).append(rawField(h, f.hNum));
        e.protiva.assign(protiva);
        e.causale = Fields::text(h, f.causale);
        e.ndocume = Fields::text(h, f.ndocume);
        e.data = Fields::date(h, f.data);
        e.datIva = datIva;
    }
    // Protocol numbers are mostly given in the order entries are stored.
    const auto byOrder = [](const Entry& a, const Entry& b) { return a.order < b.order; };
    if (std::is_sorted(taken.begin(), taken.end(), byOrder)) return taken;
    std::vector<std::size_t> at(taken.size());
    for (std::size_t i = 0; i < at.size(); ++i) at[i] = i;
    std::stable_sort(at.begin(), at.end(), [&](std::size_t a, std::size_t b) { return byOrder(taken[a], taken[b]); });
    std::vector<Entry> sorted;
    sorted.reserve(taken.size());
    for (std::size_t i : at) sorted.push_back(std::move(taken[i]));
    return sorted;
}

// The rows of the taken entries: one walk of Q_MOVIVA's tag 1 over each year
// the entries are of, in place of a seek per entry. Entries of the same key
// share one EntryRows; each entry is told its place (Entry::rows).
std::vector<EntryRows> entryRows(table::WorkArea& rows, const Fields& f, std::vector<Entry>& taken,
                                 std::vector<EntryRow>& read) {
    std::unordered_map<std::string_view, std::size_t, TextKeyHash> byKey;
    byKey.reserve(taken.size());
    std::vector<const std::string*> keys;  // of each place, in the order first met
    std::vector<std::string> years;
    for (Entry& e : taken) {
        const auto [it, added] = byKey.try_emplace(e.key, keys.size());
        if (added) keys.push_back(&e.key);
        e.rows = it->second;
        if (std::find(years.begin(), years.end(), e.year) == years.end()) years.push_back(e.year);
    }
    std::vector<EntryRows> byEntry(keys.size());
    read.reserve(read.size() + 4 * keys.size());
    rows.setOrder(1);
    std::string key;
    EntryRows* r = nullptr;  // of the entry of the row before, sought again when the entry changes
    std::size_t next = 0;    // the place tried first for a new entry: the one after the last found
    for (const std::string& year : years) {
        key.clear();
        for (rows.seek(Value(year), false); !rows.eof() && rawField(rows, f.rAnn) == year; rows.skip(1)) {
            const std::string_view num = rawField(rows, f.rNum);
            if (key.empty() || std::string_view(key).substr(year.size()) != num) {
                key.assign(year).append(num);
                std::size_t at = next;
                if (at >= keys.size() || *keys[at] != key) {
                    const auto it = byKey.find(std::string_view(key));
                    at = it == byKey.end() ? keys.size() : it->second;
                }
                r = at < keys.size() ? &byEntry[at] : nullptr;
                if (r) next = at + 1;
            }
            if (!r) continue;
            if (!r->started) {
                // The rows before row 1's key are not the register's; the
                // entry has a row 1 when its key comes first after them.
                const std::string item = base::Str(rawNumber(rows, f.item), 3, 0);
                if (item < "  1") continue;
                r->started = true;
                r->first = item == "  1";
                r->from = r->to = read.size();
            }
            if (!r->first || r->to != read.size()) continue;
            EntryRow& row = read.emplace_back();
            if (r->to == r->from) {
                row.tipo.assign(rawField(rows, f.tipo));
                row.codice.assign(rawField(rows, f.codice));
            }
            row.aliquot.assign(rawField(rows, f.aliquot));
            row.segno.assign(rawField(rows, f.segno));
            row.importo = rawNumber(rows, f.importo);
            row.imposta = rawNumber(rows, f.imposta);
            r->to = read.size();
        }
    }
    return byEntry;
}

// The block of an entry; its rows are those of its own year. Each printed
// line is composed whole in `line`, its fields at the columns they take, and
// written at once.
void entryBlock(const Entry& e, std::span<const EntryRow> rows, const Layout& l, std::vector<VatCodeSums>& sums,
                Names& names, std::string& line) {
    const auto gap = [&line](int n) { line.append(static_cast<std::size_t>(n), ' '); };
    const auto padded = [&line](std::string_view text, std::size_t width) {
        const std::size_t n = std::min(text.size(), width);
        line.append(text.substr(0, n)).append(width - n, ' ');
    };
    line.assign(e.protiva);
    gap(1);
    appendDate(line, e.data);
    gap(1);
    padded(e.causale, 11);
    const EntryRow& party = rows.front();
    const double totfat = party.importo;
    gap(1);
    line += names.party(party.tipo, party.codice);
    int rrr = 0;
    for (const EntryRow& r : rows) {
        if (r.aliquot.find_first_not_of(' ') == std::string::npos) continue;
        if (++rrr > 1) {
            print::printLine(1, line);
            line.assign(static_cast<std::size_t>(l.laterIndent), ' ');
        }
        gap(l.gap);
        appendAmount(line, r.importo, l.amountPicture);
        gap(1);
        const Names::Code& code = names.code(r.aliquot, sums);
        padded(code.des, static_cast<std::size_t>(l.desWidth));
        gap(l.gap);
        appendAmount(line, r.imposta, l.amountPicture);
        if (rrr < 2) {
            gap(l.gap);
            appendAmount(line, totfat, l.totalPicture);
        }
        if (code.sumsAt >= 0) {
            VatCodeSums* s = &sums[static_cast<std::size_t>(code.sumsAt)];
            s->taxable[0] += signedCents(r.segno, r.importo);
            s->vat[0] += signedCents(r.segno, r.imposta);
        }
    }
    print::printLine(1, line);
    if (l.secondLine) {
        line.assign(7, ' ');
        appendDate(line, e.datIva);
        gap(1);
        line += e.ndocume;
        print::printLine(1, line);
    }
}

} // namespace

bool printVatRegister(const VatRegisterRequest& request) {
    const Layout& l = layoutOf(request.kind);
    macro::PrivateScope scope;
    for (const char* t : {"Q_MOVIVA", "Q_TABE03", "Q_CLIENT", "Q_IVA"})
        if (!ui::GSelect(t)) return false;
    std::vector<std::string> heading{"", "", registerTitle(request, l), period(request)};
    for (const std::string& c : l.columns) heading.push_back(c);
    heading.push_back(std::string(l.ruleWidth, '-'));
    ReportPrint report(scope, heading, [](int) { return std::string(); });
    if (!report.start()) return false;
    std::vector<VatCodeSums> sums = vatCodeSums();
    Names names;
    table::WorkArea& h = *table::area("Q_IVA");
    table::WorkArea& rows = *table::area("Q_MOVIVA");
    const Fields f(h, rows);
    std::vector<Entry> taken = takenEntries(h, f, request);
    std::vector<EntryRow> read;
    const std::vector<EntryRows> byEntry = entryRows(rows, f, taken, read);
    h.setOrder(2);
    std::string line;
    for (const Entry& e : taken) {
        if (parties::escPressed()) break;
        report.fit(8);
        const EntryRows& r = byEntry[e.rows];
        if (!r.first || read[r.from].tipo != request.partyType) continue;
        entryBlock(e, std::span<const EntryRow>(read).subspan(r.from, r.to - r.from), l, sums, names, line);
    }

    const std::string rule(l.ruleWidth, '-');
    print::NextLine(2, l.condSummary ? print::Cond(rule) : rule);
    std::vector<std::string> summary{"", "", "Riepilogo Totali del periodo ", period(request)};
    for (int i = 0; i < l.summaryEmpty; ++i) summary.emplace_back();
    summary.push_back(rule);
    base::Array header;
    for (const std::string& s : summary) header.push_back(Value(s));
    macro::assignVariable("header_", Value(header));
    report.newPage();
    print::NextLine(2, rule);
    print::NextLine(2, std::string("       Descrizione                                     Imponibile       Imposta        Totale"));
    print::NextLine(1);
    for (const VatCodeSums& s : sums) {
        if (!listed(s)) continue;
        print::NextLine(1, "     " + base::Padr(s.code, 3) + " " + base::Padr(s.des, 35));
        print::SameLine(l.summaryGaps[0], plainAmount(s.taxable[0]));
        print::SameLine(l.summaryGaps[1], plainAmount(s.vat[0]));
        print::SameLine(l.summaryGaps[2], plainAmount(s.taxable[0] + s.vat[0]));
    }
    report.finish(true, false);
    return true;
}

namespace {

bool runRegister(VatRegister kind) {
    const Layout& l = layoutOf(kind);
    macro::RunningProgram running(l.program);
    macro::PrivateScope scope;
    ui::GSelect("Q_IVA");
    const base::Date today = workingDate();
    scope.declare("cli_for", Value(std::string("C")));
    scope.declare("datada", Value(today));
    scope.declare("dataal", Value(today));
    ui::GForm(l.formTitle, l.formRows, 60, "L");
    const bool margin = kind == VatRegister::Margin;
    const auto notBefore = [](get::Get&) { return !(dateVar("dataal") < dateVar("datada")); };
    for (;;) {
        const int key = readDialog(
            [&](get::GetList& list) {
                if (margin)
                    dialogField(list, 2, 12, "Cli/For", "cli_for", "!", nullptr, [](get::Get&) {
                        const std::string v = textVar("cli_for");
                        return v == "F" || v == "C";
                    });
                else
                    dialogField(list, 2, 12, "Cli/For", "cli_for", "!", "list",
                                [](get::Get&) { return ui::CmdList({"C", "F"}); });
                dialogField(list, 4, 12, "Dalla data", "datada", "@D", "date");
                if (kind == VatRegister::Ordinary) dialogField(list, 4, 37, "Alla data", "dataal", "@D", "date");
                else dialogField(list, 4, margin ? 40 : 37, "Alla data", "dataal", "@D", "date", notBefore);
            },
            margin ? std::vector<const char*>{"ok", "exit"} : std::vector<const char*>{"esci", "ok"});
        if (key == event::K_ESC) break;
        if ((!margin && key != event::K_PGDN) || dateVar("dataal") < dateVar("datada")) continue;
        printVatRegister({kind, textVar("cli_for"), dateVar("datada"), dateVar("dataal")});
    }
    ui::GForm();
    return true;
}

} // namespace

bool pr37() { return runRegister(VatRegister::Ordinary); }
bool pr371() { return runRegister(VatRegister::IntraEu); }
bool pr393() { return runRegister(VatRegister::Margin); }

} // namespace accounting
