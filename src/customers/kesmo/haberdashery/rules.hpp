#pragma once
// The data rules of the haberdashery tables, apart from their screens: the
// colour column of a new category, the models that hold a component back from
// deletion, the notes of the model rows, the access level of the component
// screen and the cloning of a model. Each works on the tables as they are
// open (opened shared when not) inside the season scope, and leaves the
// caller's work area, orders and records as they were unless it says so.
#include <optional>
#include <string>

#include "ui/table_access.hpp"

namespace kesmo::haberdashery {

// The most categories a season holds: one for each colour column C01..C60.
constexpr int kMaxCategories = 60;

// The categories of the season (deleted ones not counted).
int seasonCategories();
// The lowest colour column "C01".."C60" that no category of the season holds;
// "" when all sixty are taken.
std::string freeColourColumn();

// What newCategory did.
enum class NewCategory { Created, Full, Exists, Refused };
// Appends category `code` of the season with its group and colour column,
// the count and the column taken under the file lock of KS_CAT_C, so that
// two workstations never exceed the limit or share a column. KS_CAT_C is
// left selected; Created leaves
// the new record current and locked in KS_CAT_C; Full has told "N. massimo
// di categorie raggiunto." (title `caller`); Exists has told that the code is
// there already; Refused is a lock given up.
NewCategory newCategory(const std::string& code, const std::string& caller);
// The record newCategory appends, for the category key screen's open step
// too: the key STAG + COD, the count of the season's categories looked at
// again under the file lock (refused when full, told in a box titled
// `caller`, *full set), the group and the free colour column. No text for a
// code found under the lock.
ui::UniqueRecord categoryRecord(const std::string& code, const std::string& caller, bool* full = nullptr);

// The first model of the season (in component then model order) whose rows
// name component `comp`; nullopt when none does.
std::optional<std::string> modelUsing(const std::string& comp);
// The same for any component of category `cat`: {component, model}.
struct Use {
    std::string component, model;
};
std::optional<Use> modelUsingCategory(const std::string& cat);
// Tells that a deletion is refused because `use` holds it (title `caller`).
void tellInUse(const std::string& caller, const std::string& what, const Use& use);

// The note of a model row: category code (4) + "|" + category name (6) + "|"
// + component description (30), 42 characters.
std::string rowNote(const std::string& cat, const std::string& name, const std::string& descriz);
// The note of component `comp` of the season from its category and
// description (a missing category or component gives blank parts).
std::string noteOfComponent(const std::string& comp);

// Rewrites NOTE of every model row of the season that names `comp`, under the
// file lock of KS_MOD_R; the record locks this workstation held on KS_MOD_R
// are taken again afterwards. False when the file lock was given up (the user
// has been told "Le righe modelli non sono state aggiornate nelle note").
bool rewriteModelNotes(const std::string& comp);

// The rank of a rights level: 1 full rights above 2 above 3 read-only above
// 0 not allowed (and anything else).
int accessRank(int level);
// The level the component screen runs with: the lower in rights of the
// running entry's level and the level of the rights row "Componenti" for the
// user's group, the running entry's when there is no such row. The row never
// raises what the running entry allows.
int componentLevel(int running, std::optional<int> row);

// Copies model `from` of the season into the new model record current in
// KS_MOD (its code `to`): the record's fields and every component row, all
// rows read before any is written. Returns the rows copied (a row whose
// append is given up is skipped).
int cloneModel(const std::string& from, const std::string& to);

} // namespace kesmo::haberdashery
