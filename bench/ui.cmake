quivo_bench(ui_bench ui_bench.cpp DEPS ui headless)
