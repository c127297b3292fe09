quivo_bench(sales_bench sales_bench.cpp DEPS modules sales headless)
