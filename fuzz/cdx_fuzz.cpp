// The compound-index reader: any bytes as the index of a small table with
// text, number and date fields, opened shared, read in every order, and then
// changed (a key change, an append), as a workstation would after opening a
// damaged index. Each input runs from the same table at every node bound of
// fuzzing::nodeBounds() in turn (at the smallest, the leaves seeks read stay
// packed and every few pages send others out).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_folder.hpp"
#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"

namespace {

// The bytes of the table every run starts from.
const std::string& tableBytes() {
    static const std::string bytes = [] {
        table::create("SEED", {{"CODE", 'C', 6, 0}, {"NAME", 'C', 12, 0}, {"QTY", 'N', 8, 2}, {"DAY", 'D', 8, 0}});
        table::use("SEED", table::OpenMode::Exclusive);
        table::WorkArea& w = *table::current();
        for (int i = 0; i < 40; ++i) {
            w.appendBlank();
            w.fieldPut("CODE", base::StrZero(i * 7 % 40, 6));
            w.fieldPut("NAME", std::string(static_cast<std::size_t>(1 + i % 12), static_cast<char>('A' + i % 3)));
            w.fieldPut("QTY", i * 1.5);
            if (i % 3) w.fieldPut("DAY", base::Date::fromYmd(2021, 1 + i % 12, 1 + i % 28));
        }
        table::closeAll();
        std::FILE* f = std::fopen("SEED.DBF", "rb");
        std::string out;
        char buf[4096];
        for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        if (f) std::fclose(f);
        // The header says the table has its compound index, as a table whose
        // index a program wrote does.
        if (out.size() > 28) out[28] = static_cast<char>(out[28] | 1);
        return out;
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::enterFolder();
    const std::string& dbf = tableBytes();
    for (std::size_t bound : fuzzing::nodeBounds()) {
        fuzzing::writeFile("FUZZ.DBF", reinterpret_cast<const unsigned char*>(dbf.data()), dbf.size());
        fuzzing::writeFile("FUZZ.CDX", data, size);
        fuzzing::setNodeBound(bound);
        try {
            table::OpenResult r = table::use("FUZZ", table::OpenMode::Shared);
            if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) {
                table::WorkArea& w = *table::current();
                fuzzing::exercise(w);
                w.setOrder(w.orderCount());
                w.goTo(5);
                if (w.rlock()) {
                    w.fieldPut("CODE", std::string("Z"));
                    w.fieldPut("NAME", std::string("ZZZZZZZZZZZZ"));
                    w.unlock();
                }
                if (w.appendBlank()) {
                    w.fieldPut("CODE", std::string("000000"));
                    w.unlock();
                }
                fuzzing::exercise(w);
            }
        } catch (const base::RuntimeError&) {
        }
        try {
            table::closeAll();
        } catch (const base::RuntimeError&) {
        }
    }
    fuzzing::setNodeBound(0);
    return 0;
}
