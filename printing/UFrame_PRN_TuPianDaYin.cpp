/*
 * Prints one picture with a title and a closing line by turning the image into PNG bytes and
 * placing all three in row 0 of F_A.
 */
#include "UFrame_PRN_TuPianDaYin.h"

#include "UGloResourceString.h"
#include "UTextFormat.h"

#include <QBuffer>
#include <QImage>

TFrame_PRN_TuPianDaYin::TFrame_PRN_TuPianDaYin(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

const TPrintContract &TFrame_PRN_TuPianDaYin::FrameContract()
{
    using namespace PrintField;
    // Built once on first use. The three names after the clinic fields are the keys DaYinTuPian
    // fills.
    static const TPrintContract contract{QStringLiteral("TFrame_PRN_TuPianDaYin"),
                                         _dbFieldValue_DaYinMuBanFenLei_TongYongTuPianDaYin,
                                         {{QStringLiteral("F_A"),
                                           {JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(),
                                            Picture(QStringLiteral("TuPian"), QStringLiteral("图片")),
                                            Text(QStringLiteral("BiaoTi"), 200, QStringLiteral("标题文字")),
                                            Text(QStringLiteral("LuoKuan"), 200, QStringLiteral("落款文字"))}}}};
    return contract;
}

bool TFrame_PRN_TuPianDaYin::DaYinTuPian(TmyUserSecurityData *usd, const QString &biaoti, const QString &luokuan,
                                         const QImage *tupian)
{
    // The pointer is tested before the image, so both a null pointer and an empty QImage end here.
    if (!tupian || tupian->isNull())
        return false;
    QByteArray png;
    // The buffer writes straight into png, which therefore holds the whole encoded picture once
    // the buffer is closed.
    QBuffer ms(&png);
    ms.open(QIODevice::WriteOnly);
    tupian->save(&ms, "PNG");
    ms.close();
    // png is captured by reference and lives until RunPrint returns.
    return RunPrint(usd, [&] {
        FR_MT_A.SetValue(0, QStringLiteral("TuPian"), png);
        FR_MT_A.SetValue(0, QStringLiteral("BiaoTi"), TrimBlanks(biaoti));
        FR_MT_A.SetValue(0, QStringLiteral("LuoKuan"), TrimBlanks(luokuan));
        return true;
    });
}

bool TFrame_PRN_TuPianDaYin::SheJiTuPian(TmyUserSecurityData *usd)
{
    return RunDesign(usd);
}
