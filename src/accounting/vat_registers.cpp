#include "accounting/vat_registers.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "accounting/journal_print.hpp"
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
bool skipped(VatRegister k, const std::string& cau) {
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

// The block of the entry Q_IVA stands on; its rows are those of its own year.
void entryBlock(const table::WorkArea& h, const std::string& key, const Layout& l, std::vector<VatCodeSums>& sums) {
    table::WorkArea& rows = *table::area("Q_MOVIVA");
    table::WorkArea* codes = table::area("Q_TABE03");
    table::WorkArea* parties = table::area("Q_CLIENT");
    print::NextLine(1, table::fieldText(h, "PROTIVA"));
    print::SameLine(1, dateText(h.fieldGet("DATA").date()));
    print::SameLine(1, base::Padr(table::fieldText(h, "CAUSALE"), 11));
    rows.seek(Value(key + "  1"), false);
    const std::string tipo = table::fieldText(rows, "TIPO"), codice = table::fieldText(rows, "CODICE");
    const double totfat = rows.fieldGet("IMPORTO").number();
    std::string name(37, ' ');
    if (parties && parties->seekIn(1, Value(tipo + codice), false))
        name = base::Padr(table::fieldText(*parties, "RAG_SOC"), 37);
    print::SameLine(1, name);
    int rrr = 0;
    for (; !rows.eof() && table::fieldText(rows, "ANN_IVA") + table::fieldText(rows, "NUM_IVA") == key; rows.skip(1)) {
        const std::string aliquot = table::fieldText(rows, "ALIQUOT");
        if (base::Trim(aliquot).empty()) continue;
        if (++rrr > 1) print::NextLine(1, std::string(l.laterIndent, ' '));
        const double importo = rows.fieldGet("IMPORTO").number(), imposta = rows.fieldGet("IMPOSTA").number();
        print::SameLine(l.gap, amount(importo, l.amountPicture));
        std::string des;
        if (codes && codes->seekIn(1, Value(aliquot), false)) des = table::fieldText(*codes, "DES_IVA");
        print::SameLine(1, base::Padr(des, l.desWidth));
        print::SameLine(l.gap, amount(imposta, l.amountPicture));
        if (rrr < 2) print::SameLine(l.gap, amount(totfat, l.totalPicture));
        if (VatCodeSums* s = sumsOf(sums, aliquot)) {
            s->taxable[0] += signedCents(table::fieldText(rows, "SEGNO"), importo);
            s->vat[0] += signedCents(table::fieldText(rows, "SEGNO"), imposta);
        }
    }
    if (l.secondLine) {
        print::NextLine(1, std::string(6, ' '));
        print::SameLine(1, dateText(h.fieldGet("DAT_IVA").date()));
        print::SameLine(1, table::fieldText(h, "NDOCUME"));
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
    table::area("Q_MOVIVA")->setOrder(1);
    table::WorkArea& h = *table::area("Q_IVA");
    h.setOrder(2);
    for (h.goTop(); !h.eof(); h.skip(1)) {
        if (parties::escPressed()) break;
        const base::Date d = h.fieldGet("DAT_IVA").date();
        if (d < request.from || d > request.to || base::Val(table::fieldText(h, "PROTIVA")) == 0 ||
            skipped(request.kind, table::fieldText(h, "COD_CAU")))
            continue;
        report.fit(8);
        const std::string key = table::fieldText(h, "ANN_IVA") + table::fieldText(h, "NUM_IVA");
        table::WorkArea& rows = *table::area("Q_MOVIVA");
        if (!rows.seek(Value(key + "  1"), false) || table::fieldText(rows, "TIPO") != request.partyType) continue;
        entryBlock(h, key, l, sums);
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
