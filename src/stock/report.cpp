/*
 * Supplies the shared parts of the warehouse prints: the filter form, the movement and article
 * readers, and the paged text output. Filter values travel through macro variables: declareFilter
 * publishes them in the caller's scope, readForm binds its fields to them by name, and
 * filterFromVariables reads them back for the print. formLoop joins the form to the choice of
 * printer and the print. A print then walks Q_MOVMAG in article order, tests movements with
 * passesCommon and writes through a TextReport, which holds the printer output open from its
 * constructor to finish.
 */
#include "stock/report.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/functions.hpp"
#include "platform/get/get.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "stock/movement.hpp"
#include "stock/stock_settings.hpp"
#include "stock/warehouses.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/label_fit.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"

namespace stock::report {

std::string dateText(base::Date d) {
    // An empty date prints as ten blanks, the width of dd/mm/yyyy, so the columns after it stay in
    // line.
    if (d.empty()) return std::string(10, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day(), d.month(), d.year());
    return buf;
}

std::string pic(double v, const char* picture) { return base::Transform(base::Value(v), picture); }

std::string fixed(double v, int width, int decimals) { return base::Str(v, width, decimals); }

namespace {

int pos(table::WorkArea& w, const char* name) {
    return w.fieldPos(name);
}

std::string textAt(const table::WorkArea& w, int p) {
    // Position 0 reads as empty text, and so does a value that is not text; callers need no check
    // of their own.
    if (p == 0) return {};
    const base::Value v = w.fieldGet(p);
    return v.isText() ? v.text() : std::string();
}

double numberAt(const table::WorkArea& w, int p) {
    if (p == 0) return 0;
    const base::Value v = w.fieldGet(p);
    return v.isNumber() ? v.number() : 0;
}

} // namespace

// Field positions are looked up once here, so reading a record needs no search by name. The reader
// has no position of its own: read and article take whichever record the work area stands on.
MovementReader::MovementReader(table::WorkArea& w)
    : w_(w), year_(pos(w, "ANNOMAG")), num_(pos(w, "NUM_MAG")), date_(pos(w, "DAT_MAG")), bol_(pos(w, "NUM_BOL")),
      tipo_(pos(w, "TIPO")), codice_(pos(w, "CODICE")), art_(pos(w, "COD_ART")), causale_(pos(w, "CAUSALE")),
      qty_(pos(w, "QUANTIT")), price_(pos(w, "PREZZO")), nmag_(pos(w, "NMAG")), ven_(pos(w, "COD_VEN")),
      docf_(pos(w, "NUMDOCF")), stag_(pos(w, "STAG")), barcode_(pos(w, "BARCODE")) {}

Movement MovementReader::read() const {
    Movement m;
    m.annomag = textAt(w_, year_);
    m.num_mag = textAt(w_, num_);
    m.num_bol = textAt(w_, bol_);
    m.tipo = textAt(w_, tipo_);
    m.codice = textAt(w_, codice_);
    m.cod_art = textAt(w_, art_);
    m.causale = textAt(w_, causale_);
    m.nmag = textAt(w_, nmag_);
    m.cod_ven = textAt(w_, ven_);
    m.numdocf = textAt(w_, docf_);
    m.stag = textAt(w_, stag_);
    m.barcode = textAt(w_, barcode_);
    if (date_) {
        // A value that is not a date leaves dat_mag as Movement initialises it.
        const base::Value d = w_.fieldGet(date_);
        if (d.isDate()) m.dat_mag = d.date();
    }
    m.quantit = numberAt(w_, qty_);
    m.prezzo = numberAt(w_, price_);
    return m;
}

// raw counts fields from 0 while fieldPos counts from 1, hence the minus 1. The text is copied, so
// a caller can keep it as the group key while the table moves on.
std::string MovementReader::article() const { return std::string(w_.record().raw(art_ - 1)); }

// Remembers the last code asked for, so a print that runs in article order seeks once per article
// and not once per movement. The reference returned is to the one stored record: the next call
// with another code overwrites it.
const ArticleInfo& ArticleLookup::get(const std::string& code) {
    if (last_ && *last_ == code) return info_;
    // Stored before the seek, so a code that is not in Q_ARTICO is remembered as well and its
    // later movements do not seek again. In that case found stays unset and the texts stay empty.
    last_ = code;
    info_ = {};
    table::WorkArea* a = table::area("Q_ARTICO");
    if (!a) return info_;
    a->setOrder(1);
    if (!a->seek(base::Value(code), false)) return info_;
    info_.found = true;
    info_.cod_art = textAt(*a, pos(*a, "COD_ART"));
    info_.descriz = textAt(*a, pos(*a, "DESCRIZ"));
    info_.descri2 = textAt(*a, pos(*a, "DESCRI2"));
    info_.unimis = textAt(*a, pos(*a, "UNIMIS"));
    info_.categor = textAt(*a, pos(*a, "CATEGOR"));
    info_.codice = textAt(*a, pos(*a, "CODICE"));
    info_.cod_iva = textAt(*a, pos(*a, "COD_IVA"));
    info_.costo = numberAt(*a, pos(*a, "COSTO"));
    info_.prezzo = numberAt(*a, pos(*a, "PREZZO"));
    return info_;
}

// Both dates start at today. The year range comes from the table: if the first movement by number
// is 2019/000012 and the last is of 2021, the filter starts at "2019" and "000012" and its upper
// year is "2021"; num_mag2 keeps its initial value. With an empty table the eof tests leave all of
// these as initialised.
MovementFilter MovementFilter::defaults() {
    MovementFilter f;
    f.datada = f.dataa = sysData();
    if (ui::GSelect("Q_MOVMAG")) {
        table::WorkArea& w = *table::current();
        w.setOrder(kMovByNumber);
        const int y = pos(w, "ANNOMAG"), n = pos(w, "NUM_MAG");
        w.goBottom();
        if (!w.eof()) f.annomag2 = base::Padr(textAt(w, y), 4);
        w.goTop();
        if (!w.eof()) {
            f.annomag1 = base::Padr(textAt(w, y), 4);
            f.num_mag1 = base::Padr(textAt(w, n), 6);
        }
    }
    return f;
}

bool MovementFilter::passesCommon(const Movement& m) const {
    const std::string k = m.key();
    // Year and number are compared as one text, so the range runs on across years: from
    // 2020/000500 to 2021/000010, movement 2020/000700 passes although 000700 is above 000010.
    // This needs both parts at full width. All bounds are inclusive. The seller, category and
    // party fields of the filter are not tested here; a print that offers them must test them
    // itself.
    if (annomag2 + num_mag2 < k) return false;
    if (annomag1 + num_mag1 > k) return false;
    if (m.dat_mag < datada || dataa < m.dat_mag) return false;
    if (m.cod_art < cod_art1 || m.cod_art > cod_art2) return false;
    if (m.nmag < nmag1 || m.nmag > nmag2) return false;
    return true;
}

// The names must match those used by the form fields and by filterFromVariables. The scope belongs
// to the caller, which keeps it alive for as long as the form and the print use the variables.
void declareFilter(macro::PrivateScope& scope, const MovementFilter& f) {
    scope.declare("annomag1", f.annomag1);
    scope.declare("num_mag1", f.num_mag1);
    scope.declare("annomag2", f.annomag2);
    scope.declare("num_mag2", f.num_mag2);
    scope.declare("datada", f.datada);
    scope.declare("dataa", f.dataa);
    scope.declare("cod_ven1", f.cod_ven1);
    scope.declare("cod_ven2", f.cod_ven2);
    scope.declare("categor", f.categor);
    scope.declare("cod_art1", f.cod_art1);
    scope.declare("cod_art2", f.cod_art2);
    scope.declare("tipo1", f.tipo1);
    scope.declare("codice1", f.codice1);
    scope.declare("tipo2", f.tipo2);
    scope.declare("codice2", f.codice2);
    scope.declare("nmag1", f.nmag1);
    scope.declare("nmag2", f.nmag2);
}

namespace {

std::string textVar(const char* name, int width) {
    const base::Value* v = macro::findVariable(name);
    // A missing or non-text variable gives blanks, and what was typed is brought to the field's
    // width, so later comparisons work on texts of equal length.
    return base::Padr(v && v->isText() ? v->text() : std::string(), width);
}
base::Date dateVar(const char* name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isDate() ? v->date() : base::Date();
}

// A description label ends a cell before the next field of its row (the
// pieces of the requirements form stand right of the article's label).
void fitBeforeNext(window::StaticText& label, const std::vector<FormField>& fields, std::size_t i) {
    const window::Form* form = ui::currentForm();
    // There is nothing to fit when the field is the last one, the next stands on another row, or
    // the next is placed after this one and so has no fixed column.
    if (!form || i + 1 >= fields.size() || fields[i + 1].row != fields[i].row || fields[i + 1].afterPrevious) return;
    const FormField& next = fields[i + 1];
    // A label ends at labelEnd, so it starts its own length before: "Numero Mov." has 11
    // characters and, ending at 48, starts at 37. Without a label the field itself comes first, at
    // labelEnd plus gap. The cast keeps the subtraction signed.
    const double start = next.labelEnd > 0 ? next.labelEnd - static_cast<int>(next.label.size()) : next.labelEnd + next.gap;
    ui::endLabelBefore(label, start * form->cellWidth());
}

} // namespace

void refuseNotPositive() { ui::Msg("Quantita'", "La quantita' deve essere maggiore di zero.", "K", "X"); }

bool warehouseValid(get::Get& g) {
    const base::Value v = g.varGet();
    // "00" is accepted without a lookup only while no warehouses are loaded; the flags are loaded
    // only when "00" was entered. Any other value must pass PostMatch.
    if (v.isText() && v.text() == "00" && WarehouseFlags::load().empty()) return true;
    return ui::PostMatch(nullptr, true, false);
}

MovementFilter filterFromVariables() {
    MovementFilter f;
    f.annomag1 = textVar("annomag1", 4);
    f.num_mag1 = textVar("num_mag1", 6);
    f.annomag2 = textVar("annomag2", 4);
    f.num_mag2 = textVar("num_mag2", 6);
    f.datada = dateVar("datada");
    f.dataa = dateVar("dataa");
    f.cod_ven1 = textVar("cod_ven1", 2);
    f.cod_ven2 = textVar("cod_ven2", 2);
    f.categor = textVar("categor", 3);
    f.cod_art1 = textVar("cod_art1", 20);
    f.cod_art2 = textVar("cod_art2", 20);
    f.tipo1 = textVar("tipo1", 1);
    f.codice1 = textVar("codice1", 8);
    f.tipo2 = textVar("tipo2", 1);
    f.codice2 = textVar("codice2", 8);
    f.nmag1 = textVar("nmag1", 2);
    f.nmag2 = textVar("nmag2", 2);
    return f;
}

std::vector<FormField> rangeFields() {
    return {
        {1, 16, "Da Anno", "annomag1", "9999", "..."},
        {1, 48, "Numero Mov.", "num_mag1", "@K 999999", "", FormField::Fill},
        {3, 16, "a  Anno", "annomag2", "9999", "..."},
        {3, 48, "Numero Mov.", "num_mag2", "@K 999999", "", FormField::Fill},
        {5, 16, "Data da", "datada", "", "date"},
        {5, 48, "a", "dataa", "", "date"},
    };
}

// Takes two form rows, `row` and `row` + 2. pr58 passes 7 to continue below rangeFields, whose
// last row is 5.
std::vector<FormField> articleAndWarehouseFields(int row) {
    return {
        {row, 16, "Articolo da", "cod_art1", "@K!", "..."},
        {row, 48, "a", "cod_art2", "@K!", "..."},
        {row + 2, 16, "Dal magazzino", "nmag1", "@K!", "..."},
        {row + 2, 48, "a", "nmag2", "@K!", "..."},
    };
}

// Shows the form again after each print or refused printer choice; the entries survive because
// they live in the variables. Key 27 leaves, 65570 goes on to the printer, and other keys just
// bring the form back.
void formLoop(const std::vector<FormField>& fields, const std::vector<std::string>& buttons,
              const std::function<void()>& print, bool bindArticleFinder) {
    while (true) {
        const int key = readForm(fields, buttons, bindArticleFinder);
        if (key == 27) break;
        if (key == 65570 && choosePrinter()) print();
    }
    ui::GForm();
}

void movementLineStart(TextReport& out, const Movement& m, const std::string& descriz, bool withDocument) {
    out.line(m.annomag);
    out.same(m.num_mag);
    out.same(dateText(m.dat_mag));
    if (withDocument) out.same(m.num_bol);
    out.same(m.cod_art);
    // Padded or cut to 34 characters, so the causale and the figures start at the same column on
    // each line.
    out.same(base::Padr(descriz, 34));
    out.same(m.causale);
}

// Continues the line that movementLineStart began, so it must follow it directly. Unloads carry a
// negative quantity and so a negative value: -3 at 2.5 prints -7.50.
void valuedQuantity(TextReport& out, const Movement& m) {
    out.same(pic(m.quantit, "@E 99999999.999"));
    out.same(pic(m.prezzo, "@E 99999999.9999"));
    out.same(pic(m.quantit * m.prezzo, "@E 99999999999.99"));
}

void closingTotal(TextReport& out, const std::string& label, const std::string& figure, int cols) {
    out.line(std::string(120, '='));
    out.line(label);
    out.same(figure, cols);
}

// Q_MOVMAG is selected last because the code below takes the current area to be it. The scan is
// placed at its start here and not in run, so one object serves one pass.
ArticleScan::ArticleScan() : ok_(ui::GSelect("Q_ARTICO") && ui::GSelect("Q_MOVMAG")) {
    if (!ok_) return;
    table::WorkArea& w = *table::current();
    w.setOrder(kMovByArticle);
    w.goTop();
}

void ArticleScan::run(const MovementFilter& f, const std::function<bool(const Movement&)>& movement,
                      const std::function<void(const std::string&)>& groupEnd) {
    if (!ok_) return;
    table::WorkArea& w = *table::area("Q_MOVMAG");
    const MovementReader reader(w);
    bool stop = false;
    while (!w.eof() && !stop) {
        const std::string art = reader.article();
        for (; !w.eof() && reader.article() == art; w.skip(1)) {
            const Movement m = reader.read();
            // Esc is looked for only after a movement that passed the filter and for which the
            // callback returned true.
            if (!f.passesCommon(m) || !movement(m)) continue;
            if (escPending()) {
                stop = true;
                // The break jumps over the loop's own skip, so the movement just handled is
                // stepped past by hand.
                w.skip(1);
                break;
            }
        }
        // Called for each article met, also when none of its movements passed the filter and when
        // Esc cut the group short; the callback must cope with an empty or partial group.
        groupEnd(art);
    }
}

int readForm(const std::vector<FormField>& fields, const std::vector<std::string>& buttons, bool bindArticleFinder,
             const std::function<void()>& paint) {
    ui::Puli("DN");
    if (paint) paint();
    get::GetList list;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FormField& f = fields[i];
        if (f.labelEnd > 0) ui::GSay(f.row, f.labelEnd, base::Value(f.label), {.justy = 1});
        // The description label is made once the field and its button stand.
        auto described = std::make_shared<window::StaticText*>(nullptr);
        // Builds the code to look up. A party is found by type plus code, and the type is read
        // from the variable of the field just before, so a Party field must directly follow its
        // type field. Type "C" with code "00000123" gives "C00000123".
        const auto key = [typeVar = i > 0 ? fields[i - 1].var : std::string(), kind = f.describe](const base::Value& v) {
            const std::string code = v.isText() ? v.text() : std::string();
            return base::Value(kind == FormField::Party ? textVar(typeVar.c_str(), 1) + code : code);
        };
        // A field gets one validation at most, and `check` goes before `describe`: a described
        // field that also has one of the checks below is not looked up when it is left.
        get::GetBlock valid;
        if (f.check == FormField::Fill) {
            valid = [](get::Get&) { return ui::riempi(); };
        } else if (f.check == FormField::PartyType) {
            valid = [](get::Get& g) {
                // Padding makes an emptied field a blank, which is accepted like C, F and P.
                const std::string v = base::Padr(g.buffer(), 1);
                return std::string(" CFP").find(v) != std::string::npos;
            };
        } else if (f.check == FormField::Warehouse) {
            valid = warehouseValid;
        } else if (f.check == FormField::Positive) {
            valid = [](get::Get& g) {
                const base::Value v = g.varGet();
                if (v.isNumber() && v.number() > 0) return true;
                refuseNotPositive();
                return false;
            };
        } else if (f.describe == FormField::Article) {
            // The lambda shares the pointer cell, not its present value: the label is still null
            // here and is filled in further down, before the form is read.
            valid = [described, key](get::Get& g) { return ui::Descriz_art(key(g.varGet()), *described); };
        } else if (f.describe == FormField::Party) {
            valid = [described, key](get::Get& g) { return ui::Descriz_cli(key(g.varGet()), *described); };
        }
        int col;
        if (f.afterPrevious && !list.empty()) {
            // Past the previous field and its picker button, when it has one
            // (the cursor stands after whichever comes last).
            const get::Get& prev = *list.back();
            const window::Form* form = ui::currentForm();
            // The further of the field's end and the cursor counts: a field at 17 of width 4 ends
            // at 21, but if its button left the cursor at 24, a gap of 1 gives column 25. A cursor
            // on another row says nothing about this one and counts as 0.
            col = std::max(prev.col() + prev.width(), form && form->cursorRow() == prev.row() ? form->cursorCol() : 0) +
                  f.gap;
        } else {
            col = f.labelEnd + f.gap;
        }
        get::addGet(list, f.row, col, get::varByName(f.var), "m->" + f.var, f.picture, valid);
        if (f.kind == "list") {
            // A list without items of its own offers S and N. The lambda copies the items because
            // this vector ends with the block.
            const std::vector<std::string> items = f.items.empty() ? std::vector<std::string>{"S", "N"} : f.items;
            ui::GetSet(f.kind, list, [items](get::Get&) { return ui::CmdList(items); });
        } else if (!f.kind.empty()) {
            ui::GetSet(f.kind, list);
        }
        // Looks up the value already in the variable, so the description shows as soon as the form
        // opens and not only after an edit.
        if (f.describe == FormField::Article) *described = ui::Descriz_art(key(list.back()->varGet()));
        if (f.describe == FormField::Party) *described = ui::Descriz_cli(key(list.back()->varGet()));
        if (*described) fitBeforeNext(**described, fields, i);
    }
    for (const std::string& b : buttons) ui::PBUTT(b);
    ui::Getframe(list);
    // The F4 binding lasts until this function returns, so the key regains its former meaning
    // outside the form.
    std::optional<event::ScopedBinding> f4;
    if (bindArticleFinder)
        f4.emplace(event::K_F4, [](const base::Value&, const base::Value&, event::EventTarget*) {
            // Looked up at each key press, so the form also works when no FineArt2 is registered;
            // F4 then just returns false.
            return macro::findFunction("FineArt2") ? macro::callFunction("FineArt2") : base::Value(false);
        });
    const int key = ui::GRead(list);
    // Key 1048632 is reported as 27, so callers have a single value to test for leaving the form.
    return key == 1048632 ? 27 : key;
}

