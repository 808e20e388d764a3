/*
 * Replaces files and folders so that an interruption leaves usable content, and reads whole files
 * back. New data goes to a temporary that is flushed and closed before a rename puts it in place,
 * after which the parent folder is flushed so that the rename itself lasts. Folders are switched
 * by an atomic exchange, or by two renames that recoverFolder can undo. The main steps first ask a
 * shared, mutex-guarded hook for an injected error, and failures that are reported as text are
 * built in one helper.
 */
#include "engine/platform/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::durable {
namespace {
std::mutex gHookMutex;
FileCallHook gHook;

bool fail(std::string* error, const char* call, const std::string& what, int err) {
    if (error) *error = std::string(call) + "(" + what + "): " + std::strerror(err);
    return false;
}

// "a/b" gives "a", "/x" gives "/" and "x" gives ".". With a trailing slash, "a/b/" gives the
// folder itself, so targets must come without one.
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A write may take only part of the data: if 4 of 10 bytes go out, the next round writes 6 from
// offset 4. The hook is asked again in each round, also after EINTR.
bool writeAll(int fd, std::string_view data, const std::string& what, std::string* error) {
    size_t done = 0;
    while (done < data.size()) {
        if (int err = injectedError("write")) return fail(error, "write", what, err);
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno, so EIO stands in for it and the loop cannot spin forever.
        if (n <= 0) return fail(error, "write", what, n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
    return true;
}

bool closeChecked(int fd, const std::string& what, std::string* error) {
    // The descriptor is really closed even when the error is injected, or each simulated failure
    // would leak one.
    if (int err = injectedError("close")) {
        ::close(fd);
        return fail(error, "close", what, err);
    }
    // A close that reports an error may mean a lost deferred write (NFS, quotas).
    if (::close(fd) != 0) return fail(error, "close", what, errno);
    return true;
}

bool writeTemporary(const std::string& tmp, std::string_view data, std::string* error) {
    if (int err = injectedError("open")) return fail(error, "open", tmp, err);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "open", tmp, errno);
    // The flush has to succeed before the caller renames; otherwise the new name could reach the
    // disk ahead of its data.
    bool ok = writeAll(fd, data, tmp, error) && syncDescriptor(fd, tmp, error);
    if (!ok) {
        ::close(fd);
        return false;
    }
    return closeChecked(fd, tmp, error);
}
}  // namespace

void setFileCallHook(FileCallHook hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = std::move(hook);
}

// The hook is copied so that it runs unlocked and may itself call setFileCallHook.
int injectedError(const char* call) {
    FileCallHook hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gHook;
    }
    return hook ? hook(call) : 0;
}

// The name is fixed, so a leftover from a crash is truncated by the next write, but two writers of
// the same path must not overlap.
std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

std::string oldFolderFor(const std::string& target) { return target + ".old"; }

namespace {
bool renameChecked(const std::string& from, const std::string& to, unsigned flags, std::string* error) {
    int err = injectedError("rename");
    if (err == 0 && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) != 0) err = errno;
    if (err == 0) return true;
    // switchFolder reads errno to choose its fallback, so an injected error has to appear there
    // too.
    errno = err;
    return fail(error, "rename", from + " -> " + to, err);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

// Both folders must be on one file system, as rename cannot cross between two. `error` counts only
// when the result is false: a failed exchange fills it even if the fallback then succeeds.
bool switchFolder(const std::string& staging, const std::string& target, std::string* error) {
    if (!exists(target)) return renameChecked(staging, target, 0, error) && syncDirectory(parentOf(target), error);
    if (renameChecked(staging, target, RENAME_EXCHANGE, error)) return syncDirectory(parentOf(target), error);
    // These codes mean that the exchange is not supported; any other error is final. A hook that
    // returns EINVAL for the first rename forces the fallback.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // No atomic swap here: two renames, with recoverFolder() for a crash in between.
    const std::string old = oldFolderFor(target);
    if (!renameChecked(target, old, 0, error)) return false;
    if (!renameChecked(staging, target, 0, error)) {
        ::rename(old.c_str(), target.c_str());
        return false;
    }
    if (!syncDirectory(parentOf(target), error)) return false;
    // The previous content goes where the swap would have put it; the caller removes it.
    ::rename(old.c_str(), staging.c_str());
    return true;
}

// Acts only in the state between the two renames, when `target` is missing and the old folder
// exists. If `target` is there, nothing is touched.
void recoverFolder(const std::string& target) {
    const std::string old = oldFolderFor(target);
    if (!exists(target) && exists(old)) ::rename(old.c_str(), target.c_str());
}

bool syncDescriptor(int fd, const std::string& what, std::string* error) {
    if (int err = injectedError("fsync")) return fail(error, "fsync", what, err);
    if (::fsync(fd) != 0) return fail(error, "fsync", what, errno);
    return true;
}

bool syncDirectory(const std::string& dir, std::string* error) {
    if (int err = injectedError("opendir")) return fail(error, "open", dir, err);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(error, "open", dir, errno);
    bool ok = syncDescriptor(fd, dir, error);
    ::close(fd);
    return ok;
}

int readFile(const std::string& path, std::string& out) {
    out.clear();
    if (int err = injectedError("read-open")) return err;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    // Checking the descriptor rather than the path ensures that the file examined is the one read.
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    if (err == 0 && !S_ISREG(st.st_mode)) err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    char buf[16384];
    while (err == 0) {
        if ((err = injectedError("read")) != 0) break;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Bytes read before a failure are dropped, so a caller never sees part of a file.
    if (err != 0) out.clear();
    return err;
}

// For data written in one piece the hook sees open, write, fsync, close, rename, opendir, fsync.
// Empty data skips the write but still yields an empty file.
bool replaceFile(const std::string& path, std::string_view data, std::string* error) {
    const std::string tmp = temporaryPathFor(path);
    if (!writeTemporary(tmp, data, error)) {
        ::unlink(tmp.c_str());
        return false;
    }
    int err = injectedError("rename");
    // errno is saved at once because the unlink below may change it.
    if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return fail(error, "rename", path, err);
    }
    return syncDirectory(parentOf(path), error);
}

}  // namespace eng::durable
