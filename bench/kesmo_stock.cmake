quivo_bench(kesmo_stock_bench kesmo_stock_bench.cpp DEPS kesmo_stock modules headless)
target_include_directories(kesmo_stock_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
