# Shared by the install and package tests: a batch job run with nothing but a program
# and an encoder directory, in a clean environment (no COMSPEC: the program finds its
# own command processor), on the example file.
#   run_job PROGRAM ENCODER_DIR DIR   leaves DIR/start/PAKPOST.OUT
run_job() {
    local program=$1 encoder=$2 dir=$3
    mkdir -p "$dir/start" "$dir/work"
    cp -p "$source_dir/examples/dipole.txt" "$dir/start/"
    printf '%s\r\n' "$encoder" PA3XYZ ALL PI8ABC 1000 B PAKPOST.OUT '%N %P/%A %D %T' \
        "$dir/work" > "$dir/PAKPOST.CFG"
    (cd "$dir/start" && env -i PATH=/usr/bin:/bin PAKPOST="$dir" PAKPOST_DELAY_SCALE=0 \
        PAKPOST_CLOCK='1995-03-05 09:05:00' "$program" dipole.txt > "$dir/transcript.txt") || {
        echo "the job ended with $?"; cat "$dir/transcript.txt"; return 1
    }
}

fail() {
    echo "FAILED: $*"
    exit 1
}

# The same job with the program of the build: the upload file every other run must match.
expected_upload() {
    run_job "$build_dir/pakpost" "$build_dir" "$scratch/expected" || fail "the build's own job"
    echo "$scratch/expected/start/PAKPOST.OUT"
}
