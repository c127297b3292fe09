// The firm's rules the check of the books knows, each over a small folder
// that keeps it and over one that breaks it: what is found is exactly what
// the folder breaks, named.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "documents/books_folder_fixture.hpp"
#include "support/books_check.hpp"

namespace {

using base::Date;
using base::Value;

// Runs a table of cases, each of which builds a small set of books in an emptied folder, collects
// the findings of the check and compares them with the exact messages expected. The builders in
// the class write the tables and electronic invoice files a case needs, with parameters for the
// values that a case bends away from the rule. They share no fields: what passes from one step to
// the next is the folder, so a case must build its data before the check runs. All findings are
// compared, so a folder meant to break one rule must agree with itself everywhere else, or the
// extra message fails the case.
class BooksRulesTest : public BooksFolderTest {
protected:
    // A row of TIPOREG "C" with no quantity, price or VAT code, so it adds no figure to its
    // invoice. Its text is where the cases name the DDTs an invoice takes; cases that don't care
    // about the text pass "x" just to give the invoice a row.
    static Row comment(const std::string& year, const std::string& num, int item, const std::string& text) {
        return {{"ANNOFAT", year}, {"NUM_FAT", num}, {"ITEM", item}, {"TIPOREG", "C"}, {"DESCRIZ", text}};
    }
    // Date and customer are fixed, so what a case puts against them (entry dates, due rows, CLI2)
    // is measured from 30/11/2026 and CLI1. No amount is set: callers that need one add IMPORTO
    // and IVA themselves. Causal "NC" is how a case asks for a credit note.
    static Row invoiceHead(const std::string& num, const std::string& causal = "VE") {
        return {{"ANNOFAT", "2026"}, {"NUM_FAT", num}, {"DAT_FAT", Date::fromYmd(2026, 11, 30)},
                {"TIPO", "C"},       {"CODICE", "CLI1"}, {"COD_VEN", causal}};
    }
    // Invoice 2026/000001 of 30/11/2026 to CLI1, 100.00 exempt, and its
    // entry by the invoice postings: causal `causal` dated `reg`, its
    // customer `codice` debited `debit`.
    void postedInvoice(const char* causal, Date reg, const char* codice, double debit) {
        // The head keeps its default causal; `causal` goes on the invoice's row and on the entry.
        // That is enough to turn the sign expected: with "02" and a debit of 100 the finding says
        // the invoice gives -100.00.
        Row h = invoiceHead("000001");
        h["IMPORTO"] = 100.0;
        makeTable("Q_FATTUR", {h});
        makeTable("Q_RIFATT", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                                {"QUANTIT", 1}, {"PREZZO", 100}, {"COD_IVA", "ES "}, {"COD_CAU", causal}}});
        // The due row asks the same 100 as the invoice in the invoice's customer's name, so the
        // schedule has nothing to report and what is found comes from the entry.
        makeTable("Q_SCARIG", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                                {"CODICE", "CLI1"}, {"IMPO", 100}}});
        // The entry points back to its invoice through ANNOFAT and NDOCUME, and its note names the
        // same number. `reg` is the one date here that a case can move: 01/12/2026 falls in
        // another VAT period, 29/11/2026 comes before the invoice.
        makeTable("Q_IVA", {{{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"COD_CAU", causal}, {"DAT_IVA", reg},
                             {"ANNOFAT", "2026"}, {"NDOCUME", "000001"}, {"ITEMSCAD", 0},
                             {"NOTE", "DA FATTURA N. 000001"}}});
        // A negative debit is written as a positive amount on the other side: -50 gives the
        // customer "A" 50 and the revenue "D" 50. The two sides are always opposite.
        const char* back = debit < 0 ? "D" : "A";
        // Both rows take the same amount, so the entry balances even when it disagrees with the
        // invoice. With 90 against an invoice of 100 the finding is about the customer's amount,
        // not about an entry out of balance.
        makeTable("Q_MOVIVA", {{{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"ITEM", 1}, {"TIPO", "C"},
                                {"CODICE", codice}, {"SEGNO", debit < 0 ? "A" : "D"}, {"IMPORTO", std::abs(debit)}},
                               {{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"ITEM", 2}, {"TIPO", "P"},
                                {"CODICE", "RICAVI"}, {"SEGNO", back}, {"IMPORTO", std::abs(debit)}}});
    }
    // A row of Q_FATBOL, which ties an invoice to a DDT by number and date. It holds no year for
    // the DDT, so two DDTs numbered 000003 are told apart here by `date` alone.
    static Row link(const std::string& num, const std::string& ddt, Date date) {
        return {{"ANNOFAT", "2026"}, {"NUM_FAT", num}, {"NUM_BOL", ddt}, {"DAT_BOL", date}};
    }
    // `more` is taken by value and the fixed fields are written into it last, so a caller can add
    // columns such as ANNOORD but can't replace the year, number, date or customer.
    static Row ddt(const std::string& year, const std::string& num, Date date, Row more = {}) {
        more["ANNOBOL"] = year;
        more["NUM_BOL"] = num;
        more["DAT_BOL"] = date;
        more["TIPO"] = "C";
        more["CODICE"] = "CLI1";
        return more;
    }
    // As with the head, the key fields are written over whatever `more` brings. The year is fixed
    // at 2026, so a row of a DDT of another year has to be written out in full.
    static Row ddtRow(const std::string& num, int item, Row more) {
        more["ANNOBOL"] = "2026";
        more["NUM_BOL"] = num;
        more["ITEM"] = item;
        return more;
    }
    // DDT 2025/000003 and DDT 2026/000003, a row each.
    void twoDdtsNumbered3() {
        // Same number, same day and month, same customer: the year is what separates the two, so a
        // check that matched by number alone would mix them up.
        makeTable("Q_BOLLE", {ddt("2025", "000003", Date::fromYmd(2025, 11, 3)), ddt("2026", "000003", Date::fromYmd(2026, 11, 3))});
        makeTable("Q_RIBOLL", {{{"ANNOBOL", "2025"}, {"NUM_BOL", "000003"}, {"ITEM", 1}, {"TIPOREG", "C"}},
                               {{"ANNOBOL", "2026"}, {"NUM_BOL", "000003"}, {"ITEM", 1}, {"TIPOREG", "C"}}});
    }
    // Customer order 2026/000001: one row of 10 ART1, `qtaord` left, state `status`.
    void customerOrder(double qtaord, const char* status, const char* header = " ") {
        // `header` is the state of the whole order and `status` that of its row. They are set
        // apart so that a case can close the order while its row is still open.
        makeTable("Q_ORDINI", {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                                {"STATUS", header}}});
        // What the row says was delivered is QUANTIT less QTAORD: `qtaord` 6 means 4 delivered,
        // `qtaord` 10 means none.
        makeTable("Q_RIORD", {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                               {"COD_ART", pad("ART1", 20)}, {"QUANTIT", 10}, {"QTAORD", qtaord}, {"STATUS", status}}});
    }
    // DDT 2026/000001, its quantities on the orders, delivering 4 ART1 of order 2026/000001.
    void deliveringDdt() {
        makeTable("Q_BOLLE", {ddt("2026", "000001", Date::fromYmd(2026, 11, 2), {{"ANNOORD", "2026"}})});
        // The row names the order and the article, with no order row number. Its 4 pieces agree
        // with a customer order built with 6 left of 10; with 10 left, the order row is found 4.00
        // short.
        makeTable("Q_RIBOLL", {ddtRow("000001", 1, {{"TIPOREG", "A"}, {"COD_ART", pad("ART1", 20)}, {"QUANTIT", 4},
                                                    {"ANNOORD", "2026"}, {"ORDINE", "000001"}})});
    }
    // Supplier order 2026/000005 of the season: one row of 10 ART1, `qtaord` left.
    void supplierOrder(double qtaord, const char* status) {
        // Year, number, supplier and season here are repeated by the order's row and by the
        // arrival's movement, so the three must be changed together.
        makeTable("ORDFOR", {{{"ANNOFOR", "2026"}, {"ORDFOR", "000005"}, {"TIPO", "F"}, {"CODICE", "FOR1"},
                              {"STATUS", " "}, {"STAG", "I26"}}});
        makeTable("ORDRIG", {{{"ANNOFOR", "2026"}, {"ORDFOR", "000005"}, {"ITEM", 1}, {"TIPOREG", "A"},
                              {"COD_ART", pad("ART1", 20)}, {"QUANTIT", 10}, {"QTAORD", qtaord}, {"STATUS", status},
                              {"STAG", "I26"}}});
    }
    // The loading movement of an arrival of `qty` ART1 on that order's row 1 (warehouse 02).
    static Row arrivalMovement(double qty) {
        // NUM_BOL holds the number of the supplier order, 000005, and ITEM its row, where a DDT's
        // movement holds the DDT's own number and row. The quantity is positive because goods come
        // in; the movements of a DDT further down are negative.
        return {{"ANNOMAG", "2026"},       {"NUM_MAG", "000001"}, {"DAT_MAG", Date::fromYmd(2026, 11, 5)},
                {"TIPO", "F"},             {"CODICE", "FOR1"},    {"ZZ", " "},
                {"NUM_BOL", "000005"},     {"COD_ART", pad("ART1", 20)}, {"QUANTIT", qty},
                {"ITEM", 1},               {"NMAG", "02"},        {"COD_VEN", "CA"},
                {"STAG", "I26"}};
    }
    // Invoice 2026/000001 of 30/11/2026, 100.00 at 22 % (22.00 of VAT), and
    // its entry: the customer debited 122.00, the revenue credited 100.00 with
    // `vatOfRevenue` on its code, the VAT account of causal "01" credited
    // `onVatAccount` and a rounding account the rest, `more` rows after.
    void invoiceAt22(double vatOfRevenue, double onVatAccount, std::vector<Row> more = {}) {
        // Gives the two VAT codes their rates. Codes are written three characters wide, "22 " and
        // "ES ", in the tables and in the rows that use them, while the messages show them
        // trimmed.
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}, {{"COD_IVA", "ES "}, {"ALI_IVA", 0}}});
        // Names IVAVEN as the account of causal "01". The entry's row on that account is what the
        // invoice's VAT is compared with, so the code must be the same in both places.
        makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"CODICE", "IVAVEN"}}});
        Row h = invoiceHead("000001");
        h["IMPORTO"] = 100.0;
        h["IVA"] = 22.0;
        makeTable("Q_FATTUR", {h});
        makeTable("Q_RIFATT", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                                {"QUANTIT", 1}, {"PREZZO", 100}, {"COD_IVA", "22 "}, {"COD_CAU", "01"}}});
        makeTable("Q_SCARIG", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                                {"CODICE", "CLI1"}, {"IMPO", 122}}});
        makeTable("Q_IVA", {{{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"COD_CAU", "01"},
                             {"DAT_IVA", Date::fromYmd(2026, 11, 30)}, {"ANNOFAT", "2026"}, {"NDOCUME", "000001"},
                             {"ITEMSCAD", 0}, {"NOTE", "DA FATTURA N. 000001"}}});
        // Builds one row of the entry. Rows given no `imposta` and `aliquot` carry no VAT by code,
        // which suits the customer, the VAT account and the rounding row.
        const auto entryRow = [](int item, const char* tipo, const char* codice, const char* segno, double importo,
                                 double imposta = 0, const char* aliquot = "") {
            return Row{{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"ITEM", item},       {"TIPO", tipo},
                       {"CODICE", codice}, {"SEGNO", segno},       {"IMPORTO", importo}, {"IMPOSTA", imposta},
                       {"ALIQUOT", aliquot}};
        };
        // The VAT stands in the entry twice: as IMPOSTA beside its code on the revenue row, and as
        // the amount credited to the VAT account. The two parameters move them separately, so each
        // can be made wrong without the other.
        std::vector<Row> rows{entryRow(1, "C", "CLI1", "D", 122),
                              entryRow(2, "P", "RICAVI", "A", 100, vatOfRevenue, "22 "),
                              entryRow(3, "P", "IVAVEN", "A", onVatAccount)};
        // Keeps the entry balanced when the account is short: with 20 on the account, 2 goes to
        // ARROT and 100 + 20 + 2 meets the 122 debited. With 22 no row is added, as it would be of
        // 0.
        if (onVatAccount != 22) rows.push_back(entryRow(4, "P", "ARROT", "A", 22 - onVatAccount));
        // Extra rows are put on this same entry whatever key they bring, but they choose their own
        // ITEM. Row 4 may be taken by the rounding, so the callers start from 5. They aren't
        // counted in the balance above, which is why the callers give them an amount of 0.
        for (Row& r : more) {
            r["ANN_IVA"] = "2026";
            r["NUM_IVA"] = "000001";
            rows.push_back(r);
        }
        makeTable("Q_MOVIVA", rows);
    }
    // A purchase entry keyed by hand, 2026/`num` of protocol `protiva`: the
    // supplier credited 133.00, costs of 100.00 with `vat` on code 22 and of
    // 10.00 with 1.00 on code 10, its VAT account debited `onVatAccount` and a rounding
    // account the rest.
    static std::vector<Row> purchaseEntry(const char* num, const char* protiva, double vat, double onVatAccount,
                                          std::vector<Row>& heads) {
        // Adds the entry's head to the caller's list, while the rows are returned. The head names
        // no invoice, so the entry is judged by its own figures; PROTIVA tells whether it has a
        // protocol.
        heads.push_back({{"ANN_IVA", "2026"}, {"NUM_IVA", num}, {"COD_CAU", "03"}, {"PROTIVA", protiva},
                         {"DAT_IVA", Date::fromYmd(2026, 11, 30)}});
        // Row 1, the supplier, is credited and the rows after it are debited, so the side follows
        // from the row's position: the supplier must stay first.
        const auto entryRow = [num](int item, const char* tipo, const char* codice, double importo,
                                    double imposta = 0, const char* aliquot = "") {
            return Row{{"ANN_IVA", "2026"},    {"NUM_IVA", num},      {"ITEM", item},       {"TIPO", tipo},
                       {"CODICE", codice},     {"SEGNO", item == 1 ? "A" : "D"}, {"IMPORTO", importo},
                       {"IMPOSTA", imposta},   {"ALIQUOT", aliquot}};
        };
        // The debits meet the 133 credited whatever `onVatAccount` is: 100 + 10 + 20 + 3 as well
        // as 100 + 10 + 23 + 0. With `vat` 22 the codes carry 22 + 1 = 23 of VAT, so 23 on the
        // account agrees and 20 is 3 short. The rounding row is written even when it is 0.
        return {entryRow(1, "F", "FOR1", 133), entryRow(2, "P", "COSTI", 100, vat, "22 "),
                entryRow(3, "P", "COSTI", 10, 1, "10 "), entryRow(4, "P", "IVAACQ", onVatAccount),
                entryRow(5, "P", "ARROT", 23 - onVatAccount)};
    }
    // Writes one entry for each pair of VAT on code 22 and amount on the VAT account. Just the
    // first takes `protiva`; those after it get "000000", no protocol. So two entries with the
    // same shortfall give one finding, and a first entry passed "000000" gives none.
    void purchaseEntries(const std::vector<std::array<double, 2>>& vatAndAccount, const char* protiva = "000001") {
        makeTable("Q_CAUCON", {{{"COD_CAU", "03"}, {"CODICE", "IVAACQ"}}});
        std::vector<Row> heads, rows;
        int n = 0;
        for (const auto& [vat, onAccount] : vatAndAccount) {
            // Six characters as long as there are at most nine entries; the cases use one or two.
            const std::string num = "00000" + std::to_string(++n);
            for (Row& r : purchaseEntry(num.c_str(), n == 1 ? protiva : "000000", vat, onAccount, heads))
                rows.push_back(std::move(r));
        }
        // The tables are written once, after the loop, so that they hold the heads and rows of all
        // the entries together.
        makeTable("Q_IVA", heads);
        makeTable("Q_MOVIVA", rows);
    }
    // Invoice 2026/000001 at 22 % (122.00) of progressive 00001, its file in
    // FATT_PA stating `total`, and an older file of it, `older`.
    void exportedInvoice(const std::string& total, const std::string& older = "") {
        // Starts from an invoice whose entry and due row agree with it, so that a finding can come
        // from the file's total alone.
        invoiceAt22(22, 22);
        // The head is built again with the same amounts and written over with PA_NUM added. If 100
        // and 22 change in `invoiceAt22`, they must change here too, or the head no longer agrees
        // with its row and entry.
        Row h = invoiceHead("000001");
        h["IMPORTO"] = 100.0;
        h["IVA"] = 22.0;
        // The progressive is what picks the invoice's file: it matches the end of the name
        // IT01234567890_00001.xml.
        h["PA_NUM"] = "00001";
        makeTable("Q_FATTUR", {h});
        std::filesystem::create_directory("FATT_PA");
        // Numero is the year followed by the invoice number, 2026000001, so both files claim the
        // same invoice. The stream is a temporary, closed at the end of the statement, so the file
        // is complete before the check reads it.
        const auto file = [](const std::string& name, const std::string& total) {
            std::ofstream("FATT_PA/" + name, std::ios::binary)
                << "<?xml version=\"1.0\"?><p:FatturaElettronica><FatturaElettronicaBody><DatiGenerali>"
                   "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Data>2026-11-30</Data>"
                   "<Numero>2026000001</Numero><ImportoTotaleDocumento>"
                << total << "</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali>"
                            "</FatturaElettronicaBody></p:FatturaElettronica>";
        };
        file("IT01234567890_00001.xml", total);
        // The older file states another total under progressive 00000. It must not be reported, as
        // the invoice's PA_NUM is 00001.
        if (!older.empty()) file("IT01234567890_00000.xml", older);
    }
    // Writes a file that is judged on its own: it has no invoice number and is made with no
    // tables, so its payments are compared with the total it states itself. It goes in the folder
    // itself, not in FATT_PA. Amounts are passed as text, to be written exactly as a case gives
    // them.
    static void writeEInvoice(const std::string& total, const std::vector<std::string>& payments) {
        std::string xml = "<?xml version=\"1.0\"?><p:FatturaElettronica><FatturaElettronicaBody><DatiGenerali>"
                          "<DatiGeneraliDocumento><ImportoTotaleDocumento>" +
                          total + "</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali><DatiPagamento>"
                                  "<CondizioniPagamento>TP02</CondizioniPagamento>";
        for (const std::string& p : payments)
            xml += "<DettaglioPagamento><ModalitaPagamento>MP05</ModalitaPagamento><ImportoPagamento>" + p +
                   "</ImportoPagamento></DettaglioPagamento>";
        xml += "</DatiPagamento></FatturaElettronicaBody></p:FatturaElettronica>";
        std::ofstream("IT01234567890_00001.xml", std::ios::binary) << xml;
    }
};

