// Stock: stock-out by batches and its revocation, the shortage check,
// stock-in with its corrections, selling-price adjustments, the drug
// maintenance register, the clearing of the whole stock, and the stock
// documents as their print frames read them.
//
// Stock is held per batch (one G_KC_R2 row per stock-in line) and every
// stock-out line names the batch it drew from. Every operation here keeps:
// 0 <= remainder <= received for every batch, received - remainder = the sum
// drawn by its stock-out lines, and G_3MMX.KCSL = the sum of the remainders
// of the item's batches (changed only by relative updates).
#include "UStockData.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "USqlKit.h"
#include "UTextFormat.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <climits>

namespace {

// ---------------------------------------------------------------------------
// Stock-out

// The classes that carry stock, in the order documents are split per class.
const QStringList &stockClasses()
{
    // The position in this list is the class number used by the whole stock-out walk, so the order
    // decides which class gets the lower document number. The list is built on the first call and
    // then shared.
    static const QStringList classes{_dbFieldValue_3MDLB_XiYao, _dbFieldValue_3MDLB_CaoYao,
                                     _dbFieldValue_3MDLB_ChengYao, _dbFieldValue_3MDLB_WeiCai};
    return classes;
}

// Gives 0 to 3 for a class that carries stock and -1 for anything else, which WuPinChuKu_DengJi
// takes as "no stock to draw". Blanks around the value are ignored.
int stockClassOf(const QString &lb3mdlb)
{
    return int(stockClasses().indexOf(lb3mdlb.trimmed()));
}

// The common start of the batch queries below. It must stay above them, because constants of one
// source file are initialised in the order they are written and the others are built from its
// value.
const QString kBatchColumns = QStringLiteral("SELECT MINGXIJILUSN, MLSN, SHENGYUSHULIANG, JJ FROM G_KC_R2 ");
// The batches named by the lines (batch mode), whatever they hold.
const QString kNamedBatches = kBatchColumns + QStringLiteral("WHERE MINGXIJILUSN IN (%1)");
// The batches of the items with something left, in drawing order. A batch
// without an expiry date comes after those that have one; the batch id
// settles the remaining ties, so the same stock is always drawn the same way.
const QString kBatchesExpiryFirst = kBatchColumns
    + QStringLiteral("WHERE SHENGYUSHULIANG > 0 AND MLSN IN (%1) "
                     "ORDER BY MLSN, YOUXIAORIQI NULLS LAST, SHENGYUSHULIANG, MINGXIJILUSN");
// Uses up small remainders first. With batches holding 3, 10 and 40, a need of 5 takes 3 from the
// first and 2 from the second, which leaves 0, 8 and 40.
const QString kBatchesSmallestFirst = kBatchColumns
    + QStringLiteral("WHERE SHENGYUSHULIANG > 0 AND MLSN IN (%1) ORDER BY MLSN, SHENGYUSHULIANG, MINGXIJILUSN");
// Ids stand in the IN lists as decimal literals, a bounded number at a time.
constexpr int kIdsPerRead = 500;

// Holds only while the batch still holds what was read: a batch that another
// workstation drew from meanwhile is never overdrawn.
const QString kDrawFromBatch = QStringLiteral(
    "UPDATE G_KC_R2 SET SHENGYUSHULIANG = SHENGYUSHULIANG - :TAKE "
    "WHERE MINGXIJILUSN = :MINGXIJILUSN AND SHENGYUSHULIANG = :SHENGYUSHULIANG");
// RUKU_MINGXIJILUSN ties the line to the batch it drew from. The revocation needs it to give the
// units back, and the print query needs it to find lot number and dates.
const QString kInsertStockOutLine = QStringLiteral(
    "INSERT INTO G_KC_C2 (CHUKUDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, SJ, JJ, RUKU_MINGXIJILUSN, YPSFJY, YBLB) "
    "VALUES (:CHUKUDANJUHAO, :MINGXIJILUSN, :MLSN, :MC, :GG, :DW, :SL, :SJ, :JJ, :RUKU_MINGXIJILUSN, :YPSFJY, :YBLB)");
// Runs once per work line with its whole quantity, not once per batch, and only after the batches
// have covered that quantity.
const QString kLowerItemStock = QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL - :SL WHERE MLSN = :MLSN");
// CHUKUPICIHAO is the run number, the same for the documents written by one call, so a request
// split by class can still be recognised as one. Both times that are not parameters come from the
// database clock.
const QString kInsertStockOutHeader = QStringLiteral(
    "INSERT INTO G_KC_C1 (CHUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, HUAJIASHIJIAN, CHUKUDANLEIXING, "
    "SHIFOUPEISONG, PEISONGSHIJIAN, PEISONGYUANSN, SHOUFEIDANJUHAO, BINGRENSN, XM, XB, CHUKUPICIHAO) "
    "VALUES (:CHUKUDANJUHAO, FUN_GENUUID_D(), LOCALTIMESTAMP, :CAOZUOYUANSN, LOCALTIMESTAMP, :CHUKUDANLEIXING, "
    ":SHIFOUPEISONG, :PEISONGSHIJIAN, :PEISONGYUANSN, -1, :BINGRENSN, :XM, :XB, :CHUKUPICIHAO)");

const QString kCountStockOut = QStringLiteral("SELECT COUNT(*) FROM G_KC_C1 WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO");
// Reading by line id means that a revocation touches the batches of a document in the same order
// each time.
const QString kStockOutLines = QStringLiteral(
    "SELECT MLSN, SL, RUKU_MINGXIJILUSN FROM G_KC_C2 WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO ORDER BY MINGXIJILUSN");
// A relative update, so units that others drew from the batch in the meantime stay drawn. A row
// count other than 1 tells the caller that the batch no longer exists.
const QString kReturnToBatch = QStringLiteral(
    "UPDATE G_KC_R2 SET SHENGYUSHULIANG = SHENGYUSHULIANG + :SL WHERE MINGXIJILUSN = :MINGXIJILUSN");
const QString kRaiseItemStock = QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL + :SL WHERE MLSN = :MLSN");
const QString kDeleteStockOutLines = QStringLiteral("DELETE FROM G_KC_C2 WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO");
const QString kDeleteStockOutHeader = QStringLiteral("DELETE FROM G_KC_C1 WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO");

// An absent value becomes a null that still carries the type T, so the statement is bound with a
// column type even when there is nothing to store.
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
    // Only a placeholder for the member of StockOutWalk. It has no data module, so Walk() must
    // assign a real pool before the first Next().
    LineIdPool() = default;
    LineIdPool(TMyDataModule &dm, int planned) : m_dm(&dm)
    {
        if (planned > 0) {
            // Next() hands the reserved values out by counting up from the first, so the
            // reservation has to be one unbroken range of this many numbers.
            m_next = ReserveSequenceValues(dm, QStringLiteral("SEQ_KB02"), planned);
            m_left = planned;
        }
    }
    // First empties the reserved range, then asks the sequence for single values. With 2 ids
    // reserved from 501, the calls give 501 and 502, and the third goes to the sequence.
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
    // Reserved ids not handed out yet. At 0, m_next no longer points at an id that belongs to this
    // pool.
    int m_left = 0;
};

// One batch as read at the start of the walk. Lines refer to it by its index in m_batches, so
// entries are added but not removed or reordered while the walk lives.
struct Batch {
    qint64 id = -1;
    qint64 mlsn = -1;
    // Goes down with each draw of this walk. It is also the value the database row must still hold
    // for the next draw to succeed, so it may only change after an update that took effect.
    int remainder = 0;
    // The purchase price of this batch. It is copied to each stock-out line drawn from it, so one
    // requested item can yield lines with different purchase prices.
    Money jj;
};

// One stock line of the request after merging: the lines of one item (in
// batch mode: of one item and one batch) drawn as one quantity.
struct WorkLine {
    qint64 firstKey = -1; // the caller's key of its first line
    // An index into stockClasses(), used to pick the document number. It is never -1 here, since
    // lines without stock are left out before the work list is built.
    int stockClass = -1;
    // The first line's data with SL raised to the merged sum. Name, unit, selling price and the
    // other fields of the later lines are dropped. On a shortage the walk writes its text into
    // this record.
    _TWuPinChuKuTempRec rec;
};

// The walk over the batches of one stock-out call.
class StockOutWalk
{
public:
    // In batch mode the lines name their batches, so expiryFirst has no effect then. allInOne
    // decides between one document for the call and one per class.
    StockOutWalk(TMyDataModule &dm, bool batchMode, bool expiryFirst, bool allInOne)
        : m_dm(dm), m_batchMode(batchMode), m_expiryFirst(expiryFirst), m_allInOne(allInOne)
    {
    }

