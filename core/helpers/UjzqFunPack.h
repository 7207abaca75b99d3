#pragma once
// The shared helper routines every window uses to talk to the user.

#include "UjzqFunPackTypes.h"

#include <QPointF>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QIODevice;
class QObject;
class QStackedWidget;
class QTabWidget;
class QWidget;
class TjzqParam;
class TmyUserSecurityData;
class TLinkGridToDataSource;

enum class TMessageBoxKind { Confirm, Information, Error };

// The modal results the message boxes hand back.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

using TMessageBoxCloseProc = std::function<void(int modalResult)>;

class TjzqFunPack
{
public:
    // Yes/No question, No by default; the close procedure gets mrYes or mrNo.
    static void MessageBox_Confirm(const QString &msg, const TMessageBoxCloseProc &closeProc);
    static void MessageBox_Information(const QString &msg);
    static void MessageBox_Error(const QString &msg);

    // Test seam: while a responder is set, no dialog is shown; the responder
    // receives each box and answers it with a modal result.
    using DialogResponder = std::function<int(TMessageBoxKind kind, const QString &msg)>;
    static void SetDialogResponder(DialogResponder responder);
    static bool HasDialogResponder();

    // --- Input dialogs -----------------------------------------
    // Modal input dialog TGloInputDlg: 1 (OK) with the value in val1 of
    // returnvalue, or 2 (cancel) with returnvalue untouched.
    static int DoInputBox(TUsualInputFrmType nType, const QVariant &inivalue, const QVariant &inivalueextra,
                          const QString &strPrompt, TjzqParam *returnvalue);
    // The same dialog on a value block of its own; the procedure gets the
    // modal result and the value when the dialog closes.
    static void DoInputBoxCallBack(TUsualInputFrmType nType, const QVariant &inivalue, const QVariant &inivalueextra,
                                   const QString &strPrompt, const TUsualInputFrmCloseProc &ACloseQueryProc);
    // One edit per prompt (a prompt whose first character is below U+0020
    // asks for a hidden text, that character is not shown).
    static void InputQuery_Multi(const QString &ACaption, const QStringList &APrompts, const QStringList &AValues,
                                 const TInputQueryCloseProc &ACloseQueryProc);
    // The same with a longest length per entry (0: no limit), for texts
    // bound for a column of that width: the edit takes no more characters.
    static void InputQuery_Multi(const QString &ACaption, const QStringList &APrompts, const QStringList &AValues,
                                 const QList<int> &AMaxLengths, const TInputQueryCloseProc &ACloseQueryProc);

    // Test seams: while set, the dialogs are not shown; the responder answers.
    using InputBoxResponder = std::function<int(const TInputBoxRequest &request, QVariant &value)>;
    static void SetInputBoxResponder(InputBoxResponder responder);
    using InputQueryResponder =
        std::function<int(const QString &caption, const QStringList &prompts, QStringList &values)>;
    static void SetInputQueryResponder(InputQueryResponder responder);
    // Answers a save dialog with the chosen full path; empty means cancel.
    using SaveFileResponder = std::function<QString(const TSaveFileRequest &request)>;
    static void SetSaveFileResponder(SaveFileResponder responder);
    // The save dialog of the exports, or its responder.
    static QString AskSaveFileName(const TSaveFileRequest &request);

    // --- Marks, animations and navigation -----------------------
    static void AppendGlowEffect(QWidget *targetctl, double secs, QRgb color);
    static void BaloonPopup(QWidget *Container, QWidget *ctl, const QString &msg, TPlacement cp);
    static void AnimateFloat(QObject *Target, const QByteArray &APropertyName, double NewValue, double Duration,
                             TAnimationType AType = TAnimationType::In,
                             TInterpolationType AInterpolation = TInterpolationType::Linear);
    static void AnimateFloatDelay(QObject *Target, const QByteArray &APropertyName, double NewValue, double Duration,
                                  double Delay, TAnimationType AType = TAnimationType::In,
                                  TInterpolationType AInterpolation = TInterpolationType::Linear);
    static void AnimateFloatWait(QObject *Target, const QByteArray &APropertyName, double NewValue, double Duration,
                                 TAnimationType AType = TAnimationType::In,
                                 TInterpolationType AInterpolation = TInterpolationType::Linear);
    static void ControlSwitch3DEffect(QWidget *ctl, const QString &coordinate, double duration);
    static void SwitchToTabWithTransition(QTabWidget *tabcontrol, QWidget *tabitem);
    static void SwitchToTabWithTransition(QStackedWidget *tabcontrol, QWidget *tabitem);
    static void UnpressedAllOtherButtonsExcept(QWidget *container, QAbstractButton *exceptbtn);
    static QWidget *GetControlParentForm(QWidget *ctl);
    static QPointF GetControlPopupMenu_PopupPointF(QWidget *ctl);
    static void OrderByFieldOnGridTitleClick(TLinkGridToDataSource *linker, int col_index);

