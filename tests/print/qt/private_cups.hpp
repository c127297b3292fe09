#pragma once
// The private print service of this test run.
#include "support/private_cups_main.hpp"
