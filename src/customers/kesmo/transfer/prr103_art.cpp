/*
 * Turns the season's local articles and orders into rows for the remote tables, in two exports
 * that share their row builder and their sending step. Both programs choose a company on a form,
 * gather all rows from the local tables, then connect and replace, so no session is open while the
 * rows are read. Values are placed by position: the builders and the column lists handed over with
 * them must keep the same order. Lookups move the record pointer of a shared work area, so a
 * record found lasts only until the next seek there.
 */
#include "customers/kesmo/transfer/prr103_art.hpp"

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/transfer/adhoc_form.hpp"
#include "customers/kesmo/transfer/connection.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::transfer {

using base::Value;

namespace {

RemoteValue text(const std::string& s) { return remoteText(s); }
const RemoteValue kEmpty = std::string();

// A field that is not text comes back empty, so dates and numbers must go through remoteField
// instead.
std::string fieldText(const table::WorkArea& w, const char* name) {
    if (w.eof()) return std::string();
    const Value v = w.fieldGet(name);
    return v.isText() ? v.text() : std::string();
}

// The area of `alias`, selected on `order` at its top; nullptr when it cannot
// be opened (the user has been told).
table::WorkArea* selectAt(const char* alias, int order) {
    if (!ui::GSelect(alias)) return nullptr;
    table::WorkArea* w = table::current();
    w->setOrder(order);
    w->goTop();
    return w;
}

bool seekExact(table::WorkArea& w, const std::string& key) { return w.seek(Value(key), false) && w.found(); }

// COD_ADHOC of the category `codicep`, blank without a transcoding record.
std::string categoryCode(table::WorkArea& ctrv, const std::string& codicep) {
    // The category is brought to 8 characters for the key. Both returns are 5 wide, so a category
    // without a record still fills its place.
    if (!seekExact(ctrv, base::Padr(codicep, 8))) return std::string(5, ' ');
    return base::Padr(fieldText(ctrv, "COD_ADHOC"), 5);
}

// The article row of both exports: the values that differ between them come
// from the caller, the others from the article.
struct ArticleRowValues {
    std::string codart, descri, dessup, codcol, codnum, codsta, codmar, unimis, grumer;
};

// Gives 36 values in the order of articleColumns(), the list both exports pass along with these
// rows; a value added or moved here needs the same change there. kEmpty holds the place of a blank
// column so that later values do not shift, and the weight goes out twice.
std::vector<RemoteValue> articleRow(const ArticleRowValues& v, const ArticleFacts& a) {
    return {text(v.codart),
            text(v.descri),
            text(v.dessup),
            text(v.codcol),
            text(v.codnum),
            text(v.codsta),
            text(v.codmar),
            text(v.unimis),
            kEmpty,
            text(a.codIva),
            text(a.catcon),
            kEmpty,
            text(v.grumer),
            text(adhocCategory(a.categor)),
            kEmpty,
            kEmpty,
            kEmpty,
            kEmpty,
            kEmpty,
            kEmpty,
            kEmpty,
            text("01"),
            text(a.nomencl),
            text("ING"),
            text(adhocTranslation(a.desl11, a.desl12)),
            text("TED"),
            text(adhocTranslation(a.desl21, a.desl22)),
            kEmpty,
            kEmpty,
            kEmpty,
            remoteNumber(1, 0),
            text("*"),
            kEmpty,
            remoteNumber(1, 0),
            remoteNumber(a.peso, 3),
            remoteNumber(a.peso, 3)};
}

// Connects `session`, replaces `tables` and tells the user of a failure;
// true when committed.
bool exportTables(devices::OdbcSession& session, const std::string& program, const std::vector<RemoteTable>& tables) {
    if (!openAdhoc(session)) {
        ui::Msg(program, std::string(kAdhocNoConnection) + ";" + exportFailed(session.error()), "K", "X");
        return false;
    }
    // An empty text means success; anything else is the reason to show.
    const std::string why = replaceRemoteRows(session, tables);
    if (!why.empty()) {
        ui::Msg(program, exportFailed(why), "K", "X");
        return false;
    }
    return true;
}

} // namespace

std::vector<RemoteValue> articleExportRow(const ArticleFacts& a, const std::string& stag) {
    const AdhocDescription d = articleDescription(a.descriz, a.descri2);
    ArticleRowValues v;
    // Model and fabric (7 + 4 characters) make the article code, fabric and colour (4 + 2) the
    // colour code: "ABCDEFG1234XY" gives "ABCDEFG1234" and "1234XY".
    v.codart = base::Left(a.code, 11);
    // A description of blanks only goes out as a single full stop.
    v.descri = base::Trim(d.text).empty() ? std::string(".") : d.text;
    v.dessup = d.extra;
    v.codcol = base::Substr(a.code, 8, 6);
    v.codnum = "NDD";
    v.codsta = articleSeasonCode(stag);
    v.codmar = "NV   ";
    v.unimis = "N";
    v.grumer = articleSeasonGroup(stag);
    return articleRow(v, a);
}

