#pragma once
// An ODBC session through the driver manager: a connection opened from a
// connection string, statements with bound parameters, and their rows read
// one by one, each column by name as text with NULL kept apart. The
// connection's secrets stay in the data source's own configuration; the
// session never logs, keeps or shows the connection string's values.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

// One row of a result: the columns in select order, their names upper-cased.
class OdbcRow {
public:
    // The value of column `name` (case ignored): nullopt for NULL or a
    // column the result does not hold.
    std::optional<std::string> get(std::string_view name) const;
    // The same, NULL as "".
    std::string text(std::string_view name) const { return get(name).value_or(std::string()); }
    bool isNull(std::string_view name) const { return !get(name).has_value(); }

    std::vector<std::string> names;
    std::vector<std::optional<std::string>> values;
};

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
    bool isConnected() const;
    void disconnect();

    // Runs `sql` with the texts of `params` bound to its markers "?" in
    // order (never spliced into the text) and hands each row of the result
    // to `row` until it returns false. False, with error(), when the
    // statement fails; the rows handed before stay handed.
    bool query(const std::string& sql, const std::vector<std::string>& params,
               const std::function<bool(const OdbcRow&)>& row);

    const std::string& error() const { return error_; }

private:
    struct Handles;
    std::unique_ptr<Handles> h_;
    std::string error_;
};

} // namespace devices
