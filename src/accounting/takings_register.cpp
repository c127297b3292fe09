#include "accounting/takings_register.hpp"

#include <string>
#include <vector>

#include "accounting/journal_print.hpp"
#include "accounting/vat_codes.hpp"
#include "parties/layout.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "print/print_vars.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace accounting {
namespace {

using base::Value;

const std::string kRule(122, '-');

// The block of the takings entry Q_IVA stands on, its VAT rows summed.
void entryBlock(const table::WorkArea& h, std::vector<VatCodeSums>& sums) {
    const std::string key = table::fieldText(h, "ANN_IVA") + table::fieldText(h, "NUM_IVA");
    print::NextLine(1, base::Padr(table::fieldText(h, "PROTIVA"), 6));
    print::SameLine(1, dateText(h.fieldGet("DATA").date()));
    print::SameLine(1, base::Padr(table::fieldText(h, "CAUSALE"), 20));
    table::WorkArea& rows = *table::area("Q_MOVIVA");
    if (!rows.seek(Value(key + "  1"), false)) return;
    for (; !rows.eof() && table::fieldText(rows, "ANN_IVA") + table::fieldText(rows, "NUM_IVA") == key; rows.skip(1)) {
        const std::string aliquot = table::fieldText(rows, "ALIQUOT");
        if (base::Trim(aliquot).empty()) continue;
        const std::string segno = table::fieldText(rows, "SEGNO");
        const double importo = rows.fieldGet("IMPORTO").number(), imposta = rows.fieldGet("IMPOSTA").number();
        print::NextLine(1, std::string(67, ' '));
        print::SameLine(0, base::Padr(segno, 1));
        print::SameLine(1, amount(importo, "@E 999999999.99"));
        print::SameLine(1, base::Padr(aliquot, 3));
        print::SameLine(1, amount(imposta, "@E 99999999.99"));
        print::SameLine(1, amount(imposta + importo, "@E 999999999.99"));
        if (VatCodeSums* s = sumsOf(sums, aliquot)) {
            s->taxable[0] += signedCents(segno, importo);
            s->vat[0] += signedCents(segno, imposta);
        }
    }
}

} // namespace

bool printTakingsRegister(base::Date from, base::Date to) {
    macro::PrivateScope scope;
    for (const char* t : {"Q_MOVIVA", "Q_TABE03", "Q_IVA"})
        if (!ui::GSelect(t)) return false;
    ReportPrint report(scope,
                       {"", "", "Stampa Corrispettivi", "",
                        "Protoc.  Data    Descrizione                                    Segno  Imponib. Aliq.    "
                        "Imposta      Totale",
                        kRule},
                       [](int) { return std::string(); });
    if (!report.start()) return false;
    std::vector<VatCodeSums> sums = vatCodeSums();
    table::area("Q_MOVIVA")->setOrder(1);
    table::WorkArea& h = *table::area("Q_IVA");
    h.setOrder(1);
    for (h.goTop(); !h.eof(); h.skip(1)) {
        if (parties::escPressed()) break;
        const base::Date d = h.fieldGet("DAT_IVA").date();
        if (d < from || d > to) continue;
        if (print::num("prn_line") + 8 + print::num("prn_bmar") > print::num("prn_plen")) {
            report.newPage();
            print::Cond_ON();
        }
        const std::string cau = table::fieldText(h, "COD_CAU");
        if (cau == "05" || cau == "06") entryBlock(h, sums);
    }

    print::NextLine(2, kRule);
    print::NextLine(2, std::string("  Riepiloghi          Imponibile           Imposta            Totale"));
    print::NextLine(1);
    for (const VatCodeSums& s : sums) {
        if (!listed(s)) continue;
        print::NextLine(1, std::string(5, ' ') + base::Padr(s.code, 3));
        print::SameLine(11, plainAmount(s.taxable[0]));
        print::SameLine(5, plainAmount(s.vat[0]));
        print::SameLine(5, plainAmount(s.taxable[0] + s.vat[0]));
    }
    report.finish(true, false);
    return true;
}

bool pr39() {
    macro::RunningProgram running("pr39");
    macro::PrivateScope scope;
    ui::GSelect("Q_IVA");
    const base::Date today = workingDate();
    scope.declare("datada", Value(today));
    scope.declare("dataal", Value(today));
    ui::GForm("Stampa Corrispettivi", 9, 60, "L");
    for (;;) {
        const int key = readDialog(
            [](get::GetList& list) {
                periodFields(list, 2);
            },
            {"esci", "ok"});
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN || !periodInOrder()) continue;
        printTakingsRegister(dateVar("datada"), dateVar("dataal"));
    }
    ui::GForm();
    return true;
}

} // namespace accounting
