#pragma once
// The movement entry: manual loads and unloads typed by hand, and any stored
// movement opened by year and number to correct or delete it. The key form
// proposes the next number of the working year; a new movement always takes
// the next free number, drawn when its row is appended. After every saved or
// deleted movement its article (and the article it had before, when that was
// changed) is summed again from its movements; the screen never adds
// quantities itself.
//
// With the haberdashery warehouse "02" the form has a line of component fields
// (component, colour, drop, size) from which the article code is composed;
// the composed article is created in Q_ARTICO when it is missing.
#include <optional>
#include <string>

#include "stock/change_record.hpp"

namespace window {
class Mle;
class StaticText;
}

namespace stock {

// pr51: the screen; `warehouse` fixes the warehouse of new movements (and
// makes the warehouse field read-only), else the company's NMAG is used.
bool pr51(std::optional<std::string> warehouse = {});

// The entry of a movement a workstation left half-way, from its record (see
// stock::recordChange, program "pr51"): a new movement whose save was not
// reached goes (every one, for an article posted with its bill's components);
// an existing one whose save was not reached gets back the row
// it had when it was opened (the line PRIMA); the articles it had and has are
// summed again. False (the record stays for a later run) when the movement or
// an article is held elsewhere. With `tell` the user is told which movement it was.
bool finishMovementEntry(const ChangeLines& lines, bool tell);

// Post-block of the party code: the party's name into the label; true.
bool pr51_cli(window::StaticText* oDescriz);
// Post-block of the causal: the causal's lookup; a causal chosen or changed
// fills an empty causal text and gives the quantity the causal's sign.
bool pr51_valcau();
// Post-block of the article: the article's name and data box; with
// `defaults`, an empty price and discounts taken from the article. True when
// the article exists (always while the component fields are active).
bool pr51_Art(window::StaticText* oDescriz, bool defaults = true);
// Pre-block of a read-only memo: keyboard moves pass over it (with lSkip in
// both directions); true.
bool Pr51_log(window::Mle* oLog, bool lSkip = false);
// Post-block of the four component fields.
bool Pr51_comp_valid();

// The composed code of the last component fields of this process (20
// characters), the seed of the next call.
std::string& lastComposedCode();

} // namespace stock
