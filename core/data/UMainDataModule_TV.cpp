// What the waiting-room TV display and the handheld app read from the clinic
// database: the display settings row, promotional pictures and texts, the
// TV app's upgrade package and the two app switches.

#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UPardexaError.h"

#include <QCryptographicHash>

namespace {

// Colours and counts are unsigned 32-bit values in BIGINT columns; binding
// them as 64-bit keeps 0xFFFF0000 from turning negative.
QVariant unsigned32(quint32 value)
{
    // A qint64 holds the whole quint32 range: 0xFFFF0000 is bound as 4294901760, where a signed
    // 32-bit value would read -65536.
    return QVariant(qint64(value));
}

} // namespace

// Writes the display settings in a single UPDATE. Values are bound by name, so the order of the
// binding list does not matter, but a column added to the statement needs a placeholder and an
// entry of the same name. The two WENZI colours, JIAOHAO_YS and JIAOHAO_ZJ are unsigned and go
// through unsigned32; sizes and margins are plain ints and are bound as they are. The user
// argument is not read.
bool TMyDataModule::TVZhanShiPingGuiZe_BaoCun(TmyUserSecurityData *, const QString &xianshifangshi,
                                              const QString &jiaohao_1, const QString &jiaohao_2,
                                              const QString &jiaohao_xm, int jiaohao_zihao, quint32 jiaohao_yanse,
                                              quint32 jiaohao_zuijinshuliang, bool jiaohaobiao_xingming,
                                              bool jiaohaobiao_yishengkeshi, bool jiaohaobiao_zhenduanshi,
                                              bool jiaohaobiao_touxiang, bool jiaohaobiao_disejiaoti, int wenzi_zihao,
                                              quint32 wenzi_yanse1, quint32 wenzi_yanse2, int zuokongbai,
                                              int youkongbai)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // The table holds one row; the statement deliberately has no row
        // condition. Every save also states the app versions this program
        // accepts.
        tx.Execute(QStringLiteral(
                       "UPDATE G_AM01 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, "
                       "AM01A3_ZHANSHIPING_FANGSHI = :FANGSHI, AM01A3_ZHANSHIPING_JIAOHAO_1 = :JIAOHAO_1, "
                       "AM01A3_ZHANSHIPING_JIAOHAO_2 = :JIAOHAO_2, AM01A3_ZHANSHIPING_JIAOHAO_XM = :JIAOHAO_XM, "
                       "AM01A3_ZHANSHIPING_WENZI_ZIHAO = :WENZI_ZIHAO, AM01A3_ZHANSHIPING_WENZI_YANSE1 = :WENZI_YANSE1, "
                       "AM01A3_ZHANSHIPING_WENZI_YANSE2 = :WENZI_YANSE2, AM01A2_1 = :MIN_VERSION, "
                       "AM01A2_2 = :MAX_VERSION, AM01A3_ZHANSHIPING_JIAOHAO_ZH = :JIAOHAO_ZH, "
                       "AM01A3_ZHANSHIPING_JIAOHAO_YS = :JIAOHAO_YS, AM01A3_ZHANSHIPING_JIAOHAO_ZJ = :JIAOHAO_ZJ, "
                       "AM01A3_JIAOHAOBIAO_XINGMING = :XINGMING, AM01A3_JIAOHAOBIAO_YISHENGKESHI = :YISHENGKESHI, "
                       "AM01A3_JIAOHAOBIAO_ZHENDUANSHI = :ZHENDUANSHI, AM01A3_JIAOHAOBIAO_TOUXIANG = :TOUXIANG, "
                       "AM01A3_JIAOHAOBIAO_DISEJIAOTI = :DISEJIAOTI, AM01A3_ZHANSHIPING_YOUKONGBAI = :YOUKONGBAI, "
                       "AM01A3_ZHANSHIPING_ZUOKONGBAI = :ZUOKONGBAI"),
                   {{QStringLiteral("FANGSHI"), Bind::Text(xianshifangshi)},
                    {QStringLiteral("JIAOHAO_1"), QVariant(jiaohao_1)},
                    {QStringLiteral("JIAOHAO_2"), QVariant(jiaohao_2)},
                    {QStringLiteral("JIAOHAO_XM"), Bind::Text(jiaohao_xm)},
                    {QStringLiteral("WENZI_ZIHAO"), wenzi_zihao},
                    {QStringLiteral("WENZI_YANSE1"), unsigned32(wenzi_yanse1)},
                    {QStringLiteral("WENZI_YANSE2"), unsigned32(wenzi_yanse2)},
                    {QStringLiteral("MIN_VERSION"), _TTVApp_LianJieXinXi_Rec::TVAPP_MIN_Version},
                    {QStringLiteral("MAX_VERSION"), _TTVApp_LianJieXinXi_Rec::TVAPP_MAX_Version},
                    {QStringLiteral("JIAOHAO_ZH"), jiaohao_zihao},
                    {QStringLiteral("JIAOHAO_YS"), unsigned32(jiaohao_yanse)},
                    {QStringLiteral("JIAOHAO_ZJ"), unsigned32(jiaohao_zuijinshuliang)},
                    {QStringLiteral("XINGMING"), jiaohaobiao_xingming},
                    {QStringLiteral("YISHENGKESHI"), jiaohaobiao_yishengkeshi},
                    {QStringLiteral("ZHENDUANSHI"), jiaohaobiao_zhenduanshi},
                    {QStringLiteral("TOUXIANG"), jiaohaobiao_touxiang},
                    {QStringLiteral("DISEJIAOTI"), jiaohaobiao_disejiaoti},
                    {QStringLiteral("YOUKONGBAI"), youkongbai},
                    {QStringLiteral("ZUOKONGBAI"), zuokongbai}},
                   TRowGuard::AtLeastOne); // a database without the row stores nothing: report it
    });
}