    // Draws every line from its batches, writing through tx (none: only
    // computes what would be drawn). Marks the short lines; answers whether
    // every line was served.
    bool Walk(QVector<WorkLine> &work, WriteTransaction *tx)
    {
        // The order of these steps matters: the plan for the line ids needs the batches, and
        // drawLine needs the batches, the document numbers and the ids. A check takes numbers as
        // well, because Results is keyed by line id and names the documents.
        readBatches(work);
        drawNumbers(work);
        m_lineIds = LineIdPool(m_dm, plannedDraws(work));
        bool allServed = true;
        for (WorkLine &line : work) {
            // Once something is short the call fails: the rest is only
            // walked so that every short line gets its text.
            WriteTransaction *writer = allServed ? tx : nullptr;
            // A line after the first short one still lowers the remainders in memory, but nothing
            // more goes to the database. What the lines before it wrote must be undone by the
            // caller, which does so by throwing when this method answers false.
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
        // Must follow a Walk() that served every line, in the same transaction: only the walk
        // knows the document numbers and which classes received lines.
        for (int cls = 0; cls < stockClasses().size(); ++cls) {
            if (!m_classHasLines.contains(cls))
                continue;
            // SHIFOUPEISONG is not passed in but follows from whether a PEISONGYUANSN was given.
            // The values that may be absent are stored as nulls, not as 0 or an empty text.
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
            // With one shared document, drawNumbers gave each class the same number, so a second
            // round would insert the same header again.
            if (m_allInOne)
                break; // every class shares the one document
        }
    }

    // What was drawn, one entry per batch touched, keyed by the new line id. A request for 9 units
    // served by batches of 4 and 5 gives two entries. It stands for the whole request only when
    // Walk() answered true.
    TWuPinChuKuDict Results;

private:
    // Loads the candidate batches for the whole request up front, so that the plan and the walk
    // work on the same figures.
    void readBatches(const QVector<WorkLine> &work)
    {
        QVector<qint64> ids;
        for (const WorkLine &line : work) {
            // In batch mode the ids are batch ids, otherwise item ids. The pattern chosen below
            // must filter on the matching column.
            const qint64 id = m_batchMode ? line.rec.RUKU_MINGXIJILUSN : line.rec.MLSN;
            if (!ids.contains(id))
                ids.append(id);
        }
        const QString &pattern = m_batchMode ? kNamedBatches : m_expiryFirst ? kBatchesExpiryFirst : kBatchesSmallestFirst;
        // 1200 ids are read as 500, 500 and 200. Since each id occurs once in the list, the
        // batches of one item arrive in a single read, and their drawing order is not broken at
        // the seams.
        for (int from = 0; from < ids.size(); from += kIdsPerRead) {
            QStringList literals;
            for (int i = from; i < ids.size() && i < from + kIdsPerRead; ++i)
                literals << QString::number(ids.at(i));
            // The ids are written into the text as plain decimal numbers made from integers, so
            // nothing the user typed gets into the statement.
            QSqlQuery q = SqlKit(m_dm).OpenQuery(pattern.arg(literals.join(QLatin1Char(','))));
            TRowReader row(q);
            while (row.Next()) {
                Batch b;
                b.id = row.Int64("MINGXIJILUSN");
                b.mlsn = row.Int64("MLSN");
                b.remainder = row.Int("SHENGYUSHULIANG");
                b.jj = row.Money("JJ");
                // Filed under the item the database names for the batch, not the one the request
                // claims. A line that names a batch of a different item therefore finds nothing to
                // draw and is reported short. The index is taken before the batch is appended.
                m_batchesOfItem[b.mlsn].append(int(m_batches.size()));
                m_batches.append(b);
            }
        }
    }

    // The run number first, then the document numbers: one for the call, or
    // one per class that has lines, in class order.
    void drawNumbers(const QVector<WorkLine> &work)
    {
        // Only classes with lines count, so no number is reserved for a class that is absent.
        QSet<int> classes;
        for (const WorkLine &line : work)
            classes.insert(line.stockClass);
        const int documents = m_allInOne ? 1 : int(classes.size());
        // With lines in classes 0 and 2 and a first value of 100, separate documents reserve three
        // numbers: 100 for the run, 101 for class 0 and 102 for class 2. With one shared document,
        // two are reserved and both classes get 101.
        const qint64 first = ReserveSequenceValues(m_dm, QStringLiteral("SEQ_KB01"), 1 + documents);
        m_runNumber = first;
        qint64 next = first + 1;
        for (int cls = 0; cls < stockClasses().size(); ++cls) {
            if (!classes.contains(cls))
                continue;
            m_documentOfClass.insert(cls, next);
            // Without this step forward the classes share one number, which is what the single
            // document wants.
            if (!m_allInOne)
                ++next;
        }
    }

    // How many lines the walk writes when every batch still holds what was
    // read (the usual case): their ids are reserved in one step.
    int plannedDraws(const QVector<WorkLine> &work) const
    {
        // The plan keeps its own account because the batches must still show what was read when
        // the real walk starts. The loop below has to follow the same rules as drawLine, or the
        // number of reserved ids no longer fits.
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
                // For a need of 9 with batches of 4 and 10, this gives 4 and then 5, so two ids
                // are planned. A line that cannot be covered is still counted for what could be
                // drawn.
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

    // Serves one work line from its item's batches in drawing order. Each draw is a guarded update
    // of the batch followed by a stock-out line. Without a transaction the same arithmetic runs
    // and the results are filled, but nothing is stored. It answers false when units are missing,
    // and the missing number goes into the line's text.
    bool drawLine(WorkLine &line, WriteTransaction *tx)
    {
        _TWuPinChuKuTempRec &rec = line.rec;
        int need = rec.SL;
        // An item without batches gives an empty list here, so the whole quantity counts as
        // missing.
        for (const int index : m_batchesOfItem.value(rec.MLSN)) {
            if (need == 0)
                break;
            // A reference, not a copy: the lower remainder must be seen by later lines that draw
            // from the same batch.
            Batch &batch = m_batches[index];
            // The item's list may hold batches that other lines named; this line may only use its
            // own.
            if (m_batchMode && batch.id != rec.RUKU_MINGXIJILUSN)
                continue;
            const int take = qMin(batch.remainder, need);
            if (take <= 0)
                continue; // an empty batch gives no line
            // The update names the remainder that was read. If the batch was read with 10 and
            // another desk has taken 2 since, the row holds 8, nothing matches and no row changes.
            if (tx) {
                const int changed = tx->Execute(kDrawFromBatch, {{QStringLiteral("TAKE"), take},
                                                                 {QStringLiteral("MINGXIJILUSN"), batch.id},
                                                                 {QStringLiteral("SHENGYUSHULIANG"), batch.remainder}});
                // The next batch in order is tried with the need unchanged, and this one is not
                // read again within the walk. In batch mode there is no other batch to turn to, so
                // the line ends up short.
                if (changed != 1)
                    continue; // changed by someone else since it was read: passed over
            }
            // Only now, after the database took the draw, do the figures in memory follow.
            batch.remainder -= take;
            need -= take;
            // The id is taken after the guard, so a batch that was passed over costs none.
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
                                                  {QStringLiteral("SJ"), Bind::Amount(rec.SJ)},
                                                  {QStringLiteral("JJ"), Bind::Amount(batch.jj)},
                                                  {QStringLiteral("RUKU_MINGXIJILUSN"), batch.id},
                                                  {QStringLiteral("YPSFJY"), rec.YPSFJY},
                                                  {QStringLiteral("YBLB"), rec.YBLB}},
                            TRowGuard::AtLeastOne);
            // The entry starts as a copy of the request line and then gets the quantity, purchase
            // price and batch of this one draw. The sum of SL over a line's entries equals the
            // quantity requested.
            _TWuPinChuKuTempRec result = rec;
            result.SL = take;
            result.JJ = batch.jj;
            result.RUKU_MINGXIJILUSN = batch.id;
            result.FH_IsEnough = true;
            result.FH_CuoWuXinXi = QStringLiteral("OK");
            result.FH_ChuKuDanJuHao = document;
            result.FH_ChuKuPiCiHao = m_runNumber;
            Results.insert(lineId, result);
            // Marks the class as needing a header; WriteHeaders skips the classes that are not in
            // this set.
            m_classHasLines.insert(line.stockClass);
        }
        // With 12 requested and batches of 4 and 5, need ends at 3, and 3 is the number in the
        // text. rec.SL stays at 12, so the message can show both. A served line leaves FH_IsEnough
        // as it came.
        if (need > 0) {
            rec.FH_IsEnough = false;
            rec.FH_CuoWuXinXi = FormatText(_ucsvWuPinChuKuDengJi_ChuKu_KuCunBuZu, {need, rec.DW});
            return false;
        }
        // Here the need is 0, so rec.SL is exactly what the batches gave up. Item total and batch
        // remainders therefore fall by the same amount, once per line.
        if (tx)
            tx->Execute(kLowerItemStock, {{QStringLiteral("SL"), rec.SL}, {QStringLiteral("MLSN"), rec.MLSN}});
        return true;
    }

    TMyDataModule &m_dm;
    bool m_batchMode;
    bool m_expiryFirst;
    bool m_allInOne;
    // The batches of the whole request in one list. m_batchesOfItem holds positions in it, so it
    // must not be sorted.
    QVector<Batch> m_batches;
    QHash<qint64, QVector<int>> m_batchesOfItem; // in drawing order
    // Ties the documents of one call together; it is stored in the headers and returned with each
    // result.
    qint64 m_runNumber = -1;
    LineIdPool m_lineIds;
    // Class number to document number, filled by drawNumbers for the classes in the request, with
    // equal values when all share one document.
    QHash<int, qint64> m_documentOfClass;
    // Classes that actually got a line. It is filled during the walk, which is why the headers are
    // written after the lines.
    QSet<int> m_classHasLines;
};

// ---------------------------------------------------------------------------
// Stock-in, corrections, selling-price adjustment

const QString kInsertStockInHeader = QStringLiteral(
    "INSERT INTO G_KC_R1 (RUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, RUKUSHIJIAN, GONGHUOSHANGSN, "
    "RUKUDANLEIXING, DENGJISHIJIAN) VALUES (:RUKUDANJUHAO, FUN_GENUUID_D(), LOCALTIMESTAMP, :CAOZUOYUANSN, "
    ":RUKUSHIJIAN, :GONGHUOSHANGSN, :RUKUDANLEIXING, LOCALTIMESTAMP)");
// Received quantity and remainder are separate columns and start out equal, which WuPinRuKu_DengJi
// checks before it writes. From then on draws lower only the remainder.
const QString kInsertBatch = QStringLiteral(
    "INSERT INTO G_KC_R2 (MINGXIJILUSN, RUKUDANJUHAO, MLSN, MC, GG, DW, RUKUSHULIANG, SHENGYUSHULIANG, JJ, SJ, "
    "CHANPINPIHAO, SHENGCHANRIQI, YOUXIAORIQI, YAOPINDIANZIJIANGUANMA) VALUES (:MINGXIJILUSN, :RUKUDANJUHAO, :MLSN, "
    ":MC, :GG, :DW, :RUKUSHULIANG, :SHENGYUSHULIANG, :JJ, :SJ, :CHANPINPIHAO, :SHENGCHANRIQI, :YOUXIAORIQI, "
    ":YAOPINDIANZIJIANGUANMA)");
// Unlike the stock-out's update of the same column, this one also stamps the item's row. Its row
// count tells the stock-in whether the item exists at all.
const QString kReceiveIntoItem = QStringLiteral(
    "UPDATE G_3MMX SET R_LASTMODIFYTIME = LOCALTIMESTAMP, KCSL = KCSL + :KCSL WHERE MLSN = :MLSN");
// A purchase price is set on the item directly, without a document of its own. A selling price
// goes through the adjustment tables instead.
const QString kSetPurchasePrice = QStringLiteral(
    "UPDATE G_3MMX SET R_LASTMODIFYTIME = LOCALTIMESTAMP, DJ_JJ = :DJ_JJ WHERE MLSN = :MLSN");

