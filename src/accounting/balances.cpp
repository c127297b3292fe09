/*
 * Computes and prints three kinds of account balance from the journal rows of one year and a date
 * range. printBalance opens the tables and the report, and BalancePrint does the rest: accountSums
 * totals the rows by type and code, run walks the chart of accounts printing lines and subtotals,
 * and closing adds the final totals. Amounts stay whole cents until shown turns them into printed
 * text. The three programs share runDialog, which gathers the request and prints again until Esc.
 */
#include "accounting/balances.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "accounting/journal_print.hpp"
#include "accounting/record_fields.hpp"
#include "documents/totals.hpp"
#include "masters/form_parts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace accounting {
namespace {

using base::Value;
using Cents = std::int64_t;

const std::string kRule(105, '-');
const std::string kColumns =
    "Cod.Conto  Descrizione                                  tipo          Dare          Avere          Saldo";

// The column heading of the reclassified balance, over its own columns.
std::string reclassifiedColumns() {
    std::string s = base::Padr("T Riclassific.", 17) + base::Padr("Cod.Conto", 9) + base::Padr("Descrizione", 35) +
                    "tipo";
    s += base::Padl("Dare", 15) + base::Padl("Avere", 15) + base::Padl("Saldo", 15);
    return s;
}

// Sums are kept in cents (documents::cents), so the sums are exact whatever
// the order of the rows, and "balance 0" means exactly 0.
using documents::cents;

struct Sums {
    Cents dare = 0, avere = 0;
    Cents unsignedAmount = 0;  // rows with an amount and neither "D" nor "A"
    // Debit less credit: 150.00 against 200.00 is 15000 - 20000 = -5000 cents, so a credit balance
    // is negative.
    Cents balance() const { return dare - avere; }
    // Leaves unsignedAmount out, so no subtotal or closing total carries amounts without a sign;
    // unplaced adds those up by itself.
    void add(const Sums& o) {
        dare += o.dare;
        avere += o.avere;
    }
};

// The debit and credit of every party and account over the rows of the year
// whose entry is dated within the range: one pass over the headers of the
// year, one over the rows in the order they are stored, each field read
// where it stands in the record. An entry's rows mostly follow each other,
// so the verdict on the last entry and the sums of the last account are
// kept at hand.
using AccountSums = std::unordered_map<std::string, Sums, TextKeyHash, std::equal_to<>>;

// The keys are TIPO and CODICE joined at full field width, as run and unplaced build them from the
// chart. Accounts the balance does not take, or the chart does not hold, are in the result too;
// unplaced depends on that.
AccountSums accountSums(const BalanceRequest& r) {
    // The entry number alone is enough as key, because only headers of the requested year are
    // entered and rows of other years are skipped before the lookup.
    std::unordered_map<std::string, bool, TextKeyHash, std::equal_to<>> inRange;
    table::WorkArea& h = *table::area("Q_IVA");
    const int hOrder = h.order();
    h.setOrder(1);
    const int hYear = h.fieldPos("ANN_IVA"), hNum = h.fieldPos("NUM_IVA"), hDate = h.fieldPos("DAT_IVA");
    // Order 1 starts with the year, so the headers of one year stand together and the walk can
    // stop at the first of another.
    for (h.seek(Value(r.year), true); !h.eof() && rawField(h, hYear) == r.year; h.skip(1)) {
        const base::Date d = hDate > 0 ? h.fieldGet(hDate).date() : base::Date();
        inRange.emplace(rawField(h, hNum), !(d < r.datada || d > r.dataal));
    }
    h.setOrder(hOrder);

    AccountSums sums;
    table::WorkArea& rows = *table::area("Q_MOVIVA");
    // Order 0 is the stored order, with no index to seek the year in; that is why the loop tests
    // the year of each row itself. The area is left on order 1 at the end, whatever it was on
    // before.
    rows.setOrder(0);
    const int year = rows.fieldPos("ANN_IVA"), num = rows.fieldPos("NUM_IVA"), segnoAt = rows.fieldPos("SEGNO"),
              tipo = rows.fieldPos("TIPO"), codice = rows.fieldPos("CODICE"), importo = rows.fieldPos("IMPORTO");
    std::string lastEntry, key;
    // Without seen, a blank first entry number could equal the empty lastEntry and take its
    // verdict without a lookup.
    bool seen = false, lastTaken = false;
    // Points at a value inside sums. Elements of an unordered_map keep their address when it
    // grows, so the pointer survives later insertions; a container that moves its elements would
    // break this.
    Sums* last = nullptr;
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        if (rawField(rows, year) != r.year) continue;
        const std::string_view entry = rawField(rows, num);
        if (!seen || entry != lastEntry) {
            seen = true;
            // Copied, because entry is a view of the current record and does not outlast the skip
            // to the next one.
            lastEntry.assign(entry);
            const auto d = inRange.find(entry);
            // An entry without a header in the year counts the same as one dated outside the
            // range: its rows are dropped.
            lastTaken = d != inRange.end() && d->second;
        }
        if (!lastTaken) continue;
        const std::string_view segno = rawField(rows, segnoAt);
        const Cents amount = cents(rawNumber(rows, importo));
        // Passing over these rows before the lookup keeps an account that has nothing else out of
        // sums, so unplaced does not list it.
        if (segno != "D" && segno != "A" && amount == 0) continue;
        const std::string_view t = rawField(rows, tipo), c = rawField(rows, codice);
        // Compares the joined key piece by piece, without building a string for each row. The
        // length test comes first: it ensures that key is long enough for the comparison starting
        // at t.size().
        if (!last || key.size() != t.size() + c.size() || key.compare(0, t.size(), t) != 0 ||
            key.compare(t.size(), std::string::npos, c) != 0) {
            key.assign(t);
            key.append(c);
            auto it = sums.find(std::string_view(key));
            if (it == sums.end()) it = sums.emplace(key, Sums{}).first;
            last = &it->second;
        }
        (segno == "D" ? last->dare : segno == "A" ? last->avere : last->unsignedAmount) += amount;
    }
    rows.setOrder(1);
    return sums;
}

