#pragma once

// A named per-user lock that keeps the program to one running instance.

#include <QString>

namespace platform {

// A named, per-user lock that keeps the program to one running instance.
// It is a lock file in the user's runtime folder (XDG_RUNTIME_DIR, else the
// temporary folder with the user id in the file name) held with flock(); the
// system frees it when the process ends, however it ends.
class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the lock for the object's lifetime. False when another holder has
    // it. Raises std::runtime_error, with the file name and reason, when the
    // lock file cannot be opened at all.
    bool acquire(const QString &name);
    bool held() const { return m_fd >= 0; }
    void release();

    // The lock file used for a name (characters other than letters, digits,
    // "-", "_" and "." become "_").
    static QString lockFilePath(const QString &name);

private:
    int m_fd = -1;
};

}  // namespace platform
