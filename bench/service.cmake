quivo_bench(service_bench service_bench.cpp DEPS service modules headless)
target_include_directories(service_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
