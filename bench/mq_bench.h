#pragma once
// The multiquadric benchmarks, run by the benchmark program beside the projection ones.
#include <map>
#include <string>

void register_multiquadric_benchmarks();
// Prints the solve's time relative to the peer solver; t holds the time of every run by name.
void print_multiquadric_ratios(const std::map<std::string, double>& t);
