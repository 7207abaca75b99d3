/*
 * Puts up confirm, information and error boxes, or hands them to an installed responder so that no
 * window opens. The three calls share one responder and consult it at every call, so installing or
 * clearing it takes effect with the next message. Without one they run a modal box and return only
 * after it closes; the confirm call reports the answer through its callback before returning.
 */
#include "UjzqFunPack.h"

#include <QApplication>
#include <QMessageBox>

namespace {
TjzqFunPack::DialogResponder &responder()
{
    static TjzqFunPack::DialogResponder r;
    return r;
}

QWidget *dialogParent()
{
    // An open modal dialog comes first, so the box stacks above it instead of behind it.
    QWidget *w = QApplication::activeModalWidget();
    return w ? w : QApplication::activeWindow();
}
} // namespace

void TjzqFunPack::SetDialogResponder(DialogResponder r)
{
    responder() = std::move(r);
}

bool TjzqFunPack::HasDialogResponder()
{
    return bool(responder());
}

void TjzqFunPack::MessageBox_Confirm(const QString &msg, const TMessageBoxCloseProc &closeProc)
{
    int result;
    if (responder()) {
        result = responder()(TMessageBoxKind::Confirm, msg);
    } else {
        QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), msg,
                        QMessageBox::Yes | QMessageBox::No, dialogParent());
        box.setDefaultButton(QMessageBox::No);
        // Whatever ends the box other than Yes counts as mrNo.
        result = box.exec() == QMessageBox::Yes ? mrYes : mrNo;
    }
    if (closeProc)
        closeProc(result);
}

void TjzqFunPack::MessageBox_Information(const QString &msg)
{
    if (responder()) {
        responder()(TMessageBoxKind::Information, msg);
        return;
    }
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), msg,
                    QMessageBox::Ok, dialogParent());
    box.exec();
}

void TjzqFunPack::MessageBox_Error(const QString &msg)
{
    if (responder()) {
        responder()(TMessageBoxKind::Error, msg);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), msg,
                    QMessageBox::Ok, dialogParent());
    box.exec();
}
