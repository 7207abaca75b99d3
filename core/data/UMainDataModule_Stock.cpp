// Stock: stock-out by batches and its revocation, the shortage check,
// stock-in with its corrections, selling-price adjustments, the drug
// maintenance register and the clearing of the whole stock.
//
// Stock is held per batch (one G_KC_R2 row per stock-in line) and every
// stock-out line names the batch it drew from. Every operation here keeps:
// 0 <= remainder <= received for every batch, received - remainder = the sum
// drawn by its stock-out lines, and G_3MMX.KCSL = the sum of the remainders
// of the item's batches (changed only by relative updates).
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UQueryRows.h"
#include "UTextFormat.h"

#include <QSet>
#include <QSqlQuery>
#include <climits>

namespace {

// ---------------------------------------------------------------------------
// Stock-out

// The classes that carry stock, in the order documents are split per class.
const QStringList &stockClasses()
{
    static const QStringList classes{_dbFieldValue_3MDLB_XiYao, _dbFieldValue_3MDLB_CaoYao,
                                     _dbFieldValue_3MDLB_ChengYao, _dbFieldValue_3MDLB_WeiCai};
    return classes;
}

int stockClassOf(const QString &lb3mdlb)
{
    return int(stockClasses().indexOf(lb3mdlb.trimmed()));
}

const QString kBatchColumns = QStringLiteral("SELECT MINGXIJILUSN, MLSN, SHENGYUSHULIANG, JJ FROM G_KC_R2 ");
// The batches named by the lines (batch mode), whatever they hold.
const QString kNamedBatches = kBatchColumns + QStringLiteral("WHERE MINGXIJILUSN IN (%1)");
// The batches of the items with something left, in drawing order. A batch
// without an expiry date comes after those that have one; the batch id
// settles the remaining ties, so the same stock is always drawn the same way.
const QString kBatchesExpiryFirst = kBatchColumns
    + QStringLiteral("WHERE SHENGYUSHULIANG > 0 AND MLSN IN (%1) "
                     "ORDER BY MLSN, YOUXIAORIQI NULLS LAST, SHENGYUSHULIANG, MINGXIJILUSN");
const QString kBatchesSmallestFirst = kBatchColumns
    + QStringLiteral("WHERE SHENGYUSHULIANG > 0 AND MLSN IN (%1) ORDER BY MLSN, SHENGYUSHULIANG, MINGXIJILUSN");
// Ids stand in the IN lists as decimal literals, a bounded number at a time.
constexpr int kIdsPerRead = 500;

// Holds only while the batch still holds what was read: a batch that another
// workstation drew from meanwhile is never overdrawn.
const QString kDrawFromBatch = QStringLiteral(
    "UPDATE G_KC_R2 SET SHENGYUSHULIANG = SHENGYUSHULIANG - :TAKE "
    "WHERE MINGXIJILUSN = :MINGXIJILUSN AND SHENGYUSHULIANG = :SHENGYUSHULIANG");
const QString kInsertStockOutLine = QStringLiteral(
    "INSERT INTO G_KC_C2 (CHUKUDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, SJ, JJ, RUKU_MINGXIJILUSN, YPSFJY, YBLB) "
    "VALUES (:CHUKUDANJUHAO, :MINGXIJILUSN, :MLSN, :MC, :GG, :DW, :SL, :SJ, :JJ, :RUKU_MINGXIJILUSN, :YPSFJY, :YBLB)");
const QString kLowerItemStock = QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL - :SL WHERE MLSN = :MLSN");
const QString kInsertStockOutHeader = QStringLiteral(
    "INSERT INTO G_KC_C1 (CHUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, HUAJIASHIJIAN, CHUKUDANLEIXING, "
    "SHIFOUPEISONG, PEISONGSHIJIAN, PEISONGYUANSN, SHOUFEIDANJUHAO, BINGRENSN, XM, XB, CHUKUPICIHAO) "
    "VALUES (:CHUKUDANJUHAO, FUN_GENUUID_D(), LOCALTIMESTAMP, :CAOZUOYUANSN, LOCALTIMESTAMP, :CHUKUDANLEIXING, "
    ":SHIFOUPEISONG, :PEISONGSHIJIAN, :PEISONGYUANSN, -1, :BINGRENSN, :XM, :XB, :CHUKUPICIHAO)");

const QString kCountStockOut = QStringLiteral("SELECT COUNT(*) FROM G_KC_C1 WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO");
const QString kStockOutLines = QStringLiteral(
    "SELECT MLSN, SL, RUKU_MINGXIJILUSN FROM G_KC_C2 WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO ORDER BY MINGXIJILUSN");
const QString kReturnToBatch = QStringLiteral(
    "UPDATE G_KC_R2 SET SHENGYUSHULIANG = SHENGYUSHULIANG + :SL WHERE MINGXIJILUSN = :MINGXIJILUSN");
const QString kRaiseItemStock = QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL + :SL WHERE MLSN = :MLSN");
const QString kDeleteStockOutLines = QStringLiteral("DELETE FROM G_KC_C2 WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO");
const QString kDeleteStockOutHeader = QStringLiteral("DELETE FROM G_KC_C1 WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO");

template <class T>
QVariant optionalValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant(QMetaType::fromType<T>());
}

