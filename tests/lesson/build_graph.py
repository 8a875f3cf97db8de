#!/usr/bin/env python3
"""Whether an edit of each file given makes each output given again, as Ninja's graph says: the output
depends on the file through what makes it, the inputs of that and theirs (a header through the deps
log of what includes it), and not only through the order of the build, which makes nothing again.

usage: build_graph.py NINJA BUILD-FOLDER OUTPUT FILE... [-- OUTPUT FILE...]
"""
import os
import subprocess
import sys


def answers(ninja, folder, tool, paths):
    """What a tool of Ninja's (query, deps) says of each path: {path: [the lines below it]}."""
    said = subprocess.run([ninja, "-C", folder, "-t", tool, *paths], capture_output=True, text=True, check=True).stdout
    found = {}
    lines = None
    for line in said.splitlines():
        if line and not line[0].isspace():
            lines = found.setdefault(line.split(":")[0], [])
        elif lines is not None and line.strip():
            lines.append(line)
    return found


def inputs(ninja, folder, output):
    """Every path that output is made again for, as the build's manifest and deps log name them."""
    reached = set()
    frontier = [output]
    while frontier:
        found = set()
        for lines in answers(ninja, folder, "query", frontier).values():
            inside = False
            for line in lines:
                if line.lstrip().startswith(("input:", "outputs:", "validations:")):
                    inside = line.lstrip().startswith("input:")
                elif inside and not line.lstrip().startswith("||"):
                    found.add(line.strip().removeprefix("| "))
        headers = set()
        for lines in answers(ninja, folder, "deps", frontier).values():
            headers.update(line.strip() for line in lines)
        reached.update(headers)
        frontier = sorted(found - reached)
        reached.update(found)
    return {os.path.normpath(os.path.join(folder, path)) for path in reached}


def main(ninja, folder, *groups):
    folder = os.path.abspath(folder)
    unmade = []
    words = list(groups)
    while words:
        group = words[:words.index("--")] if "--" in words else words
        words = words[len(group) + 1:]
        output, files = group[0], group[1:]
        named = os.path.relpath(output, folder) if os.path.isabs(output) else output
        made_for = inputs(ninja, folder, named)
        unmade += [f"an edit of {file} leaves {named} as it was: nothing that makes it depends on it"
                   for file in files if os.path.normpath(os.path.abspath(file)) not in made_for]
    for line in unmade:
        print(line, file=sys.stderr)
    if not unmade:
        print("each output is made again for every file given")
    return 1 if unmade else 0


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
