#!/usr/bin/env python3
"""A web build's program under Node.js on a non-blocking pipe, which refuses a read or a write for a
moment (EAGAIN) where a blocking one would wait, as a pipe that Node.js or a parent made non-blocking
does. Neither is a failure: the program waits, and its output arrives whole.

usage: nonblocking.py input|output GOLDEN COMMAND...
  input   standard input a non-blocking pipe that brings nothing, then a word: the program writes
          its transcript, goes on waiting, and ends with status 0 once the word comes
  output  standard output a non-blocking pipe that is full when the program starts and is read
          only later: the whole transcript arrives, with nothing on standard error, and status 0
GOLDEN is the transcript in Windows-1252, which a web build writes in UTF-8.
"""
import fcntl
import os
import subprocess
import sys
import tempfile
import time

# How long the program has to get to a point, and how long a program that waits must go on waiting.
TIMEOUT_SECONDS = 60
STILL_WAITING_SECONDS = 1


def fail(message):
    sys.exit(f"FAIL: {message}")


def ended(process):
    """The program's exit status, once it has ended."""
    try:
        return process.wait(TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        fail(f"the program did not end within {TIMEOUT_SECONDS} s")


def check_ending(status, expected, out, err):
    if out != expected:
        fail(f"standard output is not the transcript: {out[-200:]!r}")
    if err:
        fail(f"standard error: {err.decode(errors='replace')}")
    if status != 0:
        fail(f"exit status {status}, expected 0")


def on_input(command, expected):
    reading, writing = os.pipe()
    os.set_blocking(reading, False)
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(command, stdin=reading, stdout=out, stderr=err)
        os.close(reading)
        deadline = time.monotonic() + TIMEOUT_SECONDS
        # The output file is still growing while it is looked at: its size is read once each time.
        while os.fstat(out.fileno()).st_size < len(expected):
            if process.poll() is not None or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        time.sleep(STILL_WAITING_SECONDS)
        if process.poll() is not None:
            fail(f"the program ended with status {process.returncode} before a word arrived")
        os.write(writing, b"ok\n")
        os.close(writing)
        status = ended(process)
        out.seek(0)
        err.seek(0)
        check_ending(status, expected, out.read(), err.read())


def on_output(command, expected):
    reading, writing = os.pipe()
    fcntl.fcntl(writing, fcntl.F_SETPIPE_SZ, 4096)
    os.set_blocking(writing, False)
    filler = b"." * fcntl.fcntl(writing, fcntl.F_GETPIPE_SZ)
    os.write(writing, filler)
    with tempfile.TemporaryFile() as err:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=writing, stderr=err)
        os.close(writing)
        # Long enough for the program to meet the full pipe.
        time.sleep(0.5)
        with os.fdopen(reading, "rb") as pipe:
            out = pipe.read()
        status = ended(process)
        err.seek(0)
        if not out.startswith(filler):
            fail("the pipe lost what filled it")
        check_ending(status, expected, out[len(filler):], err.read())


def main(kind, golden, *command):
    with open(golden, "rb") as transcript:
        expected = transcript.read().decode("cp1252").encode("utf-8")
    {"input": on_input, "output": on_output}[kind](list(command), expected)
    print(f"non-blocking standard {kind}: the program waited, and wrote the whole transcript")


if __name__ == "__main__":
    if len(sys.argv) < 4 or sys.argv[1] not in ("input", "output"):
        sys.exit(__doc__)
    main(*sys.argv[1:])
