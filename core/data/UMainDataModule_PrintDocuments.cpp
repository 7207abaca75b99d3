// What the print frames of the visit record, the certificate, the
// registration slip and the stock documents read (the grouped order sheets'
// orders are OrderData's).
// Amounts are handed over as text, so they reach the paper exactly as stored
// or summed by the database.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

const QString kVisitRecord = QStringLiteral(
    "SELECT A.MENZHENJILUSN, A.SHUXIEZHESN, A.MENZHENSHIJIAN, A.BINGRENSN, A.MENZHENLEIXING, A.CHUZHENFUZHEN, "
    "A.FABINGSHIJIAN, A.ZHILIAOXIAOGUO, A.ZHUSHU, A.BINGSHI, A.TIGEJIANCHA, A.FUZHUJIANCHA, A.MENZHENZHENDUAN, "
    "A.MENZHENCHULI, CAST(A.TIWEN AS VARCHAR(40)), CAST(A.XUEYA1 AS VARCHAR(40)), CAST(A.XUEYA2 AS VARCHAR(40)), "
    "CAST(A.XUETANG AS VARCHAR(40)), CAST(A.TIZHONG AS VARCHAR(40)), A.MENZHENYIZHU, A.SHUXIESHIJIAN, "
    "A.SHENQIANZHESN, A.SHENQIANSHIJIAN, A.BIANZHENGFENXI, B.USERNAME "
    "FROM G_MR_A1 A LEFT JOIN G_AE01_A1 B ON A.SHUXIEZHESN = B.USERSN WHERE A.MENZHENJILUSN = :SQLMENZHENJILUSN");

const QString kCertificate = QStringLiteral(
    "SELECT A.WENSHUJILUHAO, A.BINGRENSN, A.SHUXIEZHESN, A.SHUXIESHIJIAN, A.WENSHUBIAOTI, A.BINGQING, "
    "A.ZHENDUANJICHULI, A.BEIZHUXINXI, B.AAC002, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, B.LXDH, B.WORKPLACE, "
    "C.USERNAME AS SHUXIEZHEMINGCHENG "
    "FROM G_YXZMWS A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.SHUXIEZHESN = C.USERSN "
    "WHERE A.WENSHUJILUHAO = :SQLWENSHUJILUHAO");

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

// Pushed orders wait in the backlog and are neither printed nor charged.
const QString kStockInHeader = QStringLiteral(
    "SELECT A.RUKUDANJUHAO, A.CAOZUOYUANSN, A.RUKUSHIJIAN, A.GONGHUOSHANGSN, A.RUKUDANLEIXING, A.DENGJISHIJIAN, "
    "B.USERNAME AS CAOZUOYUANXINGMING, C.MINGCHENG AS GONGHUOSHANGMINGCHENG "
    "FROM G_KC_R1 A LEFT JOIN G_AE01_A1 B ON A.CAOZUOYUANSN = B.USERSN "
    "LEFT JOIN G_GONGHUOSHANG C ON A.GONGHUOSHANGSN = C.GONGHUOSHANGSN WHERE A.RUKUDANJUHAO = :SQLRUKUDANJUHAO");

const QString kStockInTotal = QStringLiteral(
    "SELECT CAST(COALESCE(SUM(JJ * RUKUSHULIANG), 0) AS VARCHAR(40)) FROM G_KC_R2 WHERE RUKUDANJUHAO = :SQLRUKUDANJUHAO");

// The line queries name the item first, in the order readItem reads it.
const QString kStockInLines = QStringLiteral(
    "SELECT A.MLSN, B.LB_3MDLB, A.MC, A.GG, A.DW, B.SCDWDZ, B.JX, A.MINGXIJILUSN, A.RUKUSHULIANG, "
    "CAST(A.JJ AS VARCHAR(40)), CAST(A.SJ AS VARCHAR(40)), A.CHANPINPIHAO, A.SHENGCHANRIQI, A.YOUXIAORIQI "
    "FROM G_KC_R2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN WHERE A.RUKUDANJUHAO = :SQLRUKUDANJUHAO "
    "ORDER BY A.MINGXIJILUSN");

const QString kStockOutHeader = QStringLiteral(
    "SELECT B.USERNAME AS CAOZUOYUANXINGMING, A.CHUKUDANJUHAO, A.CAOZUOYUANSN, A.HUAJIASHIJIAN, A.CHUKUDANLEIXING, "
    "A.BINGRENSN, A.XM, A.XB FROM G_KC_C1 A LEFT JOIN G_AE01_A1 B ON A.CAOZUOYUANSN = B.USERSN "
    "WHERE A.CHUKUDANJUHAO = :SQLCHUKUDANJUHAO");

