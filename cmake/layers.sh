#!/bin/sh
# Fails when a file of src/ includes a header of a layer that does not lie below its own,
# when a room of the platform layer includes a header of a room that does not lie below
# it, when anything outside a room reaches that room's internal headers, or when the
# files of src/ and tools/ include one another in a circle.
# Usage: layers.sh SOURCE_DIR
#        layers.sh --below LAYER   prints the libraries below LAYER, a layer of src/ or a
#                                  room of the platform (cmake/Layers.cmake asks)
#        layers.sh --libraries     prints every room and layer that is a library (app is
#                                  the program itself)

# The platform layer is four rooms, each a library of its own, and each room may use the
# rooms below it besides itself. This is the link graph:
#
#     process     start-up, environment, child programs (EXEC), the exit chain, the clock
#        |
#     terminal    video memory, console, keyboard, mouse, drawing, the transcript
#        |
#     dosfs       drives, names, paths, searches, handles, attributes, the kept listings,
#        |        CP437
#        |
#     memory      conventional memory (the arena) and expanded memory
#
# The headers directly in src/platform/ (ascii.h, bounded_string.h, dos_error.h,
# moment.h) are words every room speaks; they belong to no room and need no library.
rooms="memory dosfs terminal process"
roomsBelow() {
    case $1 in
    memory) echo "" ;;
    dosfs) echo "memory" ;;
    terminal) echo "dosfs memory" ;;
    process) echo "terminal dosfs memory" ;;
    esac
}

# Each layer of src/ and the layers it may include besides itself.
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
layers="platform screen swapexec selector job dialogue app"

case "$1" in
--below)
    case " $rooms " in
    *" $2 "*) roomsBelow "$2" ;;
    *) below "$2" | sed "s/platform/$rooms/" ;;
    esac
    exit 0
    ;;
--libraries)
    echo "$rooms $layers" | sed 's/ platform / /; s/ app$//'
    exit 0
    ;;
esac
top=${1:-.}
status=0

# Reports the includes of "PREFIXother/" below DIR for each other of OTHERS that is not
# in ALLOWED.  Usage: refuse DIR PREFIX "ALLOWED" "OTHERS"
refuse() {
    for other in $4; do
        case " $3 " in *" $other "*) continue ;; esac
        hits=$(grep -rn "#include \"$2$other/" "$top/$1" 2>/dev/null)
        if [ -n "$hits" ]; then
            echo "$1 may not include $2$other/:"
            echo "$hits"
            status=1
        fi
    done
}

for layer in $layers; do
    refuse "src/$layer" "" "$layer $(below "$layer")" "$layers"
done
for room in $rooms; do
    refuse "src/platform/$room" "platform/" "$room $(roomsBelow "$room")" "$rooms"
    hits=$(grep -rn "#include \"platform/$room/internal/" "$top/src" "$top/tools" |
        grep -v "^$top/src/platform/$room/")
    if [ -n "$hits" ]; then
        echo "only src/platform/$room/ includes its internal headers:"
        echo "$hits"
        status=1
    fi
done
# The common headers belong to no room, so they include none.
hits=$(grep -n '#include "platform/[a-z]*/' "$top"/src/platform/*.h)
if [ -n "$hits" ]; then
    echo "the headers of src/platform/ itself include no room's:"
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
