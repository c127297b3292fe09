// The Qt tests need the application object for the whole run.
#include "support/qt_test_main.hpp"
#include "support/sanitizer_options.hpp"

int main(int argc, char** argv) { return runQtTests(argc, argv); }