// Adds one row to the picture list and returns what the key operation yields. The key comes from
// SEQ_KB02, which the text list uses as well, so the numbers within one list can have gaps where
// the other list took a value.
qint64 TMyDataModule::TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(TmyUserSecurityData *, QIODevice *ms)
{
    // The stream is read to its bytes before the key operation starts, so the statement works on
    // memory and does not wait for the device.
    const QByteArray picture = StreamContent(ms);
    return Kit().RunKeyOperation(QStringLiteral("SEQ_KB02"), [&](WriteTransaction &tx, qint64 key) {
        tx.Execute(QStringLiteral("INSERT INTO G_AM01_A1 (R_GUID, R_LASTMODIFYTIME, MINGXIJILUSN, "
                                  "ZHANSHIPING_TUPIAN) VALUES (FUN_GENUUID_D(), LOCALTIMESTAMP, "
                                  ":MINGXIJILUSN, :ZHANSHIPING_TUPIAN)"),
                   {{QStringLiteral("MINGXIJILUSN"), key}, {QStringLiteral("ZHANSHIPING_TUPIAN"), Bind::Blob(picture)}});
    });
}

// Removes one picture by its MINGXIJILUSN. The ExactlyOne guard makes a number without a row count
// as a failure, so deleting the same picture twice is reported the second time.
bool TMyDataModule::TVZhanShiPingGuiZe_ShanChuZhanShiTuPian(TmyUserSecurityData *, qint64 mingxijilusn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("DELETE FROM G_AM01_A1 WHERE MINGXIJILUSN = :MINGXIJILUSN"),
                   {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}}, TRowGuard::ExactlyOne);
    });
}

