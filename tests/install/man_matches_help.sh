#!/bin/sh
# The manual page renders without a warning and names exactly the options --help names.
# Usage: man_matches_help.sh BINARY MAN_PAGE [LAUNCHER...]
set -eu
binary=$1
page=$2
shift 2
status=0
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "groff warns about $page:"
  echo "$warnings"
  status=1
fi
help_options=$("$@" "$binary" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
man_options=$(sed 's/\\-/-/g' "$page" | grep -o -- '--[a-z][a-z-]*' | sort -u)
if [ "$help_options" != "$man_options" ]; then
  echo "--help and the manual page name different options:"
  echo "--help: $help_options" | tr '\n' ' '
  echo
  echo "manual: $man_options" | tr '\n' ' '
  echo
  status=1
fi
exit $status
