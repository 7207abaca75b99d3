/*
 * Asks the user for one value (text, number, date, time or list choice) in a dialog whose input
 * row depends on the requested type. The constructor builds a row for each kind, hides them all,
 * then shows and fills the one needed. Button_OKClick checks and converts the entry, stores it in
 * val1 of the caller's parameter block and closes the dialog. Cancelling leaves that block
 * untouched. The event filter adds keyboard and wheel handling to the text field and the list.
 */
#include "UGloInputDlg.h"

#include "UGloDefinition.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <chrono>
#include <cmath>

namespace {

// The label comes back through the reference so that the constructor can set the prompt later. The
// row is hidden explicitly, otherwise showing the dialog would show it too. Everything is owned
// through Qt parents, so nothing has to be deleted by hand.
QWidget *makeRow(QWidget *parent, const char *name, QLabel *&label, const char *labelName)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(QStringLiteral("请输入"), row);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setWordWrap(true);
    layout->addWidget(label);
    row->hide();
    return row;
}

// The type is tested first because QVariant would also convert a text to a date. Other types and
// invalid dates leave the editor at its preset value.
bool holdsDate(const QVariant &v)
{
    return (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) && v.toDate().isValid();
}

bool holdsTime(const QVariant &v)
{
    return (v.typeId() == QMetaType::QTime || v.typeId() == QMetaType::QDateTime) && v.toTime().isValid();
}

} // namespace

