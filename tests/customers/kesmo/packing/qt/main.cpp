// The packing-list prints written as PDF files need Qt: the PDF writer and a
// private print service for the whole run.
#include "support/private_cups_main.hpp"
#include "support/sanitizer_options.hpp"

int main(int argc, char** argv) { return runWithPrivateCups(argc, argv); }
