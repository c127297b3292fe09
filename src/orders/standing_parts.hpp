#pragma once
// What the standing-order screens and prints share: the customer code
// screen, the customer's read-only block, the article cell of the row
// browses, the range form of the two prints and their print job.
#include <memory>
#include <string>

#include <optional>

#include "platform/base/date.hpp"
#include "platform/get/get.hpp"

#include "documents/graphic_page.hpp"

namespace table {
class WorkArea;
}

namespace orders::standing {

inline constexpr const char* kPlans = "PIAORD";
inline constexpr const char* kPlanRows = "RIPIAORD";
inline constexpr const char* kExploded = "ESPRIORD";
inline constexpr int kCodeWidth = 8;

// The code screen: tipo "C" and the typed codice (private variables of the
// caller), the customer's data copied into rag_soc ... fax. False when the
// program ends: Esc, the window's closing, or a code that is no customer.
// An empty code reads the screen again.
bool chooseCustomer();
// The customer's block of the plan and row screens, read-only.
void customerBlock(get::GetList& list);
// A row just appended by a browse: TIPO "C" and the chosen customer's code.
// True.
bool fillCustomerKey();
// The key of the chosen customer, "C" + codice.
std::string customerKey();

// The article cell of a row browse (the current row of the current table):
// the typed code is sought on the article file, else its lookup runs; the
// article's description goes into DESCRIZ. False (code and description
// blanked) when nothing was found or picked.
bool articleCell();

// The lookup of the active article input, then DESCRIZ of the current row
// of `rowAlias` from the article it names, when there is one. True.
bool describeArticle(const char* rowAlias);

// The range form of the prints ("Dal codice", "Al codice", "Dalla Data",
// "Alla data", with "Spese" for the order print) over the private variables
// codice1, codice2, data1, data2 (and spese), defaults from ESPRIORD's first
// and last customer rows and the working date. True when confirmed; the form
// stays open (the caller closes it).
bool rangeForm(const std::string& title, const char* placement, bool withCharge);

// A standing-order print under way: its range and its job, ESPRIORD
// current on tag 1 at the first row of the range's first customer.
struct PrintRun {
    std::string codice2;
    base::Date from, to;
    double spese = 0;
    std::unique_ptr<documents::page::GraphicJob> job;

    // The walk is on a customer row of the range.
    bool inCodes(const table::WorkArea& w) const;
    // The current row's date is in the range.
    bool inDates(const table::WorkArea& w) const;
};
// The range form, then the printer chosen in the print dialog. nullopt when
// the form was left, or there was no printer (told "Non ci sono stampanti
// configurate"); the form is then closed.
std::optional<PrintRun> startPrint(const std::string& title, const char* placement, bool withCharge);

// The private variable `name` as text / as a date / as a number.
std::string text(const char* name);

} // namespace orders::standing
