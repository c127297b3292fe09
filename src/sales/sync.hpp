#pragma once
// Invoice synchronisation between sites: one central server and terminals 1
// to 9, each on a data folder of its own, told apart by the invoice series of
// the company record (SERIEFT: a digit 1-9 is a terminal, anything else the
// server). Every workstation reaches the server's data folder as its own
// place "sincro" (devices/places.hpp), which the setting SYSTEM/"sincro" may
// pick; its subfolder "Temp" is the exchange folder. Both are reached
// beneath the place, following no link.
//
// A cycle: every terminal exports its Q_FATTUR, Q_RIFATT and Q_SCARIG into the
// exchange folder as F<digit>FATT, F<digit>FATR, F<digit>SCAD; the server
// merges them with its own, keeping of every invoice (ANNOFAT + NUM_FAT) the
// copy with the greatest TIMESTAMP together with that copy's rows and due
// rows; every terminal then imports the server's invoice tables, price lists,
// parties and articles.
//
// Each step holds the company table and the user table exclusively for its
// whole run, so no other user of the folder works meanwhile; files take their
// places only once they arrived whole (a copy under a scratch name, then a
// rename), so a copy that stops half-way changes nothing.
#include <string>
#include <string_view>

namespace sales {

// sync_proc(cProg): "export" runs sync_export, "sincro" sync_create, "import"
// sync_import (compared exactly); anything else runs nothing. True.
bool sync_proc(std::string_view cProg);

// Terminals: the upload of this terminal's invoice tables into the exchange
// folder (replacing its earlier upload). The moment of the export is kept
// (SYSTEM/"sincroexp"), so that the next import keeps the invoices this
// terminal changes after it. True.
//
// The three uploads are copied into a work folder of the export's own in
// the exchange folder, which its record (in this terminal's folder) names,
// then put in place all three or none: an export cut short leaves them all
// new or all as they were after the next start or the next export. Exports
// and merges follow one another (the merge's byte, below): one started
// while another runs is refused and changes nothing. The work folder is
// marked among this workstation's own marks from the moment it is made, and
// the uploads before the first goes in place, so that its next start or
// export puts them all in place or all back and sweeps the folder even once
// its record is lost. Before the first upload goes in place, the proof of
// the set (F<digit>PROVA.TXT beside the uploads, put whole in one step)
// names the inode of each upload it puts.
bool sync_export();

// Terminals: the server's Q_FATTUR, Q_RIFATT, Q_SCARIG, LISTINI, Q_CLIENT and
// Q_ARTICO in place of this terminal's, each once its copy reads as that
// table of the dictionary (else the import stops naming the file and why,
// and no table is replaced), except the invoices the terminal
// changed since its last export (merged in by the same rule as the server's
// merge) and its own due rows of accompanying invoices (TIPODOC "FC");
// articles of category "EXP" removed; every table packed and indexed. True.
//
// Its copies go into a work folder of its own beside the terminal's tables,
// which its record names, and are put in place all six or none: an import
// cut short leaves them all imported or all as they were after the next
// start or the next import (a table changed since the kill keeps its change:
// none more is put in place and the clerk is told).
bool sync_import();

// The server: the merge of its own invoices with every complete upload of the
// exchange folder, written over its invoice tables; the server's due rows of
// accompanying invoices stay as they are. An invoice whose winning copy is one
// marked deleted is dropped (on equal stamps a deleted copy wins), so a
// deletion is not undone by another site's older copy. The upload files and
// the merge's work files are deleted afterwards, no other file of the
// exchange folder. True.
//
// The merge runs alone: it holds a byte of the central server's company
// table for its whole run (one started meanwhile, from any server folder, is
// refused and changes nothing), and its record names its work folder and,
// once the merged tables are whole there, what proves each of them and each
// table it replaces: a merge cut short anywhere leaves the three invoice
// tables all merged or all as they were after the next start or the next
// merge. A table changed since the kill (a save) is not replaced: the merge
// is left unfinished, its uploads kept for the next one, the clerk told. Its
// uploads go only once the exchange folder is reached: until then its
// record stays and no merge runs. The uploads of a terminal whose export was
// cut short (its work folder still in the exchange folder) are left for a
// later merge, and the clerk told; so are those whose proof names some of
// them and not all (an export cut short whose folder is gone), however the
// folder went. A set its proof names whole goes with its proof; one without a
// proof (a peer of an earlier release's) is read as ever.
bool sync_create();

// The recoveries of a merge, an import and an export cut short, registered
// with the start's.
void registerSyncRecovery();

} // namespace sales
