/*
 * Inserts invented patients by drawing their fields from a seeded random generator and writing
 * them through two prepared statements, one for the archive row and one for its portrait row. A
 * block of ids is set aside on the sequence first, so the loop can number the rows itself without
 * asking the database each time. The inserts then run inside one write operation, and a failed
 * statement stops the loop with an exception.
 */
#include "PatientGenerator.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

void GeneratePatients(TMyDataModule &dm, int count, quint32 seed)
{
    // Each character here is a single UTF-16 unit, so at() picks a whole one. A character repeated
    // in the given names, such as 秀, comes up more often.
    static const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤");
    static const QString given = QStringLiteral("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超秀兰霞平刚桂英华建国文辉玲红梅鹏飞海燕雪琴志强俊峰");
    QRandomGenerator random(seed);
    dm.GetHanZiPinYin_ByDBLookup(QStringLiteral("王")); // the dictionary, loaded before the write
    // The loop uses first to first + count - 1: with first 501 and count 3 that is 501 to 503, and
    // the sequence restarts with 504.
    const qint64 first = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_JCXXBAAC001"));
    // Keep the sequence ahead of the keys used here.
    SqlKit(dm).APPExeDelUpdSQLWithouParam(QStringLiteral("ALTER SEQUENCE SEQ_G_JCXXBAAC001 RESTART WITH %1").arg(first + count));
    const bool ok = SqlKit(dm).RunWriteOperation([&](WriteTransaction &tx) {
        QSqlQuery insert(ConnectionDatabase(dm.FDConnection_MainFireBird));
        insert.prepare(QStringLiteral(
            "INSERT INTO G_JCXXB (R_GUID, R_LASTMODIFYTIME, ZUIJINJIUZHENSHIJIAN, CREATEDATE, AAC001, AAC003, XB, "
            "CREATEUSERSN, ISLOCKED, LOCKUSERSN, JIATINGSN, CSRQ, LXDZ_TXDZ, LXDH, JSM, AAC002, CARD_HYK) "
            "VALUES (FUN_GENUUID_D(), LOCALTIMESTAMP, :VISIT, :VISIT, :AAC001, :AAC003, :XB, 1, :LOCKED, -1, -1, "
            ":CSRQ, :ADDR, :TEL, :JSM, :IDNO, :CARD)"));
        QSqlQuery portrait(ConnectionDatabase(dm.FDConnection_MainFireBird));
        portrait.prepare(QStringLiteral("INSERT INTO G_JCXXB_A1 (AAC001, TOUXIANG) VALUES (:AAC001, NULL)"));
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < count; ++i) {
            const qint64 id = first + i;
            const QString name = QString(surnames.at(random.bounded(surnames.size()))) + given.at(random.bounded(given.size()))
                + (random.bounded(2) ? given.at(random.bounded(given.size())) : QString());
            // Both the last visit and the creation date take this value. It lies within three
            // years before now, so the same seed gives other times on another day.
            insert.bindValue(QStringLiteral(":VISIT"), now.addSecs(-qint64(random.bounded(3 * 365 * 24 * 3600))));
            insert.bindValue(QStringLiteral(":AAC001"), id);
            insert.bindValue(QStringLiteral(":AAC003"), name);
            insert.bindValue(QStringLiteral(":XB"), random.bounded(2) ? _dbFieldValue_SEX_Male : _dbFieldValue_SEX_Female);
            insert.bindValue(QStringLiteral(":LOCKED"), random.bounded(100) == 0);
            // Days stop at 28 so that the date is valid in every month, February included; years
            // run from 1930 to 2023.
            const QDate birth(1930 + random.bounded(94), 1 + random.bounded(12), 1 + random.bounded(28));
            insert.bindValue(QStringLiteral(":CSRQ"), QDateTime(birth, QTime()));
            // Most patients give an identity number (region, birth date,
            // sequence and check character), one in five has a member card.
            const QString idNo = QStringLiteral("%1%2%3%4")
                                     .arg(110000 + random.bounded(550000))
                                     .arg(birth.toString(QStringLiteral("yyyyMMdd")))
                                     .arg(random.bounded(1000), 3, 10, QLatin1Char('0'))
                                     .arg(QStringLiteral("0123456789X").at(random.bounded(11)));
            // The number is built, and its draws used up, even for the roughly three in ten
            // patients who get a typed NULL instead.
            insert.bindValue(QStringLiteral(":IDNO"), random.bounded(10) < 7 ? QVariant(idNo) : QVariant(QMetaType(QMetaType::QString)));
            insert.bindValue(QStringLiteral(":CARD"), random.bounded(5) == 0 ? QVariant(QStringLiteral("HY%1").arg(random.bounded(1000000), 6, 10, QLatin1Char('0')))
                                                                              : QVariant(QMetaType(QMetaType::QString)));
            insert.bindValue(QStringLiteral(":ADDR"), QStringLiteral("城关镇第%1街%2号").arg(random.bounded(60)).arg(random.bounded(300)));
            insert.bindValue(QStringLiteral(":TEL"), QStringLiteral("13%1").arg(random.bounded(1000000000), 9, 10, QLatin1Char('0')));
            // The search code the archive stores: the name's pinyin initials.
            insert.bindValue(QStringLiteral(":JSM"), dm.GetHanZiPinYin_ByDBLookup(name).left(10));
            if (!insert.exec())
                throw EPardexaError(insert.lastError().text());
            portrait.bindValue(QStringLiteral(":AAC001"), id);
            if (!portrait.exec())
                throw EPardexaError(portrait.lastError().text());
        }
        // The statements run on the connection directly, so the lambda needs no tx.
        Q_UNUSED(tx);
    });
    if (!ok)
        throw EPardexaError(QStringLiteral("generating patients failed"));
}
