// Starts one program on the X server in $DISPLAY and prints, on one line,
// the nanoseconds from just before its exec to the MapNotify of its first
// top-level window and to the first drawing into that window, then its
// resident memory a while after the map.
//
// With no window manager, top-level windows are children of the root, so
// SubstructureNotify on the root reports their maps without any polling, and
// a Damage object on the root reports drawing into them.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

std::int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

void sleepUntilNs(std::int64_t deadline)
{
    const timespec ts{static_cast<time_t>(deadline / 1'000'000'000),
                      static_cast<long>(deadline % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "map_timer: %s\n", what);
    std::exit(1);
}

bool readAll(int fd, void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = read(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    if (!reply)
        fail("cannot intern an atom");
    return reply->atom;
}

// The _NET_WM_PID of a window, or 0 when it has none.
std::uint32_t windowPid(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    const auto cookie = xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

struct Memory
{
    long rss = -1;
    long anon = -1;
    long file = -1;
    long shmem = -1;
    long hwm = -1;
};

Memory readMemory(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::FILE* status = std::fopen(path.c_str(), "r");
    if (!status)
        fail("cannot read the program's /proc status");
    Memory memory;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        long kb = 0;
        if (std::sscanf(line, "VmRSS: %ld", &kb) == 1)
            memory.rss = kb;
        else if (std::sscanf(line, "RssAnon: %ld", &kb) == 1)
            memory.anon = kb;
        else if (std::sscanf(line, "RssFile: %ld", &kb) == 1)
            memory.file = kb;
        else if (std::sscanf(line, "RssShmem: %ld", &kb) == 1)
            memory.shmem = kb;
        else if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
            memory.hwm = kb;
    }
    std::fclose(status);
    return memory;
}

bool exited(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// Reports every rectangle drawn on the screen as a DamageNotify event, whose
// type it returns. Damage on the root covers drawing into its children.
std::uint8_t startDamage(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_damage_id);
    if (!extension || !extension->present)
        fail("the X server has no DAMAGE extension");
    const XcbReply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    if (!version)
        fail("cannot use the DAMAGE extension");
    const auto create = xcb_damage_create_checked(connection, xcb_generate_id(connection), root,
                                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    if (std::unique_ptr<xcb_generic_error_t, FreeDeleter> error{
            xcb_request_check(connection, create)})
        fail("cannot watch the root window for drawing");
    return static_cast<std::uint8_t>(extension->first_event + XCB_DAMAGE_NOTIFY);
}

// A top-level window's place on the screen, border included.
xcb_rectangle_t windowArea(xcb_connection_t* connection, xcb_window_t window)
{
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        fail("cannot read the window's geometry");
    const auto border = static_cast<std::uint16_t>(2 * geometry->border_width);
    return {geometry->x, geometry->y, static_cast<std::uint16_t>(geometry->width + border),
            static_cast<std::uint16_t>(geometry->height + border)};
}

bool overlaps(const xcb_rectangle_t& a, const xcb_rectangle_t& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The X events of the run, waited for without busy polling; a wait ends
// early with an error when the program dies or the connection breaks.
class Events
{
public:
    Events(xcb_connection_t* connection, int fd, pid_t pid)
        : connection_(connection), fd_(fd), pid_(pid)
    {}

    // The next event, or none once the clock passes the deadline.
    std::unique_ptr<xcb_generic_event_t, FreeDeleter> next(std::int64_t deadline) const
    {
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, FreeDeleter> event{
                xcb_poll_for_event(connection_)};
            if (event)
                return event;
            if (xcb_connection_has_error(connection_))
                fail("lost the X connection");
            if (exited(pid_))
                fail("the program ended too early");
            const std::int64_t left = deadline - nowNs();
            if (left <= 0)
                return nullptr;
            // Short waits, so that a dead program is noticed soon.
            pollfd ready{fd_, POLLIN, 0};
            poll(&ready, 1, static_cast<int>(std::min<std::int64_t>(left / 1'000'000 + 1, 50)));
        }
    }

private:
    xcb_connection_t* connection_;
    int fd_;
    pid_t pid_;
};

void usage()
{
    std::fputs("usage: map_timer [--settle-ms N] [--timeout-ms N] -- PROGRAM [ARG...]\n", stderr);
    std::exit(2);
}

} // namespace

int main(int argc, char* argv[])
{
    long settleMs = 1000;
    long timeoutMs = 30000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string_view arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc)
            usage();
        if (arg == "--settle-ms")
            settleMs = std::atol(argv[++first]);
        else if (arg == "--timeout-ms")
            timeoutMs = std::atol(argv[++first]);
        else
            usage();
    }
    if (first >= argc)
        usage();

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        fail("cannot connect to the X server in DISPLAY");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    const std::uint8_t damageNotify = startDamage(connection, root);

    // The selection must be in force before the program can map anything.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const auto select =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (std::unique_ptr<xcb_generic_error_t, FreeDeleter> error{
            xcb_request_check(connection, select)})
        fail("cannot select SubstructureNotify on the root window");
    const int xFd = xcb_get_file_descriptor(connection);
    fcntl(xFd, F_SETFD, fcntl(xFd, F_GETFD) | FD_CLOEXEC);

    // The child sends its clock reading, then an errno only if exec fails;
    // the pipe closes on a successful exec.
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        fail("cannot make a pipe");
    const pid_t pid = fork();
    if (pid < 0)
        fail("cannot fork");
    if (pid == 0) {
        close(channel[0]);
        dup2(STDERR_FILENO, STDOUT_FILENO); // stdout carries only the result line
        const std::int64_t start = nowNs();
        if (write(channel[1], &start, sizeof start) != sizeof start)
            _exit(126);
        execvp(argv[first], argv + first);
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = write(channel[1], &error, sizeof error);
        _exit(127);
    }
    close(channel[1]);
    std::int64_t start = 0;
    if (!readAll(channel[0], &start, sizeof start))
        fail("the child sent no start time");
    int execError = 0;
    if (readAll(channel[0], &execError, sizeof execError)) {
        std::fprintf(stderr, "map_timer: cannot run %s: %s\n", argv[first],
                     std::strerror(execError));
        return 1;
    }
    close(channel[0]);
    const Events events{connection, xFd, pid};

    std::int64_t mapped = 0;
    xcb_window_t window = XCB_NONE;
    while (mapped == 0) {
        const auto event = events.next(start + timeoutMs * 1'000'000);
        if (!event) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            fail("no window was mapped in time");
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (map->event != root || map->override_redirect)
            continue;
        const std::int64_t at = nowNs();
        const std::uint32_t owner = windowPid(connection, map->window, pidAtom);
        if (owner == 0 || owner == static_cast<std::uint32_t>(pid)) {
            mapped = at;
            window = map->window;
        }
    }

    // The first drawing into the window, while the memory reading waits.
    const xcb_rectangle_t area = windowArea(connection, window);
    const std::int64_t settled = mapped + settleMs * 1'000'000;
    std::int64_t drawn = 0;
    while (drawn == 0) {
        const auto event = events.next(settled);
        if (!event)
            break;
        if ((event->response_type & 0x7f) != damageNotify)
            continue;
        const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
        if (overlaps(damage->area, area))
            drawn = nowNs();
    }

    sleepUntilNs(settled);
    if (exited(pid))
        fail("the program ended before its memory was read");
    const Memory memory = readMemory(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);

    std::printf("map_ns=%lld drawn_ns=%lld rss_kb=%ld anon_kb=%ld file_kb=%ld shmem_kb=%ld "
                "hwm_kb=%ld\n",
                static_cast<long long>(mapped - start),
                static_cast<long long>(drawn == 0 ? -1 : drawn - start), memory.rss, memory.anon,
                memory.file, memory.shmem, memory.hwm);
    return 0;
}