QVariant optionalText(const std::optional<QString> &value)
{
    return value ? Bind::Text(*value) : Bind::NullText();
}

// The line ids of one stock-out, drawn from SEQ_KB02 ahead of the walk; a
// walk that needs more (a batch passed over) draws them one by one.
class LineIdPool
{
public:
    LineIdPool() = default;
    LineIdPool(TMyDataModule &dm, int planned) : m_dm(&dm)
    {
        if (planned > 0) {
            m_next = ReserveSequenceValues(dm, QStringLiteral("SEQ_KB02"), planned);
            m_left = planned;
        }
    }
    qint64 Next()
    {
        if (m_left == 0)
            return SqlKit(*m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        --m_left;
        return m_next++;
    }

private:
    TMyDataModule *m_dm = nullptr;
    qint64 m_next = -1;
    int m_left = 0;
};

struct Batch {
    qint64 id = -1;
    qint64 mlsn = -1;
    int remainder = 0;
    Money jj;
};

// One stock line of the request after merging: the lines of one item (in
// batch mode: of one item and one batch) drawn as one quantity.
struct WorkLine {
    qint64 firstKey = -1; // the caller's key of its first line
    int stockClass = -1;
    _TWuPinChuKuTempRec rec;
};

// The walk over the batches of one stock-out call.
class StockOutWalk
{
public:
    StockOutWalk(TMyDataModule &dm, bool batchMode, bool expiryFirst, bool allInOne)
        : m_dm(dm), m_batchMode(batchMode), m_expiryFirst(expiryFirst), m_allInOne(allInOne)
    {
    }

    // Draws every line from its batches, writing through tx (none: only
    // computes what would be drawn). Marks the short lines; answers whether
    // every line was served.
    bool Walk(QVector<WorkLine> &work, WriteTransaction *tx)
    {
        readBatches(work);
        drawNumbers(work);
        m_lineIds = LineIdPool(m_dm, plannedDraws(work));
        bool allServed = true;
        for (WorkLine &line : work) {
            // Once something is short the call fails: the rest is only
            // walked so that every short line gets its text.
            WriteTransaction *writer = allServed ? tx : nullptr;
            if (!drawLine(line, writer))
                allServed = false;
        }
        return allServed;
    }

    // The document headers: one, or one per class that received lines.
    void WriteHeaders(WriteTransaction &tx, TmyUserSecurityData &usd, const QString &chukudanleixing,
                      const std::optional<qint64> &bingrensn, const std::optional<QString> &xm,
                      const std::optional<QString> &xb, const std::optional<qint64> &peisongyuansn,
                      const std::optional<QDateTime> &peisongshijian)
    {
        for (int cls = 0; cls < stockClasses().size(); ++cls) {
            if (!m_classHasLines.contains(cls))
                continue;
            tx.Execute(kInsertStockOutHeader,
                       {{QStringLiteral("CHUKUDANJUHAO"), m_documentOfClass.value(cls)},
                        {QStringLiteral("CAOZUOYUANSN"), usd.UserSN},
                        {QStringLiteral("CHUKUDANLEIXING"), chukudanleixing},
                        {QStringLiteral("SHIFOUPEISONG"), peisongyuansn.has_value()},
                        {QStringLiteral("PEISONGSHIJIAN"), optionalValue(peisongshijian)},
                        {QStringLiteral("PEISONGYUANSN"), optionalValue(peisongyuansn)},
                        {QStringLiteral("BINGRENSN"), optionalValue(bingrensn)},
                        {QStringLiteral("XM"), optionalText(xm)},
                        {QStringLiteral("XB"), optionalText(xb)},
                        {QStringLiteral("CHUKUPICIHAO"), m_runNumber}},
                       TRowGuard::AtLeastOne);
            if (m_allInOne)
                break; // every class shares the one document
        }
    }

    TWuPinChuKuDict Results;

private:
    void readBatches(const QVector<WorkLine> &work)
    {
        QVector<qint64> ids;
        for (const WorkLine &line : work) {
            const qint64 id = m_batchMode ? line.rec.RUKU_MINGXIJILUSN : line.rec.MLSN;
            if (!ids.contains(id))
                ids.append(id);
        }
        const QString &pattern = m_batchMode ? kNamedBatches : m_expiryFirst ? kBatchesExpiryFirst : kBatchesSmallestFirst;
        for (int from = 0; from < ids.size(); from += kIdsPerRead) {
            QStringList literals;
            for (int i = from; i < ids.size() && i < from + kIdsPerRead; ++i)
                literals << QString::number(ids.at(i));
            QSqlQuery q = SqlKit(m_dm).OpenQuery(pattern.arg(literals.join(QLatin1Char(','))));
            while (FetchNext(q)) {
                Batch b;
                b.id = q.value(0).toLongLong();
                b.mlsn = q.value(1).toLongLong();
                b.remainder = q.value(2).toInt();
                b.jj = Money::fromVariant(q.value(3));
                m_batchesOfItem[b.mlsn].append(int(m_batches.size()));
                m_batches.append(b);
            }
            q.finish();
        }
    }