struct Account {
    std::string tipo, codice, rag_soc, categor, bilanc, riclas;
    // Set once by run, from takes; it decides which accounts get a line and which ones unplaced
    // has to look at.
    bool taken = false;
};

// Whether the balance's kind takes the account, its code apart.
bool kindTakes(BalanceKind kind, const Account& a) {
    // Trial and memorandum split the chart between them on BILANC "O", so no account is in both.
    // The reclassified balance ignores that split and takes whatever has a RICLAS.
    switch (kind) {
    case BalanceKind::Trial: return a.bilanc != "O";
    case BalanceKind::Memorandum: return a.bilanc == "O";
    case BalanceKind::Reclassified: return !base::Trim(a.riclas).empty();
    }
    return false;
}

// The length test keeps the ledger and group records, such as "01" and "0102", from being printed
// as accounts; run still keeps their names for the subtotal lines. kindTakes stands apart so that
// unplaced can tell an account refused for its code from one refused for its kind.
bool takes(BalanceKind kind, const Account& a) { return base::Trim(a.codice).size() == 8 && kindTakes(kind, a); }

bool balanceSheet(const Account& a) { return a.categor == "P"; }
// A blank category counts as "E".
bool profitAndLoss(const Account& a) { return a.categor == "E" || base::Trim(a.categor).empty(); }

// Holds references to the request and the report, which must outlive it. The totals start at zero
// and the closing ones are never reset, so an object serves for one run.
class BalancePrint {
public:
    BalancePrint(BalanceKind kind, const BalanceRequest& r, ReportPrint& report)
        : kind_(kind), r_(r), report_(report) {}