const QString kStockOutTotal = QStringLiteral(
    "SELECT CAST(COALESCE(SUM(SL * SJ), 0) AS VARCHAR(40)) FROM G_KC_C2 WHERE CHUKUDANJUHAO = :SQLCHUKUDANJUHAO");

const QString kStockOutLines = QStringLiteral(
    "SELECT A.MLSN, B.LB_3MDLB, A.MC, A.GG, A.DW, B.SCDWDZ, B.JX, A.MINGXIJILUSN, B.PZWH, A.SL, "
    "CAST(A.SJ AS VARCHAR(40)), CAST(A.JJ AS VARCHAR(40)), A.YPSFJY, A.YBLB, C.GUOJIA_FUMA, C.SHENGJI_FUMA, "
    "C.SHIZHOU_FUMA, D.CHANPINPIHAO, D.SHENGCHANRIQI, D.YOUXIAORIQI "
    "FROM G_KC_C2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN LEFT JOIN G_3MMX_A3 C ON A.MLSN = C.MLSN "
    "LEFT JOIN G_KC_R2 D ON A.RUKU_MINGXIJILUSN = D.MINGXIJILUSN WHERE A.CHUKUDANJUHAO = :SQLCHUKUDANJUHAO "
    "ORDER BY A.MINGXIJILUSN");

// Lines by line id, so that a document prints the same way every time.
const QString kPriceAdjustment = QStringLiteral(
    "SELECT B.MLSN, D.LB_3MDLB, B.MC, B.GG, B.DW, D.SCDWDZ, D.JX, A.TIAOJIADANJUHAO, A.CAOZUOYUANSN, "
    "A.TIAOJIASHIJIAN, A.BEIZHUXINXI AS DANJUBEIZHU, B.MINGXIJILUSN, CAST(B.DJ1 AS VARCHAR(40)), "
    "CAST(B.DJ2 AS VARCHAR(40)), B.BZXX AS XIANGMUBEIZHU, C.USERNAME "
    "FROM G_KC_T1 A INNER JOIN G_KC_T2 B ON A.TIAOJIADANJUHAO = B.TIAOJIADANJUHAO "
    "LEFT JOIN G_AE01_A1 C ON A.CAOZUOYUANSN = C.USERSN LEFT JOIN G_3MMX D ON B.MLSN = D.MLSN "
    "WHERE A.TIAOJIADANJUHAO = :SQLTIAOJIADANJUHAO ORDER BY B.MINGXIJILUSN");

const QString kMaintenanceHeader = QStringLiteral(
    "SELECT A.YANGHUDANJUHAO, A.CAOZUOYUANSN, A.YANGHUSHIJIAN, C.USERNAME AS CAOZUOYUANMINGCHENG "
    "FROM G_KCYH_A1 A LEFT JOIN G_AE01_A1 C ON A.CAOZUOYUANSN = C.USERSN WHERE A.YANGHUDANJUHAO = :SQLYANGHUDANJUHAO");

const QString kMaintenanceLines = QStringLiteral(
    "SELECT B.MLSN, C.LB_3MDLB, B.MC, B.GG, B.DW, C.SCDWDZ, C.JX, B.MINGXIJILUHAO, B.CUNFANGWEIZHI, B.WAIGUAN, "
    "B.BAOZHUANG, B.CHUCUNQINGKUANG, B.YANGHUJIELUN, CAST(B.WENDU AS VARCHAR(40)), CAST(B.SHIDU AS VARCHAR(40)) "
    "FROM G_KCYH_A1 A INNER JOIN G_KCYH_A2 B ON A.YANGHUDANJUHAO = B.YANGHUDANJUHAO "
    "LEFT JOIN G_3MMX C ON B.MLSN = C.MLSN WHERE A.YANGHUDANJUHAO = :SQLYANGHUDANJUHAO ORDER BY B.MINGXIJILUHAO");

