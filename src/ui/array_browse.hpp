#pragma once
// Array browse: rows of an array shown in a browse of the current form, joined
// to the read by a field "GETABROWSE"; and the directory browser built on the
// same navigation.
#include <functional>
#include <optional>
#include <string>

#include "platform/base/value.hpp"
#include "platform/get/get.hpp"

namespace window {
class BrowseSurface;
class Menu;
class Form;
class Window;
}

namespace ui {

// GetABrowse(GetList, r0, c0, r1, c1, aArray, aHeading): aHeading holds
// {width, heading[, picture]} per column. The browse's cargo is {rows,
// position, index, sort column, headings}; after the read element 2 is the
// row under the cursor.
window::BrowseSurface* GetABrowse(get::GetList& list, std::optional<double> r0, std::optional<double> c0,
                                  std::optional<double> r1, std::optional<double> c1, base::Value aArray,
                                  base::Value aHeading);
// The data of column nSubScript at the cargo's position, formatted.
std::function<std::string()> aBrowseBlock(base::Value aCargo, int nSubScript);
// Moves the cargo's position by up to nWantSkip rows; returns the rows moved.
int SkipArray(int nWantSkip, const base::Value& aCargo);
// The demonstration screen "Prova GetABrowse".
void provabrowse();

// The directory cargo of the current folder (entries {name, size, date,
// time, attributes}, position 1, index by name, sort column 1, FullPath()).
base::Value DirArray();
window::BrowseSurface* GuiArrayBrowse(window::Window* oParent, double x, double y, double w, double h,
                                      base::Value aArray);
std::function<std::string()> DirBlock(base::Value aArray, int nSubScript);
std::function<std::string()> IconBlock(base::Value aArray);
window::Menu* ContextMenu(window::BrowseSurface* oBrowse);
void SortFiles(window::BrowseSurface* oBrowse, int nSubScript);
void ChangeDirectory(window::BrowseSurface* oBrowse);
window::Form* GuiStdDialog(std::optional<std::string> cTitle = {});
// The current folder ending in "/".
std::string FullPath();

} // namespace ui
