#include "accounting/vat_settlement.hpp"

#include <string>
#include <vector>

#include "accounting/journal_print.hpp"
#include "accounting/vat_codes.hpp"
#include "documents/context.hpp"
#include "documents/totals.hpp"
#include "parties/layout.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace accounting {
namespace {

using base::Value;

// A protocolled entry with VAT rows whose causal the settlement does not
// count: what it would add to the registers.
struct LeftOut {
    std::string protiva, date, cod_cau, causale, tipo;
    std::int64_t taxable = 0, vat = 0;
};

// Under the balance: every entry the settlement left out, with its causal,
// register ("C" sales, "F" purchases, as its first row), taxable and VAT,
// then the totals per register; the registers' totals are the settlement's
// plus these.
void leftOutSection(const std::vector<LeftOut>& entries) {
    if (entries.empty()) return;
    print::NextLine(3, std::string("Registrazioni protocollate non comprese nella liquidazione :"));
    print::NextLine(2, std::string("  Prot.  Data Reg.  Caus. Descrizione          C/F   Imponibile        Imposta"));
    print::NextLine(1);
    std::int64_t taxable[2] = {0, 0}, vat[2] = {0, 0};
    for (const LeftOut& e : entries) {
        print::NextLine(1, "  " + base::Padr(e.protiva, 6) + " " + e.date + " " + base::Padr(e.cod_cau, 5) + " " +
                               base::Padr(e.causale, 20) + " " + base::Padr(e.tipo, 1));
        print::SameLine(2, plainAmount(e.taxable));
        print::SameLine(2, plainAmount(e.vat));
        const int side = e.tipo == "C" ? 0 : e.tipo == "F" ? 1 : -1;
        if (side < 0) continue;
        taxable[side] += e.taxable;
        vat[side] += e.vat;
    }
    print::NextLine(2, base::Padr("Totali Vendite :", 48));
    print::SameLine(2, plainAmount(taxable[0]));
    print::SameLine(2, plainAmount(vat[0]));
    print::NextLine(1, base::Padr("Totali Acquisti :", 48));
    print::SameLine(2, plainAmount(taxable[1]));
    print::SameLine(2, plainAmount(vat[1]));
}

void section(const std::vector<VatCodeSums>& sums, int side, const char* title, const char* columns) {
    print::NextLine(2, std::string(title));
    print::NextLine(2, std::string(columns));
    print::NextLine(1);
    std::int64_t taxable = 0, vat = 0;
    for (const VatCodeSums& s : sums) {
        if (!listed(s)) continue;
        print::NextLine(1, "     " + base::Padr(s.code, 3) + " " + base::Padr(s.des, 35));
        print::SameLine(2, plainAmount(s.taxable[side]));
        print::SameLine(3, plainAmount(s.vat[side]));
        taxable += s.taxable[side];
        vat += s.vat[side];
    }
    // The sales totals keep their sign, the purchase totals are printed as amounts.
    print::NextLine(2, std::string("Totali :      "));
    print::SameLine(32, plainAmount(taxable, side == 0));
    print::SameLine(3, plainAmount(vat, side == 0));
}

// Stores `cents` as IVAPRE of the company record, locked for the store only;
// a lock given up stores nothing and says so.
void storeBalance(std::int64_t cents) {
    if (!ui::GSelect("Q_TABE01")) return;
    table::WorkArea& c = *table::area("Q_TABE01");
    c.goTop();
    if (c.eof()) return;
    if (!ui::NetFunz("RLOCK")) {
        ui::Msg("Liquidazione Iva",
                "Il saldo NON e' stato memorizzato come Saldo Iva Precedente:;i dati della ditta sono in uso presso "
                "un'altra postazione.;;Riportarlo a mano nella prossima liquidazione.",
                "K", "!");
        return;
    }
    c.fieldPut("IVAPRE", Value(static_cast<double>(cents) / 100));
    c.commit();
    c.unlock(c.recNo());
}

} // namespace

