#pragma once
// The demo's content server (demo/content) on a free loopback port, in the benchmark's own
// process. The demo's documents name each other at the demo's default address: each one that
// does is served with that address turned into this server's, so that the feeds, pictures and
// articles they name come from here too, whatever else listens on the default port.

#include "demo/server/ContentServer.h"

#include <QDirIterator>
#include <QFile>
#include <QString>

#include <cstdio>
#include <memory>

namespace bench {

inline std::unique_ptr<demo::ContentServer> startContentServer() {
    const QString root = QStringLiteral(DUGBY_SOURCE_DIR "/demo/content");
    auto server = std::make_unique<demo::ContentServer>(root.toStdString());
    if (!server->start(0)) {
        std::fprintf(stderr, "bench: the content server did not start\n");
        std::exit(1);
    }
    const QByteArray demoAddress = "http://127.0.0.1:8731";
    const QByteArray address = QByteArray::fromStdString(server->address());
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        if (f.size() > 4 * 1024 * 1024 || !f.open(QIODevice::ReadOnly))
            continue;
        QByteArray body = f.readAll();
        if (!body.contains(demoAddress))
            continue;
        body.replace(demoAddress, address);
        server->setBody(("/" + QDir(root).relativeFilePath(f.fileName())).toStdString(), body.toStdString());
    }
    return server;
}

} // namespace bench