std::string firmName() {
    if (!ui::GSelect("Q_TABE01")) return {};
    table::WorkArea& t = *table::current();
    t.goTop();
    if (t.eof()) return {};
    const base::Value v = t.fieldGet("DES_DIT");
    return v.isText() ? base::Trim(v.text()) : std::string();
}

// NMAG + " (" + name + ")" of warehouse `code`, blank code and "()" when missing.
std::string warehouseCaption(const std::string& code) {
    std::string nmag = "  ", name;
    if (ui::GSelect("MAGAZZ")) {
        table::WorkArea& m = *table::current();
        m.setOrder(1);
        if (m.seek(base::Value(code), false)) {
            nmag = m.fieldGet("NMAG").text();
            name = base::Trim(m.fieldGet("DES_MAG").text());
        }
    }
    // Code "01" named "Sede" gives "01 (Sede)".
    return nmag + " (" + name + ")";
}

bool choosePrinter() {
    // The defaults are put before sel_prn so that they do not overwrite what is chosen there.
    // Giving up the choice returns false, and the caller then prints nothing.
    print::put("sys_model", "printer");
    print::put("sys_prn", "lpt1");
    if (!print::sel_prn(base::Val(print::userNumber()))) return false;
    return print::controlla();
}

TextReport::TextReport(std::vector<std::string> header, int pageBlanks, int margin, bool condensed)
    : header_(std::move(header)), pageBlanks_(pageBlanks), margin_(margin) {
    print::openPrintOutput();
    open_ = true;
    print::PgHd_Init();
    // The page line becomes the second header line, the place pageCheck later rewrites, so the
    // caller must pass at least one header line. It is built after PgHd_Init because it reads
    // prn_page.
    header_.insert(header_.begin() + 1, pageLine());
    base::Array lines;
    for (const std::string& s : header_) lines.emplace_back(s);
    // PageHead takes no arguments, so the header is published as a variable before the first call.
    scope_.declare("header_", base::Value(std::move(lines)));
    ui::StincON();
    if (condensed) print::Cond_ON();
    print::PageHead();
}

