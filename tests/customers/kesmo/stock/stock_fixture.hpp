#pragma once
#include "customers/kesmo/kesmo_fixture.hpp"
class StockTest : public KesmoTest {};
