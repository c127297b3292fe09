quivo_bench(bank_file_bench bank_file_bench.cpp DEPS accounting headless)
