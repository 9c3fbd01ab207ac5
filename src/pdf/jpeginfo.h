#pragma once
// Reads the frame parameters of a JPEG file by scanning its markers: the picture's
// size, its number of colour channels and its sample precision. Nothing is decoded.
#include <QString>
#include <QtGlobal>

class QIODevice;

struct NPJPEGINFO {
    quint32 width = 0;
    quint32 height = 0;
    quint32 channels = 0;
    int precision = 0;
};

// True when the named file is a JPEG whose frame header could be read; the caller's
// record is filled only then. Progressive, extended and lossless frames are read
// alike; a frame with a precision other than 8 bits is refused, as a PDF viewer
// cannot show it.
bool NPGETJPEGINFO(const QString& fileName, NPJPEGINFO& info);

// The same scan on an open device, from its current position; never reads past its end.
bool npReadJpegInfo(QIODevice& device, NPJPEGINFO& info);
