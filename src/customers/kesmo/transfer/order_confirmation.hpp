#pragma once
// ord_conf_st: the print of the order confirmations and order references of
// the orders the transfer from the order ERP wrote, run by GStampa (graphic
// printer, landscape) from the clothing maker's dispatcher in season mode.
// The form picks the ERP year, a line of the season and a range of ERP order
// numbers; every order of the range is printed in its customer's language,
// all of them in one document (the pages: page_layouts.hpp).
#include <string>

#include "platform/base/value.hpp"

namespace kesmo::transfer {

// The print choices, shown and compared exactly.
inline constexpr const char* kJobConf = "Conferme d'Ordine ";
inline constexpr const char* kJobRef = "Referenze d'Ordine";
inline constexpr const char* kJobAll = "Tutto (Conf.+Ref.)";

// What a run prints: the form's values.
struct ConfSelection {
    std::string anno;        // ERP year, 4 digits
    std::string siglastag;   // ERP year character of the season
    std::string codLinee;    // line code, 2 characters
    std::string from, to;    // ERP order numbers, 6 digits
    std::string job = kJobConf;
};

// The order-key prefix of a selection: year + "-" + year character + line + "-".
std::string orderPrefix(const ConfSelection& s);

// The first and last ERP order number of the season's orders with `prefix`
// (Q_ORDINI by tag 3), 0 and 0 when there is none.
struct OrderBounds {
    long first = 0, last = 0;
};
OrderBounds orderBounds(const std::string& stag, const std::string& prefix);

// The checks and the print run of a confirmed form (without the question):
// the line must be one of the season's, the range in order, the pictures
// present or their absence accepted; then every order of the range printed.
// The error text of a failed check ("" when the run went ahead or was given
// up by the user).
std::string printConfirmations(const ConfSelection& s);

// The program and the validation of its form fields (run by name).
base::Value ord_conf_st();
base::Value ord_conf_st_v();

} // namespace kesmo::transfer
