// The production labels written as PDF files need Qt: its PDF writer, its
// fonts for the measured widths, and a private print service for the run.
#include "support/private_cups_main.hpp"
#include "support/sanitizer_options.hpp"

int main(int argc, char** argv) { return runWithPrivateCups(argc, argv); }
