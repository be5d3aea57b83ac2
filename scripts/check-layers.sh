#!/usr/bin/env bash
# Fails when a source file includes a header of a layer its own layer may not use: the arrows
# between the libraries under src/ run one way, and this keeps them so. Prints one line per
# offending include and exits 1; prints nothing and exits 0 when every include is allowed.
set -euo pipefail
cd "$(dirname "$0")/.."

# Which layers each layer may include (itself always). Keep in step with the
# target_link_libraries lines in src/*/CMakeLists.txt.
declare -A allowed=(
  [app]="frontend content combat session synth analysis platform"
  [frontend]="combat session platform"
  [content]="session synth analysis platform"
  [combat]="session platform"
  [session]="analysis platform"
  [synth]="platform"
  [analysis]="platform"
  [platform]=""
)

failed=0
for dir in src/*/; do
  layer="$(basename "$dir")"
  if [[ -z "${allowed[$layer]+set}" ]]; then
    echo "src/$layer: layer $layer is not in the allowed-list of scripts/check-layers.sh"
    failed=1
    continue
  fi
  # file:line:text of every quoted include whose first folder names a layer.
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([A-Za-z0-9_]+)/ ]] || continue
    target="${BASH_REMATCH[1]}"
    [[ "$target" == "$layer" ]] && continue
    # Only folders that are layers are judged; any other quoted include is not ours to check.
    [[ -n "${allowed[$target]+set}" || -d "src/$target" ]] || continue
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      include="$(sed -E 's/^[[:space:]]*//; s/[[:space:]]+$//' <<<"$text")"
      echo "$file:$line: $include: layer $layer may not include layer $target"
      failed=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" | sort -t: -k1,1 -k2,2n)
done
exit "$failed"
