quivo_bench(table_bench table_bench.cpp DEPS table)
target_include_directories(table_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/table)