    // --- Text, identity-number, money and date helpers ---------
    static QString jzqGetHZPinYin(const QString &AHzStr);
    static QString jzqConvertBirthdayToAge(const QDate &dtBirthday);
    static QString jzqConvertBirthdayToAgeByDate(const QDate &dtBirthday, const QDate &enddate);
    static QString MoneySmallToBig(double mfloat);
    static QString IDConvert15To18(const QString &sfzh15);
    static QString IDVerifyOK(const QString &sfzh);
    static QDateTime SkipDateTimeToBeginOfDay(const QDateTime &dt);
    static QDateTime SkipDateTimeToEndOfDay(const QDateTime &dt);
    static QDateTime MixDateWithTimeToNewDateTime(const QDateTime &dt, const QDateTime &tm);
    static QDateTime MixDateWithTimeToNewDateTime(const QDate &dt, const QTime &tm);
    static int32_t MyContainDays(const QDate &dt1, const QDate &dt2);
    static bool CombineDateStrAndTTimeToTDateTime(const QString &dtstr, const QDateTime &dt, QDateTime &dtResult);
    // Presets of the query windows; the server's clock when asked and set.
    static void GetDateTimeRange(int32_t lx, QDateTime &dt_begin, QDateTime &dt_end, bool bUseServerDateTime);
    // The same presets around a given reference time T.
    static void GetDateTimeRangeAt(int32_t lx, const QDateTime &T, QDateTime &dt_begin, QDateTime &dt_end);
    static bool CompressionStream_ZLib(QIODevice *in_stream, QIODevice *out_stream);
    // False as well when the stream would give more than maxOutputBytes: a
    // few kilobytes of zlib can stand for gigabytes.
    static constexpr qint64 DecompressionOutputLimit = qint64(256) * 1024 * 1024;
    static bool DecompressionStream_ZLib(QIODevice *in_stream, QIODevice *out_stream,
                                         qint64 maxOutputBytes = DecompressionOutputLimit);
    static TOSPlatform GloGetAppPlatform();

    // The data module lends its pinyin dictionary and server clock here (the
    // helpers do not link it). The newest owner serves; removing it falls
    // back to the one before.
    static void InstallDataServices(const void *owner, TPinYinDictionaryLookup pinyin, TServerClock serverClock);
    static void RemoveDataServices(const void *owner);

    // --- Spreadsheet export -------------------------------------
    static bool ExportGridToExcel(TLinkGridToDataSource *linker, const QList<int> *headlist, QString &fullfilename);

    // --- queue-call notice to the TV display apps ----------------------------
    // Broadcasts the call to the TV apps (UDP port 50885) on a thread of its
    // own and returns at once; failures are dropped.
    static void TongZhiJiaoHao_TVAPP(const TmyUserSecurityData *pusd, const QString &msg, bool bQing, bool bJiuZhen,
                                     bool bZhunBei, bool bQuYao, bool bJiaoFei, bool bZhiLiao);
    // Where the notices go: the network's broadcast address at port 50885,
    // unless a test sends them to an address and port of its own (on
    // 127.0.0.1; an empty address goes back to the broadcast). The notice
    // to an address of a test's own leaves unbound.
    static void SetTVNoticeDestination(const QString &address, quint16 port);
    // The notice's UTF-8 payload: identifier|please|message|five flags|room.
    static QByteArray TVNoticeDatagram(const TmyUserSecurityData *pusd, const QString &msg, bool bQing,
                                       bool bJiuZhen, bool bZhunBei, bool bQuYao, bool bJiaoFei, bool bZhiLiao);
};
