#pragma once

#include "tests/support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qv::test {

// Starts the real command-line tool (QUORVANE_CLI_BINARY) on `args` as another program would,
// with `home` as its home and configuration folder, so that no setting of the user's is read.
inline void StartCli(QProcess& cli, const QStringList& args, const TempDir& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString(home.File(".config")));
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(QUORVANE_CLI_BINARY), args);
}

} // namespace qv::test
