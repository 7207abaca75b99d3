#pragma once
// The entry panel of a window that works on one catalogue item at a time
// (barcodes, item insurance codes): the picker panel, the chosen item's name,
// specification, unit and producer shown read-only, then the window's own
// inputs and its button. Enter in an input moves on to the next one and from
// the last to the button, as a scanner's Enter does.

#include "U3MLJianSuoFilter.h"

#include <QVector>
#include <QWidget>

class QFormLayout;
class QLineEdit;
class QPushButton;
class TFrame_3MLJianSuo;
class TMyDataModule;

class TItemEntryPanel : public QWidget
{
    Q_OBJECT
public:
    TItemEntryPanel(QWidget *parent, TMyDataModule &dm, T3MLClassSet classSet, const QString &nameLabel);

    TFrame_3MLJianSuo *Picker;
    QLineEdit *Edit_MC;
    QLineEdit *Edit_GG;
    QLineEdit *Edit_DW;
    QLineEdit *Edit_SCDWDZ;

    // An input under the shown fields, in the order Enter goes through them.
    void AddInput(const QString &label, QWidget *input);
    // The button the inputs lead to, and a note under it (none when empty).
    void Finish(QPushButton *button, const QString &note = QString());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFormLayout *m_form;
    QVector<QWidget *> m_inputs;
};
