#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the real program of one or two builds under the X server of $DISPLAY, run
alternately round after round, and prints one Markdown table of min / median / max.

Each run: start (launch to the window mapped and to its first picture on screen), a
second to settle, SECONDS of play by a fixed script, then an About box open for
BOX_SECONDS, then Escape. The script only moves the player, round the playfield
(Right 1.5 s, Down 1 s, Left 1.5 s, Up 1 s, over and over) with no Space: at level 1 no
keyboard is thrown, so the game cannot end early and every run does the same work.
Per thread, from /proc: processor time (schedstat, in nanoseconds), wakeups (voluntary
context switches) and, through perf when it can count them, system calls.

Each build keeps one cache and one settings folder for all its runs; the first run of
each build starts with both empty and is reported apart, the others are the table.

bench/window/run.sh wraps this in Xvfb; see there."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PLAY_SCRIPT = [("Right", 1.5), ("Down", 1.0), ("Left", 1.5), ("Up", 1.0)]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, stdout=subprocess.DEVNULL)


def thread_name(pid, tid):
    if tid == pid:
        return "main"
    try:
        return Path(f"/proc/{pid}/task/{tid}/comm").read_text().strip()
    except OSError:
        return "?"


def snapshot(pid):
    """Per thread name: [cpu ns, voluntary switches, involuntary switches]."""
    threads = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        tid = int(task.name)
        try:
            ns = int((task / "schedstat").read_text().split()[0])
            status = dict(line.split(":\t", 1) for line in (task / "status").read_text().splitlines() if ":\t" in line)
        except OSError:
            continue
        name = thread_name(pid, tid)
        row = threads.setdefault(name, [0, 0, 0])
        row[0] += ns
        row[1] += int(status["voluntary_ctxt_switches"])
        row[2] += int(status["nonvoluntary_ctxt_switches"])
    return threads


def difference(before, after, seconds):
    """Per thread name: (percent of a core, wakeups a second)."""
    out = {}
    for name, (ns, vol, _) in after.items():
        ns0, vol0, _ = before.get(name, [0, 0, 0])
        out[name] = (100 * (ns - ns0) / 1e9 / seconds, (vol - vol0) / seconds)
    return out


def memory_mb(pid):
    fields = dict(line.split(":", 1) for line in Path(f"/proc/{pid}/status").read_text().splitlines() if ":" in line)
    return int(fields["VmRSS"].split()[0]) / 1024


class Syscalls:
    """perf counting system calls per thread while the play runs, where perf can."""

    def __init__(self, pid, seconds, out):
        self.out = out
        self.proc = None
        if shutil.which("perf"):
            self.proc = subprocess.Popen(
                ["perf", "stat", "-e", "raw_syscalls:sys_enter", "--per-thread", "-p", str(pid), "-x", ",",
                 "-o", str(out), "--", "sleep", str(seconds)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def per_second(self, pid, names, seconds):
        if self.proc is None or self.proc.wait() != 0 or not self.out.exists():
            return {}
        counts = {}
        for line in self.out.read_text().splitlines():
            parts = line.split(",")
            if len(parts) < 4 or "-" not in parts[0] or not parts[1].strip().isdigit():
                continue
            tid = int(parts[0].rsplit("-", 1)[1])
            name = names.get(tid, "main" if tid == pid else parts[0].rsplit("-", 1)[0])
            counts[name] = counts.get(name, 0) + int(parts[1]) / seconds
        return counts


def thread_names(pid):
    return {int(t.name): thread_name(pid, int(t.name)) for t in Path(f"/proc/{pid}/task").iterdir()}


def find_window(pid):
    for _ in range(200):
        found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "^Quorvane$"],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.01)
    raise RuntimeError("no window")


