#pragma once
// Record types of what the login reads: the operators who may log in and the
// database's version row.

#include <QByteArray>
#include <QString>
#include <QVariant>

// One operator of the login list.
struct TLoginOperatorRow {
    int USERSN = -1;
    QString USERNAME;  // trimmed
    QString USERSEX;   // trimmed
    QByteArray USERPICTURE; // empty when the operator has no photo
};

// The data-model version of the database (V1, V2 of its version row);
// invalid values when the row is missing.
struct TDataVersion {
    QVariant V1, V2;
    bool Equals(int v1, int v2) const
    {
        return V1.isValid() && V2.isValid() && V1.toInt() == v1 && V2.toInt() == v2;
    }
    QString Text() const { return V1.toString() + QLatin1Char('.') + V2.toString(); }
};
