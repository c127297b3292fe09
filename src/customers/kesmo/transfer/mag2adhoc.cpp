/*
 * Sums warehouse movements into fixed-width records, writes them to a file and then flags the
 * movements as exported, deleting the file again when the flagging fails. Mag2AdHoc runs the form
 * and hands the dates and the chosen path to magTransfer, which gathers the summed rows and the
 * record numbers to flag in one scan. The summing key is a fixed layout that is cut up again when
 * a negative sum is turned round and when the record is built, so those places must change
 * together.
 */
#include "customers/kesmo/transfer/mag2adhoc.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/base/folder_open.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/fixed_record.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace kesmo::transfer {

using base::Value;

namespace {

const char* const kTitle = "MAG2ADHOC";

// Past the last record, or for a field that is not text, the result is "", so callers can pad it
// without checking.
std::string text(const table::WorkArea& w, const char* name) {
    if (w.eof()) return std::string();
    const Value v = w.fieldGet(name);
    return v.isText() ? v.text() : std::string();
}

// Row `n` (0-based) of the public array `name`, each of its elements as text.
std::vector<std::string> siteRow(const char* name, std::size_t n) {
    // An element that is not text is kept as "", so the others stay at their positions. A missing
    // array or row gives an empty vector, which plantRows takes as the end of the list.
    std::vector<std::string> out;
    const Value* v = macro::findPublic(name);
    if (!v || !v->isArray() || v->array().size() <= n || !v->array()[n].isArray()) return out;
    for (const Value& e : v->array()[n].array()) out.push_back(e.isText() ? e.text() : std::string());
    return out;
}

// The plant rows of sys_aStab, each {code, load, unload, name, party}.
std::vector<std::vector<std::string>> plantRows() {
    // Each row is stretched to five elements, so indexes 0 to 4 can be read unchecked. At least
    // one row comes back, a blank one if need be, because magTransfer uses the first row as its
    // default.
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0;; ++i) {
        std::vector<std::string> r = siteRow("sys_aStab", i);
        if (r.empty()) break;
        r.resize(5);
        rows.push_back(std::move(r));
    }
    if (rows.empty()) rows.push_back({"  ", "   ", "   ", "", ""});
    return rows;
}

// The season category: the initial of the season's kind and its year; three
// blanks for a season of no kind.
std::string seasonCategory(const std::string& stag) {
    // The kind is found by the season's first character. With a row whose first element is "S" and
    // whose fourth is "E", season "S14" gives "E14".
    const Value* kinds = macro::findPublic("sys_aStag");
    if (kinds && kinds->isArray() && !stag.empty())
        for (const Value& k : kinds->array())
            if (k.isArray() && k.array().size() >= 4 && k.array()[0].isText() && k.array()[0].text() == stag.substr(0, 1))
                return base::Padr((k.array()[3].isText() ? k.array()[3].text() : std::string()) + base::Right(stag, 2), 3);
    return std::string(3, ' ');
}

// One summed row: its key and quantity, and the text of its record from the
// article code on, as the first movement of its key gave it.
struct Summed {
    // 35 characters, counted from 0: date 0-7, year 8-11, load causal 12-14, unload causal 15-17,
    // article 18-32, size 33-34.
    std::string key;
    // Signed while the movements are summed; magTransfer makes it positive before the record is
    // written.
    double quantity = 0;
    std::string party;       // 7
    std::string article;     // positions 113-335 of the record
};

