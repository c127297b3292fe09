// tovq_cli_st_rapp, the sheet of the current report for signature: the same
// sheet twice on one page, in cells of 2.5 by 4.2 millimetres.
#include <string>

#include "platform/base/date.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "service/tovq_cli.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace service {

using base::Value;

// Looks up the company and customer names first, because both lookups select other tables, then
// returns to the report's record, which the two copies read field by field while printing. Moving
// that record inside the loop would change what the sheet shows.
bool tovq_cli_st_rapp() {
    table::WorkArea& w = reports();
    const std::uint32_t rec = w.recNo();
    // If Q_TABE01 cannot be selected the name stays empty and the sheet is still printed.
    const std::string ditta = [] {
        if (!ui::GSelect("Q_TABE01")) return std::string();
        return textField(*table::current(), "DES_DIT");
    }();
    std::string ragSoc;
    {
        table::WorkArea& r = reports();
        // The key is taken from the report before Q_CLIENT is selected; a customer not found
        // leaves ragSoc empty.
        const std::string key = textField(r, "TIPO") + textField(r, "CODICE");
        ui::GSelect("Q_CLIENT");
        table::current()->setOrder(1);
        table::current()->goTop();
        if (ui::GSeek(Value(key), false)) ragSoc = textField(*table::current(), "RAG_SOC");
    }
    table::WorkArea& r = reports();
    r.goTo(rec);
    // The sheet's own print settings: the large cells (25 by 42 units),
    // portrait, with the green of the sheet.
    macro::PrivateScope scope;
    // Declared ahead of Stampa_ON so that the job starts with them; scope lasts until the function
    // returns, past Stampa_OFF.
    for (const auto& [name, v] : {std::pair<const char*, double>{"prn_device", 1}, {"prn_orient", 1},
                                  {"prn_size", 1}, {"prn_color", 5}, {"prn_copies", 1}})
        scope.declare(name, Value(v));
    scope.declare("prn_fill", Value(true));
    if (!print::Stampa_ON(std::string("Scheda Rapporto"))) {
        reports();
        return false;
    }
    window::PresSpace* ps = ui::sysOPS();
    if (ps) ps->setColor(window::Color::rgb(0, 127, 0), window::Color::rgb(163, 223, 163));
    // Without a presentation space the sheet is laid out on 80 columns and 68 rows: nRigheMax is
    // then 64 and H 32.
    const int W = ps ? ui::XMaxCol(*ps) : 80;
    const int nRigheMax = (ps ? ui::XMaxRow(*ps) : 68) - 4;
    const double H = nRigheMax / 2.0;
    const double c0 = 23;
    const double alt = ui::sysAlt();
    const auto say = [alt](double row, double col, const std::string& text, bool figure, bool right = false) {
        ui::GSay(row, col, Value(text),
                 {.justy = right ? 1 : -1, .sfont = std::string(figure ? "Lucida Console" : "Verdana"), .gr = alt});
    };
    const std::string desc = textField(r, "DESCRIZ"), art = textField(r, "ARTICOLI");
    // The length follows the page width: 80 columns give 80 - 23 - 2 = 55 underscores. The floor
    // of 0 keeps a narrow page from turning a negative width into a string length.
    const std::string rule(static_cast<std::size_t>(std::max(0.0, W - c0 - 2)), '_');
    for (int k = 0; k < 2; ++k) {
        // The integer division starts the second copy on a whole row: for nRigheMax 65, H is 32.5
        // but r0 is 32. The first box ends at H - 2, above that row.
        const double r0 = static_cast<int>(nRigheMax / 2) * k;
        ui::XBox(r0 + 1, 3, r0 + H - 2, W - 3, 5, false);
        ui::XBox(r0 + 1, 3, r0 + 4, W - 13, 5, true);
        ui::XBox(r0 + 4, 3, r0 + 4, W - 3, 1, false);
        ui::XBox(r0 + 10, 3, r0 + 10, W - 3, 1, false);
        // The signature strip hangs from the bottom of the half, while the texts above it have
        // fixed rows down to r0 + 24; the two stay apart as long as H - 6 is more than 24.
        ui::XBox(r0 + H - 6, 3, r0 + H - 6, W - 3, 1, false);
        ui::XBox(r0 + 4, c0, r0 + H - 6, c0, 1, false);
        say(r0 + 3, 5, ditta, false);
        say(r0 + 3, W - 14, "Rapporto N.", false, true);
        say(r0 + 3, W - 12, base::Transform(r.fieldGet("NRAPPO"), "@RX X X X X"), false);
        say(r0 + 6, c0 - 1, "Cliente", false, true);
        say(r0 + 6, c0 + 2, ragSoc, true);
        say(r0 + 8, c0 - 1, "Intervento del", false, true);
        say(r0 + 8, c0 + 2, base::Dtoc(r.fieldGet("DATA").date()), true);
        say(r0 + 8, c0 + 24, "dalle ore", false, true);
        say(r0 + 8, c0 + 25, textField(r, "DALLE"), true);
        say(r0 + 8, c0 + 40, "alle ore", false, true);
        say(r0 + 8, c0 + 41, textField(r, "ALLE"), true);
        say(r0 + 12, c0 + 2, "Descrizione Intervento:", false);
        // A text of 68 characters splits into 58 and 10 with no gap and no overlap; the two counts
        // belong together, here and for the articles.
        say(r0 + 13, c0 + 2, base::Left(desc, 58), true);
        say(r0 + 14, c0 + 2, base::Right(desc, 10), true);
        say(r0 + 16, c0 + 2, "Articoli:", false);
        say(r0 + 17, c0 + 2, base::Left(art, 58), true);
        say(r0 + 18, c0 + 2, base::Right(art, 10), true);
        say(r0 + 20, c0 + 2, "Note:", false);
        say(r0 + 22, c0 + 2, rule, true);
        say(r0 + 24, c0 + 2, rule, true);
        // The blanks ending some pictures matter: right-aligned in a fixed-pitch font, they put
        // the units digit fourth from the right in each row, so whole numbers and decimals line
        // up.
        const struct {
            double row;
            const char* label;
            const char* field;
            const char* picture;
        } figures[] = {{12, "Pausa min.", "PAUSA", "@R 999   "}, {14, "Ore lavoro", "ORE", "@R 99.9 "},
                       {16, "Ore viaggio", "HVIAGGIO", "@R  9.9 "}, {18, "KM viaggio", "KM", "@R 999   "},
                       {20, "Spese auto", "AUTO", "999.99"},       {22, "Spese varie", "SPESE", "999.99"}};
        for (const auto& f : figures) {
            say(r0 + f.row, 4, f.label, false);
            say(r0 + f.row, c0 - 1, base::Transform(r.fieldGet(f.field), f.picture), true, true);
        }
        say(r0 + H - 5, 4, "Il Programmatore", false);
        say(r0 + H - 5, W - 4, "Il Cliente", false, true);
    }
    print::Stampa_OFF();
    reports().goTo(rec);
    return true;
}

} // namespace service
