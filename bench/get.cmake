quivo_bench(get_bench get_bench.cpp DEPS ui headless)
