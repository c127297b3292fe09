quivo_bench(ddt_invoicing_bench ddt_invoicing_bench.cpp DEPS sales documents headless)
