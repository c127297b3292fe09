quivo_bench(shell_start_bench shell_start_bench.cpp DEPS shell qt)
