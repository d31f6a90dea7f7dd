#pragma once
// Per-point grid queries of this library (grid_bench.cpp).
void register_grid_benchmarks();