const QString kInsertAdjustmentHeader = QStringLiteral(
    "INSERT INTO G_KC_T1 (TIAOJIADANJUHAO, CAOZUOYUANSN, TIAOJIASHIJIAN, R_GUID, R_LASTMODIFYTIME, BEIZHUXINXI) "
    "VALUES (:TIAOJIADANJUHAO, :CAOZUOYUANSN, LOCALTIMESTAMP, FUN_GENUUID_D(), LOCALTIMESTAMP, :BEIZHUXINXI)");
// DJ1 is the price before the change and DJ2 the price after it, so the line keeps both even when
// the item's price changes again later.
const QString kInsertAdjustmentLine = QStringLiteral(
    "INSERT INTO G_KC_T2 (TIAOJIADANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, DJ1, DJ2, BZXX) "
    "VALUES (:TIAOJIADANJUHAO, :MINGXIJILUSN, :MLSN, :MC, :GG, :DW, :DJ1, :DJ2, :BZXX)");
// The only statement here that sets an item's selling price. It runs right after the adjustment
// line that records the change, in the same transaction.
const QString kSetSellingPrice = QStringLiteral(
    "UPDATE G_3MMX SET R_LASTMODIFYTIME = LOCALTIMESTAMP, DJ_SJ = :DJ_SJ WHERE MLSN = :MLSN");

// A correction names the batch together with its document, so that it can
// never touch a batch, or stamp a header, of another document.
const QString kBatchOfDocument = QStringLiteral("MINGXIJILUSN = :MINGXIJILUSN AND RUKUDANJUHAO = :RUKUDANJUHAO");
// Built from the condition above, which must therefore stay defined before it.
const QString kReadBatchQuantities = QStringLiteral(
    "SELECT RUKUSHULIANG, SHENGYUSHULIANG, MLSN FROM G_KC_R2 WHERE ") + kBatchOfDocument;
// The old remainder in the condition guards against a draw that happened between reading and
// writing. If another desk took units meanwhile, no row matches and the caller's row guard fails
// the correction.
const QString kChangeReceivedQuantity = QStringLiteral(
    "UPDATE G_KC_R2 SET RUKUSHULIANG = :NEWQUANTITY, SHENGYUSHULIANG = :NEWREMAINDER "
    "WHERE MINGXIJILUSN = :MINGXIJILUSN AND SHENGYUSHULIANG = :SHENGYUSHULIANG");
// DELTA may be negative: lowering a received quantity or deleting a batch takes units away from
// the item.
const QString kChangeItemStock = QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL + :DELTA WHERE MLSN = :MLSN");
const QString kSetStockInTime = QStringLiteral(
    "UPDATE G_KC_R1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, RUKUSHIJIAN = :RUKUSHIJIAN WHERE RUKUDANJUHAO = :RUKUDANJUHAO");
const QString kStampStockIn = QStringLiteral(
    "UPDATE G_KC_R1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE RUKUDANJUHAO = :RUKUDANJUHAO");
// Counts the stock-out lines that name the batch. A revoked stock-out has deleted its lines, so it
// no longer stands in the way of deleting the batch.
const QString kCountLinesOfBatch = QStringLiteral(
    "SELECT COUNT(*) FROM G_KC_C2 WHERE RUKU_MINGXIJILUSN = :MINGXIJILUSN");
// Repeats the "nothing drawn" rule inside the statement, so a draw that comes in after the count
// still keeps the batch from being deleted.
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
// MINGXIJILUHAO comes from the caller and is, together with the document number, what the deletion
// of a single line asks for.
const QString kInsertMaintenanceLine = QStringLiteral(
    "INSERT INTO G_KCYH_A2 (YANGHUDANJUHAO, MINGXIJILUHAO, MLSN, MC, GG, DW, CUNFANGWEIZHI, WAIGUAN, BAOZHUANG, "
    "CHUCUNQINGKUANG, YANGHUJIELUN, WENDU, SHIDU) VALUES (:YANGHUDANJUHAO, :MINGXIJILUHAO, :MLSN, :MC, :GG, :DW, "
    ":CUNFANGWEIZHI, :WAIGUAN, :BAOZHUANG, :CHUCUNQINGKUANG, :YANGHUJIELUN, :WENDU, :SHIDU)");
// Asks for document and line together, so a line number that belongs to another document removes
// nothing.
const QString kDeleteMaintenanceLine = QStringLiteral(
    "DELETE FROM G_KCYH_A2 WHERE YANGHUDANJUHAO = :YANGHUDANJUHAO AND MINGXIJILUHAO = :MINGXIJILUHAO");
// Leaves the document alone while it still has lines, so it can run after each line deletion
// without asking first.
const QString kDeleteEmptyMaintenance = QStringLiteral(
    "DELETE FROM G_KCYH_A1 WHERE YANGHUDANJUHAO = :YANGHUDANJUHAO "
    "AND NOT EXISTS (SELECT 1 FROM G_KCYH_A2 WHERE YANGHUDANJUHAO = :YANGHUDANJUHAO)");

// Lines before their headers, so that no line outlives its document even
// for a moment.
const QStringList &stockTablesInClearingOrder()
{
    // The list covers stock-out, stock-in, price adjustment, stocktaking and maintenance
    // documents. A new table that holds batches or stock lines has to be added here, or its rows
    // outlive the clearing.
    static const QStringList tables{QStringLiteral("G_KC_C2"), QStringLiteral("G_KC_C1"), QStringLiteral("G_KC_R2"),
                                    QStringLiteral("G_KC_R1"), QStringLiteral("G_KC_T2"), QStringLiteral("G_KC_T1"),
                                    QStringLiteral("G_KC_P2"), QStringLiteral("G_KC_P1"), QStringLiteral("G_KCYH_A2"),
                                    QStringLiteral("G_KCYH_A1")};
    return tables;
}
// There is no condition on purpose: once the batches are gone, the sum of their remainders is 0
// for each item.
const QString kClearItemStock = QStringLiteral("UPDATE G_3MMX SET KCSL = 0");

// An invalid QDate stands for "not given" and is stored as a null of type date.
QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}


// ---------------------------------------------------------------------------
// The stock documents as their print frames read them. Amounts come as text,
// so they reach the paper exactly as stored or summed by the database. The
// line queries name the item first, as readItem reads it.

const QString kPrintStockInHeader = QStringLiteral(
    "SELECT A.RUKUDANJUHAO, A.CAOZUOYUANSN, A.RUKUSHIJIAN, A.GONGHUOSHANGSN, A.RUKUDANLEIXING, A.DENGJISHIJIAN, "
    "B.USERNAME AS CAOZUOYUANXINGMING, C.MINGCHENG AS GONGHUOSHANGMINGCHENG "
    "FROM G_KC_R1 A LEFT JOIN G_AE01_A1 B ON A.CAOZUOYUANSN = B.USERSN "
    "LEFT JOIN G_GONGHUOSHANG C ON A.GONGHUOSHANGSN = C.GONGHUOSHANGSN WHERE A.RUKUDANJUHAO = :RUKUDANJUHAO");
// COALESCE turns the missing sum of a document without lines into 0. The total uses the received
// quantity, so later draws from the batches do not change it.
const QString kPrintStockInTotal = QStringLiteral(
    "SELECT CAST(COALESCE(SUM(JJ * RUKUSHULIANG), 0) AS VARCHAR(40)) AS TOTAL FROM G_KC_R2 "
    "WHERE RUKUDANJUHAO = :RUKUDANJUHAO");
// Name, specification and unit come from the line, as they were at stock-in. Class, maker and form
// come from the catalogue and are empty when the item is no longer there; the left join still
// keeps the line.
const QString kPrintStockInLines = QStringLiteral(
    "SELECT A.MLSN, B.LB_3MDLB, A.MC, A.GG, A.DW, B.SCDWDZ, B.JX, A.MINGXIJILUSN, A.RUKUSHULIANG, "
    "CAST(A.JJ AS VARCHAR(40)) AS JJ, CAST(A.SJ AS VARCHAR(40)) AS SJ, A.CHANPINPIHAO, A.SHENGCHANRIQI, "
    "A.YOUXIAORIQI FROM G_KC_R2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN WHERE A.RUKUDANJUHAO = :RUKUDANJUHAO "
    "ORDER BY A.MINGXIJILUSN");

const QString kPrintStockOutHeader = QStringLiteral(
    "SELECT B.USERNAME AS CAOZUOYUANXINGMING, A.CHUKUDANJUHAO, A.CAOZUOYUANSN, A.HUAJIASHIJIAN, A.CHUKUDANLEIXING, "
    "A.BINGRENSN, A.XM, A.XB FROM G_KC_C1 A LEFT JOIN G_AE01_A1 B ON A.CAOZUOYUANSN = B.USERSN "
    "WHERE A.CHUKUDANJUHAO = :CHUKUDANJUHAO");
// The total is quantity times selling price over the lines as stored, so a later price adjustment
// does not change an old document.
const QString kPrintStockOutTotal = QStringLiteral(
    "SELECT CAST(COALESCE(SUM(SL * SJ), 0) AS VARCHAR(40)) AS TOTAL FROM G_KC_C2 WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO");
// Lot number and dates belong to the batch and are fetched through the batch id the line kept. The
// outer joins let a line print even if its catalogue entry, code entry or batch is missing.
const QString kPrintStockOutLines = QStringLiteral(
    "SELECT A.MLSN, B.LB_3MDLB, A.MC, A.GG, A.DW, B.SCDWDZ, B.JX, A.MINGXIJILUSN, B.PZWH, A.SL, "
    "CAST(A.SJ AS VARCHAR(40)) AS SJ, CAST(A.JJ AS VARCHAR(40)) AS JJ, A.YPSFJY, A.YBLB, C.GUOJIA_FUMA, "
    "C.SHENGJI_FUMA, C.SHIZHOU_FUMA, D.CHANPINPIHAO, D.SHENGCHANRIQI, D.YOUXIAORIQI "
    "FROM G_KC_C2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN LEFT JOIN G_3MMX_A3 C ON A.MLSN = C.MLSN "
    "LEFT JOIN G_KC_R2 D ON A.RUKU_MINGXIJILUSN = D.MINGXIJILUSN WHERE A.CHUKUDANJUHAO = :CHUKUDANJUHAO "
    "ORDER BY A.MINGXIJILUSN");

