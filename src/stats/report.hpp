#pragma once
// What the statistics prints share: the printer choice, a text print in
// progress with its page heading (line 2 the page line), the page check
// between documents, the pictures of amounts, and the party and article
// records that a line names.
#include <map>
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/macro/variables.hpp"

namespace table {
class WorkArea;
}

namespace stats {

// A field of the current record: its text (blank for another type or a field
// the table lacks), its number (0) or its date (empty).
std::string fieldText(const table::WorkArea& w, const char* name);
double fieldNumber(const table::WorkArea& w, const char* name);
base::Date fieldDate(const table::WorkArea& w, const char* name);

// A number through a picture ("@E ..." right-aligned in its width, a point
// between thousands and a comma before the decimals).
std::string pic(double v, const char* picture);

// A private variable of the running program: a text padded or cut to
// `width` (blanks for another type), a date (empty for another type).
std::string textVar(const char* name, int width);
base::Date dateVar(const char* name);
// A date as the program shows it, ten characters.
std::string dateText(base::Date d);
// "Pag." + the next page number in four digits + " Data " + the working date.
std::string pageLine();

// sys_model "printer", sys_prn "lpt1", sel_prn of the user's terminal and
// controlla: false when no print is to be made.
bool choosePrinter();

// A text print in progress: construction opens the printer output, sets the
// page state, declares header_ (its line 2 replaced by pageLine()), switches
// the wait pointer and condensed characters on and prints the first heading.
class StatReport {
public:
    // `pageAt`: the line of the heading that is the page line.
    explicit StatReport(std::vector<std::string> header, bool condensed = true, std::size_t pageAt = 1);
    ~StatReport();
    StatReport(const StatReport&) = delete;
    StatReport& operator=(const StatReport&) = delete;

    void line(const std::string& s);
    void same(const std::string& s, int cols = 1);
    // A new page, its heading with the next page number, when prn_line +
    // reserve + prn_bmar passes prn_plen.
    void pageCheck(int reserve = 8);
    // Normal characters, eject, print off, output closed, wait pointer off
    // (a print into the user's file is then shown).
    void finish();

private:
    macro::PrivateScope scope_;
    std::size_t pageAt_;
    bool open_ = false;
};

// A pending Esc, read without waiting (other keys are dropped).
bool escPending();

// RAG_SOC of party tipo + codice in Q_CLIENT (tag 1), blank when missing.
// The current work area is current again on return.
std::string partyName(const std::string& tipo, const std::string& codice);

// The articles a scan meets, each sought once on tag 1 of Q_ARTICO.
struct Article {
    bool found = false;
    std::string descriz, categor;
    double provvi = 0;
};
class Articles {
public:
    const Article& get(const std::string& cod_art);

private:
    std::map<std::string, Article> known_;
};

} // namespace stats
