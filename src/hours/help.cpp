// The help chapter of the employee card (F1 on the card), written into the
// help table when the folder has none under its key; a chapter the site has
// rewritten stays as it is.
#include <filesystem>
#include <string>

#include "hours/hours.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/help.hpp"
#include "ui/memo_rows.hpp"

namespace hours {

// The key has 15 characters, but ensureCardHelp works on ten of them in capitals, CONT_DIP\S.
// Another chapter whose key began with the same ten would be taken for this one.
const char* const kCardHelpKey = "cont_dip\\scheda";

// Builds the chapter as one string: the adjacent literals are joined, so a line breaks only at
// "\r\n" and an empty line parts the sections. Accents are typed as apostrophes, which keeps the
// text plain ASCII. It repeats rules held in code, such as the 2080 hours used by the card print
// and the level 3 that takes the list's editing buttons away, so a change to either belongs here
// too. A new wording reaches only the folders that have no chapter yet.
std::string cardHelpText() {
    return "Scheda Contabile dipendente\r\n"
           "\r\n"
           "La scheda raccoglie, per l'anno della contabilita' in corso, le ore di permesso maturate e "
           "godute dal dipendente e le mensilita' differite (premio di produzione, tredicesima mensilita', "
           "premio di rendimento, premio di risultato), con quanto le riduce, gli acconti e i saldi ancora "
           "dovuti. L'anno della scheda e' quello della lista; il cambio anno azzera le schede e riporta le "
           "ore residue.\r\n"
           "\r\n"
           "NUOVA SCHEDA: indicare il codice del dipendente (8 caratteri); un codice gia' esistente non e' "
           "accettato. Le cinque descrizioni delle maturazioni aggiuntive sono riprese dalla prima scheda della "
           "lista.\r\n"
           "\r\n"
           "ORE MATURATE: per Ferie, Festivita' soppresse, Riduzione orario e Trasferimento rapporto i "
           "dodicesimi maturati e le ore dell'anno intero; il residuo ore dell'anno precedente e le ferie di "
           "anzianita' di servizio; le ore accantonate mese per mese (ore per valore) e le cinque righe "
           "aggiuntive con la loro descrizione. \"meno Incid. varie\" toglie 248/2080 di ora per ogni ora di "
           "assenza. Accanto a ogni riga compaiono le ore che ne risultano.\r\n"
           "\r\n"
           "ORE FRUITE: le ore godute in ciascun mese.\r\n"
           "\r\n"
           "TOTALI ORE: Maturate, Fruite e Resto (le ore ancora disponibili, anche negative) sono calcolati "
           "dalla procedura e non si digitano.\r\n"
           "\r\n"
           "CALCOLO MENSILITA' DIFFERITE: i periodi del rapporto (numero di mesi e percentuale), gli importi "
           "dei quattro istituti per un rapporto al 100% e, sotto, gli stessi ricalcolati sul rapporto; "
           "l'astensione obbligatoria dopo i primi 5 mesi, gli scioperi e le aspettative, l'allattamento e la "
           "cassa integrazione, che riducono gli istituti in proporzione alle ore (valore dell'istituto / 2080 "
           "per le ore), con la lordizzazione dell'anno dove prevista; gli acconti di luglio e di ottobre sul "
           "premio di produzione e l'acconto sul premio di risultato. Gli \"Importi dovuti a SALDO\" sono "
           "l'istituto ricalcolato meno le sue riduzioni e i suoi acconti. In fondo, cinque righe di note sugli "
           "eventi dell'anno.\r\n"
           "\r\n"
           "Ogni volta che si lascia un campo i totali e i saldi vengono ricalcolati e registrati. Un valore che "
           "porta un totale oltre la misura del suo campo da' il messaggio \"OVERFLOW!\" con il nome del campo: "
           "il campo appena digitato torna a zero e la scheda resta com'era.\r\n"
           "\r\n"
           "TASTI: F10 o PgDn registra la scheda; Esc esce e, se ci sono modifiche, chiede se salvarle. Con "
           "\"Edit. Continuo\" spuntato, dopo la registrazione si passa alla scheda del dipendente seguente "
           "nell'ordine della lista, sullo stesso campo. Gli utenti di livello 3 o superiore vedono la scheda "
           "in sola lettura.";
}

// Runs each time the list opens, yet writes at most once per folder, since a chapter found under
// the key ends the work.
void ensureCardHelp() {
    // A folder without its help table goes without the chapter, unasked.
    if (!base::fileExists(table::resolveFile(shell::helpTableName(), ".DBF"))) return;
    // Held until the function returns, so that the help table selected below does not stay current
    // for the caller, whichever return is taken.
    table::KeepArea keep;
    table::WorkArea* help = shell::selectHelp();
    if (!help) return;
    const std::string key = base::Upper(base::Padr(kCardHelpKey, 10));
    // With the scope on, only rows under the key can be reached; end of file right after it
    // therefore means that the chapter is absent. Memo2Dbf is given no key, and runs while this
    // scope is still set.
    shell::scopeHelp(*help, key);
    if (help->eof()) ui::Memo2Dbf(shell::helpTableName(), cardHelpText());
    // Both bounds are lifted, or later readers of the help table would find this chapter alone.
    // The area is looked up again by name, and nothing is done if it is no longer open.
    if (table::WorkArea* h = table::area(shell::helpTableName())) h->setScope(std::nullopt, std::nullopt);
}

} // namespace hours
