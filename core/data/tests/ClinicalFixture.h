#pragma once
// A fresh clinic database with a logged-in doctor and a way to add patients,
// for the tests of the clinical stores.

#include "RefusalCheck.h"
#include "RowSnapshot.h"
#include "TestProgramFolder.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

class ClinicalTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        usd.UserSN = 1; // the template's first administrator
    }

    qint64 addPatient(const QString &name = QStringLiteral("张三"))
    {
        TPatientData pd;
        pd.aac003 = name;
        pd.xb = _dbFieldValue_SEX_Male;
        const qint64 id = dm().RenYuan_ZengJiaDangAn(pd, &usd);
        EXPECT_GT(id, 0);
        return id;
    }

    int count(const QString &table, const QString &where = QString())
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                          .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }

    // Sets the patient's last visit far back, so a test can see it stamped.
    void ageLastVisit(qint64 patient)
    {
        exec(QStringLiteral("UPDATE G_JCXXB SET ZUIJINJIUZHENSHIJIAN = TIMESTAMP '2001-01-01 00:00:00' WHERE AAC001 = %1")
                 .arg(patient));
    }
    bool lastVisitStamped(qint64 patient)
    {
        return scalar(QStringLiteral("SELECT ZUIJINJIUZHENSHIJIAN FROM G_JCXXB WHERE AAC001 = %1").arg(patient))
                   .toDateTime()
                   .date()
                   .year()
            > 2001;
    }

    // A catalogue item at a selling price ("12.5"); delisted when asked.
    void addItem(qint64 mlsn, const QString &mainClass, const QString &name, const char *sellingPrice,
                 bool delisted = false, bool essential = false, const QString &insurance = _dbFieldValue_3DICT_Insure_B)
    {
        _T3MLRec item;
        item.MLSN = mlsn;
        item.LB_3MDLB = mainClass;
        item.MC = name;
        item.GG = QStringLiteral("规格") + QString::number(mlsn);
        item.DW = QStringLiteral("g");
        item.DJ_SJ = *Money::parse(QString::fromLatin1(sellingPrice));
        item.YBLB = insurance;
        item.ISLOCKED = delisted;
        item.YPSFJY = essential;
        ASSERT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, item));
    }

    // Makes every insert into `table` fail from now on, as a database would
    // that refuses the statement half-way through an operation.
    void failInsertsInto(const QString &table)
    {
        exec(QStringLiteral("CREATE EXCEPTION PDX_TEST_FAILURE 'injected failure'"));
        exec(QStringLiteral("CREATE TRIGGER PDX_TEST_FAIL_%1 FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS "
                            "BEGIN EXCEPTION PDX_TEST_FAILURE; END")
                 .arg(table));
    }

    TmyUserSecurityData usd;
};
