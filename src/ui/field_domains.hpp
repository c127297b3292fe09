#pragma once
// The domains of the dictionary on the fields of a form: each field named
// after a numeric field of the table it stands on refuses, at the Return that
// leaves it, what its domain refuses, with the box of its word, before its own
// check runs.
#include <optional>
#include <string_view>

#include "platform/get/field_domain.hpp"
#include "platform/get/get.hpp"

namespace ui {

// The domain of field `field` of the table open as `alias` (the data file of
// its work area; the alias itself when no work area has it).
std::optional<get::FieldDomain> domainOf(std::string_view alias, std::string_view field);

// Makes the post-validation of `g` refuse what `d` refuses, told in a box,
// before the check it has. A field given a domain once keeps that one.
void checkDomain(get::Get& g, get::FieldDomain d);

// The same with the domain of the field of alias's table that `g` is named
// after ("m->x" and "alias->x" name the field x). False when there is none.
bool checkFieldDomain(get::Get& g, std::string_view alias);
// checkFieldDomain on every field of `list` from position `from` (0-based).
void checkDomains(const get::GetList& list, std::string_view alias, std::size_t from = 0);
// The domain a numeric field's picture gives: its digits before and after
// the point, any sign.
get::FieldDomain pictureDomain(const get::Get& g);
// Every field of `list` that stands on a table's field (get::fieldVar) takes
// that field's domain, and every other numeric field with no domain of its
// own the one of its picture: every read does this, whatever helpers built
// its form, so that no figure is stored that its field cannot show.
void tableDomains(const get::GetList& list);

} // namespace ui
