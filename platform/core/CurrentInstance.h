#pragma once

// The one open object of a kind that other windows reach through a function
// (the open filter, the open data module): set when it is made, cleared when
// it goes, so nothing keeps a pointer of its own to a closed window.

#include <QPointer>

namespace platform {

template <typename T>
class CurrentInstance {
public:
    static T *get() { return slot().data(); }
    static void set(T *object) { slot() = object; }
    // Clears the slot when it still holds `object`; a newer one stays.
    static void release(T *object)
    {
        if (slot().data() == object)
            slot() = nullptr;
    }

private:
    static QPointer<T> &slot()
    {
        static QPointer<T> current;
        return current;
    }
};

}  // namespace platform
