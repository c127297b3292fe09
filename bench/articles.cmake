quivo_bench(articles_bench articles_bench.cpp DEPS masters headless)
target_include_directories(articles_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
