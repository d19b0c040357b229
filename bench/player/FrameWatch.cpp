// mirelo_frame_watch SCREEN-FILE -- PROGRAM [ARGS...]: starts PROGRAM and clocks, from the moment
// just before it is started to the moment a video frame of the media fixtures shows on the
// display, by looking at the display's own pixels: SCREEN-FILE is the screen of a virtual X
// server started with `-fbdir` (an XWD image the server draws into and maps shared). Whatever
// draws the frame (our player, ffplay), it is clocked the same way: once the pixels are on the
// screen. Then the program is ended (TERM, KILL after a second) and one line is printed:
//
//     mirelo-frame-watch: first-frame-ms=<ms> cpu-ms=<ms>
//
// cpu-ms is the program's CPU time (user and system, all its threads) when the frame was seen,
// in the kernel's 10 ms steps. The exit status is 0 when a frame was seen, 1 otherwise. PROGRAM
// finds the launch's wall-clock time (seconds with six decimals) in MIRELO_LAUNCH_STAMP, to clock
// its own steps from the same moment.
//
// A fixtures' frame is a grey picture (luma 90) with a band of light and dark blocks; the screen
// around it is black (the server's `-br`) and the players' windows are black until their first
// frame. A frame counts as shown once enough sampled pixels are that grey.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kSampleStep = 4;             // every 4th pixel of every 4th row
constexpr int kGreyLow = 60, kGreyHigh = 120; // the fixtures' background (about 86) once in RGB
constexpr int kGreyTolerance = 12;         // channels this close count as grey
constexpr int kMinGreySamples = 300;       // a 320 × 180 frame has about 2,400 at this step
constexpr auto kPollInterval = std::chrono::microseconds(250);
constexpr auto kGiveUpAfter = std::chrono::seconds(20);
constexpr auto kClearWait = std::chrono::seconds(3);

struct Screen {
    const uint8_t* pixels = nullptr;
    uint32_t width = 0, height = 0, bytesPerLine = 0;
};

uint32_t fieldAt(const uint8_t* base, int index, bool swap)
{
    uint32_t value;
    std::memcpy(&value, base + index * 4, 4);
    return swap ? __builtin_bswap32(value) : value;
}

// Maps the XWD file the server writes its screen into: a header of 32-bit fields (in the
// server's byte order: field 1, the version, is 7), a colour map, then the pixels, 32 bits each.
bool mapScreen(const char* path, Screen& screen)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size < 100) {
        close(fd);
        return false;
    }
    void* map = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED)
        return false;
    const auto* base = static_cast<const uint8_t*>(map);
    const bool swap = fieldAt(base, 1, false) != 7;
    const uint32_t headerSize = fieldAt(base, 0, swap);
    const uint32_t bitsPerPixel = fieldAt(base, 11, swap);
    const uint32_t colours = fieldAt(base, 19, swap);
    screen.width = fieldAt(base, 4, swap);
    screen.height = fieldAt(base, 5, swap);
    screen.bytesPerLine = fieldAt(base, 12, swap);
    const uint64_t offset = uint64_t(headerSize) + uint64_t(colours) * 12;
    if (fieldAt(base, 1, swap) != 7 || bitsPerPixel != 32 || screen.bytesPerLine < screen.width * 4
        || offset + uint64_t(screen.bytesPerLine) * screen.height > uint64_t(info.st_size))
        return false;
    screen.pixels = base + offset;
    return true;
}

bool isFixtureGrey(const uint8_t* pixel)
{
    const int b = pixel[0], g = pixel[1], r = pixel[2];
    const int low = std::min({r, g, b}), high = std::max({r, g, b});
    return low >= kGreyLow && high <= kGreyHigh && high - low <= kGreyTolerance;
}

bool frameShown(const Screen& screen)
{
    int grey = 0;
    for (uint32_t y = 0; y < screen.height; y += kSampleStep) {
        const uint8_t* row = screen.pixels + size_t(y) * screen.bytesPerLine;
        for (uint32_t x = 0; x < screen.width; x += kSampleStep)
            if (isFixtureGrey(row + x * 4) && ++grey >= kMinGreySamples)
                return true;
    }
    return false;
}

double cpuMs(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    FILE* file = std::fopen(path, "r");
    if (!file)
        return -1;
    char text[2048] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = 0;
    // Fields counted from the last ')': the command name may hold spaces. utime and stime are
    // fields 14 and 15; the first after the ')' is field 3.
    const char* cursor = std::strrchr(text, ')');
    if (!cursor)
        return -1;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(cursor + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

void endProgram(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: mirelo_frame_watch SCREEN-FILE -- PROGRAM [ARGS...]\n");
        return 2;
    }
    Screen screen;
    if (!mapScreen(argv[1], screen)) {
        std::fprintf(stderr, "mirelo_frame_watch: %s is no 32-bit XWD screen\n", argv[1]);
        return 2;
    }
    // The last program's window may still be on the screen for a moment after it ended.
    const auto clearBy = std::chrono::steady_clock::now() + kClearWait;
    while (frameShown(screen)) {
        if (std::chrono::steady_clock::now() > clearBy) {
            std::fprintf(stderr, "mirelo_frame_watch: a frame is on the screen before the launch\n");
            return 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }

    const auto launch = std::chrono::steady_clock::now();
    const double wallLaunch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.6f", wallLaunch);
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        setenv("MIRELO_LAUNCH_STAMP", stamp, 1);
        execvp(argv[3], argv + 3);
        std::_Exit(127);
    }
    while (!frameShown(screen)) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "mirelo_frame_watch: %s ended before a frame showed\n", argv[3]);
            return 1;
        }
        if (std::chrono::steady_clock::now() - launch > kGiveUpAfter) {
            std::fprintf(stderr, "mirelo_frame_watch: no frame within %lld s\n", (long long)kGiveUpAfter.count());
            endProgram(pid);
            return 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launch).count();
    const double cpu = cpuMs(pid);
    endProgram(pid);
    std::printf("mirelo-frame-watch: first-frame-ms=%.1f cpu-ms=%.0f\n", ms, cpu);
    return 0;
}
