#pragma once
// The kinds, placements and callbacks of the user-interface and text helpers
// of TjzqFunPack.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The kind of value the input dialog asks for.
enum TUsualInputFrmType {
    eIT_Text = 0,
    eIT_Date = 1,
    eIT_Time = 2,
    eIT_DateTime = 3,
    eIT_Integer = 4,
    eIT_Float = 5,
    eIT_SingleList = 6,
};

// Called when a callback input dialog closes: the modal result and the value.
using TUsualInputFrmCloseProc = std::function<void(int modalResult, QVariant &value)>;
// Called when the multi-field text query closes: the modal result and the texts.
using TInputQueryCloseProc = std::function<void(int modalResult, const QStringList &values)>;

// Where a balloon stands relative to its control.
enum class TPlacement { Bottom, Top, Left, Right };

// Direction and curve of the animation wrappers.
enum class TAnimationType { In, Out, InOut };
enum class TInterpolationType {
    Linear, Quadratic, Cubic, Quartic, Quintic, Sinusoidal, Exponential, Circular, Elastic, Back, Bounce
};

// The operating-system platform the program runs on.
enum class TOSPlatform { Windows, MacOS, iOS, Android, WinRT, Linux };

// What a test sees of an input box asked through the responder seam.
struct TInputBoxRequest {
    TUsualInputFrmType kind;
    QVariant inivalue;
    QVariant inivalueextra;
    QString prompt;
};

// What a test sees of a save dialog asked through the responder seam.
struct TSaveFileRequest {
    QString title;
    QString filter;          // in the vocabulary's form "text|*.EXT"
    QString defaultSuffix;   // without the point
    QString initialFolder;
    QString initialName;
};

// Services of the clinic data module that the helpers use without linking it:
// the pinyin dictionary and the database server's clock.
using TPinYinDictionaryLookup = std::function<QString(const QString &hanzi)>;
using TServerClock = std::function<QDateTime()>;
