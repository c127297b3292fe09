/*
 * Runs the fabric screen: a key read, then the fabric's own fields above a browse of its colour
 * rows. Tessuti fills a set of callbacks for masters::runKeyScreens, and the code typed travels
 * from the key read to the opening step in the variable tes_cod. Opening narrows KS_TAB_C to the
 * season and fabric; the deletion relies on that narrowing, and the insert call on KS_TES still
 * standing on the open fabric.
 */
#include "customers/kesmo/haberdashery/tessuti.hpp"

#include <array>
#include <optional>
#include <vector>

#include "customers/kesmo/haberdashery/comp_dett.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "masters/master_table.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "shell/log_add.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

constexpr const char* kRoutine = "TESSUTI";
constexpr int kEditLevel = 1;
constexpr int kAltD = event::altLetter('D');

table::WorkArea& select(const char* alias) {
    ui::GSelect(alias);
    return *table::current();
}

// One column per category of the season, in code order, after the colour code.
void addCategoryColumns(ui::TableBrowse& b) {
    table::WorkArea& cats = select("KS_CAT_C");
    cats.setOrder(1);
    const double fw = ui::defFontWidth();
    for (cats.goTop(); !cats.eof(); cats.skip(1)) {
        const std::string column = text(cats, "TAB_COL_C");
        table::WorkArea* colours = table::area("KS_TAB_C");
        // A category whose TAB_COL_C names no field of KS_TAB_C gets no column.
        if (!colours || !colours->fieldPos(column)) continue;
        const std::string heading = text(cats, "COD");
        const std::string footing = text(cats, "NOME");
        window::BrowseColumn c;
        // The category's code over its name: the heading line holds both.
        c.heading = footing.empty() ? heading : heading + " " + footing;
        // At least six characters: a heading of nine at a font width of 8 gives 9 * 8 + 4 + 8 - 7
        // = 77.
        const std::size_t chars = std::max<std::size_t>(6, c.heading.size());
        c.width = static_cast<double>(chars) * fw + 4 + fw - 7;
        // The column name is copied because the local ends with this pass, while b is held by
        // reference and must outlive its columns. Each call reads the record the browse's table
        // stands on.
        c.data = [&b, column]() -> std::string {
            table::WorkArea* a = b.area();
            if (!a || a->eof()) return std::string();
            return raw(*a, column.c_str());
        };
        b.fields.push_back({column, "@K!"});
        b.addColumn(std::move(c));
    }
    b.setFrozenLeft(1);
    b.refreshAll();
    b.setHilite(false);
    select("KS_TES");
}

// Deletes the open fabric with every colour row of it.
void deleteFabric() {
    table::WorkArea& fabric = select("KS_TES");
    // Both locks come before the first change, so a refused one leaves the fabric and its rows as
    // they were.
    if (!ui::NetFunz("RLOCK")) return;
    table::WorkArea& colours = select("KS_TAB_C");
    colours.setOrder(1);
    colours.goTop();
    if (!ui::NetFunz("FLOCK")) return;
    const std::string code = raw(fabric, "COD");
    shell::LogAdd(Value("Cancellazione Articolo n. " + code));
    // Record numbers are gathered first, so that deleting rows and blanking COL_COD cannot upset
    // the walk. It meets this fabric's rows alone because k.open narrowed order 1 to them.
    std::vector<std::uint32_t> recs;
    for (colours.goTop(); !colours.eof(); colours.skip(1)) recs.push_back(colours.recNo());
    for (std::uint32_t r : recs) {
        colours.goTo(r);
        colours.deleteRecord();
        tess_r_del();
    }
    colours.commit();
    select("KS_TES");
    fabric.deleteRecord();
    fabric.skip(1);
    // After the last fabric is deleted the table stands on the one before it, whose code readKey
    // then offers.
    if (fabric.eof()) fabric.goBottom();
}

// Level 1 edits; any other level gets the browse with "N", neither ok nor canc, and a read called
// with -1. The read's result reaches k.leave as done.
int editScreen(window::Form& f, bool isNew) {
    const bool level1 = ui::sysLiv() == kEditLevel;
    ui::Puli(isNew ? "UP_DN_NEW" : "UP_DN_EDIT");
    get::GetList list;
    fieldBelow(list, 0, 2, "Cod.", "KS_TES", "COD");
    readOnly(list);
    fieldBelow(list, 0, 9, "Descrizione", "KS_TES", "DESCRIZ", "@K");
    fieldBelow(list, 0, 42, "UM", "KS_TES", "UM", "@K!");
    pickList(list, {"MT"});
    fieldBelow(list, 0, 48, "Alt. cm", "KS_TES", "ALT_TES", "@K 999");
    std::array<double, 2> at{1, 57};
    // The button posts the key bound below, so a click and Alt+D take the same path.
    ui::PushButton(at, {132, 18}, std::string("~Dati Contabili"), [] { event::PostAppEvent(kAltD); });
    ui::GSay(4, 2, Value(std::string("Variante/Abbinamenti")));
    select("KS_TAB_C");
    ui::TableBrowse* b = ui::GetBrowse(list, 5, 2, f.MaxRow() - 4, f.MaxCol() - 4, Value(std::string("TAB_COL")),
                                       Value(std::string(level1 ? "C" : "N")));
    if (b) addCategoryColumns(*b);
    select("KS_TES");
    ui::PBUTT("exit");
    if (level1) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    event::ScopedBinding altD(kAltD, [](const Value&, const Value&, event::EventTarget*) {
        comp_dett("Tessuto", raw(select("KS_TES"), "COD"));
        return Value();
    });
    return ui::GRead(list, level1 ? 1 : -1);
}

} // namespace

