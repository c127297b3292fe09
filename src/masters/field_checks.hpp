#pragma once
// Checks of input fields that every form applies alike: a percentage of
// something is at most 100, and a code that must be on file is refused with
// a word that says why and where such codes are made.
#include <string>
#include <string_view>

#include "platform/base/value.hpp"
#include "platform/get/get.hpp"

namespace masters {

// Whether v, a percentage of something (a discount, a commission, a share of
// VAT that cannot be deducted), lies between 0 and 100; with `markup` a
// negative one (a surcharge) passes too. When not, the box "Percentuale"
// says why. Any value that is not a number passes.
bool percentAccepted(const base::Value& v, bool markup = false);
// The post-validation of a percentage field: percentAccepted on the field's
// value, then `then` (when given) on the field.
get::GetBlock percentCheck(get::GetBlock then = {}, bool markup = false);

// The menu path of the entry that runs `program` ("Archivi/Tabelle > Tabella
// Iva", hot-key marks dropped), the first entry that does; with `key`, of the
// entry that calls it with that first argument (a dispatcher's key). Empty
// when none.
std::string menuPathOf(std::string_view program, std::string_view key = {});
// Where the codes of table `alias` are made: the menu path of the program the
// data-file dictionary names as its keeper; empty when it names none or no
// menu entry runs it.
std::string keeperPath(std::string_view alias);
// The box titled `title` saying that code `code` is not on file and where
// such codes are made (`where`, left out when empty; ";" breaks its line),
// or that one can be picked from the list.
void tellCodeMissing(std::string_view title, std::string_view code, const std::string& where);
// The same for a code of table `alias`, made where keeperPath says.
void tellNotOnFile(std::string_view title, std::string_view code, std::string_view alias);
// Whether table `alias` holds a record of `key` on tag `tag` (exact seek). The
// caller's work area and the table's position are kept.
bool onFile(std::string_view alias, const std::string& key, int tag = 1);
// Makes the post-validation of `g` tell, through tellNotOnFile, when it
// refuses a code that is not blank and not on tag 1 of `alias` while the
// field is being left. A table with no records is left to the lookup, which
// says so itself.
void tellWhenNotOnFile(get::Get& g, std::string title, std::string alias);

} // namespace masters
