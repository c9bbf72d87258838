#!/usr/bin/env python3
"""Time to depth and nodes per second of the two searches, side by side.

Runs the engine over UCI on the middle-game positions of `make bench`
(tools/bench_search.sh), each from a fresh process: the original search
(Hash 0) to depth ORIGINAL_DEPTH and the full search (Hash 16) to depth
FULL_DEPTH. Prints, per depth reported, the sum over the positions of the
time (ms, as the engine reports it) and the nodes, then each search's
nodes per second over the whole run.

Usage: tools/full_search_speed.py [engine] [original-depth] [full-depth]
"""
import subprocess
import sys

POSITIONS = [
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8",
    "r2q1rk1/pp1nbppp/2p1pn2/3p1b2/2PP4/1QN1PN2/PP2BPPP/R1B2RK1 w - - 0 9",
    "r1bqk2r/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQK2R w KQkq - 0 7",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2rq1rk1/pp1bppbp/3p1np1/4n3/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 12",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 12",
]


def field(words, name):
    return int(words[words.index(name) + 1]) if name in words else None


def search(engine, fen, hash_mb, depth):
    """The (depth, time, nodes) of each depth line of one fresh search."""
    commands = f"uci\nsetoption name Hash value {hash_mb}\nisready\nposition fen {fen}\ngo depth {depth}\n"
    process = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    process.stdin.write(commands)
    process.stdin.flush()
    lines = []
    for line in process.stdout:
        words = line.split()
        if words[:1] == ["bestmove"]:
            break
        if words[:2] == ["info", "depth"] and "pv" in words and "multipv" not in words[:4]:
            lines.append((field(words, "depth"), field(words, "time"), field(words, "nodes")))
    process.stdin.write("quit\n")
    process.stdin.close()
    process.wait()
    return lines


def run(engine, hash_mb, depth):
    by_depth = {}
    for fen in POSITIONS:
        for d, time_ms, nodes in search(engine, fen, hash_mb, depth):
            total = by_depth.setdefault(d, [0, 0, 0])
            total[0] += time_ms
            total[1] += nodes
            total[2] += 1
    return by_depth


def main():
    engine = sys.argv[1] if len(sys.argv) > 1 else "build/zolt"
    original_depth = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    full_depth = int(sys.argv[3]) if len(sys.argv) > 3 else 14
    runs = [("original search (Hash 0)", run(engine, 0, original_depth)),
            ("full search (Hash 16)", run(engine, 16, full_depth))]
    print(f"{len(POSITIONS)} positions; sums over those that reported the depth")
    print("| depth | " + " | ".join(f"{name}: ms, nodes" for name, _ in runs) + " |")
    print("|---|" + "---|" * len(runs))
    for d in range(1, max(original_depth, full_depth) + 2):
        cells = []
        for _, by_depth in runs:
            t = by_depth.get(d)
            cells.append(f"{t[0]}, {t[1]}" + ("" if t[2] == len(POSITIONS) else f" ({t[2]} positions)") if t else "-")
        if any(c != "-" for c in cells):
            print(f"| {d} | " + " | ".join(cells) + " |")
    for name, by_depth in runs:
        deepest = max(by_depth)
        time_ms, nodes, _ = by_depth[deepest]
        print(f"{name}: {nodes} nodes in {time_ms} ms to depth {deepest}, {nodes * 1000 // max(time_ms, 1)} nodes per second")


if __name__ == "__main__":
    main()