// Builds the 223 characters that close a record. An article that is not found gives blank fields
// and weight 0 at the same widths, so the columns after them do not shift. `art` must be in the
// order of its article code, which magTransfer sets.
std::string articleText(table::WorkArea& art, const std::string& code, const std::string& stag) {
    const bool found = art.seek(Value(base::Padr(code, 20)), false) && art.found();
    auto t = [&](const char* name, int width) { return base::Padr(found ? text(art, name) : "", width); };
    const Value peso = found ? art.fieldGet("PESO") : Value(0.0);
    std::string out;
    out += base::fixedText(base::Left(t("DESCRIZ", 34), 30), 30);
    out += base::fixedText(base::Left(t("DESCRI2", 34), 30), 30);
    out += base::fixedText(t("COD_IVA", 3), 3);
    out += base::fixedText(t("UNIMIS", 2) + " ", 3);
    // The blanks are taken off both ends first, so the code ends up right-aligned in its nine
    // characters.
    out += base::Padl(base::Alltrim(t("CODICEP", 8)), 9);
    out += "S";
    out += base::fixedText(base::Left(t("DESL1_1", 34), 30), 30);
    out += base::fixedText(base::Left(t("DESL1_2", 34), 30), 30);
    out += base::fixedText(base::oemToAnsi(base::Left(t("DESL2_1", 34), 30)), 30);
    out += base::fixedText(base::oemToAnsi(base::Left(t("DESL2_2", 34), 30)), 30);
    out += base::Str(peso.isNumber() ? peso.number() : 0, 13, 3);
    out += base::fixedText(t("CATEGOR", 3), 3);
    // Blanks inside the code are dropped as well, then it is right-aligned: "6203 42" becomes "
    // 620342".
    out += base::Padl(base::Strtran(t("NOMENCL", 8), " "), 8);
    out += seasonCategory(stag);
    return out;
}

// Cuts the key up by position and adds fixed columns up to 112 characters; with the 223 of the
// article text that makes 335. A changed width here moves every column behind it.
std::string record(const Summed& s) {
    const std::string& k = s.key;
    std::string r;
    r += k.substr(0, 8);                 // date
    r += k.substr(8, 4);                 // year
    // One causal is written per record, the one at 12-14. The unload causal at 15-17 reaches the
    // file when a negative sum has moved it there.
    r += k.substr(12, 3);                // causal
    r += "01";
    r += k.substr(0, 8);
    r += std::string(15, ' ');
    r += base::fixedText(s.party, 7);
    r += base::fixedText(k.substr(18, 15), 15);
    r += base::fixedText(k.substr(33, 2), 2);
    r += base::Str(s.quantity, 9, 2);
    r += base::Str(0, 9, 2);
    r += base::Str(0, 10, 2);
    r += base::Str(0, 5, 2);
    r += base::Str(0, 5, 2);
    r += base::Str(0, 10, 2);
    r += s.article;
    return r;
}

void progress(const std::string& s) { ui::GSay(9, 2, Value(s)); }

// Locks every movement of `recnos` (kept together), checks none has been
// exported meanwhile and flags them all; false, every lock let go and
// nothing flagged, when a lock is given up or one was flagged meanwhile.
bool flagMovements(table::WorkArea& mov, const std::vector<std::uint32_t>& recnos) {
    // NetFunz is given no table, so the movements must be the current work area before the locks
    // are asked for.
    table::select(mov.number());
    bool held = true;
    for (std::uint32_t r : recnos) {
        mov.goTo(r);
        // F_EXP is read after the lock is held: from then on no other workstation can flag the
        // record between this check and the write below.
        if (!ui::NetFunz("RLOCK") || !base::Trim(text(mov, "F_EXP")).empty()) {
            held = false;
            break;
        }
    }
    // Writing starts once the whole list is locked, so a lock refused halfway leaves no movement
    // flagged. An empty list passes and counts as flagged.
    if (held) {
        for (std::uint32_t r : recnos) {
            mov.goTo(r);
            mov.fieldPut("F_EXP", Value(std::string("X")));
        }
        // The flags are written out before the locks go, so whoever locks a record next finds its
        // flag.
        mov.commit();
    }
    mov.unlock();
    return held;
}

} // namespace

std::string transferCompany(const std::string& typed) {
    // Upper case first, so "ksm - x" passes as "KSM"; a text shorter than three characters gives
    // "".
    const std::string code = base::Upper(base::Left(typed, 3));
    if (code.size() != 3) return std::string();
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return std::string();
    return code;
}

