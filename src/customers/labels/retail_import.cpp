/*
 * Fills the retail job table NV_ETI_R from one customer order read over ODBC. nv_etich_import asks
 * for the order number, finds the document and reads its rows and quantities into memory;
 * summarizeOrder merges them into entries and fillJob writes these to the table. The size runs and
 * article linings are read at the first import and kept as nested arrays in the private variables
 * aTabTaglie and aTabFod, with lArrayIMP as their flag; etich_nv declares all three. Every query
 * comes before the table is emptied.
 */
#include "customers/labels/retail_import.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/transfer/connection.hpp"
#include "customers/labels/job_screen.hpp"
#include "customers/labels/retail_job.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "shell/gauge.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace labels {

using base::Value;

namespace {

constexpr const char* kTitle = "NV_ETICH_IMPORT";
constexpr const char* kJob = "NV_ETI_R";
constexpr double kMaxQuantity = 999; // the job row's QTA holds three digits


// The text promises an unchanged list, so this may be called only before fillJob has emptied the
// table.
void readFailed(const devices::OdbcSession& s) {
    ui::Msg(kTitle, "Lettura dal database AdHoc Rev. non riuscita:;" + s.error() + ";La lista non e' stata cambiata.",
            "K", "X");
}

// The size runs and the article linings of the season, read once per job
// form; false (the user told) when a query fails.
bool loadTables(devices::OdbcSession& s, const std::string& season, std::vector<SizeRun>& runs,
                std::vector<ArticleLining>& linings) {
    std::string columns = "NUCODNUM";
    // Gives NUNUME01 to NUNUME10: a number below 10 takes a leading zero, here and where the row
    // is read.
    for (int n = 1; n <= 10; ++n) columns += std::string(", NUNUME") + (n < 10 ? "0" : "") + std::to_string(n);
    bool ok = s.query("SELECT " + columns + " FROM ZUP01TCNUMERA", [&](const devices::OdbcRow& r) {
        // Padded to 3 because summarizeOrder compares it with the order's run code padded the same
        // way.
        SizeRun run{base::Padr(r.text("NUCODNUM"), 3), {}};
        for (int n = 1; n <= 10; ++n)
            run.size[static_cast<std::size_t>(n - 1)] =
                r.text(std::string("NUNUME") + (n < 10 ? "0" : "") + std::to_string(n));
        runs.push_back(std::move(run));
        return true;
    });
    std::vector<std::string> codes;
    // The known lining codes, padded to 15 like the ERP's codes they are compared with below. If
    // no array comes back the list stays empty and no article gets a lining.
    const Value all = ui::ArrLoad("NV_ETI_F", Value(std::string("COD")));
    if (all.isArray())
        for (const Value& v : all.array()) codes.push_back(base::Padr(v.isText() ? v.text() : std::string(), 15));
    // The sheets are collected first, so that the query for each sheet does not start inside the
    // callback of this one.
    std::vector<std::pair<std::string, std::string>> sheets;
    ok = ok && s.query("SELECT STSERIAL, STCODART FROM ZUP01TCSCHMAS WHERE STSTAGIO = ?", {season},
                       [&](const devices::OdbcRow& r) {
                           sheets.emplace_back(r.text("STSERIAL"), r.text("STCODART"));
                           return true;
                       });
    // One query per sheet; `ok` in the condition ends the loop at the first that fails.
    for (std::size_t i = 0; ok && i < sheets.size(); ++i)
        ok = s.query("SELECT STARTICO FROM ZUP01TCSCHTEC WHERE STSERIAL = ?", {sheets[i].first},
                     [&](const devices::OdbcRow& r) {
                         const std::string code = base::Padr(r.text("STARTICO"), 15);
                         // A component that is not a lining code is passed over. The first that is
                         // one becomes the lining of the sheet's article and ends the reading, so
                         // a sheet adds at most one entry.
                         if (std::find(codes.begin(), codes.end(), code) == codes.end()) return true;
                         linings.push_back({sheets[i].second, code});
                         return false;
                     });
    if (!ok) readFailed(s);
    return ok;
}

// A macro variable holds a Value, not a struct, so a run becomes an array of 11 texts: the code,
// then the ten sizes. runsOf reads them back by these positions.
Value runsValue(const std::vector<SizeRun>& runs) {
    base::Array out;
    for (const SizeRun& r : runs) {
        base::Array e{Value(r.code)};
        for (const std::string& s : r.size) e.push_back(Value(s));
        out.push_back(Value(std::move(e)));
    }
    return Value(std::move(out));
}
std::vector<SizeRun> runsOf(const Value& v) {
    std::vector<SizeRun> out;
    if (!v.isArray()) return out;
    for (const Value& e : v.array()) {
        // The code and ten sizes make 11 elements; a shorter entry is dropped, not read past its
        // end.
        if (!e.isArray() || e.array().size() < 11) continue;
        SizeRun r{e.array()[0].text(), {}};
        for (std::size_t n = 0; n < 10; ++n) r.size[n] = e.array()[n + 1].text();
        out.push_back(std::move(r));
    }
    return out;
}
Value liningsValue(const std::vector<ArticleLining>& l) {
    base::Array out;
    for (const ArticleLining& a : l) out.push_back(Value(base::Array{Value(a.article), Value(a.lining)}));
    return Value(std::move(out));
}
// Anything but an array, such as the empty Value etich_nv starts with, gives an empty list; a pair
// lacking its second element is left out.
std::vector<ArticleLining> liningsOf(const Value& v) {
    std::vector<ArticleLining> out;
    if (!v.isArray()) return out;
    for (const Value& e : v.array())
        if (e.isArray() && e.array().size() >= 2) out.push_back({e.array()[0].text(), e.array()[1].text()});
    return out;
}

// The order's rows and quantities, read whole; false (the user told) when a
// query fails.
bool readOrder(devices::OdbcSession& s, const std::string& serial, std::vector<OrderRow>& rows,
               std::vector<SizeQuantities>& quantities) {
    // Only document rows of type "R" are asked for, so the other types never reach the job.
    bool ok = s.query("SELECT CPROWNUM, MVCODART FROM ZUP01DOC_DETT WHERE MVSERIAL = ? AND MVTIPRIG = ?",
                      {serial, "R"}, [&](const devices::OdbcRow& r) {
                          // The row number goes through erpNumber here and for the quantities
                          // below, so "3" and "3.0" are the same row when summarizeOrder compares
                          // them.
                          const std::optional<std::string> n = r.get("CPROWNUM");
                          rows.push_back({erpNumber(n ? &*n : nullptr), r.text("MVCODART")});
                          return true;
                      });
    ok = ok && s.query("SELECT * FROM ZUP01TCDOCTAG WHERE QTSERIAL = ?", {serial}, [&](const devices::OdbcRow& r) {
        SizeQuantities q;
        const std::optional<std::string> n = r.get("QTROWNUM");
        q.row = erpNumber(n ? &*n : nullptr);
        q.run = r.text("QTCODNUM");
        for (int k = 1; k <= 10; ++k) {
            // A position without a value becomes 0, which summarizeOrder skips.
            const std::optional<std::string> v = r.get(std::string("QTQTAT") + (k < 10 ? "0" : "") + std::to_string(k));
            q.quantity[static_cast<std::size_t>(k - 1)] = erpNumber(v ? &*v : nullptr);
        }
        quantities.push_back(std::move(q));
        return true;
    });
    if (!ok) readFailed(s);
    return ok;
}

// The job list replaced by the entries of the order. Quantities past the
// three digits of a row are held at 999 and listed.
void fillJob(const OrderSummary& order, double percent) {
    ui::GSelect(kJob);
    table::WorkArea& job = *table::current();
    // From here the old list is gone, which is why the order must have been read completely
    // before.
    job.zap();
    std::vector<std::string> held;
    for (const ImportEntry& e : order.entries) {
        // The raise applies once to the sum of an entry, not to each order row: 5 + 3 labels at 10
        // % give 8 + 1 + 0 = 9, while raising 5 and 3 apart would give 6 + 4 = 10.
        double qta = raisedQuantity(e.quantity, percent);
        if (qta > kMaxQuantity) {
            // Noted with the raised figure, before it is cut to 999.
            held.push_back(e.key.substr(0, 11) + " Tg." + e.key.substr(14) + ": " + base::Alltrim(base::Str(qta)));
            qta = kMaxQuantity;
        }
        // A failed append ends the filling; the rows written so far stay in the list.
        if (!job.appendBlank()) break;
        // The cuts at 0, 7, 11 and 14 follow the widths with which summarizeOrder builds the key;
        // a change of width must be made in both places.
        job.fieldPut("MOD", Value(e.key.substr(0, 7)));
        job.fieldPut("ETINV_C", Value(e.key.substr(7, 4)));
        job.fieldPut("COD_NUM", Value(e.key.substr(11, 3)));
        job.fieldPut("TAG", Value(e.key.substr(14, 4)));
        job.fieldPut("ETINV_F", Value(e.lining));
        job.fieldPut("QTA", Value(qta));
        job.commit();
    }
    // The last row appended stays locked, and the list's keys do nothing on
    // a table with a lock held: it is let go.
    job.unlock();
    // Called without a text, this closes the gauge the import opened, before the notes are shown.
    shell::Gauge2();
    std::string notes;
    if (!order.unknownRuns.empty()) {
        notes += "Righe con scala taglie sconosciuta (non importate):";
        for (const std::string& r : order.unknownRuns) notes += ";" + r;
    }
    if (!held.empty()) {
        notes += std::string(notes.empty() ? "" : ";;") + "Quantita' oltre 999, importate come 999:";
        for (const std::string& r : held) notes += ";" + r;
    }
    if (!notes.empty()) ui::Msg(kTitle, notes, "K", "!");
}

} // namespace

