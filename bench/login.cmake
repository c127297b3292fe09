quivo_bench(login_bench login_bench.cpp DEPS shell headless)
