quivo_bench(stats_bench stats_bench.cpp DEPS stats headless)
