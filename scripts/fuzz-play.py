#!/usr/bin/env python3
"""The play-through fuzzer (scripts/fuzz --play): python3 fuzz-play.py TREE TWOFOLD SECONDS.

Each round damages one asset of a copy of assets/ and lets the bot play three levels on it.
Passing: the game refuses to start (exit 1, "cannot be loaded") or plays its levels (exit 0, or 1
for levels lost). Failing: a signal or a sanitizer report (crash), the timeout (hang), or the bot
stuck at a level (a stranded player). Failing assets are kept in build-fuzz/play-failures/."""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

tree, game, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
rng = random.Random(int(os.environ.get("TWOFOLD_FUZZ_SEED", time.time_ns() & 0xFFFFFFFF)))
work = tempfile.mkdtemp(prefix="twofold-fuzz-play-")
workers = max(1, len(os.sched_getaffinity(0)))  # one game per core given (taskset)
for w in range(workers):
    shutil.copytree(os.path.join(tree, "assets"), os.path.join(work, "assets%d" % w))
assets = os.path.join(work, "assets0")
failures = os.path.join(tree, "build-fuzz", "play-failures")
os.makedirs(failures, exist_ok=True)

targets = []
for folder in ("levels", "prefabs", "resources", "resources/variants"):
    base = os.path.join(assets, folder)
    targets += [os.path.join(folder, n) for n in sorted(os.listdir(base)) if n.endswith(".json")]
# The first levels are the ones three levels of play reach: weigh them up.
early = [t for t in targets if re.match(r"levels/(level0[1-4]|bonus01)\.json$", t)]
originals = {t: open(os.path.join(assets, t), "rb").read() for t in targets}


def mutate(data):
    data = bytearray(data)
    kind = rng.randrange(6)
    if kind == 0 and data:  # flip a few bytes
        for _ in range(rng.randint(1, 8)):
            data[rng.randrange(len(data))] = rng.randrange(256)
    elif kind == 1 and data:  # cut short
        del data[rng.randrange(len(data)):]
    elif kind == 2:  # change a number
        numbers = list(re.finditer(rb"-?\d+(\.\d+)?", bytes(data)))
        if numbers:
            m = rng.choice(numbers)
            new = rng.choice([b"0", b"-1", b"1", b"2048", b"999999999", b"-2147483648", b"1e38", b"0.0001"])
            data[m.start():m.end()] = new
    elif kind == 3 and data:  # drop a piece
        a = rng.randrange(len(data))
        del data[a:a + rng.randint(1, 200)]
    elif kind == 4:  # splice in a piece of another asset
        other = originals[rng.choice(targets)]
        if other:
            a = rng.randrange(len(other))
            piece = other[a:a + rng.randint(1, 400)]
            at = rng.randrange(len(data) + 1)
            data[at:at] = piece
    else:  # change a string
        strings = list(re.finditer(rb'"[A-Za-z_/.]+"', bytes(data)))
        if strings:
            m = rng.choice(strings)
            data[m.start():m.end()] = rng.choice([b'""', b'"prefabs/none.json"', b'"Missing"', b"null", b"7"])
    return bytes(data)


deadline = time.time() + seconds
lock = threading.Lock()
counts = {"rounds": 0, "refused": 0, "played": 0}
failed = []


def worker(w):
    mine = random.Random(rng.randrange(1 << 30))
    assets = os.path.join(work, "assets%d" % w)
    data = os.path.join(work, "data%d" % w)
    while time.time() < deadline:
        with lock:
            counts["rounds"] += 1
            round_no = counts["rounds"]
            target = rng.choice(early) if rng.random() < 0.6 else rng.choice(targets)
            damaged = mutate(originals[target])
            seed = mine.randrange(1000)
        path = os.path.join(assets, target)
        with open(path, "wb") as f:
            f.write(damaged)
        shutil.rmtree(data, ignore_errors=True)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=1", UBSAN_OPTIONS="halt_on_error=1")
        cmd = [game, "--headless", "--autoplay", "--levels", "3", "--seed", str(seed), "--assets", assets,
               "--data-dir", data]
        try:
            run = subprocess.run(cmd, capture_output=True, timeout=120, env=env)
            out = (run.stdout + run.stderr).decode("utf-8", "replace")
            code = run.returncode
        except subprocess.TimeoutExpired:
            out, code = "", "timeout"
        verdict = None
        if code == "timeout":
            verdict = "hang"
        elif (isinstance(code, int) and code < 0) or "ERROR: AddressSanitizer" in out or "runtime error:" in out:
            verdict = "crash"
        elif "got stuck" in out:
            verdict = "stranded"
        elif code == 1 and "cannot be loaded" in out:
            with lock:
                counts["refused"] += 1
        elif code in (0, 1) and "level results" in out:
            with lock:
                counts["played"] += 1
        else:
            verdict = "unexpected exit %s" % code
        if verdict:
            name = "%04d-%s-%s" % (round_no, verdict.split()[0], target.replace("/", "_"))
            with open(os.path.join(failures, name), "wb") as f:
                f.write(damaged)
            with open(os.path.join(failures, name + ".log"), "w") as f:
                f.write(" ".join(cmd) + "\n" + out[-20000:])
            with lock:
                failed.append((verdict, target, name))
                print("fuzz --play: round %d, %s: %s (build-fuzz/play-failures/%s)" % (round_no, target, verdict, name),
                      flush=True)
        with open(path, "wb") as f:
            f.write(originals[target])


threads = [threading.Thread(target=worker, args=(w,)) for w in range(workers)]
for t in threads:
    t.start()
for t in threads:
    t.join()
rounds, passed_refused, passed_played = counts["rounds"], counts["refused"], counts["played"]
shutil.rmtree(work, ignore_errors=True)
print("fuzz --play: %d rounds in %d s: %d refused at start-up with a message, %d played through, %d failed"
      % (rounds, seconds, passed_refused, passed_played, len(failed)))
sys.exit(1 if failed else 0)