Value Tessuti() {
    macro::RunningProgram program("Tessuti");
    macro::PrivateScope scope;
    // readKey binds its field to this variable by name and k.open reads it back.
    scope.declare("tes_cod", Value(std::string(4, ' ')));
    table::WorkArea& colours = select("KS_TAB_C");
    colours.setOrder(1);
    colours.goTop();
    table::WorkArea& fabrics = select("KS_TES");
    fabrics.setOrder(1);
    fabrics.goTop();
    ui::GForm(std::string_view(season() + " - Scheda Articolo"), std::nullopt, std::nullopt, std::string_view("C"));
    ui::GInfo(std::string_view("merc\\tessuti"), std::string_view("Tabella tessuti per la stagione corrente."));
    window::Form& f = *ui::currentForm();
    std::string code;
    masters::KeyScreens k;
    k.readKey = [] {
        table::WorkArea& t = select("KS_TES");
        // The field is preset with the current fabric's code, or with four blanks at the end of
        // the table.
        macro::assignVariable("tes_cod", Value(t.eof() ? std::string(4, ' ') : base::Padr(raw(t, "COD"), 4)));
        ui::Puli("UP_DN");
        get::GetList keys;
        ui::GSay(0, 2, Value(std::string("Cod.")));
        get::addGet(keys, 1, 2, get::varByName("tes_cod"), "m->tes_cod", "@K!");
        ui::GetSet("...", keys);
        for (const char* b : {"ok", "exit", "stampa"}) ui::PBUTT(b);
        // F9 only ends the read; the print is started by k.otherKey, outside it.
        event::ScopedBinding f9(event::K_F9, ui::endReadAction);
        return ui::GRead(keys, 0);
    };
    k.otherKey = [](int key) {
        if (key == event::K_F9) print::GStampa("tess_stampa", 1, 2, 6, 1, 3);
    };
    k.open = [&]() -> std::optional<bool> {
        code = variableText("tes_cod", 4);
        select("KS_TES");
        // A code not found may be created at level 1 only, with UM preset to MT. An empty result
        // means nothing was opened and falls through to the closing below.
        if (const std::optional<bool> isNew =
                openSeasonRecord(code, ui::sysLiv() == kEditLevel, kRoutine, "Tessuto : ",
                                 [](table::WorkArea& n) { n.fieldPut("UM", Value(std::string("MT"))); })) {
            table::WorkArea& rows = select("KS_TAB_C");
            rows.setOrder(1);
            // Season "24E" and code "12" give "24E12  ", blanks included, so the rows of fabric
            // "123" stay out of the scope.
            narrow(rows, base::Padr(code, 4));
            rows.goTop();
            return isNew;
        }
        closeWithRows("KS_TES", "KS_TAB_C", 1);
        return std::nullopt;
    };
    k.readRecord = [&f](bool isNew) {
        const int done = editScreen(f, isNew);
        select("KS_TES");
        return done;
    };
    k.leave = [](int done, bool isNew) {
        if (masters::deletesRecord(done, isNew, ui::sysLiv() == kEditLevel)) deleteFabric();
    };
    k.close = [] { closeWithRows("KS_TES", "KS_TAB_C", 1); };
    masters::runKeyScreens(k);
    ui::GForm();
    return Value(true);
}

bool tess_r_ins() {
    // Read before KS_TAB_C is selected. The new row must already be the current record of
    // KS_TAB_C, since only its fields are written here.
    const std::string fabric = raw(select("KS_TES"), "COD");
    table::WorkArea& rows = select("KS_TAB_C");
    rows.fieldPut("STAG", Value(season()));
    rows.fieldPut("TES_COD", Value(fabric));
    return true;
}

bool tess_r_del() {
    // Reached without selecting it, so the caller's table stays selected. The row must be the
    // current record, and deleting it is left to the caller.
    table::WorkArea* rows = table::area("KS_TAB_C");
    if (rows) rows->fieldPut("COL_COD", Value(std::string(2, ' ')));
    return true;
}

} // namespace kesmo::haberdashery
