/*
 * Lists the installed services whose expiry, carried forward by whole years, is near or lately
 * past, and shows the list in a memo window. expiryText walks APPARECC, lets shownExpiry decide
 * whether a service is listed and under which date, and takes the customer's name from Q_CLIENT.
 * The text is complete before pr25_scad closes the tables, so that order must stay. An empty text
 * opens no window and, unless the call is silent, gives a message instead.
 */
#include "service/pr25_scad.hpp"

#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "service/rappo.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"
#include "platform/window/form.hpp"

namespace service {

using base::Date;
using base::Value;

namespace {

// The same day and month in `year`; a 29 February outside leap years the 28th.
Date inYear(int day, int month, int year) {
    // fromYmd gives an empty date for a day that does not exist, such as 29 February 2025.
    Date d = Date::fromYmd(year, month, day);
    return d.empty() && month == 2 && day == 29 ? Date::fromYmd(year, 2, 28) : d;
}

struct Due {
    Date shown;
    std::string codice, ragSoc, servizio;
};

const std::string kMask = "[      ] | [" + std::string(35, ' ') + "] | [" + std::string(58, ' ') + "] | [        ]";

std::string line(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    return print::GText(Value(kMask), Value(base::Array{Value(a), Value(b), Value(c), Value(d)})) + "\r\n";
}

} // namespace

std::optional<Date> shownExpiry(Date datasca, Date today) {
    if (datasca.empty() || datasca > today + kGiorniScad) return std::nullopt;
    const int day = datasca.day(), month = datasca.month();
    Date shown = datasca;
    // With today 15 June 2025 the limit is 15 July 2024: a stored 10 July 2022 moves on to 10 July
    // 2025, a stored 1 September 2022 stops at 1 September 2024. Each step uses the stored day, so
    // a 29 February returns in leap years.
    for (int year = datasca.year(); shown < today - 365 + kGiorniScad;) shown = inYear(day, month, ++year);
    return shown;
}

std::string expiryText(Date today) {
    std::vector<Due> rows;
    if (!ui::GSelect("Q_CLIENT")) return {};
    table::WorkArea& c = *table::current();
    c.setOrder(1);
    if (!ui::GSelect("APPARECC")) return {};
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    for (a.goTop(); !a.eof(); a.skip(1)) {
        const std::optional<Date> shown = shownExpiry(a.fieldGet("DATASCA").date(), today);
        if (!shown) continue;
        Due d{*shown, textField(a, "CODICE"), std::string(37, ' '),
              base::Trim(textField(a, "DESCRIZ")) + " " + textField(a, "DESCRI2")};
        // Moves Q_CLIENT's cursor while APPARECC is being walked. A service whose customer is not
        // found is still listed, with a blank name.
        if (c.seek(Value(textField(a, "TIPO") + textField(a, "CODICE")), false)) d.ragSoc = textField(c, "RAG_SOC");
        rows.push_back(std::move(d));
    }
    if (rows.empty()) return {};
    // Stable, so services due on the same date keep the order of the table walk.
    std::stable_sort(rows.begin(), rows.end(), [](const Due& x, const Due& y) { return x.shown < y.shown; });
    std::string text = line("CODICE", "CLIENTE", "SERVIZIO", "SCADENZA") + std::string(125, '=') + "\r\n";
    for (const Due& d : rows) text += line(d.codice, d.ragSoc, d.servizio, centuryDate(d.shown));
    return text;
}

bool pr25_scad(std::optional<bool> lSilent) {
    const bool silent = lSilent.value_or(false);
    const std::string cMemo = expiryText(ui::sysData());
    table::closeAll();
    table::select(1);
    if (!cMemo.empty()) {
        ui::GForm(std::string_view("Scadenze Servizi"), 30, 132, std::string_view("C"));
        ui::Puli("DN");
        window::Form& f = *ui::currentForm();
        get::GetList list;
        ui::GetMemo(list, 1, 1, f.MaxRow() - 4, f.MaxCol() - 2, cMemo, "N");
        ui::PBUTT("exit");
        ui::GRead(list, 0);
        ui::GForm();
    } else if (!silent) {
        ui::Msg("Scadenze Servizi", "Alla data odierna non ci sono scadenze imminenti.", "K", "I");
    }
    return true;
}

} // namespace service
