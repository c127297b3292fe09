// The employee card: the key form of a new card, the edit screen over the
// locked record with its live calculation, and the continuous editing from
// one employee to the next.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "hours/calc.hpp"
#include "hours/hours.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"
#include "masters/new_code.hpp"

namespace hours {
namespace {

using base::Value;


// What one opening of the card keeps.
struct CardState {
    // Held by reference, so the session has to outlive the card.
    Session& session;
    // "X" asks to go on to the next employee. One CardState serves all the records of an opening,
    // so the choice carries over from card to card.
    Value continuo{std::string(" ")};
    // Position of the field last left while continuous editing is on, passed to GRead so that it
    // is known when the next card is read; 0 until one is noted.
    int nGetPos = 0;
};

void paintCell(double row, double col, int width, double v, const char* picture) {
    // The box is one row high and the text starts at its left edge, so the width must match the
    // picture: 7 cells for 9999.99, 8 for 99999.99.
    ui::G_Frame(row, col, 1, width, ui::defVga());
    ui::G_Frame(row, col, 1, width, 0);  // the value painted before goes
    ui::GSay(row, col, Value(base::Transform(Value(v), picture)));
}

// Draws `text` as GSay does, in a smaller size when at its own it would run
// past `room` cells (this system's fonts are wider than the card's cells):
// so a heading never runs over the panel beside it or out of the form.
void sayWithin(double row, double col, const std::string& text, ui::SayStyle style, double room) {
    // A form must already be open, since its cell size is the unit for `room`.
    const window::Form& f = *ui::currentForm();
    const double wide = ui::GSayWidth(Value(text), style), avail = room * f.cellWidth();
    // The size shrinks in proportion to the excess, with 5 % more taken off as a margin: size 20,
    // 160 wide in a room of 128, becomes 20 * 128 / 160 * 0.95 = 15.2. Without a size in the
    // style, the cell height less 2 is the starting point.
    if (wide > avail) style.gr = style.gr.value_or(f.cellHeight() - 2) * avail / wide * 0.95;
    ui::GSay(row, col, Value(text), style);
}

// cont_dip_calc: recomputes the card and paints its figures. False after an
// overflow, which leaves the record as it was and zeroes the field typed.
bool cont_dip_calc(CardState& st) {
    const get::ReadStatus& rs = get::readStatus();
    // Noted before anything can return, so the position is kept even when the calculation is
    // refused. With the box unticked the earlier position stays.
    if (rs.thisPos != 0 && base::Trim(st.continuo.text()) == "X") st.nGetPos = rs.thisPos;
    table::WorkArea* w = table::area(kTable);
    // With no record to compute there is nothing to refuse, so the field may be left.
    if (!w || w->eof()) return true;
    CardFigures c;
    const std::string bad = storeCard(*w, st.session.settings.lordizz, &c);
    if (!bad.empty()) {
        ui::Msg("OVERFLOW!",
                "Il numero immesso genera totali troppo lunghi per i campi assegnati,; si prega di rivedere tale "
                "valore.;;Campo: " + bad,
                "K", "!");
        // There may be no active field, as the card is also calculated once before the read
        // begins. A field that is not numeric, such as a note, keeps its text.
        if (const get::GetPtr g = get::GETACTIVE(); g && g->varGet().isNumber()) {
            g->varPut(Value(0.0));
            g->display();
        }
        // Goes back through the field's postBlock as a refusal of the value. The painted figures
        // stay those of the last calculation that fitted.
        return false;
    }
    // The rows come from computeCard (6 to 9, 14 to 25, 26 to 30 and 32) and must stay equal to
    // the rows buildCard gives the matching entry fields.
    for (const auto& [row, hours] : c.accrualLines) paintCell(row, 34, 7, hours, "@k 9999.99");
    paintCell(28, 54, 7, c.oreMat, "@k 9999.99");
    paintCell(30, 54, 7, c.oreFru, "@k 9999.99");
    paintCell(32, 54, 7, c.totOre, "@k 9999.99");
    for (std::size_t i = 0; i < 4; ++i) {
        // Columns 85, 94, 103 and 112: a step of 9 with a width of 8 leaves one blank cell between
        // figures. buildCard uses the same columns for the items above them.
        paintCell(11, 85 + 9 * static_cast<double>(i), 8, c.scaled[i], "@k 99999.99");
        paintCell(25, 85 + 9 * static_cast<double>(i), 8, c.saldi[i], "@k 99999.99");
    }
    return true;
}

// Lays out the edit screen and its fields in reading order.
void buildCard(CardState& st, get::GetList& list, bool isNew) {
    const ui::SayStyle title{.justy = 0, .gr = ui::defFontHeight() * 1.5, .cType = std::string("B")};
    // Each set is top, left, bottom, right. The first is the heading strip across the whole card,
    // and neighbouring panels share an edge.
    for (auto [r0, c0, r1, c1] : std::array<std::array<double, 4>, 7>{
             {{3, 0, 5, 121}, {3, 0, 34, 42}, {3, 42, 34, 62}, {24, 42, 26, 62}, {26, 42, 34, 62},
              {3, 62, 34, 121}, {26, 62, 34, 121}}})
        ui::Ubarra(r0, c0, r1, c1);
    // Each heading within its panel, a cell clear of either side.
    sayWithin(4, 22, "ORE MATURATE", title, 40);
    sayWithin(4, 53, "ORE FRUITE", title, 16);
    sayWithin(4, 93, "CALCOLO MENSILITA' DIFFERITE", title, 54);
    sayWithin(25, 53, "TOTALI ORE", title, 16);
    const ui::SayStyle right{.justy = 1}, bold{.justy = 1, .cType = std::string("B")};
    sayWithin(9, 84, "Istituto da erogare", right, 21);
    sayWithin(10, 84, "per rapporto al 100%:", right, 21);
    sayWithin(11, 84, "ricalcolato:", right, 21);
    ui::labelTo(13, 17, "Ore accantonate", true);
    sayWithin(13, 66, "Incidenza asten.obblig.dopo i primi 5 mesi al 100%", {}, 54);
    sayWithin(18, 66, "Incidenze (valore dell'istituto/2080x ore)", {}, 54);
    sayWithin(21, 84, "Incid. cassa integraz.", right, 21);
    sayWithin(25, 84, "Importi dovuti a SALDO", bold, 21);
    sayWithin(27, 67, "Eventi che incidono sulla maturazione degli Istituti Differiti", {.cType = std::string("B")}, 53);
    ui::labelTo(28, 53, "Maturate");
    ui::labelTo(30, 53, "Fruite");
    ui::labelTo(32, 53, "Resto", true);

    // Places the field where the cursor stands, so it has to follow directly the label it belongs
    // to. The field's name serves both as the variable and as the entry's name.
    auto field = [&list](const std::string& name, const char* picture) {
        get::addGetAtCursor(list, get::fieldVar(kTable, name), name, picture);
    };
    auto at = [&list](double row, double col, const std::string& name, const char* picture) {
        get::addGet(list, static_cast<int>(row), static_cast<int>(col), get::fieldVar(kTable, name), name, picture);
    };
    // Names no field, so it must come right after the entry it is meant for, before another is
    // added to the list.
    auto readOnly = [&list] { ui::GetSet("false", list, {}, false); };
    // "x" then the second field: two columns on from where the first ends.
    auto after = [](int cols) {
        window::Form& f = *ui::currentForm();
        f.setCursor(f.cursorRow(), f.cursorCol() + cols);
    };

    ui::labelTo(1, 6, "Anno");
    // Static because the entry refers to this variable after buildCard has returned; the
    // assignment below refreshes it for each card.
    static Value anno;
    anno = Value(st.session.settings.anno);
    get::addGetAtCursor(list, get::varOf(anno), "ThisAnno");
    readOnly();
    ui::labelTo(1, 16, "Cod.");
    field("COD_DIP", "");
    readOnly();
    ui::labelTo(1, 31, "Nome");
    field("DIPENDENTE", "@K!");
    ui::labelTo(1, 72, "contratto");
    field("CONTRATTO", "@K!");
    const std::array<std::pair<const char*, const char*>, 4> kinds{
        {{"FERIE", "Ferie Maturate"}, {"FSOPP", "Fest. Soppresse"}, {"RIDOR", "Riduz. Orario"},
         {"TRASF", "Trasf. Rapporto"}}};
    // The kinds stand in the order computeCard takes them, so row 6 + i shows both the entry
    // fields and the hours worked out from them.
    for (int i = 0; i < 4; ++i) {
        const std::string k = kinds[static_cast<std::size_t>(i)].first;
        ui::labelTo(6 + i, 17, kinds[static_cast<std::size_t>(i)].second);
        field(k + "_MAT", "@K 99");
        // The loop at the end of this function wraps this check, so a month count out of range is
        // refused before it can reach the calculation.
        list.back()->postBlock = [](get::Get& g) {
            // Twelfths of a year: no more than twelve.
            const Value v = g.varGet();
            if (!v.isNumber() || (v.number() >= 0 && v.number() <= 12)) return true;
            ui::Msg("Scheda Contabilita' Dipendente", "I mesi maturati vanno da 0 a 12.", "K", "!");
            return false;
        };
        ui::labelTo(6 + i, 26, "/12 di :");
        field(k + "_VAL", "@K 999.99");
    }
    ui::GSay(10, 2, Value(std::string("residuo ore anno precedente")));
    at(10, 34, "RES_PR_ORE", "@K 9999.99");
    ui::GSay(11, 2, Value(std::string("Ferie Anzianita' Servizio")));
    at(11, 34, "FERANZ_ORE", "@K 9999.99");
    // Months 1 to 12 fall on rows 14 to 25, the rows computeCard gives their hours.
    for (int m = 1; m <= 12; ++m) {
        ui::labelTo(13 + m, 17, kMonths[static_cast<std::size_t>(m - 1)]);
        field("AC" + monthNo(m) + "_MAT", "@K 99.99");
        ui::labelTo(13 + m, 26, "per");
        field("AC" + monthNo(m) + "_VAL", "@K 99.99");
    }
    for (int n = 1; n <= 5; ++n) {
        const std::string v = "ACV" + std::to_string(n);
        // The free description of the line; a new card takes it over from an existing one, see
        // newCard.
        at(25 + n, 2, v + "_NOT", "@K");
        at(25 + n, 18, v + "_MAT", "@K 99.99");
        ui::labelTo(25 + n, 26, "per");
        field(v + "_VAL", "@K 99.99");
    }
    ui::labelTo(32, 25, "meno Incid. varie");
    field("MENINC_MAT", "@K 999.99");
    for (int m = 1; m <= 12; ++m) {
        ui::labelTo(5 + m, 53, kMonths[static_cast<std::size_t>(m - 1)]);
        field("OFRU" + monthNo(m), "@K 9999.99");
    }
    for (int p = 1; p <= 2; ++p) {
        ui::labelTo(5 + p, 84, p == 1 ? "Rapporto di n." : " e n.");
        field("RAPP" + std::to_string(p) + "_MAT", "@K 99");
        // Ending at column 93, or further on when it would touch the months
        // before it: a cell stays blank between them.
        window::Form& form = *ui::currentForm();
        const double months = ui::GSayWidth(Value(std::string("mesi al")), {.justy = 1}) / form.cellWidth();
        // The label ends at the given column, so its own width is added to the end of the field
        // before it. A field ending at 88 and a label 6.4 cells wide give 95.4, rounded up to 96;
        // one ending at 82 gives 90, and column 93 stands.
        ui::labelTo(5 + p, std::max(93.0, std::ceil(ui::endOfLast(list) + 1 + months)), "mesi al");
        field("RAPP" + std::to_string(p) + "_VAL", "@K 999.99");
        window::Form& f = *ui::currentForm();
        ui::GSay(5 + p, f.cursorCol(), Value(std::string("%")));
    }
    const std::array<const char*, 4> heads{"Pr.Prod.", "13^Mens.", "Pr.Rend.", "Pr.Risult."};
    for (std::size_t i = 0; i < 4; ++i) {
        ui::GSay(9, 90 + 9 * static_cast<double>(i), Value(std::string(heads[i])), {.justy = 0});
        at(10, 85 + 9 * static_cast<double>(i), kItems[i], "@K 99999.99");
    }
    const std::array<const char*, 3> af{"PR", "13", "RE"};
    for (int i = 0; i < 3; ++i) {
        const std::string k = af[static_cast<std::size_t>(i)];
        // Reuses the first three column headings, so `af` and `heads` must keep the same order.
        ui::labelTo(14 + i, 76, heads[static_cast<std::size_t>(i)]);
        field("AF_" + k + "_MAT", "@K 999");
        after(2);
        window::Form& f = *ui::currentForm();
        ui::labelTo(14 + i, f.cursorCol(), "x");
        field("AF_" + k + "_VAL", "@K 999.99");
        ui::GSay(14 + i, ui::currentForm()->cursorCol(), Value(std::string(" x 80% per lordizzazione")));
    }
    ui::labelTo(19, 82, "Scioperi/Aspett.ve");
    field("SCI_MAT", "@K 999");
    ui::labelTo(19, 98, "Allattamento");
    field("ALL_MAT", "@K 999");
    ui::labelTo(19, 116, "Cassa Integr.");
    field("CAS_MAT", "@K 999");
    const std::array<const char*, 4> fund{"CAS_PR_VAL", "CAS_13_VAL", "CAS_RE_VAL", "CAS_RI_VAL"};
    for (std::size_t i = 0; i < 4; ++i) at(21, 85 + 9 * static_cast<double>(i), fund[i], "@K 99999.99");
    ui::labelTo(23, 84, "1 Acconto (Stip.Lug.)");
    field("ACCONTO1", "@K 99999.99");
    ui::labelTo(24, 84, "2 Acconto (Stip.Ott.)");
    field("ACCONTO2", "@K 99999.99");
    ui::labelTo(24, 111, "Acconto (Pr.Risult)");
    field("ACCONTO3", "@K 99999.99");
    for (int n = 1; n <= 5; ++n) at(27 + n, 67, "NOTE" + std::to_string(n), "@K");
    // A new card gets no such box: continuo stays blank and the loop in cont_dip_Scheda ends after
    // that card.
    if (!isNew) {
        window::Form& f = *ui::currentForm();
        ui::labelTo(f.MaxRow() - 1, f.MaxCol() - 30, "Edit. Continuo");
        get::addGetAtCursor(list, get::varOf(st.continuo), "continuo", "!");
        ui::GetSet("check", list);
    }
    // Every field recomputes the card on leaving, after a check of its own.
    for (const get::GetPtr& g : list)
        if (g)
            g->postBlock = [&st, own = g->postBlock](get::Get& field) {
                // The field's own check runs first, and its refusal skips the calculation, so a
                // bad value is not carried into the totals. The block holds st by reference, hence
                // the list must be emptied before st goes.
                return (!own || own(field)) && cont_dip_calc(st);
            };
}

// The key form of a new card; true when a card was appended and locked.
bool newCard(std::uint32_t& start, bool& exit, const Session& s) {
    table::WorkArea& w = *table::area(kTable);
    // An empty or already used code brings the form back; Esc, a refusal or a stored card ends the
    // loop.
    for (;;) {
        ui::Puli("UP_DN_NEW");
        ui::GInfo(std::string_view(kCardHelpKey), std::string_view("Scheda Contabile dipendente"),
                  std::string_view("n/a"));
        Value cod(base::Space(8)), anno(s.settings.anno);
        get::GetList list;
        ui::labelTo(1, 6, "Anno");
        get::addGetAtCursor(list, get::varOf(anno), "ThisAnno");
        ui::GetSet("false", list, {}, false);
        ui::labelTo(1, 16, "Cod.");
        get::addGetAtCursor(list, get::varOf(cod), "cod_dip", "@K!");
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        const int key = ui::GRead(list, 0);
        list.clear();
        if (key == event::K_ESC) {
            exit = true;
            return false;
        }
        // Upper case and padded to 8 characters, so the key sought and the value stored are the
        // same text whatever was typed.
        const std::string code = base::Padr(base::Upper(cod.text()), 8);
        if (base::Trim(code).empty()) continue;
        if (w.seekIn(1, Value(code), false)) {
            ui::Msg("Nuova Scheda", "Codice gia' esistente.", "K", "X");
            // The search has moved the table to the card found, so it is put back on the record
            // the user came from; 0 means there was none.
            if (start) w.goTo(start);
            continue;
        }
        std::array<std::string, 5> labels;
        // The five line descriptions are copied from the first card in the current order, or left
        // empty when the table has no cards. They are read before the append, while that card can
        // still be the current record.
        w.goTop();
        for (int n = 0; n < 5; ++n)
            labels[static_cast<std::size_t>(n)] =
                w.eof() ? std::string() : w.fieldGet("ACV" + std::to_string(n + 1) + "_NOT").text();
        if (start) w.goTo(start);
        // Sought again under the file lock: another workstation may have
        // stored the code since the look above (the user is told).
        masters::OpenRecord card = masters::openCode(code, "COD_DIP");
        // Refers to `code` and `labels` of this pass of the loop, so createRecord has to be called
        // before the pass ends.
        card.record.fill = [&](table::WorkArea& n) {
            n.fieldPut("COD_DIP", Value(code));
            for (int k = 0; k < 5; ++k)
                n.fieldPut("ACV" + std::to_string(k + 1) + "_NOT", Value(labels[static_cast<std::size_t>(k)]));
        };
        const ui::Appended done = masters::createRecord(card);
        // Called whatever the outcome, before the result is looked at.
        masters::settleNewCodes();
        if (done == ui::Appended::Exists) {
            if (start) w.goTo(start);
            continue;
        }
        // Unlike a code that already exists, this is not asked again: exit closes the card.
        if (done == ui::Appended::Refused) {
            exit = true;
            return false;
        }
        // The new card becomes the record to return to, in the caller's variable as well.
        start = w.recNo();
        return true;
    }
}

} // namespace

bool cont_dip_Scheda(Session& s, bool lNew) {
    if (!ui::GSelect(kTable)) return false;
    table::WorkArea& w = *table::current();
    // 0 stands for an empty position, and the later moves back to `start` are skipped for it.
    std::uint32_t start = w.eof() ? 0 : w.recNo();
    CardState st{s};
    // Tested before the form is opened, so this return has nothing to close. A new card needs no
    // current record.
    if (!lNew && !ui::IsRecord()) return false;
    // From level 3 upwards the card is for reading: the title says so and GRead gets another mode
    // below.
    const bool viewOnly = ui::sysLiv() >= 3;
    ui::GForm(std::string("Scheda Contabilita' Dipendente") + (viewOnly ? "(Sola lettura)" : ""), 37, 122,
              std::string_view("C"));
    ui::Puli("UP_DN");
    bool exit = false, first = true;
    while (!exit) {
        // newCard hands over a record that is already locked; the other branch takes the lock
        // itself. Either way the editing below works on a locked record.
        if (lNew && first) {
            if (!newCard(start, exit, s)) break;
        } else {
            if (!ui::NetFunz("RLOCK")) break;
            // A new card a workstation left unsettled is taken back under
            // the lock, before the clerk edits it: it is gone.
            if (masters::newCodeLookedAgain(w)) {
                // The lock is released before the message, so it is not held while the user reads
                // it.
                w.unlock();
                ui::Msg("Scheda Contabilita' Dipendente",
                        "La scheda era stata lasciata a meta' da una postazione interrotta:;e' stata tolta.", "K", "!");
                if (start) w.goTo(start);
                break;
            }
        }
        // Worked out before `first` is cleared, since it is true for the first pass of a new card
        // alone.
        const bool isNew = lNew && first;
        first = false;
        // The loop ends after this card unless the continuous editing below finds a next record
        // and clears the flag again.
        exit = true;
        const std::string code = w.fieldGet("COD_DIP").text();
        ui::GInfo(std::string_view(kCardHelpKey), std::string_view("Editing Scheda Contabile dipendente"),
                  std::string_view("n/a"));
        ui::Puli("UP_DN_EDIT");
        shell::LogAdd(Value(std::string(isNew ? "Ins." : "Edit") + " scheda_dip " + base::Padr(code, 8)));
        get::GetList list;
        buildCard(st, list, isNew);
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        // Fills in the figures as the card opens; from here on they are repainted when a field is
        // left.
        cont_dip_calc(st);
        const int key = ui::GRead(list, viewOnly ? -1 : 1, st.nGetPos);
        // The entries refer to the record and to st, so they go before the table moves to another
        // record.
        list.clear();
        ui::GSelect(kTable);
        w.commit();
        // Released after the commit, so that others find the changes written once they get the
        // lock, and before the skip, while recNo still gives the edited record.
        w.unlock(w.recNo());
        // Going on takes both PgDn as the closing key and the ticked box; any other ending leaves
        // the table on the card just edited.
        if (key == event::K_PGDN && base::Trim(st.continuo.text()) == "X") {
            w.skip(1);
            if (!w.eof()) {
                exit = false;
                // A small form laid over the card for half a second; the GForm call without
                // arguments closes it, and the card's own form is current again for the next pass.
                ui::GForm(std::nullopt, 6, 30, std::string_view("C"));
                ui::Ubarra(0, 0, 5, 29, true);
                ui::GSay(2, 15, Value(std::string("...prossimo inserimento...")),
                         {.justy = 0, .sfont = std::string("Lucida Console")});
                event::Inkey(0.5);
                ui::GForm();
            } else if (start) {
                // Past the last card the table returns to the record the card was opened on, not
                // to the last one edited.
                w.goTo(start);
            }
        }
    }
    // Every way out of the loop, by break or by the flag, comes through here, so the card's form
    // is closed exactly once.
    ui::GForm();
    return true;
}

} // namespace hours
