#pragma once
// Modelli, the garment models of the season: a key screen (with the model to
// clone a new one from), then the model's fields, the grid of its component
// rows and its picture. F9 on the key screen prints the model sheets.
#include <optional>
#include <string>

#include "platform/base/value.hpp"
#include "platform/window/bitmap.hpp"

namespace kesmo::haberdashery {

// The screen; with cModello, that model edited once without the key screen
// (a code that is no model of the season opens nothing). .F. when the screen
// is open already further down (told "Finestra Modelli Gia' aperta!!").
base::Value Modelli(std::optional<std::string> cModello = {});
// Insert call of the grid "mod_righe": the new row's season and model.
bool mod_r_ins();
// Valid call of the grid: the component cell through its lookup, and then
// the row's note from the component and its category.
bool mod_r_valid();
// Entry condition of a cloning field: the code of the read's first field is
// not a record of the current table yet.
bool clonaz_ok();

// The picture of model `code` of the season: sys_q_doc + season +
// "\MODELLI\" + code + ".BMP"; nullopt when it is missing, unreadable or has
// no size.
std::optional<window::Bitmap> modelPicture(const std::string& code);

} // namespace kesmo::haberdashery