    // The run number first, then the document numbers: one for the call, or
    // one per class that has lines, in class order.
    void drawNumbers(const QVector<WorkLine> &work)
    {
        QSet<int> classes;
        for (const WorkLine &line : work)
            classes.insert(line.stockClass);
        const int documents = m_allInOne ? 1 : int(classes.size());
        const qint64 first = ReserveSequenceValues(m_dm, QStringLiteral("SEQ_KB01"), 1 + documents);
        m_runNumber = first;
        qint64 next = first + 1;
        for (int cls = 0; cls < stockClasses().size(); ++cls) {
            if (!classes.contains(cls))
                continue;
            m_documentOfClass.insert(cls, next);
            if (!m_allInOne)
                ++next;
        }
    }

    // How many lines the walk writes when every batch still holds what was
    // read (the usual case): their ids are reserved in one step.
    int plannedDraws(const QVector<WorkLine> &work) const
    {
        QHash<int, int> taken; // batch index -> units planned from it
        int draws = 0;
        for (const WorkLine &line : work) {
            int need = line.rec.SL;
            for (const int index : m_batchesOfItem.value(line.rec.MLSN)) {
                const Batch &batch = m_batches.at(index);
                if (need == 0)
                    break;
                if (m_batchMode && batch.id != line.rec.RUKU_MINGXIJILUSN)
                    continue;
                const int take = qMin(batch.remainder - taken.value(index), need);
                if (take <= 0)
                    continue;
                taken[index] += take;
                need -= take;
                ++draws;
            }
        }
        return draws;
    }

    bool drawLine(WorkLine &line, WriteTransaction *tx)
    {
        _TWuPinChuKuTempRec &rec = line.rec;
        int need = rec.SL;
        for (const int index : m_batchesOfItem.value(rec.MLSN)) {
            if (need == 0)
                break;
            Batch &batch = m_batches[index];
            if (m_batchMode && batch.id != rec.RUKU_MINGXIJILUSN)
                continue;
            const int take = qMin(batch.remainder, need);
            if (take <= 0)
                continue; // an empty batch gives no line
            if (tx) {
                const int changed = tx->Execute(kDrawFromBatch, {{QStringLiteral("TAKE"), take},
                                                                 {QStringLiteral("MINGXIJILUSN"), batch.id},
                                                                 {QStringLiteral("SHENGYUSHULIANG"), batch.remainder}});
                if (changed != 1)
                    continue; // changed by someone else since it was read: passed over
            }
            batch.remainder -= take;
            need -= take;
            const qint64 lineId = m_lineIds.Next();
            const qint64 document = m_documentOfClass.value(line.stockClass);
            if (tx)
                tx->Execute(kInsertStockOutLine, {{QStringLiteral("CHUKUDANJUHAO"), document},
                                                  {QStringLiteral("MINGXIJILUSN"), lineId},
                                                  {QStringLiteral("MLSN"), rec.MLSN},
                                                  {QStringLiteral("MC"), rec.MC},
                                                  {QStringLiteral("GG"), rec.GG},
                                                  {QStringLiteral("DW"), rec.DW},
                                                  {QStringLiteral("SL"), take},
                                                  {QStringLiteral("SJ"), rec.SJ.toVariant()},
                                                  {QStringLiteral("JJ"), batch.jj.toVariant()},
                                                  {QStringLiteral("RUKU_MINGXIJILUSN"), batch.id},
                                                  {QStringLiteral("YPSFJY"), rec.YPSFJY},
                                                  {QStringLiteral("YBLB"), rec.YBLB}},
                            TRowGuard::AtLeastOne);
            _TWuPinChuKuTempRec result = rec;
            result.SL = take;
            result.JJ = batch.jj;
            result.RUKU_MINGXIJILUSN = batch.id;
            result.FH_IsEnough = true;
            result.FH_CuoWuXinXi = QStringLiteral("OK");
            result.FH_ChuKuDanJuHao = document;
            result.FH_ChuKuPiCiHao = m_runNumber;
            Results.insert(lineId, result);
            m_classHasLines.insert(line.stockClass);
        }
        if (need > 0) {
            rec.FH_IsEnough = false;
            rec.FH_CuoWuXinXi = FormatText(_ucsvWuPinChuKuDengJi_ChuKu_KuCunBuZu, {need, rec.DW});
            return false;
        }
        if (tx)
            tx->Execute(kLowerItemStock, {{QStringLiteral("SL"), rec.SL}, {QStringLiteral("MLSN"), rec.MLSN}});
        return true;
    }

