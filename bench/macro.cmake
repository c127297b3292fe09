quivo_bench(macro_bench macro_bench.cpp DEPS macro table dictionary)
