/*
 * Keeps one recorder for the whole process and runs it for each change; with none set, callers get
 * a record whose methods do nothing.
 */
#include "stock/change_record.hpp"

namespace stock {
namespace {

// Built on first use, so it is ready whenever setChangeRecorder is called.
ChangeRecorder& recorder() {
    static ChangeRecorder f;
    return f;
}

struct NoRecord final : ChangeRecord {
    void lines(const ChangeLines&) override {}
    void end() override {}
    void keep() override {}
};

} // namespace

void setChangeRecorder(ChangeRecorder f) { recorder() = std::move(f); }

std::unique_ptr<ChangeRecord> recordChange(const std::string& program, const ChangeLines& lines) {
    if (!recorder()) return std::make_unique<NoRecord>();
    return recorder()(program, lines);
}

} // namespace stock