    TMyDataModule &m_dm;
    bool m_batchMode;
    bool m_expiryFirst;
    bool m_allInOne;
    QVector<Batch> m_batches;
    QHash<qint64, QVector<int>> m_batchesOfItem; // in drawing order
    qint64 m_runNumber = -1;
    LineIdPool m_lineIds;
    QHash<int, qint64> m_documentOfClass;
    QSet<int> m_classHasLines;
};

// ---------------------------------------------------------------------------
// Stock-in, corrections, selling-price adjustment

const QString kInsertStockInHeader = QStringLiteral(
    "INSERT INTO G_KC_R1 (RUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, RUKUSHIJIAN, GONGHUOSHANGSN, "
    "RUKUDANLEIXING, DENGJISHIJIAN) VALUES (:RUKUDANJUHAO, FUN_GENUUID_D(), LOCALTIMESTAMP, :CAOZUOYUANSN, "
    ":RUKUSHIJIAN, :GONGHUOSHANGSN, :RUKUDANLEIXING, LOCALTIMESTAMP)");
const QString kInsertBatch = QStringLiteral(
    "INSERT INTO G_KC_R2 (MINGXIJILUSN, RUKUDANJUHAO, MLSN, MC, GG, DW, RUKUSHULIANG, SHENGYUSHULIANG, JJ, SJ, "
    "CHANPINPIHAO, SHENGCHANRIQI, YOUXIAORIQI, YAOPINDIANZIJIANGUANMA) VALUES (:MINGXIJILUSN, :RUKUDANJUHAO, :MLSN, "
    ":MC, :GG, :DW, :RUKUSHULIANG, :SHENGYUSHULIANG, :JJ, :SJ, :CHANPINPIHAO, :SHENGCHANRIQI, :YOUXIAORIQI, "
    ":YAOPINDIANZIJIANGUANMA)");
const QString kReceiveIntoItem = QStringLiteral(
    "UPDATE G_3MMX SET R_LASTMODIFYTIME = LOCALTIMESTAMP, KCSL = KCSL + :KCSL WHERE MLSN = :MLSN");
const QString kSetPurchasePrice = QStringLiteral(
    "UPDATE G_3MMX SET R_LASTMODIFYTIME = LOCALTIMESTAMP, DJ_JJ = :DJ_JJ WHERE MLSN = :MLSN");

const QString kInsertAdjustmentHeader = QStringLiteral(
    "INSERT INTO G_KC_T1 (TIAOJIADANJUHAO, CAOZUOYUANSN, TIAOJIASHIJIAN, R_GUID, R_LASTMODIFYTIME, BEIZHUXINXI) "
    "VALUES (:TIAOJIADANJUHAO, :CAOZUOYUANSN, LOCALTIMESTAMP, FUN_GENUUID_D(), LOCALTIMESTAMP, :BEIZHUXINXI)");
const QString kInsertAdjustmentLine = QStringLiteral(
    "INSERT INTO G_KC_T2 (TIAOJIADANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, DJ1, DJ2, BZXX) "
    "VALUES (:TIAOJIADANJUHAO, :MINGXIJILUSN, :MLSN, :MC, :GG, :DW, :DJ1, :DJ2, :BZXX)");
const QString kSetSellingPrice = QStringLiteral(
    "UPDATE G_3MMX SET R_LASTMODIFYTIME = LOCALTIMESTAMP, DJ_SJ = :DJ_SJ WHERE MLSN = :MLSN");

// A correction names the batch together with its document, so that it can
// never touch a batch, or stamp a header, of another document.
const QString kBatchOfDocument = QStringLiteral("MINGXIJILUSN = :MINGXIJILUSN AND RUKUDANJUHAO = :RUKUDANJUHAO");
const QString kReadBatchQuantities = QStringLiteral(
    "SELECT RUKUSHULIANG, SHENGYUSHULIANG, MLSN FROM G_KC_R2 WHERE ") + kBatchOfDocument;
const QString kChangeReceivedQuantity = QStringLiteral(
    "UPDATE G_KC_R2 SET RUKUSHULIANG = :NEWQUANTITY, SHENGYUSHULIANG = :NEWREMAINDER "
    "WHERE MINGXIJILUSN = :MINGXIJILUSN AND SHENGYUSHULIANG = :SHENGYUSHULIANG");
const QString kChangeItemStock = QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL + :DELTA WHERE MLSN = :MLSN");
const QString kSetStockInTime = QStringLiteral(
    "UPDATE G_KC_R1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, RUKUSHIJIAN = :RUKUSHIJIAN WHERE RUKUDANJUHAO = :RUKUDANJUHAO");
const QString kStampStockIn = QStringLiteral(
    "UPDATE G_KC_R1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE RUKUDANJUHAO = :RUKUDANJUHAO");
const QString kCountLinesOfBatch = QStringLiteral(
    "SELECT COUNT(*) FROM G_KC_C2 WHERE RUKU_MINGXIJILUSN = :MINGXIJILUSN");
const QString kDeleteUntouchedBatch = QStringLiteral(
    "DELETE FROM G_KC_R2 WHERE MINGXIJILUSN = :MINGXIJILUSN AND RUKUSHULIANG = SHENGYUSHULIANG");
// A stock-in document lives as long as one of its batches does.
const QString kDeleteEmptyStockIn = QStringLiteral(
    "DELETE FROM G_KC_R1 WHERE RUKUDANJUHAO = :RUKUDANJUHAO "
    "AND NOT EXISTS (SELECT 1 FROM G_KC_R2 WHERE RUKUDANJUHAO = :RUKUDANJUHAO)");

// ---------------------------------------------------------------------------
// Drug maintenance register and stock clearing

const QString kInsertMaintenanceHeader = QStringLiteral(
    "INSERT INTO G_KCYH_A1 (YANGHUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, YANGHUSHIJIAN) "
    "VALUES (:YANGHUDANJUHAO, FUN_GENUUID_D(), LOCALTIMESTAMP, :CAOZUOYUANSN, LOCALTIMESTAMP)");
const QString kInsertMaintenanceLine = QStringLiteral(
    "INSERT INTO G_KCYH_A2 (YANGHUDANJUHAO, MINGXIJILUHAO, MLSN, MC, GG, DW, CUNFANGWEIZHI, WAIGUAN, BAOZHUANG, "
    "CHUCUNQINGKUANG, YANGHUJIELUN, WENDU, SHIDU) VALUES (:YANGHUDANJUHAO, :MINGXIJILUHAO, :MLSN, :MC, :GG, :DW, "
    ":CUNFANGWEIZHI, :WAIGUAN, :BAOZHUANG, :CHUCUNQINGKUANG, :YANGHUJIELUN, :WENDU, :SHIDU)");
const QString kDeleteMaintenanceLine = QStringLiteral(
    "DELETE FROM G_KCYH_A2 WHERE YANGHUDANJUHAO = :YANGHUDANJUHAO AND MINGXIJILUHAO = :MINGXIJILUHAO");
const QString kDeleteEmptyMaintenance = QStringLiteral(
    "DELETE FROM G_KCYH_A1 WHERE YANGHUDANJUHAO = :YANGHUDANJUHAO "
    "AND NOT EXISTS (SELECT 1 FROM G_KCYH_A2 WHERE YANGHUDANJUHAO = :YANGHUDANJUHAO)");

// Lines before their headers, so that no line outlives its document even
// for a moment.
const QStringList &stockTablesInClearingOrder()
{
    static const QStringList tables{QStringLiteral("G_KC_C2"), QStringLiteral("G_KC_C1"), QStringLiteral("G_KC_R2"),
                                    QStringLiteral("G_KC_R1"), QStringLiteral("G_KC_T2"), QStringLiteral("G_KC_T1"),
                                    QStringLiteral("G_KC_P2"), QStringLiteral("G_KC_P1"), QStringLiteral("G_KCYH_A2"),
                                    QStringLiteral("G_KCYH_A1")};
    return tables;
}
const QString kClearItemStock = QStringLiteral("UPDATE G_3MMX SET KCSL = 0");

QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

} // namespace

