quivo_bench(shell_bench shell_bench.cpp DEPS shell headless)
