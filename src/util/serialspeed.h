#pragma once
// Line speeds of a serial port in bits per second, also the ones that have no
// B-constant of their own (14400, 56000, 128000, 256000).

// The speed the port sends at; false when it cannot be read.
bool serialReadSpeed(int fd, unsigned* baud);
// Sets any speed for both directions; false (errno set) when refused.
bool serialWriteSpeed(int fd, unsigned baud);
