#!/bin/sh
# Formats each manual page with every groff warning enabled, for the default
# device and for the terminal (as man shows it), and fails when any page
# draws a warning or an error.  Needs groff (Debian: groff-base).
set -u
here=$(dirname "$0")
if ! command -v groff >/dev/null 2>&1; then
  echo "check.sh: groff is needed (Debian package groff-base)" >&2
  exit 2
fi
status=0
for page in "$here"/*.1; do
  warnings=$(groff -man -ww -z "$page" 2>&1 && groff -man -ww -z -Tutf8 "$page" 2>&1)
  if [ $? -ne 0 ] || [ -n "$warnings" ]; then
    echo "$page:" >&2
    echo "$warnings" >&2
    status=1
  fi
done
exit $status
