/*
 * Moves orders between the sheet model and the data module. A load replaces the model's rows,
 * drawing the group numbers they need from the model's own number source. A save hands the model's
 * lines to the data module first and pushes the backlog item only once that has succeeded, since
 * the push names the order by its id. A missing operator or a refused write gives false.
 */
#include "UOrderSheetStore.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"

TNumberSource OrderSheetNumbers(TMyDataModule &dm)
{
    // The lambda holds a reference, so the data module must outlive every model using this source.
    return [&dm] { return dm.NewOrderLineId(); };
}

void LoadOrderSheet(TMyDataModule &dm, TOrderSheetModel &model, TOrderSheetSource source, qint64 id)
{
    // The rows and the numbers they need come from one state of the database.
    TReadScope read(dm);
    model.LoadRows(dm.ReadOrderSheetRows(source, id));
}

bool SaveOrderSheet(TMyDataModule &dm, TmyUserSecurityData *usd, const TOrderSheetModel &model,
                    const TOrderSheetSave &save)
{
    if (!usd)
        return false;
    QString advice = save.advice;
    while (!advice.isEmpty() && advice.back().isSpace())
        advice.chop(1);
    if (!dm.MenZhenYiZhu_ZengJiaHuoFuGai(usd, model.m_YiZhuJiLuSN, usd->UserSN, save.patient, save.time, advice,
                                         save.diagnosis.trimmed(), save.icd, save.type, save.pushToBacklog,
                                         model.LinesToSave()))
        return false;
    if (save.pushToBacklog) {
        try {
            // Saving again with the flag set finds the earlier item and adds no second one.
            if (dm.CountOrderBacklogItems(model.m_YiZhuJiLuSN) == 0)
                dm.DaiBan_TuiSong(model.m_YiZhuJiLuSN, usd->UserSN, usd->UserSN, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu,
                                  _ucsvT_Person_Name_1 + save.patientName.trimmed() + QStringLiteral("  ")
                                      + _ucsvT_Person_Sex_1 + save.patientSex.trimmed() + QStringLiteral("  ")
                                      + _ucsvYiZhuShuXie_DaiBan,
                                  QString());
        } catch (const std::exception &) {
            // The order is saved with its backlog flag; the missing item is
            // not the doctor's failure to save.
        }
    }
    return true;
}
