/*
 * Prints the confirmations and reference sheets of a season's orders in a number range, and runs
 * the form on which the range is chosen. ord_conf_st keeps the form's values in private variables,
 * ord_conf_st_v fits them to the orders that exist, and fromForm turns them into the selection
 * printConfirmations works from. There eachOrder walks Q_ORDINI, and head and rows of an order are
 * gathered before its pages are drawn. The validation reaches the fields on screen through a
 * shared pointer that is set while a read runs.
 */
#include "customers/kesmo/transfer/order_confirmation.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "customers/kesmo/base/conv_anno.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/transfer/localize.hpp"
#include "customers/kesmo/transfer/page_layouts.hpp"
#include "customers/kesmo/transfer/selection.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::transfer {

using base::Value;

namespace {

// Declared as private variables by ord_conf_st. The fields, var and setVar reach them by these
// names, so a name changed here must change there too.
const char* const kVars[] = {"anno", "siglastag", "cod_linee", "numOrd_da", "numOrd_a", "cPrJob"};

// A variable that is missing or not text reads as "", so the callers need no check of their own.
std::string var(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}
void setVar(const char* name, const std::string& value) { macro::assignVariable(name, Value(value)); }

// A column the table lacks gives "" instead of being asked for by name; dateField does the same
// with an empty date.
std::string field(const table::WorkArea& w, const char* name) {
    return w.fieldPos(name) > 0 ? w.fieldGet(name).text() : std::string();
}
base::Date dateField(const table::WorkArea& w, const char* name) {
    return w.fieldPos(name) > 0 ? w.fieldGet(name).date() : base::Date();
}

// The values are matched to the selection's members by position, so their order here matters.
ConfSelection fromForm() {
    return {var("anno"), var("siglastag"), var("cod_linee"), var("numOrd_da"), var("numOrd_a"), var("cPrJob")};
}

// Negative numbers become 0 and fractions are dropped before the zeros are filled in: at width 6,
// -3 gives "000000" and 12.7 gives "000012".
std::string zeros(double n, int width) { return base::StrZero(std::max(0.0, std::floor(n)), width); }

// The fields of the running form, redisplayed by the validation.
get::GetList* formFields = nullptr;

// Gives no picture when the path cannot be resolved, the file is missing or unreadable, or the
// bitmap has no width or height. sys_q_doc is joined to the season as it stands, so it must end
// with its separator.
std::optional<window::Bitmap> docPicture(const std::string& stag, const std::string& name) {
    const Value* doc = macro::findVariable("sys_q_doc");
    const std::string folder = doc && doc->isText() ? doc->text() : std::string();
    const auto path = base::resolveDataPath(folder + base::Trim(stag) + "\\LINEE\\" + name);
    std::error_code ec;
    if (!path || !base::isPlainFile(*path)) return std::nullopt;
    std::optional<window::Bitmap> bmp = window::Bitmap::load(path->string());
    if (!bmp || bmp->size().w <= 0 || bmp->size().h <= 0) return std::nullopt;
    return bmp;
}

// Looks for the file without loading it, as it may be asked for every model of a long range.
bool pictureExists(const std::string& stag, const std::string& model) {
    const Value* doc = macro::findVariable("sys_q_doc");
    const std::string folder = doc && doc->isText() ? doc->text() : std::string();
    const auto path = base::resolveDataPath(folder + base::Trim(stag) + "\\MODELLI\\" + base::Trim(model) + ".BMP");
    std::error_code ec;
    return path && base::isPlainFile(*path);
}

// Walks the season's orders of the range in tag-3 order; `each` gets
// Q_ORDINI on the order.
template <class F> void eachOrder(const std::string& stag, const ConfSelection& s, F each) {
    if (!ui::GSelect("Q_ORDINI")) return;
    table::WorkArea& o = *table::current();
    o.setOrder(3);
    // For season "S14", prefix "2014-SAB-" and numbers 000010 to 000025, the walk starts at the
    // first key from "S142014-SAB-000010" on and ends after "S142014-SAB-000025". The soft seek
    // lets it start although the first number itself does not exist.
    const std::string prefix = orderPrefix(s), last = base::Padr(stag, 3) + prefix + s.to;
    o.seek(Value(base::Padr(stag, 3) + prefix + s.from), true);
    for (; !o.eof(); o.skip(1)) {
        const std::string key = field(o, "STAG") + field(o, "SGL_ORD");
        // Keys are compared as text, which agrees with the order of the numbers because they have
        // six digits with leading zeros.
        if (field(o, "STAG") != base::Padr(stag, 3) || key.substr(0, last.size()) > last) break;
        each(o);
        // The callback may have selected other tables, so the orders are made current again before
        // the next skip.
        table::select(o.alias());
    }
}

// Reads the rows of one order, those whose ANNOORD and ORDINE equal the key, up to the first row
// of another order. An order without rows, or a missing Q_RIORD, gives an empty list; the caller's
// work area is put back in each case.
std::vector<ConfRow> orderRows(const std::string& annoord, const std::string& ordine) {
    std::vector<ConfRow> rows;
    table::KeepArea keep;
    if (!ui::GSelect("Q_RIORD")) return rows;
    table::WorkArea& r = *table::current();
    r.setOrder(1);
    const std::string key = annoord + ordine;
    for (r.seek(Value(key), true); !r.eof() && field(r, "ANNOORD") + field(r, "ORDINE") == key; r.skip(1)) {
        ConfRow row;
        row.item = r.fieldGet("ITEM").number();
        row.description = field(r, "DESCRIZ") + field(r, "DESCRI2");
        row.article = field(r, "COD_ART");
        // The columns count from 01 and the array from 0: QTAT01 goes to sizes[0], QTAT12 to
        // sizes[11].
        for (int s = 0; s < 12; ++s) row.sizes[static_cast<std::size_t>(s)] = r.fieldGet("QTAT" + base::StrZero(s + 1, 2)).number();
        row.pieces = r.fieldGet("QUANTIT").number();
        row.price = r.fieldGet("PREZZO").number();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Names and terms come from the order record itself, the address from the customer file. `o` stays
// on its order while Q_CLIENT is the current area, and `keep` puts the former area back.
ConfHead orderHead(const table::WorkArea& o) {
    ConfHead h;
    h.sglOrd = field(o, "SGL_ORD");
    h.codice = field(o, "CODICE");
    h.ragSoc = field(o, "RAG_SOC");
    h.codVal = field(o, "COD_VAL");
    h.nation = field(o, "KS_COD_NAZ");
    h.desPag = field(o, "KS_DES_PAG");
    h.desBan = field(o, "KS_DES_BAN");
    h.desAge = field(o, "KS_DES_AGE");
    h.desSca = field(o, "KS_DES_SCA");
    h.etiche = field(o, "KS_ETICHE");
    h.destina = field(o, "KS_DESTINA");
    h.desindi = field(o, "KS_DESINDI");
    h.desloca = field(o, "KS_DESLOCA");
    h.datOrd = dateField(o, "DAT_ORD");
    h.datCon = dateField(o, "KS_DAT_CON");
    h.decPag = dateField(o, "KS_DEC_PAG");
    table::KeepArea keep;
    if (ui::GSelect("Q_CLIENT")) {
        table::WorkArea& c = *table::current();
        c.setOrder(1);
        // Sought exactly: a customer missing from the file is said so, never
        // shown with the next party's address.
        if (c.seek(Value("C" + h.codice), false)) {
            h.customerFound = true;
            h.indiriz = field(c, "INDIRIZ");
            h.localit = field(c, "LOCALIT");
            h.provinc = field(c, "PROVINC");
        }
    }
    return h;
}

// The fields are registered as "m->anno" and so on, hence the prefix; upper and lower case do not
// matter.
bool fieldIs(const get::Get& g, const char* name) { return base::iequals(g.name(), std::string("m->") + name); }

} // namespace

// Fixed widths make the prefix nine characters long: year "2014", season letter "S" and line "AB"
// give "2014-SAB-". The six-digit order number follows it in SGL_ORD.
std::string orderPrefix(const ConfSelection& s) {
    return base::Padr(s.anno, 4) + "-" + base::Padr(s.siglastag, 1) + base::Padr(s.codLinee, 2) + "-";
}

// Finds the lowest and highest order number under a prefix with two seeks on the same key instead
// of a walk through the orders.
OrderBounds orderBounds(const std::string& stag, const std::string& prefix) {
    table::KeepArea keep;
    OrderBounds b;
    if (!ui::GSelect("Q_ORDINI")) return b;
    table::WorkArea& o = *table::current();
    const int order = o.order();
    // The orders may be in use by the caller, so order and record are noted here and put back at
    // the end, the order first.
    const std::uint32_t rec = o.recNo();
    o.setOrder(3);
    const std::string key = base::Padr(stag, 3) + prefix;
    // A soft seek may stop on an order of another prefix or past the end; both count as 0, meaning
    // no order.
    const auto number = [&] {
        const std::string k = field(o, "STAG") + field(o, "SGL_ORD");
        return !o.eof() && k.substr(0, key.size()) == key ? static_cast<long>(base::Val(base::Right(field(o, "SGL_ORD"), 6)))
                                                          : 0L;
    };
    o.seek(Value(key), true);
    b.first = number();
    // The added third argument asks for the last record of the key rather than the first.
    o.seek(Value(key), true, true);
    // Without a first order there is no last one either, and both bounds are 0.
    b.last = b.first ? number() : 0;
    o.setOrder(order);
    o.goTo(rec);
    return b;
}

// Gives the text of an error for the caller to show. An empty text means printed as well as given
// up by the user, so it does not prove that anything was printed. Line, range and pictures are
// checked before the print is opened.
std::string printConfirmations(const ConfSelection& s) {
    const std::string stag = base::Padr(currentSeason(), 3);
    ConfRun run;
    run.stag = stag;
    run.siglastag = s.siglastag;
    run.codLinee = s.codLinee;
    {
        // The block ends the hold on KS_LINEE here, before the orders are walked.
        table::KeepArea keep;
        if (!ui::GSelect("KS_LINEE")) return "Codice Linea Inesistente";
        table::WorkArea& l = *table::current();
        l.setOrder(1);
        if (!l.seek(Value(stag + base::Padr(s.codLinee, 2)), false)) return "Codice Linea Inesistente";
        run.lineDrop = field(l, "DROP");
        run.lineDescr = field(l, "DESCRIZ");
    }
    if (base::Val(s.from) > base::Val(s.to)) return "Intervallo Errato";
    // A choice typed over its blanks counts as the entry it spells.
    const std::string job = base::Trim(s.job);
    const bool all = job == base::Trim(kJobAll);
    const bool conf = all || job == base::Trim(kJobConf), refs = all || job == base::Trim(kJobRef);
    // The article pictures matter to the reference sheets alone. All rows of the range are read
    // once beforehand, so the user hears of missing pictures while the print can still be called
    // off; an empty question means there is nothing to ask.
    if (refs) {
        std::vector<std::string> codes;
        eachOrder(stag, s, [&](table::WorkArea& o) {
            for (const ConfRow& r : orderRows(field(o, "ANNOORD"), field(o, "ORDINE"))) codes.push_back(r.article);
        });
        const std::string question =
            missingModelsQuestion(missingModels(codes, [&](const std::string& m) { return pictureExists(stag, m); }));
        if (!question.empty() && ui::Msg("Conferme d'ordine", question, "KA", "?", 2) != "K") return {};
    }
    if (!print::Stampa_ON(std::string("Conferme Ordine"), false)) return {};
    // The number of rows depends on the printer chosen in Stampa_ON, so it can be tested only now,
    // and the print must be closed again before leaving.
    if (ui::prnMaxRow() < kMinConfRows) {
        print::Stampa_OFF();
        return "Pagina troppo corta per le conferme d'ordine:;servono almeno " + std::to_string(kMinConfRows) +
               " righe di stampa.";
    }
    // The line's own picture is tried first, for line "AB" the file "AB.BMP", then the season's
    // default.BMP. With neither, the run goes on without a logo.
    run.logo = docPicture(stag, base::Trim(s.codLinee) + ".BMP");
    if (!run.logo) run.logo = docPicture(stag, "default.BMP");
    // Counted crosswise: r1 divides the page's width by sysAlt and c1 its height by sysLarg, for a
    // page turned against the one open now. A width of 3000 with sysAlt 48 gives 62 rows (62.5
    // rounded down); a height of 2000 with sysLarg 20 gives 98 columns, two being held back.
    if (window::PresSpace* ps = ui::sysOPS()) {
        run.r1 = static_cast<int>(std::floor(ps->pageSize().w / ui::sysAlt()));
        run.c1 = static_cast<int>(std::floor(ps->pageSize().h / ui::sysLarg())) - 2;
    }
    eachOrder(stag, s, [&](table::WorkArea& o) {
        ConfOrder order;
        order.head = orderHead(o);
        order.lang = languageOf(order.head.nation);
        collectRows(order, orderRows(field(o, "ANNOORD"), field(o, "ORDINE")));
        if (conf) confirmationPages(run, order);
        // An order without groups has nothing to show on a reference sheet and leaves the
        // orientation alone.
        if (refs && !order.groups.empty()) {
            print::setPageOrientation(1);
            referenceSheets(run, order);
            // Set back at once, because the confirmation of the next order is drawn right after in
            // the same print.
            print::setPageOrientation(2);
        }
    });
    run.logo.reset();
    print::Stampa_OFF();
    return {};
}

// Validates by correcting: the result is always true, so the user is never held in a field, and
// values out of range are replaced by the nearest ones that fit.
Value ord_conf_st_v() {
    const get::GetPtr g = get::GETACTIVE();
    table::KeepArea keep;
    if (g && fieldIs(*g, "anno")) setVar("anno", zeros(base::Val(var("anno")), 4));
    // Leaving either number field fills both with zeros: "25" becomes "000025".
    if (g && (fieldIs(*g, "numOrd_da") || fieldIs(*g, "numOrd_a"))) {
        setVar("numOrd_da", zeros(base::Val(var("numOrd_da")), 6));
        setVar("numOrd_a", zeros(base::Val(var("numOrd_a")), 6));
    }
    // Worked out after the year has got its zeros, since the year is part of the prefix the orders
    // are sought by.
    const OrderBounds b = orderBounds(currentSeason(), orderPrefix(fromForm()));
    // The range starts afresh only if year or line really changed, compared without outer blanks.
    // Passing through the field unchanged keeps the numbers the user typed.
    const bool reset = g && (fieldIs(*g, "anno") || fieldIs(*g, "cod_linee")) &&
                       base::Trim(g->original().isText() ? g->original().text() : std::string()) !=
                           base::Trim(g->varGet().isText() ? g->varGet().text() : std::string());
    if (reset) {
        setVar("numOrd_da", zeros(static_cast<double>(b.first), 6));
        setVar("numOrd_a", zeros(static_cast<double>(b.last), 6));
    } else {
        // With orders 10 to 50, a typed 5 to 80 becomes 10 to 50, and 40 to 20 becomes 40 to 40,
        // because the end is raised to the start. With no orders both bounds are 0 and so are both
        // numbers.
        const double from = std::min(std::max(base::Val(var("numOrd_da")), static_cast<double>(b.first)),
                                     static_cast<double>(b.last));
        const double to = std::max(std::min(base::Val(var("numOrd_a")), static_cast<double>(b.last)), from);
        setVar("numOrd_da", zeros(from, 6));
        setVar("numOrd_a", zeros(to, 6));
    }
    // The other fields still hold their old texts and must take over the changed variables. The
    // active field is left out, and outside a read there are no fields to refresh.
    if (formFields)
        for (const get::GetPtr& f : *formFields)
            if (f.get() != g.get()) {
                f->updateBuffer();
                f->display();
            }
    return Value(true);
}

// Prepares the variables, then shows the form again after each print until Esc is pressed.
Value ord_conf_st() {
    macro::RunningProgram program("ord_conf_st");
    const std::string stag = base::Padr(currentSeason(), 3);
    for (const char* t : {"KS_TAG", "Q_TABE01", "Q_CLIENT", "KS_LINEE", "Q_RIORD", "Q_ORDINI"})
        if (ui::GSelect(t)) table::current()->goTop();
    if (ui::GSelect("Q_ORDINI")) table::current()->setOrder(3);
    // Declared outside the loop, so the values survive each rebuilding of the form.
    macro::PrivateScope scope;
    for (const char* v : kVars) scope.declare(v, Value(std::string()));
    const base::Date today = ui::sysData();
    setVar("anno", zeros(today.empty() ? 0 : today.year(), 4));
    setVar("siglastag", ConvAnnoKesmo(stag, std::nullopt).value_or(" "));
    // Two blanks stand for a season without lines. Otherwise the soft seek on the season alone
    // stops at its first line, which is checked to belong to that season.
    std::string line = "  ";
    if (ui::GSelect("KS_LINEE")) {
        table::WorkArea& l = *table::current();
        l.setOrder(1);
        l.seek(Value(stag), true);
        if (!l.eof() && field(l, "STAG") == stag) line = field(l, "COD");
    }
    setVar("cod_linee", line);
    // Year, season letter and line must be set by now, as the prefix is made of them. The form
    // thus opens with the full range of the first line.
    const OrderBounds b = orderBounds(stag, orderPrefix(fromForm()));
    setVar("numOrd_da", zeros(static_cast<double>(b.first), 6));
    setVar("numOrd_a", zeros(static_cast<double>(b.last), 6));
    setVar("cPrJob", kJobConf);

    ui::GForm(std::string_view(stag + " - Stampa Conferma Ordini"), 14, 36, std::string_view("C"));
    const std::vector<std::string> jobs{kJobConf, kJobRef, kJobAll};
    const auto valid = [](get::Get&) { return ord_conf_st_v().logical(); };
    for (;;) {
        ui::Puli("DN");
        ui::GInfo(std::string_view("ord\\ord_conf"), std::string_view("Stampa conferme ordini Sigla++"));
        get::GetList list;
        // The validation redisplays these fields while the read runs, and
        // only then (an error ending the read included).
        struct Shown {
            explicit Shown(get::GetList& l) { formFields = &l; }
            ~Shown() { formFields = nullptr; }
        } shown(list);
        ui::GSay(1, 2, Value(std::string("Anno")));
        get::addGetAtCursor(list, get::varByName("anno"), "m->anno", "@K 9999", valid);
        ui::GSay(1, 16, Value(std::string("Stagione")));
        get::addGetAtCursor(list, get::varByName("siglastag"), "m->siglastag");
        ui::GetSet("false", list);
        ui::GSay(1, 18, Value(std::string()));
        get::addGetAtCursor(list, get::varByName("cod_linee"), "m->cod_linee", "!!");
        // The code must pass the lookup before the order range is worked out from it.
        ui::GetSet("...", list, [](get::Get&) {
            if (!ui::PostMatch()) return false;
            return ord_conf_st_v().logical();
        });
        ui::GSay(4, 2, Value(std::string("N.Ord. Da")));
        get::addGetAtCursor(list, get::varByName("numOrd_da"), "m->numOrd_da", "@K 999999", valid);
        ui::GSay(4, 16, Value(std::string("N.Ord.  a")));
        get::addGetAtCursor(list, get::varByName("numOrd_a"), "m->numOrd_a", "@K 999999", valid);
        ui::GSay(7, 2, Value(std::string("Stampa")));
        get::addGetAtCursor(list, get::varByName("cPrJob"), "m->cPrJob", "@K !XXXXXXXXXXXXXXXXXX");
        ui::GetSet("list", list, [jobs](get::Get&) { return ui::CmdList(jobs); });
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC) break;
        // Any other key that ends the read just draws the form anew with the values typed so far.
        if (key != event::K_PGDN) continue;
        if (ui::Msg("Stampa Conferme Ordini", "Confermi l'operazione?", "KA", "?", 1) != "K") continue;
        const std::string error = printConfirmations(fromForm());
        if (!error.empty()) ui::Msg("Conferme d'Ordine", error, "K", "X");
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::transfer
