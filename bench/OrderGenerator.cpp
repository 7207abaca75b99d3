/*
 * Makes order data in two forms from one short list of items: MakeOrderLines builds line records
 * in memory, and GenerateOrders writes whole orders with their lines to the database. Both choose
 * items and amounts with a seeded generator, but take their keys from the database sequences, so
 * the same seed repeats the content and not the numbers. Item ids are 1000 plus the list position
 * and are not looked up in the catalogue.
 */
#include "OrderGenerator.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QStringList &itemNames()
{
    static const QStringList names = {
        QStringLiteral("阿莫西林胶囊"), QStringLiteral("头孢克肟分散片"), QStringLiteral("布洛芬缓释胶囊"),
        QStringLiteral("0.9%氯化钠注射液"), QStringLiteral("注射用头孢曲松钠"), QStringLiteral("金银花"),
        QStringLiteral("连翘"), QStringLiteral("薄荷"), QStringLiteral("甘草"), QStringLiteral("黄芪"),
        QStringLiteral("血常规"), QStringLiteral("胸部正位片(DR)"),
    };
    return names;
}

// Depends on the order of itemNames(): positions 0 to 2, 3 to 4, 5 to 9, then 10 and 11 each have
// their own kind. Inserting a name shifts the kinds unless these limits move too.
QString kindOf(int item)
{
    if (item < 3)
        return _dbFieldValue_YiZhuMingXiFenLei_DanYao;
    if (item < 5)
        return _dbFieldValue_YiZhuMingXiFenLei_ZuYao;
    if (item < 10)
        return _dbFieldValue_YiZhuMingXiFenLei_CaoYao;
    return item == 10 ? _dbFieldValue_YiZhuMingXiFenLei_JianYan : _dbFieldValue_YiZhuMingXiFenLei_JianCha;
}

} // namespace

QVector<_YiZhuMingXiRec> MakeOrderLines(TMyDataModule &dm, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<_YiZhuMingXiRec> lines;
    qint64 group = -1;
    for (int i = 0; i < count; ++i) {
        const int item = random.bounded(itemNames().size());
        _YiZhuMingXiRec l;
        // One database call per line, so the ids are used up even if the lines are never stored.
        l.MINGXIJILUSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        l.MLSN = 1000 + item;
        l.MC = itemNames().at(item);
        l.GG = QStringLiteral("规格%1").arg(item);
        l.DW = QStringLiteral("g");
        l.FENLEI = kindOf(item);
        l.YONGLIANG = 1 + random.bounded(15);
        l.PINDU = 1 + random.bounded(3);
        l.TIANSHU = 1 + random.bounded(7);
        l.LINCHUANGYONGLIANG = QStringLiteral("%1g").arg(l.YONGLIANG);
        l.YONGFA = l.FENLEI == _dbFieldValue_YiZhuMingXiFenLei_CaoYao ? QStringLiteral("水煎服") : QStringLiteral("口服");
        // Infusion drugs share a group with the line before them.
        if (l.FENLEI != _dbFieldValue_YiZhuMingXiFenLei_ZuYao || group < 0)
            group = l.MINGXIJILUSN;
        l.FENZUDADANHAO = group;
        l.ZUNEIPAIXUHAO = l.MINGXIJILUSN;
        l.DANJIA_K1 = Money::fromRaw(100 + random.bounded(500000));
        l.DANJIA_K2 = l.DANJIA_K1;
        l.YBLB = _dbFieldValue_3DICT_Insure_A;
        lines.append(l);
    }
    return lines;
}

