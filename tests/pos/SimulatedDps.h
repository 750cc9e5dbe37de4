// A Payment Express client on loopback TCP, as the tests' terminal: it listens on 127.0.0.1,
// writes the configuration file that names its address and port, takes the workstation's
// connection, reads each request the workstation sends (the saved XML document up to
// "</Message>") and answers with replies built as the client builds them.
//
//     SimulatedDps dps(folders.path("dps"));
//     ... settings OCXLOC = dps.configFile() ...
//     ASSERT_TRUE(dps.accept());
//     const auto request = dps.nextRequest();          // {type "Transaction", children ...}
//     dps.send(SimulatedDps::reply({{"ResponseText", "ACCEPTED"}, {"ReCo", "00"}}));
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace pos_tests {

using Elements = QList<std::pair<QString, QString>>;

class SimulatedDps {
public:
    explicit SimulatedDps(const QString& folder);
    ~SimulatedDps();

    QString configFile() const { return configFile_; }
    quint16 port() const;

    // Takes the workstation's connection (waiting a few seconds at most).
    bool accept();

    struct Request {
        QString declaration;  // the document's first line
        QString type;
        QString id;
        Elements children;    // in the order sent
        QByteArray raw;
    };
    // The next request the workstation sent; nothing when none came within a few seconds.
    std::optional<Request> nextRequest();
    // Whether a request is waiting without being read yet (looked at without waiting long).
    bool hasRequest();

    // Sends bytes to the workstation as they are.
    void send(const QByteArray& bytes);
    // A reply document: "Message" of `type` holding the elements in order.
    static QByteArray reply(const Elements& elements, const QString& type = QStringLiteral("Transaction"));

    void disconnectClient();

private:
    QString configFile_;
    std::unique_ptr<QTcpServer> server_;
    QTcpSocket* client_ = nullptr;
    QByteArray received_;
};

} // namespace pos_tests
