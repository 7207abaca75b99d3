// A charge's stock-out of 30 lines against a catalogue of 20,000 items with
// 200,000 batches: WuPinChuKu_DengJi beside the bare statements it needs,
// run by plain queries on the same embedded database in the same run.
#include "BenchDatabase.h"
#include "StockGenerator.h"
#include "UGloResourceString.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QSqlQuery>

namespace {

// Two benchmarks perform the same stock-outs, one through WuPinChuKu_DengJi and one through SQL
// written out here. Each seeds its own generator with the same number, so the n-th iteration of
// both asks for the same items and quantities. An iteration builds its request with timing paused,
// draws the stock with timing on, and pauses again while giveBack revokes the document. The
// catalogue and the database are shared, so a stock-out left standing would change what later
// iterations find. Both call catalogue() before their loop to keep the filling out of the timed
// part.
constexpr int kItems = 20000;
constexpr int kBatchesPerItem = 10;
constexpr int kLines = 30;

TMyDataModule &dm()
{
    return BenchData();
}

// The static is initialised on the first call only. The benchmark library may enter a benchmark
// function several times while it settles the iteration count, and those entries must find the
// existing stock instead of generating it again.
const QVector<qint64> &catalogue()
{
    static const QVector<qint64> ids = GenerateStock(dm(), kItems, kBatchesPerItem);
    return ids;
}

struct RequestLine {
    qint64 mlsn;
    int quantity;
};

// 30 different items, 1 to 45 units each: most lines take one or two
// batches, some three.
QVector<RequestLine> nextRequest(QRandomGenerator &random)
{
    const QVector<qint64> &ids = catalogue();
    QVector<RequestLine> lines;
    while (lines.size() < kLines) {
        const qint64 mlsn = ids.at(random.bounded(int(ids.size())));
        // A number drawn twice is dropped and the loop draws again, so the catalogue must hold at
        // least kLines different ids or the loop would not end. The quantity is 1 + (0 to 44),
        // which gives 1 to 45.
        if (std::none_of(lines.begin(), lines.end(), [&](const RequestLine &l) { return l.mlsn == mlsn; }))
            lines.append({mlsn, 1 + int(random.bounded(45))});
    }
    return lines;
}

TmyUserSecurityData &operatorSession()
{
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    return usd;
}

// Every stock-out is revoked (outside the timing), so that both benchmarks
// always meet the same full stock.
void giveBack(qint64 document)
{
    // A document of -1 stands for a failed stock-out, which has nothing to revoke. If a revocation
    // fails, the exception stops the run, because the following iterations would meet a smaller
    // stock.
    if (document > 0 && !dm().WuPinChuKu_CheXiao(&operatorSession(), document))
        throw std::runtime_error("a benchmark stock-out could not be revoked");
}

void StockOut_Operation(benchmark::State &state)
{
    catalogue();
    QRandomGenerator random(20261217);
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TWuPinChuKuDict dict;
        // The keys run from 1 to 30, one entry for each request line.
        qint64 key = 0;
        for (const RequestLine &line : nextRequest(random)) {
            _TWuPinChuKuTempRec rec;
            rec.MLSN = line.mlsn;
            rec.MC = QStringLiteral("品目");
            rec.GG = QStringLiteral("规格");
            rec.DW = QStringLiteral("盒");
            rec.SL = line.quantity;
            rec.SJ = Money::fromRaw(25000);
            rec.LB_3MDLB = _dbFieldValue_3MDLB_XiYao;
            rec.YBLB = _dbFieldValue_3DICT_Insure_A;
            dict.insert(++key, rec);
        }
        state.ResumeTiming();
        const bool ok = dm().WuPinChuKu_DengJi(&operatorSession(), dict, false,
                                               _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia, false, true, qint64(42),
                                               QStringLiteral("张三"), _dbFieldValue_SEX_Male, qint64(1),
                                               QDateTime::currentDateTime(), true);
        // A failed stock-out stays in the timing, so the figures stand for 30-line stock-outs only
        // while this counter is zero.
        failed += ok ? 0 : 1;
        benchmark::DoNotOptimize(dict.size());
        state.PauseTiming();
        // The document number is read from the first entry of the dictionary after the call. On
        // failure -1 is passed instead, and giveBack ignores it.
        giveBack(ok ? dict.begin()->second.FH_ChuKuDanJuHao : -1);
        state.ResumeTiming();
    }
    state.counters["failed"] = failed;
}
BENCHMARK(StockOut_Operation)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same work as plain statements, each prepared once per stock-out.
void StockOut_Bare(benchmark::State &state)
{
    catalogue();
    QRandomGenerator random(20261217);
    QSqlDatabase db = ConnectionDatabase(dm().FDConnection_MainFireBird);
    for (auto _ : state) {
        state.PauseTiming();
        const QVector<RequestLine> request = nextRequest(random);
        state.ResumeTiming();
        db.transaction();
        QSqlQuery documentNumber(db), lineId(db), draw(db), insert(db), lower(db), header(db);
        documentNumber.prepare(QStringLiteral("SELECT NEXT VALUE FOR SEQ_KB01 FROM RDB$DATABASE"));
        lineId.prepare(QStringLiteral("SELECT NEXT VALUE FOR SEQ_KB02 FROM RDB$DATABASE"));
        // The third value is the remainder read earlier. If the batch has changed since then, the
        // statement matches no row and leaves the batch as it is.
        draw.prepare(QStringLiteral("UPDATE G_KC_R2 SET SHENGYUSHULIANG = SHENGYUSHULIANG - ? "
                                    "WHERE MINGXIJILUSN = ? AND SHENGYUSHULIANG = ?"));
        insert.prepare(QStringLiteral("INSERT INTO G_KC_C2 (CHUKUDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, SJ, JJ, "
                                      "RUKU_MINGXIJILUSN, YPSFJY, YBLB) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        lower.prepare(QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL - ? WHERE MLSN = ?"));
        header.prepare(QStringLiteral(
            "INSERT INTO G_KC_C1 (CHUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, HUAJIASHIJIAN, "
            "CHUKUDANLEIXING, SHIFOUPEISONG, PEISONGSHIJIAN, PEISONGYUANSN, SHOUFEIDANJUHAO, BINGRENSN, XM, XB, "
            "CHUKUPICIHAO) VALUES (?, FUN_GENUUID_D(), LOCALTIMESTAMP, ?, LOCALTIMESTAMP, ?, TRUE, ?, ?, -1, ?, ?, ?, ?)"));
        // finish() releases the result so that the same prepared statement can be executed again
        // for the next number.
        auto next = [](QSqlQuery &sequence) {
            sequence.exec();
            sequence.next();
            const qint64 value = sequence.value(0).toLongLong();
            sequence.finish();
            return value;
        };
        // Both numbers come from the same sequence: run goes into CHUKUPICIHAO, and document
        // identifies the header and its lines.
        const qint64 run = next(documentNumber);
        const qint64 document = next(documentNumber);

        QStringList ids;
        for (const RequestLine &line : request)
            ids << QString::number(line.mlsn);
        QSqlQuery batches(db);
        batches.setForwardOnly(true);
        // One read fetches the batches of all 30 items. Within an item, dated batches come first
        // by date, then those without a date; ties go to the smaller remainder and then to the
        // lower id.
        batches.exec(QStringLiteral("SELECT MINGXIJILUSN, MLSN, SHENGYUSHULIANG, JJ FROM G_KC_R2 WHERE SHENGYUSHULIANG > 0 "
                                    "AND MLSN IN (%1) ORDER BY MLSN, YOUXIAORIQI NULLS LAST, SHENGYUSHULIANG, MINGXIJILUSN")
                         .arg(ids.join(QLatin1Char(','))));
        struct Batch {
            qint64 id;
            int remainder;
            double jj;
        };
        // Appending keeps the order of the read, and the draw below relies on it.
        QHash<qint64, QVector<Batch>> byItem;
        while (batches.next())
            byItem[batches.value(1).toLongLong()].append(
                {batches.value(0).toLongLong(), batches.value(2).toInt(), batches.value(3).toDouble()});
        batches.finish();

        for (const RequestLine &line : request) {
            int need = line.quantity;
            for (const Batch &b : byItem.value(line.mlsn)) {
                if (need == 0)
                    break;
                // With a need of 45 and remainders of 20 and 30, the first pass takes 20 and the
                // second takes 25, which ends the line with two detail rows.
                const int take = qMin(need, b.remainder);
                draw.addBindValue(take);
                draw.addBindValue(b.id);
                draw.addBindValue(b.remainder);
                draw.exec();
                // When no row was changed, need stays as it was and the next batch is tried for
                // the same amount.
                if (draw.numRowsAffected() != 1)
                    continue;
                need -= take;
                const QVariantList values{document, next(lineId), line.mlsn, QStringLiteral("品目"), QStringLiteral("规格"),
                                          QStringLiteral("盒"), take, 2.5, b.jj, b.id, false,
                                          _dbFieldValue_3DICT_Insure_A};
                for (const QVariant &v : values)
                    insert.addBindValue(v);
                insert.exec();
            }
            // The item's total goes down by what was really drawn, so it moves in step with its
            // batches.
            lower.addBindValue(line.quantity - need);
            lower.addBindValue(line.mlsn);
            lower.exec();
        }
        // The nine values follow the question marks of the header statement in order, with run
        // last.
        for (const QVariant &v : QVariantList{document, 1, _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia,
                                              QDateTime::currentDateTime(), 1, 42, QStringLiteral("张三"),
                                              _dbFieldValue_SEX_Male, run})
            header.addBindValue(v);
        header.exec();
        db.commit();
        state.PauseTiming();
        giveBack(document);
        state.ResumeTiming();
    }
}
BENCHMARK(StockOut_Bare)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
