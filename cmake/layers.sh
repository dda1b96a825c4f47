#!/bin/sh
# Fails when a file of src/ includes a header of a layer that does not lie below its own,
# or when anything outside src/platform/ reaches the platform's internal headers.
# Usage: layers.sh SOURCE_DIR
top=${1:-.}
status=0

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
exit $status
