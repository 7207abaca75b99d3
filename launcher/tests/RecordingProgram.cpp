// Stands in for the main program in the launcher's tests: writes down how it
// was started, to the file named by PARDEXA_LAUNCH_TEST_RECORD, and ends.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[])
{
    const char *recordPath = std::getenv("PARDEXA_LAUNCH_TEST_RECORD");
    if (!recordPath)
        return 2;
    std::FILE *record = std::fopen(recordPath, "w");
    if (!record)
        return 3;

    char workingDirectory[PATH_MAX] = {};
    char executable[PATH_MAX] = {};
    if (!getcwd(workingDirectory, sizeof workingDirectory))
        workingDirectory[0] = '\0';
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    executable[length > 0 ? length : 0] = '\0';
    const char *libraryPath = std::getenv("LD_LIBRARY_PATH");

    std::fprintf(record, "argc=%d\n", argc);
    std::fprintf(record, "argv0=%s\n", argc > 0 ? argv[0] : "");
    std::fprintf(record, "library_path_set=%d\n", libraryPath ? 1 : 0);
    std::fprintf(record, "library_path=%s\n", libraryPath ? libraryPath : "");
    std::fprintf(record, "cwd=%s\n", workingDirectory);
    std::fprintf(record, "exe=%s\n", executable);
    return std::fclose(record) == 0 ? 0 : 4;
}
