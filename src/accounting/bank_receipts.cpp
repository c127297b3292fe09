// pr496xe: bank receipts printed and issued, and the bank file of the
// definitive runs.
#include "accounting/bank_receipts.hpp"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "accounting/screen_parts.hpp"
#include "documents/schedule.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "stock/report.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace accounting {
namespace {

namespace fs = std::filesystem;
using base::Padr;
using base::Value;

// Lists the unissued bank receipts that match the dialog's limits and, in a definitive run, writes
// them to the bank's file and marks them as issued. pr496xe collects the limits into a
// ReceiptFilter; printBankReceipts then reads Q_SCARIG once, printing each row and gathering it
// into disposals. Rows of a definitive run stay locked from that reading until the end. EMESSO is
// set only after issueFile reports the file in place, so a failed or cancelled save leaves the
// receipts open for another run.
constexpr const char* kTitle = "Stampa Ricevute Bancarie";
// Closes each failure message of issueFile, since in all those cases no row has been marked.
constexpr const char* kStillOpen = ";;Le ricevute restano da emettere.";
// The choices are padded to 11 characters, the width at which cFDef is read back. receiptModeOf
// looks only at the first letter.
const std::vector<std::string> kFDef = {"NO         ", "STANDARD   ", "RAGGRUPPATO"};

// The company values of the file, from the first record of Q_TABE01.
riba::Creditor readCreditor() {
    riba::Creditor c;
    if (!ui::GSelect("Q_TABE01")) return c;
    table::WorkArea& t = *table::current();
    t.goTop();
    if (t.eof()) return c;
    c.support = Padr(textField(t, "DES_DIT"), 20);
    c.via = Padr(textField(t, "VIA"), 24);
    // The town takes 22 characters and the province the last 2, so "ROMA" and "RM" give RM at
    // positions 23 and 24 of 24.
    c.comune = Padr(textField(t, "COMUNE"), 22) + Padr(textField(t, "PROV"), 2);
    c.abi = Padr(textField(t, "ABI"), 5);
    c.cab = Padr(textField(t, "CAB"), 5);
    c.codsia = Padr(textField(t, "CODSIA"), 5);
    return c;
}

// The customer's fields the print and the file show; Q_CLIENT is selected.
struct Customer {
    // The debtor part is copied into the disposals for the file; the fields beside it serve the
    // printed list alone.
    riba::Debtor debtor;
    std::string localit, banca, cod_fix;
};
Customer readCustomer(const std::string& tipo, const std::string& codice) {
    Customer c;
    if (!ui::GSelect("Q_CLIENT")) return c;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    // The key is one character of type and eight of code: "C" with "123" becomes "C123" followed
    // by five blanks.
    if (!w.seek(Value(Padr(tipo, 1) + Padr(codice, 8)), false)) {
        // An unknown customer gets blanks of full width, so the list keeps its columns and the
        // receipt is still printed.
        c.debtor.rag_soc = std::string(37, ' ');
        c.debtor.indiriz = std::string(30, ' ');
        c.debtor.localit = c.localit = std::string(30, ' ');
        c.debtor.provinc = "  ";
        c.banca = std::string(40, ' ');
        c.debtor.abi = c.debtor.cab = std::string(5, ' ');
        c.debtor.cod_fis = c.cod_fix = std::string(16, ' ');
        return c;
    }
    // Set only on this path, which lets a reader of the debtor tell a customer that was found from
    // one filled with blanks.
    c.debtor.found = true;
    c.debtor.abi = textField(w, "ABI");
    c.debtor.cab = textField(w, "CAB");
    c.debtor.rag_soc = textField(w, "RAG_SOC");
    c.debtor.cod_fis = textField(w, "COD_FIS");
    c.debtor.indiriz = textField(w, "INDIRIZ");
    c.debtor.localit = c.localit = textField(w, "LOCALIT");
    c.debtor.provinc = textField(w, "PROVINC");
    c.banca = textField(w, "BANCA");
    c.cod_fix = textField(w, "COD_FIX");
    return c;
}

// The control list: four heading lines, three lines per row.
class ReceiptList {
public:
    ReceiptList()
        : out_({"Stampa Ricevute bancarie", "Anno Documento" + std::string(15, ' ') + "Debitore", std::string(130, '-')},
               52, 8) {}

