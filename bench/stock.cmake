quivo_bench(stock_bench stock_bench.cpp DEPS stock headless)
