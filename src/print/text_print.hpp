#pragma once
// The text print path: the terminal's printer from the printer table Z_PRINT,
// the printer output of a print routine, page and line control, and the
// character attributes. A print routine does, in this order:
//   sys_model := "printer", sys_prn := "lpt1" (its own variables);
//   sel_prn(Val(sys_utnr)) and controlla() - on false it prints nothing;
//   openPrintOutput() (the text channel on sys_prn, an old file replaced);
//   PgHd_Init(), then declares and fills its array header_;
//   StincON(); for each line PageHead(), NextLine, SameLine, attributes;
//   PrnEject(); PrintOff(); closePrintOutput(); StincOFF().
// When sys_prn names a graphic printer ("WIND..."), controlla opens a page on
// it (sys_oPS) and the same calls draw there in text cells.
//
// The state is kept in named variables (print_vars.hpp): prn_init, prn_exit,
// prn_eject and the on/off code pairs (code texts, control_codes.hpp),
// prn_plen, prn_bmar, prn_tmar, prn_line, prn_page, prn_col, prn_first,
// sys_char_alt, sys_alt, sys_larg, sys_pag.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace print {

// Resets the print state to its defaults and chooses the terminal's printer
// (nr_term, default Val(sys_utnr)): no row gives sys_prn "FILE" + the number
// in three digits + ".TXT" and sys_model ""; one row is taken as it is; with
// several the pick list "Scelta stampante" asks. A chosen row (one or picked)
// loads its control codes and page length; a row whose codes are not
// acceptable is told ("Printer") and the result is false. False also when
// the pick list is left with Esc. The caller's work area and order come back.
bool sel_prn(std::optional<double> nr_term = {});

// Prepares sys_prn: "FILE..." and "HTML..." need nothing; "WIND..." shows the
// print dialog and opens the page (false when cancelled or refused); any
// other target is a printer port, which must answer ("Stampante spenta o
// guasta" and why, title "Printer").
bool controlla();

// The printer output of the routine on sys_prn: a file of the data folder
// (replaced) or, for a port, a spool file that closePrintOutput hands to it.
// Nothing for "HTML" or while a graphic page is open. False, after telling
// the user, when it cannot be opened.
bool openPrintOutput();
// Closes the printer output; a port gets the spooled bytes (told on failure,
// the spool kept). Returns true.
bool closePrintOutput();

bool PrintOn();
bool PrintOff();
void Prn_Init();

bool PgHd_Init();
// Starts a page when prn_line + prn_bmar > prn_plen; true when it did.
bool PageHead();
// Text channel: how_many lines down at column 0, writes what; graphic page:
// draws what at row prn_line + how_many, column 1. Returns the new line.
double NextLine(std::optional<int> how_many = {}, const base::Value& what = std::string());
// NextLine of a text as it stands, for a routine that composes its lines in a
// buffer of its own.
double printLine(int how_many, std::string_view what);
// what, cols_over columns after the current column. The third argument that
// some layouts pass is accepted and not applied: they format values first.
double SameLine(std::optional<int> cols_over = {}, const base::Value& what = std::string(),
                const base::Value& picture = {});
bool PrnEject();
// Draws header_ at rows 5, 6 ... of a graphic page and sets the caller's riga.
bool pageheadnew();

// Attribute wrappers: s between the on and off codes when both are set and
// no graphic page is open, else s.
std::string Norm(std::string_view s);
std::string Bold(std::string_view s);
std::string Cond(std::string_view s);
std::string Large(std::string_view s);
std::string Italic(std::string_view s);
std::string UndScr(std::string_view s);
// Switches: the code at the current position (held until the print is switched
// on when it is not yet, and then sent right after the reset codes); on a
// graphic page the cell and character sizes instead.
bool Norm_ON();
bool Norm_OFF();
bool Cond_ON();
bool Cond_OFF();
bool Large_ON();
bool Large_OFF();
bool Bold_ON();
bool Bold_OFF();
bool Italic_ON();
bool Italic_OFF();
bool UndScr_ON();
bool UndScr_OFF();

// The port a text target stands for: "lpt1" in any letter case is the setting
// sys_lpt1 (default "LPT1"); any other name stands for itself. A port is a
// device of the workstation's own list ([porte]) chosen by its name or its
// device, or a queue of the print service (prn::portFault tells why not).
std::string portOf(std::string_view target);

} // namespace print
