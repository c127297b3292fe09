#pragma once
// The site constants: product name, brand, the login mode assumed before the
// stored settings load, the browser command, the standard VAT rate, the folders
// and drives of the site's network and the fixed lists of the clothing customer's
// modules. Fixed in code and set once per run as public settings by name; never
// read from the settings store or a table, never written back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace dict {

// The brand text and contact address of this installation. The brand is not the
// maker's name, so the maker's presentation branches are not taken.
inline constexpr std::string_view kBrand = "Quivo Gestionali";
inline constexpr std::string_view kEmail = "info@quivo.example";

struct SiteConstant {
    std::string name;    // public setting name (compared without letter case by the registry)
    base::Value value;   // texts keep their trailing blanks: the widths are part of the value
};

// Every site constant in the order it is set. sys_path is the data folder without
// a trailing separator; it is read once here to build sys_call1. Arrays are new
// on every call, so a caller may change its copy (sys_stag, sys_barWidth) freely.
std::vector<SiteConstant> siteConstants(std::string_view sys_path);

// Receives one public setting: declares it when new, assigns it otherwise.
using SettingSetter = std::function<void(const std::string& name, const base::Value& value)>;

// Sets every site constant through set, in the order of siteConstants(sys_path).
// Returns true.
bool z_load(std::string_view sys_path, const SettingSetter& set);

// The start-up's form: every site constant becomes a public setting of the
// process (macro's registry of named values). Returns true.
bool z_load(std::string_view sys_path);

} // namespace dict
