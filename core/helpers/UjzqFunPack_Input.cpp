// The input boxes, the multi-field text query and the save dialog
// of the exports, each with the seam through which tests answer them.
#include "UjzqFunPack.h"

#include "UGloDefinition.h"
#include "UGloInputDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Each of these three holders creates its function on first use. It is empty by default, and then
// the real dialog is shown.
TjzqFunPack::InputBoxResponder &inputBoxResponder()
{
    static TjzqFunPack::InputBoxResponder r;
    return r;
}

TjzqFunPack::InputQueryResponder &inputQueryResponder()
{
    static TjzqFunPack::InputQueryResponder r;
    return r;
}

TjzqFunPack::SaveFileResponder &saveFileResponder()
{
    static TjzqFunPack::SaveFileResponder r;
    return r;
}

// A modal dialog comes first, so that a new one opens above it rather than behind. The result may
// be null when no window of the application is active.
QWidget *dialogParent()
{
    QWidget *w = QApplication::activeModalWidget();
    return w ? w : QApplication::activeWindow();
}

// "text|*.A;*.B|text2|*.C" -> "text (*.A *.B);;text2 (*.C)"
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Reads pairs of description and patterns; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // A pattern with capitals is listed in lower case as well: *.XLS gives "*.XLS *.xls",
        // while *.xls appears once.
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << p.trimmed();
            if (p.trimmed().toLower() != p.trimmed())
                patterns << p.trimmed().toLower(); // the file system is case-sensitive here
        }
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace

// Replaces the previous responder. An empty function brings the dialog back, and the same holds
// for the two setters below.
void TjzqFunPack::SetInputBoxResponder(InputBoxResponder r)
{
    inputBoxResponder() = std::move(r);
}

void TjzqFunPack::SetInputQueryResponder(InputQueryResponder r)
{
    inputQueryResponder() = std::move(r);
}

void TjzqFunPack::SetSaveFileResponder(SaveFileResponder r)
{
    saveFileResponder() = std::move(r);
}

// Returns the modal result. With a responder in place no dialog is made, and returnvalue is
// written only for mrOk and only if the caller passed one.
int TjzqFunPack::DoInputBox(TUsualInputFrmType nType, const QVariant &inivalue, const QVariant &inivalueextra,
                            const QString &strPrompt, TjzqParam *returnvalue)
{
    if (inputBoxResponder()) {
        QVariant value;
        const int result = inputBoxResponder()({nType, inivalue, inivalueextra, strPrompt}, value);
        if (result == mrOk && returnvalue)
            returnvalue->val1 = value;
        return result;
    }
    TGloInputDlg dlg(dialogParent(), nType, inivalue, inivalueextra, strPrompt, returnvalue);
    return dlg.exec();
}

void TjzqFunPack::DoInputBoxCallBack(TUsualInputFrmType nType, const QVariant &inivalue,
                                     const QVariant &inivalueextra, const QString &strPrompt,
                                     const TUsualInputFrmCloseProc &ACloseQueryProc)
{
    TjzqParam block;
    const int result = DoInputBox(nType, inivalue, inivalueextra, strPrompt, &block);
    // The callback runs after a cancel too, so it has to look at the result before using the
    // value.
    if (ACloseQueryProc)
        ACloseQueryProc(result, block.val1);
}

void TjzqFunPack::InputQuery_Multi(const QString &ACaption, const QStringList &APrompts, const QStringList &AValues,
                                   const TInputQueryCloseProc &ACloseQueryProc)
{
    // The empty list of lengths means that no field is limited.
    InputQuery_Multi(ACaption, APrompts, AValues, {}, ACloseQueryProc);
}

void TjzqFunPack::InputQuery_Multi(const QString &ACaption, const QStringList &APrompts, const QStringList &AValues,
                                   const QList<int> &AMaxLengths, const TInputQueryCloseProc &ACloseQueryProc)
{
    // There is exactly one value for each prompt: missing ones become empty strings and surplus
    // ones are dropped. Three prompts with one value give three entries, so indexing by prompt
    // below stays in range.
    QStringList values;
    for (int i = 0; i < APrompts.size(); ++i)
        values << AValues.value(i);
    int result;
    if (inputQueryResponder()) {
        result = inputQueryResponder()(ACaption, APrompts, values);
        // An answer stands for what was typed: the edits would have taken
        // no more than their limit.
        for (int i = 0; i < values.size() && i < AMaxLengths.size(); ++i)
            if (AMaxLengths[i] > 0)
                values[i].truncate(AMaxLengths[i]);
    } else {
        QDialog dlg(dialogParent());
        dlg.setObjectName(QStringLiteral("InputQueryDlg"));
        dlg.setWindowTitle(ACaption);
        auto *layout = new QVBoxLayout(&dlg);
        auto *form = new QFormLayout;
        QList<QLineEdit *> edits;
        for (int i = 0; i < APrompts.size(); ++i) {
            QString prompt = APrompts[i];
            auto *edit = new QLineEdit(values[i], &dlg);
            edit->setObjectName(QStringLiteral("Edit_Query_%1").arg(i));
            edit->setMinimumWidth(260); // a proposed backup name shows whole
            // A length of 0 or less, or a list that is too short, leaves the field unlimited. An
            // initial value that is too long is cut by the edit itself.
            if (i < AMaxLengths.size() && AMaxLengths[i] > 0)
                edit->setMaxLength(AMaxLengths[i]);
            // A first character below 0x20 is a mark, not text: it is removed from the label and
            // makes the field a password field. The test for an empty prompt must come before
            // at(0).
            if (!prompt.isEmpty() && prompt.at(0).unicode() < 0x20) {
                prompt.remove(0, 1);
                edit->setEchoMode(QLineEdit::Password);
            }
            form->addRow(new QLabel(prompt, &dlg), edit);
            edits << edit;
        }
        layout->addLayout(form);
        auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        layout->addWidget(box);
        // The buttons end the dialog with the mr codes directly, so exec() returns what the
        // callback expects.
        QObject::connect(box, &QDialogButtonBox::accepted, &dlg, [&dlg] { dlg.done(mrOk); });
        QObject::connect(box, &QDialogButtonBox::rejected, &dlg, [&dlg] { dlg.done(mrCancel); });
        result = dlg.exec();
        // Closing the window by other means, such as the Escape key, gives a different code, which
        // is turned into mrCancel here.
        if (result != mrOk)
            result = mrCancel;
        // The texts are copied while the dialog still exists, and after a cancel as well.
        for (int i = 0; i < edits.size(); ++i)
            values[i] = edits[i]->text();
    }
    if (ACloseQueryProc)
        ACloseQueryProc(result, values);
}

// Returns an empty string when the user cancels, and ExportGridToExcel ends quietly on that. A
// responder's answer is passed on unchanged.
QString TjzqFunPack::AskSaveFileName(const TSaveFileRequest &request)
{
    if (saveFileResponder())
        return saveFileResponder()(request);
    QFileDialog dlg(dialogParent(), request.title, request.initialFolder, qtFilter(request.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(request.defaultSuffix);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    dlg.selectFile(request.initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}
