#pragma once
// The loads made for one customer firm: two supplier price lists into the
// article master (menu "Servizi" / "Admin"), and the one-off initial load of
// parties, articles and opening stock (by name only). Each changes its tables
// all or nothing (StagedTables): a refused source record is skipped and told
// with its record number and reason, a failure or a stopped process leaves
// every table as it was.
#include <cstddef>
#include <functional>

namespace admin {

// Quessiro_fennavik / Quessiro_marveta: the price list FN16DBF / MV16DBF of
// the data folder into Q_ARTICO, each record in stored order: an article
// found by COD_ART gets DESCRIZ, DESCRI2, UNIMIS, PREZZO, PREZZOI, SCONTO,
// SERIAL and PESO from it; a new one also SCONTO3 50, SCONTO4 3 (Fennavik
// only) and COD_IVA "22". Refused: an empty code, a number that does not fit
// its field. A source lacking one of the nine fields, or holding one of
// another kind, changes nothing. Ends with the counts of new and changed
// articles. False when declined, a table was not opened, or the load failed.
bool Quessiro_fennavik();
bool Quessiro_marveta();

// QUESSIRO_old: the administrator's initial load, after a confirmation and
// only while no document of the folder names a party or an article: empties
// Q_CLIENT, loads customers from TEST_CLI and suppliers from TEST_FOR
// (records without a code, of another party kind, or repeating a code are
// refused), empties Q_MOVMAG and Q_ARTICO, loads the articles of TEST_ART
// (a repeated code refused) and posts each positive stock as one loading
// movement "carico iniziale" of the working year on warehouse "00". True
// when the whole load took its place.
bool QUESSIRO_old();

// For tests: called after each source record is written, with its number
// among the records of the run (from 1), so that a test can stop there.
void setImportStepHook(std::function<void(std::size_t)> hook);

} // namespace admin
