#pragma once
// What the journal lists, account cards and balances share: the dialog they
// read their values in, the frame of their condensed text print on the
// terminal's printer (print/text_print.hpp) and the formats of their
// amounts and dates.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"

namespace accounting {

// An amount as the reports print it: "@E" pictures, a decimal comma, no
// thousands separator ("@E 99999999999.99" unless told).
std::string amount(double v, const char* picture = "@E 99999999999.99");
// amount() written at the end of `out`.
void appendAmount(std::string& out, double v, const char* picture = "@E 99999999999.99");
// A date in the program's date format (blanks and separators when empty).
std::string dateText(const base::Date& d);
// dateText() written at the end of `out`.
void appendDate(std::string& out, const base::Date& d);
// The working date sys_data (today when none is set).
base::Date workingDate();

// A dialog field: its label ends at `end` on `row`, the field of the private
// variable `var` follows it; `kind` is a field kind of ui::GetSet ("date",
// "...", "list") or empty; `check` its post-validation.
void dialogField(get::GetList& list, int row, int end, const std::string& label, const std::string& var,
                 const std::string& picture, const char* kind = nullptr, get::GetBlock check = {});
// The field checks the reports use: the year from 1991 on; the text padded
// with leading zeros (riempi), then `more` when given.
get::GetBlock yearFrom1991();
get::GetBlock padded(std::function<bool(get::Get&)> more = {});
// A private date variable's value.
base::Date dateVar(const std::string& name);
// A private text variable's value ("" when it is no text).
std::string textVar(const std::string& name);

// The period of a report: "Dalla data" ending at column 12 and "Alla data"
// ending at `toEnd` on `row`, of the private datada and dataal; "Alla data"
// does not take a date before "Dalla data". periodInOrder(): dataal is not
// before datada.
void periodFields(get::GetList& list, int row, int toEnd = 37);
bool periodInOrder();

// One report dialog pass: the form cleared (Puli "DN"), `fields` placed, the
// buttons added, the fields framed and read by the modal read of the field
// list. Returns the key that ended the read, the window's close as Esc.
int readDialog(const std::function<void(get::GetList&)>& fields, const std::vector<const char*>& buttons);

// The text print of one report run. start() chooses the printer (sys_model
// "printer", sys_prn "lpt1", sel_prn of the user's terminal, controlla),
// opens the printer output, resets the page state, declares header_ in
// `scope` with the heading lines, switches condensed characters on (unless
// told) and starts page 1. `pageLine` gives heading line 2 for the page about to
// start; it is rebuilt at every page break.
class ReportPrint {
public:
    ReportPrint(macro::PrivateScope& scope, std::vector<std::string> heading,
                std::function<std::string(int page)> pageLine, bool condensed = true);

    // False (nothing printed) when no printer was chosen or it is not ready.
    bool start();
    // start() in two steps, for a run with work of its own between them:
    // choose() the printer (false as start()), then begin() the print.
    bool choose();
    void begin();
    // A new page when `lines` more lines (and the bottom margin) do not fit
    // (the page length and margin as the printer chosen set them at begin()).
    void fit(int lines = 8);
    // A new page now.
    void newPage();
    // Form feed, print off, printer output closed, the wait pointer back (and
    // the user's print file shown). `condOff` sends the end of condensed
    // characters after the print is off; `normOn` normal pitch before.
    void finish(bool normOn, bool condOff);

private:
    macro::PrivateScope& scope_;
    std::vector<std::string> heading_;
    std::function<std::string(int)> pageLine_;
    bool condensed_;
    double pageLength_ = 0, bottom_ = 0;
};

// "Pag." and the page number in four digits, " Data " and the working date:
// heading line 2 of the account cards and balances.
std::string pageAndDate(int page);

} // namespace accounting
