#!/bin/sh
# man-commands.sh TALES OUT: every command's own help, as a section help2man adds to the page.
set -eu
tales=$1
{
  echo "[COMMANDS]"
  "$tales" --help | sed -n 's/^  \([a-z-]*\)  .*/\1/p' | while read -r command; do
    echo ".SS $command"
    echo ".nf"
    # Backslashes and lines opening with a dot are roff's own.
    "$tales" help "$command" | sed -e 's/\\/\\e/g' -e 's/^\([.'"'"']\)/\\\&\1/'
    echo ".fi"
  done
} >"$2"