std::vector<std::vector<RemoteValue>> seasonArticleRows(const std::string& stag) {
    std::vector<std::vector<RemoteValue>> rows;
    table::WorkArea* ctrv = selectAt("KS_CTRV", 1);
    table::WorkArea* art = selectAt("Q_ARTICO", 1);
    if (!ctrv || !art) return rows;
    for (art->goTop(); !art->eof(); art->skip(1)) {
        const std::string season = fieldText(*art, "STAG");
        const std::string code = fieldText(*art, "COD_ART");
        // The trimmed length decides: a 13-character code padded to the field's width passes, an
        // 11-character one without a colour is left out.
        if (season != stag || base::Trim(code).size() != 13) continue;
        ui::GSay(0, 0, Value("ART: " + code));
        const std::string catcon = categoryCode(*ctrv, fieldText(*art, "CODICEP"));
        rows.push_back(articleExportRow(articleFacts(*art, code, catcon), season));
    }
    return rows;
}

// Walks the season's orders and, within each, its rows: a row of type A always gives a quote row,
// but an article row only when its code has none yet.
OrderExport seasonOrderRows(const std::string& stag) {
    OrderExport out;
    table::WorkArea* tabc = selectAt("KS_TAB_C", 1);
    table::WorkArea* ctrv = selectAt("KS_CTRV", 1);
    table::WorkArea* lines = selectAt("KS_LINEE", 1);
    table::WorkArea* sizes = selectAt("KS_TAG", 1);
    table::WorkArea* art = selectAt("Q_ARTICO", 1);
    table::WorkArea* orders = selectAt("Q_ORDINI", 3);
    table::WorkArea* rows = selectAt("Q_RIORD", 1);
    if (!tabc || !ctrv || !lines || !sizes || !art || !orders || !rows) return out;
    const AdhocSeason season = adhocSeason(stag);
    orders->setScope(Value(stag), Value(stag));
    std::vector<std::string> listed;
    for (orders->goTop(); !orders->eof(); orders->skip(1)) {
        ui::GSay(0, 0, Value("ORD: " + fieldText(*orders, "SGL_ORD")));
        const std::string key = fieldText(*orders, "ANNOORD") + fieldText(*orders, "ORDINE");
        rows->setScope(Value(key), Value(key));
        for (rows->goTop(); !rows->eof(); rows->skip(1)) {
            if (fieldText(*rows, "TIPOREG") != "A") continue;
            const std::string code = fieldText(*rows, "COD_ART");
            // These stand when the line is not found or its fields are blank. They fall back
            // separately: a line with a brand but no matching size record gives its own brand with
            // "DDF".
            std::string brand = "DADEF", sizeRun = "DDF";
            if (seekExact(*lines, stag + base::Substr(fieldText(*rows, "SGL_ORDEXT"), 7, 2))) {
                if (!base::Trim(fieldText(*lines, "COD_MAR")).empty()) brand = fieldText(*lines, "COD_MAR");
                if (seekExact(*sizes, "IT" + base::Padr(fieldText(*lines, "DROP"), 1)) &&
                    !base::Trim(fieldText(*sizes, "NUMERATA")).empty())
                    sizeRun = fieldText(*sizes, "NUMERATA");
            }
            // Done after the lookup, so a NUMERATA of "STP" reaches the article row as "NTP".
            if (sizeRun == "STP") sizeRun = "NTP";
            // A quote row has 32 values in the order of quoteColumns(): 8 here, 12 quantities, 4
            // for price and discounts, then 8 more.
            std::vector<RemoteValue> q = {
                remoteNumber(static_cast<double>(quoteNumber(fieldText(*orders, "ANNOORD"),
                                                             fieldText(*orders, "ORDINE"))), 0),
                remoteField(*orders, "DAT_ORD"),
                remoteField(*rows, "ITEM"),
                remoteField(*orders, "CODICE"),
                text(season.code),
                text(brand),
                text(base::Left(code, 11)),
                text(base::Substr(code, 8, 6))};
            for (int i = 1; i <= 12; ++i) q.push_back(remoteField(*rows, "QTAT" + base::StrZero(i, 2)));
            for (const char* f : {"PREZZO", "SCONTO", "SCONTO1", "SCONTO2"}) q.push_back(remoteField(*rows, f));
            q.push_back(remoteNumber(0, 2));
            q.push_back(remoteField(*rows, "COD_IVA"));
            q.push_back(kEmpty);
            q.push_back(remoteField(*rows, "SCA_ORD"));
            q.push_back(kEmpty);
            q.push_back(remoteField(*orders, "COD_AGE"));
            q.push_back(text(adhocCurrency(fieldText(*orders, "COD_VAL"))));
            q.push_back(remoteNumber(1, 0));
            // Stored before the article checks, whose `continue` therefore skips only the article
            // row: an article on three order rows gives three quote rows and at most one article
            // row.
            out.quotes.push_back(std::move(q));

            bool known = false;
            for (const std::string& l : listed) known = known || l == code;
            if (known) continue;
            seekExact(*art, base::Padr(code, 20));   // not found: at the end, every value blank
            const std::string catcon = categoryCode(*ctrv, fieldText(*art, "CODICEP"));
            const ArticleFacts a = articleFacts(*art, code, catcon);
            const std::string joined = joinedDescription(a.descriz, a.descri2);
            window::Form* f = ui::currentForm();
            // Without a form, the assumed 4 puts the two lines on rows 0 and 1; a form whose last
            // row is 30 shows them on 26 and 27.
            const double last = f ? f->MaxRow() : 4;
            ui::GSay(last - 4, 0, Value("ART: " + fieldText(*art, "COD_ART")));
            ui::GSay(last - 3, 0, Value(base::Trim(joined) + " --- " + base::StrZero(static_cast<double>(base::Trim(joined).size()), 2)));
            // A code is listed only past this test, so one whose fabric and colour have no record
            // in the season gets no article row and is looked up again at its next order row.
            if (!seekExact(*tabc, stag + base::Substr(code, 8, 6))) continue;
            listed.push_back(code);
            const AdhocDescription d = orderDescription(joined);
            ArticleRowValues v;
            v.codart = base::Left(code, 11);
            v.descri = d.text;
            v.dessup = d.extra;
            v.codcol = base::Substr(code, 8, 6);
            // Size run and brand are those of the order row that first brought the article; later
            // rows on another line do not change them.
            v.codnum = sizeRun;
            v.codsta = season.code;
            v.codmar = brand;
            v.unimis = "N ";
            v.grumer = season.group;
            out.articles.push_back(articleRow(v, a));
        }
        // Lifts the limit to this order, so that Q_RIORD is left whole after the last one.
        rows->setScope(std::nullopt, std::nullopt);
    }
    return out;
}

