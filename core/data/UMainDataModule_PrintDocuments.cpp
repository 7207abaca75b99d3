// What the print frames of the visit record and the registration slip read
// (the grouped order sheets' orders are OrderData's).
// Amounts are handed over as text, so they reach the paper exactly as stored
// or summed by the database.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// Reads a visit record or a registration slip by its key, and a picture that needs no key. Each
// comes back as an optional that is empty when nothing was found. The small converters below
// decide what a NULL column turns into, and the two records differ in this: missing keys become -1
// in the visit record but 0 in the slip. Columns are read by number, so the select lists and the
// assignments must be kept in step.
const QString kVisitRecord = QStringLiteral(
    "SELECT A.MENZHENJILUSN, A.SHUXIEZHESN, A.MENZHENSHIJIAN, A.BINGRENSN, A.MENZHENLEIXING, A.CHUZHENFUZHEN, "
    "A.FABINGSHIJIAN, A.ZHILIAOXIAOGUO, A.ZHUSHU, A.BINGSHI, A.TIGEJIANCHA, A.FUZHUJIANCHA, A.MENZHENZHENDUAN, "
    "A.MENZHENCHULI, CAST(A.TIWEN AS VARCHAR(40)), CAST(A.XUEYA1 AS VARCHAR(40)), CAST(A.XUEYA2 AS VARCHAR(40)), "
    "CAST(A.XUETANG AS VARCHAR(40)), CAST(A.TIZHONG AS VARCHAR(40)), A.MENZHENYIZHU, A.SHUXIESHIJIAN, "
    "A.SHENQIANZHESN, A.SHENQIANSHIJIAN, A.BIANZHENGFENXI, B.USERNAME "
    "FROM G_MR_A1 A LEFT JOIN G_AE01_A1 B ON A.SHUXIEZHESN = B.USERSN WHERE A.MENZHENJILUSN = :SQLMENZHENJILUSN");

// Neither key nor ORDER BY: if the table held several rows, the database would choose which one is
// read.
const QString kServicePicture = QStringLiteral("SELECT FUWUERWEIMA FROM G_AC01_A1 FETCH FIRST 1 ROWS ONLY");

// The shown number: the department's prefix when the slip is booked to a
// department, else the doctor's, then the priority class and the queue
// number. A prefix that is not set makes the whole number NULL.
const QString kRegistrationSlip = QStringLiteral(
    "SELECT A.DANJUHAO, A.YUYUESHIJIAN, A.YUYUEYISHENGSN, A.YUYUEBEIZHU, A.DAYINCISHU, A.ZUIHOUDAYINSHIJIAN, "
    "A.YUYUEKESHISN, A.BINGRENSN, A.JIUZHENSHUNXUHAO, A.JIUZHENYOUXIANJIBIE, CAST(A.YINGSHOUJINE AS VARCHAR(40)), "
    "A.CAOZUOSHIJIAN, A.JIUZHENSHIJIANDUAN, B.AAC003, B.XB, B.BM1, B.BM2, C.USERNAME AS YUYUEYISHENGXINGMING, "
    "D.DEPTNAME AS YUYUEKESHIMINGCHENG, E.MC AS GUAHAOFEIMINGCHENG, C.ZHENDUANSHI, "
    "(CASE WHEN A.YUYUEKESHISN > 0 THEN D.GUAHAODANQIANZHUI ELSE C.GUAHAODANQIANZHUI END) || A.JIUZHENYOUXIANJIBIE "
    "|| CAST(A.JIUZHENSHUNXUHAO AS VARCHAR(11)) AS BH "
    "FROM G_GUAHAO_A1 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.YUYUEYISHENGSN = "
    "C.USERSN LEFT JOIN G_AE02_A1 D ON A.YUYUEKESHISN = D.DEPTSN LEFT JOIN G_3MMX E ON A.SHOUFEIXIANGMU_3MLSN = E.MLSN "
    "WHERE A.DANJUHAO = :SQLDANJUHAO");

QDate dateOrNull(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDate();
}

// Keeps a value that was not measured apart from a measured 0, which a plain amount could not do.
std::optional<Money> measuredValue(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Money::fromVariant(v);
}

// Zero suits the slip: its statement treats only a YUYUEKESHISN above 0 as a department, and a
// slip with no DAYINCISHU counts as printed 0 times.
qint64 keyOrZero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

// For columns where the caller must be able to tell that nobody is entered, such as SHENQIANZHESN.
qint64 keyOrNone(const QVariant &v)
{
    return v.isNull() ? -1 : v.toLongLong();
}

} // namespace

