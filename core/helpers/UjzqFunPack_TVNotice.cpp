#include "UjzqFunPack.h"

#include "UGloDefinition.h"
#include "UIndyNetServiceDataModule.h"

namespace {

constexpr quint16 kTVNoticePort = 50885;

struct TVNoticeDestination {
    QString address; // empty: the broadcast address
    quint16 port = kTVNoticePort;
};

TVNoticeDestination &destination()
{
    static TVNoticeDestination d;
    return d;
}

// The TV apps split the payload at every "|": a bar inside the number or the
// room name would move the fields after it. It is shown as the full-width
// bar instead, which looks the same on the display and is no separator.
// Control characters (NUL, CR, LF, ...) would end or break the fields the
// apps parse: each becomes a space.
QString withoutSeparator(QString text)
{
    for (QChar &c : text) {
        if (c == u'|')
            c = QChar(0xFF5C);
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

QString flag(bool b)
{
    return b ? QStringLiteral("1|") : QStringLiteral("0|");
}

} // namespace

QByteArray TjzqFunPack::TVNoticeDatagram(const TmyUserSecurityData *pusd, const QString &msg, bool bQing,
                                         bool bJiuZhen, bool bZhunBei, bool bQuYao, bool bJiaoFei, bool bZhiLiao)
{
    const QString room = pusd ? pusd->ZhenDuanShi : QString();
    const QString text = QStringLiteral("jiaohao_tvapp_quorisoft|") + flag(bQing) + withoutSeparator(msg).trimmed()
        + QStringLiteral("|") + flag(bJiuZhen) + flag(bZhunBei) + flag(bQuYao) + flag(bJiaoFei) + flag(bZhiLiao)
        + withoutSeparator(room);
    return text.toUtf8();
}

void TjzqFunPack::SetTVNoticeDestination(const QString &address, quint16 port)
{
    destination() = address.isEmpty() ? TVNoticeDestination() : TVNoticeDestination{address, port};
}

void TjzqFunPack::TongZhiJiaoHao_TVAPP(const TmyUserSecurityData *pusd, const QString &msg, bool bQing,
                                       bool bJiuZhen, bool bZhunBei, bool bQuYao, bool bJiaoFei, bool bZhiLiao)
{
    const TVNoticeDestination to = destination();
    TIndyNetServiceDataModule::_BroadcastBytesStreamByUDP(
        to.address.isEmpty() ? TIndyNetServiceDataModule::_GetFirstLocalIPV4() : QString(),
        TVNoticeDatagram(pusd, msg, bQing, bJiuZhen, bZhunBei, bQuYao, bJiaoFei, bZhiLiao), to.port, to.address);
}