// Takes the last two characters as the year: "W24" gives "A24", and a season with any other first
// letter, such as "P24", gives "S24". A text shorter than two characters is used whole.
std::string adhocSeasonCode(const std::string& stag) {
    const std::string year = stag.size() >= 2 ? stag.substr(stag.size() - 2) : stag;
    return (stag.starts_with("W") ? "A" : "S") + year;
}

// For 30 labels at 10 % the result is 30 + 1 + 3 = 34; for 12 at 5 % it is 12 + 1 + 0 = 13, so any
// percentage above 0 adds at least one label. Only a percentage of exactly 0 leaves the quantity
// alone.
int raisedQuantity(double quantity, double percent) {
    if (percent == 0) return static_cast<int>(quantity);
    return static_cast<int>(quantity + 1 + std::floor(quantity * percent / 100));
}

// Checks the whole text before converting it, so that a text with a numeric beginning is not taken
// for a number: "12.50" gives 12.5, while "12A", "1.2.3" and "1e5" give 0.
double erpNumber(const std::string* t) {
    if (!t) return 0;
    const std::string s = base::Alltrim(*t);
    std::size_t i = s.starts_with("-") || s.starts_with("+") ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') digits = true;
        else if (s[i] == '.' && !point) point = true;
        else return 0;
    }
    // A sign or a point alone passes the loop but has no digit, and counts as 0.
    return digits ? base::Val(s) : 0;
}

