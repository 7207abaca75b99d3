#pragma once
// A device that takes whatever is written and keeps only its count: the
// output of a decompression measured without holding it (the tests and the
// zlib fuzz target use it).

#include <QIODevice>

class CountingSink : public QIODevice
{
public:
    CountingSink() { open(QIODevice::WriteOnly); }
    qint64 received = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        received += len;
        return len;
    }
};
