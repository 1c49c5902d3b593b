// Times what a user waits for on screen: from an action (starting a program, or a click sent through the
// X server's test extension) to the moment a rectangle of the screen stops changing. It reads the
// rectangle again and again and prints, in milliseconds after the action, its first change and the
// change after which it stayed as it is now.
//   xprobe --rect X,Y,W,H [--exec PROGRAM | --click X,Y] [--at press|release] [--park X,Y] [--settle MS]
//          [--timeout MS]
// A click is timed from the release of the button (push buttons act on it) or, with --at press, from
// the press (a docked tray icon acts on it).
//   xprobe --exec PROGRAM               (only starts it and prints its pid and start time)
//   xprobe --rect X,Y,W,H --still 1     (only waits until the rectangle has not changed for the settle time)
// Prints: pid PID start REALTIME-US first MS final MS changes N
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool parseInts(const char* text, int* values, int count) {
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        values[i] = static_cast<int>(std::strtol(text, &end, 10));
        if (end == text || (i + 1 < count && *end != ','))
            return false;
        text = end + 1;
    }
    return true;
}

std::uint64_t frameHash(Display* display, Window root, const int* rect) {
    XImage* image = XGetImage(display, root, rect[0], rect[1], static_cast<unsigned>(rect[2]),
                              static_cast<unsigned>(rect[3]), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    std::uint64_t hash = 1469598103934665603ULL;
    const auto* bytes = reinterpret_cast<const unsigned char*>(image->data);
    const std::size_t size =
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ULL;
    XDestroyImage(image);
    return hash;
}

pid_t start(const char* program) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void usage() {
    std::fprintf(stderr, "usage: xprobe --rect X,Y,W,H [--exec PROGRAM | --click X,Y] [--park X,Y] "
                         "[--settle MS] [--timeout MS]\n");
}

} // namespace

int main(int argc, char* argv[]) {
    int rect[4] = {};
    int click[2] = {};
    int park[2] = {};
    bool hasRect = false, hasClick = false, hasPark = false, atPress = false, still = false;
    const char* program = nullptr;
    double settleMs = 400, timeoutMs = 5000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--rect")
            hasRect = parseInts(value, rect, 4);
        else if (option == "--click")
            hasClick = parseInts(value, click, 2);
        else if (option == "--park")
            hasPark = parseInts(value, park, 2);
        else if (option == "--at")
            atPress = std::string(value) == "press";
        else if (option == "--still")
            still = std::string(value) == "1";
        else if (option == "--exec")
            program = value;
        else if (option == "--settle")
            settleMs = std::atof(value);
        else if (option == "--timeout")
            timeoutMs = std::atof(value);
        else {
            usage();
            return 2;
        }
    }
    if ((argc % 2) != 1 || (!hasRect && program == nullptr)) {
        usage();
        return 2;
    }
    if (program != nullptr && !hasRect) {
        const double started = nowMs(CLOCK_REALTIME);
        std::printf("pid %d start %.0f\n", static_cast<int>(start(program)), started * 1e3);
        return 0;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xprobe: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    if (hasClick) {
        XTestFakeMotionEvent(display, -1, click[0], click[1], 0);
        XSync(display, False);
        usleep(20000);
        if (!atPress) {
            // The pressed look of a button is not part of the wait.
            XTestFakeButtonEvent(display, 1, True, 0);
            XSync(display, False);
            usleep(20000);
        }
    }
    const std::uint64_t before = frameHash(display, root, rect);

    pid_t pid = 0;
    const double started = nowMs(CLOCK_REALTIME);
    const double origin = nowMs(CLOCK_MONOTONIC);
    if (program != nullptr)
        pid = start(program);
    if (hasClick) {
        if (atPress)
            XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        // The pointer leaves at once, so that no tooltip or hover effect comes up while the rectangle is
        // watched.
        if (hasPark)
            XTestFakeMotionEvent(display, -1, park[0], park[1], 0);
        XSync(display, False);
    }

    std::uint64_t last = before;
    double first = -1, final = -1;
    int changes = 0;
    for (;;) {
        const std::uint64_t hash = frameHash(display, root, rect);
        const double now = nowMs(CLOCK_MONOTONIC) - origin;
        if (hash != last) {
            last = hash;
            ++changes;
            if (first < 0)
                first = now;
            final = now;
        }
        if (((final >= 0 || still) && now - std::max(final, 0.0) >= settleMs) || now >= timeoutMs)
            break;
        usleep(200);
    }
    std::printf("pid %d start %.0f first %.1f final %.1f changes %d\n", static_cast<int>(pid), started * 1e3,
                first, final, changes);
    XCloseDisplay(display);
    return 0;
}