std::optional<std::int64_t> printVatSettlement(const VatSettlementRequest& request) {
    macro::PrivateScope scope;
    for (const char* t : {"Q_MOVIVA", "Q_TABE03", "Q_IVA"})
        if (!ui::GSelect(t)) return std::nullopt;
    ReportPrint report(scope,
                       {"Stampa Liquidazione Iva", "",
                        "Da Data " + dateText(request.from) + " A Data " + dateText(request.to),
                        std::string(79, '-')},
                       [](int) { return std::string(); }, false);
    if (!report.start()) return std::nullopt;
    std::vector<VatCodeSums> sums = vatCodeSums();
    table::WorkArea& rows = *table::area("Q_MOVIVA");
    rows.setOrder(1);
    table::WorkArea& h = *table::area("Q_IVA");
    h.setOrder(1);
    // Every entry registered in the period, whatever its year and however
    // wide the gaps in the numbers; its rows are those of its own year.
    bool broken = false;
    std::vector<LeftOut> leftOut;
    for (h.goTop(); !h.eof(); h.skip(1)) {
        if (parties::escPressed()) {
            broken = true;
            break;
        }
        if (!inPeriod(h.fieldGet("DAT_IVA").date(), request.from, request.to)) continue;
        const int side = settlementSide(table::fieldText(h, "COD_CAU"));
        if (side < 0 && !protocolled(h)) continue;
        const std::string key = entryKey(h);
        if (!firstRowOf(rows, key)) continue;
        LeftOut out{table::fieldText(h, "PROTIVA"), dateText(h.fieldGet("DAT_IVA").date()), table::fieldText(h, "COD_CAU"),
                    table::fieldText(h, "CAUSALE"), table::fieldText(rows, "TIPO")};
        bool vatRows = false;
        for (; rowOf(rows, key); rows.skip(1)) {
            const std::string segno = table::fieldText(rows, "SEGNO"), code = table::fieldText(rows, "ALIQUOT");
            const std::int64_t taxable = signedCents(segno, rows.fieldGet("IMPORTO").number()),
                               vat = signedCents(segno, rows.fieldGet("IMPOSTA").number());
            if (side < 0) {
                if (base::Trim(code).empty()) continue;
                vatRows = true;
                out.taxable += taxable;
                out.vat += vat;
                continue;
            }
            VatCodeSums* s = sumsOf(sums, code);
            if (!s) continue;
            s->taxable[side] += taxable;
            s->vat[side] += vat;
        }
        if (vatRows) leftOut.push_back(std::move(out));
    }
    section(sums, 0, "Vendite + Corrispettivi  :",
            "  Aliquota  Descrizione                          Imponibile         Imposta");
    section(sums, 1, "Acquisti  :", "  Aliquota  Descrizione                          Imponibile        Imposta");
    std::int64_t tot = 0;
    for (const VatCodeSums& s : sums)
        if (s.deductible) tot += s.vat[0] + s.vat[1];
    const std::int64_t carried = documents::cents(request.carried), result = tot + carried;
    print::NextLine(2, std::string("I.v.a. (Vendita-Acquisti)  :"));
    print::SameLine(2, plainAmount(tot, true));
    print::NextLine(1, std::string("Credito Precedente         :"));
    print::SameLine(3, plainAmount(carried, true, 12));
    print::NextLine(1, std::string(result < 0 ? "Totale Iva a Credito       :" : "Totale Iva da Versare      :"));
    print::SameLine(2, plainAmount(result));
    leftOutSection(leftOut);
    report.finish(false, false);
    if (broken) return std::nullopt;
    return result;
}

bool pr38() {
    macro::RunningProgram running("pr38");
    macro::PrivateScope scope;
    double carried = 0;
    if (ui::GSelect("Q_TABE01")) {
        table::WorkArea& c = *table::area("Q_TABE01");
        c.goTop();
        if (!c.eof()) carried = c.fieldGet("IVAPRE").number();
    }
    ui::GSelect("Q_IVA");
    const base::Date today = workingDate();
    scope.declare("datada", Value(today));
    scope.declare("dataal", Value(today));
    scope.declare("ivapre", Value(carried));
    ui::GForm("Stampa Liquidazione iva", 11, 60, "L");
    for (;;) {
        const int key = readDialog(
            [](get::GetList& list) {
                periodFields(list, 2);
                dialogField(list, 4, 35, "Saldo Iva Precedente", "ivapre", "@K 999999999.99");
            },
            {"esci", "ok"});
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN || !periodInOrder()) continue;
        const Value* v = macro::findVariable("ivapre");
        const auto result =
            printVatSettlement({dateVar("datada"), dateVar("dataal"), v && v->isNumber() ? v->number() : 0});
        // What the next settlement carries is only a credit: VAT due is
        // paid, not carried, so a debit leaves nothing (0). It is stored only
        // when the run went through and the user says so: a reprint of a
        // past period stores nothing.
        if (!result) continue;
        // A user who may only look sees and prints it; nothing is stored.
        if (!documents::mayChange()) continue;
        const std::int64_t carry = *result < 0 ? *result : 0;
        if (ui::Msg("Liquidazione Iva",
                    (carry < 0 ? "Riporto il credito di " + base::Alltrim(amount(static_cast<double>(-carry) / 100,
                                                                                  "@E 999999999.99"))
                               : std::string("Nessun credito da riportare: azzero")) +
                        ";come Saldo Iva Precedente della prossima liquidazione?",
                    "SN", "?", 2) == "S")
            storeBalance(carry);
    }
    ui::GForm();
    return true;
}

} // namespace accounting