// Without sys_adhoc, company "KSM" and 31 March 2014 give "H:\KSM\IMPORT\Mag20140331.txt". Nothing
// is put between setting and company, so the setting must end with its own backslash.
std::string transferFileName(const std::string& company, base::Date to) {
    const Value* v = macro::findPublic("sys_adhoc");
    const std::string drive = v && v->isText() ? v->text() : std::string("H:\\");
    return drive + company + "\\IMPORT\\Mag" + to.dtos() + ".txt";
}

// The result is NotWritten also when one of the four tables cannot be selected. The orders set
// here are what the later seeks and the scope rely on.
MagResult magTransfer(base::Date from, base::Date to, const std::filesystem::path& file) {
    if (!ui::GSelect("KS_R_BAR")) return MagResult::NotWritten;
    table::WorkArea& bar = *table::current();
    bar.setOrder(5);
    if (!ui::GSelect("KS_T_BAR")) return MagResult::NotWritten;
    table::WorkArea& rel = *table::current();
    rel.setOrder(1);
    if (!ui::GSelect("Q_ARTICO")) return MagResult::NotWritten;
    table::WorkArea& art = *table::current();
    art.setOrder(1);
    // Selected last, so the movements are the current work area when the scan begins.
    if (!ui::GSelect("Q_MOVMAG")) return MagResult::NotWritten;
    table::WorkArea& mov = *table::current();
    mov.setOrder(5);

    const std::vector<std::vector<std::string>> plants = plantRows();
    std::vector<std::string> riass = siteRow("sys_aRiass", 0);
    riass.resize(3);
    std::vector<Summed> rows;
    std::vector<std::uint32_t> recnos;
    // Both ends of the scope are "00", which keeps the scan to that one warehouse without a test
    // in the loop.
    mov.setScope(Value(std::string("00")), Value(std::string("00")));
    for (mov.goTop(); !mov.eof(); mov.skip(1)) {
        const std::string code = text(mov, "COD_VEN");
        // A movement skipped by this or the next tests is neither summed nor put in `recnos`, so
        // it stays open for a later export.
        if (!base::Trim(text(mov, "F_EXP")).empty()) continue;
        if (code != "CA" && code != "SA" && code != "CR" && code != "SR") continue;
        const Value d = mov.fieldGet("DAT_MAG");
        const base::Date date = d.isDate() ? d.date() : base::Date();
        if (date < from || date > to) continue;
        progress("Mov: " + text(mov, "ANNOMAG") + "-" + text(mov, "NUM_MAG"));

        std::string load, unload, party;
        // CR and SR take their two causals from the first row of sys_aRiass and the party of the
        // first plant; the release is not looked up for them.
        if (code == "CR" || code == "SR") {
            load = riass[1];
            unload = riass[2];
            party = plants.front()[4];
        } else {
            // The release of the garment, named in the movement's reference:
            // season in characters 6 to 8, release code in 10 to 19. A release
            // not found exactly counts as no plant (the first row).
            const std::string causale = text(mov, "CAUSALE");
            std::string plant;
            if (rel.seek(Value(base::Padr(base::Substr(causale, 6, 3), 3) + base::Padr(base::Substr(causale, 10, 10), 10)),
                         false) &&
                rel.found())
                plant = text(rel, "COD_STAB");
            const std::vector<std::string>* row = &plants.front();
            // Codes are compared whole, blanks included, and the first row that fits wins.
            for (const std::vector<std::string>& p : plants)
                if (p[0] == plant) {
                    row = &p;
                    break;
                }
            load = (*row)[1];
            unload = (*row)[2];
            party = (*row)[4];
        }
        const std::string barcode = text(mov, "BARCODE");
        // A barcode that is not found gives two blanks, so the key keeps its 35 characters and
        // such movements are summed under a blank size.
        const std::string size = bar.seek(Value(base::Padr(barcode, 12)), false) && bar.found()
                                     ? base::Padr(text(bar, "TAGLIA"), 2)
                                     : std::string(2, ' ');
        const std::string article = text(mov, "COD_ART");
        // Each part is padded to its fixed width because the key is later read by position. The
        // article is cut to 15 characters here, while its texts are looked up with the full code.
        const std::string key = date.dtos() + base::Padr(text(mov, "ANNOMAG"), 4) + base::Padr(load, 3) +
                                base::Padr(unload, 3) + base::Padr(base::Left(article, 15), 15) + size;
        const Value q = mov.fieldGet("QUANTIT");
        const double quantity = q.isNumber() ? q.number() : 0;
        // The article texts are looked up once per key, when its first movement comes; later
        // movements add their quantity with the sign it has in the table.
        auto it = std::find_if(rows.begin(), rows.end(), [&key](const Summed& s) { return s.key == key; });
        if (it == rows.end())
            rows.push_back({key, quantity, party, articleText(art, article, text(mov, "STAG"))});
        else
            it->quantity += quantity;
        // Noted for every movement summed, also where the sum ends at zero and gives no record:
        // those movements are settled and must be flagged too.
        recnos.push_back(mov.recNo());
    }
    // The scope is lifted before the movements are visited again by record number, and stays off
    // for whoever uses the table next.
    mov.setScope(std::nullopt, std::nullopt);

    progress("Riordino righe array movimenti");
    std::vector<Summed> kept;
    for (Summed& s : rows) {
        // Rounding removes the residue of binary fractions: 0.1 + 0.2 - 0.3 does not come out as
        // exactly 0 and would otherwise leave a row for a sum that cancels.
        const double total = base::Round(s.quantity, 3);
        if (total == 0) continue;
        // A negative sum is the opposite move, so the unload causal takes the load causal's place.
        // With causals "101" and "201" and a sum of -4, positions 12-17 become "201---" and the
        // quantity 4. The three dashes hold the place, so article and size stay at 18 and 33.
        if (total < 0) {
            s.key = s.key.substr(0, 12) + s.key.substr(15, 3) + "---" + s.key.substr(18);
            s.quantity = -total;
        }
        kept.push_back(std::move(s));
    }
    // Sorted after the turn, since the turn changes keys. Two rows may then have equal keys, if
    // their load causals differed; they stay separate records in the order they were met.
    std::stable_sort(kept.begin(), kept.end(), [](const Summed& a, const Summed& b) { return a.key < b.key; });

    progress("Scrittura file di trasferimento..");
    std::string content;
    // The line break goes before each record but the first. With no rows the content is empty, and
    // an empty file is written.
    for (std::size_t i = 0; i < kept.size(); ++i) content += (i ? "\r\n" : "") + record(kept[i]);
    // The file comes before the flags: if it cannot be written, no movement has been marked yet
    // and the export can be run again.
    if (!base::writeWholeFile(file, content)) return MagResult::NotWritten;

    progress(base::Padr("Aggiornamento flag Q_MOVMAG", 40));
    if (flagMovements(mov, recnos)) return MagResult::Done;
    // The movements were not flagged and will be exported again, so the file must not stay to be
    // imported as well. InUse is returned when the deletion fails and the file is still there.
    std::error_code ec;
    return !base::removeFile(file) && base::fileExists(file) ? MagResult::InUse : MagResult::Abandoned;
}

