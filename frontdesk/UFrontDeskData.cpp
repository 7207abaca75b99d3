#include "UFrontDeskData.h"

#include "URowReader.h"
#include "USqlKit.h"

#include <QSqlQuery>

namespace {

const QString kDoctors = QStringLiteral(
    "SELECT A.USERSN, A.USERNAME, A.DEPTSN, A.USERSEX, B.DEPTNAME, "
    "A.USERNAME || '  [' || COALESCE(B.DEPTNAME, '') || ']' AS MC_A0 "
    "FROM G_AE01_A1 A LEFT JOIN G_AE02_A1 B ON A.DEPTSN = B.DEPTSN "
    "WHERE A.ISDOCTORROLE AND NOT A.ISLOCKED ORDER BY B.DEPTNAME ASC, A.USERNAME ASC");

const QString kBarcodeItems = QStringLiteral(
    "SELECT B.LBMC, A.MLSN, A.MC, A.JX, A.GG, A.DW, A.DJ_JJ, A.DJ_SJ, A.YBLB, A.JSM, A.LB_3MDLB, A.SCDWDZ, A.YPSFCFY, "
    "A.YPSFJY, A.KCSL, P.SHULIANG AS SAOMIAOSHULIANG, P.TIAOXINGMA "
    "FROM G_3MMX_A2 P LEFT JOIN G_3MMX A ON P.MLSN = A.MLSN LEFT JOIN G_3MLB B ON A.LBSN = B.LBSN "
    "WHERE (NOT A.ISLOCKED) AND P.TIAOXINGMA = :SQLTIAOXINGMA");

} // namespace

FrontDeskData::FrontDeskData(TMyDataModule &dm) : m_dm(dm) {}

QVector<TDeskDoctor> FrontDeskData::ReadDoctors()
{
    QVector<TDeskDoctor> doctors;
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kDoctors, {});
    TRowReader row(q);
    while (row.Next()) {
        TDeskDoctor d;
        d.USERSN = row.Int64("USERSN");
        d.USERNAME = row.Trimmed("USERNAME");
        d.DEPTSN = row.IsNull("DEPTSN") ? -1 : row.Int64("DEPTSN");
        d.USERSEX = row.Trimmed("USERSEX");
        d.DEPTNAME = row.Trimmed("DEPTNAME");
        d.MC_A0 = row.Trimmed("MC_A0");
        doctors.append(d);
    }
    return doctors;
}

qint64 FrontDeskData::NewBillLineId()
{
    return SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
}

QVector<TBarcodeHit> FrontDeskData::ReadBarcodeItems(const QString &tiaoxingma)
{
    QVector<TBarcodeHit> hits;
    if (tiaoxingma.isEmpty())
        return hits;
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kBarcodeItems, {{QStringLiteral("SQLTIAOXINGMA"), tiaoxingma}});
    TRowReader row(q);
    while (row.Next()) {
        TBarcodeHit h;
        TOrderCatalogueItem &i = h.item;
        i.LBMC = row.Trimmed("LBMC");
        i.MLSN = row.Int64("MLSN");
        i.MC = row.Text("MC");
        i.JX = row.Trimmed("JX");
        i.GG = row.Text("GG");
        i.DW = row.Text("DW");
        i.DJ_JJ = row.Money("DJ_JJ");
        i.DJ_SJ = row.Money("DJ_SJ");
        i.YBLB = row.Text("YBLB");
        i.JSM = row.Trimmed("JSM");
        i.LB_3MDLB = row.Text("LB_3MDLB");
        i.SCDWDZ = row.Trimmed("SCDWDZ");
        i.YPSFCFY = row.Bool("YPSFCFY");
        i.YPSFJY = row.Bool("YPSFJY");
        i.KCSL = row.Int("KCSL");
        h.SAOMIAOSHULIANG = row.Int("SAOMIAOSHULIANG");
        h.TIAOXINGMA = row.Trimmed("TIAOXINGMA");
        hits.append(h);
    }
    return hits;
}
