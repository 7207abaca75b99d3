#include "StockGenerator.h"

#include "UPardexaError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Expiry dates run from two months ago to about two and a half years ahead of
// the day the benchmark runs, as in a clinic's store: fixed dates would let
// the calendar expire the whole store as the months pass.
// Runs inside the database: a quarter of a million single inserts from the
// program would time the driver, not the stock. The text goes to the engine
// as it is (no placeholders: the colons are the block's own variables).
const QString kFillBlock = QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
  DECLARE J INTEGER;
  DECLARE B INTEGER = 0;
  DECLARE Q INTEGER;
  DECLARE TOTAL INTEGER;
  DECLARE ITEM INTEGER;
  DECLARE DOC INTEGER;
  DECLARE CLS VARCHAR(50);
BEGIN
  DOC = NEXT VALUE FOR SEQ_KB01;
  INSERT INTO G_KC_R1 (RUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, RUKUSHIJIAN, GONGHUOSHANGSN,
    RUKUDANLEIXING, DENGJISHIJIAN)
  VALUES (:DOC, FUN_GENUUID_D(), LOCALTIMESTAMP, 1, LOCALTIMESTAMP, 7, '普通进货入库', LOCALTIMESTAMP);
  WHILE (I < %1) DO
  BEGIN
    I = I + 1;
    ITEM = NEXT VALUE FOR SEQ_G_3MMXSN;
    CLS = CASE MOD(I, 4) WHEN 0 THEN '西药' WHEN 1 THEN '草药' WHEN 2 THEN '成药' ELSE '卫材' END;
    INSERT INTO G_3MMX (MLSN, LB_3MDLB, LBSN, MC, DW, GG, DJ_JJ, DJ_SJ, YBLB, JSM, R_GUID, ISLOCKED, YPSFCFY,
      YPSFJY, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI, KCSL)
    VALUES (:ITEM, :CLS, -1, '品目' || :I, '盒', '规格' || MOD(:I, 7), 1.5 + MOD(:I, 100), 2.5 + MOD(:I, 100),
      '甲类', 'PM' || :I, FUN_GENUUID_D(), FALSE, FALSE, MOD(:I, 3) = 0, LOCALTIMESTAMP, FALSE, 0);
    J = 0;
    TOTAL = 0;
    WHILE (J < %2) DO
    BEGIN
      J = J + 1;
      B = B + 1;
      Q = 1 + MOD(B * 7919, 40);
      INSERT INTO G_KC_R2 (MINGXIJILUSN, RUKUDANJUHAO, MLSN, MC, GG, DW, RUKUSHULIANG, SHENGYUSHULIANG, JJ, SJ,
        CHANPINPIHAO, SHENGCHANRIQI, YOUXIAORIQI)
      VALUES (NEXT VALUE FOR SEQ_KB02, :DOC, :ITEM, '品目' || :I, '规格' || MOD(:I, 7), '盒', :Q, :Q,
        1.5 + MOD(:I, 100), 2.5 + MOD(:I, 100), 'P' || :B, DATE '2024-01-01',
        DATEADD(MOD(:B * 31, 900) - 60 DAY TO CURRENT_DATE));
      TOTAL = TOTAL + Q;
    END
    UPDATE G_3MMX SET KCSL = :TOTAL WHERE MLSN = :ITEM;
  END
END
)");

} // namespace

QVector<qint64> GenerateStock(TMyDataModule &dm, int items, int batchesPerItem)
{
    const qint64 before = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
    QSqlDatabase db = ConnectionDatabase(dm.FDConnection_MainFireBird);
    db.transaction();
    QSqlQuery fill(db);
    if (!fill.exec(kFillBlock.arg(items).arg(batchesPerItem))) {
        const QString error = fill.lastError().text();
        db.rollback();
        throw EPardexaError(QStringLiteral("the stock generator failed: ") + error);
    }
    db.commit();
    QVector<qint64> ids;
    for (qint64 id = before + 1; id <= before + items; ++id)
        ids << id;
    return ids;
}
