#include "stock_fixture.hpp"
TEST_F(StockTest, Placeholder) {}
