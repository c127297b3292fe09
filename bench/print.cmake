quivo_bench(print_bench print_bench.cpp DEPS print qt headless)
