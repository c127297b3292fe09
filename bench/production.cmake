quivo_bench(production_bench production_bench.cpp DEPS production headless)
