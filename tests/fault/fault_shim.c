/*
 * Preloaded into a program under test (LD_PRELOAD) to make its file system calls fail on chosen
 * paths, the way a failing disk or file system would.
 *
 *   QV_FAULT_MATCH        a path fails when it contains this text (no faults when unset)
 *   QV_FAULT_CALLS        which calls fail, separated by commas: write, fsync, rename, and
 *                         fsyncdir (fsync of a folder only)
 *   QV_FAULT_ERRNO        the error number they fail with (default: ENOSPC for write, EIO for
 *                         fsync, EIO for rename)
 *   QV_FAULT_WRITE_AFTER  bytes that writes to a matching file may still put out before they
 *                         fail (the write that crosses the limit is cut short); default 0
 *   QV_FAULT_LOG          a file that gets one line for every call made to fail
 *
 * For write and fsync the path is the one the descriptor was opened on; for rename either path
 * matches. Calls on other paths go through unchanged.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long long bytes_let_through;

/* The next definition of a function: POSIX lets dlsym's result be stored as a function pointer
 * this way, which ISO C's casts do not allow. */
#define FIND_NEXT(pointer, name) (*(void**)(&(pointer)) = dlsym(RTLD_NEXT, name))

static int call_fails(const char* call) {
    const char* calls = getenv("QV_FAULT_CALLS");
    if (calls == NULL || getenv("QV_FAULT_MATCH") == NULL)
        return 0;
    const size_t length = strlen(call);
    for (const char* p = calls; (p = strstr(p, call)) != NULL; p += length) {
        const int starts = p == calls || p[-1] == ',';
        const int ends = p[length] == '\0' || p[length] == ',';
        if (starts && ends)
            return 1;
    }
    return 0;
}

static int path_matches(const char* path) {
    const char* match = getenv("QV_FAULT_MATCH");
    return path != NULL && match != NULL && *match != '\0' && strstr(path, match) != NULL;
}

static int descriptor_matches(int fd) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0)
        return 0;
    path[length] = '\0';
    return path_matches(path);
}

static int fault_errno(int fallback) {
    const char* text = getenv("QV_FAULT_ERRNO");
    const int value = text != NULL ? atoi(text) : 0;
    return value > 0 ? value : fallback;
}

/* Appends to the log with plain system calls, so that logging never recurses into write(). */
static void note(const char* call, const char* detail) {
    const char* log = getenv("QV_FAULT_LOG");
    if (log == NULL)
        return;
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[4200];
    const int length = snprintf(line, sizeof line, "%s %s\n", call, detail);
    ssize_t (*real_write)(int, const void*, size_t) = NULL;
    FIND_NEXT(real_write, "write");
    if (length > 0 && real_write != NULL)
        (void)!real_write(fd, line, (size_t)length < sizeof line ? (size_t)length : sizeof line);
    close(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*real_write)(int, const void*, size_t);
    if (real_write == NULL)
        FIND_NEXT(real_write, "write");
    if (size > 0 && call_fails("write") && descriptor_matches(fd)) {
        const char* after = getenv("QV_FAULT_WRITE_AFTER");
        const long long allowed = after != NULL ? atoll(after) : 0;
        if (bytes_let_through < allowed) {
            long long room = allowed - bytes_let_through;
            const size_t part = (long long)size < room ? size : (size_t)room;
            const ssize_t written = real_write(fd, data, part);
            if (written > 0)
                bytes_let_through += written;
            return written;
        }
        note("write", "failed");
        errno = fault_errno(ENOSPC);
        return -1;
    }
    return real_write(fd, data, size);
}

int fsync(int fd) {
    static int (*real_fsync)(int);
    if (real_fsync == NULL)
        FIND_NEXT(real_fsync, "fsync");
    struct stat info;
    const int folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    if ((call_fails("fsync") || (folder && call_fails("fsyncdir"))) && descriptor_matches(fd)) {
        note("fsync", "failed");
        errno = fault_errno(EIO);
        return -1;
    }
    return real_fsync(fd);
}

int fdatasync(int fd) {
    static int (*real_fdatasync)(int);
    if (real_fdatasync == NULL)
        FIND_NEXT(real_fdatasync, "fdatasync");
    if (call_fails("fsync") && descriptor_matches(fd)) {
        note("fdatasync", "failed");
        errno = fault_errno(EIO);
        return -1;
    }
    return real_fdatasync(fd);
}

int rename(const char* from, const char* to) {
    static int (*real_rename)(const char*, const char*);
    if (real_rename == NULL)
        FIND_NEXT(real_rename, "rename");
    if (call_fails("rename") && (path_matches(from) || path_matches(to))) {
        note("rename", to);
        errno = fault_errno(EIO);
        return -1;
    }
    return real_rename(from, to);
}