// ---------------------------------------------------------------------------
// Stock-out

bool TMyDataModule::WuPinChuKu_DengJi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict, bool bzhidingrukuminxi,
                                      const QString &chukudanleixing, bool bCheckEnoughOnly, bool bUseExpiredFirst,
                                      const std::optional<qint64> &bingrensn, const std::optional<QString> &xm,
                                      const std::optional<QString> &xb, const std::optional<qint64> &peisongyuansn,
                                      const std::optional<QDateTime> &peisongshijian, bool bAllInOne)
{
    if (dict.isEmpty() || (!bCheckEnoughOnly && !usd))
        return false;

    // Lines of one item are drawn as one quantity. In batch mode each named
    // batch is drawn on its own, so two lines of one item naming two batches
    // each draw from their own batch.
    QVector<WorkLine> work;
    QHash<QPair<qint64, qint64>, int> workIndex;
    for (const auto &entry : dict) {
        const _TWuPinChuKuTempRec &line = entry.second;
        const int stockClass = stockClassOf(line.LB_3MDLB);
        if (stockClass < 0)
            continue; // services carry no stock
        if (line.SL <= 0)
            return false;
        const QPair<qint64, qint64> key(line.MLSN, bzhidingrukuminxi ? line.RUKU_MINGXIJILUSN : -1);
        const auto found = workIndex.constFind(key);
        if (found == workIndex.constEnd()) {
            workIndex.insert(key, int(work.size()));
            work.append({entry.first, stockClass, line});
        } else {
            _TWuPinChuKuTempRec &merged = work[*found].rec;
            if (qint64(merged.SL) + line.SL > INT_MAX)
                return false;
            merged.SL += line.SL;
        }
    }
    if (work.isEmpty())
        return false;

    StockOutWalk walk(*this, bzhidingrukuminxi, bUseExpiredFirst, bAllInOne);
    bool served = false;
    if (bCheckEnoughOnly) {
        try {
            served = walk.Walk(work, nullptr);
        } catch (const std::exception &) {
            served = false; // a check that cannot be worked out does not pass
        }
    } else {
        served = Kit().RunWriteOperation([&](WriteTransaction &tx) {
            if (!walk.Walk(work, &tx))
                throw EGuardFailed(); // a shortage stores nothing
            walk.WriteHeaders(tx, *usd, chukudanleixing, bingrensn, xm, xb, peisongyuansn, peisongshijian);
        });
    }

    dict.clear();
    if (served) {
        dict = walk.Results;
        return true;
    }
    for (const WorkLine &line : work)
        dict.insert(bzhidingrukuminxi ? line.firstKey : line.rec.MLSN, line.rec);
    return false;
}