    void row(const table::WorkArea& s, const Customer& c) {
        out_.line(textField(s, "ANNOFAT"));
        out_.same(textField(s, "TIPODOC"));
        out_.same(textField(s, "NUM_FAT"));
        out_.same(printDate(dateField(s, "DAT_FAT")));
        out_.same(textField(s, "RAG_SOC"));
        out_.same(c.debtor.indiriz);
        out_.same(c.localit);
        out_.same(c.debtor.provinc);
        out_.line("Scad.");
        out_.same(printDate(dateField(s, "SCAD")), 0);
        out_.same("Imp.");
        out_.same(stock::report::pic(numberField(s, "IMPO"), "@E 9999999.99"), 0);
        out_.same("Banca");
        out_.same(c.banca);
        out_.same("ABI");
        out_.same(c.debtor.abi);
        out_.same("CAB");
        out_.same(c.debtor.cab);
        out_.same("PI.");
        out_.same(c.debtor.cod_fis, 0);
        out_.same("CF.", 0);
        out_.same(c.cod_fix, 0);
        out_.line(std::string(130, '-'));
        // The page is checked only after the closing rule, so the three lines of a receipt are not
        // split between two pages.
        out_.pageCheck();
    }

    // ndisp counts disposals, not printed rows: in a grouped run three receipts merged into one
    // disposal are counted as 1.
    void end(double tot, int ndisp) {
        out_.line(std::string(130, '-'));
        print::NextLine(1, std::string("  Totale : "));
        print::SameLine(1, plainAmount(tot));
        print::SameLine(12, std::string("Numero Disposizioni : "));
        print::SameLine(1, base::Str(ndisp, 10, 0));
        out_.finish(true);
    }

private:
    stock::report::TextReport out_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    // The semicolon goes before each text except the first, so two faults "a" and "b" give "a;b",
    // one message line each.
    for (const std::string& l : lines) s += (s.empty() ? "" : ";") + l;
    return s;
}

// Writes `text` whole to `path` (base::writeWholeFile), read back before it
// takes the name, so the name never holds half a file nor one the storage
// gave back changed. False (the side file removed) when any step fails.
bool writeWhole(const fs::path& path, const std::string& text) {
    base::WholeFileOptions options;
    // A text returned from here, rather than an empty string, reports the side file as bad before
    // it is renamed.
    options.beforeRename = [&text](const fs::path& side) {
        return base::readWholeFile(side) == text ? std::string() : std::string("riletto diverso");
    };
    return base::writeWholeFile(path, text, options).inPlace();
}

// The file step. True only when the file stands whole under the name the
// user chose; every other end has been told.
bool issueFile(const std::string& modulo, const riba::Creditor& firm, const std::vector<riba::Disposal>& disposals) {
    // Checked before anything is written, so faulty data leaves neither a working file nor a copy
    // behind.
    const std::vector<std::string> faults = riba::faults(firm, disposals);
    if (!faults.empty()) {
        ui::Msg(kTitle, "Il file RIBA non e' stato scritto:;" + joined(faults) + kStillOpen, "K", "X");
        return false;
    }
    // Built once, and the same string is written to both places, so the working file and the
    // user's copy cannot differ.
    const std::string text = riba::fileText(riba::layoutOf(modulo), firm, ui::sysData(), disposals);
    const std::string working = ribaWorkingFile();
    const std::optional<fs::path> workingPath = base::resolveDataPath(working);
    // The working file comes first; if it cannot be written the user is not asked for a name at
    // all.
    if (!workingPath || !writeWhole(*workingPath, text)) {
        ui::Msg(kTitle, "Il file di lavoro " + working + " non e' stato scritto." + kStillOpen, "K", "X");
        return false;
    }
    window::FileDialogRequest req;
    req.save = true;
    req.title = "Salva RIBA";
    req.filters = {{"RIBA", {"*.TXT"}}};
    // The copy is proposed as "C:\RIBA.TXT": at the top of the drive the
    // program runs on, which is the data folder.
    req.folder = base::utf8ToCp858(base::resolveOutsidePath("C:\\").string());
    req.fileName = "RIBA.TXT";
    std::optional<std::string> chosen = window::FileDialog(req);
    // Cancelling counts as not issued, even though the working file has already been written by
    // now.
    if (!chosen || base::Trim(*chosen).empty()) {
        ui::Msg(kTitle, "Il file RIBA non e' stato salvato." + std::string(kStillOpen), "K", "!");
        return false;
    }
    // The comparison ignores case: "riba.txt" is kept, "riba" becomes "riba.TXT" and "riba.dat"
    // becomes "riba.dat.TXT".
    if (base::Upper(base::Right(*chosen, 4)) != ".TXT") *chosen += ".TXT";
    const fs::path target = base::resolveOutsidePath(*chosen);
    if (!writeWhole(target, text)) {
        ui::Msg(kTitle, "Il file RIBA non e' stato copiato in;" + target.string() + kStillOpen, "K", "X");
        return false;
    }
    return true;
}

// Names the document in the disposal: type FT, year 2020 and number 000123 give "FT/2020/000123".
std::string reference(const table::WorkArea& s) {
    return textField(s, "TIPODOC") + "/" + textField(s, "ANNOFAT") + "/" + textField(s, "NUM_FAT");
}

} // namespace