// Adds one row to the text list, with a key from the same sequence as the pictures. Trailing
// blanks are cut before binding, so the stored text can be shorter than the one passed in.
qint64 TMyDataModule::TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(TmyUserSecurityData *, const QString &str)
{
    return Kit().RunKeyOperation(QStringLiteral("SEQ_KB02"), [&](WriteTransaction &tx, qint64 key) {
        // Leading blanks are the text's own indentation: only trailing ones go.
        tx.Execute(QStringLiteral("INSERT INTO G_AM01_A2 (R_GUID, R_LASTMODIFYTIME, MINGXIJILUSN, "
                                  "ZHANSHIPING_WENZI) VALUES (FUN_GENUUID_D(), LOCALTIMESTAMP, "
                                  ":MINGXIJILUSN, :ZHANSHIPING_WENZI)"),
                   {{QStringLiteral("MINGXIJILUSN"), key},
                    {QStringLiteral("ZHANSHIPING_WENZI"), QVariant(WithoutTrailingBlanks(str))}});
    });
}

// Works like the picture deletion but on G_AM01_A2. Both lists are numbered from one sequence, so
// a picture's number passed here finds no text row and is reported instead of removing something
// else.
bool TMyDataModule::TVZhanShiPingGuiZe_ShanChuZhanShiWenZi(TmyUserSecurityData *, qint64 mingxijilusn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("DELETE FROM G_AM01_A2 WHERE MINGXIJILUSN = :MINGXIJILUSN"),
                   {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}}, TRowGuard::ExactlyOne);
    });
}

// Stores the upgrade package and its SHA-256 in the same UPDATE, so a reader cannot see a new
// package beside an old checksum. The checksum is kept as 64 lower-case hex digits. An empty
// stream is accepted: it stores an empty package value and a NULL checksum.
bool TMyDataModule::TVZhanShiPingGuiZe_ShangChuanTVAPPShengJiBao(TmyUserSecurityData *, QIODevice *ms)
{
    // Reading the stream and hashing happen before the write operation begins, so their exceptions
    // need this handler of their own.
    try {
        const QByteArray package = StreamContent(ms);
        // The checksum travels with the package so that an app can refuse a
        // damaged or altered download; no package, no checksum.
        const QVariant checksum = package.isEmpty()
            ? Bind::NullText()
            : QVariant(QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex()));
        return Kit().RunWriteOperation([&](WriteTransaction &tx) {
            // Both values are computed beforehand and bound together; splitting this into two
            // statements would lose the pairing of package and checksum.
            tx.Execute(QStringLiteral("UPDATE G_AM01 SET AM01A2_3 = :AM01A2_3, AM01A2_3_SHA256 = :AM01A2_3_SHA256, "
                                      "R_LASTMODIFYTIME = LOCALTIMESTAMP"),
                       {{QStringLiteral("AM01A2_3"), Bind::Blob(package)},
                        {QStringLiteral("AM01A2_3_SHA256"), checksum}},
                       TRowGuard::AtLeastOne);
        });
    } catch (const std::exception &) {
        // An exception becomes the kit's ordinary failure result, so the caller has a bool to
        // check and no standard exception to catch.
        return Kit().Fail();
    }
}

// Copies the two compiled-in app switches into the settings row, overwriting what was stored
// there. R_LASTMODIFYTIME is not touched, so a change of the switches does not show in that
// column.
bool TMyDataModule::TVAPP_PADAPP_BiaoZhiGengXin(TmyUserSecurityData *)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // As in the other updates of G_AM01 there is no row condition; AtLeastOne turns a missing
        // settings row into a failure.
        tx.Execute(QStringLiteral("UPDATE G_AM01 SET AM01A1_ZHANSHIPING = :ZHANSHIPING, AM01A1_SHOUJIDUAN = :SHOUJIDUAN"),
                   {{QStringLiteral("ZHANSHIPING"), _TAPPConfig_Rec::IfAndriod_TVAPP},
                    {QStringLiteral("SHOUJIDUAN"), _TAPPConfig_Rec::IfAndriod_PhoneAPP}},
                   TRowGuard::AtLeastOne);
    });
}
