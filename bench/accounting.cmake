quivo_bench(accounting_bench accounting_bench.cpp DEPS accounting modules headless)
