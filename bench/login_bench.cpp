// The time the login takes to check a typed password against its stored
// digest (the slow, salted digest is the cost a wrong guess pays too), and a
// wrong try at the login's check for a user that exists and for one that does
// not: the two take the same time, so the form tells nobody which user
// numbers exist (the last figure: how far apart they are, in percent).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "shell/login.hpp"
#include "shell/password.hpp"

namespace {

double median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main() {
    const std::string stored = shell::passwordDigest("Segreto1");
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        const auto t0 = bench::Clock::now();
        const bool ok = shell::passwordMatches(stored, i % 2 ? "Segreto1" : "Sbagliata");
        const double took = bench::msSince(t0);
        if (ok != (i % 2 == 1)) {
            std::fprintf(stderr, "login_bench: wrong verification result\n");
            return 1;
        }
        ms.push_back(took);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("login_digest_verify: %.1f ms\n", ms[ms.size() / 2]);
    std::printf("login_digest_verify_max: %.1f ms\n", ms.back());

    // The login's own check on a user table of a few users, by number.
    bench::Session session("login_bench");
    if (!session.ok()) return 1;
    table::use("USER", table::OpenMode::Exclusive);
    for (const char* number : {"000", "001", "002", "003"}) {
        table::WorkArea& w = *table::current();
        w.appendBlank();
        w.fieldPut("UTNR", std::string(number));
        w.fieldPut("USERID", "USER" + std::string(number));
        w.fieldPut("GRP", 1.0);
        w.fieldPut("PWD", stored);
    }
    table::closeAll();
    const int rounds = bench::sized(9, 3, 3);
    std::vector<double> known, unknown;
    for (int i = 0; i < rounds; ++i) {
        // Interleaved, so that the machine's load weighs on both alike.
        for (const bool exists : {true, false}) {
            const auto t0 = bench::Clock::now();
            const shell::LoginCheck r = shell::checkLogin(2, exists ? "2" : "77", "Sbagliata");
            const double took = bench::msSince(t0);
            if (r.ok || r.error != shell::kLoginWrong) {
                std::fprintf(stderr, "login_bench: a wrong password was not refused as such\n");
                return 1;
            }
            (exists ? known : unknown).push_back(took);
        }
    }
    const double k = median(known), u = median(unknown);
    std::printf("login_wrong_known_user: %.1f ms\n", k);
    std::printf("login_wrong_unknown_user: %.1f ms\n", u);
    std::printf("login_unknown_known_apart: %.1f %%\n", 100.0 * std::fabs(u - k) / k);
    return 0;
}
