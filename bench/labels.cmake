quivo_bench(labels_bench labels_bench.cpp DEPS labels print headless qt)
