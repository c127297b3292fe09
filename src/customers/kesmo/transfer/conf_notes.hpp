#pragma once
// ord_conf_note: the notices the order confirmations print, one text per
// season and language (IT, DE, GB, US), kept as numbered rows of KS_NOTE with
// FILTRO = season + "CONF_" + language, edited on four tab pages.
#include <array>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::transfer {

// The languages in the order of the tab pages.
inline const std::array<std::string, 4> kNoteLanguages{"IT", "DE", "GB", "US"};
using NoteTexts = std::array<std::string, 4>;

// The key of a season's note in one language: "S14CONF_DE".
std::string noteKey(const std::string& stag, const std::string& lang);

// The four texts of the season as stored (empty for a language without rows).
NoteTexts loadNotes(const std::string& stag);

enum class NotesSaved {
    Saved,     // every text written whole
    GivenUp,   // a lock or an append was given up (NetFunz said so): nothing written
    Changed,   // another workstation changed texts this one changed too: nothing written
};
struct NotesSave {
    NotesSaved result = NotesSaved::Saved;
    std::vector<std::string> changedElsewhere;  // their languages (Changed)
    NoteTexts stored;                           // the texts as stored now (Changed)
};

// Stores the season's four texts under the record locks of all their rows,
// appending the rows a longer text needs before anything is written, so a
// save either writes every text whole or leaves the stored ones as they
// were. `loaded` are the texts as this workstation read them: a language it
// did not change keeps what is stored now (another workstation may have
// saved it meanwhile); a language both changed is not overwritten, the save
// then writes nothing and says which ones (Changed).
NotesSave saveNotes(const std::string& stag, const NoteTexts& texts, const NoteTexts& loaded);

// The program (dispatcher key "ord_conf_note", season mode). True.
base::Value ord_conf_note();

} // namespace kesmo::transfer