uint32_t TGloInputDlg::TickCount()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// returnParam may be null and is not owned; it must stay alive until the dialog has been answered.
// The start tick is taken at construction, not when the dialog is shown.
TGloInputDlg::TGloInputDlg(QWidget *Owner, TUsualInputFrmType nType, const QVariant &inivalue,
                           const QVariant &inivalueextra, const QString &strPrompt, TjzqParam *returnParam)
    : QDialog(Owner), m_type(nType), m_returnparam(returnParam), m_StartTimeTick(TickCount())
{
    setObjectName(QStringLiteral("GloInputDlg"));
    setWindowTitle(QStringLiteral("数据输入"));
    resize(650, 210);

    auto *main = new QVBoxLayout(this);
    Layout_String = makeRow(this, "Layout_String", Label_String, "Label_String");
    Edit_String = new QLineEdit(Layout_String);
    Edit_String->setObjectName(QStringLiteral("Edit_String"));
    Layout_String->layout()->addWidget(Edit_String);

    Layout_Date = makeRow(this, "Layout_Date", Label_Date, "Label_Date");
    DateEdit_Date = new QDateEdit(QDate::currentDate(), Layout_Date);
    DateEdit_Date->setObjectName(QStringLiteral("DateEdit_Date"));
    DateEdit_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_Date->setCalendarPopup(true);
    Layout_Date->layout()->addWidget(DateEdit_Date);

    Layout_Time = makeRow(this, "Layout_Time", Label_Time, "Label_Time");
    TimeEdit_Time = new QTimeEdit(QTime::currentTime(), Layout_Time);
    TimeEdit_Time->setObjectName(QStringLiteral("TimeEdit_Time"));
    TimeEdit_Time->setDisplayFormat(QStringLiteral("HH:mm"));
    Layout_Time->layout()->addWidget(TimeEdit_Time);

    Layout_DateTime = makeRow(this, "Layout_DateTime", Label_DateTime, "Label_DateTime");
    DateEdit_DateTime = new QDateEdit(QDate::currentDate(), Layout_DateTime);
    DateEdit_DateTime->setObjectName(QStringLiteral("DateEdit_DateTime"));
    DateEdit_DateTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_DateTime->setCalendarPopup(true);
    TimeEdit_DateTime = new QTimeEdit(QTime::currentTime(), Layout_DateTime);
    TimeEdit_DateTime->setObjectName(QStringLiteral("TimeEdit_DateTime"));
    TimeEdit_DateTime->setDisplayFormat(QStringLiteral("HH:mm"));
    Layout_DateTime->layout()->addWidget(DateEdit_DateTime);
    Layout_DateTime->layout()->addWidget(TimeEdit_DateTime);

    Layout_SingleList = makeRow(this, "Layout_SingleList", Label_SingleList, "Label_SingleList");
    ComboBox_SingleList = new QComboBox(Layout_SingleList);
    ComboBox_SingleList->setObjectName(QStringLiteral("ComboBox_SingleList"));
    ComboBox_SingleList->setMaxVisibleItems(12);
    Layout_SingleList->layout()->addWidget(ComboBox_SingleList);

    // Hidden rows take no space in the layout, so the visible one moves to the top whatever its
    // place in this list.
    for (QWidget *row : {Layout_String, Layout_Date, Layout_Time, Layout_DateTime, Layout_SingleList})
        main->addWidget(row);
    main->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button_OK = new QPushButton(QStringLiteral("确认"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_Cancle = new QPushButton(QStringLiteral("取消"), this);
    Button_Cancle->setObjectName(QStringLiteral("Button_Cancle"));
    // No default button: Enter must never answer the dialog on its own (the
    // Enter that opened it may still be held down).
    for (QPushButton *b : {Button_OK, Button_Cancle}) {
        // Push buttons inside a QDialog are auto-default from the start and would become the
        // default on gaining focus, so both settings are switched off.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    connect(Button_OK, &QPushButton::clicked, this, &TGloInputDlg::Button_OKClick);
    connect(Button_Cancle, &QPushButton::clicked, this, &TGloInputDlg::Button_CancleClick);

    // Only these two fields are filtered. Key presses in the date and time editors take Qt's
    // normal path.
    Edit_String->installEventFilter(this);
    ComboBox_SingleList->installEventFilter(this);

    switch (m_type) {
    case eIT_Text:
        Layout_String->show();
        // A prompt starting with a control character asks for a hidden
        // entry (a password), as in the multi-field query.
        if (!strPrompt.isEmpty() && strPrompt.at(0).unicode() < 0x20) {
            Label_String->setText(strPrompt.mid(1));
            Edit_String->setEchoMode(QLineEdit::Password);
        } else {
            Label_String->setText(strPrompt);
        }
        Edit_String->setText(inivalue.toString());
        // The whole text is selected so that the first key typed replaces the suggestion.
        Edit_String->selectAll();
        Edit_String->setFocus();
        break;
    case eIT_Integer:
    case eIT_Float: {
        Layout_String->show();
        Label_String->setText(strPrompt);
        const bool integer = m_type == eIT_Integer;
        // The validator limits the characters, not the form: "--5", "1.2.3" or an empty field get
        // past it and are turned down only in Button_OKClick.
        Edit_String->setValidator(new QRegularExpressionValidator(
            QRegularExpression(integer ? QStringLiteral("[-0-9]*") : QStringLiteral("[-.0-9]*")), Edit_String));
        Edit_String->setToolTip(_ucsvGloInputFrm_DecimalInputHInt);
        // A start value that is not a number shows as 0. Fifteen significant digits keep binary
        // remainders out of sight: 0.30000000000000004 appears as 0.3.
        Edit_String->setText(integer ? QString::number(inivalue.toInt())
                                     : QString::number(inivalue.toDouble(), 'g', 15));
        Edit_String->selectAll();
        Edit_String->setFocus();
        break;
    }
    case eIT_Date:
        Layout_Date->show();
        Label_Date->setText(strPrompt);
        // Without a usable start value the editor keeps the current date set when it was created.
        if (holdsDate(inivalue))
            DateEdit_Date->setDate(inivalue.toDate());
        DateEdit_Date->setFocus();
        break;
    case eIT_Time:
        Layout_Time->show();
        Label_Time->setText(strPrompt);
        if (holdsTime(inivalue))
            TimeEdit_Time->setTime(inivalue.toTime());
        TimeEdit_Time->setFocus();
        break;
    case eIT_DateTime:
        Layout_DateTime->show();
        Label_DateTime->setText(strPrompt);
        // Only a full date with time is taken here; a plain QDate leaves both editors at the
        // current moment.
        if (inivalue.typeId() == QMetaType::QDateTime && inivalue.toDateTime().isValid()) {
            DateEdit_DateTime->setDate(inivalue.toDate());
            TimeEdit_DateTime->setTime(inivalue.toTime());
        }
        DateEdit_DateTime->setFocus();
        break;
    case eIT_SingleList: {
        // The list items themselves travel in inivalue, so any other type is a mistake of the
        // caller. Throwing here is possible because the QDialog base is already built and its
        // destructor deletes the children made so far.
        if (inivalue.typeId() != QMetaType::QStringList)
            throw EPardexaError(QStringLiteral("Invalid class typecast"));
        Layout_SingleList->show();
        Label_SingleList->setText(strPrompt);
        const QStringList items = inivalue.toStringList();
        ComboBox_SingleList->addItems(items);
        // -1 means no choice. It also has to be set explicitly, as addItems selects the first
        // entry of an empty box by itself.
        int index = -1;
        if (inivalueextra.typeId() == QMetaType::Int || inivalueextra.typeId() == QMetaType::LongLong
            || inivalueextra.typeId() == QMetaType::UInt) {
            const qint64 wanted = inivalueextra.toLongLong();
            // With three items, 0 to 2 are accepted; 3 or a negative number leaves nothing
            // selected.
            if (wanted >= 0 && wanted < items.size())
                index = int(wanted);
        }
        ComboBox_SingleList->setCurrentIndex(index);
        ComboBox_SingleList->setFocus();
        break;
    }
    }
}

bool TGloInputDlg::keyWindowOpen() const
{
    // Unsigned subtraction stays right when the counter wraps: a start of 4294967200 and a current
    // value of 300 give 396. Exactly 300 ms is still too early.
    return uint32_t(TickCount() - m_StartTimeTick) > 300;
}

// Steps the number in the field and drops its fraction first, towards zero: 2.7 up gives 3 and
// -2.7 up gives -1. The limit of 9.0e15 lies below 2 to the 53rd, so the double still holds whole
// numbers exactly and the cast to 64 bits cannot overflow.
void TGloInputDlg::stepNumber(int delta)
{
    bool ok = false;
    const double value = Edit_String->text().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 9.0e15)
        return; // not a number: left as it is
    Edit_String->setText(QString::number(qint64(std::trunc(value)) + delta));
}

// Returning true consumes the event, so the field and the dialog do not act on it a second time.
// Whatever is not handled goes on to QDialog.
bool TGloInputDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_String) {
        const bool numeric = m_type == eIT_Integer || m_type == eIT_Float;
        if (event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            // A held key may send repeated releases; only the real one counts.
            if (key->isAutoRepeat())
                return false;
            // Enter answers on release, and only once the opening time window has passed. A
            // release that comes sooner is left unhandled here.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && keyWindowOpen()) {
                Button_OKClick();
                return true;
            }
            if (key->key() == Qt::Key_Escape && keyWindowOpen()) {
                Button_CancleClick();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress && numeric) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Plain text entries do not get here, since stepping makes sense only for numbers.
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                stepNumber(key->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::Wheel && numeric) {
            const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
            // One wheel event is one step, however large its angle. A purely horizontal turn
            // changes nothing but is consumed as well.
            if (dy != 0)
                stepNumber(dy > 0 ? 1 : -1);
            return true;
        }
    } else if (watched == ComboBox_SingleList && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Button_OKClick();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Button_CancleClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A failed conversion shows a balloon beside the field, returns the focus and leaves without
// closing, so the caller's block changes only for a value that passed.
void TGloInputDlg::Button_OKClick()
{
    QVariant value;
    switch (m_type) {
    case eIT_Text:
        value = Edit_String->text();
        break;
    case eIT_Integer: {
        bool ok = false;
        // Besides malformed text this refuses numbers beyond the int range, such as 3000000000,
        // which the validator lets through.
        const int n = Edit_String->text().toInt(&ok);
        if (!ok) {
            TjzqFunPack::BaloonPopup(this, Edit_String, _ucsvGloInputFrm_InputIntegerError, TPlacement::Right);
            Edit_String->setFocus();
            return;
        }
        value = n;
        break;
    }
    case eIT_Float: {
        bool ok = false;
        const double d = Edit_String->text().toDouble(&ok);
        if (!ok || !std::isfinite(d)) {
            TjzqFunPack::BaloonPopup(this, Edit_String, _ucsvGloInputFrm_InputFloatErrOr, TPlacement::Right);
            Edit_String->setFocus();
            return;
        }
        value = d;
        break;
    }
    case eIT_Date:
        value = DateEdit_Date->date();
        break;
    case eIT_Time:
        value = TimeEdit_Time->time();
        break;
    case eIT_DateTime:
        value = TjzqFunPack::MixDateWithTimeToNewDateTime(DateEdit_DateTime->date(), TimeEdit_DateTime->time());
        break;
    case eIT_SingleList:
        // The caller gets the position in the list, not the text, and -1 when nothing was
        // selected.
        value = ComboBox_SingleList->currentIndex();
        break;
    }
    // The value is stored before done(), which announces the result and may wake the caller.
    // Without a block the value is dropped and only the result code remains.
    if (m_returnparam)
        m_returnparam->val1 = value;
    done(mrOk);
}

// This must call done() and not reject(), which is overridden below to come back here and would
// recurse without end.
void TGloInputDlg::Button_CancleClick()
{
    done(mrCancel);
}

// QDialog calls this for Escape and for closing the window, so these end with the same result code
// as the cancel button.
void TGloInputDlg::reject()
{
    Button_CancleClick();
}