// Lines by line id, so that a document prints the same way every time.
const QString kPrintPriceAdjustment = QStringLiteral(
    "SELECT B.MLSN, D.LB_3MDLB, B.MC, B.GG, B.DW, D.SCDWDZ, D.JX, A.TIAOJIADANJUHAO, A.CAOZUOYUANSN, "
    "A.TIAOJIASHIJIAN, A.BEIZHUXINXI AS DANJUBEIZHU, B.MINGXIJILUSN, CAST(B.DJ1 AS VARCHAR(40)) AS DJ1, "
    "CAST(B.DJ2 AS VARCHAR(40)) AS DJ2, B.BZXX AS XIANGMUBEIZHU, C.USERNAME "
    "FROM G_KC_T1 A INNER JOIN G_KC_T2 B ON A.TIAOJIADANJUHAO = B.TIAOJIADANJUHAO "
    "LEFT JOIN G_AE01_A1 C ON A.CAOZUOYUANSN = C.USERSN LEFT JOIN G_3MMX D ON B.MLSN = D.MLSN "
    "WHERE A.TIAOJIADANJUHAO = :TIAOJIADANJUHAO ORDER BY B.MINGXIJILUSN");

const QString kPrintMaintenanceHeader = QStringLiteral(
    "SELECT A.YANGHUDANJUHAO, A.CAOZUOYUANSN, A.YANGHUSHIJIAN, C.USERNAME AS CAOZUOYUANMINGCHENG "
    "FROM G_KCYH_A1 A LEFT JOIN G_AE01_A1 C ON A.CAOZUOYUANSN = C.USERSN WHERE A.YANGHUDANJUHAO = :YANGHUDANJUHAO");
// WENDU and SHIDU are cast to text, and a null stays null through the cast. measured() depends on
// that to tell "not measured" from 0.
const QString kPrintMaintenanceLines = QStringLiteral(
    "SELECT B.MLSN, C.LB_3MDLB, B.MC, B.GG, B.DW, C.SCDWDZ, C.JX, B.MINGXIJILUHAO, B.CUNFANGWEIZHI, B.WAIGUAN, "
    "B.BAOZHUANG, B.CHUCUNQINGKUANG, B.YANGHUJIELUN, CAST(B.WENDU AS VARCHAR(40)) AS WENDU, "
    "CAST(B.SHIDU AS VARCHAR(40)) AS SHIDU FROM G_KCYH_A1 A INNER JOIN G_KCYH_A2 B ON A.YANGHUDANJUHAO = "
    "B.YANGHUDANJUHAO LEFT JOIN G_3MMX C ON B.MLSN = C.MLSN WHERE A.YANGHUDANJUHAO = :YANGHUDANJUHAO "
    "ORDER BY B.MINGXIJILUHAO");

// The difference and its amounts come from what the line stored: the
// quantities counted and the prices of the day of the count.
const QString kPrintStocktaking = QStringLiteral(
    "SELECT A.MLSN, C.LB_3MDLB, A.MC, A.GG, A.DW, C.SCDWDZ, C.JX, B.PANDIANSHIJIAN, "
    "B.BEIZHUXINXI AS DANJUBEIZHUXINXI, A.PANDIANDANJUHAO, A.MINGXIJILUSN, CAST(A.DJ_JJ AS VARCHAR(40)) AS DJ_JJ, "
    "CAST(A.DJ_SJ AS VARCHAR(40)) AS DJ_SJ, C.YBLB, C.YPSFJY, A.SL_ZHANGMIAN, A.SL_SHIJI, "
    "CAST(A.SL_SHIJI AS BIGINT) - A.SL_ZHANGMIAN AS YINGKUISHULIANG, "
    "CAST((CAST(A.SL_SHIJI AS BIGINT) - A.SL_ZHANGMIAN) * A.DJ_JJ AS VARCHAR(40)) AS JINJIA_YINGKUIJINE, "
    "CAST((CAST(A.SL_SHIJI AS BIGINT) - A.SL_ZHANGMIAN) * A.DJ_SJ AS VARCHAR(40)) AS SHOUJIA_YINGKUIJINE, "
    "A.YINGKUILEIXING, A.YINGKUI_GUANLIANDANJUHAO, A.BEIZHUXINXI, A.YINGKUIYUANYIN, D.USERNAME "
    "FROM G_KC_P2 A INNER JOIN G_KC_P1 B ON A.PANDIANDANJUHAO = B.PANDIANDANJUHAO "
    "LEFT JOIN G_3MMX C ON A.MLSN = C.MLSN LEFT JOIN G_AE01_A1 D ON B.CAOZUOYUANSN = D.USERSN "
    "WHERE A.PANDIANDANJUHAO = :PANDIANDANJUHAO ORDER BY A.MINGXIJILUSN");

// The item columns every line query names.
void readItem(TRowReader &row, TPrintItemColumns &item)
{
    // The queries must select these seven columns under exactly these names. The caller's line
    // type is passed as its TPrintItemColumns part, so each printed line type has to be built on
    // it.
    item.MLSN = row.Int64("MLSN");
    item.LB_3MDLB = row.Text("LB_3MDLB");
    item.MC = row.Text("MC");
    item.GG = row.Text("GG");
    item.DW = row.Text("DW");
    item.SCDWDZ = row.Text("SCDWDZ");
    item.JX = row.Text("JX");
}

// A value that was never measured is no value, not 0.
std::optional<Money> measured(TRowReader &row, const char *column)
{
    // The null test comes before the value is read, so a reading of 0 still counts as measured.
    return row.IsNull(column) ? std::nullopt : std::optional<Money>(row.Money(column));
}

// The first row's total of a one-value sum.
Money documentTotal(TSqlKit &kit, const QString &sql, const TBinds &key)
{
    // Needs a column named TOTAL. The sum queries return a row even for a document without lines,
    // so the default amount is only a fallback.
    QSqlQuery q = kit.OpenQuery(sql, key);
    TRowReader row(q);
    return row.Next() ? row.Money("TOTAL") : Money();
}

// A document's header row, filled by fill; no value when it is not on file.
template <class Header, class Fill>
std::optional<Header> readHeader(TSqlKit &kit, const QString &sql, const TBinds &key, Fill fill)
{
    // The key picks one document, so only the first row is looked at. The fill function is not
    // called when there is no row, and the callers use the empty answer to stop before they read
    // total or lines.
    QSqlQuery q = kit.OpenQuery(sql, key);
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    Header header;
    fill(row, header);
    return header;
}

// A document's lines: the item each names, and what fill reads besides.
template <class Line, class Fill>
QVector<Line> readLines(TSqlKit &kit, const QString &sql, const TBinds &key, Fill fill)
{
    // The rows keep the order of the query. An unknown document is not an error here but gives an
    // empty list.
    QVector<Line> lines;
    QSqlQuery q = kit.OpenQuery(sql, key);
    TRowReader row(q);
    while (row.Next()) {
        Line line;
        // The shared item columns are filled first, so fill only has to take care of the columns
        // special to its document.
        readItem(row, line);
        fill(row, line);
        lines.append(line);
    }
    return lines;
}
} // namespace

// These texts travel as the reason of an ERefusal and can reach the user unchanged. A stock-out
// also copies the reason into the lines it hands back.
const QString kStockRefused_NoOperator = QStringLiteral("没有登录的操作员");
const QString kStockRefused_NoStockLines = QStringLiteral("没有需要出库的药品或材料");
const QString kStockRefused_Quantity = QStringLiteral("出库数量必须大于0,且不能超出范围");
const QString kStockRefused_NoStockOut = QStringLiteral("该出库单不存在(已撤销或从未登记)");
const QString kStockRefused_BatchGone = QStringLiteral("该出库单所出的入库批次已不存在,不能撤销");
// Shared by stock-in, price adjustment and maintenance, which all refuse a document without lines
// before they write its header.
const QString kStockRefused_NoLines = QStringLiteral("单据没有明细");
const QString kStockRefused_StockInTime = QStringLiteral("入库时间无效");
const QString kStockRefused_StockInQuantity = QStringLiteral("入库数量必须大于0,剩余数量必须等于入库数量");
const QString kStockRefused_NegativePrice = QStringLiteral("价格不能小于0");
const QString kStockRefused_NoItem = QStringLiteral("该品目不在目录中");
const QString kStockRefused_NoBatch = QStringLiteral("该入库批次不存在或不属于该入库单");
const QString kStockRefused_BatchDrawn = QStringLiteral("该入库批次已有出库记录,不能删除");
const QString kStockRefused_QuantityUnchanged = QStringLiteral("入库数量没有变化");
// Covers two cases of a correction: a new quantity that is not above 0, found before the batch is
// read, and one that is smaller than what has already been drawn.
const QString kStockRefused_BelowDrawn = QStringLiteral("入库数量必须大于0,且不能少于已经出库的数量");
const QString kStockRefused_NoMaintenanceLine = QStringLiteral("该养护记录不存在");
const QString kStockRefused_NoClearingRight = QStringLiteral("没有清空库存的权限");

// Shows the quantity requested, while the number of missing units is inside the text at the end.
// The layout is [class]  name(specification)    quantity  <unit>    text. The line must already
// have been through a walk, or its text is not that of the shortage.
QString StockShortageLine(const _TWuPinChuKuTempRec &line)
{
    return QStringLiteral("[") + line.LB_3MDLB + QStringLiteral("]  ") + line.MC + QLatin1Char('(') + line.GG
        + QStringLiteral(")    ") + QString::number(line.SL) + QStringLiteral("  <") + line.DW + QStringLiteral(">    ")
        + line.FH_CuoWuXinXi;
}

// Holds references only, so an object of this class must not outlive the data module. The module
// itself is kept beside the kit because the walk and the read transactions ask for it.
StockData::StockData(TMyDataModule &dm) : m_dm(dm), m_kit(SqlKit(dm)) {}

// ---------------------------------------------------------------------------
// Stock-out

