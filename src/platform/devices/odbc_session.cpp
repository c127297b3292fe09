#include "platform/devices/odbc_session.hpp"

#include <sql.h>
#include <sqlext.h>

#include <cctype>

namespace devices {

struct OdbcSession::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
};

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The diagnostics of a handle as one line: the state and the driver's text.
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    std::string out;
    SQLCHAR state[6], text[512];
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    for (SQLSMALLINT i = 1; SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len) == SQL_SUCCESS; ++i) {
        if (!out.empty()) out += "; ";
        out += std::string(reinterpret_cast<char*>(state)) + " " + std::string(reinterpret_cast<char*>(text));
    }
    return out;
}

bool ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

} // namespace

std::optional<std::string> OdbcRow::get(std::string_view name) const {
    const std::string n = upper(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == n) return values[i];
    return std::nullopt;
}

OdbcSession::OdbcSession() : h_(std::make_unique<Handles>()) {}

OdbcSession::~OdbcSession() { disconnect(); }

bool OdbcSession::connect(const std::string& connection) {
    disconnect();
    error_.clear();
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h_->env))) {
        error_ = "driver manager not available";
        return false;
    }
    SQLSetEnvAttr(h_->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, h_->env, &h_->dbc))) {
        error_ = diagnostics(SQL_HANDLE_ENV, h_->env);
        disconnect();
        return false;
    }
    SQLSetConnectAttr(h_->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(5), 0);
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

bool OdbcSession::isConnected() const { return h_->connected; }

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
    std::vector<std::string> bound = params;
    std::vector<SQLLEN> lengths(bound.size());
    for (std::size_t i = 0; i < bound.size(); ++i) {
        lengths[i] = static_cast<SQLLEN>(bound[i].size());
        const SQLULEN size = bound[i].empty() ? 1 : bound[i].size();
        if (!ok(SQLBindParameter(st, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, size, 0,
                                 bound[i].data(), static_cast<SQLLEN>(bound[i].size()), &lengths[i]))) {
            error_ = diagnostics(SQL_HANDLE_STMT, st);
            return false;
        }
    }
    if (!ok(SQLExecute(st))) {
        error_ = diagnostics(SQL_HANDLE_STMT, st);
        return false;
    }
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st, &cols);
    OdbcRow r;
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
        SQLCHAR name[256];
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(st, c, name, sizeof name, &nameLen, &type, &size, &digits, &nullable);
        r.names.push_back(upper(reinterpret_cast<char*>(name)));
    }
    r.values.resize(r.names.size());
    std::string buf(4096, '\0');
    for (;;) {
        const SQLRETURN f = SQLFetch(st);
        if (f == SQL_NO_DATA) break;
        if (!ok(f)) {
            error_ = diagnostics(SQL_HANDLE_STMT, st);
            return false;
        }
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
            std::string value;
            bool isNull = false;
            for (;;) {
                SQLLEN ind = 0;
                const SQLRETURN g = SQLGetData(st, c, SQL_C_CHAR, buf.data(), static_cast<SQLLEN>(buf.size()), &ind);
                if (g == SQL_NO_DATA) break;
                if (!ok(g)) {
                    error_ = diagnostics(SQL_HANDLE_STMT, st);
                    return false;
                }
                if (ind == SQL_NULL_DATA) {
                    isNull = true;
                    break;
                }
                const std::size_t got =
                    ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(buf.size()) ? buf.size() - 1 : static_cast<std::size_t>(ind);
                value.append(buf.data(), got);
                if (g == SQL_SUCCESS) break;
            }
            r.values[c - 1] = isNull ? std::nullopt : std::optional<std::string>(std::move(value));
        }
        if (!row(r)) break;
    }
    return true;
}

} // namespace devices
