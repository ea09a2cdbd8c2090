#!/usr/bin/env python3
"""Start times of bench_app builds against the bare SDL program, interleaved.

Each round starts the bare program once, then each given bench_app binary's
app start (juice scene, drawn headless, one frame), and times each from the
fork to the first drawn frame the child reports on its descriptor 3, as
bench_app itself does. Comparing an old and a new binary in one run puts a
busy spell of a shared machine on both alike. Pin it to processors with
taskset to measure a smaller machine:

    taskset -c 2,3 scripts/start_times.py 25 /tmp/old-bench_app build/bench/bench_app

Every binary keeps one data folder for all its rounds (a returning player's
starts); --cold gives every start a fresh one (a first start ever).
"""

import argparse
import os
import shutil
import statistics
import struct
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def first_frame_ms(args):
    r, w = os.pipe()
    os.set_inheritable(w, True)
    start = time.monotonic_ns()
    pid = os.fork()
    if pid == 0:
        os.dup2(w, 3)
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, 1)
        os.dup2(null, 2)
        os.execv(args[0], args)
    os.close(w)
    data = os.read(r, 8)
    os.close(r)
    os.waitpid(pid, 0)
    if len(data) != 8:
        raise SystemExit(f"{args[0]}: no first frame reported")
    return (struct.unpack("q", data)[0] - start) / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("rounds", type=int)
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--cold", action="store_true", help="a fresh data folder for every start")
    o = parser.parse_args()
    folders = {b: tempfile.mkdtemp(prefix="start-times-") for b in o.binaries}
    bare, app = [], {b: [] for b in o.binaries}
    for _ in range(o.rounds):
        bare.append(first_frame_ms([o.binaries[0], "--bare"]))
        for b in o.binaries:
            if o.cold:
                shutil.rmtree(folders[b])
                os.mkdir(folders[b])
            app[b].append(first_frame_ms([b, "--app-start", "--headless", "--draw", "--scene", "juice", "--frames",
                                          "1", "--data-dir", folders[b], "--root", ROOT]))
    for f in folders.values():
        shutil.rmtree(f, ignore_errors=True)
    b_med = statistics.median(bare)
    print(f"bare: median {b_med:.1f} ms")
    for b in o.binaries:
        m = statistics.median(app[b])
        print(f"{b}: median {m:.1f} ms, start_ratio {m / b_med:.3f} (first {app[b][0]:.1f} ms, least {min(app[b]):.1f})")


if __name__ == "__main__":
    main()