bool TMyDataModule::WuPinChuKu_CheXiao(TmyUserSecurityData *, qint64 chukudanjuhao)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds document{{QStringLiteral("CHUKUDANJUHAO"), chukudanjuhao}};
        if (CountRows(tx, kCountStockOut, document) != 1)
            throw EGuardFailed();
        struct Line {
            qint64 mlsn;
            int sl;
            qint64 batch;
        };
        QVector<Line> lines;
        QSqlQuery q = tx.Query(kStockOutLines, document);
        while (FetchNext(q))
            lines.append({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toLongLong()});
        q.finish();
        for (const Line &line : lines) {
            tx.Execute(kReturnToBatch, {{QStringLiteral("SL"), line.sl}, {QStringLiteral("MINGXIJILUSN"), line.batch}},
                       TRowGuard::ExactlyOne);
            tx.Execute(kRaiseItemStock, {{QStringLiteral("SL"), line.sl}, {QStringLiteral("MLSN"), line.mlsn}});
        }
        tx.Execute(kDeleteStockOutLines, document);
        tx.Execute(kDeleteStockOutHeader, document, TRowGuard::ExactlyOne);
    });
}

QString TMyDataModule::WuPinChuKu_KuCunBuZuJianShi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict)
{
    // Nothing of the request comes from stock: the stock covers it.
    bool hasStockLine = false;
    for (const auto &entry : dict)
        hasStockLine = hasStockLine || stockClassOf(entry.second.LB_3MDLB) >= 0;
    if (!hasStockLine)
        return QStringLiteral("OK");
    if (WuPinChuKu_DengJi(usd, dict, false, _dbFieldValue_ChuKuDanLeiXing_DiaoBoChuKu, true, false, std::nullopt,
                          std::nullopt, std::nullopt, std::nullopt, std::nullopt, false))
        return QStringLiteral("OK");
    QString text;
    for (const auto &entry : dict) {
        const _TWuPinChuKuTempRec &line = entry.second;
        if (line.FH_IsEnough)
            continue;
        text += QStringLiteral("\r\n[") + line.LB_3MDLB + QStringLiteral("]  ") + line.MC + QLatin1Char('(') + line.GG
            + QStringLiteral(")    ") + QString::number(line.SL) + QStringLiteral("  <") + line.DW
            + QStringLiteral(">    ") + line.FH_CuoWuXinXi;
    }
    // No line short, yet the check failed: it could not be made at all.
    return text.isEmpty() ? _ucsvT_CaoZuo_ShiBai : text;
}

// ---------------------------------------------------------------------------
// Stock-in, corrections, selling-price adjustment

bool TMyDataModule::WuPinRuKu_DengJi(TmyUserSecurityData *usd, qint64 djh, qint64 gonghuoshangsn,
                                     const QString &rukuleixing, const QDateTime &rukushijian,
                                     const QVector<_PinMuRuKuMingXiRec> &shujubiao)
{
    if (!usd || shujubiao.isEmpty() || !rukushijian.isValid())
        return false;
    for (const _PinMuRuKuMingXiRec &line : shujubiao) {
        // A new batch holds all it received: anything else would set the
        // item's stock apart from its batches from the start.
        if (line.RUKUSHULIANG <= 0 || line.SHENGYUSHULIANG != line.RUKUSHULIANG || line.JJ_now.isNegative()
            || line.SJ_now.isNegative())
            return false;
    }
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kInsertStockInHeader,
                   {{QStringLiteral("RUKUDANJUHAO"), djh},
                    {QStringLiteral("CAOZUOYUANSN"), usd->UserSN},
                    {QStringLiteral("RUKUSHIJIAN"), rukushijian},
                    {QStringLiteral("GONGHUOSHANGSN"), gonghuoshangsn},
                    {QStringLiteral("RUKUDANLEIXING"), Bind::Text(rukuleixing)}},
                   TRowGuard::AtLeastOne);
        for (const _PinMuRuKuMingXiRec &line : shujubiao) {
            const TBinds item{{QStringLiteral("MLSN"), line.MLSN}};
            tx.Execute(kInsertBatch,
                       {{QStringLiteral("MINGXIJILUSN"), line.MINGXIJILUSN},
                        {QStringLiteral("RUKUDANJUHAO"), djh},
                        {QStringLiteral("MLSN"), line.MLSN},
                        {QStringLiteral("MC"), Bind::Text(line.MC)},
                        {QStringLiteral("GG"), Bind::Text(line.GG)},
                        {QStringLiteral("DW"), Bind::Text(line.DW)},
                        {QStringLiteral("RUKUSHULIANG"), line.RUKUSHULIANG},
                        {QStringLiteral("SHENGYUSHULIANG"), line.SHENGYUSHULIANG},
                        {QStringLiteral("JJ"), line.JJ_now.toVariant()},
                        {QStringLiteral("SJ"), line.SJ_now.toVariant()},
                        {QStringLiteral("CHANPINPIHAO"), Bind::Text(line.CHANPINPIHAO)},
                        {QStringLiteral("SHENGCHANRIQI"), dateOrNull(line.SHENGCHANRIQI)},
                        {QStringLiteral("YOUXIAORIQI"), dateOrNull(line.YOUXIAORIQI)},
                        {QStringLiteral("YAOPINDIANZIJIANGUANMA"), line.YAOPINDIANZIJIANGUANMA}},
                       TRowGuard::AtLeastOne);
            // Stock of an item that is not in the catalogue is refused.
            tx.Execute(kReceiveIntoItem, TBinds{{QStringLiteral("KCSL"), line.RUKUSHULIANG}} + item,
                       TRowGuard::ExactlyOne);
            if (line.JJ_before != line.JJ_now)
                tx.Execute(kSetPurchasePrice, TBinds{{QStringLiteral("DJ_JJ"), line.JJ_now.toVariant()}} + item);
            if (line.SJ_before != line.SJ_now) {
                // The new selling price goes through an adjustment document;
                // a stock-in whose price change fails is no stock-in at all.
                _PinMuShouJiaTiaoZhengRec adjustment;
                adjustment.MINGXIJILUSN = Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
                adjustment.MLSN = line.MLSN;
                adjustment.MC = line.MC;
                adjustment.GG = line.GG;
                adjustment.DW = line.DW;
                adjustment.DJ1 = line.SJ_before;
                adjustment.DJ2 = line.SJ_now;
                adjustment.BZXX = _ucsvWuPinRuKuDengJi_TiaoJiaDanBeiZhu;
                const qint64 document = Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
                if (!WuPinShouJiaTiaoZheng_DengJi(usd, document, _ucsvWuPinRuKuDengJi_TiaoJiaDanBeiZhu, {adjustment}))
                    throw EGuardFailed();
            }
        }
    });
}

