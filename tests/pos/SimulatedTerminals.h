// The tests' terminals for the serial, Smartlink and NITRO transports, each speaking its framing
// byte for byte as written here (not through the workstation's own frame functions):
//  - SimulatedSerialTerminal: a pseudo-terminal pair; the workstation opens the slave as its
//    serial port, the terminal reads and writes the master;
//  - SimulatedSmartlink: the agent on loopback TCP ("PIPC16", CR, eight-digit count, CR, message);
//  - SimulatedNitro: the NITRO interface on loopback TCP ("#", four-digit length, body), with the
//    configuration file naming its host.
#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace pos_tests {

// ---- Serial

class SimulatedSerialTerminal {
public:
    SimulatedSerialTerminal();
    ~SimulatedSerialTerminal();

    // The device the workstation opens.
    QString portName() const { return slaveName_; }

    // STX, body, ETX and the exclusive-or of body and ETX.
    static QByteArray frame(const QByteArray& body);
    void send(const QByteArray& bytes);
    void sendFrame(const QByteArray& body) { send(frame(body)); }

    // The next thing the workstation sent: one ACK, NAK or SI byte, or a whole frame from STX
    // through its check character; nothing when none came within a few seconds.
    std::optional<QByteArray> next();
    // The body of the next frame, checking its check character; acknowledgements before it are
    // collected in `before`.
    std::optional<QByteArray> nextBody(QByteArray* before = nullptr);
    // Whether anything is waiting (looked at briefly).
    bool hasData(int waitMs = 50);
    // Hangs up: the workstation's port sees the line go.
    void hangUp();

private:
    bool fill(int waitMs);

    int master_ = -1;
    int slave_ = -1;  // held open so the line stays up while the workstation opens and closes it
    QString slaveName_;
    QByteArray received_;
};

// ---- TCP peers

class LoopbackPeer {
public:
    LoopbackPeer();
    virtual ~LoopbackPeer();
    quint16 port() const;
    bool accept();
    void send(const QByteArray& bytes);
    void disconnectClient();
    bool hasData(int waitMs = 50);

protected:
    // Reads until `enough(received)` tells how many bytes make the next message (0: not yet).
    std::optional<QByteArray> take(qsizetype (*length)(const QByteArray&), qsizetype skip);
    QByteArray received_;

private:
    std::unique_ptr<QTcpServer> server_;
    QTcpSocket* client_ = nullptr;
};

class SimulatedSmartlink : public LoopbackPeer {
public:
    static QByteArray frame(const QByteArray& message);
    void reply(const QByteArray& message) { send(frame(message)); }
    // The message of the next frame the workstation sent.
    std::optional<QByteArray> nextMessage();
};

class SimulatedNitro : public LoopbackPeer {
public:
    explicit SimulatedNitro(const QString& folder);
    QString configFile() const { return configFile_; }
    static QByteArray record(const QByteArray& body);
    void reply(const QByteArray& body) { send(record(body)); }
    // The next whole record the workstation sent, "#" and length included.
    std::optional<QByteArray> nextRecord();

private:
    QString configFile_;
};

} // namespace pos_tests
