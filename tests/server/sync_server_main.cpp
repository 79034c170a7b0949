// The stand-in sync server as a process of its own, for trying two running
// programs against each other: REST under "/api/v1" and the WebSocket link at
// "/ws" on one loopback port. It prints its addresses, then one line per
// request: the time, the method, the path and the sending device.
//
//   orvane_sync_server [--port N] [--account EMAIL:PASSWORD[:NAME]]...
//
// Accounts can also be made by registering from the program. Everything is
// kept in memory and lost when the process ends (Ctrl+C).
#include "server/test_sync_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <csignal>
#include <cstdio>

namespace {

void quitOnSignal(int)
{
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane_sync_server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The stand-in sync server on 127.0.0.1, REST and WebSocket on one port."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringList{QStringLiteral("p"), QStringLiteral("port")},
                                        QStringLiteral("The port to listen on (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("8787"));
    const QCommandLineOption accountOption(QStringList{QStringLiteral("a"), QStringLiteral("account")},
                                           QStringLiteral("An account made at start, EMAIL:PASSWORD[:NAME]."),
                                           QStringLiteral("account"));
    parser.addOption(portOption);
    parser.addOption(accountOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "Not a port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    orvane::test::TestSyncServer server;
    if (!server.start(static_cast<quint16>(port))) {
        err << "Could not listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    for (const QString& account : parser.values(accountOption)) {
        const QStringList parts = account.split(u':');
        if (parts.size() < 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty()) {
            err << "Not EMAIL:PASSWORD[:NAME]: " << account << Qt::endl;
            return 2;
        }
        const QString name = parts.size() > 2 ? parts.mid(2).join(u':') : parts.at(0).section(u'@', 0, 0);
        server.addAccount(parts.at(0), parts.at(1), name);
        out << "Account: " << parts.at(0) << Qt::endl;
    }

    out << "REST:      " << server.apiUrl().toString() << Qt::endl;
    out << "WebSocket: " << server.webSocketUrl().toString() << Qt::endl;
    out << "Build the program with -DORVANE_API_BASE_URL=" << server.url().toString()
        << " -DORVANE_WS_URL=" << server.webSocketUrl().toString() << Qt::endl;

    QObject::connect(&server, &orvane::test::TestSyncServer::requestReceived, &server, [&server, &out] {
        const QList<orvane::test::TestSyncServer::RecordedRequest> recorded = server.requests();
        if (recorded.isEmpty()) {
            return;
        }
        const auto& request = recorded.last();
        const QByteArray device = request.header("X-Device-ID").value_or(QByteArray("-"));
        out << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")) << ' '
            << QString::fromLatin1(request.method) << ' ' << request.path << " device=" << QString::fromLatin1(device.left(8))
            << " bytes=" << request.body.size() << Qt::endl;
        // The log is the record: nothing needs the requests kept in memory.
        server.clearRequests();
    });

    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    return app.exec();
}
