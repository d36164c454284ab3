// Prints where Windows itself puts a top-level window: its whole frame, title
// bar and sizing borders included, and the work area of its monitor, in
// physical pixels. The X server sees only the client area, and under wine
// without a window manager nothing draws the frame, so a test can learn where
// the title bar lies from Windows alone.
#include <cstdio>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_frame <window title>\n");
        return 2;
    }
    // Physical pixels, as the program itself is DPI aware.
    SetProcessDPIAware();
    const HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::fprintf(stderr, "no window titled %s\n", argv[1]);
        return 1;
    }
    RECT frame;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(window, &frame) ||
        !GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        std::fprintf(stderr, "Windows gave no geometry: error %lu\n", GetLastError());
        return 1;
    }
    const RECT& work = monitor.rcWork;
    std::printf("frame %ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left,
                frame.bottom - frame.top);
    std::printf("work %ld %ld %ld %ld\n", work.left, work.top, work.right - work.left,
                work.bottom - work.top);
    return 0;
}
