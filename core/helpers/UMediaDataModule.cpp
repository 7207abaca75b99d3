#include "UMediaDataModule.h"

#include "UMediaModule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TMediaDataModule *MediaDataModule = nullptr;

// The clips are compiled into the helpers library; a static library drops
// resource objects nobody references, so the module pulls them in itself.
static void initVoiceClipResources()
{
    Q_INIT_RESOURCE(voice);
}

namespace {

const QString kTempFileName = QStringLiteral("YUYIN_TEMP.MP3");

// Reads one whole clip. A clip that is missing, unreadable or empty counts as
// not loaded: a call with a silent gap would name the wrong patient.
bool readClip(const QString &source, const QString &name, QByteArray &into)
{
    QFile f(source + name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    into = f.readAll();
    return f.error() == QFileDevice::NoError && !into.isEmpty();
}

// The temporary folder: TMP, else TMPDIR, else TEMP, else /tmp.
QString temporaryFolder()
{
    for (const char *name : {"TMP", "TMPDIR", "TEMP"}) {
        const QString v = qEnvironmentVariable(name);
        if (!v.isEmpty())
            return v;
    }
    return QStringLiteral("/tmp");
}

} // namespace

TMediaDataModule::TMediaDataModule(QObject *parent, const QString &clipSource)
    : QObject(parent), m_ClipSource(clipSource)
{
    initVoiceClipResources();
    DataModuleCreate();
}

TMediaDataModule::~TMediaDataModule()
{
    DataModuleDestroy();
}

QString TMediaDataModule::DefaultClipSource()
{
    return QStringLiteral(":/sounds/");
}

void TMediaDataModule::DataModuleCreate()
{
    // The player and the speech service start at the first call: starting
    // the media framework costs the program's start a noticeable moment, and
    // most workstations never call a number.
    m_TTS_InUse = false;
    m_IsHumanSoundInUse = LoadClips();
    if (!m_IsHumanSoundInUse)
        FreeClips();
}

TVoiceOutput *TMediaDataModule::Voice()
{
    if (m_Voice || m_VoiceMissing)
        return m_Voice.get();
    const auto create = reinterpret_cast<TCreateVoiceOutput>(MediaModule::Resolve(kCreateVoiceOutputSymbol));
    m_VoiceMissing = !create;
    if (create)
        m_Voice.reset(create(this));
    return m_Voice.get();
}

bool TMediaDataModule::EnsurePlayer()
{
    if (!m_YuYinPlayer) {
        TVoiceOutput *voice = Voice();
        if (!voice)
            return false;
        m_YuYinPlayer = voice->Player();
        m_YuYinAudioOutput = voice->AudioOutput();
    }
    return true;
}

bool TMediaDataModule::EnsureSpeech()
{
    if (!m_TTS_IgoTextToSpeech) {
        TVoiceOutput *voice = Voice();
        if (!voice)
            return false;
        m_TTS_IgoTextToSpeech = voice->Speech();
    }
    return true;
}

void TMediaDataModule::DataModuleDestroy()
{
    m_Voice.reset(); // stops the player; the speech service and the player go
    m_TTS_IgoTextToSpeech = nullptr;
    m_YuYinPlayer = nullptr;
    m_YuYinAudioOutput = nullptr;
    FreeClips();
    m_IsHumanSoundInUse = false;
    m_TempFolder.reset();
}

bool TMediaDataModule::LoadClips()
{
    const struct {
        const char *name;
        QByteArray *clip;
    } phrases[] = {{"SOUND_QING", &yuyin_Qing},       {"SOUND_JIUZHEN", &yuyin_JiuZhen},
                   {"SOUND_ZHUNBEI", &yuyin_ZhunBei}, {"SOUND_QUYAO", &yuyin_QuYao},
                   {"SOUND_JIAOFEI", &yuyin_JiaoFei}, {"SOUND_ZHILIAO", &yuyin_ZhiLiao}};
    for (const auto &p : phrases) {
        if (!readClip(m_ClipSource, QLatin1String(p.name), *p.clip))
            return false;
    }
    for (int d = 0; d < 10; ++d) {
        if (!readClip(m_ClipSource, QStringLiteral("SOUND_%1").arg(d), yuyin_ShuZi[d]))
            return false;
    }
    for (int i = 0; i < 26; ++i) {
        if (!readClip(m_ClipSource, QStringLiteral("SOUND_") + QChar(u'A' + i), yuyin_ZiMu[i]))
            return false;
    }
    return true;
}

void TMediaDataModule::FreeClips()
{
    for (QByteArray *c : {&yuyin_Qing, &yuyin_JiuZhen, &yuyin_ZhunBei, &yuyin_QuYao, &yuyin_JiaoFei, &yuyin_ZhiLiao})
        c->clear();
    for (QByteArray &c : yuyin_ShuZi)
        c.clear();
    for (QByteArray &c : yuyin_ZiMu)
        c.clear();
}

bool TMediaDataModule::YuYinShiFouKeYong() const
{
    return m_IsHumanSoundInUse;
}

bool TMediaDataModule::TTS_InUse()
{
    m_TTS_InUse = EnsureSpeech() && m_Voice->SpeechUsable();
    return m_TTS_InUse;
}

bool TMediaDataModule::TTS_Speek(const QString &AText)
{
    if (!TTS_InUse())
        return false;
    m_Voice->Say(AText);
    return true;
}

bool TMediaDataModule::EnsureTempFolder()
{
    // A folder of our own (mkdtemp: mode 0700) instead of a fixed name in the
    // shared temporary folder, which another user could plant or read.
    if (!m_TempFolder || !m_TempFolder->isValid())
        m_TempFolder = std::make_unique<QTemporaryDir>(temporaryFolder() + QStringLiteral("/pardexa-voice-XXXXXX"));
    return m_TempFolder->isValid();
}

QString TMediaDataModule::YuYinTempFileName() const
{
    if (!m_TempFolder || !m_TempFolder->isValid())
        return QString();
    return m_TempFolder->filePath(kTempFileName);
}

bool TMediaDataModule::ZiMuShuZiFaYin(const QString &sndstr, bool bQing, bool bJiuZhen, bool bZhunBei,
                                      bool bQuYao, bool bJiaoFei, bool bZhiLiao)
{
    const QString text = sndstr.trimmed().toUpper();
    if (!m_IsHumanSoundInUse || text.isEmpty())
        return false;

    // The player must let go of the file before it is written again; this
    // also cuts off a call that is still playing.
    if (!EnsurePlayer())
        return false;
    m_Voice->StopPlaying();

    if (!EnsureTempFolder())
        return false;
    QFile f(YuYinTempFileName());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (bQing)
        f.write(yuyin_Qing);
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            f.write(yuyin_ShuZi[c.unicode() - u'0']);
        else if (c >= u'A' && c <= u'Z')
            f.write(yuyin_ZiMu[c.unicode() - u'A']);
    }
    const std::pair<bool, const QByteArray *> tail[] = {
        {bJiuZhen, &yuyin_JiuZhen}, {bZhunBei, &yuyin_ZhunBei}, {bQuYao, &yuyin_QuYao},
        {bJiaoFei, &yuyin_JiaoFei}, {bZhiLiao, &yuyin_ZhiLiao}};
    for (const auto &[on, clip] : tail) {
        if (on)
            f.write(*clip);
    }
    f.close();
    if (f.error() != QFileDevice::NoError)
        return false;

    m_Voice->PlayFile(f.fileName());
    return true;
}
