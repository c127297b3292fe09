#pragma once
// What the warehouse prints share: the movement filter of their forms with its
// defaults, the filter form itself, the movements read as typed rows, and the
// text print frame (printer choice, heading with its page-number line, page
// check, closing calls).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/variables.hpp"

namespace get {
class Get;
}

namespace table {
class WorkArea;
}

namespace stock::report {

// dd/mm/yyyy, ten blanks for the empty date.
std::string dateText(base::Date d);
// A number through an "@E" picture.
std::string pic(double v, const char* picture);
// A number in a field's stored width and decimals.
std::string fixed(double v, int width, int decimals);

// One movement as the prints read it (texts in their stored widths).
struct Movement {
    std::string annomag, num_mag, num_bol, tipo, codice, cod_art, causale, nmag, cod_ven, numdocf, stag, barcode;
    base::Date dat_mag;
    double quantit = 0, prezzo = 0;
    std::string key() const { return annomag + num_mag; }
};
// Field positions of Q_MOVMAG, read once per run.
class MovementReader {
public:
    explicit MovementReader(table::WorkArea& w);
    Movement read() const;
    // The current movement's article code, without reading the rest.
    std::string article() const;

private:
    table::WorkArea& w_;
    int year_, num_, date_, bol_, tipo_, codice_, art_, causale_, qty_, price_, nmag_, ven_, docf_, stag_, barcode_;
};

// The article fields the prints show, from an exact seek of the code on tag 1
// of Q_ARTICO (all blank when missing). Repeated seeks of one code are answered
// from the last one.
struct ArticleInfo {
    bool found = false;
    std::string cod_art, descriz, descri2, unimis, categor, codice, cod_iva;
    double costo = 0, prezzo = 0;
};
class ArticleLookup {
public:
    const ArticleInfo& get(const std::string& code);

private:
    std::optional<std::string> last_;
    ArticleInfo info_;
};

// The filter variables of the movement forms.
struct MovementFilter {
    std::string annomag1 = "    ", num_mag1 = "      ", annomag2 = "    ", num_mag2 = "999999";
    base::Date datada, dataa;
    std::string cod_ven1 = "  ", cod_ven2 = "ZZ", categor = "   ";
    std::string cod_art1 = std::string(20, ' '), cod_art2 = std::string(20, 'Z');
    std::string tipo1 = " ", codice1 = std::string(8, ' '), tipo2 = "F", codice2 = std::string(8, 'Z');
    std::string nmag1 = "  ", nmag2 = "ZZ";

