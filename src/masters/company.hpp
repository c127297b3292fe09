#pragma once
// The company record Q_TABE01: one record, code "001", with the firm's identity
// and the program-wide switches. Every reader takes the first record in code
// order (no seek of "001"), reads it without a lock and keeps no copy between
// runs; a writer locks that record and assigns the field.
#include <array>
#include <optional>
#include <string>

#include "platform/base/date.hpp"

namespace masters {

// The fields of the company record as readers use them. Text fields hold their
// stored width, trailing blanks included; a flag is one character.
struct Company {
    std::string cod_dit, des_dit, piva, cod_fix, attiese, via, comune, prov, natgiu, codatt, capsoc, cciaa;
    std::string cognome, nome, sesso, comunen, provn;
    base::Date datan;
    std::string sefisi, stampsn, stlogo, vetrai, uffici;
    std::string magazz, magfat, nmag, serieft, serieft2, cod_ven;
    double ivapre = 0;
    std::string cnfatt, contab, contas, iscriz, cab, abi, ordpro, modsta, przddt, codsia;
    int ndecim = 0;
    base::Date dataco;
    std::string privacy, pri1, pri2, pri3, pa_regf, pa_caup, pa_cassa;
    std::array<std::string, 9> e_text;

    // MAGAZZ "S" or "P": documents post stock movements.
    bool postsStock() const { return magazz == "S" || magazz == "P"; }
    // MAGAZZ "P": every article row posts the article alone (no bill explosion).
    bool productionMode() const { return magazz == "P"; }
    // Only STAMPSN "N" leaves the company heading off the documents.
    bool printsHeading() const { return stampsn != "N"; }
    bool postsToAccounting() const { return contab == "S"; }
    bool sharedInvoiceCounter() const { return cnfatt == "S"; }
};

// The company record: the first record of Q_TABE01 in its first order, read
// without a lock. The caller's selected work area is current again on return
// (Q_TABE01 stays open). nullopt when the table holds no record or cannot be
// opened (the open's failure has been told by the table access).
std::optional<Company> readCompany();

// The company record, or a blank one (every flag blank, NDECIM 0) when there is
// none: what a reader gets that only tests switches.
Company company();

// The price pictures built from the company's decimals (0 to 4; other values are
// taken as 4): for entry "@K 9999999999." and for prints "@E 999999999.",
// each followed by as many "9" as there are decimals.
std::string priceEditPicture(int ndecim);
std::string pricePrintPicture(int ndecim);

// The defaults the company form writes into the record when it opens.
inline constexpr const char* kPrivacyLine1 =
    "Ai sensi del D.lgs 196/2003 in materia di protezione dei dati personali, il trattamento dei dati da Voi";
inline constexpr const char* kPrivacyLine2 =
    "spontaneamente forniti, verra' effettuato attraverso modalita' cartacee e/o informatiche per permettere";
inline constexpr const char* kPrivacyLine3 =
    "la fornitura dei servizi richiesti, la relativa fatturazione e i conseguenti adempimenti fiscali.      ";
inline constexpr std::array<const char*, 9> kMailText = {
    "Trasmetto in allegato il documento in oggetto in formato PDF in sostituzione dell'invio cartaceo.",
    "Ricordo che sara' comunque necessario da parte Vostra stampare l'atto e conservarlo ai fini delle",
    "vigenti disposizioni di legge.",
    "",
    "Distinti Saluti",
    "", "", "", ""};

// Makes sure the company record exists: on an empty Q_TABE01 it appends, under
// the table's file lock (so that two workstations opening an empty file at once
// make one record), a record with COD_DIT "001" and DES_DIT the settings value
// "SYSTEM"/"ditta" padded to 35 (ui::appendUnique). Leaves Q_TABE01 selected on
// the company record, locked when it was created now. False when the table
// cannot be opened or the file lock or the append was given up (nothing written
// then), or when the new record's own lock was given up after the file lock
// went (the record is there, unlocked).
bool ensureCompanyRecord();

// What the company form writes each time it opens, on the current record of
// Q_TABE01 (which the caller has locked): DES_DIT from the settings value
// "SYSTEM"/"ditta"; the three privacy lines when PRI1 is empty; the nine mail
// lines when E_TEXT1 is empty. Fields already filled stay as they are.
void writeCompanyDefaults();

} // namespace masters
