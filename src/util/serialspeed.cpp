// The kernel's termios2 interface, which carries the speed as a number. Its
// header clashes with the C library's <termios.h>, so it lives alone here.
#include "serialspeed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...);

bool serialReadSpeed(int fd, unsigned* baud) {
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) < 0) return false;
    *baud = t.c_ospeed;
    return true;
}

bool serialWriteSpeed(int fd, unsigned baud) {
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) < 0) return false;
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    return ioctl(fd, TCSETS2, &t) == 0;
}
