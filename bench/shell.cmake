quivo_bench(shell_bench shell_bench.cpp DEPS shell headless)
target_include_directories(shell_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/table)
