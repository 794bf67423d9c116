#pragma once

// A flag a worker sets once its work is done, which another thread waits on
// a while at a time (showing progress between waits) and sees the moment it
// is set: a sleep between looks would leave each read up to a look late.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class DoneFlag {
public:
    void set()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
    }
    bool isSet() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_done;
    }
    // Whether it is set, waiting at most `most` for it.
    bool waitFor(std::chrono::milliseconds most)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, most, [this] { return m_done; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
};

}  // namespace platform
