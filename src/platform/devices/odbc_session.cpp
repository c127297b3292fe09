/*
 * Runs SQL over one ODBC connection, held as an environment handle and a connection handle, and
 * turns results into rows of text. Connecting first drops whatever was open; statements then need
 * the connected flag, and each gets its own statement handle, freed on every way out. Query and
 * execute pass their parameters through one binding helper, which leaves addresses with the driver
 * until execution. A failure comes back as false or -1 with its text in error_, which each
 * operation clears on entry.
 */
#include "platform/devices/odbc_session.hpp"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>

#include "platform/devices/registry.hpp"

namespace devices {

// Defined here so that the ODBC headers stay out of the class's header. The connection handle
// belongs to the environment, so it is allocated after it and freed before it. `connected` is
// separate because a connection handle exists before the server has accepted anything.
struct OdbcSession::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
};

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    // The step through unsigned char is needed: std::toupper is undefined for a negative char,
    // which a byte above 127 can be.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The diagnostics of a handle as one line: the state and the driver's text.
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    std::string out;
    // A state is five characters, so six bytes hold it with its closing NUL.
    SQLCHAR state[6], text[512];
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    // Diagnostic records are numbered from 1, and reading them does not need the failed call
    // repeated. Two records come out as "state text; state text".
    for (SQLSMALLINT i = 1; SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len) == SQL_SUCCESS; ++i) {
        if (!out.empty()) out += "; ";
        out += std::string(reinterpret_cast<char*>(state)) + " " + std::string(reinterpret_cast<char*>(text));
    }
    return out;
}

// SQL_SUCCESS_WITH_INFO is success with a warning attached. SQL_NO_DATA is not success here, so a
// caller for whom it is a normal outcome must test for it before calling this.
bool ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// Drivers load the driver manager's configuration library themselves and let
// it go at each disconnection, with what it read; loaded once here for the
// life of the process, it is one copy that every driver shares.
void keepConfigurationLibrary() {
    // The static makes the load happen once, at the first session. RTLD_NODELETE keeps the library
    // mapped whatever closes follow. A failed load is ignored and the session carries on.
    static void* const handle = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    (void)handle;
}

// Binds the texts of `params` to the markers of `st` in order; NULL for a
// nullopt. The buffers must outlive the execution.
bool bindAll(SQLHSTMT st, std::vector<std::optional<std::string>>& params, std::vector<SQLLEN>& lengths) {
    // Sized in full before the loop: the driver keeps the address of each element and reads it at
    // SQLExecute, so growing the vector while binding would leave earlier addresses dangling.
    lengths.assign(params.size(), 0);
    static char empty[1] = {0};
    for (std::size_t i = 0; i < params.size(); ++i) {
        std::optional<std::string>& p = params[i];
        lengths[i] = p ? static_cast<SQLLEN>(p->size()) : SQL_NULL_DATA;
        // "abc" is bound with size 3 and length 3. An empty text and a NULL both take size 1 and
        // point at `empty`, so the driver never gets a zero size; the indicator tells them apart,
        // 0 for the empty text and SQL_NULL_DATA for NULL.
        const SQLULEN size = !p || p->empty() ? 1 : p->size();
        char* data = p && !p->empty() ? p->data() : empty;
        // Markers are numbered from 1, the vector from 0. Only addresses are handed over here; the
        // text is read at execution.
        if (!ok(SQLBindParameter(st, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, size, 0,
                                 data, p ? static_cast<SQLLEN>(p->size()) : 0, &lengths[i])))
            return false;
    }
    return true;
}

} // namespace

// Accepts the date codes of both ODBC 2 (SQL_DATE, SQL_TIMESTAMP) and ODBC 3 (SQL_TYPE_DATE,
// SQL_TYPE_TIMESTAMP). Choosing Number has an effect on data: query() rewrites commas to points in
// such columns, so a type whose text may hold a real comma must not be put there.
OdbcKind odbcKind(int sqlType) {
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return OdbcKind::Text;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
        return OdbcKind::Number;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP:
        return OdbcKind::Date;
    case SQL_BIT:
        return OdbcKind::Logical;
    default:
        return OdbcKind::Other;
    }
}

// The value a;b} becomes {a;b}}}: the opening brace, the text with its brace doubled, then the
// closing brace. An empty value counts as plain and stays empty, and that test also guards front()
// and back(), which need at least one character.
std::string odbcQuote(std::string_view value) {
    const bool plain = value.find_first_of(";{}=") == std::string_view::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain) return std::string(value);
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}') out += '}';
    }
    return out + "}";
}

// Only the asked name is upper-cased, since query() stores the column names that way already. When
// two columns share a name the first one wins; the other can be reached only by position.
std::optional<std::string> OdbcRow::get(std::string_view name) const {
    const std::string n = upper(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == n) return values[i];
    return std::nullopt;
}

// Loading the configuration library in the constructor puts it ahead of any driver this session
// loads.
OdbcSession::OdbcSession() : h_(std::make_unique<Handles>()) { keepConfigurationLibrary(); }

OdbcSession::~OdbcSession() { disconnect(); }

