#pragma once
// The article list: one line per article (code, description, category, unit,
// price, VAT code, cost, stock, loading-list code) with its second description
// and notes, optionally followed by its bill of materials to the fourth level;
// as a text print, or as an HTML page when the printer is the HTML target.
#include <string>

namespace masters {

// The options of the list, as the option form holds them.
struct Stampa23Options {
    std::string categor = "   ";  // blank: every category
    std::string cod_art1, cod_art2;  // the range of codes, both included
    std::string giac0 = "N";       // "S": stock 0 left out
    std::string lav = "N";         // "S": each article followed by its bill of materials
    std::string lav1 = "N";        // "S": only articles under their minimum stock
    std::string ordx = "1";        // "1" by code, "2" by description
    std::string giaclav = "N";     // "S": the HTML page has the stock column
};

// The defaults of a run: the range from the first to the last code of the
// current work area in its current order (20 blanks and twenty "9" when empty).
Stampa23Options stampa23Defaults();

// The text list over the current work area Q_ARTICO, into the printer output
// sys_prn already chosen and checked (the caller has run sel_prn and
// controlla). Esc waiting in the keyboard buffer stops before the next article;
// the closing totals still follow. Q_ARTICO is current again afterwards, on
// the order it had.
void stampa23Text(const Stampa23Options& o);

// The HTML page "file" + sys_utnr + ".htm" of the range (and category), opened
// in the browser. Q_ARTICO keeps its order; its filter is cleared.
void stampa23Html(const Stampa23Options& o);

// stampa23: the option form "Stampa Anagrafica Articoli" over the current work
// area Q_ARTICO, printing until the user leaves it. False when already running
// or left with Esc; true after an HTML list.
bool stampa23();

} // namespace masters
