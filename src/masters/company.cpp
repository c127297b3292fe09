/*
 * Reads the first record of Q_TABE01 into a plain structure, and creates and fills that record
 * when needed. Readers get a copy taken field by field, so nothing they hold depends on the table
 * afterwards. The writing side works on the selected area instead: ensureCompanyRecord leaves
 * Q_TABE01 selected on the record, and writeCompanyDefaults writes to whatever area is current, so
 * the caller must have selected and locked the record first.
 */
#include "masters/company.hpp"

#include <algorithm>

#include "masters/new_code.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/settings_store.hpp"
#include "ui/table_access.hpp"

namespace masters {
namespace {

// A position of 0 means the table has no such field, and the result is then an empty text. The two
// readers below do the same with 0 and a blank date, so a table lacking a column still gives a
// complete Company.
std::string text(const table::WorkArea& w, const char* name) {
    const int n = w.fieldPos(name);
    return n ? w.fieldGet(n).text() : std::string();
}
double number(const table::WorkArea& w, const char* name) {
    const int n = w.fieldPos(name);
    return n ? w.fieldGet(n).number() : 0.0;
}
base::Date date(const table::WorkArea& w, const char* name) {
    const int n = w.fieldPos(name);
    return n ? w.fieldGet(n).date() : base::Date();
}

Company readRecord(const table::WorkArea& w) {
    Company c;
    c.cod_dit = text(w, "COD_DIT");
    c.des_dit = text(w, "DES_DIT");
    c.piva = text(w, "PIVA");
    c.cod_fix = text(w, "COD_FIX");
    c.attiese = text(w, "ATTIESE");
    c.via = text(w, "VIA");
    c.comune = text(w, "COMUNE");
    c.prov = text(w, "PROV");
    c.natgiu = text(w, "NATGIU");
    c.codatt = text(w, "CODATT");
    c.capsoc = text(w, "CAPSOC");
    c.cciaa = text(w, "CCIAA");
    c.cognome = text(w, "COGNOME");
    c.nome = text(w, "NOME");
    c.datan = date(w, "DATAN");
    c.sesso = text(w, "SESSO");
    c.comunen = text(w, "COMUNEN");
    c.provn = text(w, "PROVN");
    c.sefisi = text(w, "SEFISI");
    c.stampsn = text(w, "STAMPSN");
    c.stlogo = text(w, "STLOGO");
    c.vetrai = text(w, "VETRAI");
    c.uffici = text(w, "UFFICI");
    c.magazz = text(w, "MAGAZZ");
    c.magfat = text(w, "MAGFAT");
    c.nmag = text(w, "NMAG");
    c.serieft = text(w, "SERIEFT");
    c.serieft2 = text(w, "SERIEFT2");
    c.cod_ven = text(w, "COD_VEN");
    c.ivapre = number(w, "IVAPRE");
    c.cnfatt = text(w, "CNFATT");
    c.contab = text(w, "CONTAB");
    c.contas = text(w, "CONTAS");
    c.iscriz = text(w, "ISCRIZ");
    c.cab = text(w, "CAB");
    c.abi = text(w, "ABI");
    c.ordpro = text(w, "ORDPRO");
    c.modsta = text(w, "MODSTA");
    c.przddt = text(w, "PRZDDT");
    c.codsia = text(w, "CODSIA");
    // The stored number is cut to a whole one but not checked for range here; the picture
    // functions below deal with values outside 0 to 4.
    c.ndecim = static_cast<int>(number(w, "NDECIM"));
    c.dataco = date(w, "DATACO");
    c.privacy = text(w, "PRIVACY");
    c.pri1 = text(w, "PRI1");
    c.pri2 = text(w, "PRI2");
    c.pri3 = text(w, "PRI3");
    c.pa_regf = text(w, "PA_REGF");
    c.pa_caup = text(w, "PA_CAUP");
    c.pa_cassa = text(w, "PA_CASSA");
    // The array counts from 0 and the fields from 1: e_text[0] comes from E_TEXT1 and e_text[8]
    // from E_TEXT9.
    for (std::size_t i = 0; i < c.e_text.size(); ++i)
        c.e_text[i] = text(w, ("E_TEXT" + std::to_string(i + 1)).c_str());
    return c;
}

std::string settingsFirmName() { return shell::ReadIni("SYSTEM", "ditta", 35); }

} // namespace

std::optional<Company> readCompany() {
    table::KeepArea keep;
    if (!ui::GSelect("Q_TABE01"))
        return std::nullopt;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();
    // At the end of file straight after going to the top means that there is no record to read.
    if (w.eof())
        return std::nullopt;
    return readRecord(w);
}

Company company() { return readCompany().value_or(Company{}); }

std::string priceEditPicture(int ndecim) {
    // With 2 decimals the picture is "@K 9999999999.99"; -1 or 7 gives four decimals, and 0 leaves
    // the point with nothing after it.
    const int d = ndecim < 0 || ndecim > 4 ? 4 : ndecim;
    return "@K 9999999999." + std::string(static_cast<std::size_t>(d), '9');
}

std::string pricePrintPicture(int ndecim) {
    const int d = ndecim < 0 || ndecim > 4 ? 4 : ndecim;
    return "@E 999999999." + std::string(static_cast<std::size_t>(d), '9');
}

bool ensureCompanyRecord() {
    if (!ui::GSelect("Q_TABE01"))
        return false;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();
    // A record another workstation left being created is taken back and the
    // record made again.
    if (!w.eof() && !w.deleted() && !newCodeTakenBack(w))
        return true;
    // Looked at again under the file lock: another workstation may have made
    // the record since. The new record stays locked for the caller; it is
    // whole by itself, appended under the record of a new code, so that a
    // kill leaves no blank company record the next start does not take back.
    ui::UniqueRecord r;
    r.tag = 0;
    r.check = [](table::WorkArea& t) {
        t.goTop();
        // Deleted records are passed over, so a file that holds nothing else counts as empty and
        // gets a new record.
        while (!t.eof() && t.deleted())
            t.skip(1);
        return t.eof() ? ui::Appended::New : ui::Appended::Exists;
    };
    // Only the code and the firm's name are written here; the privacy and mail texts come from
    // writeCompanyDefaults.
    r.fill = [](table::WorkArea& t) {
        t.fieldPut("COD_DIT", "001");
        t.fieldPut("DES_DIT", settingsFirmName());
    };
    // Finding that another workstation made the record first is a success as well; only a refusal
    // is a failure.
    return appendWholeCode(r, "001") != ui::Appended::Refused;
}

void writeCompanyDefaults() {
    table::WorkArea& w = *table::current();
    // Written without looking at the stored name, so the settings value wins each time.
    w.fieldPut("DES_DIT", settingsFirmName());
    // PRI1 alone decides for the three lines, which form one running text and are written
    // together. The trim is needed because an empty field reads as blanks.
    if (base::Trim(w.fieldGet("PRI1").text()).empty()) {
        w.fieldPut("PRI1", kPrivacyLine1);
        w.fieldPut("PRI2", kPrivacyLine2);
        w.fieldPut("PRI3", kPrivacyLine3);
    }
    // E_TEXT1 decides in the same way for all nine lines, including those whose default is empty.
    if (base::Trim(w.fieldGet("E_TEXT1").text()).empty())
        for (std::size_t i = 0; i < kMailText.size(); ++i)
            w.fieldPut("E_TEXT" + std::to_string(i + 1), kMailText[i]);
}

} // namespace masters
