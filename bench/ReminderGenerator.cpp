/*
 * Adds charge documents, registration slips, follow-ups, special prices and thresholds in one
 * transaction, which a failure rolls back before the exception reaches the caller. The bulk rows
 * come from a single server-side block whose amounts, dates and patients follow from the loop
 * counter through MOD. The catalogue items are then handled one by one from the program, chosen by
 * their position in the list and not by their id.
 */
#include "ReminderGenerator.h"

#include "UPardexaError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Runs inside the database, as the stock generator does; the colons are the
// block's own variables, not placeholders.
const QString kFillBlock = QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
  DECLARE DUE NUMERIC(18,4);
  DECLARE PAID NUMERIC(18,4);
BEGIN
  WHILE (I < %1) DO
  BEGIN
    I = I + 1;
    DUE = 12.5 + MOD(I * 37, 400);
    PAID = CASE WHEN MOD(I, 25) = 0 THEN DUE - 1 - MOD(I, 30) ELSE DUE END;
    INSERT INTO G_AE23_A1 (SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, SHOUFEIYUANSN, SHOUFEISHIJIAN, R_GUID,
      R_LASTMODIFYTIME, BINGRENSN, XM, XB, FUKUAN_A2, XJ_A2K1, XJ_A2K2, XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4)
    VALUES (NEXT VALUE FOR SEQ_KB01, NEXT VALUE FOR SEQ_KB01, 1,
      DATEADD(-MOD(:I * 131, 1000 * 1440) MINUTE TO LOCALTIMESTAMP), FUN_GENUUID_D(), LOCALTIMESTAMP,
      %2 + MOD(:I * 7919, %3), '病人', '男', '现金', :DUE, :DUE, :PAID, :PAID, 0);
  END
  I = 0;
  WHILE (I < 3000) DO
  BEGIN
    I = I + 1;
    INSERT INTO G_GUAHAO_A1 (DANJUHAO, CAOZUOYUANSN, CAOZUOSHIJIAN, SHOUFEIBIAOZHI, YUYUESHIJIAN, YUYUEYISHENGSN,
      YUYUEKESHISN, BINGRENSN, R_GUID, R_LASTMODIFYTIME, JIUZHENYOUXIANJIBIE, JIUZHENSHUNXUHAO, YINGSHOUJINE)
    VALUES (NEXT VALUE FOR SEQ_G_GUAHAO_A1_DANJUHAO, 1, LOCALTIMESTAMP, TRUE,
      DATEADD(MOD(:I, 61) - 30 DAY TO CAST(LOCALTIMESTAMP AS DATE)), 1, 1, %2 + MOD(:I * 7919, %3), FUN_GENUUID_D(),
      LOCALTIMESTAMP, 'A', :I, 8);
  END
  I = 0;
  WHILE (I < 20000) DO
  BEGIN
    I = I + 1;
    INSERT INTO G_SF_A1 (SUIFANGJILUHAO, BINGRENSN, R_GUID, R_LASTMODIFYTIME, ZHIZUOSHIJIAN, YUYUERIQI,
      SUIFANGFANGSHI_K1, SIUFANGYUANYIN, USERSN_K1)
    VALUES (NEXT VALUE FOR SEQ_KB02, %2 + MOD(:I * 104729, %3), FUN_GENUUID_D(), LOCALTIMESTAMP, LOCALTIMESTAMP,
      DATEADD(MOD(:I * 7, 731) - 365 DAY TO CAST(LOCALTIMESTAMP AS DATE)), '电话', '复查', 1);
  END
END
)");

// These colons, unlike the block's, are Qt placeholders. FROM and UNTIL are day offsets from the
// server's current time, negative for the past.
const QString kSpecialPrice = QStringLiteral(
    "INSERT INTO G_3MMX_A4B1 (MINGXIJILUSN, MLSN, R_GUID, R_LASTMODIFYTIME, KAISHISHIJIAN, JIEZHISHIJIAN, "
    "DENGJIRENSN, DENGJISHIJIAN, YUANJIA, TEJIA) VALUES (NEXT VALUE FOR SEQ_KB02, :MLSN, FUN_GENUUID_D(), "
    "LOCALTIMESTAMP, DATEADD(:FROM DAY TO LOCALTIMESTAMP), DATEADD(:UNTIL DAY TO LOCALTIMESTAMP), 1, LOCALTIMESTAMP, "
    "3, 2)");
const QString kThreshold = QStringLiteral("UPDATE G_3MMX SET YPSLBJ = :YPSLBJ WHERE MLSN = :MLSN");

void run(QSqlQuery &q)
{
    if (!q.exec())
        throw EPardexaError(QStringLiteral("the reminder generator failed: ") + q.lastError().text());
}

} // namespace

void GenerateReminderData(TMyDataModule &dm, int chargeDocuments, qint64 firstPatient, int patients,
                          const QVector<qint64> &items)
{
    QSqlDatabase db = ConnectionDatabase(dm.FDConnection_MainFireBird);
    db.transaction();
    try {
        QSqlQuery fill(db);
        // Patients are firstPatient + MOD(..., patients): with 1000 and 500, the first charge
        // document goes to 1000 + 7919 mod 500 = 1419. At least 1 is passed because MOD by zero
        // would fail. Document 25 is due 12.5 + 925 mod 400 = 137.5 and paid 137.5 - 1 - 25 =
        // 111.5.
        if (!fill.exec(kFillBlock.arg(chargeDocuments).arg(firstPatient).arg(qMax(1, patients))))
            throw EPardexaError(QStringLiteral("the reminder generator failed: ") + fill.lastError().text());
        QSqlQuery special(db), threshold(db);
        special.prepare(kSpecialPrice);
        threshold.prepare(kThreshold);
        for (int i = 0; i < items.size(); ++i) {
            if (i % 40 == 0) {
                // Half run now; the others have ended or not begun.
                const int phase = (i / 40) % 4;
                special.bindValue(QStringLiteral(":MLSN"), items[i]);
                // Items 0 and 40 get a price from three days ago to ten ahead, item 80 one
                // starting in five days, item 120 one that ended five days ago; item 160 begins
                // the cycle again.
                special.bindValue(QStringLiteral(":FROM"), phase == 2 ? 5 : phase == 3 ? -20 : -3);
                special.bindValue(QStringLiteral(":UNTIL"), phase == 2 ? 20 : phase == 3 ? -5 : 10);
                run(special);
            }
            if (i % 5 == 0) {
                // Here i is a multiple of 5, so thresholds run from 150 to 245 and repeat every
                // 100 items.
                threshold.bindValue(QStringLiteral(":YPSLBJ"), 150 + i % 100);
                threshold.bindValue(QStringLiteral(":MLSN"), items[i]);
                run(threshold);
            }
        }
    } catch (...) {
        // Sequence values already drawn are not given back by the rollback, so a failed run leaves
        // gaps in the numbering.
        db.rollback();
        throw;
    }
    db.commit();
}
