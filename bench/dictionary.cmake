quivo_bench(dictionary_bench dictionary_bench.cpp DEPS dictionary)
