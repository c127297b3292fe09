// The data-file reader: any bytes as a table, opened shared and exclusively
// and read the way programs read tables. A malformed file must end as a
// refused open or a run-time error; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.hpp"
#include "platform/base/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::enterFolder();
    fuzzing::writeFile("FUZZ.DBF", data, size);
    std::remove("FUZZ.CDX");
    for (table::OpenMode mode : {table::OpenMode::Shared, table::OpenMode::Exclusive}) {
        try {
            table::OpenResult r = table::use("FUZZ", mode);
            if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) fuzzing::exercise(*table::current());
        } catch (const base::RuntimeError&) {
        }
        try {
            table::closeAll();
        } catch (const base::RuntimeError&) {
        }
    }
    return 0;
}