TextReport::~TextReport() {
    // Closes the output when a print ends without calling finish, for instance through an
    // exception.
    if (open_) finish();
}

std::string TextReport::pageLine() const {
    // The line is made before its page is begun, hence the plus 1: with prn_page at 0 it reads
    // pag.0001.
    return std::string(static_cast<std::size_t>(pageBlanks_), ' ') + "pag." +
           base::StrZero(print::num("prn_page") + 1, 4) + " Data " + dateText(sysData());
}

void TextReport::pageCheck() {
    if (print::num("prn_line") + margin_ + print::num("prn_bmar") <= print::num("prn_plen")) return;
    print::put("prn_line", 9999);
    const base::Value* h = macro::findVariable("header_");
    // The page number is renewed before PageHead prints the header; the other header lines stay as
    // they are.
    if (h && h->isArray() && h->array().size() > 1) h->array()[1] = pageLine();
    print::PageHead();
}

void TextReport::line(const std::string& s) { print::NextLine(1, s); }

void TextReport::same(const std::string& s, int cols) { print::SameLine(cols, s); }

void TextReport::finish(bool condOff) {
    if (!open_) return;
    // Cleared first, so a second call, or the destructor after an explicit finish, does nothing.
    open_ = false;
    if (condOff)
        print::Cond_OFF();
    else
        print::Norm_ON();
    // The last page is ejected while the output is still open.
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

// Takes keys off the queue until Esc is found or the queue is empty, so other keys typed during a
// print are discarded. Keys that came after Esc stay in the queue.
bool escPending() {
    // Only what already stands in the queue: the print never waits for input.
    while (event::QueueSize() > 0) {
        const int k = event::Inkey();
        if (k == 27) return true;
        if (k == 0) break;
    }
    return false;
}

} // namespace stock::report
