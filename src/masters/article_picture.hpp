#pragma once
// Article pictures: JPEG files in the folder "articoli" of the documents
// folder (sys_q_doc), one per article code or a folder of numbered pictures
// named after the code; and their drawing into a rectangle of text cells.
#include <optional>
#include <string>

#include "platform/window/bitmap.hpp"

namespace masters {

// GLoadArt: the picture of article cName (trimmed). When the folder
// <sys_q_doc>articoli\<code> exists, its file cSerial + cNum + ".jpg" (cNum
// "001" when empty); otherwise, only when cNum and cSerial are both empty,
// <sys_q_doc>articoli\<code>.jpg. Nothing when no such picture can be read or
// the name would lead out of the data folder.
std::optional<window::Bitmap> GLoadArt(const std::string& cName, const std::string& cNum = {},
                                       const std::string& cSerial = {});

// GDraw: draws the picture into the cells nRow0, nCol0 to nRow1, nCol1 (both
// corners included): on the page of a graphic print in progress scaled to fit
// keeping its proportions and centred, otherwise on the current form stretched
// to fill them. A missing picture or one of zero width or height draws
// nothing. True.
bool GDraw(const std::optional<window::Bitmap>& oBmp, double nRow0, double nCol0, double nRow1, double nCol1);

} // namespace masters
