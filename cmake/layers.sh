#!/bin/sh
# Fails when a file of src/ includes a header of a layer that does not lie below its own,
# when anything outside src/platform/ reaches the platform's internal headers, or when the
# files of src/ and tools/ include one another in a circle.
# Usage: layers.sh SOURCE_DIR
#        layers.sh --below LAYER   prints the layers below LAYER (cmake/Layers.cmake asks)

# Each layer and the layers it may include besides itself.
below() {
    case $1 in
    platform) echo "" ;;
    screen | swapexec) echo "platform" ;;
    selector) echo "screen platform" ;;
    job) echo "swapexec platform" ;;
    dialogue) echo "selector job screen platform" ;;
    app) echo "dialogue selector job swapexec screen platform" ;;
    esac
}

if [ "$1" = --below ]; then
    below "$2"
    exit 0
fi
top=${1:-.}
status=0

layers="platform screen swapexec selector job dialogue app"
for layer in $layers; do
    allowed="$layer $(below "$layer")"
    for other in $layers; do
        case " $allowed " in *" $other "*) continue ;; esac
        hits=$(grep -rn "#include \"$other/" "$top/src/$layer" 2>/dev/null)
        if [ -n "$hits" ]; then
            echo "src/$layer may not include $other/:"
            echo "$hits"
            status=1
        fi
    done
done

hits=$(grep -rn '#include "platform/internal/' "$top/src" | grep -v "^$top/src/platform/")
if [ -n "$hits" ]; then
    echo "only src/platform/ includes the platform's internal headers:"
    echo "$hits"
    status=1
fi
# Every include of a file of src/ or tools/ as an edge "includer included"; a name is
# looked for beside the includer first, then under src/. tsort finds any circle.
edges=$(cd "$top" && find src tools -name '*.h' -o -name '*.cpp' | while read -r file; do
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | while read -r name; do
        for candidate in "$(dirname "$file")/$name" "src/$name"; do
            if [ -f "$candidate" ]; then
                echo "$file $candidate"
                break
            fi
        done
    done
done)
if ! circle=$(echo "$edges" | tsort 2>&1 >/dev/null); then
    echo "files include one another in a circle:"
    echo "$circle"
    status=1
fi
exit $status
