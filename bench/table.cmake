quivo_bench(table_bench table_bench.cpp DEPS table dictionary)
