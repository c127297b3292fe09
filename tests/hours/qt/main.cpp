// The ledger's prints written as PDF files by Qt and read back with poppler.
#include "support/private_cups_main.hpp"
#include "support/sanitizer_options.hpp"

int main(int argc, char** argv) { return runWithPrivateCups(argc, argv); }
