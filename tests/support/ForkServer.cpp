// The fork server of a test executable (ForkServer.h; the launcher's side: TestLauncher.c).
#include "support/ForkServer.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QLibraryInfo>
#include <QString>

namespace testing_support {

namespace {

// A server that hears nothing for this long ends (a run that was stopped half-way leaves none
// behind for long; the next run's folder replaces the old one, which ends them at once).
constexpr int kIdleMilliseconds = 15 * 60 * 1000;

bool readAll(int fd, void* data, std::size_t size)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, at, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        size -= std::size_t(written);
    }
    return true;
}

// Whether this process has one thread (a fork copies only the calling thread: one holding a lock
// in another would leave the test waiting on it for ever).
bool singleThreaded()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    int count = 0;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(tasks);
    return count == 1;
}

// What every test's application object loads alike, loaded once in the server: the offscreen
// platform's plugin and the font configuration (read from the system's files; each test still
// makes its own application object and fonts from them).
void loadWhatEveryTestLoads()
{
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so");
    dlopen(QFile::encodeName(plugin).constData(), RTLD_LAZY);
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();
}

struct Request {
    int streams[3] = {-1, -1, -1};
    std::string payload;
};

bool receive(int connection, Request& request)
{
    std::uint32_t length = 0;
    iovec part{&length, sizeof length};
    union {
        char buffer[CMSG_SPACE(3 * sizeof(int))];
        cmsghdr align;
    } control;
    std::memset(&control, 0, sizeof control);
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.buffer;
    message.msg_controllen = sizeof control.buffer;
    ssize_t got;
    do
        got = recvmsg(connection, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    if (got != ssize_t(sizeof length))
        return false;
    cmsghdr* streams = CMSG_FIRSTHDR(&message);
    if (!streams || streams->cmsg_type != SCM_RIGHTS || streams->cmsg_len != CMSG_LEN(3 * sizeof(int)))
        return false;
    std::memcpy(request.streams, CMSG_DATA(streams), sizeof request.streams);
    if (length == 0 || length > (64u << 20))
        return false;
    request.payload.resize(length);
    return readAll(connection, request.payload.data(), length);
}

// In the forked test: the launcher's streams, folder, environment and arguments, and every
// signal as a new process has it.
void becomeTheTest(Request& request, int& argc, char**& argv)
{
    for (int stream = 0; stream < 3; ++stream) {
        if (dup2(request.streams[stream], stream) < 0)
            _exit(127);
    }
    for (int fd : request.streams) {
        if (fd > 2)
            close(fd);
    }
    std::vector<char*> parts;
    for (std::size_t at = 0; at < request.payload.size(); at += std::strlen(request.payload.data() + at) + 1)
        parts.push_back(request.payload.data() + at);
    if (parts.size() < 2)
        _exit(127);
    if (chdir(parts[0]) != 0)
        _exit(127);
    const int count = std::atoi(parts[1]);
    if (count < 1 || std::size_t(count) + 2 > parts.size())
        _exit(127);
    clearenv();
    for (std::size_t i = 2 + std::size_t(count); i < parts.size(); ++i)
        putenv(parts[i]);
    static std::vector<char*> arguments;
    arguments.assign(parts.begin() + 2, parts.begin() + 2 + count);
    arguments.push_back(nullptr);
    argc = count;
    argv = arguments.data();

    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// One request, in a process of its own: forks the test, tells the launcher it started, and
// reports how it ended; kills the test and what it started when the launcher goes first.
// Returns only in the forked test.
void serve(int connection, int& argc, char**& argv)
{
    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &byDefault, nullptr);
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    // Kept for as long as the process lives: the forked test's arguments and environment are its texts.
    Request& request = *new Request;
    if (!receive(connection, request))
        _exit(0);
    const pid_t test = fork();
    if (test == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(connection);
        becomeTheTest(request, argc, argv);
        return;
    }
    if (test < 0)
        _exit(0);
    setpgid(test, test);
    for (int fd : request.streams)
        close(fd);
    const std::int32_t started = test;
    const int ended = int(syscall(SYS_pidfd_open, test, 0)); // becomes readable when the test ends
    if (ended < 0 || !writeAll(connection, &started, sizeof started)) {
        kill(-test, SIGKILL);
        kill(test, SIGKILL);
        waitpid(test, nullptr, 0);
        _exit(0);
    }
    for (;;) {
        pollfd watched[2] = {{ended, POLLIN, 0}, {connection, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[0].revents != 0) {
            int status = 0;
            if (waitpid(test, &status, 0) == test) {
                const std::int32_t reported = status;
                writeAll(connection, &reported, sizeof reported);
                // What the test started and left running goes with it, as CTest would end it.
                kill(-test, SIGKILL);
                _exit(0);
            }
            break;
        }
        if (watched[1].revents != 0)
            break; // the launcher is gone (CTest's timeout, or a stop)
    }
    kill(-test, SIGKILL);
    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    _exit(0);
}

} // namespace

void serveTestForks(int& argc, char**& argv)
{
    const char* asked = std::getenv("ZRC_TEST_FORK_SERVER");
    const char* readyText = std::getenv("ZRC_TEST_FORK_READY");
    if (!asked || !readyText)
        return;
    const std::string name = asked;
    const int ready = std::atoi(readyText);
    unsetenv("ZRC_TEST_FORK_SERVER");
    unsetenv("ZRC_TEST_FORK_READY");
    const char* run = std::getenv("ZRC_TEST_TEMPLATES");

    // Listening before the launcher is told, or not at all: a launcher that finds no server runs
    // its test itself.
    loadWhatEveryTestLoads();
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (listener < 0 || !run || !singleThreaded() || name.size() + 1 >= sizeof address.sun_path)
        _exit(0);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 128) != 0)
        _exit(0);
    // The run's folder going (CTest's cleanup, or the next run's start) ends the server.
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, run, IN_DELETE_SELF | IN_MOVE_SELF) < 0)
        _exit(0);
    writeAll(ready, "r", 1);
    close(ready);

    struct sigaction reapAlone{};
    reapAlone.sa_handler = SIG_IGN;
    reapAlone.sa_flags = SA_NOCLDWAIT;
    sigaction(SIGCHLD, &reapAlone, nullptr);
    for (;;) {
        pollfd watched[2] = {{listener, POLLIN, 0}, {watch, POLLIN, 0}};
        const int woke = poll(watched, 2, kIdleMilliseconds);
        if (woke < 0 && errno == EINTR)
            continue;
        if (woke <= 0 || watched[1].revents != 0)
            _exit(0);
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        const pid_t handler = fork();
        if (handler == 0) {
            close(listener);
            close(watch);
            serve(connection, argc, argv);
            return; // the forked test
        }
        close(connection);
    }
}

} // namespace testing_support
