/* How CTest starts each test: `zrc-test-launcher EXECUTABLE ARGUMENTS...` runs the test in a
 * process of its own, as starting EXECUTABLE would, but forked from a copy of EXECUTABLE that is
 * already loaded (its fork server, support/ForkServer.cpp) rather than loaded again: a test
 * executable links every library of the system and Qt's, and loading them was most of what a
 * short test cost.
 *
 * The launcher hands the server its arguments, environment, working folder and standard streams;
 * the server forks the test, which writes straight to the launcher's streams, and tells the
 * launcher how it ended. The launcher then ends the same way (the test's exit code, or the signal
 * that killed it), so CTest reports a crash as a crash of this test. When the launcher is killed
 * (CTest's timeout), the server kills the test and everything it started.
 *
 * One server per test executable and test run: the run's folder (ZRC_TEST_TEMPLATES, made and
 * removed by CTest's fixture) names it, and the server ends when that folder goes. Without that
 * folder, or whenever a server cannot be had, the launcher runs EXECUTABLE itself.
 * ZRC_TEST_NO_FORKS=1 does that always.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static void runItself(char** args)
{
    execv(args[0], args);
    fprintf(stderr, "zrc-test-launcher: cannot run %s: %s\n", args[0], strerror(errno));
    exit(127);
}

static uint64_t hashBytes(uint64_t hash, const void* data, size_t size)
{
    const unsigned char* bytes = data;
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ULL;
    }
    return hash;
}

/* The server's name: the executable as built (path, file, time, size) and the run's folder. An abstract
 * socket, so nothing is left on disk when the server ends. */
static int serverName(const char* executable, const char* run, char* name, size_t size)
{
    char path[PATH_MAX];
    struct stat file;
    struct stat folder;
    if (!realpath(executable, path) || stat(path, &file) != 0 || stat(run, &folder) != 0)
        return -1;
    uint64_t hash = 14695981039346656037ULL;
    hash = hashBytes(hash, path, strlen(path));
    hash = hashBytes(hash, &file.st_ino, sizeof file.st_ino);
    hash = hashBytes(hash, &file.st_mtim, sizeof file.st_mtim);
    hash = hashBytes(hash, &file.st_size, sizeof file.st_size);
    hash = hashBytes(hash, &folder.st_dev, sizeof folder.st_dev);
    hash = hashBytes(hash, &folder.st_ino, sizeof folder.st_ino);
    return snprintf(name, size, "zrc-test-forks-%d-%016llx", (int)getuid(), (unsigned long long)hash) < (int)size ? 0 : -1;
}

static int connectTo(const char* name)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    struct sockaddr_un address;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    size_t length = strlen(name);
    memcpy(address.sun_path + 1, name, length);
    if (connect(fd, (struct sockaddr*)&address, (socklen_t)(offsetof(struct sockaddr_un, sun_path) + 1 + length)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

/* Starts EXECUTABLE as the server NAME, away from this launcher's streams and session, and waits
 * until it listens (or has found another server of the name listening, or has given up). */
static void startServer(const char* executable, const char* name)
{
    int ready[2];
    if (pipe(ready) != 0)
        return;
    pid_t first = fork();
    if (first == 0) {
        setsid();
        if (fork() != 0)
            _exit(0);
        int null = open("/dev/null", O_RDWR);
        if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0 || dup2(ready[1], 3) < 0)
            _exit(127);
        close_range(4, ~0U, 0);
        setenv("ZRC_TEST_FORK_SERVER", name, 1);
        setenv("ZRC_TEST_FORK_READY", "3", 1);
        char* args[] = {(char*)executable, NULL};
        execv(executable, args);
        _exit(127);
    }
    close(ready[1]);
    if (first > 0) {
        waitpid(first, NULL, 0);
        char answer;
        while (read(ready[0], &answer, 1) < 0 && errno == EINTR) {
        }
    }
    close(ready[0]);
}

static int writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return -1;
        data += written;
        size -= (size_t)written;
    }
    return 0;
}

