// quvconv-window-start: how long a program takes from its launch until its
// window is on the screen of the X server in DISPLAY.
//   quvconv-window-start RUNS PROGRAM [ARGUMENT...]
// Prints the best of RUNS launches in microseconds, "MAPPED PAINTED CPU": until
// the window was mapped, until the program first drew into it, and the
// processor time the program had used by then (less disturbed than the other
// two on a busy machine). Each launch is ended as soon as its window has been
// painted. The program needs no help
// from the measured program: it watches the server, so any program can be
// weighed against any other the same way.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A launch that draws nothing for this long has failed.
constexpr int TimeoutMs = 20000;

struct Start {
    long long MappedUs = 0;
    long long PaintedUs = 0;
    long long CpuUs = 0;
};

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, FreeDeleter>;

long long MicrosecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

long long Microseconds(const timeval& time)
{
    return static_cast<long long>(time.tv_sec) * 1000000 + time.tv_usec;
}

pid_t Launch(char** argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What the program says is no part of its start.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

class Server {
public:
    bool Open()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            std::fprintf(stderr, "quvconv-window-start: cannot reach the X server in DISPLAY\n");
            return false;
        }
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            std::fprintf(stderr, "quvconv-window-start: the X server has no DAMAGE extension\n");
            return false;
        }
        damageNotify_ = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
        Owned<xcb_damage_query_version_reply_t> version(
            xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        if (!version) {
            return false;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Every top-level window's creation and mapping is reported to us.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        Owned<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr));
        pidAtom_ = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
        xcb_flush(connection_);
        return true;
    }

    ~Server()
    {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
    }

    std::optional<Start> Measure(char** argv)
    {
        Drain();
        const Clock::time_point launched = Clock::now();
        const pid_t pid = Launch(argv);
        if (pid < 0) {
            std::fprintf(stderr, "quvconv-window-start: cannot start %s\n", argv[0]);
            return std::nullopt;
        }
        std::optional<Start> start = Watch(pid, launched);
        kill(pid, SIGKILL);
        rusage usage{};
        wait4(pid, nullptr, 0, &usage);
        if (start) {
            start->CpuUs = Microseconds(usage.ru_utime) + Microseconds(usage.ru_stime);
        }
        return start;
    }

private:
    std::optional<Start> Watch(pid_t pid, Clock::time_point launched)
    {
        std::set<xcb_window_t> ours;
        std::optional<long long> mapped;
        while (MicrosecondsSince(launched) < TimeoutMs * 1000LL) {
            xcb_flush(connection_);
            Owned<xcb_generic_event_t> event(xcb_poll_for_event(connection_));
            if (!event) {
                if (xcb_connection_has_error(connection_) != 0) {
                    return std::nullopt;
                }
                pollfd server{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&server, 1, 100);
                continue;
            }
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation, so that no drawing slips by
                // before the watch is set.
                const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
                if (created->parent == root_) {
                    xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* shown = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
                const std::uint32_t owner = OwnerOf(shown->window);
                if (owner == 0 || owner == static_cast<std::uint32_t>(pid)) {
                    ours.insert(shown->window);
                    if (!mapped) {
                        mapped = MicrosecondsSince(launched);
                    }
                }
            } else if (type == damageNotify_) {
                const auto* drawn = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
                if (mapped && ours.count(drawn->drawable) != 0) {
                    return Start{*mapped, MicrosecondsSince(launched)};
                }
            }
        }
        std::fprintf(stderr, "quvconv-window-start: no window was painted within %d ms\n", TimeoutMs);
        return std::nullopt;
    }

    // The process that made `window`, as its toolkit declares it; 0 if undeclared.
    std::uint32_t OwnerOf(xcb_window_t window)
    {
        if (pidAtom_ == XCB_ATOM_NONE) {
            return 0;
        }
        Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
            return 0;
        }
        std::uint32_t pid = 0;
        std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
        return pid;
    }

    // Forgets what the previous launch left behind: a round trip, then every
    // event the server sent before it.
    void Drain()
    {
        Owned<xcb_get_input_focus_reply_t> sync(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (Owned<xcb_generic_event_t>(xcb_poll_for_event(connection_))) {
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    std::uint8_t damageNotify_ = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: quvconv-window-start RUNS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    Server server;
    if (!server.Open()) {
        return 1;
    }
    std::optional<Start> best;
    for (int run = 0; run < runs; ++run) {
        const std::optional<Start> start = server.Measure(argv + 2);
        if (!start) {
            continue;
        }
        if (!best) {
            best = start;
        } else {
            best->MappedUs = std::min(best->MappedUs, start->MappedUs);
            best->PaintedUs = std::min(best->PaintedUs, start->PaintedUs);
            best->CpuUs = std::min(best->CpuUs, start->CpuUs);
        }
    }
    if (!best) {
        return 1;
    }
    std::printf("%lld %lld %lld\n", best->MappedUs, best->PaintedUs, best->CpuUs);
    return 0;
}
