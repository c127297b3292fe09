// Eight workstations (processes) of random mixed operations on one shared
// table in a local folder (the workload of stress_workload.hpp). The
// full-size run of bench/table_stress.sh uses 10,000 operations each.
#include "stress_workload.hpp"
#include "table_fixture.hpp"

namespace {

class Stress : public TableTest {};

TEST_F(Stress, EightWorkstationsOfRandomMixedOperationsKeepTheIndexSound) {
    stress::run({dir_.path()}, dir_.path(), 8, stress::opsPerProcess(1500));
}

} // namespace
