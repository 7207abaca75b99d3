#pragma once
// The first row of a SELECT as text by column name ("<null>" for NULL), so a
// test can say which columns an operation changed and which it left alone.

#include "UMainDataModule.h"
#include "USqlKit.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

inline QMap<QString, QString> RowSnapshot(TMyDataModule &dm, const QString &sql)
{
    QMap<QString, QString> values;
    QSqlQuery q = SqlKit(dm).OpenQuery(sql);
    EXPECT_TRUE(q.next()) << sql.toStdString();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        values.insert(rec.fieldName(i), q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
    q.finish();
    return values;
}