namespace {

// A stock-out that meets another desk's change of its batches or items
// starts over this many times in all before it gives up.
constexpr int kStockOutAttempts = 6;

// The refusal of a walk that found items short: one line per short item.
QString shortageReason(const QVector<WorkLine> &work)
{
    // The short lines are those the walk marked. The result becomes the refusal's reason, in the
    // order of the work list.
    QStringList lines;
    for (const WorkLine &line : work)
        if (!line.rec.FH_IsEnough)
            lines << StockShortageLine(line.rec);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// Merges the request into work lines, then either checks the stock or draws it, and finally
// rewrites the dictionary. On success dict holds one entry per batch drawn, keyed by line id.
// After a failed walk it holds the merged lines with their texts. If the request was refused
// before any walk, it is left as it was. Lines of classes without stock are missing from either
// rewritten form, so a caller that still needs them must keep its own copy.
bool StockData::WuPinChuKu_DengJi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict, bool bzhidingrukuminxi,
                                  const QString &chukudanleixing, bool bCheckEnoughOnly, bool bUseExpiredFirst,
                                  const std::optional<qint64> &bingrensn, const std::optional<QString> &xm,
                                  const std::optional<QString> &xb, const std::optional<qint64> &peisongyuansn,
                                  const std::optional<QDateTime> &peisongshijian, bool bAllInOne)
{
    // Lines of one item are drawn as one quantity. In batch mode each named
    // batch is drawn on its own, so two lines of one item naming two batches
    // each draw from their own batch.
    QVector<WorkLine> work;
    QString refusal;
    QHash<QPair<qint64, qint64>, int> workIndex;
    // Problems are only noted in this loop and not reported yet, because a check and a real
    // stock-out answer a refusal in different ways.
    for (const auto &entry : dict) {
        const _TWuPinChuKuTempRec &line = entry.second;
        const int stockClass = stockClassOf(line.LB_3MDLB);
        // This comes before the quantity test, so a service with a quantity of 0 does not block
        // the request.
        if (stockClass < 0)
            continue; // services carry no stock
        if (line.SL <= 0) {
            refusal = kStockRefused_Quantity;
            break;
        }
        // Without batch mode the second half is -1 for each line, so 3 and 5 units of item 7
        // become one line of 8. In batch mode, the same two lines naming batches 21 and 22 stay
        // apart.
        const QPair<qint64, qint64> key(line.MLSN, bzhidingrukuminxi ? line.RUKU_MINGXIJILUSN : -1);
        const auto found = workIndex.constFind(key);
        if (found == workIndex.constEnd()) {
            workIndex.insert(key, int(work.size()));
            // The key of the first line is kept so that a failed batch-mode line can go back under
            // a key the caller knows.
            work.append({entry.first, stockClass, line});
            continue;
        }
        _TWuPinChuKuTempRec &merged = work[*found].rec;
        // The sum is formed in 64 bits before it is compared. 2147483000 + 1000 is 2147484000,
        // above the limit of 2147483647, and would overflow an int.
        if (qint64(merged.SL) + line.SL > INT_MAX) {
            refusal = kStockRefused_Quantity;
            break;
        }
        merged.SL += line.SL;
    }
    if (refusal.isEmpty() && work.isEmpty())
        refusal = kStockRefused_NoStockLines;
    // A check stores no operator and so needs none. For a real stock-out this also protects the
    // use of *usd when the headers are written.
    if (refusal.isEmpty() && !bCheckEnoughOnly && !usd)
        refusal = kStockRefused_NoOperator;

    // The lines and the walk of the attempt that ended the call, and why it
    // failed when nothing was short.
    QVector<WorkLine> lines;
    // Empty until the first attempt reaches its walk. The code after the write uses that to tell
    // an early refusal from a walk that failed.
    std::optional<StockOutWalk> walk;
    bool served = false;
    QString reason;
    if (bCheckEnoughOnly) {
        // A check stores nothing and is no write: it leaves no failure of its
        // own unless it could not be made at all.
        if (!refusal.isEmpty())
            return false; // the dictionary stays as it was
        // The walk marks the lines it works on, so it gets a copy and the request itself stays
        // unmarked.
        lines = work;
        walk.emplace(m_dm, bzhidingrukuminxi, bUseExpiredFirst, bAllInOne);
        try {
            // Without a transaction nothing is written, and the walk computes from the stock as it
            // reads it now. A passed check is no reservation: a later stock-out can still find
            // less.
            served = walk->Walk(lines, nullptr);
        } catch (const EPardexaError &e) {
            // A check that cannot be worked out does not pass.
            reason = e.message();
            m_kit.Fail("WuPinChuKu_DengJi");
        }
    } else {
        TOperation operation{"WuPinChuKu_DengJi", {{"LINES", work.size()}}};
        if (bingrensn)
            operation.Keys.append({"BINGRENSN", *bingrensn});
        // The noted refusal is thrown inside the operation, so it is recorded like any other
        // failed write and can be read back as the last failure. A repeated attempt runs this
        // whole body again.
        served = m_kit.RunWriteOperation(operation, kStockOutAttempts, [&](WriteTransaction &tx) {
            if (!refusal.isEmpty())
                throw ERefusal(refusal);
            // Every attempt starts from the request and the stock as this
            // transaction sees them.
            lines = work;
            // Replaces the walk of an earlier attempt together with its results, numbers and
            // remainders, so nothing of a failed attempt reaches the answer.
            walk.emplace(m_dm, bzhidingrukuminxi, bUseExpiredFirst, bAllInOne);
            if (!walk->Walk(lines, &tx))
                throw ERefusal(shortageReason(lines)); // a shortage stores nothing
            // The headers come last because only now is it known which classes received lines.
            walk->WriteHeaders(tx, *usd, chukudanleixing, bingrensn, xm, xb, peisongyuansn, peisongshijian);
        });
        if (!served && !walk)
            return false; // refused before any walk: the dictionary stays as it was
        // Read at once, before another operation can replace the last failure.
        if (!served)
            reason = TSqlKit::LastFailure().Reason;
    }

    // From here on the caller's request is gone and the dictionary carries the answer.
    dict.clear();
    if (served) {
        dict = walk->Results;
        return true;
    }
    // Nothing short, yet the call failed: every line carries the reason.
    const bool shortage = std::any_of(lines.cbegin(), lines.cend(),
                                      [](const WorkLine &line) { return !line.rec.FH_IsEnough; });
    // In a shortage the short lines already have their own text, so the general reason is not
    // written over it.
    for (WorkLine &line : lines) {
        if (!shortage && !reason.isEmpty())
            line.rec.FH_CuoWuXinXi = reason;
        // In normal mode there is one work line per item, so the item id is a unique key. In batch
        // mode one item may have several lines, and the item id would let them replace each other.
        dict.insert(bzhidingrukuminxi ? line.firstKey : line.rec.MLSN, line.rec);
    }
    return false;
}

// Undoes a stock-out from its own lines: each line's units go back to the batch it names and to
// the item's total, then lines and header are deleted. A document with lines of 4 and 5 units from
// two batches of one item raises the batches by 4 and 5 and the item by 9. If one batch is gone,
// the whole revocation is refused.
bool StockData::WuPinChuKu_CheXiao(TmyUserSecurityData *, qint64 chukudanjuhao)
{
    const TOperation operation{"WuPinChuKu_CheXiao", {{"CHUKUDANJUHAO", chukudanjuhao}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        const TBinds document{{QStringLiteral("CHUKUDANJUHAO"), chukudanjuhao}};
        // Without this test a second revocation would find no lines and only fail later, at the
        // header's row guard, without a reason the user understands.
        if (CountRows(tx, kCountStockOut, document) != 1)
            throw ERefusal(kStockRefused_NoStockOut);
        struct Line {
            qint64 mlsn;
            int sl;
            qint64 batch;
        };
        // The lines are read completely, and the query goes out of scope, before the updates start
        // in the same transaction.
        QVector<Line> stockOutLines;
        {
            QSqlQuery q = tx.Query(kStockOutLines, document);
            TRowReader row(q);
            while (row.Next())
                stockOutLines.append({row.Int64("MLSN"), row.Int("SL"), row.Int64("RUKU_MINGXIJILUSN")});
        }
        for (const Line &line : stockOutLines) {
            if (tx.Execute(kReturnToBatch, {{QStringLiteral("SL"), line.sl}, {QStringLiteral("MINGXIJILUSN"), line.batch}})
                != 1)
                throw ERefusal(kStockRefused_BatchGone);
            // Batch and item rise by the same amount, which keeps the item's total equal to the
            // sum of its remainders.
            tx.Execute(kRaiseItemStock, {{QStringLiteral("SL"), line.sl}, {QStringLiteral("MLSN"), line.mlsn}});
        }
        // These deletions follow the returns, because the lines are the only record of what came
        // from which batch.
        tx.Execute(kDeleteStockOutLines, document);
        tx.Execute(kDeleteStockOutHeader, document, TRowGuard::ExactlyOne);
    });
}

// Answers "OK" when the stock covers the request, otherwise a text for the user. It runs the
// stock-out as a check, so dict is rewritten in the same way: a passed check leaves the computed
// draws in it, not the lines that were passed in.
QString StockData::WuPinChuKu_KuCunBuZuJianShi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict)
{
    // Nothing of the request comes from stock: the stock covers it.
    bool hasStockLine = false;
    // Answered here because the stock-out itself refuses a request without stock lines, which for
    // this question is no shortage.
    for (const auto &entry : dict)
        hasStockLine = hasStockLine || stockClassOf(entry.second.LB_3MDLB) >= 0;
    if (!hasStockLine)
        return QStringLiteral("OK");
    // The flags ask for a check only, without named batches and with the smallest remainders
    // first. The drawing order does not change whether the stock is enough, only which batches the
    // results name.
    if (WuPinChuKu_DengJi(usd, dict, false, _dbFieldValue_ChuKuDanLeiXing_DiaoBoChuKu, true, false, std::nullopt,
                          std::nullopt, std::nullopt, std::nullopt, std::nullopt, false))
        return QStringLiteral("OK");
    // Each entry starts with a line break, so the text can follow directly after the caller's own
    // heading.
    QString text;
    for (const auto &entry : dict)
        if (!entry.second.FH_IsEnough)
            text += QStringLiteral("\r\n") + StockShortageLine(entry.second);
    if (!text.isEmpty())
        return text;
    // No line short, yet the check failed: it could not be made at all, and
    // every line carries the reason.
    const QString reason = dict.isEmpty() ? QString() : dict.begin()->second.FH_CuoWuXinXi;
    return reason.isEmpty() ? _ucsvT_CaoZuo_ShiBai : _ucsvT_CaoZuo_ShiBai + QStringLiteral("\r\n") + reason;
}

// ---------------------------------------------------------------------------
// Stock-in, corrections, selling-price adjustment

