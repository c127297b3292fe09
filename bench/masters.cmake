quivo_bench(masters_bench masters_bench.cpp DEPS masters headless)
