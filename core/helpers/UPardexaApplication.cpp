/*
 * Sets up the application's name and Qt's Chinese texts, then stands in the path of every event
 * delivered through notify(). Each event is first offered to PressFocusedButton, which turns Enter
 * on certain focused buttons into a click; what it declines goes on to Qt's normal delivery. An
 * exception leaving either step is caught there and shown as a message, so that it does not unwind
 * through Qt's event loop.
 */
#include "UPardexaApplication.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>

TPardexaApplication::TPardexaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("pardexa"));
    setApplicationDisplayName(_GLOBAL_IDS_OEM_ProductName);
    // The clinic works in Chinese whatever the workstation's locale: the
    // buttons Qt draws itself (OK/Cancel/Yes/No) read 确定/取消/是/否.
    auto *qtTexts = new QTranslator(this);
    // The translator is installed only if its file loads; otherwise m_qtTexts is false and Qt's
    // own texts stay untranslated.
    m_qtTexts = qtTexts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && installTranslator(qtTexts);
}

bool TPardexaApplication::PressFocusedButton(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keypad Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter still fails the
    // test. Ignoring auto-repeat makes a held key click once.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat()
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(receiver);
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
        return false;
    // A dialog's push buttons press themselves on Enter (auto-default);
    // others, and tool buttons, would ignore it. Check boxes keep Space.
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        if (push->autoDefault() || push->isDefault())
            return false;
    } else if (!qobject_cast<QToolButton *>(button)) {
        return false;
    }
    button->click();
    // True makes notify() stop here, so the button never receives the key press itself.
    return true;
}

bool TPardexaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        if (PressFocusedButton(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportEscapedException(std::current_exception());
        return false;
    }
}

void TPardexaApplication::ReportEscapedException(std::exception_ptr error)
{
    QString text;
    try {
        // Rethrowing lets the catch clauses sort the error by type; the specific one must stay
        // ahead of the general ones.
        std::rethrow_exception(error);
    } catch (const EPardexaError &e) {
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("未知错误");
    }
    try {
        TjzqFunPack::MessageBox_Error(text);
    } catch (...) {
        // Showing the error must never end the program.
    }
}
