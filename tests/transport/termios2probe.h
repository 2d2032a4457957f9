#pragma once
// Reads a tty's line settings back through termios2 (kept apart from <termios.h>).
struct LineSettings
{
    unsigned speed = 0;
    int dataBits = 0;
    bool twoStop = false;
    int parity = 0; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int flow = 0;   // 0 none, 1 RTS/CTS, 2 XON/XOFF
    bool raw = false;
    bool parityOdd = false;   // PARODD as set, even where the driver drops PARENB
    bool parityStick = false; // CMSPAR
};
bool readLineSettings(int fd, LineSettings *out);
