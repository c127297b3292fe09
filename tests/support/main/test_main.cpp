// The main() of every test executable that needs no application object of
// its own. With QUIVO_TEST_LOCALE set (ctest does so for the runs under an
// Italian locale) the C library's locale is switched to it first, as the
// window toolkit does on an Italian desktop; a locale that is not installed,
// or that still writes a decimal point, fails the run rather than letting it
// pass without testing anything.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/sanitizer_options.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (const char* wanted = std::getenv("QUIVO_TEST_LOCALE"); wanted && *wanted) {
        if (!std::setlocale(LC_ALL, wanted)) {
            std::fprintf(stderr, "test locale %s is not installed (scripts/setup.sh generates it)\n", wanted);
            return 1;
        }
        if (std::strcmp(std::localeconv()->decimal_point, ".") == 0) {
            std::fprintf(stderr, "test locale %s writes a decimal point: nothing would be tested\n", wanted);
            return 1;
        }
        std::printf("C library locale: %s (decimal separator \"%s\")\n", wanted, std::localeconv()->decimal_point);
    }
    return RUN_ALL_TESTS();
}
