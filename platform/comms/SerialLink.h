// A serial port to an EFTPOS terminal at 9600 baud, 8 data bits, no parity and 1 stop bit that
// never freezes the screen: what the terminal sends is gathered into a buffer as it comes, for
// the screen's poll tick to take whole frames from; each read the tick asks for waits a few
// milliseconds at most.
//
//     comms::SerialLink port;
//     if (!port.open("/dev/ttyUSB0")) ... port.error() ...
//     port.write(frame);
//     ...on each tick: port.gather(10); take frames from port.buffer();
#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

class QSerialPort;

namespace comms {

class SerialLink {
public:
    SerialLink();
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Opens the port `name` (a device name such as "ttyS0" or a device path) for reading and
    // writing; false (with error()) when it cannot be opened or set up. An open port is closed first.
    bool open(const QString& name);
    bool isOpen() const;
    QString error() const { return error_; }

    // Writes `bytes` and sends them on their way; false when the port is not open or the write failed.
    bool write(const QByteArray& bytes);
    // Moves what has arrived into the buffer; when nothing is waiting, waits at most `waitMs`
    // milliseconds for something to arrive. False when the port failed (it is closed then).
    bool gather(int waitMs = 0);
    QByteArray& buffer() { return buffer_; }

    // Closes the port and empties the buffer.
    void close();

private:
    void failed();

    std::unique_ptr<QSerialPort> port_;
    QString error_;
    QByteArray buffer_;
};

} // namespace comms