// The difference and its amounts come from what the line stored: the
// quantities counted and the prices of the day of the count.
const QString kStocktaking = QStringLiteral(
    "SELECT A.MLSN, C.LB_3MDLB, A.MC, A.GG, A.DW, C.SCDWDZ, C.JX, B.PANDIANSHIJIAN, "
    "B.BEIZHUXINXI AS DANJUBEIZHUXINXI, A.PANDIANDANJUHAO, A.MINGXIJILUSN, CAST(A.DJ_JJ AS VARCHAR(40)), "
    "CAST(A.DJ_SJ AS VARCHAR(40)), C.YBLB, C.YPSFJY, A.SL_ZHANGMIAN, A.SL_SHIJI, "
    "CAST(A.SL_SHIJI AS BIGINT) - A.SL_ZHANGMIAN AS YINGKUISHULIANG, "
    "CAST((CAST(A.SL_SHIJI AS BIGINT) - A.SL_ZHANGMIAN) * A.DJ_JJ AS VARCHAR(40)) AS JINJIA_YINGKUIJINE, "
    "CAST((CAST(A.SL_SHIJI AS BIGINT) - A.SL_ZHANGMIAN) * A.DJ_SJ AS VARCHAR(40)) AS SHOUJIA_YINGKUIJINE, "
    "A.YINGKUILEIXING, A.YINGKUI_GUANLIANDANJUHAO, A.BEIZHUXINXI, A.YINGKUIYUANYIN, D.USERNAME "
    "FROM G_KC_P2 A INNER JOIN G_KC_P1 B ON A.PANDIANDANJUHAO = B.PANDIANDANJUHAO "
    "LEFT JOIN G_3MMX C ON A.MLSN = C.MLSN LEFT JOIN G_AE01_A1 D ON B.CAOZUOYUANSN = D.USERSN "
    "WHERE A.PANDIANDANJUHAO = :SQLPANDIANDANJUHAO ORDER BY A.MINGXIJILUSN");

QDate dateOrNull(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDate();
}

std::optional<Money> measuredValue(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Money::fromVariant(v);
}

qint64 keyOrZero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

qint64 keyOrNone(const QVariant &v)
{
    return v.isNull() ? -1 : v.toLongLong();
}

