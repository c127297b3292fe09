#pragma once
// An ODBC session through the driver manager: a connection opened from a
// connection string or by data-source name, statements with bound parameters,
// and their rows read one by one, each column by name or position as text with
// its declared type and its NULL indicator kept apart, no value read past a
// bound. The session never logs,
// keeps or shows the connection's values: a user or password handed to it
// goes into the driver's connection text only, and is remembered as a secret
// (registry.hpp) so that no error text repeats it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devices {

// The kind of value a column holds, from its declared type.
enum class OdbcKind { Text, Number, Date, Logical, Other };

// One column of a result as the driver describes it.
struct OdbcColumn {
    std::string name;        // upper-cased
    int sqlType = 0;         // the driver's type code (SQL_VARCHAR, SQL_DECIMAL ...)
    std::size_t size = 0;    // declared width (characters, or digits of a number)
    int decimals = 0;        // digits after the point of a number
    bool nullable = true;
    OdbcKind kind = OdbcKind::Other;
};

// The kind of a driver's type code: characters are Text; exact and
// approximate numbers, integers and bits of more than one are Number; dates
// and time stamps Date; a single bit Logical; anything else Other.
OdbcKind odbcKind(int sqlType);

// One row of a result: the columns in select order, their names upper-cased,
// each value as the driver's text (a number's always with "." as its decimal
// point, whatever the locale the driver writes in).
class OdbcRow {
public:
    // Column i (0-based) of the result: its value (nullopt for NULL), its
    // description. Requires i < size().
    std::size_t size() const { return values.size(); }
    const std::optional<std::string>& at(std::size_t i) const { return values[i]; }
    const OdbcColumn& column(std::size_t i) const { return (*columns)[i]; }

    // The value of column `name` (case ignored): nullopt for NULL or a
    // column the result does not hold.
    std::optional<std::string> get(std::string_view name) const;
    // The same, NULL as "".
    std::string text(std::string_view name) const { return get(name).value_or(std::string()); }
    bool isNull(std::string_view name) const { return !get(name).has_value(); }

    std::vector<std::string> names;
    std::vector<std::optional<std::string>> values;
    std::shared_ptr<const std::vector<OdbcColumn>> columns;
    // The first column whose value runs past the session's text bound
    // (OdbcSession::setTextBound), "" when none does: its value holds the
    // bound's first bytes only, the rest was never read. A reader refuses
    // such a row.
    std::string overlong;
};

// A value of an ODBC connection text: as it is when it holds none of ";{}="
// and no blank at either end, else in braces with each "}" doubled.
std::string odbcQuote(std::string_view value);

class OdbcSession {
public:
    OdbcSession();
    ~OdbcSession();
    OdbcSession(const OdbcSession&) = delete;
    OdbcSession& operator=(const OdbcSession&) = delete;

    // Connects with `connection` ("DSN=name", the rest from the data
    // source's entry). False, with error() telling why in the driver's words
    // less any connection attribute, when the driver manager or the server
    // refuses.
    bool connect(const std::string& connection);
    // Connects to the data source `dsn` with `user` and `password` (each left
    // out when empty, so the data source's own entry gives it) and any
    // further "KEY=value" attributes in `extra` (DATABASE=..., values quoted
    // by the session).
    bool connectDsn(const std::string& dsn, const std::string& user = {}, const std::string& password = {},
                    const std::vector<std::pair<std::string, std::string>>& extra = {});
    bool isConnected() const;
    void disconnect();

    // Runs `sql` with the texts of `params` bound to its markers "?" in
    // order (never spliced into the text) and hands each row of the result
    // to `row` until it returns false. False, with error(), when the
    // statement fails; the rows handed before stay handed.
    bool query(const std::string& sql, const std::vector<std::string>& params,
               const std::function<bool(const OdbcRow&)>& row);

    // Runs `sql` and hands each row to `row`, with its column descriptions
    // (also for an empty result, through columns()).
    bool query(const std::string& sql, const std::function<bool(const OdbcRow&)>& row) {
        return query(sql, {}, row);
    }
    // The columns of the last result read by query().
    const std::vector<OdbcColumn>& columns() const { return *columns_; }

    // The most bytes of one value that query() reads (kTextBound unless set):
    // no field a reader fills is wider, and a value past it is never read
    // whole; its row comes with OdbcRow::overlong set. 0 gives the default.
    static constexpr std::size_t kTextBound = 65536;
    void setTextBound(std::size_t bytes) { bound_ = bytes ? bytes : kTextBound; }
    std::size_t textBound() const { return bound_; }

    // Runs a statement that returns no rows (with bound parameters); the
    // rows it touched, or -1 when it failed (error() tells why).
    long execute(const std::string& sql, const std::vector<std::optional<std::string>>& params = {});

    // The numeric connection properties the programs set by number. Only
    // kAutoCommit is known: true (the default) commits each statement on its
    // own; false gathers them into one transaction until commit() or
    // rollback(). Another number is refused (false).
    static constexpr int kAutoCommit = 65547;
    bool setProperty(int property, bool on);
    bool commit();
    bool rollback();

    const std::string& error() const { return error_; }

private:
    struct Handles;
    bool endTransaction(bool commit);

    std::unique_ptr<Handles> h_;
    std::string error_;
    std::size_t bound_ = kTextBound;
    std::shared_ptr<const std::vector<OdbcColumn>> columns_ = std::make_shared<std::vector<OdbcColumn>>();
};

} // namespace devices
