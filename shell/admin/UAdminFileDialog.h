#pragma once
// The file-open dialog of the administration windows, with a seam through
// which tests answer it.

#include <QString>
#include <functional>

class QWidget;

// Shows a file-open dialog: the chosen file's full path, empty when cancelled.
QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                        const QString &filter = QString());

// Test seam: while set, no dialog is shown; the responder gets the caption and
// the start folder and answers with a path (empty: cancelled).
using OpenFileResponder = std::function<QString(const QString &caption, const QString &folder)>;
void SetOpenFileResponder(OpenFileResponder responder);
