/*
 * Describes the work tables, fills them from the ERP through ODBC and indexes them for the
 * posting. The list in workTables drives each step: the field list gives the table's structure and
 * the columns of the query, and the key gives the index. The calls build on one another:
 * createWorkTables makes the tables, extractTable appends to whichever one is the current area,
 * and indexWorkTables closes all areas and indexes what was stored. Column order ties it together,
 * as result column i goes into field i + 1.
 */
#include "customers/kesmo/transfer/work_tables.hpp"

#include <cctype>

#include "customers/kesmo/transfer/sigla_field_fix.hpp"
#include "customers/kesmo/transfer/selection.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/intake.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/table/workspace.hpp"

namespace kesmo::transfer {

namespace {

// Every field is made type C without decimals; numbers are kept as 13-character text, hence the 13
// wide fields in the lists.
std::vector<table::FieldDef> fields(std::initializer_list<std::pair<const char*, int>> list) {
    std::vector<table::FieldDef> out;
    for (const auto& [name, width] : list) out.push_back({name, 'C', width, 0});
    return out;
}

std::vector<table::FieldDef> sizeFields() {
    std::vector<table::FieldDef> out = fields({{"numero", 7}, {"riga", 5}});
    // Adds qnttag01, u_qtaann01, qnttag02 and so on, 40 fields after numero and riga. The pairs
    // alternate, and the query asks for its columns in the same order.
    for (int k = 1; k <= 20; ++k) {
        const std::string n = base::StrZero(k, 2);
        out.push_back({"qnttag" + n, 'C', 13, 0});
        out.push_back({"u_qtaann" + n, 'C', 13, 0});
    }
    return out;
}

std::string upper(std::string s) {
    // toupper is undefined for negative values, so a character above 127 has to pass through
    // unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

const std::vector<WorkTable>& workTables() {
    // Built on the first call and kept for the rest of the run, so references into it stay valid.
    // The key widths are a contract with the posting, which pads its search texts to them: 7 + 5
    // for numero+riga, 1 + 30 for lingua+articolo. A changed width must be changed there too. The
    // key of TmpTesD also sets the order in which orders are posted, by season code and then
    // number.
    static const std::vector<WorkTable> tables = {
        {"TmpTesD", "TESDOCUM",
         fields({{"tipoprotoc", 2}, {"eserprotoc", 4}, {"numeprotoc", 7}, {"numero", 7}, {"cli_for", 10},
                 {"datapreeva", 8}, {"dataprotoc", 8}, {"rgsoc_dest", 50}, {"indir_dest", 35}, {"local_dest", 35},
                 {"cap_dest", 5}, {"prov_dest", 2}, {"pagamento", 4}, {"datadecpag", 8}, {"usr_note_1", 35},
                 {"usr_dtconf", 8}, {"valuta", 3}, {"agente", 5}, {"usr_etiche", 20}, {"usr_codstg", 3}}),
         "usr_codstg+numeprotoc", "TESDOCUM"},
        {"TmpMovT", "MOVITAG", sizeFields(), "numero+riga", "MOVITAG"},
        {"TmpMovM", "MOVIMAG",
         fields({{"numero", 7}, {"riga", 5}, {"data", 8}, {"numerodoc", 7}, {"cli_for", 10}, {"datapreeva", 8},
                 {"articolo", 30}, {"desarticol", 40}, {"unimisura", 3}, {"quantita", 13}, {"usr_stato", 2},
                 {"eprlordo", 13}, {"eprnetto", 13}, {"sconto1", 13}, {"sconto2", 13}, {"codiva", 4},
                 {"u_artic_ac", 30}, {"u_preze_ac", 13}, {"u_prezv_ac", 13}, {"pracquisto", 13}}),
         "numero+riga", "MOVIMAG"},
        {"TmpAnaM", "ANAMAGA",
         fields({{"codice", 30}, {"descrizion", 40}, {"codiceiva", 4}, {"controven", 10}, {"clasdogana", 10},
                 {"pesokg", 13}}),
         "codice", "ANAMAGA"},
        {"TmpCliF", "CLIFO",
         fields({{"codice", 10}, {"ragionesoc", 50}, {"indir1", 40}, {"indir2", 40}, {"cap", 5}, {"localita", 20},
                 {"comune", 50}, {"provincia", 5}, {"cod_nazion", 3}, {"usr_banca", 40}}),
         "codice", "CLIFO"},
        {"TmpAgen", "AGENTI", fields({{"codice", 5}, {"codfornito", 8}}), "codice", "AGENTI"},
        {"TmpDesL", "DESARTLI", fields({{"lingua", 1}, {"articolo", 30}, {"descrizion", 40}}), "lingua+articolo",
         "DESTARTLI"},
        {"TmpPaga", "CPG", fields({{"codice", 4}, {"descrizion", 50}}), "codice", "CPG"},
    };
    return tables;
}

const WorkTable& workTable(const std::string& name) {
    for (const WorkTable& t : workTables())
        if (upper(t.name) == upper(name)) return t;
    // An unknown name is a programming error and throws, since there is no table to refer to. The
    // comparison ignores case.
    throw std::out_of_range("work table " + name);
}

// usr_codstg is the one field filled from a column of another name; extractTable looks for that
// column by its ERP name.
std::string sourceColumn(const std::string& field) { return field == "usr_codstg" ? "usr_codsta2" : field; }

std::string sourceQuery(const WorkTable& t) {
    std::string columns;
    // Columns follow the field order, which extractTable relies on. For TmpAgen this gives "SELECT
    // codice,codfornito FROM AGENTI ;".
    for (const table::FieldDef& f : t.fields) columns += (columns.empty() ? "" : ",") + sourceColumn(f.name);
    return "SELECT " + columns + " FROM " + t.source + " ;";
}

bool createWorkTables() {
    // Stops at the first table that cannot be created; those made before it remain.
    for (const WorkTable& t : workTables())
        if (!table::create(t.name, t.fields)) return false;
    return true;
}

bool extractTable(devices::OdbcSession& session, const WorkTable& t,
                  const std::function<bool(const std::string& seasonCode)>& take, std::string& fault) {
    // The caller must have opened and selected the table of t, because rows go to the current area
    // whatever it is.
    table::WorkArea& w = *table::current();
    const bool headers = t.name == "TmpTesD";
    const int n = static_cast<int>(t.fields.size());
    // The field count stands for "not found yet", as no valid column index reaches it.
    std::size_t seasonColumn = t.fields.size();
    long rowNo = 0;
    const bool ran = session.query(sourceQuery(t), [&](const devices::OdbcRow& r) {
        // Rows that take refuses are counted too, so the number in a fault message is the row's
        // place in the query result.
        ++rowNo;
        if (headers) {
            if (seasonColumn == t.fields.size())
                for (std::size_t i = 0; i < r.size(); ++i)
                    if (r.column(i).name == "USR_CODSTA2") seasonColumn = i;
            // A season value that is NULL or not text is passed on as an empty string with the
            // flag false.
            const bool text = seasonColumn < r.size() && r.at(seasonColumn) &&
                              r.column(seasonColumn).kind == devices::OdbcKind::Text;
            const std::string code = headerSeasonCode(text, text ? *r.at(seasonColumn) : std::string());
            // Returning true skips this row and continues the query. As this comes before the
            // checks below, a header of an unwanted season cannot stop the transfer with a bad
            // value.
            if (take && !take(code)) return true;
        }
        // A text the reader did not take whole stops the transfer as a
        // number that does not fit does.
        if (!r.overlong.empty()) {
            fault = t.source + ", riga " + std::to_string(rowNo) + ", colonna " + r.overlong + ": testo oltre " +
                    std::to_string(session.textBound()) + " caratteri";
            return false;
        }
        // Every number of the row is read whole and fits its 13 columns, or
        // the row (and the transfer) stops before anything of it is stored.
        for (int i = 0; i < n && static_cast<std::size_t>(i) < r.size(); ++i) {
            const std::size_t c = static_cast<std::size_t>(i);
            if (r.column(c).kind != devices::OdbcKind::Number || !r.at(c)) continue;
            // Thirteen columns with 2 decimals leave ten places before the point, so 9999999999.99
            // just fits; a minus sign takes one of the ten. NULLs and columns that are not numbers
            // were passed over above.
            if (const base::OutsideNumber v = base::outsideNumber(*r.at(c), 13, 2); !v) {
                fault = t.source + ", riga " + std::to_string(rowNo) + ", colonna " + r.column(c).name + ": " + v.error;
                return false;
            }
        }
        if (!w.appendBlank()) return false;
        // The ERP's texts come in UTF-8; the tables hold their code page,
        // with no control characters, cut at a whole character.
        for (int i = 0; i < n && static_cast<std::size_t>(i) < r.size(); ++i) {
            const std::size_t c = static_cast<std::size_t>(i);
            // The value is first made text, then converted and cut to the width of its own field.
            const std::string v = base::serverText(SiglaFieldFix(r.at(c), r.column(c).kind),
                                                   static_cast<std::size_t>(t.fields[c].length));
            w.fieldPut(i + 1, base::Value(v));
        }
        return true;
    });
    // fault is never cleared here, so it must come in empty or the result is false. Rows stored
    // before a stop remain in the table.
    return ran && fault.empty();
}

bool indexWorkTable(const WorkTable& t, const std::string& path) {
    // The table is the transfer's own: an index beside it that is not its
    // index (older than it, another program's, damaged) opens it without an
    // order, and is replaced all the same.
    const table::OpenResult opened = table::use(path, table::OpenMode::Exclusive);
    if (opened != table::OpenResult::Ok && opened != table::OpenResult::IndexDamaged) return false;
    // One tag, K1, which is the order 1 the posting selects.
    const bool built = table::current()->replaceIndex({{"K1", t.key}});
    // Closed whether or not the index was built, so the table is free for the next exclusive
    // opening.
    table::closeArea();
    return built;
}

bool indexWorkTables(const std::function<void(const std::string& name)>& progress) {
    // Areas left open by the extraction would block the exclusive opening of the same tables.
    table::closeAll();
    for (const char* name : {"TmpTesD", "TmpMovM", "TmpMovT", "TmpAnaM", "TmpCliF", "TmpAgen", "TmpDesL", "TmpPaga"}) {
        if (progress) progress(name);
        // The first failure ends the run, leaving the tables after it without a new index.
        if (!indexWorkTable(workTable(name), name)) return false;
    }
    return true;
}

} // namespace kesmo::transfer
