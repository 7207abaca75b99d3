/*
 * Asks for one file to open, through Qt's dialog or the responder kept in a function-local static;
 * the responder is not given the filter.
 */
#include "UAdminFileDialog.h"

#include <QFileDialog>

namespace {
OpenFileResponder &responder()
{
    static OpenFileResponder r;
    return r;
}
} // namespace

QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (responder())
        return responder()(caption, folder);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void SetOpenFileResponder(OpenFileResponder r)
{
    responder() = std::move(r);
}
