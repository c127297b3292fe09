// The time the login takes to check a typed password against its stored
// digest (the slow, salted digest is the cost a wrong guess pays too).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "shell/password.hpp"

int main() {
    const std::string stored = shell::passwordDigest("Segreto1");
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = shell::passwordMatches(stored, i % 2 ? "Segreto1" : "Sbagliata");
        const auto t1 = std::chrono::steady_clock::now();
        if (ok != (i % 2 == 1)) {
            std::fprintf(stderr, "login_bench: wrong verification result\n");
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("login_digest_verify: %.1f ms\n", ms[ms.size() / 2]);
    std::printf("login_digest_verify_max: %.1f ms\n", ms.back());
    return 0;
}
