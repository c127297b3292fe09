#pragma once
// The graphic print job: a routine opens it with Stampa_ON, draws its pages in
// print cells with GSay and XBox (which draw on sys_oPS while it is set),
// starts each further page with NewPage and closes it with Stampa_OFF. Device
// 1 is a graphic printer; any other device is text mode, where what the
// routine writes to the printer output (prn::printer().write) goes into the
// user's text file, shown in the text viewer or copied to the LPT1 port at
// the close. GStampa runs a routine by name with print settings private to
// the run.
//
// Settings read: prn_size, prn_device, prn_orient, prn_copies, prn_color,
// sys_XprLMargin, sys_XprBMargin, sys_XprIsLogo, sys_dbf, DEF_FONTHEIGHT.
// A device-1 job writes the PDF file named by prn_pdf instead, when that is
// set (no dialog; the name resolved in the data folder).
// Set: sys_larg, sys_alt, prn_txt, prn_maxrow, prn_maxcol, prn_port.
#include <optional>
#include <string>
#include <vector>

#include "platform/window/bitmap.hpp"
#include "platform/window/color.hpp"

namespace print {

// One row of the size table.
struct CellSize {
    const char* name;
    double width, height;  // tenths of a millimetre
    int txt;               // prn_txt
};
// Row n (1 to 5; out of range is clamped).
const CellSize& sizeRow(int n);

// One row of the colour table, with the extra-light colour derived from the
// light one channel by channel as INT((510 + light) / 3).
struct ColourRow {
    const char* name;
    window::Rgb dark, light, extraLight;
};
// Row prn_color + 1 for prn_color 0 to 8 (out of range is clamped).
ColourRow colourRow(int prnColor);

// The text-mode choices, each 23 characters.
const std::vector<std::string>& textChoices();

// The file a print on the PDF target writes when no dialog chose one: the
// title, without the characters a file name cannot hold, + ".pdf" in the
// folder "PDF" of the data folder (made when missing); "" when the data
// folder cannot hold it.
std::string pdfTargetFile(const std::string& title);

// The file the last graphic print chosen by the dialog or sent to the default
// printer wrote, when that was the PDF target or a file; "" when it went to a
// printer (or to prn_pdf's file). A document that a run by name holds open
// on the file is finished first, so the file named is whole.
const std::string& printedFile();

bool Stampa_ON(std::optional<std::string> cTitolo = {}, std::optional<bool> lStart = {},
               std::optional<std::string> cStampante = {});
bool Stampa_OFF();
bool NewPage();
// Turns the pages of the running graphic print begun from now on (by the
// document's start or the next NewPage) to nOrient (1 portrait, 2
// landscape): the page size, its margins, sys_pag, prn_maxrow, prn_maxcol and
// the drawing colours 16 and 17 follow at once. False without a graphic print.
bool setPageOrientation(int nOrient);

// The post-validation and picker of the text-mode choice field: with lCheck
// the pick-list check of the active field over aPrinter (CmdList) and the
// field's value as the choice, else the first entry; then the picture and the
// explanation of the choice in the form. Returns CmdList's result (true
// without lCheck).
bool stampa_txt_valid(const std::vector<std::string>& aPrinter, bool lCheck = true);
// Draws the explanation of choice `which` (0 LPT1, 1 the file).
void drawTextChoice(int which);

// GStampa(cFunz, xDev, xOri, xClr, xFil, xSiz): runs the routine cFunz with
// the settings private to the run (F9 unbound meanwhile). Returns true.
// The graphic prints of one run into one PDF file (the PDF target's or
// prn_pdf's) make one document: a print that opens the file the previous one
// wrote goes on there with a new page, and the run's end finishes it.
// Prints on printers stay one document each.
bool GStampa(const std::string& cFunz, std::optional<double> xDev = {}, std::optional<double> xOri = {},
             std::optional<double> xClr = {}, std::optional<double> xFil = {}, std::optional<double> xSiz = {});

// The logo picture kept from print to print (sys_XprLogo); nullopt when none.
const std::optional<window::Bitmap>& xprLogo();

} // namespace print