    void run() {
        const AccountSums sums = accountSums(r_);
        table::WorkArea& c = *table::area("Q_CLIENT");
        c.setOrder(kind_ == BalanceKind::Reclassified ? 4 : 1);
        // The whole chart is read before anything is printed: subtotals need to look ahead, their
        // names come from other records, and unplaced needs the accounts that were not taken.
        std::vector<Account> accounts;
        for (c.goTop(); !c.eof(); c.skip(1)) {
            Account a{table::fieldText(c, "TIPO"),    table::fieldText(c, "CODICE"), table::fieldText(c, "RAG_SOC"),
                      table::fieldText(c, "CATEGOR"), table::fieldText(c, "BILANC"), table::fieldText(c, "RICLAS")};
            a.taken = takes(kind_, a);
            // Must come before the move below, which empties the strings of a.
            if (a.tipo == "P") names_.emplace(a.codice, a.rag_soc);
            accounts.push_back(std::move(a));
        }
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            report_.fit();
            const Account& a = accounts[i];
            if (!a.taken) continue;
            const auto found = sums.find(a.tipo + a.codice);
            // An account without movements goes on with zero sums, so that it can still be printed
            // when zero balances are asked for.
            const Sums s = found == sums.end() ? Sums{} : found->second;
            account(a, s);
            // Subtotals rely on the codes of one group following each other, which is expected of
            // order 1 only.
            if (kind_ == BalanceKind::Reclassified) continue;
            // Looks for the next account that will be taken, since a record in between must not
            // close a group. After 01020304, a following 01030001 closes group 0102 but not ledger
            // 01; a following 02010001 closes both.
            std::size_t next = i + 1;
            while (next < accounts.size() && !accounts[next].taken) ++next;
            const bool last = next >= accounts.size();
            // The group line has to come before the ledger line, because groupLine is what adds
            // the group to ledger_. A change in the first two characters is also a change in the
            // first four, so a ledger never closes with its group still open.
            if (last || accounts[next].codice.substr(0, 4) != a.codice.substr(0, 4)) groupLine(a.codice);
            if (last || accounts[next].codice.substr(0, 2) != a.codice.substr(0, 2)) ledgerLine(a.codice);
        }
        if (kind_ == BalanceKind::Trial) unplaced(sums, accounts);
        closing();
    }

