#!/usr/bin/env bash
# Start-up cost of the game beside a bare SDL2 + SDL2_ttf program: each runs from exec to its
# first presented frame and leaves, in interleaved pairs (game, bare, game, bare ...), so that
# a machine whose speed drifts slows both alike. Prints the median wall time and peak memory of
# each and the median of the pair-by-pair ratios.
#
#   bench/startup/startup-pair.sh [PAIRS] [BUILD_DIR]     (defaults: 15, build/release)
#
# The video driver is the caller's: SDL_VIDEODRIVER=dummy measures the program's own cost;
# under xvfb-run it measures a real window. Needs /usr/bin/time (Debian package `time`).
set -euo pipefail

pairs=${1:-15}
build=${2:-build/release}
game="$build/app/numbrawl"
bare="$build/bench/startup/startup_bare"
for exe in "$game" "$bare"; do
    [[ -x $exe ]] || { echo "startup-pair: $exe is missing; build the release preset first" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "startup-pair: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Wall time from /usr/bin/time has 10 ms steps; take our own clock for it instead.
run() {
    local t0 t1 rss
    t0=$(date +%s%N)
    /usr/bin/time -o "$data/rss" -f '%M' "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000 )) $(tail -n 1 "$data/rss")"
}

median() { sort -n | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

# One warm-up of each, so that neither pays for a cold file cache.
run "$game" --seconds 0.001 --data-dir "$data" >/dev/null
run "$bare" >/dev/null

gt=() gm=() bt=() bm=() rt=() rm=()
for ((i = 0; i < pairs; ++i)); do
    read -r t m < <(run "$game" --seconds 0.001 --data-dir "$data")
    read -r t2 m2 < <(run "$bare")
    gt+=("$t") gm+=("$m") bt+=("$t2") bm+=("$m2")
    rt+=("$(awk -v a="$t" -v b="$t2" 'BEGIN {printf "%.3f", a / b}')")
    rm+=("$(awk -v a="$m" -v b="$m2" 'BEGIN {printf "%.3f", a / b}')")
done

med() { printf '%s\n' "$@" | median; }
printf 'driver %s, %d pairs, medians\n' "${SDL_VIDEODRIVER:-default}" "$pairs"
printf '%-8s %10s %12s\n' "" "time ms" "peak MiB"
printf '%-8s %10.1f %12.1f\n' game "$(awk -v v="$(med "${gt[@]}")" 'BEGIN {print v / 1000}')" \
    "$(awk -v v="$(med "${gm[@]}")" 'BEGIN {print v / 1024}')"
printf '%-8s %10.1f %12.1f\n' bare "$(awk -v v="$(med "${bt[@]}")" 'BEGIN {print v / 1000}')" \
    "$(awk -v v="$(med "${bm[@]}")" 'BEGIN {print v / 1024}')"
printf '%-8s %9.2fx %11.2fx\n' ratio "$(med "${rt[@]}")" "$(med "${rm[@]}")"