bool TMyDataModule::WuPinShouJiaTiaoZheng_DengJi(TmyUserSecurityData *usd, qint64 djh, const QString &beizhuxinxi,
                                                 const QVector<_PinMuShouJiaTiaoZhengRec> &shujubiao)
{
    if (!usd || shujubiao.isEmpty())
        return false;
    for (const _PinMuShouJiaTiaoZhengRec &line : shujubiao)
        if (line.DJ2.isNegative())
            return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kInsertAdjustmentHeader,
                   {{QStringLiteral("TIAOJIADANJUHAO"), djh},
                    {QStringLiteral("CAOZUOYUANSN"), usd->UserSN},
                    {QStringLiteral("BEIZHUXINXI"), Bind::Text(beizhuxinxi)}},
                   TRowGuard::AtLeastOne);
        for (const _PinMuShouJiaTiaoZhengRec &line : shujubiao) {
            tx.Execute(kInsertAdjustmentLine,
                       {{QStringLiteral("TIAOJIADANJUHAO"), djh},
                        {QStringLiteral("MINGXIJILUSN"), line.MINGXIJILUSN},
                        {QStringLiteral("MLSN"), line.MLSN},
                        {QStringLiteral("MC"), Bind::Text(line.MC)},
                        {QStringLiteral("GG"), Bind::Text(line.GG)},
                        {QStringLiteral("DW"), Bind::Text(line.DW)},
                        {QStringLiteral("DJ1"), line.DJ1.toVariant()},
                        {QStringLiteral("DJ2"), line.DJ2.toVariant()},
                        {QStringLiteral("BZXX"), Bind::Text(line.BZXX)}},
                       TRowGuard::AtLeastOne);
            tx.Execute(kSetSellingPrice,
                       {{QStringLiteral("DJ_SJ"), line.DJ2.toVariant()}, {QStringLiteral("MLSN"), line.MLSN}},
                       TRowGuard::ExactlyOne);
        }
    });
}