QVector<qint64> GenerateOrders(TMyDataModule &dm, const QVector<qint64> &patients, int orders, int linesPerOrder,
                               quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<qint64> numbers;
    // Widened before multiplying, so the key arithmetic below is done in 64 bits. Two patients
    // with 3 orders of 4 lines need 6 order numbers and 24 line ids; starting from 10, the order
    // sequence restarts at 16.
    const qint64 allOrders = qint64(patients.size()) * orders;
    const qint64 firstOrder = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
    const qint64 firstLine = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
    // Keep the sequences ahead of the keys used here.
    SqlKit(dm).APPExeDelUpdSQLWithouParam(QStringLiteral("ALTER SEQUENCE SEQ_G_MZYZ_SN RESTART WITH %1").arg(firstOrder + allOrders));
    SqlKit(dm).APPExeDelUpdSQLWithouParam(
        QStringLiteral("ALTER SEQUENCE SEQ_KB02 RESTART WITH %1").arg(firstLine + allOrders * linesPerOrder));
    const bool ok = SqlKit(dm).RunWriteOperation([&](WriteTransaction &) {
        QSqlQuery header(ConnectionDatabase(dm.FDConnection_MainFireBird));
        header.prepare(QStringLiteral(
            "INSERT INTO G_YIZHU_A1 (BINGRENSN, R_GUID, R_LASTMODIFYTIME, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, "
            "LINCHUANGZHENDUAN, YIZHUJILUSN, YONGYAOLEIXING, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN, ICDBIANMA) "
            "VALUES (:BINGRENSN, FUN_GENUUID_D(), LOCALTIMESTAMP, 1, :YIZHUSHIJIAN, '饭后服用', '上呼吸道感染', "
            ":YIZHUJILUSN, '普通处方', :CHARGED, -1, FALSE, 'J06.900')"));
        QSqlQuery line(ConnectionDatabase(dm.FDConnection_MainFireBird));
        // Named values are used more than once here: :MINGXIJILUSN also fills the group and the
        // sort number, making each line a group of its own, and :DANJIA fills both prices.
        line.prepare(QStringLiteral(
            "INSERT INTO G_YIZHU_A2 (YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, "
            "LINCHUANGYONGLIANG, YONGFA, DANJIA_K1, DANJIA_K2, FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, "
            "SHIFOUZHENGDAN, ZHENGDANLEIXINGSN, YPSFJY, YBLB) VALUES (:YIZHUJILUSN, :MINGXIJILUSN, :MLSN, :MC, '规格', "
            "'g', :FENLEI, :YONGLIANG, 2, 3, '5g', '口服', :DANJIA, :DANJIA, :MINGXIJILUSN, :MINGXIJILUSN, FALSE, NULL, "
            "FALSE, 0, FALSE, '甲类')"));
        const QDateTime now = QDateTime::currentDateTime();
        qint64 lineId = firstLine;
        qint64 number = firstOrder;
        // One counter runs over all orders of all patients. With 3 orders each, i = 4 is the
        // second patient's second order. If orders is 0 the loop does not start, so the division
        // is never reached.
        for (int i = 0; i < int(patients.size()) * orders; ++i, ++number) {
            const qint64 bingrensn = patients.at(i / orders);
            const int o = i % orders;
            header.bindValue(QStringLiteral(":BINGRENSN"), bingrensn);
            // Orders lie three days apart and the last is the newest: with 3 orders they fall 9, 6
            // and 3 days back.
            header.bindValue(QStringLiteral(":YIZHUSHIJIAN"), now.addSecs(-qint64(orders - o) * 3 * 24 * 3600));
            header.bindValue(QStringLiteral(":YIZHUJILUSN"), number);
            // Only the patient's newest order stays uncharged; with a single order per patient,
            // that one does.
            header.bindValue(QStringLiteral(":CHARGED"), o + 1 < orders);
            if (!header.exec())
                throw EPardexaError(header.lastError().text());
            // lineId is not reset between orders, so the lines use up the reserved block without
            // gaps.
            for (int l = 0; l < linesPerOrder; ++l, ++lineId) {
                const int item = random.bounded(itemNames().size());
                line.bindValue(QStringLiteral(":YIZHUJILUSN"), number);
                line.bindValue(QStringLiteral(":MINGXIJILUSN"), lineId);
                line.bindValue(QStringLiteral(":MLSN"), 1000 + item);
                line.bindValue(QStringLiteral(":MC"), itemNames().at(item));
                line.bindValue(QStringLiteral(":FENLEI"), kindOf(item));
                line.bindValue(QStringLiteral(":YONGLIANG"), 1 + random.bounded(15));
                // The price is bound as decimal text, which avoids a detour through a binary
                // fraction.
                line.bindValue(QStringLiteral(":DANJIA"), Money::fromRaw(100 + random.bounded(500000)).toDecimalText());
                if (!line.exec())
                    throw EPardexaError(line.lastError().text());
            }
            numbers.append(number);
        }
    });
    // The numbers are handed out only if the write went through; otherwise the caller gets an
    // exception instead of keys that may not exist.
    if (!ok)
        throw EPardexaError(QStringLiteral("generating orders failed"));
    return numbers;
}