    // The movement range of the first and last movement of Q_MOVMK1 (blank
    // for an empty table); the dates on the working date.
    static MovementFilter defaults();
    // The five tests every valuation makes: number range, dates, articles,
    // warehouses.
    bool passesCommon(const Movement& m) const;
};

// The names of the filter variables (private variables of the running
// program) and the struct.
void declareFilter(macro::PrivateScope& scope, const MovementFilter& f);
MovementFilter filterFromVariables();

// One field of a filter form.
struct FormField {
    int row = 0;
    int labelEnd = 0;          // the label is right-aligned to end here; 0: no label
    std::string label;
    std::string var;           // the private variable
    std::string picture;
    std::string kind;          // "...", "date", "list", "check" or ""
    // Fill: the code padded with zeros on leaving; PartyType: " ", "C", "F"
    // or "P"; Positive: a number above 0, else refused with a message;
    // Warehouse: a warehouse on file (see warehouseValid).
    enum Check { None, Fill, PartyType, Positive, Warehouse } check = None;
    int gap = 1;               // columns between the label (or previous field) and the field
    bool afterPrevious = false;
    // A label 35 cells wide right of the field (past its picker button)
    // naming what the code is, "** Inesistente **" when it is on no file,
    // refreshed whenever the field is left; any value is accepted. Article:
    // the article's description; Party: the name of the party whose type
    // letter is the value of the field just before this one.
    enum Describe { NoDescription, Article, Party } describe = NoDescription;
    // The items of a "list" field; none: "S", "N".
    std::vector<std::string> items = {};
};
// Paints the form's labels, fields and buttons (buttons: "esci", "ok", "match"
// keywords in order) and reads it; returns the key that ended the read, the
// close box counting as Esc. With `bindArticleFinder`, F4 runs the article
// finder "FineArt2" (by name) while the form is read.
int readForm(const std::vector<FormField>& fields, const std::vector<std::string>& buttons, bool bindArticleFinder,
             const std::function<void()>& paint = {});

// The box of a Positive field given 0 or less.
void refuseNotPositive();

// The post-validation of a warehouse code that must be on file: a code of
// MAGAZZ is taken; any other opens the warehouse lookup list and the field is
// left only with a code picked there. While MAGAZZ holds no warehouse at all
// (a new folder) the main warehouse "00" is taken as well.
bool warehouseValid(get::Get& g);

// The fields of the movement range and dates, rows 1, 3 and 5.
std::vector<FormField> rangeFields();
// The article range on `row` and the warehouse range two rows below.
std::vector<FormField> articleAndWarehouseFields(int row);

// The loop of a filter form on the current form: reads it until Esc (or the
// close box); the confirm key runs `print` once the printer is chosen; any
// other key reads again. The form is closed at the end.
void formLoop(const std::vector<FormField>& fields, const std::vector<std::string>& buttons,
              const std::function<void()>& print, bool bindArticleFinder = false);

// DES_DIT of the company record without trailing blanks ("" when none).
std::string firmName();
// NMAG + " (" + trimmed DES_MAG + ")" of warehouse `code`; a code MAGAZZ
// lacks gives a blank code and "()".
std::string warehouseCaption(const std::string& code);

// sys_model "printer", sys_prn "lpt1", sel_prn and controlla: false when no
// print is to be made.
bool choosePrinter();

// A text print in progress: opening sends the heading of the first page,
// closing the last eject. `pageBlanks` is how many blanks stand before "pag."
// on line 2 of the heading; `margin` the page check's margin.
class TextReport {
public:
    TextReport(std::vector<std::string> header, int pageBlanks, int margin, bool condensed = true);
    ~TextReport();
    TextReport(const TextReport&) = delete;
    TextReport& operator=(const TextReport&) = delete;

    // When prn_line + margin + prn_bmar passes prn_plen: a new page whose
    // heading has the next page number.
    void pageCheck();
    // The blanks before "pag." on the headings of the pages still to come.
    void setPageBlanks(int n) { pageBlanks_ = n; }
    void line(const std::string& s);
    void same(const std::string& s, int cols = 1);
    // Normal type (or condensed off), eject, print off, output closed, viewer.
    void finish(bool condOff = false);

private:
    std::string pageLine() const;
    macro::PrivateScope scope_;
    std::vector<std::string> header_;
    int pageBlanks_, margin_;
    bool open_ = false;
};

// The start of a movement line: year, number, date, [document number,]
// article, description, causal.
void movementLineStart(TextReport& out, const Movement& m, const std::string& descriz, bool withDocument);
// The valuations' quantity, price and line value.
void valuedQuantity(TextReport& out, const Movement& m);
// The rule of 120 "=" and the closing line: `label`, then `figure` `cols`
// columns after it.
void closingTotal(TextReport& out, const std::string& label, const std::string& figure, int cols);

// The sums of one article group of a valuation: loads valued at a unit value
// of the valuation's own, and the unloads (0 and below) apart.
struct GroupSums {
    double valart = 0, qtaart = 0, qtaars = 0;
    void add(double quantit, double unitValue) {
        if (quantit > 0) {
            valart += unitValue * quantit;
            qtaart += quantit;
        } else {
            qtaars += quantit;
        }
    }
};

// The scan of the valuations: Q_ARTICO and Q_MOVMAG selected, the movements
// read in article order (tag 3) from the first, one article group after the
// other.
class ArticleScan {
public:
    ArticleScan();
    // Both tables are open.
    bool ok() const { return ok_; }
    // For each group: `movement` for each movement that passes the filter's
    // common tests (it returns whether it took the movement), then `groupEnd`
    // with the group's article code. An Esc pending after a movement taken
    // ends the scan once its group has ended.
    void run(const MovementFilter& f, const std::function<bool(const Movement&)>& movement,
             const std::function<void(const std::string&)>& groupEnd);
    ArticleLookup articles;

private:
    bool ok_ = false;
};

// A pending Esc, read without waiting (other keys are dropped).
bool escPending();

} // namespace stock::report