def wait_gone(pid, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                if stat.read().split(") ", 1)[1].startswith("Z"):
                    return
        except OSError:
            return
        time.sleep(0.02)
    raise RuntimeError(f"process {pid} did not end")


def play(seconds):
    end = time.monotonic() + seconds
    step = 0
    while time.monotonic() < end:
        key, hold = PLAY_SCRIPT[step % len(PLAY_SCRIPT)]
        xdotool("keydown", key)
        time.sleep(min(hold, max(0.0, end - time.monotonic())))
        xdotool("keyup", key)
        step += 1


def run_once(watch, program, env, seconds, box_seconds, work):
    # The program inherits standard error; its standard output is the watcher's answer.
    started = subprocess.run([watch, program], env=env, stdout=subprocess.PIPE, text=True, check=True,
                             timeout=30).stdout.split()
    pid, mapped, painted = int(started[0]), float(started[1]), float(started[2])
    window = find_window(pid)
    time.sleep(1)
    xdotool("windowfocus", "--sync", window)
    names = thread_names(pid)
    counter = Syscalls(pid, seconds, work / f"perf-{pid}")
    s0, t0 = snapshot(pid), time.monotonic()
    play(seconds)
    s1, t1 = snapshot(pid), time.monotonic()
    rss = memory_mb(pid)
    names.update(thread_names(pid))
    calls = counter.per_second(pid, names, seconds)
    # Help > About: the menu by its access key, then the entry by its own.
    xdotool("key", "alt+h")
    time.sleep(0.3)
    xdotool("key", "a")
    time.sleep(0.5)
    b0, u0 = snapshot(pid), time.monotonic()
    time.sleep(box_seconds)
    b1, u1 = snapshot(pid), time.monotonic()
    xdotool("key", "Return")
    time.sleep(0.3)
    xdotool("windowfocus", "--sync", window, "key", "Escape")
    wait_gone(pid)
    return {
        "mapped": mapped, "painted": painted, "rss": rss,
        "play": difference(s0, s1, t1 - t0), "box": difference(b0, b1, u1 - u0), "calls": calls,
    }


def spread(values, digits=2):
    if not values:
        return "n/a"
    values = sorted(values)
    return " / ".join(f"{v:.{digits}f}" for v in (values[0], statistics.median(values), values[-1]))


def table(builds, runs, first):
    # Threads by name, the ones that cost most first.
    names = {}
    for results in runs.values():
        for r in results:
            for name, (cpu, _) in r["play"].items():
                names[name] = names.get(name, 0) + cpu
    ordered = ["main"] + [n for n in sorted(names, key=names.get, reverse=True) if n != "main"]
    labels = [Path(b).name for b in builds]
    if len(set(labels)) < len(labels):
        labels = builds
    rows = [("| measure | " + " | ".join(labels) + " |"), "|---|" + "---|" * len(builds)]

    def row(title, pick, digits=2):
        cells = []
        for b in builds:
            cells.append(spread([v for v in (pick(r) for r in runs[b]) if v is not None], digits))
        rows.append(f"| {title} | " + " | ".join(cells) + " |")

    row("processor, whole program, playing (% of a core)", lambda r: sum(c for c, _ in r["play"].values()))
    for n in ordered:
        row(f"&nbsp;&nbsp;thread {n} (%)", lambda r, n=n: r["play"].get(n, (None, None))[0])
    row("wakeups a second, whole program, playing", lambda r: sum(w for _, w in r["play"].values()), 0)
    for n in ordered:
        row(f"&nbsp;&nbsp;thread {n}", lambda r, n=n: r["play"].get(n, (None, None))[1], 0)
    if any(r["calls"] for rs in runs.values() for r in rs):
        row("system calls a second, whole program, playing", lambda r: sum(r["calls"].values()) or None, 0)
        for n in ordered:
            row(f"&nbsp;&nbsp;thread {n}", lambda r, n=n: r["calls"].get(n), 0)
    row("processor, About box open (%)", lambda r: sum(c for c, _ in r["box"].values()))
    row("&nbsp;&nbsp;thread main (%)", lambda r: r["box"].get("main", (None, None))[0])
    row("launch to the window mapped (ms)", lambda r: r["mapped"], 0)
    row("launch to its first picture on screen (ms)", lambda r: r["painted"], 0)
    row("resident memory after play (MB)", lambda r: r["rss"], 1)
    cells = []
    for b in builds:
        r = first[b]
        cells.append(f"{sum(c for c, _ in r['play'].values()):.2f}% (" +
                     ", ".join(f"{n} {c:.2f}" for n, (c, _) in sorted(r["play"].items(), key=lambda i: -i[1][0])
                               if c >= 0.01) + f"), {r['rss']:.1f} MB")
    rows.append("| first run, empty cache and settings: processor while playing, memory | " + " | ".join(cells) + " |")
    return "\n".join(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("builds", nargs="+", help="build folders (one or two), each with bin/quorvane")
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--box-seconds", type=float, default=10)
    args = parser.parse_args()
    builds = [str(Path(b).resolve()) for b in args.builds]
    watchers = [Path(b) / "bin" / "quorvane-launch-watch" for b in builds]
    watch = next((str(w) for w in watchers if w.exists()), None)
    if watch is None:
        sys.exit("build the quorvane-launch-watch target in one of the builds first")
    for b in builds:
        if not (Path(b) / "bin" / "quorvane").exists():
            sys.exit(f"no bin/quorvane in {b}")

    with tempfile.TemporaryDirectory() as temporary:
        work = Path(temporary)
        envs = {}
        for i, b in enumerate(builds):
            env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=str(work / f"config{i}"),
                       XDG_CACHE_HOME=str(work / f"cache{i}"))
            env.pop("QT_QPA_PLATFORM", None)
            envs[b] = env
        runs = {b: [] for b in builds}
        first = {}
        for round_ in range(args.rounds + 1):
            # Alternately first and second, so that neither always runs on a warmer machine.
            order = builds if round_ % 2 == 0 else list(reversed(builds))
            for b in order:
                program = str(Path(b) / "bin" / "quorvane")
                result = run_once(watch, program, envs[b], args.seconds, args.box_seconds, work)
                print(f"round {round_} {Path(b).name}: {sum(c for c, _ in result['play'].values()):.2f}%",
                      file=sys.stderr)
                if round_ == 0:
                    first[b] = result
                else:
                    runs[b].append(result)
        print(table(builds, runs, first))


if __name__ == "__main__":
    main()