bool StockData::WuPinRuKu_DengJi(TmyUserSecurityData *usd, qint64 djh, qint64 gonghuoshangsn,
                                 const QString &rukuleixing, const QDateTime &rukushijian,
                                 const QVector<_PinMuRuKuMingXiRec> &shujubiao)
{
    // Records the document, one new batch per line, the higher item stock and any price change in
    // one transaction. The whole input is checked before the first insert, so a bad line is
    // refused before anything is written.
    return m_kit.RunWriteOperation({"WuPinRuKu_DengJi", {{"RUKUDANJUHAO", djh}}}, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kStockRefused_NoOperator);
        if (shujubiao.isEmpty())
            throw ERefusal(kStockRefused_NoLines);
        if (!rukushijian.isValid())
            throw ERefusal(kStockRefused_StockInTime);
        for (const _PinMuRuKuMingXiRec &line : shujubiao) {
            // A new batch holds all it received: anything else would set the
            // item's stock apart from its batches from the start.
            if (line.RUKUSHULIANG <= 0 || line.SHENGYUSHULIANG != line.RUKUSHULIANG)
                throw ERefusal(kStockRefused_StockInQuantity);
            if (line.JJ_now.isNegative() || line.SJ_now.isNegative())
                throw ERefusal(kStockRefused_NegativePrice);
        }
        tx.Execute(kInsertStockInHeader,
                   {{QStringLiteral("RUKUDANJUHAO"), djh},
                    {QStringLiteral("CAOZUOYUANSN"), usd->UserSN},
                    {QStringLiteral("RUKUSHIJIAN"), rukushijian},
                    {QStringLiteral("GONGHUOSHANGSN"), gonghuoshangsn},
                    {QStringLiteral("RUKUDANLEIXING"), Bind::Text(rukuleixing)}},
                   TRowGuard::AtLeastOne);
        // Batch and item total are raised by the same quantity in the same round, so they agree
        // when the operation ends.
        for (const _PinMuRuKuMingXiRec &line : shujubiao) {
            // Shared by the updates of the item below, each of which puts its own value in front
            // of it.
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
                        {QStringLiteral("JJ"), Bind::Amount(line.JJ_now)},
                        {QStringLiteral("SJ"), Bind::Amount(line.SJ_now)},
                        {QStringLiteral("CHANPINPIHAO"), Bind::Text(line.CHANPINPIHAO)},
                        {QStringLiteral("SHENGCHANRIQI"), dateOrNull(line.SHENGCHANRIQI)},
                        {QStringLiteral("YOUXIAORIQI"), dateOrNull(line.YOUXIAORIQI)},
                        {QStringLiteral("YAOPINDIANZIJIANGUANMA"), line.YAOPINDIANZIJIANGUANMA}},
                       TRowGuard::AtLeastOne);
            // Stock of an item that is not in the catalogue is refused.
            if (tx.Execute(kReceiveIntoItem, TBinds{{QStringLiteral("KCSL"), line.RUKUSHULIANG}} + item) != 1)
                throw ERefusal(kStockRefused_NoItem);
            // Compared with the price the caller saw, not with the one stored now. Equal prices
            // leave the item's purchase price untouched.
            if (line.JJ_before != line.JJ_now)
                tx.Execute(kSetPurchasePrice, TBinds{{QStringLiteral("DJ_JJ"), Bind::Amount(line.JJ_now)}} + item);
            if (line.SJ_before != line.SJ_now) {
                // The new selling price goes through an adjustment document;
                // a stock-in whose price change fails is no stock-in at all,
                // and the adjustment's reason is the stock-in's.
                _PinMuShouJiaTiaoZhengRec adjustment;
                // The adjustment needs a line id and a document number of its own, from the same
                // sequences that stock-out lines and documents use.
                adjustment.MINGXIJILUSN = m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
                adjustment.MLSN = line.MLSN;
                adjustment.MC = line.MC;
                adjustment.GG = line.GG;
                adjustment.DW = line.DW;
                // With a price of 10 before and 12 now, the adjustment line records DJ1 = 10 and
                // DJ2 = 12, and the item's price becomes 12.
                adjustment.DJ1 = line.SJ_before;
                adjustment.DJ2 = line.SJ_now;
                adjustment.BZXX = _ucsvWuPinRuKuDengJi_TiaoJiaDanBeiZhu;
                const qint64 document = m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
                // This starts a second write operation while the stock-in is still running. It
                // reports failure by its answer, so the answer has to be turned into an exception
                // here, or the stock-in would go on without the new price.
                if (!WuPinShouJiaTiaoZheng_DengJi(usd, document, _ucsvWuPinRuKuDengJi_TiaoJiaDanBeiZhu, {adjustment}))
                    throw EGuardFailed();
            }
        }
    });
}

// Stores an adjustment document and applies its prices to the items in one transaction. It is
// called on its own and also from inside a stock-in, where a false answer ends the stock-in too.
bool StockData::WuPinShouJiaTiaoZheng_DengJi(TmyUserSecurityData *usd, qint64 djh, const QString &beizhuxinxi,
                                             const QVector<_PinMuShouJiaTiaoZhengRec> &shujubiao)
{
    const TOperation operation{"WuPinShouJiaTiaoZheng_DengJi", {{"TIAOJIADANJUHAO", djh}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kStockRefused_NoOperator);
        if (shujubiao.isEmpty())
            throw ERefusal(kStockRefused_NoLines);
        // Only the new price is checked, since the old one is merely recorded. A new price of 0 is
        // allowed.
        for (const _PinMuShouJiaTiaoZhengRec &line : shujubiao)
            if (line.DJ2.isNegative())
                throw ERefusal(kStockRefused_NegativePrice);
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
                        {QStringLiteral("DJ1"), Bind::Amount(line.DJ1)},
                        {QStringLiteral("DJ2"), Bind::Amount(line.DJ2)},
                        {QStringLiteral("BZXX"), Bind::Text(line.BZXX)}},
                       TRowGuard::AtLeastOne);
            // The line has already been inserted when a missing item is noticed; the refusal fails
            // the whole document, not just this line.
            if (tx.Execute(kSetSellingPrice,
                           {{QStringLiteral("DJ_SJ"), Bind::Amount(line.DJ2)}, {QStringLiteral("MLSN"), line.MLSN}})
                != 1)
                throw ERefusal(kStockRefused_NoItem);
        }
    });
}

// Either deletes one batch of a stock-in document or changes the values that were given; an empty
// optional means "leave as it is". With bDeleted set, the other values are ignored. Quantity
// changes carry over to the item's stock, and in both cases the document's header is stamped.
bool StockData::WuPinRuKu_JiuZhengRuKuMingXiJiLu(TmyUserSecurityData *, qint64 rukudanjuhao, qint64 mingxijilusn,
                                                 bool bDeleted, const std::optional<int> &n_sl,
                                                 const std::optional<Money> &n_jj, const std::optional<QString> &n_ph,
                                                 const std::optional<QDate> &n_scrq, const std::optional<QDate> &n_yxrq,
                                                 const std::optional<QDateTime> &n_rkrq)
{
    const TBinds document{{QStringLiteral("RUKUDANJUHAO"), rukudanjuhao}};
    // The binds for the condition that names batch and document together; statements that only
    // concern the header use document alone.
    const TBinds batchOfDocument = TBinds{{QStringLiteral("MINGXIJILUSN"), mingxijilusn}} + document;
    const TOperation operation{"WuPinRuKu_JiuZhengRuKuMingXiJiLu",
                               {{"RUKUDANJUHAO", rukudanjuhao}, {"MINGXIJILUSN", mingxijilusn}}};
    // The batch as it is now: received, remaining, item. Exactly one batch
    // of that document, or the correction is refused.
    struct BatchNow {
        int received = 0;
        int remaining = 0;
        qint64 mlsn = -1;
    };
    // Runs inside the caller's transaction and throws on no row as well as on a second one, so
    // code after it can rely on having the one batch that is meant.
    auto readBatch = [&](WriteTransaction &tx) {
        QSqlQuery q = tx.Query(kReadBatchQuantities, batchOfDocument);
        TRowReader row(q);
        if (!row.Next())
            throw ERefusal(kStockRefused_NoBatch);
        const BatchNow now{row.Int("RUKUSHULIANG"), row.Int("SHENGYUSHULIANG"), row.Int64("MLSN")};
        if (row.Next())
            throw ERefusal(kStockRefused_NoBatch);
        return now;
    };

    if (bDeleted) {
        // Only a batch nothing was ever drawn from may go.
        return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
            // The lines are counted even though received = remaining should say the same, so a
            // batch that still has stock-out lines pointing at it cannot go.
            if (CountRows(tx, kCountLinesOfBatch, {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}}) > 0)
                throw ERefusal(kStockRefused_BatchDrawn);
            // Read before the deletion, because the received quantity and the item are needed
            // afterwards. It also proves that the batch belongs to this document, which the delete
            // statement itself does not ask.
            const BatchNow batch = readBatch(tx);
            tx.Execute(kDeleteUntouchedBatch, {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}}, TRowGuard::ExactlyOne);
            // The delete only succeeds while received equals remaining, so the received quantity
            // is exactly what the item loses.
            tx.Execute(kChangeItemStock, {{QStringLiteral("DELTA"), -batch.received}, {QStringLiteral("MLSN"), batch.mlsn}});
            tx.Execute(kStampStockIn, document);
            // Removes the header only if this was its last batch; otherwise the header stays with
            // the new stamp. No row is expected when other batches remain, so the count is not
            // tested.
            tx.Execute(kDeleteEmptyStockIn, document);
        });
    }

    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // Input that is wrong whatever the batch holds is refused before anything is read or
        // changed.
        if (n_sl && *n_sl <= 0)
            throw ERefusal(kStockRefused_BelowDrawn);
        if (n_jj && n_jj->isNegative())
            throw ERefusal(kStockRefused_NegativePrice);
        if (n_rkrq && !n_rkrq->isValid())
            throw ERefusal(kStockRefused_StockInTime);
        if (n_sl) {
            // Example: received 100, remaining 60, so 40 were drawn. A new quantity of 50 gives a
            // remainder of 10 and changes the item by -50, the same as the batch's 60 to 10. A new
            // quantity of 30 is refused because 40 are already out.
            const BatchNow batch = readBatch(tx);
            const int drawn = batch.received - batch.remaining;
            // Nothing to change, or less than has already left the batch.
            if (*n_sl == batch.received)
                throw ERefusal(kStockRefused_QuantityUnchanged);
            if (*n_sl < drawn)
                throw ERefusal(kStockRefused_BelowDrawn);
            // What was drawn stays fixed and only the remainder absorbs the change. The update
            // matches only while the batch still holds the remainder just read; otherwise the row
            // guard fails the correction.
            tx.Execute(kChangeReceivedQuantity,
                       {{QStringLiteral("NEWQUANTITY"), *n_sl},
                        {QStringLiteral("NEWREMAINDER"), *n_sl - drawn},
                        {QStringLiteral("MINGXIJILUSN"), mingxijilusn},
                        {QStringLiteral("SHENGYUSHULIANG"), batch.remaining}},
                       TRowGuard::ExactlyOne);
            // The difference of the received quantities equals the difference of the remainders,
            // because the drawn part is the same before and after.
            tx.Execute(kChangeItemStock,
                       {{QStringLiteral("DELTA"), *n_sl - batch.received}, {QStringLiteral("MLSN"), batch.mlsn}});
        }
        // The stock-in time belongs to the header, so changing it through one batch changes it for
        // the whole document.
        if (n_rkrq)
            tx.Execute(kSetStockInTime, TBinds{{QStringLiteral("RUKUSHIJIAN"), *n_rkrq}} + document,
                       TRowGuard::ExactlyOne);
        TUpdateBuilder columns(QStringLiteral("G_KC_R2"), false);
        // Setting DW to itself changes nothing but gives the update a column even when only
        // quantity or time is corrected. The statement then always runs, and its row count proves
        // that the batch belongs to the document.
        columns.Computed(QStringLiteral("DW"), QStringLiteral("DW"));
        columns.Value(QStringLiteral("JJ"), n_jj ? std::optional<QVariant>(Bind::Amount(*n_jj)) : std::nullopt);
        columns.Text(QStringLiteral("CHANPINPIHAO"), n_ph);
        columns.Value(QStringLiteral("SHENGCHANRIQI"), n_scrq);
        columns.Value(QStringLiteral("YOUXIAORIQI"), n_yxrq);
        // A batch that is not one of this document's changes nothing and is
        // no success.
        if (tx.Execute(columns.Sql(kBatchOfDocument), columns.Binds(batchOfDocument)) != 1)
            throw ERefusal(kStockRefused_NoBatch);
        // Stamped last, and the header must exist.
        tx.Execute(kStampStockIn, document, TRowGuard::ExactlyOne);
    });
}

