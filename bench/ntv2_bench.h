#pragma once
// Loading NTv2 files of the query benchmark's grid, and PROJ's hgridshift on the same points
// (ntv2_bench.cpp).
#include <map>
#include <string>

void register_ntv2_benchmarks();
// Prints BILIPUN2 against PROJ hgridshift and the load against one read of the file's bytes.
void print_ntv2_ratios(const std::map<std::string, double>& ns_per_iteration);