bool TMyDataModule::WuPinRuKu_JiuZhengRuKuMingXiJiLu(TmyUserSecurityData *, qint64 rukudanjuhao,
                                                     qint64 mingxijilusn, bool bDeleted,
                                                     const std::optional<int> &n_sl, const std::optional<Money> &n_jj,
                                                     const std::optional<QString> &n_ph,
                                                     const std::optional<QDate> &n_scrq,
                                                     const std::optional<QDate> &n_yxrq,
                                                     const std::optional<QDateTime> &n_rkrq)
{
    const TBinds document{{QStringLiteral("RUKUDANJUHAO"), rukudanjuhao}};
    const TBinds batchOfDocument = TBinds{{QStringLiteral("MINGXIJILUSN"), mingxijilusn}} + document;
    // The batch as it is now: received, remaining, item. Exactly one batch
    // of that document, or the correction fails.
    auto readBatch = [&](WriteTransaction &tx, int &received, int &remaining, qint64 &mlsn) {
        QSqlQuery q = tx.Query(kReadBatchQuantities, batchOfDocument);
        if (!FetchNext(q))
            throw EGuardFailed();
        received = q.value(0).isNull() ? 0 : q.value(0).toInt();
        remaining = q.value(1).toInt();
        mlsn = q.value(2).toLongLong();
        const bool more = FetchNext(q);
        q.finish();
        if (more)
            throw EGuardFailed();
    };

    if (bDeleted) {
        // Only a batch nothing was ever drawn from may go.
        return Kit().RunWriteOperation([&](WriteTransaction &tx) {
            if (CountRows(tx, kCountLinesOfBatch, {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}}) > 0)
                throw EGuardFailed();
            int received = 0, remaining = 0;
            qint64 mlsn = -1;
            readBatch(tx, received, remaining, mlsn);
            tx.Execute(kDeleteUntouchedBatch, {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}}, TRowGuard::ExactlyOne);
            tx.Execute(kChangeItemStock, {{QStringLiteral("DELTA"), -received}, {QStringLiteral("MLSN"), mlsn}});
            tx.Execute(kStampStockIn, document);
            tx.Execute(kDeleteEmptyStockIn, document);
        });
    }

    if ((n_sl && *n_sl <= 0) || (n_jj && n_jj->isNegative()) || (n_rkrq && !n_rkrq->isValid()))
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        if (n_sl) {
            int received = 0, remaining = 0;
            qint64 mlsn = -1;
            readBatch(tx, received, remaining, mlsn);
            const int drawn = received - remaining;
            // Nothing to change, or less than has already left the batch.
            if (*n_sl == received || *n_sl < drawn)
                throw EGuardFailed();
            tx.Execute(kChangeReceivedQuantity,
                       {{QStringLiteral("NEWQUANTITY"), *n_sl},
                        {QStringLiteral("NEWREMAINDER"), *n_sl - drawn},
                        {QStringLiteral("MINGXIJILUSN"), mingxijilusn},
                        {QStringLiteral("SHENGYUSHULIANG"), remaining}},
                       TRowGuard::ExactlyOne);
            tx.Execute(kChangeItemStock, {{QStringLiteral("DELTA"), *n_sl - received}, {QStringLiteral("MLSN"), mlsn}});
        }
        if (n_rkrq)
            tx.Execute(kSetStockInTime, TBinds{{QStringLiteral("RUKUSHIJIAN"), *n_rkrq}} + document,
                       TRowGuard::ExactlyOne);
        TUpdateBuilder columns(QStringLiteral("G_KC_R2"), false);
        columns.Computed(QStringLiteral("DW"), QStringLiteral("DW"));
        columns.Value(QStringLiteral("JJ"), n_jj ? std::optional<QVariant>(n_jj->toVariant()) : std::nullopt);
        columns.Text(QStringLiteral("CHANPINPIHAO"), n_ph);
        columns.Value(QStringLiteral("SHENGCHANRIQI"), n_scrq);
        columns.Value(QStringLiteral("YOUXIAORIQI"), n_yxrq);
        // A batch that is not one of this document's changes nothing and is
        // no success.
        tx.Execute(columns.Sql(kBatchOfDocument), columns.Binds(batchOfDocument), TRowGuard::ExactlyOne);
        tx.Execute(kStampStockIn, document, TRowGuard::ExactlyOne);
    });
}

// ---------------------------------------------------------------------------
// Drug maintenance register and stock clearing

bool TMyDataModule::YaoPinYangHu_DengJi(TmyUserSecurityData *usd, qint64 djh,
                                        const QVector<_YaoPinYangHuMingXiRec> &shujubiao)
{
    if (!usd || shujubiao.isEmpty())
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kInsertMaintenanceHeader,
                   {{QStringLiteral("YANGHUDANJUHAO"), djh}, {QStringLiteral("CAOZUOYUANSN"), usd->UserSN}},
                   TRowGuard::AtLeastOne);
        for (const _YaoPinYangHuMingXiRec &line : shujubiao)
            tx.Execute(kInsertMaintenanceLine,
                       {{QStringLiteral("YANGHUDANJUHAO"), djh},
                        {QStringLiteral("MINGXIJILUHAO"), line.MINGXIJILUHAO},
                        {QStringLiteral("MLSN"), line.MLSN},
                        {QStringLiteral("MC"), Bind::Text(line.MC)},
                        {QStringLiteral("GG"), Bind::Text(line.GG)},
                        {QStringLiteral("DW"), Bind::Text(line.DW)},
                        {QStringLiteral("CUNFANGWEIZHI"), Bind::Text(line.CUNFANGWEIZHI)},
                        {QStringLiteral("WAIGUAN"), Bind::Text(line.WAIGUAN)},
                        {QStringLiteral("BAOZHUANG"), Bind::Text(line.BAOZHUANG)},
                        {QStringLiteral("CHUCUNQINGKUANG"), Bind::Text(line.CHUCUNQINGKUANG)},
                        {QStringLiteral("YANGHUJIELUN"), Bind::Text(line.YANGHUJIELUN)},
                        {QStringLiteral("WENDU"), line.WENDU},
                        {QStringLiteral("SHIDU"), line.SHIDU}},
                       TRowGuard::AtLeastOne);
    });
}

bool TMyDataModule::YaoPinYangHu_ShanChuMingXi(TmyUserSecurityData *, qint64 djh, qint64 mingxijiluhao)
{
    // The line is removed only as a line of that document, and the document
    // goes only when none of its own lines is left.
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds document{{QStringLiteral("YANGHUDANJUHAO"), djh}};
        tx.Execute(kDeleteMaintenanceLine, document + TBinds{{QStringLiteral("MINGXIJILUHAO"), mingxijiluhao}},
                   TRowGuard::ExactlyOne);
        tx.Execute(kDeleteEmptyMaintenance, document);
    });
}

bool TMyDataModule::YaoCaiKuCun_QingKong(TmyUserSecurityData *usd)
{
    // It wipes the whole stock history: the session must hold the right
    // itself, whichever window or bridge asks.
    if (!usd || !usd->HasRight(_TQuanXian_Rec::YeWuGuiZe_QingKongKuCun))
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        for (const QString &table : stockTablesInClearingOrder())
            tx.Execute(QStringLiteral("DELETE FROM ") + table);
        tx.Execute(kClearItemStock);
    });
}
