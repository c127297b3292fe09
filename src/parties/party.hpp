#pragma once
// The party file Q_CLIENT: customers ("C"), suppliers ("F") and the ledger
// accounts of the chart of accounts ("P"), one record per type and code. Its
// index tags are selected by position; a party is always sought by type and
// code on the first.
//
// The customer and supplier form edits a party in private variables named
// after the fields in lower case (rag_soc for RAG_SOC); the helpers here
// declare, load and write them. Other files name a party by type and code, a
// ledger account by its code: whereUsed finds those that still do.
#include <string>
#include <vector>

#include "platform/macro/variables.hpp"

namespace parties {

inline constexpr const char* kTable = "Q_CLIENT";
inline constexpr int kByTypeCode = 1;   // TIPO + CODICE
inline constexpr int kByCode = 2;       // CODICE
inline constexpr int kByTypeName = 3;   // TIPO + RAG_SOC
inline constexpr int kByReclass = 4;    // RICLAS
inline constexpr int kCodeWidth = 8;

// The fields the customer and supplier form edits, each as its variable (lower
// case): every field but TIPO, CODICE, CATEGOR and ESE4, in record order.
const std::vector<std::string>& formFields();

// Declares every field variable in `scope` with the value of a new party:
// texts blank at their width, numbers 0, ESE, NOTE and SPESE "N".
void declareNewParty(macro::PrivateScope& scope);
// Assigns every field variable from the current record of Q_CLIENT.
void loadParty();
// Writes TIPO, CODICE and every field variable into the current record of
// Q_CLIENT (locked by the caller), and CATEGOR "P"; ESE4 is left as stored.
void writeParty(const std::string& tipo, const std::string& codice);

// Levels of ledger-account codes: a 2-character code is a ledger (1), 4 a
// group (2), 8 an account (3); any other length 0.
int accountLevel(const std::string& code);
// The group and ledger codes of a code, blank-padded to the code width.
std::string groupOf(const std::string& code);
std::string ledgerOf(const std::string& code);

// The files that still name party `tipo` + `codice`: documents, movements,
// price lists, destinations, journal rows, due dates and, for a ledger
// account, the counter-account fields of parties, documents, articles and
// causals. Only files present in the data folder are read; one present that
// cannot be opened (held exclusively elsewhere) counts, marked "(archivio non
// accessibile)". Each file is named once, by its description, in the order of
// the list. The record `self` of Q_CLIENT (the party itself) does not count.
std::vector<std::string> whereUsed(const std::string& tipo, const std::string& codice, std::uint32_t self = 0);

// Refuses the delete of a party still named elsewhere: tells the user where
// ("Cancellazione non consentita") and returns false; true when nothing names it.
bool mayDelete(const std::string& tipo, const std::string& codice, std::uint32_t self);

} // namespace parties
