#!/bin/bash
# The source folders are floors: each includes only its own files and those of
# the floors below it, and within src/editor and src/shell no files include
# one another in a circle (a header and its source count as one file).
# Usage: check.sh <src folder>
set -u
src=${1:?usage: check.sh <src folder>}
cd "$src" || exit 2

# Each floor, and the floors it may include.
declare -A below=(
    [platform]=""
    [look]=""
    [store]="platform"
    [app]="look store platform"
    [editor]="app look store platform"
    [ui]="editor app look store platform"
    [shell]="ui editor app look store platform"
)

failed=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r file; do
    floor=${file%%/*}
    [[ -n ${below[$floor]+x} ]] || { echo "$file: in no known floor"; failed=1; continue; }
    unit=${file%.*}
    while IFS= read -r included; do
        if [[ $included == */* ]]; then
            target=$included
        else
            target=$(dirname "$file")/$included
        fi
        [[ -f $target ]] || continue # a header of Qt or the system
        to=${target%%/*}
        if [[ $to != "$floor" && " ${below[$floor]} " != *" $to "* ]]; then
            echo "$file includes $included: $to is not below $floor"
            failed=1
        fi
        [[ $to == "$floor" && ${target%.*} != "$unit" ]] && echo "$unit ${target%.*}" >>"$edges"
    done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

for floor in editor shell; do
    if ! grep "^$floor/" "$edges" | tsort >/dev/null 2>"$edges.loop"; then
        echo "files of $floor include one another in a circle:"
        sed 's/^tsort: /  /' "$edges.loop"
        failed=1
    fi
    rm -f "$edges.loop"
done

exit $failed
