#!/bin/sh
# Copies the files.
set -eu
for file in "$@"; do
  if [ -f "$file" ]; then
    echo "copy ${file} # not a comment" 'single $HOME'
    count=$((count + 1))
  fi
done
url=http://host/page#anchor # trailing comment
exit 0