TEST_F(BooksRulesTest, EachRuleIsFoundWhereAFolderBreaksItAndOnlyThere) {
    // The same day and month a year apart, so that cases on DDTs of one number depend on the year
    // being read.
    const Date d2025 = Date::fromYmd(2025, 11, 3), d2026 = Date::fromYmd(2026, 11, 3);
    // `build` fills the folder when the loop reaches the case, not when the table is made. `found`
    // lists the complete messages, in any order; an empty list means that the folder keeps the
    // rules and must give no finding.
    const struct {
        const char* name;
        std::function<void()> build;
        std::vector<std::string> found;
    } cases[] = {
        // A DDT told by year, number and date.
        {"two DDTs of one number in two years, each on an invoice of its own",
         [&] {
             twoDdtsNumbered3();
             makeTable("Q_FATTUR", {invoiceHead("000010"), invoiceHead("000011")});
             // The two comments name their DDT in different ways, without the year and with it.
             // Both must be read as the DDT of the date that follows, which matches the link of
             // that invoice.
             makeTable("Q_RIFATT", {comment("2026", "000010", 1, "DDT N.000003 Del 03/11/2025"),
                                    comment("2026", "000011", 1, "D.D.T. 2026/000003 Del 03/11/2026")});
             makeTable("Q_FATBOL", {link("000010", "000003", d2025), link("000011", "000003", d2026)});
         },
         {}},
        {"an invoice taking both DDTs linked to the first only, the second invoiced again",
         [&] {
             twoDdtsNumbered3();
             makeTable("Q_FATTUR", {invoiceHead("000010"), invoiceHead("000011")});
             // Invoice 000010 names both DDTs, but its link below covers the one of 2025. The DDT
             // of 2026 is named by 000011 too, so it gives two findings: a link missing on 000010,
             // and a DDT invoiced twice.
             makeTable("Q_RIFATT", {comment("2026", "000010", 1, "DDT N.000003 Del 03/11/2025"),
                                    comment("2026", "000010", 2, "DDT N.000003 Del 03/11/2026"),
                                    comment("2026", "000011", 1, "DDT N.000003 Del 03/11/2026")});
             makeTable("Q_FATBOL", {link("000010", "000003", d2025), link("000011", "000003", d2026)});
         },
         {"fattura 2026/000010: DDT 000003 del 03/11/2026 senza collegamento",
          "DDT 2026/000003 del 03/11/2026: fatturato 2 volte (fatture 2026/000010 2026/000011)"}},
        {"one DDT linked to two invoices",
         [&] {
             // No DDT is on file here and the comments name none: the double invoicing must be
             // seen from the links alone, with the DDT's year in the message taken from the link's
             // date.
             makeTable("Q_FATTUR", {invoiceHead("000010"), invoiceHead("000011")});
             makeTable("Q_RIFATT", {comment("2026", "000010", 1, "x"), comment("2026", "000011", 1, "x")});
             makeTable("Q_FATBOL", {link("000010", "000003", d2026), link("000011", "000003", d2026)});
         },
         {"DDT 2026/000003 del 03/11/2026: fatturato 2 volte (fatture 2026/000010 2026/000011)"}},
        // An invoice's own entry as the invoice says.
        {"an invoice's entry in its month, its customer debited its amount",
         [&] { postedInvoice("01", Date::fromYmd(2026, 11, 30), "CLI1", 100); },
         {}},
        {"an invoice's entry in the next month, another customer debited less",
         [&] { postedInvoice("01", Date::fromYmd(2026, 12, 1), "CLI2", 90); },
         {"registrazione 2026000001: del 01/12/2026, in un altro periodo IVA della fattura 2026000001 del 30/11/2026",
          "registrazione 2026000001 riga 1: cliente CLI2 ma la fattura e' di CLI1",
          "registrazione 2026000001: cliente per 90.00 ma la fattura da' 100.00"}},
        {"an invoice's entry before its date, a credit note's entry debiting the customer",
         [&] { postedInvoice("02", Date::fromYmd(2026, 11, 29), "CLI1", 100); },
         {"registrazione 2026000001: del 29/11/2026, prima della fattura 2026000001 del 30/11/2026",
          "registrazione 2026000001: cliente per 100.00 ma la fattura da' -100.00"}},
        {"a link to an invoice on file and one to an invoice not on file",
         [&] {
             makeTable("Q_FATTUR", {invoiceHead("000010")});
             makeTable("Q_RIFATT", {comment("2026", "000010", 1, "DDT N.000003 Del 03/11/2026")});
             // The first link agrees with its invoice and its comment; the second names invoice
             // 000012, which has no head, and is the one reported.
             makeTable("Q_FATBOL", {link("000010", "000003", d2026), link("000012", "000004", d2026)});
         },
         {"collegamento DDT 000004 del 03/11/2026: fattura 2026/000012 inesistente"}},
        // A schedule as the document's kind and causal ask.
        {"a due row in the invoice's customer's name, and one in another's",
         [&] {
             makeTable("Q_FATTUR", {invoiceHead("000001"), invoiceHead("000002")});
             makeTable("Q_RIFATT", {comment("2026", "000001", 1, "x"), comment("2026", "000002", 1, "x")});
             // Neither the due rows nor the invoices carry an amount, so the customer is the one
             // thing that differs: CLI2 on the second row against CLI1 on its invoice.
             makeTable("Q_SCARIG", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                                     {"CODICE", "CLI1"}},
                                    {{"ANNOFAT", "2026"}, {"NUM_FAT", "000002"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                                     {"CODICE", "CLI2"}}});
         },
         {"scadenzario FT2026000002 rata 1: intestata a CLI2 ma il documento e' di CLI1"}},
        {"a credit note with a due row, and a purchase credit note with a supplier's",
         [&] {
             makeTable("Q_FATTUR", {invoiceHead("000001", "NC")});
             makeTable("Q_RIFATT", {comment("2026", "000001", 1, "storno")});
             // Two rows, so that the message has to give both their count and their sum: 395.76 +
             // 395.75 = 791.51.
             makeTable("Q_SCARIG", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"TIPODOC", "FT"}, {"IMPO", 395.76}},
                                    {{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"TIPODOC", "FT"}, {"IMPO", 395.75}}});
             makeTable("Q_FTACQ", {{{"ANNOACQ", "2026"}, {"NUM_ACQ", "000001"}, {"TIPO", "F"}, {"CODICE", "FOR1"},
                                    {"COD_VEN", "NC"}}});
             makeTable("Q_RIACQ", {{{"ANNOACQ", "2026"}, {"NUM_ACQ", "000001"}, {"ITEM", 1}, {"TIPOREG", "C"}}});
             // The supplier's due row finds its purchase through ANNOFAT and NUM_FAT, although the
             // purchase keeps its year and number in ANNOACQ and NUM_ACQ. TIPODOC "FA" marks the
             // purchase side, where "FT" marks the invoices.
             makeTable("Q_SCAFOR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"TIPODOC", "FA"}, {"IMPO", 835}}});
         },
         {"scadenzario FA2026000001: nota di credito con 1 scadenze (835.00)",
          "scadenzario FT2026000001: nota di credito con 2 scadenze (791.51)"}},
        {"a purchase whose supplier's due rows ask more than it is due",
         [&] {
             makeTable("Q_FTACQ", {{{"ANNOACQ", "2026"}, {"NUM_ACQ", "000002"}, {"TIPO", "F"}, {"CODICE", "FOR1"},
                                    {"COD_VEN", "AC"}}});
             // The purchase has a comment row and no amount, so it is due 0.00 and the 5 of its
             // due row is too much. Its causal isn't "NC", so the credit note rule stays out of
             // it.
             makeTable("Q_RIACQ", {{{"ANNOACQ", "2026"}, {"NUM_ACQ", "000002"}, {"ITEM", 1}, {"TIPOREG", "C"}}});
             makeTable("Q_SCAFOR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000002"}, {"TIPODOC", "FA"}, {"IMPO", 5}}});
         },
         {"scadenzario FA2026000002: 5.00 ma il documento deve 0.00"}},
        // An order row served by what delivered it, its state as that says.
        {"an order row delivered in part and left so",
         [&] {
             customerOrder(6, "I");
             deliveringDdt();
         },
         {}},
        {"an order row a DDT delivered, not lowered",
         [&] {
             // With 10 left of 10 the blank state fits the row's own figures. The one finding is
             // that the row counts 0.00 delivered against the 4.00 of the DDT.
             customerOrder(10, " ");
             deliveringDdt();
         },
         {"ordine cliente 2026/000001 riga 1: evaso 0.00 ma i documenti hanno consegnato 4.00"}},
        {"an order row lowered, its state left open, its order closed",
         [&] {
             // The quantity left is right, 10 - 4 = 6, so the findings are about the states: the
             // row is blank although part was delivered, and the order says "E" while its row is
             // blank.
             customerOrder(6, " ", "E");
             deliveringDdt();
         },
         {"ordine cliente 2026/000001 riga 1: stato ' ' ma resta da evadere 6.00 di 10.00",
          "ordine cliente 2026/000001: stato 'E' ma le righe danno ' '"}},
        {"a supplier order row served by an arrival",
         [&] {
             supplierOrder(6, "I");
             makeTable("Q_MOVMAG", {arrivalMovement(4)});
         },
         {}},
        {"an arrival's movement left, the row it served taken back",
         [&] {
             // The row says that nothing arrived, 10 - 10 = 0, while the movement of 4 is still on
             // file.
             supplierOrder(10, " ");
             makeTable("Q_MOVMAG", {arrivalMovement(4)});
         },
         {"ordine fornitore 2026/000005 riga 1: evaso 0.00 ma gli arrivi hanno caricato 4.00"}},
        // Every stock figure the sum of its movements.
        {"an article whose loads and warehouse figure miss a movement",
         [&] {
             // GIACENZ already counts the 4 loaded, so it isn't reported. CARICHI and QTA02 were
             // left at 0; QTA02 is concerned because the movement is on warehouse 02.
             makeTable("Q_ARTICO", {{{"COD_ART", pad("ART1", 20)}, {"GIACENZ", 4}, {"CARICHI", 0}, {"QTA02", 0}}});
             makeTable("Q_MOVMAG", {arrivalMovement(4)});
             // The arrival needs an order row that it served, here with 6 left of 10, so that the
             // stock figures are all there is to find.
             supplierOrder(6, "I");
         },
         {"articolo ART1: CARICHI 0.00 ma i movimenti danno 4.00", "articolo ART1: QTA02 0.00 ma i movimenti danno 4.00"}},
        // A stamp row counts 2.00 euro in every currency.
        {"stamp rows in euro, in USD and in JPY converted",
         [&] {
             makeTable("Q_BOLLE", {ddt("2026", "000001", d2026)});
             // Each price comes to 2.00 euro once converted and rounded to cents: 2.16 x 0.925 =
             // 1.998 and 328 x 0.0061 = 2.0008. The first row has no CAMBIO and its price is
             // already in euro.
             makeTable("Q_RIBOLL", {ddtRow("000001", 1, {{"TIPOREG", "A"}, {"COD_IVA", "E15"}, {"PREZZO", 2}}),
                                    ddtRow("000001", 2, {{"TIPOREG", "A"}, {"COD_IVA", "E15"}, {"PREZZO", 2.16},
                                                         {"CAMBIO", 0.925}}),
                                    ddtRow("000001", 3, {{"TIPOREG", "A"}, {"COD_IVA", "E15"}, {"PREZZO", 328},
                                                         {"CAMBIO", 0.0061}})});
         },
         {}},
        {"stamp rows taking the euro price as the currency's",
         [&] {
             makeTable("Q_BOLLE", {ddt("2026", "000001", d2026)});
             // The price stays 2 whatever the currency, so the euro value is wrong: 2 x 0.925 =
             // 1.85 and 2 x 0.0061 = 0.0122, shown as 0.01.
             makeTable("Q_RIBOLL", {ddtRow("000001", 1, {{"TIPOREG", "A"}, {"COD_IVA", "E15"}, {"PREZZO", 2},
                                                         {"CAMBIO", 0.925}}),
                                    ddtRow("000001", 2, {{"TIPOREG", "A"}, {"COD_IVA", "E15"}, {"PREZZO", 2},
                                                         {"CAMBIO", 0.0061}})});
         },
         {"Q_RIBOLL riga 2026000001/1: bollo di 1.85 euro (prezzo 2.0000 al cambio 0.925000)",
          "Q_RIBOLL riga 2026000001/2: bollo di 0.01 euro (prezzo 2.0000 al cambio 0.006100)"}},
        // Dates follow the numbering, in each year and series.
        {"an invoice dated before the one of the number below, another of its own series earlier still",
         [&] {
             Row second = invoiceHead("000002"), series = invoiceHead("200001");
             second["DAT_FAT"] = Date::fromYmd(2026, 11, 29);
             // Number 200001 is dated 02/11, well before 000001 of 30/11, yet it isn't reported:
             // it belongs to another series. The finding is for 000002, one day earlier than the
             // number below it.
             series["DAT_FAT"] = Date::fromYmd(2026, 11, 2);
             makeTable("Q_FATTUR", {invoiceHead("000001"), second, series});
             makeTable("Q_RIFATT", {comment("2026", "000001", 1, "x"), comment("2026", "000002", 1, "x"),
                                    comment("2026", "200001", 1, "x")});
         },
         {"fattura 2026000002 del 29/11/2026: datata prima della fattura 2026000001 del 30/11/2026, di numero "
          "inferiore"}},
        // Due rows on the dates and in the number the terms give; a row the
        // bank holds keeps the date it had.
        {"an invoice of one instalment with two open due rows, one of a date the terms do not give",
         [&] {
             // B1 gives a single instalment at 30 days. From 30/11/2026 the date accepted is
             // 31/12/2026, the end of the month in which the 30 days run out.
             makeTable("Q_TABE02", {{{"COD_PAG", "B1"}, {"TIPOP", "B"}, {"PART", "F"}, {"NRIM", 1}, {"GG1", 30}}});
             Row h = invoiceHead("000001");
             h["COD_PAG"] = "B1";
             makeTable("Q_FATTUR", {h});
             makeTable("Q_RIFATT", {comment("2026", "000001", 1, "x")});
             const auto due = [](int item, Date scad, Row more = {}) {
                 Row r{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", item}, {"TIPODOC", "FT"},
                       {"TIPOP", "B"},      {"CODICE", "CLI1"},     {"SCAD", scad}};
                 // Here the extra fields are written last, so unlike in `ddt` they can replace
                 // those of the base row.
                 for (const auto& [k, v] : more) r[k] = v;
                 return r;
             };
             // Row 2 is reported for its date and for being one too many. Row 3 has a date that
             // the terms don't give either, but EMESSO "S" keeps it out of both checks: the
             // message counts 2 open rows, not 3.
             makeTable("Q_SCARIG", {due(1, Date::fromYmd(2026, 12, 31)), due(2, Date::fromYmd(2027, 1, 15)),
                                    due(3, Date::fromYmd(2026, 12, 1), {{"EMESSO", "S"}})});
         },
         {"scadenzario FT2026000001 rata 2: scade il 15/01/2027, data che il pagamento B1 dal 30/11/2026 non da'",
          "scadenzario FT2026000001: 2 rate aperte ma il pagamento B1 ne da' 1"}},
        // A paid due row's invoice is marked paid, or part paid.
        {"invoices with a paid row: one part paid, one not marked, one marked paid with an open row",
         [&] {
             const auto marked = [&](const char* num, const char* pagato) {
                 Row h = invoiceHead(num);
                 h["PAGATO"] = pagato;
                 return h;
             };
             // "P" is right for 000001, which has one row paid and one open. 000002 is blank
             // although its row is paid, and 000003 says "S" although its second row is open.
             makeTable("Q_FATTUR", {marked("000001", "P"), marked("000002", " "), marked("000003", "S")});
             makeTable("Q_RIFATT", {comment("2026", "000001", 1, "x"), comment("2026", "000002", 1, "x"),
                                    comment("2026", "000003", 1, "x")});
             const auto due = [](const char* num, int item, const char* pagato) {
                 return Row{{"ANNOFAT", "2026"}, {"NUM_FAT", num}, {"ITEM", item},       {"TIPODOC", "FT"},
                            {"CODICE", "CLI1"},  {"PAGATO", pagato}};
             };
             makeTable("Q_SCARIG", {due("000001", 1, "S"), due("000001", 2, " "), due("000002", 1, "S"),
                                    due("000003", 1, "S"), due("000003", 2, " ")});
         },
         {"fattura 2026000002: rate pagate ma il documento e' segnato pagato ' '",
          "fattura 2026000003: segnato pagato con rate aperte"}},
        // An invoice's entry carries its VAT by code, and on the VAT account.
        {"an invoice's entry with its VAT on its code and account", [&] { invoiceAt22(22, 22); }, {}},
        {"an entry short of VAT on the code and on the account, a row on no account",
         [&] { invoiceAt22(20, 20, {{{"ITEM", 5}, {"TIPO", "P"}, {"CODICE", ""}, {"SEGNO", "A"}, {"IMPORTO", 0}}}); },
         {"registrazione 2026000001: IVA 20.00 al codice 22 ma la fattura da' 22.00",
          "registrazione 2026000001: conto IVA per 20.00 ma la fattura da' 22.00",
          "registrazione 2026000001 riga 5: senza conto"}},
        {"VAT on an exempt code of the entry",
         [&] {
             // One row breaks two rules: the code's total differs from the invoice's 0.00, and an
             // exempt code carries VAT. Its amount is 0 and the VAT account keeps its 22, so the
             // entry still balances and the account agrees.
             invoiceAt22(22, 22, {{{"ITEM", 5}, {"TIPO", "P"}, {"CODICE", "RICAVI"}, {"SEGNO", "A"}, {"IMPORTO", 0},
                                   {"IMPOSTA", 1}, {"ALIQUOT", "ES "}}});
         },
         {"registrazione 2026000001: IVA 1.00 al codice ES ma la fattura da' 0.00",
          "registrazione 2026000001 riga 5: IVA 1.00 al codice esente ES"}},
        // The VAT registers' VAT of an entry is on its VAT account.
        {"a purchase entry keyed by hand with its VAT on the account", [&] { purchaseEntries({{22, 23}}); }, {}},
        {"an entry of the registers short of VAT on the account, one of no protocol as short",
         [&] { purchaseEntries({{22, 20}, {22, 20}}); },
         {"registrazione 2026000001: registro IVA per -23.00 (10 -1.00, 22 -22.00) ma il conto IVA IVAACQ per "
          "-20.00"}},
        {"an entry of no protocol", [&] { purchaseEntries({{22, 20}}, "000000"); }, {}},
        // An electronic invoice kept states the invoice's total.
        {"an invoice's file of its total, an older file of another", [&] { exportedInvoice("122.00", "100.00"); }, {}},
        {"an invoice's file of another total",
         [&] { exportedInvoice("120.00"); },
         {"fattura elettronica IT01234567890_00001.xml: totale 120.00 ma la fattura 2026000001 da' 122.00"}},
        // A document row's movement at its quantity and euro price, net.
        {"a DDT row's movement at another quantity and at the row's price in its currency",
         [&] {
             makeTable("Q_BOLLE", {ddt("2026", "000001", d2026)});
             // The net euro price of row 1 is 10 x 0.5 = 5, less 10 % = 4.50. Row 2 has neither
             // exchange rate nor discount, so its 8 stands as it is.
             makeTable("Q_RIBOLL", {ddtRow("000001", 1, {{"TIPOREG", "A"}, {"COD_ART", pad("ART1", 20)}, {"QUANTIT", 2},
                                                         {"PREZZO", 10}, {"CAMBIO", 0.5}, {"SCONTO", 10}}),
                                    ddtRow("000001", 2, {{"TIPOREG", "A"}, {"COD_ART", pad("ART2", 20)}, {"QUANTIT", 1},
                                                         {"PREZZO", 8}})});
             const auto moved = [](const char* num, const char* art, int item, double q, double price) {
                 return Row{{"ANNOMAG", "2026"}, {"NUM_MAG", num}, {"DAT_MAG", Date::fromYmd(2026, 11, 3)},
                            {"ZZ", "1"},         {"NUM_BOL", "000001"}, {"COD_ART", pad(art, 20)},
                            {"QUANTIT", q},      {"PREZZO", price},     {"ITEM", item}, {"SCONTO", item == 1 ? 10 : 0}};
             };
             // The first movement takes 3 pieces where the row has 2, and its price of 9 is 10
             // less the 10 % with the exchange rate left out. The second agrees with its row.
             // Quantities are negative because a DDT takes goods out of stock.
             makeTable("Q_MOVMAG", {moved("000001", "ART1", 1, -3, 9), moved("000002", "ART2", 2, -1, 8)});
         },
         {"movimento 2026000001 (1 2026000001/1): quantita' -3.000 ma la riga da' -2.000",
          "movimento 2026000001 (1 2026000001/1): prezzo 9.0000 ma la riga da' 4.5000 euro"}},
        {"an electronic invoice's summary of a nature with VAT",
         [&] {
             // Just the VAT summary is written, with no total and no payments, so the finding
             // rests on the summary alone: a nature is given and the rate is 0.00, yet the tax is
             // 2.20.
             std::ofstream("IT01234567890_00001.xml", std::ios::binary)
                 << "<FatturaElettronicaBody><DatiBeniServizi><DatiRiepilogo><AliquotaIVA>0.00</AliquotaIVA>"
                    "<Natura>N2.2</Natura><ImponibileImporto>10.00</ImponibileImporto><Imposta>2.20</Imposta>"
                    "</DatiRiepilogo></DatiBeniServizi></FatturaElettronicaBody>";
         },
         {"fattura elettronica IT01234567890_00001.xml: imposta 2.20 su un riepilogo di natura N2.2"}},
        // An electronic invoice's payments add up to what it is due.
        {"an electronic invoice paid in two instalments", [&] { writeEInvoice("436.76", {"218.38", "218.38"}); }, {}},
        {"a credit note of returns owing below 0", [&] { writeEInvoice("-33.10", {"-33.10"}); }, {}},
        {"an instalment beyond the amount due, another below 0",
         [&] { writeEInvoice("436.76", {"500.00", "-63.24"}); },
         {"fattura elettronica IT01234567890_00001.xml (1): importo del pagamento 500.00 su 436.76 dovuti",
          "fattura elettronica IT01234567890_00001.xml (1): importo del pagamento -63.24 su 436.76 dovuti"}},
        {"an electronic invoice with a payment of -5.00",
         [&] { writeEInvoice("436.76", {"-5.00"}); },
         {"fattura elettronica IT01234567890_00001.xml (1): importo del pagamento -5.00 su 436.76 dovuti",
          "fattura elettronica IT01234567890_00001.xml (1): pagamenti per -5.00 ma il dovuto e' 436.76"}},
    };
    for (const auto& c : cases) {
        // Tables and files of the case before would otherwise be read as part of this one, and its
        // findings would depend on the order of the cases.
        emptyFolder();
        c.build();
        // Collects the findings of the whole check, not of the rule that the case is about, so a
        // rule that speaks up where it shouldn't is caught too.
        std::vector<std::string> found = testsupport::allFindings();
        // Both lists are sorted because the order in which the rules report isn't being tested.
        // Repeated messages are kept, so a finding given twice fails the case.
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = c.found;
        std::sort(expected.begin(), expected.end());
        // A mismatch is recorded with the case's name and the loop goes on, so one run shows all
        // the cases that fail.
        EXPECT_EQ(found, expected) << c.name;
    }
    // Leaves nothing of the last case in the folder when the test ends.
    emptyFolder();
}

} // namespace