// Shows the form until Esc or until one transfer has been tried, whatever its result. Wrong dates,
// an invalid company or a cancelled file dialog lead back to the form with the values kept.
bool Mag2AdHoc() {
    macro::RunningProgram program("Mag2AdHoc");
    for (const char* t : {"KS_R_BAR", "KS_T_BAR", "Q_ARTICO", "Q_MOVMAG"})
        if (!ui::GSelect(t)) return true;
    static const std::vector<std::string> companies = {"MMM - Ditta di Prova", "KSM - Azienda Kesmo "};
    // The fields edit these variables by name and the loop reads them back by name, so the scope
    // must last as long as the form.
    macro::PrivateScope scope;
    scope.declare("data_da", Value(base::Date::fromYmd(2009, 1, 1)));
    scope.declare("data_a", Value(base::Date::fromYmd(2009, 1, 1)));
    scope.declare("cPath", Value(companies.front()));
    ui::GForm(std::string_view("Esportazione Mov. Magazzino"), 13, 52, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view("cont\\mag2adhoc"), std::string_view("Esportazione Mov. Magazzino per adHoc su file Ascii"));
    get::GetList list;
    ui::labelTo(1, 24, "Dalla data");
    get::addGetAtCursor(list, get::varByName("data_da"), "m->data_da", "");
    ui::GetSet("spin", list);
    ui::labelTo(2, 24, "alla data");
    get::addGetAtCursor(list, get::varByName("data_a"), "m->data_a", "");
    ui::GetSet("spin", list);
    ui::labelTo(4, 24, "Salvataggio file ASCII");
    get::addGetAtCursor(list, get::varByName("cPath"), "m->cPath", "@k!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(companies); });
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    auto date = [](const char* name) {
        const Value v = macro::variable(name);
        return v.isDate() ? v.date() : base::Date();
    };
    for (;;) {
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC) break;
        // The dates are checked on any key but Esc, before the test for PgDn, so a reversed range
        // is reported even when no export was asked for.
        const base::Date from = date("data_da"), to = date("data_a");
        if (from > to) {
            ui::Msg(kTitle, "Date errate.", "K", "!");
            continue;
        }
        if (key != event::K_PGDN) continue;
        const Value typed = macro::variable("cPath");
        const std::string company = transferCompany(typed.isText() ? typed.text() : std::string());
        if (company.empty()) {
            ui::Msg(kTitle, "Azienda non valida:;le prime tre lettere devono essere il codice dell'azienda AdHoc.",
                    "K", "!");
            continue;
        }
        const std::string proposed = transferFileName(company, to);
        // Splits the proposal after its last backslash: "H:\KSM\IMPORT\" becomes the dialog's
        // folder, "Mag20140331.txt" its file name. transferFileName always puts a backslash in, so
        // one is found.
        const std::size_t cut = proposed.find_last_of('\\');
        window::FileDialogRequest req;
        req.save = true;
        req.title = "Salva file";
        req.folder = base::utf8ToCp858(base::resolveOutsidePath(proposed.substr(0, cut + 1)).string());
        req.fileName = proposed.substr(cut + 1);
        const std::optional<std::string> chosen = window::FileDialog(req);
        if (!chosen || base::Trim(*chosen).empty()) continue;
        ui::GSay(8, 2, Value(*chosen));
        ui::ElincON();
        // The transfer goes to the path the user chose, which may differ from the proposal in
        // folder and name.
        const std::filesystem::path file = base::resolveOutsidePath(*chosen);
        const MagResult r = magTransfer(from, to, file);
        ui::Elincoff();
        switch (r) {
        case MagResult::Done: ui::Msg(kTitle, "Esportazione Movimenti Magazzino completata", "K", "I"); break;
        case MagResult::NotWritten:
            ui::Msg(kTitle, "Esportazione Movimenti Magazzino NON eseguita:;impossibile scrivere il file;" + *chosen,
                    "K", "X");
            break;
        case MagResult::Abandoned: ui::Msg(kTitle, "Esportazione Movimenti Magazzino ABBANDONATA.", "K", "I"); break;
        case MagResult::InUse:
            ui::Msg(kTitle,
                    "Esportazione Movimenti Magazzino ABBANDONATA.,,Si prega di cancellare manualmente il file;" +
                        *chosen + ";in quanto attualmente in uso.",
                    "K", "I");
            break;
        }
        break;
    }
    ui::GForm();
    table::closeAll();
    return true;
}

} // namespace kesmo::transfer