bool prr103_art() {
    macro::RunningProgram program("prr103_art");
    const std::string stag = currentSeason();
    const AdhocCompany* company = adhocExportForm({" - Straf. Articoli QUIVO -> AdHoc", "gen\\art2adhoc",
                                                   "Trasferimento articoli in AdHoc", "PRR103_ART",
                                                   "Confermi Elaborazione?"});
    if (!company) return false;
    ui::ElincON();
    const std::vector<RemoteTable> tables = {{company->articles, &articleColumns(), seasonArticleRows(stag)}};
    devices::OdbcSession session;
    const bool done = exportTables(session, "PRR103_ART", tables);
    // The browse follows the commit and its outcome is not looked at: a table that cannot be shown
    // still counts as exported.
    if (done) {
        ui::GForm(std::string_view("DBEDIT"), 30, 102, std::string_view("C"));
        std::string why;
        browseRemote(session, company->articles, why);
        ui::GForm();
        ui::Msg("PRR103_ART", "Esportazione Effettuata.", "K", "I");
    }
    ui::Elincoff();
    ui::GForm();
    return done;
}

bool PRR103() {
    macro::RunningProgram program("PRR103");
    const std::string stag = currentSeason();
    const AdhocCompany* company = adhocExportForm({"R2 - Trasferimento Quivo -> AdHoc Preventivi", "prev2adhoc",
                                                   "Trasferimento Ordini quivo in Preventivi AdHoc", "PRR103",
                                                   "Confermi Elaborazione Ordini?"});
    if (!company) return false;
    ui::ElincON();
    OrderExport rows = seasonOrderRows(stag);
    // Both tables go in one call, so that quotes and articles are replaced together. The row lists
    // are moved out, so `rows` must not be read afterwards.
    const std::vector<RemoteTable> tables = {{company->quotes, &quoteColumns(), std::move(rows.quotes)},
                                             {company->articles, &articleColumns(), std::move(rows.articles)}};
    devices::OdbcSession session;
    const bool done = exportTables(session, "PRR103", tables);
    if (done) ui::Msg("PRR103", "Esportazione Effettuata.", "K", "I");
    ui::Elincoff();
    ui::GForm();
    return done;
}

} // namespace kesmo::transfer
