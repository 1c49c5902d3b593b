#!/usr/bin/python3
# The README's paragraph on dependencies says what the sources include: each arrow `a → b, c` (or a chain
# `a → b → c`) says that a's sources include headers of b and c, "`a → b` for `b/x.h` and `b/y.h`
# alone" says which of b's headers those are, and no library includes another's header that the arrows
# do not lead to, directly or through another library. Prints each claim that the includes do not bear
# out and each include that the paragraph leaves out.
#   readme_dependencies.py SOURCE-DIR
import pathlib
import re
import sys

source = pathlib.Path(sys.argv[1])
readme = (source / "README.md").read_text(encoding="utf-8")
start = readme.find("Dependencies point one way:")
if start < 0:
    sys.exit("FAIL: README.md has no paragraph that starts with \"Dependencies point one way:\"")
paragraph = " ".join(readme[start:].split("\n\n", 1)[0].split())

folders = sorted(p.parent.name for p in source.glob("*/CMakeLists.txt")
                 if p.parent.name not in {"tests", "fuzz", "bench", "tools", "cmake"})
include = re.compile(r'^\s*#\s*include\s+"([a-z]+)/([^"]+)"', re.MULTILINE)
# Which headers of each other library the sources of a library include.
included = {}
for folder in folders:
    for path in sorted((source / folder).rglob("*")):
        if path.suffix not in {".cpp", ".h"}:
            continue
        for owner, header in include.findall(path.read_text(encoding="utf-8", errors="replace")):
            if owner != folder and owner in folders:
                included.setdefault((folder, owner), set()).add(f"{owner}/{header}")

claimed = set()
only = {}
for span in re.finditer(r"`([^`]*→[^`]*)`", paragraph):
    steps = [[name.strip() for name in step.split(",")] for step in span.group(1).split("→")]
    for names in steps:
        for name in names:
            if name not in folders:
                sys.exit(f"FAIL: the README names `{name}`, which is no library folder ({', '.join(folders)})")
    for left, right in zip(steps, steps[1:]):
        for a in left:
            for b in right:
                claimed.add((a, b))
    after = paragraph[span.end():]
    if not after.startswith(" for `"):
        continue
    headers = re.match(r" for ((?:`[^`]+`(?:, |,? and )?)+) alone", after)
    if not headers or len(steps) != 2 or len(steps[0]) != 1 or len(steps[1]) != 1:
        sys.exit(f"FAIL: the README's \"{span.group(0)}{after[:80]}\" is not one arrow "
                 "\"for `header`, `header` and `header` alone\"")
    only[(steps[0][0], steps[1][0])] = set(re.findall(r"`([^`]+)`", headers.group(1)))
if not claimed:
    sys.exit("FAIL: the README's paragraph on dependencies has no arrow in it")


def reachable(a):
    seen, queue = set(), [a]
    while queue:
        for x, b in claimed:
            if x == queue[0] and b not in seen:
                seen.add(b)
                queue.append(b)
        queue.pop(0)
    return seen


failed = False
for a, b in sorted(claimed):
    if (a, b) not in included:
        print(f"FAIL: the README says `{a} → {b}`, but no source of {a}/ includes a header of {b}/")
        failed = True
for (a, b), headers in sorted(included.items()):
    if b not in reachable(a):
        print(f"FAIL: {a}/ includes {', '.join(sorted(headers))}, which the README's arrows do not lead to")
        failed = True
for (a, b), named in sorted(only.items()):
    headers = included.get((a, b), set())
    if headers != named:
        print(f"FAIL: the README says `{a} → {b}` for {', '.join(sorted(named))} alone; "
              f"{a}/ includes {', '.join(sorted(headers)) or 'none of them'}")
        failed = True
if failed:
    sys.exit(1)
print(f"ok: the README's {len(claimed)} arrows hold, and the includes of {', '.join(folders)} go no further")