// Works on its arguments only, without database or screen. An order row without a quantities row
// is left out silently; one whose size run is unknown is reported, but only if it has a quantity
// above 0.
OrderSummary summarizeOrder(const std::vector<OrderRow>& rows, const std::vector<SizeQuantities>& quantities,
                            const std::vector<SizeRun>& runs, const std::vector<ArticleLining>& linings) {
    OrderSummary out;
    for (const OrderRow& r : rows) {
        const auto q = std::find_if(quantities.begin(), quantities.end(),
                                    [&](const SizeQuantities& s) { return s.row == r.row; });
        if (q == quantities.end()) continue;
        const std::string code = base::Padr(q->run, 3);
        const auto run = std::find_if(runs.begin(), runs.end(), [&](const SizeRun& s) { return s.code == code; });
        // The row's article may be shorter than the sheet's, so a common beginning is enough and
        // the order of `linings` decides between several matches.
        const auto lining = std::find_if(linings.begin(), linings.end(),
                                         [&](const ArticleLining& l) { return l.article.starts_with(r.article); });
        bool unknown = false;
        for (std::size_t n = 0; n < 10; ++n) {
            if (q->quantity[n] <= 0) continue;
            if (run == runs.end()) {
                unknown = true;
                continue;
            }
            // Fixed widths 11 + 3 + 4: article "AB123450010", run "IT" and size "42" give
            // "AB123450010IT 42  ", which fillJob cuts into model "AB12345", composition "0010",
            // run "IT " and size "42  ".
            const std::string key = base::Padr(r.article, 11).substr(0, 11) + code + base::Padr(run->size[n], 4);
            const auto e = std::find_if(out.entries.begin(), out.entries.end(),
                                        [&](const ImportEntry& x) { return x.key == key; });
            // A key met again only adds its quantity; the lining stays that of the row which first
            // made the entry.
            if (e != out.entries.end()) e->quantity += q->quantity[n];
            else out.entries.push_back({key, lining == linings.end() ? std::string() : lining->lining, q->quantity[n]});
        }
        // One note per order row, however many of its positions hold a quantity.
        if (unknown)
            out.unknownRuns.push_back("Riga n. " + base::Alltrim(base::Str(r.row)) + " (" + base::Trim(code) + ")");
    }
    // The keys compare as text, so within one article and run size "10" comes before size "8".
    std::stable_sort(out.entries.begin(), out.entries.end(),
                     [](const ImportEntry& a, const ImportEntry& b) { return a.key < b.key; });
    return out;
}

