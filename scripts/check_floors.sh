#!/bin/sh
# The floors check: the folders of src/ form a stack, listed bottom first in the README's
# "Layout" section, and a file may include only its own folder and the folders below it.
# Fails, naming file and line, on an include that runs up, an include of a folder not in the
# stack, a file directly in src/ and a folder of src/ missing from the list.
# Usage: check_floors.sh [ROOT] (the repository by default; ROOT holds README.md and src/)
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"
if [ ! -f README.md ] || [ ! -d src ]; then
  echo "check_floors: $root holds no README.md and src/" >&2
  exit 2
fi

find src -type f | LC_ALL=C sort | awk '
function fail(where, message) {
  print where ": " message
  failures++
}

# The folder an include names: its first path component ("" when it has none).
function folder_of(path) {
  return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : ""
}

BEGIN {
  # The stack: the lines "src/NAME/ ..." of the README section "## Layout", bottom first.
  while ((getline line < "README.md") > 0) {
    readmeLine++
    if (line ~ /^## /) {
      inLayout = (line ~ /^## Layout[ \t]*$/)
      continue
    }
    if (inLayout && match(line, /^src\/[A-Za-z0-9_]+\//)) {
      name = substr(line, 5, RLENGTH - 5)
      if (name in height) {
        fail("README.md:" readmeLine, "the floor " name " is listed twice")
      } else {
        height[name] = ++floors
        stack = floors == 1 ? name : stack " < " name
      }
    }
  }
  close("README.md")
  if (floors == 0) {
    print "README.md: no floors (lines \"src/NAME/ ...\") in the section \"## Layout\""
    exit 2
  }
}

{
  file = $0
  rest = substr(file, 5)
  if (index(rest, "/") == 0) {
    fail(file, "lies directly in src/: every file belongs to a floor")
    next
  }
  own = folder_of(rest)
  if (!(own in height)) {
    fail(file, "src/" own "/ is no floor of the README section \"## Layout\"")
    next
  }
  files++
  number = 0
  while ((getline line < file) > 0) {
    number++
    if (line !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) {
      continue
    }
    quoted = (line ~ /^[ \t]*#[ \t]*include[ \t]*"/)
    target = line
    sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", target)
    sub(/[">].*$/, "", target)
    floor = folder_of(target)
    # A system header in angle brackets is no floor; a floor reached that way still counts.
    if (!quoted && !(floor in height)) {
      continue
    }
    includes++
    where = file ":" number
    if (!(floor in height)) {
      fail(where, "includes \"" target "\": " (floor == "" ? "no folder" : floor "/ is no floor"))
    } else if (height[floor] > height[own]) {
      fail(where, "includes \"" target "\": " floor " is above " own)
    }
  }
  close(file)
}

END {
  if (floors == 0) {
    exit 2
  }
  if (failures) {
    print failures " problem(s) with the floors " stack
    exit 1
  }
  print "floors " stack ": " includes " includes of " files " files run down"
}
'