private:
    // A printed value: the euro option divides what is printed, never a sum.
    std::string shown(Cents v) const {
        // 1936.27 is the fixed number of lire to one euro: 19362700 cents are 193627.00 lire and
        // print as 100.00.
        const double d = static_cast<double>(v) / 100;
        return amount(r_.euro ? d / 1936.27 : d);
    }
    void figures(int over, const Sums& s) {
        print::SameLine(over, shown(s.dare));
        print::SameLine(1, shown(s.avere));
        print::SameLine(1, shown(s.balance()));
    }

    void account(const Account& a, const Sums& s) {
        // The closing totals are fed before the test that may leave the line out, so they include
        // accounts whose line is not printed.
        const bool sheet = balanceSheet(a), pl = profitAndLoss(a);
        if (sheet) squaringP_.add(s);
        if (pl) squaringE_.add(s);
        if (kind_ == BalanceKind::Trial) {
            if (a.bilanc == "A") assets_.add(s);
            else if (a.bilanc == "P") liabilities_.add(s);
            else if (a.bilanc == "R") revenues_.add(s);
            else if (a.bilanc == "C") costs_.add(s);
        }
        // An account left out here does not reach group_ either: with 100.00 in debit and in
        // credit and zero balances off, the subtotals lack 100.00 on both sides. They thus add up
        // to the lines printed above them, and their balance is the same either way.
        if (!(sheet || pl) || (s.balance() == 0 && !r_.zeroBalances)) return;
        print::NextLine(1, a.tipo);
        if (kind_ == BalanceKind::Reclassified) {
            print::SameLine(1, a.riclas);
            print::SameLine(1, a.codice);
            print::SameLine(1, a.rag_soc);
            print::SameLine(1, a.categor);
            figures(1, s);
            return;
        }
        print::SameLine(1, a.codice);
        print::SameLine(1, a.rag_soc);
        print::SameLine(10, a.categor);
        figures(1, s);
        group_.add(s);
    }

    std::string name(const std::string& code) const {
        // names_ is keyed on the full CODICE, so "01" is padded to 8 characters before the lookup.
        // An unknown code gives 37 blanks, which keeps the figures in their columns.
        const auto n = names_.find(base::Padr(code, 8));
        return base::Padr(n == names_.end() ? std::string() : n->second, 37);
    }
    void groupLine(const std::string& code) {
        print::NextLine(1, "---TOT---  (" + code.substr(0, 4) + ") " + name(code.substr(0, 4)) + "    ");
        figures(1, group_);
        // Adding and clearing belong together: group_ goes into the ledger once and starts the
        // next group at zero.
        ledger_.add(group_);
        group_ = {};
    }
    void ledgerLine(const std::string& code) {
        print::NextLine(1, "***TOT***  (" + code.substr(0, 2) + ")   " + name(code.substr(0, 2)) + "    ");
        figures(1, ledger_);
        print::NextLine(1);
        ledger_ = {};
    }

    // The movements the account lines could not show, apart with their
    // total, so that a balance never leaves a posted amount out unseen: rows
    // of an account missing from the chart, or whose code is not of the 8
    // characters the balances read (ledger 2, group 4, account 8), and rows
    // with an amount and no sign. A memorandum account belongs to its own
    // balance, not here.
    void unplaced(const AccountSums& sums, const std::vector<Account>& accounts) {
        // Holds pointers into accounts, which must not change while this map is in use.
        std::unordered_map<std::string, const Account*> byKey;
        for (const Account& a : accounts) byKey.emplace(a.tipo + a.codice, &a);
        std::vector<std::string> keys;
        for (const auto& [key, s] : sums) {
            const auto a = byKey.find(key);
            const bool missing = a == byKey.end();
            // The account is in the chart and its kind fits, so only the length of its code can
            // have kept it out.
            const bool shortCode = !missing && !a->second->taken && kindTakes(kind_, *a->second);
            if (missing || shortCode || (s.unsignedAmount != 0 && a->second->taken)) keys.push_back(key);
        }
        if (keys.empty()) return;
        // The map has no order of its own; sorting lists the keys by type, then code.
        std::sort(keys.begin(), keys.end());
        print::NextLine(1, std::string("Movimenti non attribuiti (codice conto non di 8 caratteri, conto inesistente, "
                                       "riga senza segno D/A):"));
        Sums total;
        Cents unsignedTotal = 0;
        for (const std::string& key : keys) {
            report_.fit();
            const Sums& s = sums.at(key);
            const auto a = byKey.find(key);
            // A placed account already has its debit and credit on its own line, so only its
            // amount without a sign is shown here; repeating the rest would count it twice.
            const bool placed = a != byKey.end() && a->second->taken;
            const std::string name = a == byKey.end() ? std::string("* INESISTENTE *") : a->second->rag_soc;
            const auto head = [&] {
                print::NextLine(1, key.substr(0, 1));
                print::SameLine(1, base::Padr(key.substr(1), 8));
                print::SameLine(1, base::Padr(name, 37));
            };
            if (!placed && (s.dare != 0 || s.avere != 0)) {
                head();
                print::SameLine(10, std::string(" "));
                figures(1, s);
                total.add(s);
            }
            if (s.unsignedAmount != 0) {
                head();
                // The note stands in the debit column and the amount under the balance. With
                // amounts 14 wide, 12 + 14 + 16 = 42 matches the 10 + 1 + 1 + 14 + 1 + 14 + 1 that
                // figures uses above.
                print::SameLine(12, base::Padl("senza segno", 14));
                print::SameLine(16, shown(s.unsignedAmount));
                unsignedTotal += s.unsignedAmount;
            }
        }
        closingLine(1, "Tot. non attribuiti : ", total);
        if (unsignedTotal != 0) {
            print::NextLine(1, std::string("Tot. senza segno    : "));
            print::SameLine(68, shown(unsignedTotal));
        }
        print::NextLine(1);
    }

    // The labels passed in are all 22 characters long, which is what lines up the figures of the
    // closing block; a new one should keep that length.
    void closingLine(int advance, const char* label, const Sums& s) {
        print::NextLine(advance, std::string(label));
        figures(38, s);
    }
    // The balances carry their sign, so the two are added: assets of 1000.00 and liabilities of
    // -900.00 give 100.00. The gap of 68 is the 38 of closingLine plus two amounts of 14 with a
    // space after each.
    void imbalance(const Sums& a, const Sums& b) {
        print::NextLine(1, std::string("Sbilancio           : "));
        print::SameLine(68, shown(a.balance() + b.balance()));
    }
    void closing() {
        Sums squaring = squaringP_;
        squaring.add(squaringE_);
        print::NextLine(1, kRule);
        closingLine(2, "Totale a quadratura : ", squaring);
        if (kind_ == BalanceKind::Reclassified) return;
        closingLine(2, "Totali Attivita'    : ", assets_);
        closingLine(1, "Totali Passivita'   : ", liabilities_);
        imbalance(assets_, liabilities_);
        closingLine(2, "Totali Ricavi       : ", revenues_);
        closingLine(1, "Totali Costi        : ", costs_);
        imbalance(revenues_, costs_);
    }

    BalanceKind kind_;
    const BalanceRequest& r_;
    ReportPrint& report_;
    std::unordered_map<std::string, std::string> names_;
    Sums group_, ledger_, squaringP_, squaringE_, assets_, liabilities_, revenues_, costs_;
};

