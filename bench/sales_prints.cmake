quivo_bench(sales_prints_bench sales_prints_bench.cpp DEPS sales_prints headless qt)
