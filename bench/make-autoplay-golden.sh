#!/usr/bin/env bash
# Writes the golden table of autoplay results: every catalogue level × difficulty × bot × seed,
# one run a line, in a fixed order. tests/app/AutoplayGoldenTest.cpp plays the same runs and
# compares. Regenerate only for a deliberate change of the fight, in a commit of its own that
# says why:
#   bench/make-autoplay-golden.sh build/release/src/app/downbeat > tests/data/autoplay-golden.json
set -euo pipefail
downbeat="${1:?usage: $0 path/to/downbeat}"
levels=$(grep -c '<CatalogLevel>' "$(dirname "$0")/../data/Songs/Catalogue.xml")
first=1
echo '{"runs": ['
for level in $(seq 1 "$levels"); do
  for difficulty in Practice Normal Hard Expert; do
    for bot in perfect random idle; do
      for seed in 1 2 3; do
        results=$("$downbeat" autoplay --level "$level" --difficulty "$difficulty" --bot "$bot" \
          --seed "$seed" --json)
        [[ $first == 1 ]] || echo ','
        first=0
        printf '{"level": %d, "difficulty": "%s", "bot": "%s", "seed": %d, "results": %s}' \
          "$level" "$difficulty" "$bot" "$seed" "$results"
      done
    done
  done
done
echo
echo ']}'
