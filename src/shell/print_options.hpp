#pragma once
// Stampa_opt: the dialog "Opzioni Stampa" over the print state of the print
// engine (prn_device, prn_orient, prn_size, prn_color, prn_fill,
// prn_copies), offering only what the current printer definition of Z_PRINT
// allows and the colours and sizes of the settings store (categories
// "PRINTCOLOR" and "PRINTSIZE").
#include <string>
#include <vector>

namespace shell {

inline const std::vector<std::string> kPrintDevices = {"grafica   ", "testo     "};
inline const std::vector<std::string> kPrintOrients = {"verticale ", "orizzont. "};

struct PrintChoices {
    std::vector<std::string> devices, orients, colors, sizes;  // what may be chosen
    std::string device, orient, color, size;                   // the current texts
    std::string fill;                                           // "X" or " "
};

// What the dialog offers, from the current record of Z_PRINT (DEV 1 graphic
// only, 2 text only; ORI 1 portrait only, 2 landscape only; SIZ 0 any size,
// else only the current one) and the rows of "PRINTCOLOR" and "PRINTSIZE" in
// key order; the current texts from the print state. The caller's work area,
// order and record come back.
PrintChoices printChoices();

// Writes the chosen texts into the print state: device and orientation by
// their position in the full lists, colour and size by the number they begin
// with, fill unless blank; a text that is not found (or empty) keeps the old
// value. prn_copies becomes at least 1.
void applyPrintChoices(const PrintChoices& chosen);

// Stampa_opt(): false when left with Esc (nothing but the copies field
// changed), true after the choices were applied, and true at once when the
// dialog is already open (the current window's help key is "stampa_opt").
bool Stampa_opt();

} // namespace shell
