// A small program the process-launcher tests start: writes its arguments, one
// per line after the first, into the file named by the first argument and
// ends with the exit code given by the environment variable
// YBTASK_HELPER_EXIT (0 when unset). With no argument it ends with 2.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) return 3;
    std::fputs("started\n", file);
    for (int i = 2; i < argc; ++i) {
        std::fputs(argv[i], file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    const char* code = std::getenv("YBTASK_HELPER_EXIT");
    return code ? std::atoi(code) : 0;
}