// The item columns a line query names first (columns 0 to 6).
void readItem(const QSqlQuery &q, TPrintItemColumns &item)
{
    item.MLSN = keyOrZero(q.value(0));
    item.LB_3MDLB = q.value(1).toString();
    item.MC = q.value(2).toString();
    item.GG = q.value(3).toString();
    item.DW = q.value(4).toString();
    item.SCDWDZ = q.value(5).toString();
    item.JX = q.value(6).toString();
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

std::optional<TPrintCertificate> TMyDataModule::ReadPrintCertificate(qint64 wenshujiluhao)
{
    QSqlQuery q = Kit().OpenQuery(kCertificate, {{QStringLiteral("SQLWENSHUJILUHAO"), wenshujiluhao}});
    if (!FetchNext(q))
        return std::nullopt;
    TPrintCertificate c;
    c.WENSHUJILUHAO = q.value(0).toLongLong();
    c.BINGRENSN = q.value(1).toLongLong();
    c.SHUXIEZHESN = q.value(2).toLongLong();
    c.SHUXIESHIJIAN = DateTimeOrNull(q.value(3));
    c.WENSHUBIAOTI = q.value(4).toString();
    c.BINGQING = q.value(5).toString();
    c.ZHENDUANJICHULI = q.value(6).toString();
    c.BEIZHUXINXI = q.value(7).toString();
    c.AAC002 = q.value(8).toString();
    c.AAC003 = q.value(9).toString();
    c.XB = q.value(10).toString();
    c.CSRQ = DateTimeOrNull(q.value(11));
    c.LXDZ_TXDZ = q.value(12).toString();
    c.LXDH = q.value(13).toString();
    c.WORKPLACE = q.value(14).toString();
    c.SHUXIEZHEMINGCHENG = q.value(15).toString();
    q.finish();
    return c;
}

std::optional<QByteArray> TMyDataModule::ReadServicePicture()
{
    QBuffer ms;
    ms.open(QIODevice::ReadWrite);
    if (!Kit().BLOB_DuShuJu(kServicePicture, ms))
        return std::nullopt;
    return ms.data();
}

std::optional<TPrintRegistrationSlip> TMyDataModule::ReadPrintRegistrationSlip(qint64 danjuhao)
{
    QSqlQuery q = Kit().OpenQuery(kRegistrationSlip, {{QStringLiteral("SQLDANJUHAO"), danjuhao}});
    if (!FetchNext(q))
        return std::nullopt;
    TPrintRegistrationSlip s;
    s.DANJUHAO = q.value(0).toLongLong();
    s.YUYUESHIJIAN = dateOrNull(q.value(1));
    s.YUYUEYISHENGSN = keyOrZero(q.value(2));
    s.YUYUEBEIZHU = q.value(3).toString();
    s.DAYINCISHU = keyOrZero(q.value(4));
    s.ZUIHOUDAYINSHIJIAN = DateTimeOrNull(q.value(5));
    s.YUYUEKESHISN = keyOrZero(q.value(6));
    s.BINGRENSN = keyOrZero(q.value(7));
    s.JIUZHENSHUNXUHAO = keyOrZero(q.value(8));
    s.JIUZHENYOUXIANJIBIE = q.value(9).toString();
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
    s.BH = q.value(21).toString();
    q.finish();
    return s;
}

std::optional<TPrintStockIn> TMyDataModule::ReadPrintStockIn(qint64 rukudanjuhao)
{
    ReadTransaction read(*this);
    const TBinds key{{QStringLiteral("SQLRUKUDANJUHAO"), rukudanjuhao}};
    QSqlQuery q = Kit().OpenQuery(kStockInHeader, key);
    if (!FetchNext(q))
        return std::nullopt;
    TPrintStockIn doc;
    TPrintStockInHeader &h = doc.Header;
    h.RUKUDANJUHAO = q.value(0).toLongLong();
    h.CAOZUOYUANSN = q.value(1).toLongLong();
    h.RUKUSHIJIAN = DateTimeOrNull(q.value(2));
    h.GONGHUOSHANGSN = q.value(3).toLongLong();
    h.RUKUDANLEIXING = q.value(4).toString();
    h.DENGJISHIJIAN = DateTimeOrNull(q.value(5));
    h.CAOZUOYUANXINGMING = q.value(6).toString();
    h.GONGHUOSHANGMINGCHENG = q.value(7).toString();
    q.finish();
    doc.Total = AmountOrZero(Kit().DBExecProc_LookupSingleton(kStockInTotal, key, QStringLiteral("VARCHAR")));
    q = Kit().OpenQuery(kStockInLines, key);
    while (FetchNext(q)) {
        TPrintStockInLine l;
        readItem(q, l);
        l.MINGXIJILUSN = q.value(7).toLongLong();
        l.RUKUSHULIANG = keyOrZero(q.value(8));
        l.JJ = AmountOrZero(q.value(9));
        l.SJ = AmountOrZero(q.value(10));
        l.CHANPINPIHAO = q.value(11).toString();
        l.SHENGCHANRIQI = dateOrNull(q.value(12));
        l.YOUXIAORIQI = dateOrNull(q.value(13));
        doc.Lines.append(l);
    }
    q.finish();
    return doc;
}

std::optional<TPrintStockOut> TMyDataModule::ReadPrintStockOut(qint64 chukudanjuhao)
{
    ReadTransaction read(*this);
    const TBinds key{{QStringLiteral("SQLCHUKUDANJUHAO"), chukudanjuhao}};
    QSqlQuery q = Kit().OpenQuery(kStockOutHeader, key);
    if (!FetchNext(q))
        return std::nullopt;
    TPrintStockOut doc;
    TPrintStockOutHeader &h = doc.Header;
    h.CAOZUOYUANXINGMING = q.value(0).toString();
    h.CHUKUDANJUHAO = q.value(1).toLongLong();
    h.CAOZUOYUANSN = q.value(2).toLongLong();
    h.HUAJIASHIJIAN = DateTimeOrNull(q.value(3));
    h.CHUKUDANLEIXING = q.value(4).toString();
    h.BINGRENSN = keyOrZero(q.value(5));
    h.XM = q.value(6).toString();
    h.XB = q.value(7).toString();
    q.finish();
    doc.Total = AmountOrZero(Kit().DBExecProc_LookupSingleton(kStockOutTotal, key, QStringLiteral("VARCHAR")));
    q = Kit().OpenQuery(kStockOutLines, key);
    while (FetchNext(q)) {
        TPrintStockOutLine l;
        readItem(q, l);
        l.MINGXIJILUSN = q.value(7).toLongLong();
        l.PZWH = q.value(8).toString();
        l.SL = keyOrZero(q.value(9));
        l.SJ = AmountOrZero(q.value(10));
        l.JJ = AmountOrZero(q.value(11));
        l.YPSFJY = q.value(12).toBool();
        l.YBLB = q.value(13).toString();
        l.GUOJIA_FUMA = q.value(14).toString();
        l.SHENGJI_FUMA = q.value(15).toString();
        l.SHIZHOU_FUMA = q.value(16).toString();
        l.CHANPINPIHAO = q.value(17).toString();
        l.SHENGCHANRIQI = dateOrNull(q.value(18));
        l.YOUXIAORIQI = dateOrNull(q.value(19));
        doc.Lines.append(l);
    }
    q.finish();
    return doc;
}

QVector<TPrintPriceAdjustmentLine> TMyDataModule::ReadPrintPriceAdjustment(qint64 tiaojiadanjuhao)
{
    QVector<TPrintPriceAdjustmentLine> lines;
    QSqlQuery q = Kit().OpenQuery(kPriceAdjustment, {{QStringLiteral("SQLTIAOJIADANJUHAO"), tiaojiadanjuhao}});
    while (FetchNext(q)) {
        TPrintPriceAdjustmentLine l;
        readItem(q, l);
        l.TIAOJIADANJUHAO = q.value(7).toLongLong();
        l.CAOZUOYUANSN = q.value(8).toLongLong();
        l.TIAOJIASHIJIAN = DateTimeOrNull(q.value(9));
        l.DANJUBEIZHU = q.value(10).toString();
        l.MINGXIJILUSN = q.value(11).toLongLong();
        l.DJ1 = AmountOrZero(q.value(12));
        l.DJ2 = AmountOrZero(q.value(13));
        l.XIANGMUBEIZHU = q.value(14).toString();
        l.USERNAME = q.value(15).toString();
        lines.append(l);
    }
    q.finish();
    return lines;
}

std::optional<TPrintMaintenance> TMyDataModule::ReadPrintMaintenance(qint64 yanghudanjuhao)
{
    ReadTransaction read(*this);
    const TBinds key{{QStringLiteral("SQLYANGHUDANJUHAO"), yanghudanjuhao}};
    QSqlQuery q = Kit().OpenQuery(kMaintenanceHeader, key);
    if (!FetchNext(q))
        return std::nullopt;
    TPrintMaintenance doc;
    TPrintMaintenanceHeader &h = doc.Header;
    h.YANGHUDANJUHAO = q.value(0).toLongLong();
    h.CAOZUOYUANSN = q.value(1).toLongLong();
    h.YANGHUSHIJIAN = DateTimeOrNull(q.value(2));
    h.CAOZUOYUANMINGCHENG = q.value(3).toString();
    q.finish();
    q = Kit().OpenQuery(kMaintenanceLines, key);
    while (FetchNext(q)) {
        TPrintMaintenanceLine l;
        readItem(q, l);
        l.MINGXIJILUHAO = q.value(7).toLongLong();
        l.CUNFANGWEIZHI = q.value(8).toString();
        l.WAIGUAN = q.value(9).toString();
        l.BAOZHUANG = q.value(10).toString();
        l.CHUCUNQINGKUANG = q.value(11).toString();
        l.YANGHUJIELUN = q.value(12).toString();
        l.WENDU = measuredValue(q.value(13));
        l.SHIDU = measuredValue(q.value(14));
        doc.Lines.append(l);
    }
    q.finish();
    return doc;
}

QVector<TPrintStocktakingLine> TMyDataModule::ReadPrintStocktaking(qint64 pandiandanjuhao)
{
    QVector<TPrintStocktakingLine> lines;
    QSqlQuery q = Kit().OpenQuery(kStocktaking, {{QStringLiteral("SQLPANDIANDANJUHAO"), pandiandanjuhao}});
    while (FetchNext(q)) {
        TPrintStocktakingLine l;
        readItem(q, l);
        l.PANDIANSHIJIAN = DateTimeOrNull(q.value(7));
        l.DANJUBEIZHUXINXI = q.value(8).toString();
        l.PANDIANDANJUHAO = q.value(9).toLongLong();
        l.MINGXIJILUSN = q.value(10).toLongLong();
        l.DJ_JJ = AmountOrZero(q.value(11));
        l.DJ_SJ = AmountOrZero(q.value(12));
        l.YBLB = q.value(13).toString();
        l.YPSFJY = q.value(14).toBool();
        l.SL_ZHANGMIAN = q.value(15).toLongLong();
        l.SL_SHIJI = q.value(16).toLongLong();
        l.YINGKUISHULIANG = q.value(17).toLongLong();
        l.JINJIA_YINGKUIJINE = AmountOrZero(q.value(18));
        l.SHOUJIA_YINGKUIJINE = AmountOrZero(q.value(19));
        l.YINGKUILEIXING = q.value(20).toString();
        l.YINGKUI_GUANLIANDANJUHAO = q.value(21).toLongLong();
        l.BEIZHUXINXI = q.value(22).toString();
        l.YINGKUIYUANYIN = q.value(23).toString();
        l.USERNAME = q.value(24).toString();
        lines.append(l);
    }
    q.finish();
    return lines;
}
