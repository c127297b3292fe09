#pragma once
// Lookups on a field: the field's variable name chooses a lookup definition of
// the dictionary; the value is sought in the definition's table; a miss or F2
// opens the lookup list; the chosen code (and a second value for the next
// field) comes back into the read.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"
#include "platform/get/get.hpp"

namespace dict {
struct MatchEntry;
}
namespace window {
class StaticText;
}

namespace ui {

// The lookup of a variable name as written in a form ("M->CITTA", "cod_iva").
struct LookupName {
    bool tooShort = false;                   // fewer than 4 characters: no lookup at all
    std::string name;                        // upper case, the alias prefix cut
    const dict::MatchEntry* entry = nullptr; // nullptr: no definition fits
};
LookupName lookupOf(std::string_view varName);

// Selects the definition's table (opening it shared) and soft-seeks `value` on
// its seek order without changing its controlling order. True when found; the
// table is left selected, on the found record or where the seek stopped.
// False as well when the table cannot be opened (the user has been told).
bool lookupSeek(const dict::MatchEntry& entry, const base::Value& value);

// A field of the current record of the definition's table, after the
// dictionary's check that the table has it: false (after showing the
// dictionary's message) when it has not.
bool lookupField(const dict::MatchEntry& entry, const std::string& field, base::Value& out);

// Whether the user changed field g in this visit. The read clears the field's
// changed flag before it runs the post-validation, so a value other than the
// one the field had when it was entered counts as well.
bool fieldChanged(const get::Get& g);

// Match: the lookup of the active field of the read (with `list`, the last
// field of that list, and no lookup list). oDescriz, when given, shows the
// description of what was found or picked (its cargo names the field of the
// lookup table), else the empty text. lTabelle (default true) allows the
// lookup list; lForceTrue (default true in this build) accepts a value that
// is not in the table. True when found or picked, for a name of fewer than 4
// characters, or with lForceTrue; false without a field.
bool Match(window::StaticText* oDescriz = nullptr, std::optional<bool> lTabelle = {},
           std::optional<bool> lForceTrue = {}, const get::GetList* list = nullptr);
// PostMatch: the post-validation of a lookup field: false while the field has
// no exit state, else Match.
bool PostMatch(window::StaticText* oDescriz = nullptr, std::optional<bool> lTabelle = {},
               std::optional<bool> lForceTrue = {});
// Descriz: a description label right of the field just placed (the last of
// `list`), `larg` cells wide, showing field cField of the lookup table; the
// field's post-validation becomes PostMatch with the label. Returns the label.
window::StaticText* Descriz(get::GetList& list, std::string cField, double larg,
                            std::optional<bool> lTabelle = {}, std::optional<bool> lForceTrue = {});
// Descriz_cli / Descriz_art: the party (type letter + code) or article named
// in a label 35 cells wide, "** Inesistente **" when missing. Without a label
// one is made at the cursor and returned; with one it is refreshed.
window::StaticText* Descriz_cli(const base::Value& cSeek);
bool Descriz_cli(const base::Value& cSeek, window::StaticText* oDescriz);
window::StaticText* Descriz_art(const base::Value& cCodArt);
bool Descriz_art(const base::Value& cCodArt, window::StaticText* oDescriz);

// partyValid: the post-validation of a party or account code beside its
// Descriz_cli label (cSeek the type letter + the code): the label refreshed;
// a blank code or one on file is accepted; another opens the field's lookup
// list, and the field is accepted only with a code on file picked there.
bool partyValid(const base::Value& cSeek, window::StaticText* oDescriz);

// citta_v: the post-validation of city fields: the lookup, then, for a changed
// city, its province, postcode (and cadastral code) from COMUNI into the
// fields that belong to the city field.
bool citta_v();
// PR11_V: a changed field redraws every field of the read; true.
bool PR11_V();

} // namespace ui
