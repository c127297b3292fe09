quivo_bench(charts_bench charts_bench.cpp DEPS charts headless)
