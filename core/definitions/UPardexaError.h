#pragma once
// The one exception type of the program: its text is meant for the user.

#include <QString>
#include <stdexcept>

class EPardexaError : public std::runtime_error
{
public:
    explicit EPardexaError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
