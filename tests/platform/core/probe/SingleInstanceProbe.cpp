// single_instance_probe <name> try|hold
// try: exits 0 when the lock was taken, 1 when another process holds it.
// hold: takes the lock, prints "held" and waits until killed (exit 1 if refused).
#include "platform/core/SingleInstance.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    try {
        platform::SingleInstance lock;
        if (!lock.acquire(QString::fromLocal8Bit(argv[1])))
            return 1;
        if (std::strcmp(argv[2], "hold") == 0) {
            std::puts("held");
            std::fflush(stdout);
            for (;;)
                pause();
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
}
