#pragma once
// The Firebird services the backup and restore need: shutting a database
// down for everyone and bringing it online again. They run through the
// services manager of the Firebird client library the program has already
// loaded: the server's when a server is named, the embedded engine's
// otherwise.

#include <QString>

#include <cstdint>

// A function of the Firebird client library the program has loaded (null
// when there is none or it lacks the function).
void *FirebirdClientFunction(const char *name);
// The text of a Firebird status vector (ISC_STATUS is intptr_t).
QString FirebirdStatusText(const intptr_t *status);

class TFirebirdServices
{
public:
    // Server empty: the embedded engine of this process. The password is only
    // handed to the client library, never kept elsewhere or shown.
    TFirebirdServices(const QString &server, const QString &port, const QString &user, const QString &password);

    // Full shutdown: every attachment is ended at once and no new one is let
    // in until BringOnline. Raises EPardexaError with the server's message.
    void ShutDown(const QString &databaseFile) const;
    // Back to normal operation. A database that is not shut down is left as
    // it is (not an error).
    void BringOnline(const QString &databaseFile) const;

    // Whether the client library offers the services interface at all.
    static bool Available();

private:
    // Runs one service request and waits until the service has finished;
    // answers what the service wrote.
    QString run(const QByteArray &request) const;

    QString m_server;
    QString m_port;
    QString m_user;
    QString m_password;
};
