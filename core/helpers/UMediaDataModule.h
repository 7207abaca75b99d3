#pragma once
// The queue-call voices: recorded clips joined into one call and played, and
// the system's speech service where one is installed.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QTemporaryDir;
class QTextToSpeech;
class TVoiceOutput;

class TMediaDataModule : public QObject
{
    Q_OBJECT
public:
    // clipSource is the folder the clips are read from; the program uses its
    // own resources, tests point it at a folder of their own.
    explicit TMediaDataModule(QObject *parent = nullptr, const QString &clipSource = DefaultClipSource());
    ~TMediaDataModule() override;

    static QString DefaultClipSource();

    void DataModuleCreate();
    void DataModuleDestroy();

    // True when every recorded clip was loaded.
    bool YuYinShiFouKeYong() const;
    // Asks the speech service whether it can speak now.
    bool TTS_InUse();
    // Speaks the text when the service is available; false otherwise.
    bool TTS_Speek(const QString &AText);
    // Plays a call such as "please, A, 1, 2, consultation": the please clip,
    // one clip per letter or digit of sndstr (anything else is skipped), then
    // the clips of the set flags. Returns at once while the call plays; false
    // when nothing was played (no clips, empty text, no temporary file).
    bool ZiMuShuZiFaYin(const QString &sndstr, bool bQing, bool bJiuZhen, bool bZhunBei, bool bQuYao,
                        bool bJiaoFei, bool bZhiLiao);

    // Where the assembled call is written: "YUYIN_TEMP.MP3" in a folder of
    // this module's own (mode 0700) inside the temporary folder. Empty until
    // the first call.
    QString YuYinTempFileName() const;

    // Created at the first call of their channel (none until then), by the
    // media module (UMediaModule.h); none when the module cannot be loaded.
    QMediaPlayer *m_YuYinPlayer = nullptr;
    QAudioOutput *m_YuYinAudioOutput = nullptr;
    bool m_TTS_InUse = false;
    QTextToSpeech *m_TTS_IgoTextToSpeech = nullptr;
    bool m_IsHumanSoundInUse = false;

    QByteArray yuyin_Qing;
    QByteArray yuyin_JiuZhen;
    QByteArray yuyin_ZhunBei;
    QByteArray yuyin_QuYao;
    QByteArray yuyin_JiaoFei;
    QByteArray yuyin_ZhiLiao;
    std::array<QByteArray, 10> yuyin_ShuZi;
    std::array<QByteArray, 26> yuyin_ZiMu;

private:
    bool LoadClips();
    void FreeClips();
    // The media module's voice output, made at the first call; null when
    // the module is missing.
    TVoiceOutput *Voice();
    bool EnsurePlayer();
    bool EnsureSpeech();
    bool EnsureTempFolder();

    QString m_ClipSource;
    std::unique_ptr<QTemporaryDir> m_TempFolder;
    std::unique_ptr<TVoiceOutput> m_Voice;
    bool m_VoiceMissing = false;
};

// Created at program start, alive until the program ends.
extern TMediaDataModule *MediaDataModule;
