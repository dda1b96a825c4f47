// The figure a benchmark reports from its runs: the middle one, so that a slow moment of a
// shared machine does not count. Zero when there were no runs.
#pragma once

#include <algorithm>
#include <vector>

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
