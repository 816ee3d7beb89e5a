#!/usr/bin/env bash
# Benchmark (not a test) of the PPP client's framing and deframing against
# a table-driven FCS-16 pass and a memcpy over the same 1500 bytes; the goal
# is each at most 1.5 times the FCS pass. Builds with the host's compiler
# at -O2 into a temporary folder and prints the figures.
# Usage: tools/bench/ppp-framing.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
${CXX:-g++} -std=c++17 -O2 -I"$top/driver/core" "$top/tools/bench/PppFramingBench.cpp" \
    "$top/driver/core/PppFrame.cpp" -o "$out/bench"
"$out/bench"