// Each failure after the environment exists reads the diagnostics first and calls disconnect()
// second, because the text belongs to a handle that disconnect() frees. disconnect() leaves error_
// alone, so the message survives it.
bool OdbcSession::connect(const std::string& connection) {
    disconnect();
    error_.clear();
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h_->env))) {
        // No handle exists yet to ask for diagnostics, hence a fixed text.
        error_ = "driver manager not available";
        return false;
    }
    // The ODBC version must be declared before a connection handle is allocated; the driver
    // manager refuses the allocation otherwise.
    SQLSetEnvAttr(h_->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, h_->env, &h_->dbc))) {
        error_ = diagnostics(SQL_HANDLE_ENV, h_->env);
        disconnect();
        return false;
    }
    // Five seconds at most for the login. It has to be set before connecting to have effect.
    SQLSetConnectAttr(h_->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(5), 0);
    // A copy, because the ODBC call takes a pointer to non-const characters.
    std::string in = connection;
    SQLSMALLINT outLen = 0;
    const SQLRETURN r = SQLDriverConnect(h_->dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()),
                                         static_cast<SQLSMALLINT>(in.size()), nullptr, 0, &outLen, SQL_DRIVER_NOPROMPT);
    if (!ok(r)) {
        error_ = diagnostics(SQL_HANDLE_DBC, h_->dbc);
        disconnect();
        return false;
    }
    h_->connected = true;
    return true;
}

bool OdbcSession::connectDsn(const std::string& dsn, const std::string& user, const std::string& password,
                             const std::vector<std::pair<std::string, std::string>>& extra) {
    // Registered before the attempt, so that maskSecrets() below already knows the password when a
    // driver repeats it in its error text.
    rememberSecret(password);
    std::string text = "DSN=" + odbcQuote(dsn);
    if (!user.empty()) text += ";UID=" + odbcQuote(user);
    if (!password.empty()) text += ";PWD=" + odbcQuote(password);
    // Only the value is quoted; the key goes in as given. The pair DATABASE and a;b adds
    // ;DATABASE={a;b} to the text.
    for (const auto& [key, value] : extra) text += ";" + key + "=" + odbcQuote(value);
    const bool done = connect(text);
    if (!done) error_ = maskSecrets(error_);
    return done;
}

// The mode lives in the driver's connection handle, not in the session, so a new connect() starts
// again with autocommit on. Turning autocommit on while a transaction is open commits that
// transaction.
bool OdbcSession::setProperty(int property, bool on) {
    error_.clear();
    if (property != kAutoCommit) {
        error_ = "unknown connection property";
        return false;
    }
    if (!h_->connected) {
        error_ = "not connected";
        return false;
    }
    const SQLULEN mode = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    if (!ok(SQLSetConnectAttr(h_->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), 0))) {
        error_ = diagnostics(SQL_HANDLE_DBC, h_->dbc);
        return false;
    }
    return true;
}

bool OdbcSession::endTransaction(bool commit) {
    error_.clear();
    if (!h_->connected) {
        error_ = "not connected";
        return false;
    }
    if (!ok(SQLEndTran(SQL_HANDLE_DBC, h_->dbc, commit ? SQL_COMMIT : SQL_ROLLBACK))) {
        error_ = diagnostics(SQL_HANDLE_DBC, h_->dbc);
        return false;
    }
    return true;
}

bool OdbcSession::commit() { return endTransaction(true); }
bool OdbcSession::rollback() { return endTransaction(false); }

// Returns 0 both when no row was touched and when the driver cannot tell the count, which it
// reports as -1; only a failure gives -1 to the caller.
long OdbcSession::execute(const std::string& sql, const std::vector<std::optional<std::string>>& params) {
    error_.clear();
    if (!h_->connected) {
        error_ = "not connected";
        return -1;
    }
    SQLHSTMT st = SQL_NULL_HSTMT;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, h_->dbc, &st))) {
        error_ = diagnostics(SQL_HANDLE_DBC, h_->dbc);
        return -1;
    }
    // Frees the statement on every return. The diagnostics are copied into error_ before the
    // return, while the handle still exists.
    struct Free {
        SQLHSTMT s;
        ~Free() { SQLFreeHandle(SQL_HANDLE_STMT, s); }
    } guard{st};
    std::string text = sql;
    // The copies give the driver writable buffers and must stay unchanged until SQLExecute has
    // run.
    std::vector<std::optional<std::string>> bound = params;
    std::vector<SQLLEN> lengths;
    if (!ok(SQLPrepare(st, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()))) ||
        !bindAll(st, bound, lengths)) {
        error_ = diagnostics(SQL_HANDLE_STMT, st);
        return -1;
    }
    const SQLRETURN r = SQLExecute(st);
    // An UPDATE or DELETE that matches no row may answer SQL_NO_DATA. Tested ahead of ok(), which
    // would take it for a failure.
    if (r == SQL_NO_DATA) return 0;
    if (!ok(r)) {
        error_ = diagnostics(SQL_HANDLE_STMT, st);
        return -1;
    }
    SQLLEN count = 0;
    SQLRowCount(st, &count);
    return count < 0 ? 0 : static_cast<long>(count);
}