struct Dialog {
    BalanceKind kind;
    const char* program;
    const char* title;
    int rows;
    const char* yearVar;
};

bool runDialog(const Dialog& d) {
    macro::RunningProgram running(d.program);
    macro::PrivateScope scope;
    const base::Date today = workingDate();
    // The year is kept as four digits of text because accountSums compares it with the text of
    // ANN_IVA.
    scope.declare(d.yearVar, Value(base::StrZero(today.year(), 4)));
    scope.declare("datada", Value(base::Date::fromYmd(today.year(), 1, 1)));
    scope.declare("dataal", Value(today));
    scope.declare("lav", Value(std::string("S")));
    scope.declare("lav1", Value(std::string("N")));
    ui::GSelect("Q_MOVIVA");
    ui::GForm(d.title, d.rows, 60, "L");
    for (;;) {
        const int key = readDialog(
            [&d](get::GetList& list) {
                dialogField(list, 2, 12, "Anno", d.yearVar, "9999", nullptr, yearFrom1991());
                dialogField(list, 4, 12, "Dalla data", "datada", "@D", "date");
                dialogField(list, 4, 37, "Alla data", "dataal", "@D", "date");
                dialogField(list, 6, 19, "Saldi a Zero", "lav", "!", "list",
                            [](get::Get&) { return ui::CmdList({"S", "N"}); });
                if (d.kind == BalanceKind::Trial && textVar(d.yearVar) == "2001")
                    dialogField(list, 6, 46, "Saldi al 31/12/01 in Euro", "lav1", "!");
            },
            {"esci", "ok"});
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        // Year and dates both apply: a row counts only when its entry belongs to the year and is
        // also dated in the range.
        BalanceRequest r{textVar(d.yearVar), dateVar("datada"), dateVar("dataal"), textVar("lav") == "S",
                         d.kind == BalanceKind::Trial && textVar("lav1") != "N"};
        printBalance(d.kind, r);
    }
    ui::GForm();
    return true;
}

const char* titleOf(BalanceKind kind) {
    switch (kind) {
    case BalanceKind::Trial: return "Situazione Contabile";
    case BalanceKind::Memorandum: return "Bilancio Conti d'ordine";
    case BalanceKind::Reclassified: return "Bilancio Riclassificato";
    }
    return "";
}

} // namespace

bool printBalance(BalanceKind kind, const BalanceRequest& r) {
    macro::PrivateScope scope;
    ReportPrint report(scope,
                       {titleOf(kind), std::string(), std::string(),
                        kind == BalanceKind::Reclassified ? reclassifiedColumns() : kColumns, kRule},
                       pageAndDate);
    // accountSums and run use these areas without a null test, so a table that cannot be selected
    // must end the print here.
    for (const char* t : {"Q_MOVIVA", "Q_CLIENT", "Q_IVA"})
        if (!ui::GSelect(t)) return false;
    if (!report.start()) return false;
    BalancePrint(kind, r, report).run();
    report.finish(true, false);
    return true;
}

bool pr35() { return runDialog({BalanceKind::Trial, "pr35", "Situazione Contabile", 12, "annoBV"}); }

bool pr351() { return runDialog({BalanceKind::Memorandum, "pr351", "Bilancio Conti d'ordine", 12, "annoBC"}); }

bool pr352() { return runDialog({BalanceKind::Reclassified, "pr352", "Bilancio Riclassificato", 13, "annoRI"}); }

} // namespace accounting
