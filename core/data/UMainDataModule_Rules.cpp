// The system rule parameters: the clinic-wide row of G_AC01 and the few
// parameters each workstation keeps in its own settings.

#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UPardexaError.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// The workstation flags are stored inverted: 0 (or no entry at all) means on,
// so a new workstation shows the preview, the printer dialog and the dashboard.
bool flagFromSetting(const QVariant &stored)
{
    // A missing entry gives an invalid QVariant, which toInt turns into 0 and so into on; text
    // that is not a number does the same. Any other number, such as 1 or 2, means off.
    return stored.toInt() == 0;
}

int flagToSetting(bool on)
{
    // Must stay the inverse of flagFromSetting: on is written as 0 and read back as on, off is
    // written as 1 and read back as off.
    return on ? 0 : 1;
}

} // namespace

// One method serves both directions: with bRead it fills _rec from the database row and the
// workstation settings, otherwise it stores _rec to both. A new parameter therefore has to be
// added to the SELECT, the read assignments, the UPDATE and its binds, or to both settings parts.
// Problems are reported by exception, as there is no return value.
void TMyDataModule::DuXieGuiZeCanShuPeiZhi(bool bRead, _TXiTongGuiZeCanShuRecord &_rec)
{
    // The module's own settings store takes precedence over the global one. The check comes before
    // any database work, so a missing store cannot leave the clinic row saved without the
    // workstation part.
    TIniCfgDataModule *settings = m_Settings ? m_Settings : IniCfgDataModule;
    if (!settings)
        throw EPardexaError(QStringLiteral("no workstation settings store"));

    if (bRead) {
        QSqlQuery q = Kit().OpenQuery(QStringLiteral(
            "SELECT LIUSHUISN, QIYONGQUANXIANKONGZHI, TS_CHEXIAOSHOUFEIDAN, TS_CHEXIAOCHUKUDAN, TS_CHEXIAORUKUDAN, "
            "TS_CHEXIAOPANDIAN, TS_CHEXIAOMENZHENRIZHISHENQIAN, CAOYAOCHUFANG_HANGSHULIANG, "
            "CAOYAOCHUFANG_DUIQIHANZISHU, JIGOUDIZHI, JIGOUDIANHUA, JIGOUZHIYEXUKEZHENGHAOMA, JIGOUXINYONGDAIMA, "
            "CHUFANGJIEWEITISHIKONGBAI, CAOYAOCHUFANG_BAIFANGWEIZHI, DANYAOCHUFANG_BAIFANGWEIZHI, JIGOUMINGCHENG "
            "FROM G_AC01 FETCH FIRST 1 ROWS ONLY"));
        // A missing row reads like a row of NULLs: zeros, False and empty texts.
        const bool found = FetchNext(q);
        // Columns are looked up by name, so their order in the SELECT does not matter, but a name
        // missing there would read as an empty value. Both helpers refer to the live query and may
        // be used only until q.finish().
        auto value = [&](const char *column) { return found ? q.value(QLatin1String(column)) : QVariant(); };
        auto text = [&](const char *column) { return value(column).toString().trimmed(); };
        _rec.GLO_QIYONGQUANXIANKONGZHI = value("QIYONGQUANXIANKONGZHI").toBool();
        // NULL becomes 0 here, so the record cannot tell a parameter that was never set from one
        // set to 0.
        _rec.GLO_TS_CHEXIAOSHOUFEIDAN = value("TS_CHEXIAOSHOUFEIDAN").toInt();
        _rec.GLO_TS_CHEXIAOCHUKUDAN = value("TS_CHEXIAOCHUKUDAN").toInt();
        _rec.GLO_TS_CHEXIAORUKUDAN = value("TS_CHEXIAORUKUDAN").toInt();
        _rec.GLO_TS_CHEXIAOPANDIAN = value("TS_CHEXIAOPANDIAN").toInt();
        _rec.GLO_TS_CHEXIAOMENZHENRIZHISHENQIAN = value("TS_CHEXIAOMENZHENRIZHISHENQIAN").toInt();
        _rec.GLO_CAOYAOCHUFANG_HANGSHULIANG = value("CAOYAOCHUFANG_HANGSHULIANG").toInt();
        _rec.GLO_CAOYAOCHUFANG_DUIQIHANZISHU = value("CAOYAOCHUFANG_DUIQIHANZISHU").toInt();
        _rec.GLO_JIGOUDIZHI = text("JIGOUDIZHI");
        _rec.GLO_JIGOUDIANHUA = text("JIGOUDIANHUA");
        _rec.GLO_JIGOUZHIYEXUKEZHENGHAOMA = text("JIGOUZHIYEXUKEZHENGHAOMA");
        _rec.GLO_JIGOUXINYONGDAIMA = text("JIGOUXINYONGDAIMA");
        _rec.GLO_CHUFANGJIEWEITISHIKONGBAI = value("CHUFANGJIEWEITISHIKONGBAI").toBool();
        _rec.GLO_CAOYAOCHUFANG_BAIFANGWEIZHI = value("CAOYAOCHUFANG_BAIFANGWEIZHI").toBool();
        _rec.GLO_DANYAOCHUFANG_BAIFANGWEIZHI = value("DANYAOCHUFANG_BAIFANGWEIZHI").toBool();
        _rec.GLO_JIGOUMINGCHENG = text("JIGOUMINGCHENG");
        // The built-in name steps in when the row is missing, the column is NULL or it holds only
        // blanks, since the text is already trimmed. A caller that reads the record and saves it
        // unchanged then stores this name in the row.
        if (_rec.GLO_JIGOUMINGCHENG.isEmpty())
            _rec.GLO_JIGOUMINGCHENG = QString::fromUtf8(_TAPPConfig_Rec::JiGouMingCheng_QuanCheng);
        q.finish();

        // From here on the values belong to this workstation and do not depend on whether the
        // clinic row was found.
        _rec.LOCAL_BEIJINGTUPIANLUJING = settings->ReadParamEntryString(_TSQLite_IniRec::BeiJingTuPian).toString();
        // The three flags go through flagFromSetting because the stored numbers are inverted;
        // assigning them directly would swap on and off.
        _rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN =
            flagFromSetting(settings->ReadParamEntryInteger(_TSQLite_IniRec::NeedPrintPreview));
        _rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE =
            flagFromSetting(settings->ReadParamEntryInteger(_TSQLite_IniRec::NeedPrintDialog));
        _rec.LOCAL_ZHUJIEMIAN3DDAOHANG =
            flagFromSetting(settings->ReadParamEntryInteger(_TSQLite_IniRec::ZhuJieMian3DDaoHang));
        _rec.LOCAL_ShouFeiDanMoRenChuKuFangShi =
            settings->ReadParamEntryString(_TSQLite_IniRec::ShouFeiDanMoRenChuKuFangShi).toString();
        // Ends the read direction; everything below writes.
        return;
    }

    {
        // The row's change commits by itself; the workstation part below is
        // not part of it.
        WriteTransaction tx(*this);
        // The key is read in the same transaction as the update, so the record needs no field for
        // it. Like the read above, this takes the first row without an ORDER BY, which relies on
        // the table holding a single row.
        QSqlQuery first = tx.Query(QStringLiteral("SELECT LIUSHUISN FROM G_AC01 FETCH FIRST 1 ROWS ONLY"));
        // Saving does not create the row. Where reading falls back to empty values, writing throws
        // here, before either the table or the workstation settings have been changed.
        if (!FetchNext(first))
            throw EPardexaError(_ucsvGuiZeCanShu_WuJiLu);
        // The key is copied out before finish(), because the query's values are no longer
        // available after it.
        const QVariant liushuisn = first.value(0);
        first.finish();
        // Texts go in as they are: only the reading side trims.
        tx.Execute(QStringLiteral(
                       "UPDATE G_AC01 SET JIGOUMINGCHENG = :JIGOUMINGCHENG, JIGOUDIZHI = :JIGOUDIZHI, "
                       "JIGOUDIANHUA = :JIGOUDIANHUA, JIGOUZHIYEXUKEZHENGHAOMA = :JIGOUZHIYEXUKEZHENGHAOMA, "
                       "JIGOUXINYONGDAIMA = :JIGOUXINYONGDAIMA, QIYONGQUANXIANKONGZHI = :QIYONGQUANXIANKONGZHI, "
                       "TS_CHEXIAOSHOUFEIDAN = :TS_CHEXIAOSHOUFEIDAN, TS_CHEXIAOCHUKUDAN = :TS_CHEXIAOCHUKUDAN, "
                       "TS_CHEXIAORUKUDAN = :TS_CHEXIAORUKUDAN, TS_CHEXIAOPANDIAN = :TS_CHEXIAOPANDIAN, "
                       "TS_CHEXIAOMENZHENRIZHISHENQIAN = :TS_CHEXIAOMENZHENRIZHISHENQIAN, "
                       "CAOYAOCHUFANG_HANGSHULIANG = :CAOYAOCHUFANG_HANGSHULIANG, "
                       "CAOYAOCHUFANG_DUIQIHANZISHU = :CAOYAOCHUFANG_DUIQIHANZISHU, "
                       "CAOYAOCHUFANG_BAIFANGWEIZHI = :CAOYAOCHUFANG_BAIFANGWEIZHI, "
                       "DANYAOCHUFANG_BAIFANGWEIZHI = :DANYAOCHUFANG_BAIFANGWEIZHI, "
                       "CHUFANGJIEWEITISHIKONGBAI = :CHUFANGJIEWEITISHIKONGBAI WHERE LIUSHUISN = :LIUSHUISN"),
                   {{QStringLiteral("JIGOUMINGCHENG"), _rec.GLO_JIGOUMINGCHENG},
                    {QStringLiteral("JIGOUDIZHI"), _rec.GLO_JIGOUDIZHI},
                    {QStringLiteral("JIGOUDIANHUA"), _rec.GLO_JIGOUDIANHUA},
                    {QStringLiteral("JIGOUZHIYEXUKEZHENGHAOMA"), _rec.GLO_JIGOUZHIYEXUKEZHENGHAOMA},
                    {QStringLiteral("JIGOUXINYONGDAIMA"), _rec.GLO_JIGOUXINYONGDAIMA},
                    {QStringLiteral("QIYONGQUANXIANKONGZHI"), _rec.GLO_QIYONGQUANXIANKONGZHI},
                    {QStringLiteral("TS_CHEXIAOSHOUFEIDAN"), _rec.GLO_TS_CHEXIAOSHOUFEIDAN},
                    {QStringLiteral("TS_CHEXIAOCHUKUDAN"), _rec.GLO_TS_CHEXIAOCHUKUDAN},
                    {QStringLiteral("TS_CHEXIAORUKUDAN"), _rec.GLO_TS_CHEXIAORUKUDAN},
                    {QStringLiteral("TS_CHEXIAOPANDIAN"), _rec.GLO_TS_CHEXIAOPANDIAN},
                    {QStringLiteral("TS_CHEXIAOMENZHENRIZHISHENQIAN"), _rec.GLO_TS_CHEXIAOMENZHENRIZHISHENQIAN},
                    {QStringLiteral("CAOYAOCHUFANG_HANGSHULIANG"), _rec.GLO_CAOYAOCHUFANG_HANGSHULIANG},
                    {QStringLiteral("CAOYAOCHUFANG_DUIQIHANZISHU"), _rec.GLO_CAOYAOCHUFANG_DUIQIHANZISHU},
                    {QStringLiteral("CAOYAOCHUFANG_BAIFANGWEIZHI"), _rec.GLO_CAOYAOCHUFANG_BAIFANGWEIZHI},
                    {QStringLiteral("DANYAOCHUFANG_BAIFANGWEIZHI"), _rec.GLO_DANYAOCHUFANG_BAIFANGWEIZHI},
                    {QStringLiteral("CHUFANGJIEWEITISHIKONGBAI"), _rec.GLO_CHUFANGJIEWEITISHIKONGBAI},
                    {QStringLiteral("LIUSHUISN"), liushuisn}});
        // The commit has to come before the block ends and the settings are written: an error up
        // to this point leaves the method by exception, and the workstation keeps its old
        // settings.
        tx.Commit();
    }

    // Reached only after the commit, so an error in one of these writes does not take back the
    // clinic row.
    settings->WriteParamEntryString(_TSQLite_IniRec::BeiJingTuPian, _rec.LOCAL_BEIJINGTUPIANLUJING);
    // Flags are turned back into their stored form: a preview that is switched on is written as 0,
    // a switched-off one as 1. A stored 2 would read as off and be saved as 1.
    settings->WriteParamEntryInteger(_TSQLite_IniRec::NeedPrintPreview,
                                     flagToSetting(_rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN));
    settings->WriteParamEntryInteger(_TSQLite_IniRec::NeedPrintDialog,
                                     flagToSetting(_rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE));
    settings->WriteParamEntryInteger(_TSQLite_IniRec::ZhuJieMian3DDaoHang, flagToSetting(_rec.LOCAL_ZHUJIEMIAN3DDAOHANG));
    // Stored as text under the same key that the read part uses; the two sides have to change
    // together.
    settings->WriteParamEntryString(_TSQLite_IniRec::ShouFeiDanMoRenChuKuFangShi,
                                    _rec.LOCAL_ShouFeiDanMoRenChuKuFangShi);
}
