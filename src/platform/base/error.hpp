#pragma once
// The run-time error of the system: what the error handler shows and logs.
// Raised for faults the program does not expect (a wrong type in an expression,
// a missing variable or field, a failed table operation); expected failures such
// as a refused lock are return values, never this.
#include <stdexcept>
#include <string>

namespace base {

class RuntimeError : public std::runtime_error {
public:
    // description: the kind of error ("Variabile non definita", "Tipo errato" ...);
    // operation: what was being done (a variable, a function or a field name; may be empty).
    RuntimeError(std::string description, std::string operation = {})
        : std::runtime_error(operation.empty() ? description : description + " " + operation),
          description_(std::move(description)), operation_(std::move(operation)) {}

    const std::string& description() const { return description_; }
    const std::string& operation() const { return operation_; }

private:
    std::string description_;
    std::string operation_;
};

// A write the storage refused for lack of space (a full disk): a run-time
// error of its own, so that a screen saving a record can tell the user and
// keep what was typed instead of ending the program. operation: the file.
class NoSpaceError : public RuntimeError {
public:
    explicit NoSpaceError(std::string file) : RuntimeError("Spazio su disco esaurito", std::move(file)) {}
};

} // namespace base
