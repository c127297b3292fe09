// The index against its model (tests/platform/table/model_workload.hpp) over
// the index files it makes itself: the bytes are a sequence of operations
// (one kind byte and four numbers each) run on a table and on the model side
// by side, every answer compared, also by a reader that opens the table
// afresh (a new work area after every table is closed, under one of three
// node bounds: the default, nodes never kept packed, and the smallest a
// cache keeps to) and, on a shared table, by a second work area that keeps it
// open. A difference ends the run (libFuzzer keeps the sequence, and
// -minimize_crash shortens it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fuzz_folder.hpp"
#include "model_workload.hpp"
#include "platform/base/settings.hpp"
#include "platform/table/node_cache.hpp"

namespace {

void setBounds(int bounds) {
    table::CacheBounds b;
    if (bounds == 1) b.packed = false;
    if (bounds == 2) b.nodeBytes = b.sharedNodeBytes = table::CacheBounds::kLeastNodeBytes;
    table::setCacheBounds(b);
}

// Answers in another work area of this process, which reads the files anew.
std::string inArea(const std::string& t, const std::vector<model::Query>& qs, const char* alias) {
    if (!table::area(alias)) {
        table::select(0);
        if (table::use(t, table::OpenMode::Shared, alias) != table::OpenResult::Ok) return "not opened";
    }
    return model::Workload::answers(*table::area(alias), qs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::enterFolder();
    base::setDeletedHidden(false);
    constexpr std::size_t kOp = 17, kMaxOps = 600;
    std::vector<model::Op> ops;
    for (std::size_t at = 0; at + kOp <= size && ops.size() < kMaxOps; at += kOp) {
        model::Op op;
        op.kind = static_cast<model::Op::Kind>(data[at] % 8);
        std::memcpy(&op.a, data + at + 1, 4);
        std::memcpy(&op.b, data + at + 5, 4);
        std::memcpy(&op.c, data + at + 9, 4);
        std::memcpy(&op.d, data + at + 13, 4);
        ops.push_back(op);
    }
    for (const char* f : {"FM.DBF", "FM.CDX"}) std::filesystem::remove(f);
    model::Workload w;
    w.mode = size % 2 ? table::OpenMode::Exclusive : table::OpenMode::Shared;
    w.fresh = [](const std::string& t, const std::vector<model::Query>& qs, int bounds) {
        setBounds(bounds);
        std::string out = inArea(t, qs, "FRESH");
        table::closeAll();
        setBounds(0);
        return out;
    };
    if (w.mode == table::OpenMode::Shared)
        w.sharing = [](const std::string& t, const std::vector<model::Query>& qs, int) { return inArea(t, qs, "SHARER"); };
    auto failure = w.run("FM", ops);
    table::closeAll();
    if (failure) {
        std::fprintf(stderr, "the engine and its model differ: %s\n", failure->c_str());
        std::abort();
    }
    return 0;
}
