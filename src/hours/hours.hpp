#pragma once
// The employees' hours ledger: the list (cont_dip_lista) behind its access
// password, the employee card (cont_dip_Scheda) with its live calculation
// (cont_dip_calc), the deletion of a card and the year change.
#include <string>

#include "hours/settings.hpp"
#include "hours/year_swap.hpp"

namespace hours {

inline constexpr const char* kTable = "CONT_DIP";

// What the list sets up for everything it runs: the ledger year and the
// gross-up coefficient of the settings.
struct Session {
    Settings settings;
};

// Makes `s` the session the prints called by name see, while it lives.
class SessionScope {
public:
    explicit SessionScope(Session& s);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    Session* before_;
};

// The print dialog and its two prints, run by name through the print runner
// from the list (the list's session, or the settings as stored). True.
bool cont_dip_st();

// The menu program: false when the access is refused, true when the list is left.
bool cont_dip_lista();

// The access form; true when the password was given (and, on first use,
// changed from the shipped one). A password chosen once whose row is blank or
// gone since (passwordLost) is refused before the form, with the message to
// ask the administrator and a line in the activity log; the administrator
// (user "000") is asked for a new one instead, typed twice.
bool askAccess();

// The card: lNew opens the key form of a new card. False when an existing
// card is asked for on an empty table.
bool cont_dip_Scheda(Session& s, bool lNew = false);

// Deletes the card under the cursor after confirmation; false on an empty table.
bool cont_dip_del();

// The year change; false when the opening question is declined.
bool cont_dip_cambioanno(Session& s);

// The year change's work on the cards, under the table's exclusive open and
// as a whole even across a crash (see year_swap.hpp): every card emptied but
// its code, name and contract, the hours carried and the five labels; then
// the settings. Busy, with nothing changed, when the table cannot be had
// alone; Failed, with nothing changed, when the new cards cannot be written.
YearChange changeYear(Session& s, const std::string& newYear, double newLordizz, const std::string labels[5],
                      std::string* problem = nullptr);

// The card's help key (F1), its chapter as shipped, and the write of that
// chapter into the help table when the table has none under the key.
extern const char* const kCardHelpKey;
std::string cardHelpText();
void ensureCardHelp();

// A label of a further accrual line as the year change stores it: trailing
// blanks dropped, right-aligned in 15.
std::string rightLabel(const std::string& label);

} // namespace hours
