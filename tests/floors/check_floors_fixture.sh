#!/bin/sh
# The floors check on a tiny tree of two floors, low < high: it passes on includes that run
# down, and fails, naming file and line, on each kind of fault planted one at a time.
# Usage: check_floors_fixture.sh CHECK_SCRIPT
set -eu
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
status=0

mkdir -p "$tree/src/low" "$tree/src/high"
cat > "$tree/README.md" <<'README'
# Fixture

## Layout

```
src/low/    the ground floor
src/high/   above it
```

## Elsewhere

```
src/bogus/  listed outside the Layout section: no floor
```
README
printf '#pragma once\n#include <vector>\n' > "$tree/src/low/a.hpp"
printf '#include "low/a.hpp"\n\nint a();\n' > "$tree/src/low/a.cpp"
printf '#pragma once\n#include "low/a.hpp"\n' > "$tree/src/high/b.hpp"
printf '#include "high/b.hpp"\n#include "low/a.hpp"\n' > "$tree/src/high/b.cpp"
cp "$tree/src/low/a.cpp" "$tree/a.cpp.clean"

# expect CASE CODE TEXT: the check exits with CODE and prints a line holding TEXT.
expect() {
  code=0
  output=$(sh "$check" "$tree") || code=$?
  if [ "$code" -ne "$2" ] || ! printf '%s\n' "$output" | grep -qF -- "$3"; then
    echo "FAIL $1: expected exit $2 and a line with: $3"
    echo "got exit $code:"
    printf '%s\n' "$output"
    status=1
  fi
}

expect "clean tree" 0 "floors low < high: 4 includes of 4 files run down"

printf '#include "high/b.hpp"\n' >> "$tree/src/low/a.cpp"
expect "upward include" 1 'src/low/a.cpp:4: includes "high/b.hpp": high is above low'
cp "$tree/a.cpp.clean" "$tree/src/low/a.cpp"
expect "upward include removed" 0 "run down"

printf '  #  include <high/b.hpp>\n' >> "$tree/src/low/a.cpp"
expect "upward include in angle brackets" 1 'src/low/a.cpp:4: includes "high/b.hpp": high is above low'
cp "$tree/a.cpp.clean" "$tree/src/low/a.cpp"

printf '#include "bogus/x.hpp"\n' >> "$tree/src/low/a.cpp"
expect "include of a folder that is no floor" 1 'src/low/a.cpp:4: includes "bogus/x.hpp": bogus/ is no floor'
cp "$tree/a.cpp.clean" "$tree/src/low/a.cpp"

printf '#include "a.hpp"\n' >> "$tree/src/low/a.cpp"
expect "include without a folder" 1 'src/low/a.cpp:4: includes "a.hpp": no folder'
cp "$tree/a.cpp.clean" "$tree/src/low/a.cpp"

: > "$tree/src/loose.cpp"
expect "file directly in src/" 1 "src/loose.cpp: lies directly in src/"
rm "$tree/src/loose.cpp"

mkdir "$tree/src/bogus"
: > "$tree/src/bogus/x.cpp"
expect "folder that is no floor" 1 'src/bogus/x.cpp: src/bogus/ is no floor'
rm -r "$tree/src/bogus"

sed -i 's/^## Layout$/## Folders/' "$tree/README.md"
expect "README without the Layout section" 2 'no floors'

exit $status
