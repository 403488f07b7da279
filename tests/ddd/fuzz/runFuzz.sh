#!/bin/sh
# Runs the download-file fuzz target for the given number of inputs from a fixed seed and a fresh corpus, seeded with
# the sample downloads when they are present, so that every run tries the same inputs whatever the clock, the
# machine's speed or an earlier run; inputs reach the size of a full second-generation card (67 KB).
# Anything found is written next to the corpus and fails the test.
set -eu
fuzzer=$1
workdir=$2
runs=$3
samples=${4:-}
rm -rf "$workdir/corpus"
mkdir -p "$workdir/corpus" "$workdir/artifacts"
seeds=""
if [ -n "$samples" ] && [ -d "$samples/ddd" ]; then
  seeds="$samples/ddd"
fi
cd "$workdir"
# shellcheck disable=SC2086
exec "$fuzzer" -seed=1 -runs="$runs" -max_len=120000 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$workdir/artifacts/" -print_final_stats=1 "$workdir/corpus" $seeds