// ---------------------------------------------------------------------------
// Drug maintenance register and stock clearing

bool StockData::YaoPinYangHu_DengJi(TmyUserSecurityData *usd, qint64 djh,
                                    const QVector<_YaoPinYangHuMingXiRec> &shujubiao)
{
    // Stores a maintenance document with its lines. It is a record only: neither batches nor item
    // stock are changed.
    return m_kit.RunWriteOperation({"YaoPinYangHu_DengJi", {{"YANGHUDANJUHAO", djh}}}, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kStockRefused_NoOperator);
        if (shujubiao.isEmpty())
            throw ERefusal(kStockRefused_NoLines);
        tx.Execute(kInsertMaintenanceHeader,
                   {{QStringLiteral("YANGHUDANJUHAO"), djh}, {QStringLiteral("CAOZUOYUANSN"), usd->UserSN}},
                   TRowGuard::AtLeastOne);
        // The line numbers are the caller's. A failed insert ends the operation, so a document is
        // not left with only part of its lines.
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

bool StockData::YaoPinYangHu_ShanChuMingXi(TmyUserSecurityData *, qint64 djh, qint64 mingxijiluhao)
{
    // The line is removed only as a line of that document, and the document
    // goes only when none of its own lines is left.
    const TOperation operation{"YaoPinYangHu_ShanChuMingXi", {{"YANGHUDANJUHAO", djh}, {"MINGXIJILUHAO", mingxijiluhao}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        const TBinds document{{QStringLiteral("YANGHUDANJUHAO"), djh}};
        // This test comes first, so a wrong document or line number is refused before the header
        // is looked at.
        if (tx.Execute(kDeleteMaintenanceLine, document + TBinds{{QStringLiteral("MINGXIJILUHAO"), mingxijiluhao}}) != 1)
            throw ERefusal(kStockRefused_NoMaintenanceLine);
        // Changing no row is the normal case while other lines remain, so the count is not tested.
        tx.Execute(kDeleteEmptyMaintenance, document);
    });
}

// Deletes the stock documents and sets the item totals to 0 in one transaction, so batches and
// totals cannot disagree if it fails halfway. A missing user is refused like one without the
// right.
bool StockData::YaoCaiKuCun_QingKong(TmyUserSecurityData *usd)
{
    return m_kit.RunWriteOperation({"YaoCaiKuCun_QingKong", {}}, [&](WriteTransaction &tx) {
        // It wipes the whole stock history: the session must hold the right
        // itself, whichever window or bridge asks.
        if (!usd || !usd->HasRight(_TQuanXian_Rec::YeWuGuiZe_QingKongKuCun))
            throw ERefusal(kStockRefused_NoClearingRight);
        // The table names come from the fixed list above, which is why they can be joined to the
        // statement as text.
        for (const QString &table : stockTablesInClearingOrder())
            tx.Execute(QStringLiteral("DELETE FROM ") + table);
        // Has to go with the deletions: the totals are kept in their own column and do not follow
        // the batches by themselves.
        tx.Execute(kClearItemStock);
    });
}

// ---------------------------------------------------------------------------
// The stock documents as printed

std::optional<TPrintStockIn> StockData::ReadPrintStockIn(qint64 rukudanjuhao)
{
    // The named object lives until the method returns, so it spans the header, total and line
    // queries. As an unnamed temporary it would be gone before the first of them.
    ReadTransaction read(m_dm);
    const TBinds key{{QStringLiteral("RUKUDANJUHAO"), rukudanjuhao}};
    const auto header =
        readHeader<TPrintStockInHeader>(m_kit, kPrintStockInHeader, key, [](TRowReader &row, TPrintStockInHeader &h) {
            h.RUKUDANJUHAO = row.Int64("RUKUDANJUHAO");
            h.CAOZUOYUANSN = row.Int64("CAOZUOYUANSN");
            h.RUKUSHIJIAN = row.DateTime("RUKUSHIJIAN");
            h.GONGHUOSHANGSN = row.Int64("GONGHUOSHANGSN");
            h.RUKUDANLEIXING = row.Text("RUKUDANLEIXING");
            h.DENGJISHIJIAN = row.DateTime("DENGJISHIJIAN");
            h.CAOZUOYUANXINGMING = row.Text("CAOZUOYUANXINGMING");
            h.GONGHUOSHANGMINGCHENG = row.Text("GONGHUOSHANGMINGCHENG");
        });
    // An unknown document ends here; total and lines are not queried.
    if (!header)
        return std::nullopt;
    TPrintStockIn doc;
    doc.Header = *header;
    // Summed by the database over the stored lines, not added up from the list read below.
    doc.Total = documentTotal(m_kit, kPrintStockInTotal, key);
    doc.Lines = readLines<TPrintStockInLine>(m_kit, kPrintStockInLines, key, [](TRowReader &row, TPrintStockInLine &l) {
        l.MINGXIJILUSN = row.Int64("MINGXIJILUSN");
        // Read as 64 bits for printing, although the stock operations handle quantities as int.
        l.RUKUSHULIANG = row.Int64("RUKUSHULIANG");
        l.JJ = row.Money("JJ");
        l.SJ = row.Money("SJ");
        l.CHANPINPIHAO = row.Text("CHANPINPIHAO");
        l.SHENGCHANRIQI = row.Date("SHENGCHANRIQI");
        l.YOUXIAORIQI = row.Date("YOUXIAORIQI");
    });
    return doc;
}

std::optional<TPrintStockOut> StockData::ReadPrintStockOut(qint64 chukudanjuhao)
{
    // Covers the three queries below until the method returns, as in ReadPrintStockIn.
    ReadTransaction read(m_dm);
    const TBinds key{{QStringLiteral("CHUKUDANJUHAO"), chukudanjuhao}};
    const auto header =
        readHeader<TPrintStockOutHeader>(m_kit, kPrintStockOutHeader, key, [](TRowReader &row, TPrintStockOutHeader &h) {
            h.CAOZUOYUANXINGMING = row.Text("CAOZUOYUANXINGMING");
            h.CHUKUDANJUHAO = row.Int64("CHUKUDANJUHAO");
            h.CAOZUOYUANSN = row.Int64("CAOZUOYUANSN");
            h.HUAJIASHIJIAN = row.DateTime("HUAJIASHIJIAN");
            h.CHUKUDANLEIXING = row.Text("CHUKUDANLEIXING");
            h.BINGRENSN = row.Int64("BINGRENSN");
            h.XM = row.Text("XM");
            h.XB = row.Text("XB");
        });
    if (!header)
        return std::nullopt;
    TPrintStockOut doc;
    doc.Header = *header;
    // Uses selling prices, while the stock-in document is totalled with purchase prices.
    doc.Total = documentTotal(m_kit, kPrintStockOutTotal, key);
    doc.Lines = readLines<TPrintStockOutLine>(m_kit, kPrintStockOutLines, key, [](TRowReader &row, TPrintStockOutLine &l) {
        l.MINGXIJILUSN = row.Int64("MINGXIJILUSN");
        l.PZWH = row.Text("PZWH");
        l.SL = row.Int64("SL");
        l.SJ = row.Money("SJ");
        l.JJ = row.Money("JJ");
        l.YPSFJY = row.Bool("YPSFJY");
        l.YBLB = row.Text("YBLB");
        l.GUOJIA_FUMA = row.Text("GUOJIA_FUMA");
        l.SHENGJI_FUMA = row.Text("SHENGJI_FUMA");
        l.SHIZHOU_FUMA = row.Text("SHIZHOU_FUMA");
        // Lot and dates come from the batch this line drew from, so an item drawn from two batches
        // prints as two lines, each with its own lot.
        l.CHANPINPIHAO = row.Text("CHANPINPIHAO");
        l.SHENGCHANRIQI = row.Date("SHENGCHANRIQI");
        l.YOUXIAORIQI = row.Date("YOUXIAORIQI");
    });
    return doc;
}

QVector<TPrintPriceAdjustmentLine> StockData::ReadPrintPriceAdjustment(qint64 tiaojiadanjuhao)
{
    // There is no separate header: number, operator, time and remark are repeated in each line. A
    // document without lines and one that does not exist both give an empty list, so the caller
    // cannot tell them apart.
    return readLines<TPrintPriceAdjustmentLine>(
        m_kit, kPrintPriceAdjustment, {{QStringLiteral("TIAOJIADANJUHAO"), tiaojiadanjuhao}},
        [](TRowReader &row, TPrintPriceAdjustmentLine &l) {
            l.TIAOJIADANJUHAO = row.Int64("TIAOJIADANJUHAO");
            l.CAOZUOYUANSN = row.Int64("CAOZUOYUANSN");
            l.TIAOJIASHIJIAN = row.DateTime("TIAOJIASHIJIAN");
            l.DANJUBEIZHU = row.Text("DANJUBEIZHU");
            l.MINGXIJILUSN = row.Int64("MINGXIJILUSN");
            l.DJ1 = row.Money("DJ1");
            l.DJ2 = row.Money("DJ2");
            l.XIANGMUBEIZHU = row.Text("XIANGMUBEIZHU");
            l.USERNAME = row.Text("USERNAME");
        });
}

std::optional<TPrintMaintenance> StockData::ReadPrintMaintenance(qint64 yanghudanjuhao)
{
    ReadTransaction read(m_dm);
    const TBinds key{{QStringLiteral("YANGHUDANJUHAO"), yanghudanjuhao}};
    const auto header = readHeader<TPrintMaintenanceHeader>(
        m_kit, kPrintMaintenanceHeader, key, [](TRowReader &row, TPrintMaintenanceHeader &h) {
            h.YANGHUDANJUHAO = row.Int64("YANGHUDANJUHAO");
            h.CAOZUOYUANSN = row.Int64("CAOZUOYUANSN");
            h.YANGHUSHIJIAN = row.DateTime("YANGHUSHIJIAN");
            h.CAOZUOYUANMINGCHENG = row.Text("CAOZUOYUANMINGCHENG");
        });
    // A header without lines is still returned, with an empty list; only a missing header means
    // "not on file".
    if (!header)
        return std::nullopt;
    TPrintMaintenance doc;
    doc.Header = *header;
    doc.Lines = readLines<TPrintMaintenanceLine>(
        m_kit, kPrintMaintenanceLines, key, [](TRowReader &row, TPrintMaintenanceLine &l) {
            l.MINGXIJILUHAO = row.Int64("MINGXIJILUHAO");
            l.CUNFANGWEIZHI = row.Text("CUNFANGWEIZHI");
            l.WAIGUAN = row.Text("WAIGUAN");
            l.BAOZHUANG = row.Text("BAOZHUANG");
            l.CHUCUNQINGKUANG = row.Text("CHUCUNQINGKUANG");
            l.YANGHUJIELUN = row.Text("YANGHUJIELUN");
            // Temperature-like readings may be left out by the user, so the print frame must be
            // ready for no value here and in the next field.
            l.WENDU = measured(row, "WENDU");
            l.SHIDU = measured(row, "SHIDU");
        });
    return doc;
}

QVector<TPrintStocktakingLine> StockData::ReadPrintStocktaking(qint64 pandiandanjuhao)
{
    // As with the price adjustment, the document's own data is repeated in each line, and an empty
    // list stands for an unknown document.
    return readLines<TPrintStocktakingLine>(
        m_kit, kPrintStocktaking, {{QStringLiteral("PANDIANDANJUHAO"), pandiandanjuhao}},
        [](TRowReader &row, TPrintStocktakingLine &l) {
            l.PANDIANSHIJIAN = row.DateTime("PANDIANSHIJIAN");
            l.DANJUBEIZHUXINXI = row.Text("DANJUBEIZHUXINXI");
            l.PANDIANDANJUHAO = row.Int64("PANDIANDANJUHAO");
            l.MINGXIJILUSN = row.Int64("MINGXIJILUSN");
            l.DJ_JJ = row.Money("DJ_JJ");
            l.DJ_SJ = row.Money("DJ_SJ");
            l.YBLB = row.Text("YBLB");
            l.YPSFJY = row.Bool("YPSFJY");
            l.SL_ZHANGMIAN = row.Int64("SL_ZHANGMIAN");
            l.SL_SHIJI = row.Int64("SL_SHIJI");
            // Counted minus booked, so a loss is negative. With 50 booked and 47 counted it is -3,
            // and at a purchase price of 2.50 the amount in the next field is -7.50. The database
            // computes both, so nothing is rounded again here.
            l.YINGKUISHULIANG = row.Int64("YINGKUISHULIANG");
            l.JINJIA_YINGKUIJINE = row.Money("JINJIA_YINGKUIJINE");
            l.SHOUJIA_YINGKUIJINE = row.Money("SHOUJIA_YINGKUIJINE");
            l.YINGKUILEIXING = row.Text("YINGKUILEIXING");
            l.YINGKUI_GUANLIANDANJUHAO = row.Int64("YINGKUI_GUANLIANDANJUHAO");
            l.BEIZHUXINXI = row.Text("BEIZHUXINXI");
            l.YINGKUIYUANYIN = row.Text("YINGKUIYUANYIN");
            l.USERNAME = row.Text("USERNAME");
        });
}

// ---------------------------------------------------------------------------
// The facade's stock operations

bool TMyDataModule::WuPinChuKu_DengJi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict, bool bzhidingrukuminxi,
                                      const QString &chukudanleixing, bool bCheckEnoughOnly, bool bUseExpiredFirst,
                                      const std::optional<qint64> &bingrensn, const std::optional<QString> &xm,
                                      const std::optional<QString> &xb, const std::optional<qint64> &peisongyuansn,
                                      const std::optional<QDateTime> &peisongshijian, bool bAllInOne)
{
    // Each forwarding method builds a StockData for the one call. It holds only references, so
    // this is cheap, and nothing is carried over from one call to the next.
    return StockData(*this).WuPinChuKu_DengJi(usd, dict, bzhidingrukuminxi, chukudanleixing, bCheckEnoughOnly,
                                              bUseExpiredFirst, bingrensn, xm, xb, peisongyuansn, peisongshijian,
                                              bAllInOne);
}

