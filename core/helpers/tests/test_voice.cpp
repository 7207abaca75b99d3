// The recorded queue-call voice: which clips a call is made of, where the
// joined file is written, and what happens when clips are missing. No test
// listens to the speakers; the player is only handed the file.
#include "UMediaDataModule.h"
#include "UMediaModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList clipNames()
{
    QStringList names = {QStringLiteral("QING"),  QStringLiteral("JIUZHEN"), QStringLiteral("ZHUNBEI"),
                         QStringLiteral("QUYAO"), QStringLiteral("JIAOFEI"), QStringLiteral("ZHILIAO")};
    for (char c = '0'; c <= '9'; ++c)
        names << QString(QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        names << QString(QLatin1Char(c));
    for (QString &n : names)
        n.prepend(QStringLiteral("SOUND_"));
    return names;
}

QByteArray clip(const QString &name)
{
    QFile f(TMediaDataModule::DefaultClipSource() + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder with a copy of every clip, for tests that damage one.
void copyClipsTo(const QTemporaryDir &folder)
{
    for (const QString &name : clipNames()) {
        QFile out(folder.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(clip(name));
    }
}

// Points the temporary folder at a folder of the test's own, and the media
// module at the one the build made.
class VoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MediaModule::SetFile(QStringLiteral(PARDEXA_MEDIA_MODULE));
        ASSERT_TRUE(m_tmp.isValid());
        m_savedTmp = qgetenv("TMP");
        qputenv("TMP", m_tmp.path().toLocal8Bit());
    }
    void TearDown() override
    {
        MediaModule::SetFile(QString());
        if (m_savedTmp.isNull())
            qunsetenv("TMP");
        else
            qputenv("TMP", m_savedTmp);
    }
    QByteArray readCall(const TMediaDataModule &m)
    {
        QFile f(m.YuYinTempFileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_tmp;
    QByteArray m_savedTmp;
};

} // namespace

TEST(VoiceClips, AllFortyTwoAreMpeg1Layer3At160kbitAnd48kHzWithAnId3v2Tag)
{
    const QStringList names = clipNames();
    ASSERT_EQ(names.size(), 42);
    for (const QString &name : names) {
        const QByteArray data = clip(name);
        ASSERT_GT(data.size(), 100) << name.toStdString();
        ASSERT_TRUE(data.startsWith("ID3")) << name.toStdString();
        int tag = 0;
        for (int i = 6; i < 10; ++i)
            tag = tag << 7 | (quint8(data[i]) & 0x7F);
        ASSERT_GT(data.size(), 10 + tag + 4) << name.toStdString();
        const auto *h = reinterpret_cast<const quint8 *>(data.constData() + 10 + tag);
        EXPECT_EQ(h[0], 0xFF) << name.toStdString();
        EXPECT_EQ(h[1] & 0xE0, 0xE0) << "frame sync " << name.toStdString();
        EXPECT_EQ((h[1] >> 3) & 3, 3) << "MPEG-1 " << name.toStdString();
        EXPECT_EQ((h[1] >> 1) & 3, 1) << "Layer III " << name.toStdString();
        EXPECT_EQ(h[2] >> 4, 10) << "160 kbit/s " << name.toStdString();
        EXPECT_EQ((h[2] >> 2) & 3, 1) << "48 kHz " << name.toStdString();
    }
}

TEST_F(VoiceTest, ACallIsPleaseThenEachLetterOrDigitThenTheFlaggedPhrasesInOrder)
{
    TMediaDataModule m;
    ASSERT_TRUE(m.YuYinShiFouKeYong());

    // Lower case is called as upper case; the minus sign is skipped.
    ASSERT_TRUE(m.ZiMuShuZiFaYin(QStringLiteral(" a12-b "), true, true, false, false, false, false));
    EXPECT_EQ(readCall(m), clip("SOUND_QING") + clip("SOUND_A") + clip("SOUND_1") + clip("SOUND_2")
                               + clip("SOUND_B") + clip("SOUND_JIUZHEN"));

    // Every flag, in their fixed order whatever the call.
    ASSERT_TRUE(m.ZiMuShuZiFaYin(QStringLiteral("7"), false, true, true, true, true, true));
    EXPECT_EQ(readCall(m), clip("SOUND_7") + clip("SOUND_JIUZHEN") + clip("SOUND_ZHUNBEI") + clip("SOUND_QUYAO")
                               + clip("SOUND_JIAOFEI") + clip("SOUND_ZHILIAO"));

    // A shorter call leaves nothing of the longer one behind.
    ASSERT_TRUE(m.ZiMuShuZiFaYin(QStringLiteral("Z"), false, false, false, false, false, false));
    EXPECT_EQ(readCall(m), clip("SOUND_Z"));
}

// Starting the media framework costs the program's start a noticeable
// moment: it starts when a number is first called, not before.
TEST_F(VoiceTest, ThePlayerAndTheSpeechServiceStartAtTheirFirstCall)
{
    TMediaDataModule m;
    EXPECT_TRUE(m.YuYinShiFouKeYong());
    EXPECT_EQ(m.m_YuYinPlayer, nullptr);
    EXPECT_EQ(m.m_TTS_IgoTextToSpeech, nullptr);
    ASSERT_TRUE(m.ZiMuShuZiFaYin(QStringLiteral("A1"), true, true, false, false, false, false));
    EXPECT_NE(m.m_YuYinPlayer, nullptr);
    EXPECT_EQ(m.m_TTS_IgoTextToSpeech, nullptr);
    m.TTS_InUse();
    EXPECT_NE(m.m_TTS_IgoTextToSpeech, nullptr);
}

// A workstation whose media module is missing calls nobody, and says so in
// its log; the rest of the program goes on.
TEST_F(VoiceTest, WithoutTheMediaModuleNothingIsPlayedOrSpoken)
{
    MediaModule::SetFile(m_tmp.filePath(QStringLiteral("libpardexa_media.so")));
    TMediaDataModule m;
    EXPECT_TRUE(m.YuYinShiFouKeYong()) << "the clips themselves are there";
    EXPECT_FALSE(m.ZiMuShuZiFaYin(QStringLiteral("A1"), true, true, false, false, false, false));
    EXPECT_FALSE(m.TTS_InUse());
    EXPECT_FALSE(m.TTS_Speek(QStringLiteral("请,A001号,就诊")));
    EXPECT_EQ(m.m_YuYinPlayer, nullptr);
    EXPECT_EQ(m.m_TTS_IgoTextToSpeech, nullptr);
}

TEST_F(VoiceTest, TheCallFileIsYuyinTempInAPrivateFolderInsideTmp)
{
    TMediaDataModule m;
    EXPECT_TRUE(m.YuYinTempFileName().isEmpty());
    ASSERT_TRUE(m.ZiMuShuZiFaYin(QStringLiteral("A1"), true, true, false, false, false, false));
    const QFileInfo file(m.YuYinTempFileName());
    EXPECT_EQ(file.fileName(), QStringLiteral("YUYIN_TEMP.MP3"));
    EXPECT_TRUE(file.exists());
    const QFileInfo folder(file.absolutePath());
    EXPECT_EQ(QDir(folder.absolutePath()).canonicalPath(), QDir(m_tmp.path()).canonicalPath());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(folder.permissions() & others, QFileDevice::Permissions()) << "the folder must be the user's own (0700)";
    EXPECT_TRUE(folder.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

TEST_F(VoiceTest, AnEmptyTextCallsNothing)
{
    TMediaDataModule m;
    EXPECT_FALSE(m.ZiMuShuZiFaYin(QString(), true, true, false, false, false, false));
    EXPECT_FALSE(m.ZiMuShuZiFaYin(QStringLiteral("   "), true, true, false, false, false, false));
    EXPECT_TRUE(m.YuYinTempFileName().isEmpty());
}

TEST_F(VoiceTest, AMissingUnreadableOrEmptyClipMakesTheVoiceUnavailable)
{
    enum class Damage { Missing, Unreadable, Empty };
    for (Damage damage : {Damage::Missing, Damage::Unreadable, Damage::Empty}) {
        QTemporaryDir clips;
        ASSERT_TRUE(clips.isValid());
        ASSERT_NO_FATAL_FAILURE(copyClipsTo(clips));
        const QString victim = clips.filePath(QStringLiteral("SOUND_5"));
        ASSERT_TRUE(QFile::remove(victim));
        if (damage == Damage::Unreadable) { // a folder cannot be read as a file, not even by root
            ASSERT_TRUE(QDir().mkdir(victim));
        }
        if (damage == Damage::Empty) {
            QFile empty(victim);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }

        TMediaDataModule m(nullptr, clips.path() + u'/');
        EXPECT_FALSE(m.YuYinShiFouKeYong()) << int(damage);
        EXPECT_FALSE(m.ZiMuShuZiFaYin(QStringLiteral("A1"), true, true, false, false, false, false));
        EXPECT_TRUE(m.YuYinTempFileName().isEmpty());
        EXPECT_TRUE(m.yuyin_Qing.isEmpty() && m.yuyin_ShuZi[0].isEmpty()) << "nothing half-loaded stays";
    }

    // The intact copy loads: the folder seam itself is not what failed above.
    QTemporaryDir clips;
    ASSERT_NO_FATAL_FAILURE(copyClipsTo(clips));
    TMediaDataModule m(nullptr, clips.path() + u'/');
    EXPECT_TRUE(m.YuYinShiFouKeYong());
}

TEST_F(VoiceTest, SpeechSpeaksOnlyWhenTheServiceIsAvailable)
{
    TMediaDataModule m;
    const bool available = m.TTS_InUse();
    EXPECT_EQ(m.m_TTS_InUse, available);
    if (!available) {
        EXPECT_FALSE(m.TTS_Speek(QStringLiteral("请,A001号,就诊")));
    }
}
