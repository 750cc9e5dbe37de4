// The simulated Payment Express client.
#include "tests/pos/SimulatedDps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace pos_tests {

namespace {

// The protocol carries no length, so this closing tag is what marks a request as whole, both for
// hasRequest and for nextRequest.
const QByteArray kEnd = QByteArrayLiteral("</Message>");
constexpr int kWaitMs = 5000;

} // namespace

SimulatedDps::SimulatedDps(const QString& folder)
    : server_(std::make_unique<QTcpServer>())
{
    // Port 0 lets the system choose a free port. The number is known once listen has returned, so
    // the configuration file below is written after it.
    EXPECT_TRUE(server_->listen(QHostAddress::LocalHost, 0));
    QDir().mkpath(folder);
    configFile_ = QDir(folder).filePath(QStringLiteral("pxpp_cfg.txt"));
    QFile file(configFile_);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The client's own settings around the two the workstation reads.
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<Config>\n  <Client><Name>Counter 1</Name></Client>\n"
                              "  <Network>\n    <Address>127.0.0.1</Address>\n    <XifPort>%1</XifPort>\n"
                              "  </Network>\n  <Address>10.0.0.99</Address>\n</Config>\n")
                   .arg(server_->serverPort())
                   .toUtf8());
}

SimulatedDps::~SimulatedDps() = default;

quint16 SimulatedDps::port() const
{
    return server_->serverPort();
}

bool SimulatedDps::accept()
{
    // A connection already queued is taken at once; the wait is for a new one and would not report
    // it.
    if (!server_->hasPendingConnections() && !server_->waitForNewConnection(kWaitMs))
        return false;
    // The socket stays a child of the server, which deletes it, so client_ is a plain pointer and
    // must not outlive server_.
    client_ = server_->nextPendingConnection();
    // Each reply goes out whole at once, as the tests send them one at a time.
    if (client_)
        client_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return client_ != nullptr;
}

bool SimulatedDps::hasRequest()
{
    if (!client_)
        return false;
    // The result of this short wait does not matter: whatever has arrived is kept in received_,
    // where nextRequest finds it later, so looking loses nothing.
    client_->waitForReadyRead(50);
    received_.append(client_->readAll());
    return received_.contains(kEnd);
}

std::optional<SimulatedDps::Request> SimulatedDps::nextRequest()
{
    if (!client_)
        return std::nullopt;
    while (!received_.contains(kEnd)) {
        // waitForReadyRead waits for new bytes, so those already buffered in the socket are
        // checked first. The limit holds for each wait, not for the request as a whole.
        if (client_->bytesAvailable() == 0 && !client_->waitForReadyRead(kWaitMs))
            return std::nullopt;
        received_.append(client_->readAll());
    }
    // The cut is at the first closing tag. If two requests arrived together, the second stays in
    // received_ for the next call.
    const qsizetype end = received_.indexOf(kEnd) + kEnd.size();
    Request r;
    r.raw = received_.left(end);
    received_.remove(0, end);
    // What the writer puts after the document's end belongs to no message.
    while (!received_.isEmpty() && (received_.at(0) == '\n' || received_.at(0) == '\r'))
        received_.remove(0, 1);
    const QByteArray trimmed = r.raw.trimmed();
    r.declaration = QString::fromLatin1(trimmed.left(trimmed.indexOf("?>") + 2));
    QXmlStreamReader x(QString::fromUtf8(trimmed));
    int depth = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++depth;
            if (depth == 1) {
                EXPECT_EQ(x.name().toString(), QStringLiteral("Message"));
                r.type = x.attributes().value(QStringLiteral("type")).toString();
                r.id = x.attributes().value(QStringLiteral("id")).toString();
            } else if (depth == 2) {
                const QString name = x.name().toString();
                r.children.append({name, x.readElementText()});
                // readElementText has already read past the child's end tag, so the branch below
                // never sees it. Without this step the next child would count as depth 3 and be
                // left out.
                --depth;
            }
        } else if (x.isEndElement()) {
            --depth;
        }
    }
    // A malformed document fails the test with its text, but what was read up to the error is
    // still returned.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString() << ": " << r.raw.toStdString();
    return r;
}

void SimulatedDps::send(const QByteArray& bytes)
{
    // With no connection the assertion leaves this function, though the calling test runs on.
    ASSERT_NE(client_, nullptr);
    client_->write(bytes);
    client_->flush();
    client_->waitForBytesWritten(kWaitMs);
}

QByteArray SimulatedDps::reply(const Elements& elements, const QString& type)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Message"));
    w.writeAttribute(QStringLiteral("type"), type);
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("MERCH01"));
    for (const auto& [name, value] : elements)
        w.writeTextElement(name, value);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void SimulatedDps::disconnectClient()
{
    if (client_) {
        client_->disconnectFromHost();
        // The close may already be complete after disconnectFromHost, and then there is nothing
        // left to wait for.
        if (client_->state() != QAbstractSocket::UnconnectedState)
            client_->waitForDisconnected(kWaitMs);
    }
}

} // namespace pos_tests
