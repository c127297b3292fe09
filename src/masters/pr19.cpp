// The price changes pr19: a percentage on the net prices of articles or of
// customers' price-list rows, the prices with VAT recomputed.
#include "masters/form_parts.hpp"
#include "masters/pr17.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "shell/menu_rights.hpp"
#include "ui/field_domains.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {
namespace {

using base::Value;

std::string text(const Value& v) { return v.isText() ? v.text() : std::string(); }

// A blank customer or category means no restriction. The article bounds start without text; pr19()
// gives them their 20-character width before a form edits them.
struct Selection {
    Value lav{"A"}, codice{std::string(8, ' ')}, categor{std::string(3, ' ')}, cod_art1, cod_art2, var{0.0};
};

// The new prices of the current record of `w`, locked first; passed over
// when the lock is refused.
void change(table::WorkArea& w, double percent, double rate) {
    // The lock acts on the selected table, so `w` must be the current one. The gross price is
    // rebuilt from the new net price, not raised by itself: 50 with +10 percent and rate 22
    // becomes 55 net and 67.10 gross.
    if (!ui::NetFunz("RLOCK")) return;
    const double p = w.fieldGet("PREZZO").number();
    const double n = p + p * percent / 100;
    w.fieldPut("PREZZO", n);
    w.fieldPut("PREZZOI", n + n * rate / 100);
}

// Walks the chosen table from top to end and passes each matching record to change(): articles for
// A, price-list rows otherwise.
void run(const Selection& s) {
    const std::string from = text(s.cod_art1), to = text(s.cod_art2);
    const double percent = s.var.number();
    ui::ElincON();
    if (s.lav == Value("A")) {
        ui::GSelect("Q_ARTICO");
        table::WorkArea& a = *table::current();
        a.setOrder(1);
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (!base::Trim(text(s.categor)).empty() && a.fieldGet("CATEGOR").text() != text(s.categor)) continue;
            const std::string code = a.fieldGet("COD_ART").text();
            // Plain text comparison with both bounds included; a lower bound above the upper one
            // selects nothing.
            if (code < from || code > to) continue;
            const double rate = vatRate(a.fieldGet("COD_IVA"));
            // Selected again after the VAT lookup, because change() locks in whatever table is
            // current.
            ui::GSelect("Q_ARTICO");
            change(a, percent, rate);
        }
    } else {
        ui::GSelect("Q_ARTICO");
        table::WorkArea& a = *table::current();
        ui::GSelect("LISTINI");
        table::WorkArea& l = *table::current();
        l.setOrder(1);
        for (l.goTop(); !l.eof(); l.skip(1)) {
            const std::string code = l.fieldGet("COD_ART").text();
            if (code < from || code > to) continue;
            if (!base::Trim(text(s.codice)).empty() && l.fieldGet("CODICE").text() != text(s.codice)) continue;
            // A price-list row is given the VAT rate of its article. If the article is missing the
            // rate is 0, and the gross price equals the net one.
            const double rate = a.seekIn(1, Value(code), false, false) ? vatRate(a.fieldGet("COD_IVA")) : 0;
            ui::GSelect("LISTINI");
            change(l, percent, rate);
        }
    }
    ui::Elincoff();
    ui::Msg("", "Operazione eseguita", "K", "I");
}

// Returns the new field so that a caller can attach more to it, as the percentage does with its
// allowed range.
get::Get& labelled(get::GetList& list, int row, double end, const char* label, Value& v, const char* name,
                   const char* picture, bool bold = false) {
    labelTo(row, end, label, bold);
    return get::addGetAtCursor(list, get::varOf(v), name, picture);
}

// Page 1, the file; false when left with Esc.
bool chooseFile(Selection& s) {
    // Asks again until the letter is A or L, so run() and the second page can rely on one of the
    // two.
    for (;;) {
        ui::Puli("UP_DN");
        get::GetList list;
        labelled(list, 1, 18, "Articoli o Listini", s.lav, "lav", "!", true);
        ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({"A", "L"}); });
        for (const char* b : {"esci", "ok"}) ui::PBUTT(b);
        ui::Getframe(list);
        ui::READMODAL(list);
        if (lastKey() == event::K_ESC) return false;
        if (s.lav == Value("A") || s.lav == Value("L")) return true;
    }
}

// Page 2 until Esc.
void changes(Selection& s) {
    // The list is rebuilt on each pass, but the entries live in `s`, so they survive a refused
    // percentage or a finished run.
    for (;;) {
        ui::Puli("UP_DN");
        get::GetList list;
        labelled(list, 1, 18, "Articoli o Listini", s.lav, "lav", "", true);
        ui::GetSet("false", list, {}, false);
        // Acts on the last field of the list, so it must be called straight after the field it
        // belongs to.
        auto picker = [&list] {
            pastLast(list);
            ui::GetSet("...", list);
        };
        if (s.lav == Value("L")) {
            labelled(list, 4, 18, "Cliente", s.codice, "codice", "");
            picker();
        }
        labelled(list, 6, 18, "Categoria", s.categor, "categor", "@K!");
        picker();
        labelled(list, 8, 18, "Articolo da", s.cod_art1, "cod_art1", "@K!");
        picker();
        // Placed from the cursor, five columns past where the lower bound and its button end.
        labelled(list, 8, cursorCol() + 5, "a", s.cod_art2, "cod_art2", "@K!");
        picker();
        // A change of price, up or down, of at most its whole.
        ui::checkDomain(labelled(list, 10, 18, "Variazione (+/-)", s.var, "var", "@K 9999.99"),
                        get::rangeDomain(7, 2, -100, 100));
        for (const char* b : {"esci", "ok", "match"}) ui::PBUTT(b);
        {
            ScopedBinding f4(event::hotKeys(), event::K_F4, f4CliArt);
            ui::Getframe(list);
            ui::READMODAL(list);
        }
        const int key = lastKey();
        if (key == event::K_ESC) return;
        if (key != event::K_PGDN) continue;
        // The range on the field still admits -100, which would turn every selected price into p -
        // p = 0; this test stops it before run().
        if (s.var.number() <= -100) {
            ui::Msg("variazione Prezzi", "Variazione non ammessa:;la percentuale deve essere maggiore di -100.", "K",
                    "!");
            continue;
        }
        run(s);
        // Back to zero, so that pressing PgDn again does not apply the same percentage a second
        // time.
        s.var = Value(0.0);
    }
}

} // namespace

bool pr19() {
    macro::RunningProgram running("pr19");
    if (ui::sysLiv() >= 3) {
        ui::Msg("variazione Prezzi", "Privilegi insufficienti.", "K", "!");
        return true;
    }
    Selection s;
    s.cod_art1 = s.cod_art2 = Value(std::string(20, ' '));
    if (ui::GSelect("Q_ARTICO")) {
        table::WorkArea& a = *table::current();
        a.setOrder(1);
        // Proposes the whole table as the range: last code as upper bound, first as lower, in code
        // order. With no articles both stay blank.
        a.goBottom();
        if (!a.eof()) s.cod_art2 = a.fieldGet("COD_ART");
        a.goTop();
        if (!a.eof()) s.cod_art1 = a.fieldGet("COD_ART");
    }
    ui::GForm("variazione Prezzi", 16, 74, "L");
    ui::GInfo("pr19", "Variazione Prezzi (Articoli o Listini)");
    if (chooseFile(s)) changes(s);
    ui::GForm();
    return true;
}

} // namespace masters
