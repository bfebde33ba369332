#!/usr/bin/env python3
"""pack-speed.py [JOBS]: the time `tales pack-content --jobs JOBS` takes to pack the demo content,
beside the same outside steps run by hand through `xargs -P JOBS` in the same run (JOBS is the
number of processors by default). The steps are those a traced pack on one worker ran, in order:
each drawing at its sizes (by rsvg-convert, as one would by hand), each voice (espeak-ng, then
oggenc) and each lesson (its pictures, its sound track and its video, one after another). Prints
the wall time and the processor time (user + system, the children's included) of both, and their
ratios. Needs build/bin/tales (cmake --build --preset release), strace and the packing tools."""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TALES = os.path.join(ROOT, "build", "bin", "tales")
jobs = int(sys.argv[1]) if len(sys.argv) > 1 else os.cpu_count()


def timed(argv, **kwargs):
    """Wall seconds and processor seconds of a run that must succeed."""
    start = os.times()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, **kwargs)
    end = os.times()
    return (end.elapsed - start.elapsed,
            end.children_user - start.children_user + end.children_system - start.children_system)


def hex_text(text):
    return re.sub(r"\\x([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), text)


def decoded(text):
    return hex_text(text).encode("latin-1").decode("utf-8")


def traced_steps(scratch):
    """The outside programs a pack on one worker runs, in order, with their arguments, and the
    texts it writes for them (the files are gone when it ends): they are written again, and the
    folders made, for the hand run."""
    trace = os.path.join(scratch, "trace")
    env = dict(os.environ, TMPDIR=os.path.join(scratch, "tmp"))
    os.makedirs(env["TMPDIR"])
    subprocess.run(["strace", "-f", "-qq", "-s", "65536", "-xx", "-yy", "-e",
                    "trace=execve,write", "-e", "signal=none", "-o", trace, TALES,
                    "pack-content", "--jobs", "1", os.path.join(ROOT, "content"),
                    os.path.join(scratch, "traced")],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    steps = []
    for line in open(trace, encoding="latin-1"):
        text = re.search(r'write\(\d+<([^>]*)>, "([^"]*)", \d+\) = \d+$', line)
        if text and decoded(text.group(1)).endswith(".txt"):
            path = decoded(text.group(1))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(decoded(text.group(2)))
            continue
        run = re.search(r'execve\("[^"]*", \[(.*)\], 0x[0-9a-f]+ /\* \d+ vars \*/\) = 0$', line)
        if not run:
            continue
        words = [decoded(word) for word in re.findall(r'"((?:[^"\\]|\\.)*)"', run.group(1))]
        if os.path.basename(words[0]) == "tales":
            continue
        for word in words:
            if word.startswith(env["TMPDIR"]):
                os.makedirs(os.path.dirname(word), exist_ok=True)
        steps.append(words)
    return steps


def hand_lines(steps, scratch):
    """One shell line for each job the packer runs on its own; the steps of a lesson stay in order
    within its line."""
    lines, lesson = [], []
    drawn = 0

    def draw(picture, size, out):
        width, height = size.split("x")
        return shlex.join(["rsvg-convert", "-w", width, "-h", height, "-o", out, picture])

    for words in steps:
        program = os.path.basename(words[0])
        if program == "tales-draw" and len(words) > 6:  # a sprite at its two sizes
            for size in words[5:]:
                drawn += 1
                lines.append(draw(words[1], size, os.path.join(scratch, f"drawn-{drawn}.png")))
        elif program == "tales-draw":  # a picture of a lesson
            lesson.append(words)
        elif lesson:
            lesson.append(words)
            if program == "ffmpeg":
                pictures = [words[i + 1] for i, word in enumerate(words) if word == "-i"]
                commands = [draw(step[1], step[5], out) for step, out in
                            zip([s for s in lesson if os.path.basename(s[0]) == "tales-draw"],
                                pictures)]
                commands += [shlex.join(s) for s in lesson
                             if os.path.basename(s[0]) != "tales-draw"]
                lines.append(" && ".join(commands))
                lesson = []
        elif program == "espeak-ng":
            lines.append(shlex.join(words))
        elif program == "oggenc":
            lines[-1] += " && " + shlex.join(words)
        else:
            raise SystemExit(f"a step of no known job: {shlex.join(words)}")
    return lines


def main():
    for program in (TALES, shutil.which("strace"), shutil.which("rsvg-convert")):
        if not program or not os.access(program, os.X_OK):
            raise SystemExit(f"missing: {program}")
    with tempfile.TemporaryDirectory() as scratch:
        lines = hand_lines(traced_steps(scratch), scratch)
        listing = os.path.join(scratch, "steps.txt")
        with open(listing, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        ours = timed([TALES, "pack-content", "--jobs", str(jobs), os.path.join(ROOT, "content"),
                      os.path.join(scratch, "packed")])
        hand = timed(["xargs", "-P", str(jobs), "-d", "\n", "-n", "1", "sh", "-c"],
                     stdin=open(listing, encoding="utf-8"))
    print(f"{len(lines)} jobs on {jobs} workers")
    print(f"tales pack-content: {ours[0]:.2f} s wall, {ours[1]:.2f} s of processor time")
    print(f"by hand (xargs -P): {hand[0]:.2f} s wall, {hand[1]:.2f} s of processor time")
    print(f"ratio: {ours[0] / hand[0]:.2f}x the wall time, {ours[1] / hand[1]:.2f}x the "
          "processor time")


main()