bool TMyDataModule::WuPinChuKu_CheXiao(TmyUserSecurityData *usd, qint64 chukudanjuhao)
{
    return StockData(*this).WuPinChuKu_CheXiao(usd, chukudanjuhao);
}

QString TMyDataModule::WuPinChuKu_KuCunBuZuJianShi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict)
{
    // dict is handed on by reference, so the caller's dictionary is the one the check rewrites.
    return StockData(*this).WuPinChuKu_KuCunBuZuJianShi(usd, dict);
}

bool TMyDataModule::WuPinRuKu_DengJi(TmyUserSecurityData *usd, qint64 djh, qint64 gonghuoshangsn,
                                     const QString &rukuleixing, const QDateTime &rukushijian,
                                     const QVector<_PinMuRuKuMingXiRec> &shujubiao)
{
    return StockData(*this).WuPinRuKu_DengJi(usd, djh, gonghuoshangsn, rukuleixing, rukushijian, shujubiao);
}

bool TMyDataModule::WuPinShouJiaTiaoZheng_DengJi(TmyUserSecurityData *usd, qint64 djh, const QString &beizhuxinxi,
                                                 const QVector<_PinMuShouJiaTiaoZhengRec> &shujubiao)
{
    return StockData(*this).WuPinShouJiaTiaoZheng_DengJi(usd, djh, beizhuxinxi, shujubiao);
}

bool TMyDataModule::WuPinRuKu_JiuZhengRuKuMingXiJiLu(TmyUserSecurityData *usd, qint64 rukudanjuhao,
                                                     qint64 mingxijilusn, bool bDeleted,
                                                     const std::optional<int> &n_sl, const std::optional<Money> &n_jj,
                                                     const std::optional<QString> &n_ph,
                                                     const std::optional<QDate> &n_scrq,
                                                     const std::optional<QDate> &n_yxrq,
                                                     const std::optional<QDateTime> &n_rkrq)
{
    // The optional values pass through as they are; whether one is set decides what gets
    // corrected, so they must not be filled with defaults here.
    return StockData(*this).WuPinRuKu_JiuZhengRuKuMingXiJiLu(usd, rukudanjuhao, mingxijilusn, bDeleted, n_sl, n_jj,
                                                             n_ph, n_scrq, n_yxrq, n_rkrq);
}

bool TMyDataModule::YaoPinYangHu_DengJi(TmyUserSecurityData *usd, qint64 djh,
                                        const QVector<_YaoPinYangHuMingXiRec> &shujubiao)
{
    return StockData(*this).YaoPinYangHu_DengJi(usd, djh, shujubiao);
}

bool TMyDataModule::YaoPinYangHu_ShanChuMingXi(TmyUserSecurityData *usd, qint64 djh, qint64 mingxijiluhao)
{
    return StockData(*this).YaoPinYangHu_ShanChuMingXi(usd, djh, mingxijiluhao);
}

bool TMyDataModule::YaoCaiKuCun_QingKong(TmyUserSecurityData *usd)
{
    return StockData(*this).YaoCaiKuCun_QingKong(usd);
}

std::optional<TPrintStockIn> TMyDataModule::ReadPrintStockIn(qint64 rukudanjuhao)
{
    return StockData(*this).ReadPrintStockIn(rukudanjuhao);
}

std::optional<TPrintStockOut> TMyDataModule::ReadPrintStockOut(qint64 chukudanjuhao)
{
    return StockData(*this).ReadPrintStockOut(chukudanjuhao);
}

QVector<TPrintPriceAdjustmentLine> TMyDataModule::ReadPrintPriceAdjustment(qint64 tiaojiadanjuhao)
{
    return StockData(*this).ReadPrintPriceAdjustment(tiaojiadanjuhao);
}

std::optional<TPrintMaintenance> TMyDataModule::ReadPrintMaintenance(qint64 yanghudanjuhao)
{
    return StockData(*this).ReadPrintMaintenance(yanghudanjuhao);
}

QVector<TPrintStocktakingLine> TMyDataModule::ReadPrintStocktaking(qint64 pandiandanjuhao)
{
    return StockData(*this).ReadPrintStocktaking(pandiandanjuhao);
}
