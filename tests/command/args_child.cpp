// A child for the command processor's tests: writes its arguments, one a line, to
// args.txt in its current directory, a line to standard output, and exits with 3.
#include <cstdio>

int main(int argc, char** argv) {
    std::FILE* out = std::fopen("args.txt", "w");
    if (!out) return 1;
    for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    std::printf("to standard output\n");
    return 3;
}
