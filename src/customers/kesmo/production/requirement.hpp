#pragma once
// The season component requirement: what the season's customer orders need of
// every haberdashery component, set against the loads of the haberdashery
// warehouse "02", the supplier orders and the garments given back by releases
// without a disposition, with the list of every inconsistency met on the way.
//
// A calculation fills one Requirement, which belongs to the run of the screen
// that asked for it (one workstation, one user): nothing of it is kept in a
// shared file, so two users calculating at once never see each other's rows.
// The only shared write is the component articles of Q_ARTICO, made under the
// file lock of that table.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kesmo::production {

// One row of the requirement table. A data, partial or total row has its
// six quantities (requirement, give-back, stock loads, ordered, still to
// receive, other movements); a separator row has only its rule (20 "-" or
// 20 "=") and a key padded to 24.
struct ReqRow {
    std::string key;
    std::array<double, 6> q{};
    std::string rule;
    bool separator() const { return !rule.empty(); }
    bool total() const { return !separator() && key.size() >= 6 && key.compare(key.size() - 6, 6, "TOTALE") == 0; }
};

// aComponenti: one data row per key while a calculation adds rows.
class ComponentTable {
public:
    // fabb_comp_update: adds the quantities of `row` to the row of the same
    // key, or appends `row` when there is none.
    void fabb_comp_update(const ReqRow& row);
    std::vector<ReqRow>& rows() { return rows_; }
    const std::vector<ReqRow>& rows() const { return rows_; }
    // Sorts by key; the index is rebuilt so that updates may go on.
    void sort();
    // Keeps the rows for which `keep` is true, in their order.
    void keepIf(const std::function<bool(const ReqRow&)>& keep);

private:
    void reindex();
    std::vector<ReqRow> rows_;
    std::unordered_map<std::string, std::size_t> index_;
};

// One row of the error list: the text (two-digit code, a blank, the details)
// and what its count adds up.
struct ErrRow {
    std::string text;
    double count = 0;
};

// aErrori: one row per distinct text.
class ErrorTable {
public:
    // fabb_err_update: adds `numero` to the row of text `xErrore`, or appends it.
    void fabb_err_update(const std::string& xErrore, double numero);
    std::vector<ErrRow>& rows() { return rows_; }
    const std::vector<ErrRow>& rows() const { return rows_; }
    void sort();

private:
    std::vector<ErrRow> rows_;
    std::unordered_map<std::string, std::size_t> index_;
};

// One component of a garment article: kind 'N' (the same for every size),
// 'T' (per size) or 'E' (an error of the list, `error` its text without the
// trailing blank and customer), the 20-character key (category, component,
// colour) and the quantity per garment.
struct ArticleComponent {
    char kind = 'N';
    std::string key;
    double qta = 0;
    std::string error;
};

// aArticoli: what each garment article met in the orders needs, resolved once.
struct ArticleEntry {
    bool model = false;    // the model is in KS_MOD
    bool colours = false;  // the fabric and colour are in KS_TAB_C
    std::vector<ArticleComponent> components;
};

// The totals choices of aSceltaTot, 17 characters each.
enum class Totals { ErrorsOnly = 1, Standard = 2, Totals = 3, TotalsAndPartials = 4 };
const std::vector<std::string>& totalsChoices();
// The choice whose text is `text` (compared whole), Standard when none is.
Totals totalsChoice(const std::string& text);

// aErrTab: the titles of the seven error groups, 29 characters each.
const std::vector<std::string>& errorTitles();
// aErrHead: the three column headings of error group n (1..7); three empty
// texts outside.
const std::array<std::string, 3>& errorHeads(int n);

// What one calculation is asked.
struct Options {
    Totals totals = Totals::ErrorsOnly;
    bool onlyRequired = false;  // xSoloOrd ticked: rows without requirement go
};

// What a calculation asks of the screen that runs it. Each may be empty.
struct Hooks {
    std::function<void(const std::string&)> progress;  // the progress line's text
    // A component of a model is missing: true when the user has had the
    // chance to insert it (Yes), false for No.
    std::function<bool(const std::string&)> askInsert;
};

// The tables one calculation fills: aComponenti, aErrori, aArticoli.
struct Requirement {
    ComponentTable components;
    ErrorTable errors;
    std::map<std::string, ArticleEntry> articles;
    bool errorsOnly = false;  // lSoloErrori of the last calculation
};

// Steps 1 to 7 for the current season (sys_stag) over the tables of the data
// folder, each opened shared when it is not open: the movements, the supplier
// orders, the customer orders, the releases without disposition, the article
// update, the rows without requirement removed when asked, the sort and the
// totals step. Replaces everything `r` held. A table that cannot be opened is
// read as empty.
void calculate(Requirement& r, const Options& o, const Hooks& h = {});

// fabb_impag: the partial, total and separator rows of `choice` inserted after
// the sorted data rows.
void fabb_impag(std::vector<ReqRow>& rows, Totals choice);

// fabb_art_update: the component article of each row (characters 5 to 24 of
// its key) created or refreshed in Q_ARTICO under its file lock. When the lock
// is given up the user is told "L'archivio Articoli NON e' stato aggiornato."
// and nothing is written. True.
bool fabb_art_update(const std::vector<ReqRow>& rows);

// The text of a count of the error list: the plain number, three decimals at
// most, as the list shows it and the error print prints it.
std::string countText(double n);

// The requirement list of page "~Fabbisogno", one line per row, each ending
// in CR LF.
std::string requirementList(const std::vector<ReqRow>& rows);
// The error list of page "~Errori": per group an empty line, its title
// centred, its headings and a rule, then its rows.
std::string errorList(const std::vector<ErrRow>& rows);

// The colour that the colour table gives fabric `tes` and colour `col` of the
// season for the category whose colour column is `column` ("C01".."C60"): ""
// when the pair is not in KS_TAB_C, the column names no colour field or the
// colour is blank. Used for the per-disposition requirement too.
std::string componentColour(const std::string& tes, const std::string& col, const std::string& column);

} // namespace kesmo::production
