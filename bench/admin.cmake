quivo_bench(admin_bench admin_bench.cpp DEPS admin headless)
