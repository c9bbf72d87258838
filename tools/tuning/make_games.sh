#!/usr/bin/env bash
# Plays the games of the evaluation's tuning set with fastchess and turns them
# into one positions file for zolt_tune (README, "Tuning the evaluation"):
#   (a) zolt against zolt at a fixed node count per move, and
#   (b) zolt against Stockfish with UCI_LimitStrength at a few UCI_Elo levels
#       at a fast clock,
# every game from an opening of the 8-move book (a random order fixed by the
# seed), Hash 16, two games at a time, moves written in UCI notation; then
# zolt_tuning_set over all the PGNs. Against Stockfish each opening is played
# with both colours; zolt against itself plays each opening once, since at a
# fixed node count the game with colours swapped is the same game.
#
# Usage: tools/tuning/make_games.sh [self-games] [games-per-level] [out-dir]
#   defaults 8000, 200 and /tmp/zolt-tuning; writes OUT/self.pgn,
#   OUT/sf<elo>.pgn, their fastchess logs and OUT/positions.txt.
# Settings from the environment (defaults in brackets): NODES [3000] per
# move in (a); TC [1+0.01] in (b); LEVELS ["1400 1800 2200"]; SEED [20261213];
# FASTCHESS [/tmp/fastchess/fastchess]; BOOK [/tmp/fastchess/8moves_v3.pgn];
# STOCKFISH [/usr/games/stockfish]; MAX_PER_GAME [0: every quiet position].
# The same settings and binaries play the same games up to the engines' own
# timing (the node-count games repeat exactly).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
self_games=${1:-8000}
level_games=${2:-200}
out=${3:-/tmp/zolt-tuning}
nodes=${NODES:-3000}
tc=${TC:-1+0.01}
levels=${LEVELS:-1400 1800 2200}
seed=${SEED:-20261213}
fastchess=${FASTCHESS:-/tmp/fastchess/fastchess}
book=${BOOK:-/tmp/fastchess/8moves_v3.pgn}
stockfish=${STOCKFISH:-/usr/games/stockfish}
max_per_game=${MAX_PER_GAME:-0}

# The tools: fastchess and the book, the Release engine and zolt_tuning_set
# as the working tree has them.
if [ ! -x "$fastchess" ]; then
  "$root/../shared/testing/build-fastchess.sh" "$(dirname "$fastchess")"
fi
if [ ! -f "$book" ]; then
  unzip -o -q "$root/../shared/testing/8moves_v3.pgn.zip" -d "$(dirname "$book")"
fi
[ -f "$root/build/CMakeCache.txt" ] || cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j 2 --target zolt zolt_tuning_set >/dev/null
zolt="$root/build/zolt"

mkdir -p "$out/engine"  # the engines' working directory: no Zolt.cfg there
# Absolute paths: fastchess runs from OUT.
out=$(cd "$out" && pwd)
fastchess=$(realpath "$fastchess")
book=$(realpath "$book")
pgns=()

# One fastchess run of `games` games, `per_opening` (1 or 2) from each
# opening, into OUT/NAME.pgn; the remaining arguments name the engines and
# their limits.
play() {
  local name=$1 games=$2 per_opening=$3 run_seed=$4
  shift 4
  rm -f "$out/$name.pgn" "$out/$name.log"
  echo "$name: $games games"
  # From OUT, where fastchess leaves its state file (config.json).
  (cd "$out" && "$fastchess" "$@" \
    -openings file="$book" format=pgn order=random -srand "$run_seed" \
    -rounds $(((games + per_opening - 1) / per_opening)) -games "$per_opening" -concurrency 2 \
    -resign movecount=3 score=1000 twosided=true -draw movenumber=40 movecount=8 score=10 \
    -pgnout file="$out/$name.pgn" notation=uci >"$out/$name.log" 2>&1)
  grep -E '^(Results of|Games:|Elo:|Points:)' "$out/$name.log" | tail -n 4 || true
  pgns+=("$out/$name.pgn")
}

if [ "$self_games" -gt 0 ]; then
  play self "$self_games" 1 "$seed" \
    -engine cmd="$zolt" name=zolt-a dir="$out/engine" -engine cmd="$zolt" name=zolt-b dir="$out/engine" \
    -each proto=uci tc=inf nodes="$nodes" option.Hash=16
fi
if [ "$level_games" -gt 0 ]; then
  for elo in $levels; do
    play "sf$elo" "$level_games" 2 $((seed + elo)) \
      -engine cmd="$zolt" name=zolt dir="$out/engine" option.Hash=16 \
      -engine cmd="$stockfish" name="sf$elo" option.UCI_LimitStrength=true option.UCI_Elo="$elo" \
      option.Threads=1 option.Hash=16 \
      -each proto=uci tc="$tc"
  done
fi

"$root/build/zolt_tuning_set" --max-per-game "$max_per_game" --out "$out/positions.txt" "${pgns[@]}"
echo "positions: $out/positions.txt ($(wc -l <"$out/positions.txt") lines)"
