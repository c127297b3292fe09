/*
 * Checks a set of bank receipts and writes them as one text of fixed-width records. The caller
 * runs faults() first and calls fileText() only when it returns nothing, since fileText() checks
 * no value itself. Both turn amounts into whole cents through the same function, so the limits
 * tested are those of the figures written. Fields are placed by concatenation: a change to one
 * width moves every field after it in that record.
 */
#include "accounting/riba_file.hpp"

#include "documents/totals.hpp"
#include "platform/base/fixed_record.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace accounting::riba {
namespace {

using base::fixedText;

// Every record of the flow is 120 characters long, whatever its last field.
constexpr int kRecordLength = 120;

// The widest integer part the amount fields take: 10 digits in a record 14,
// 12 in the trailer.
constexpr long long kMaxDisposalCents = 10'000'000'000LL * 100;
// The limits are exclusive: the largest disposal is 9999999999.99, and the largest total has 12
// digits before the decimals.
constexpr long long kMaxTotalCents = 1'000'000'000'000LL * 100;

using documents::cents;

std::string digits(long long n, int width) { return base::fixedNumber(n, width); }

// 5 March 2026 gives "050326"; an empty date gives six zeros, so the field keeps its width.
std::string ddmmyy(base::Date d) {
    if (d.empty()) return "000000";
    return digits(d.day(), 2) + digits(d.month(), 2) + digits(d.year() % 100, 2);
}

// Integer part zero-filled to `width`, then the two decimal digits.
std::string zeroCents(long long c, int width) { return digits(c / 100, width) + digits(c % 100, 2); }
// Integer part right-aligned in `width` with blanks, then the two decimals.
std::string blankCents(long long c, int width) { return base::fixedNumber(c / 100, width, ' ') + digits(c % 100, 2); }

// Ten characters: a blank, the two-digit type and the disposal's number in seven digits.
std::string recordStart(const char* type, int n) { return std::string(" ") + type + digits(n, 7); }

bool blank(const std::string& s) { return base::Trim(s).empty(); }

} // namespace

Layout layoutOf(const std::string& modulo) {
    // Blanks around the text are dropped first, so " rb " is RB too.
    return base::Upper(base::Alltrim(modulo)) == "RB" ? Layout::RB : Layout::IB;
}

std::vector<std::string> faults(const Creditor& firm, const std::vector<Disposal>& disposals) {
    std::vector<std::string> out;
    if (blank(firm.abi)) out.push_back("Ditta: manca il codice ABI della banca");
    if (blank(firm.cab)) out.push_back("Ditta: manca il codice CAB della banca");
    if (blank(firm.codsia)) out.push_back("Ditta: manca il codice SIA");
    long long total = 0;
    for (const Disposal& d : disposals) {
        const std::string who = "Cliente " + base::Alltrim(d.codice) + " (" + base::Trim(d.refs) + "): ";
        // A customer not on file gets this fault alone; its codes are blank as well and would only
        // repeat it.
        if (!d.debtor.found)
            out.push_back(who + "non e' in anagrafica");
        else if (blank(d.debtor.abi) || blank(d.debtor.cab))
            out.push_back(who + "mancano i codici ABI/CAB della banca");
        if (d.scad.empty()) out.push_back(who + "manca la scadenza");
        const long long c = cents(d.amount);
        // Only valid amounts enter the total, so one absurd amount is reported once and does not
        // also raise the fault on the total.
        if (c <= 0 || c >= kMaxDisposalCents) out.push_back(who + "importo non valido");
        else total += c;
    }
    if (total >= kMaxTotalCents) out.push_back("Il totale delle disposizioni e' troppo alto per il file");
    return out;
}

std::string fileText(Layout layout, const Creditor& firm, base::Date created, const std::vector<Disposal>& disposals) {
    const bool ib = layout == Layout::IB;
    const std::string date = ddmmyy(created), support = fixedText(firm.support, 20), abi2 = fixedText(firm.abi, 5),
                      cab2 = fixedText(firm.cab, 5), codsia = fixedText(firm.codsia, 5);
    const int n = static_cast<int>(disposals.size());
    long long total = 0;
    for (const Disposal& d : disposals) total += cents(d.amount);

    std::string out;
    out.reserve(static_cast<std::size_t>(n) * 600 + 256);
    const auto record = [&out](const std::string& r) { out += base::fixedLine(r, kRecordLength); };

    if (ib)
        record(" IB" + codsia + abi2 + date + support + std::string(74, ' ') + "E");
    else
        record(" RB" + std::string(10, ' ') + date + support);

    // The number k, from 1, is repeated in all seven records of a disposal and ties them together;
    // the vector is read at k - 1.
    for (int k = 1; k <= n; ++k) {
        const Disposal& d = disposals[static_cast<std::size_t>(k - 1)];
        const Debtor& c = d.debtor;
        const long long amount = cents(d.amount);
        // This record fills its 120 characters exactly, with "E" at the last. The amount takes 13
        // in both layouts: 1234.56 is "0000000123456" in IB and seven blanks and "123456" in RB.
        // The firm's bank codes come before the debtor's.
        record(recordStart("14", k) + std::string(12, ' ') + ddmmyy(d.scad) + "30000" +
               (ib ? "0" + zeroCents(amount, 10) : " " + blankCents(amount, 10)) + "-" + abi2 + cab2 +
               std::string(12, ' ') + fixedText(c.abi, 5) + fixedText(c.cab, 5) + std::string(12, ' ') + codsia + "4" +
               "00000000" + fixedText(d.codice, 8) + std::string(6, ' ') + "E");
        record(recordStart("20", k) + support + std::string(28, ' ') + fixedText(firm.via, 24) + fixedText(firm.comune, 24));
        record(recordStart("30", k) + fixedText(c.rag_soc, 30) + std::string(30, ' ') + fixedText(c.cod_fis, 16));
        record(recordStart("40", k) + fixedText(c.indiriz, 30) + fixedText(c.localit, 28) + fixedText(c.provinc, 2));
        // The references stay within the flow's description positions (up to
        // 90): what does not fit there is cut.
        record(recordStart("50", k) + "RIFERIMENTI : " + fixedText(d.refs, 66));
        // The disposal number again, this time in ten digits, as the receipt's own number.
        record(recordStart("51", k) + digits(k, 10) + support);
        record(recordStart("70", k));
    }

    // Seven records per disposal plus header and trailer: 3 disposals give "0000023". Adding or
    // dropping a record type above means changing the 7.
    const std::string records = digits(7LL * n + 2, 7);
    if (ib)
        record(" EF" + codsia + abi2 + date + support + std::string(6, ' ') + digits(n, 7) + "0" +
               zeroCents(total, 12) + std::string(15, '0') + records + std::string(24, ' ') + "E");
    else
        record(" EF" + std::string(10, ' ') + date + support + std::string(6, ' ') + digits(n, 7) +
               blankCents(total, 12) + std::string(15, '0') + records);
    return out;
}

} // namespace accounting::riba