static int readAll(int fd, void* data, size_t size)
{
    char* at = data;
    while (size > 0) {
        ssize_t got = read(fd, at, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return -1;
        at += got;
        size -= (size_t)got;
    }
    return 0;
}

/* The request: its length, then the working folder, the number of arguments, the arguments and
 * the environment, each ended by a NUL; the standard streams go with the length. */
static int sendRequest(int fd, char** args)
{
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return -1;
    size_t size = strlen(cwd) + 1 + 16;
    int count = 0;
    for (char** a = args; *a; ++a, ++count)
        size += strlen(*a) + 1;
    for (char** e = environ; *e; ++e)
        size += strlen(*e) + 1;
    char* payload = malloc(size);
    if (!payload)
        return -1;
    size_t at = 0;
    at += (size_t)sprintf(payload + at, "%s", cwd) + 1;
    at += (size_t)sprintf(payload + at, "%d", count) + 1;
    for (char** a = args; *a; ++a)
        at += (size_t)sprintf(payload + at, "%s", *a) + 1;
    for (char** e = environ; *e; ++e)
        at += (size_t)sprintf(payload + at, "%s", *e) + 1;

    uint32_t length = (uint32_t)at;
    struct iovec part = {&length, sizeof length};
    union {
        char buffer[CMSG_SPACE(3 * sizeof(int))];
        struct cmsghdr align;
    } control;
    memset(&control, 0, sizeof control);
    struct msghdr message;
    memset(&message, 0, sizeof message);
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.buffer;
    message.msg_controllen = sizeof control.buffer;
    struct cmsghdr* streams = CMSG_FIRSTHDR(&message);
    streams->cmsg_level = SOL_SOCKET;
    streams->cmsg_type = SCM_RIGHTS;
    streams->cmsg_len = CMSG_LEN(3 * sizeof(int));
    /* A stream the launcher was started without is /dev/null for the test. */
    int fds[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        if (fcntl(i, F_GETFD) < 0)
            fds[i] = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (fds[i] < 0) {
            free(payload);
            return -1;
        }
    }
    memcpy(CMSG_DATA(streams), fds, sizeof fds);
    ssize_t sent;
    do
        sent = sendmsg(fd, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    int result = sent == (ssize_t)sizeof length ? writeAll(fd, payload, at) : -1;
    free(payload);
    return result;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: zrc-test-launcher EXECUTABLE [ARGUMENTS...]\n");
        return 2;
    }
    char** args = argv + 1;
    const char* run = getenv("ZRC_TEST_TEMPLATES");
    const char* off = getenv("ZRC_TEST_NO_FORKS");
    char name[80];
    if (!run || !*run || (off && *off && strcmp(off, "0") != 0) || serverName(args[0], run, name, sizeof name) != 0)
        runItself(args);

    signal(SIGPIPE, SIG_IGN);
    int fd = connectTo(name);
    if (fd < 0) {
        startServer(args[0], name);
        fd = connectTo(name);
    }
    /* Until the server says it has started the test, nothing has run: the launcher can still run
     * the test itself. */
    int32_t started = 0;
    if (fd < 0 || sendRequest(fd, args) != 0 || readAll(fd, &started, sizeof started) != 0 || started <= 0) {
        if (fd >= 0)
            close(fd);
        signal(SIGPIPE, SIG_DFL);
        runItself(args);
    }
    int32_t status = 0;
    if (readAll(fd, &status, sizeof status) != 0) {
        fprintf(stderr, "zrc-test-launcher: the fork server of %s ended before the test (process %d) did\n", args[0],
                (int)started);
        return 1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        /* End as the test did, so that CTest says what killed it; the test's core (if any) is
         * the test's, not the launcher's. */
        int killer = WTERMSIG(status);
        struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        signal(killer, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, killer);
        sigprocmask(SIG_UNBLOCK, &only, NULL);
        raise(killer);
        return 128 + killer;
    }
    return 1;
}