// Only a first letter S or R, in either case, leads to a definitive run. Anything else, blank
// included, just prints, so no receipt is issued by default.
ReceiptMode receiptModeOf(const std::string& cFDef) {
    const std::string f = base::Upper(base::Left(cFDef, 1));
    if (f == "S") return ReceiptMode::Standard;
    if (f == "R") return ReceiptMode::Grouped;
    return ReceiptMode::PrintOnly;
}

// The user number is part of the name, so users with different numbers do not overwrite each
// other's working file.
std::string ribaWorkingFile() { return "RIBA" + print::userNumber() + ".TXT"; }

// Returns the number of rows marked as issued, which is 0 for a plain print, for a file not saved
// and when nothing matches. The list is printed in every mode, before the file step.
int printBankReceipts(const ReceiptFilter& f) {
    const bool definitive = f.mode != ReceiptMode::PrintOnly;
    if (!ui::GSelect("Q_SCARIG")) return 0;
    ReceiptList list;
    const riba::Creditor firm = readCreditor();
    std::vector<riba::Disposal> disposals;
    // Record numbers of the rows locked in a definitive run. They are the same rows that went into
    // the disposals, and the marking and unlocking below go by this list.
    std::vector<std::uint32_t> held;
    double tot = 0;

    // readCreditor has selected Q_TABE01, so Q_SCARIG is made current again here.
    ui::GSelect("Q_SCARIG");
    table::WorkArea& s = *table::current();
    s.setOrder(1);
    // The limits are padded to the width of the fields, because they are compared as text and a
    // shorter string would not equal a padded field.
    const std::string codice1 = Padr(f.codice1, 8), codice2 = Padr(f.codice2, 8), ccp = Padr(f.cod_ccp, 5);
    const bool anyAccount = base::Trim(ccp).empty();
    // Judges the row on which the table now stands, with both ends of the code and date ranges
    // included. It is a lambda because a definitive run applies the same test twice to each row.
    // The credit note question comes last, so it is asked only for rows that meet all the other
    // conditions.
    const auto passes = [&] {
        if (textField(s, "TIPO") != "C" || textField(s, "TIPOP") != "R") return false;
        const std::string codice = textField(s, "CODICE");
        if (codice < codice1 || codice > codice2) return false;
        const base::Date d = dateField(s, "DAT_FAT");
        if (d < f.datada || d > f.dataa) return false;
        // Rows already issued are left out in every mode, so a definitive run cannot take the same
        // receipt twice.
        if (textField(s, "EMESSO") == "S") return false;
        if (!anyAccount && textField(s, "COD_CCP") != ccp) return false;
        return !documents::creditNoteDue("Q_SCARIG", textField(s, "TIPODOC"), textField(s, "ANNOFAT"),
                                         textField(s, "NUM_FAT"));
    };
    for (s.goTop(); !s.eof(); s.skip(1)) {
        if (!passes()) continue;
        const std::uint32_t rec = s.recNo();
        if (definitive) {
            table::select(s.number());
            // A row another station holds is passed over: it appears neither in the list nor in
            // the file and stays open for a later run.
            if (!ui::NetFunz("RLOCK")) continue;
            // Tested again under the lock, because another station may have issued or changed the
            // row between the first test and the lock.
            if (!passes()) {
                s.unlock(rec);
                continue;
            }
            held.push_back(rec);
        }
        const Customer c = readCustomer(textField(s, "TIPO"), textField(s, "CODICE"));
        // readCustomer leaves Q_CLIENT selected.
        table::select(s.number());
        list.row(s, c);
        // In a grouped run the rows of one customer with the same due date and bank account share
        // a key. Otherwise the key is the record number, such as 000000057 for record 57, which is
        // unique, so each row becomes its own disposal.
        const std::string key = f.mode == ReceiptMode::Grouped
                                    ? textField(s, "CODICE") + dateField(s, "SCAD").dtos() + textField(s, "COD_CCP")
                                    : base::StrZero(rec, 9);
        const double impo = numberField(s, "IMPO");
        auto it = std::find_if(disposals.begin(), disposals.end(), [&](const riba::Disposal& d) { return d.key == key; });
        if (it == disposals.end()) {
            // Disposals keep the order in which their first row was met. The due date and the
            // customer code come from that row, and the grouping key guarantees that later rows
            // share them.
            disposals.push_back({key, textField(s, "CODICE"), dateField(s, "SCAD"), impo, reference(s), c.debtor});
        } else {
            // Two rows of 100.00 and 50.00 under one key become one disposal of 150.00, with both
            // references joined by " - ".
            it->amount += impo;
            it->refs += " - " + reference(s);
        }
        tot += impo;
    }
    list.end(tot, static_cast<int>(disposals.size()));

    int issued = 0;
    // The conditions are tested in this order, so a plain print or an empty selection never
    // reaches the file dialog.
    if (definitive && !disposals.empty() && issueFile(f.modulo, firm, disposals)) {
        // The marks go on only now that the file is in place, and onto exactly the rows whose
        // locks were kept since the reading.
        for (const std::uint32_t rec : held) {
            s.goTo(rec);
            s.fieldPut("EMESSO", Value(std::string("S")));
            ++issued;
        }
        // Committed before the locks are released, so another station that then gets the lock
        // finds the row already marked.
        s.commit();
    }
    // Runs whether or not the file was saved; after a plain print the list is empty and nothing is
    // released.
    for (const std::uint32_t rec : held) s.unlock(rec);
    table::select(s.number());
    return issued;
}