std::optional<TPrintVisitRecord> TMyDataModule::ReadPrintVisitRecord(qint64 menzhenjilusn)
{
    QSqlQuery q = Kit().OpenQuery(kVisitRecord, {{QStringLiteral("SQLMENZHENJILUSN"), menzhenjilusn}});
    if (!FetchNext(q))
        return std::nullopt;
    TPrintVisitRecord r;
    r.MENZHENJILUSN = q.value(0).toLongLong();
    r.SHUXIEZHESN = keyOrNone(q.value(1));
    r.MENZHENSHIJIAN = DateTimeOrNull(q.value(2));
    r.BINGRENSN = q.value(3).toLongLong();
    r.MENZHENLEIXING = q.value(4).toString();
    r.CHUZHENFUZHEN = q.value(5).toString();
    r.FABINGSHIJIAN = DateTimeOrNull(q.value(6));
    r.ZHILIAOXIAOGUO = q.value(7).toString();
    r.ZHUSHU = q.value(8).toString();
    r.BINGSHI = q.value(9).toString();
    r.TIGEJIANCHA = q.value(10).toString();
    r.FUZHUJIANCHA = q.value(11).toString();
    r.MENZHENZHENDUAN = q.value(12).toString();
    r.MENZHENCHULI = q.value(13).toString();
    // Columns 14 to 18 are the five measurements that the statement casts to text, each of which
    // may be absent on its own.
    r.TIWEN = measuredValue(q.value(14));
    r.XUEYA1 = measuredValue(q.value(15));
    r.XUEYA2 = measuredValue(q.value(16));
    r.XUETANG = measuredValue(q.value(17));
    r.TIZHONG = measuredValue(q.value(18));
    r.MENZHENYIZHU = q.value(19).toString();
    r.SHUXIESHIJIAN = DateTimeOrNull(q.value(20));
    r.SHENQIANZHESN = keyOrNone(q.value(21));
    r.SHENQIANSHIJIAN = DateTimeOrNull(q.value(22));
    r.BIANZHENGFENXI = q.value(23).toString();
    r.USERNAME = q.value(24).toString();
    q.finish();
    return r;
}

std::optional<QByteArray> TMyDataModule::ReadServicePicture()
{
    QBuffer ms;
    // The buffer has to be open before BLOB_DuShuJu can write into it.
    ms.open(QIODevice::ReadWrite);
    if (!Kit().BLOB_DuShuJu(kServicePicture, ms))
        return std::nullopt;
    // data() returns the whole content wherever the read position stands, so no rewind is needed
    // after writing.
    return ms.data();
}

std::optional<TPrintRegistrationSlip> TMyDataModule::ReadPrintRegistrationSlip(qint64 danjuhao)
{
    QSqlQuery q = Kit().OpenQuery(kRegistrationSlip, {{QStringLiteral("SQLDANJUHAO"), danjuhao}});
    if (!FetchNext(q))
        return std::nullopt;
    TPrintRegistrationSlip s;
    s.DANJUHAO = q.value(0).toLongLong();
    // Kept as a date without a time; the part of the day is in JIUZHENSHIJIANDUAN.
    s.YUYUESHIJIAN = dateOrNull(q.value(1));
    s.YUYUEYISHENGSN = keyOrZero(q.value(2));
    s.YUYUEBEIZHU = q.value(3).toString();
    s.DAYINCISHU = keyOrZero(q.value(4));
    s.ZUIHOUDAYINSHIJIAN = DateTimeOrNull(q.value(5));
    s.YUYUEKESHISN = keyOrZero(q.value(6));
    s.BINGRENSN = keyOrZero(q.value(7));
    s.JIUZHENSHUNXUHAO = keyOrZero(q.value(8));
    s.JIUZHENYOUXIANJIBIE = q.value(9).toString();
    // The statement casts this amount to text, and a slip without one yields zero, not an empty
    // value.
    s.YINGSHOUJINE = AmountOrZero(q.value(10));
    s.CAOZUOSHIJIAN = DateTimeOrNull(q.value(11));
    s.JIUZHENSHIJIANDUAN = q.value(12).toString();
    s.AAC003 = q.value(13).toString();
    s.XB = q.value(14).toString();
    s.BM1 = q.value(15).toString();
    s.BM2 = q.value(16).toString();
    s.YUYUEYISHENGXINGMING = q.value(17).toString();
    s.YUYUEKESHIMINGCHENG = q.value(18).toString();
    s.GUAHAOFEIMINGCHENG = q.value(19).toString();
    s.ZHENDUANSHI = q.value(20).toString();
    // Department prefix "N", class "A" and number 12 give "NA12". With YUYUEKESHISN at 0 or NULL
    // the doctor's prefix is used instead. If any part is NULL the text here is empty, though the
    // class and the number are still available in their own fields.
    s.BH = q.value(21).toString();
    q.finish();
    return s;
}