bool OdbcSession::isConnected() const { return h_->connected; }

// Works from any stage, including a half-made connection: each handle is released only if it
// exists, the connection before its environment. Resetting both to null makes a second call, such
// as the destructor's, do nothing.
void OdbcSession::disconnect() {
    if (h_->connected) SQLDisconnect(h_->dbc);
    h_->connected = false;
    if (h_->dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, h_->dbc);
    if (h_->env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, h_->env);
    h_->dbc = SQL_NULL_HDBC;
    h_->env = SQL_NULL_HENV;
}

bool OdbcSession::query(const std::string& sql, const std::vector<std::string>& params,
                        const std::function<bool(const OdbcRow&)>& row) {
    error_.clear();
    if (!h_->connected) {
        error_ = "not connected";
        return false;
    }
    SQLHSTMT st = SQL_NULL_HSTMT;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, h_->dbc, &st))) {
        error_ = diagnostics(SQL_HANDLE_DBC, h_->dbc);
        return false;
    }
    struct Free {
        SQLHSTMT s;
        ~Free() { SQLFreeHandle(SQL_HANDLE_STMT, s); }
    } guard{st};
    std::string text = sql;
    if (!ok(SQLPrepare(st, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())))) {
        error_ = diagnostics(SQL_HANDLE_STMT, st);
        return false;
    }
    // Each parameter is a present value, so an empty string is bound as empty text, not as NULL;
    // execute() is the one that can bind NULL.
    std::vector<std::optional<std::string>> bound(params.begin(), params.end());
    std::vector<SQLLEN> lengths;
    if (!bindAll(st, bound, lengths)) {
        error_ = diagnostics(SQL_HANDLE_STMT, st);
        return false;
    }
    if (!ok(SQLExecute(st))) {
        error_ = diagnostics(SQL_HANDLE_STMT, st);
        return false;
    }
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st, &cols);
    // One row object is refilled for every fetch, so a callback that wants to keep a row must copy
    // it.
    OdbcRow r;
    // A fresh list for each query, shared by the row and columns_. Copies of rows from an earlier
    // query keep their own descriptions alive.
    auto described = std::make_shared<std::vector<OdbcColumn>>();
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(st, c, name, sizeof name, &nameLen, &type, &size, &digits, &nullable);
        OdbcColumn col;
        col.name = upper(reinterpret_cast<char*>(name));
        col.sqlType = type;
        col.size = static_cast<std::size_t>(size);
        col.decimals = digits;
        col.nullable = nullable != SQL_NO_NULLS;
        col.kind = odbcKind(type);
        r.names.push_back(col.name);
        described->push_back(std::move(col));
    }
    // Published before the first fetch, so the descriptions are there for an empty result and
    // already inside the callback.
    columns_ = described;
    r.columns = described;
    r.values.resize(r.names.size());
    // One call of the driver per value: a value up to the bound comes whole,
    // one past it is known at once by its length and left unread (its row is
    // marked), never gathered piece by piece.
    std::string buf(bound_ + 1, '\0');
    for (;;) {
        const SQLRETURN f = SQLFetch(st);
        if (f == SQL_NO_DATA) break;
        if (!ok(f)) {
            error_ = diagnostics(SQL_HANDLE_STMT, st);
            return false;
        }
        r.overlong.clear();
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
            SQLLEN ind = 0;
            // Columns are read in ascending order, which many drivers require. The buffer is one
            // byte longer than the bound because the driver adds a NUL; `ind` receives the value's
            // full length without it.
            const SQLRETURN g = SQLGetData(st, c, SQL_C_CHAR, buf.data(), static_cast<SQLLEN>(buf.size()), &ind);
            if (g == SQL_NO_DATA) {
                r.values[c - 1] = std::string();
                continue;
            }
            if (!ok(g)) {
                error_ = diagnostics(SQL_HANDLE_STMT, st);
                return false;
            }
            if (ind == SQL_NULL_DATA) {
                r.values[c - 1] = std::nullopt;
                continue;
            }
            // A warning alone does not prove a cut, so the length must agree or be unknown
            // (SQL_NO_TOTAL). With the bound at 65536, a length of 65536 is whole; a length of
            // 70000 is past it, keeps the first 65536 bytes and names the column in `overlong`.
            const bool past = g == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind > static_cast<SQLLEN>(bound_));
            if (past && r.overlong.empty()) r.overlong = (*described)[c - 1].name;
            std::string value(buf.data(), past ? bound_ : std::min(static_cast<std::size_t>(std::max<SQLLEN>(ind, 0)), bound_));
            // A driver may write a number's decimal point as the C library's
            // locale has it; the text of a number always has a ".".
            if ((*described)[c - 1].kind == OdbcKind::Number)
                for (char& ch : value)
                    if (ch == ',') ch = '.';
            r.values[c - 1] = std::move(value);
        }
        // A callback that returns false ends the reading early, and the query still counts as a
        // success.
        if (!row(r)) break;
    }
    return true;
}

} // namespace devices
