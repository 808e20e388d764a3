/*
 * Opens or creates the lock file and asks for an exclusive flock() without waiting, then keeps the
 * descriptor open, since closing it is what gives the lock up.
 */
#include "game/host/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::Outcome DataFolderLock::acquire(const std::string& folder, std::string& error) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "can't open " + path + " (" + std::strerror(errno) + ")";
        return Outcome::Unavailable;
    }
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        // An earlier lock is dropped only once the new one is held, so a failed acquire() leaves
        // the object holding what it had.
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
        return Outcome::Held;
    }
    // close() may change errno, so the reason flock() failed is kept first.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Outcome::Taken;
    error = "can't lock " + path + " (" + std::strerror(err) + ")";
    return Outcome::Unavailable;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}
