#pragma once
// The private print service of this test run.
#include "support/private_cups.hpp"

// The scheduler started by main, before Qt's print support first asks for printers.
PrivateCups& privateCups();