void pr496xe() {
    macro::PrivateScope scope;
    // The two types are shown on the form but not passed on: the selection itself accepts only
    // type C.
    scope.declare("tipo1", std::string("C"));
    scope.declare("tipo2", std::string("C"));
    scope.declare("codice1", std::string(8, ' '));
    // Blanks up to eight Z form the widest proposal for the codes, while both dates start at the
    // system date.
    scope.declare("codice2", std::string(8, 'Z'));
    scope.declare("datada", ui::sysData());
    scope.declare("dataa", ui::sysData());
    scope.declare("cod_ccp", std::string(5, ' '));
    scope.declare("modulo", std::string("IB"));
    scope.declare("cFDef", kFDef[0]);
    ui::GSelect("Q_SCARIG");
    ui::GForm(std::string_view(kTitle), 18, 64, "C");
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        labelled(list, 2, 16, "Dal cliente", "tipo1");
        ui::GetSet("false", list, {}, false);
        after(list, 1, "codice1", "@K XXXXXXXX");
        ui::GetSet("...", list);
        labelled(list, 2, 40, "Al cliente", "tipo2");
        ui::GetSet("false", list, {}, false);
        after(list, 1, "codice2", "@K XXXXXXXX");
        ui::GetSet("...", list);
        labelled(list, 4, 16, "Da Data Fat.", "datada");
        ui::GetSet("date", list);
        labelled(list, 4, 40, "a Data Fat.", "dataa");
        ui::GetSet("date", list);
        labelled(list, 7, 26, "Cod.Banca (vuoto per tutte)", "cod_ccp");
        ui::GetSet("...", list);
        ui::Descriz(list, "DES_CCP", 30, false, true);
        labelled(list, 9, 26, "Modulo", "modulo", "!!");
        pickList(list, {"RB", "IB"});
        labelled(list, 11, 26, "Crea file definitivo", "cFDef", "@K!");
        pickList(list, kFDef);
        ui::PBUTT("ok");
        ui::PBUTT("esci");
        ui::PBUTT("match");
        const int key = endKey(ui::GRead(list));
        if (key == 27) break;
        // Keys other than these two, like a printer not chosen, show the dialog again with its
        // values kept.
        if (key != 65570) continue;
        if (!stock::report::choosePrinter()) continue;
        // The values are copied out of the private variables here, so printBankReceipts works from
        // its argument and does not depend on this dialog.
        ReceiptFilter f;
        f.codice1 = textVar("codice1", 8);
        f.codice2 = textVar("codice2", 8);
        f.datada = dateVar("datada");
        f.dataa = dateVar("dataa");
        f.cod_ccp = textVar("cod_ccp", 5);
        f.modulo = textVar("modulo", 2);
        f.mode = receiptModeOf(textVar("cFDef", 11));
        printBankReceipts(f);
    }
    ui::GForm();
}

} // namespace accounting