// Returns false only when the database cannot be opened or the tables cannot be read; leaving the
// form with Esc returns true and keeps the list.
bool nv_etich_import() {
    macro::RunningProgram program("nv_etich_import");
    const std::string season = adhocSeasonCode(kesmo::currentSeason());
    devices::OdbcSession session;
    if (!kesmo::transfer::openAdhoc(session)) {
        ui::Msg("Errore", "Database AdHoc Rev. non raggiungibile.", "K", "X");
        return false;
    }
    const Value* loaded = macro::findVariable("lArrayIMP");
    if (!loaded || !loaded->isLogical() || !loaded->logical()) {
        std::vector<SizeRun> runs;
        std::vector<ArticleLining> linings;
        ui::ElincON();
        const bool ok = loadTables(session, season, runs, linings);
        ui::Elincoff();
        if (!ok) return false;
        // Set only after both tables were read, so a failed load is tried again at the next
        // import.
        macro::assignVariable("lArrayIMP", Value(true));
        macro::assignVariable("aTabTaglie", runsValue(runs));
        macro::assignVariable("aTabFod", liningsValue(linings));
    }
    // The percentage is taken here, before the form, and this value is the one passed to fillJob.
    const double percent = jobNumber("nAddImp");
    ui::GSelect(kJob);
    Value stagione(season), number(0.0), raise(percent);
    ui::GForm(std::string_view(kesmo::currentSeason() + " - Importazione Etichette"), 10, 40, std::string_view("C"));
    ui::Puli("RT");
    get::GetList list;
    ui::labelTo(2, 16, "Stagione adHoc");
    get::addGetAtCursor(list, get::varOf(stagione), "NVRstag");
    ui::GetSet("false", list, {}, false);
    ui::labelTo(4, 16, "Numero ordine");
    get::addGetAtCursor(list, get::varOf(number), "nNumDoc", "@k 99999");
    ui::labelTo(6, 16, "% etich. agg.");
    get::addGetAtCursor(list, get::varOf(raise), "nAddImp", "@K");
    ui::GetSet("false", list, {}, false);
    ui::PBUTT("OK");
    ui::PBUTT("EXIT");
    for (;;) {
        // Each `continue` below returns to this read, with the form still open for another number;
        // only Esc or a completed import leaves the loop.
        const int key = ui::GRead(list);
        if (key == event::K_ESC) break;
        // The number is bound as plain digits without blanks or decimals, 123 as "123", and the
        // statement casts it to an integer.
        const std::string typed = base::Alltrim(base::Str(number.isNumber() ? number.number() : 0, 12, 0));
        std::string serial;
        bool found = false;
        const bool ok = session.query(
            "SELECT MVSERIAL FROM ZUP01DOC_MAST WHERE MVTIPDOC = ? AND MVSTAGIO = ? AND MVNUMDOC = CAST(? AS INTEGER)",
            {"OR", season, typed}, [&](const devices::OdbcRow& r) {
                // The first document that matches is the one imported.
                serial = r.text("MVSERIAL");
                found = true;
                return false;
            });
        if (!ok) {
            readFailed(session);
            continue;
        }
        if (!found) {
            ui::Msg(kTitle, "Documento non presente", "K", "!");
            continue;
        }
        if (ui::Msg(kTitle, "Confermi l'importazione?", "KA", "?", 2) != "K") continue;
        std::vector<OrderRow> rows;
        std::vector<SizeQuantities> quantities;
        if (!readOrder(session, serial, rows, quantities)) continue;
        shell::GaugeGuard gauge("importazione Righe ordine");  // fillJob closes it
        for (const OrderRow& r : rows) shell::Gauge2("Riga n. " + base::Str(r.row, 8, 0));
        // Taken from the variables also when the tables were loaded just now, so the first and
        // later imports run the same way.
        const OrderSummary order = summarizeOrder(rows, quantities, runsOf(macro::variable("aTabTaglie")),
                                                  liningsOf(macro::variable("aTabFod")));
        shell::Gauge2("Sorting...");
        shell::Gauge2("Popolamento Righe");
        fillJob(order, percent);
        break;
    }
    // Reached after Esc as well as after an import: the form is closed, then the list is put on
    // its first row, counted again and redrawn.
    ui::GForm();
    session.disconnect();
    ui::GSelect(kJob);
    table::current()->goTop();
    nv_etich_r_calc();
    refreshJobBrowse();
    return true;
}

} // namespace labels
