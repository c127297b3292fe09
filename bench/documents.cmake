quivo_bench(documents_bench documents_bench.cpp DEPS sales documents headless)
