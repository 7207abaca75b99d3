/*
 * Builds an entry panel with an item picker on top, read-only fields showing the picked item, then
 * the window's own inputs and a button. The window calls AddInput for its inputs in the order they
 * are filled in, and Finish last. m_inputs keeps that order, and eventFilter uses it to move the
 * focus on Enter.
 */
#include "UItemEntryPanel.h"

#include "UFrame_3MLJianSuo.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TItemEntryPanel::TItemEntryPanel(QWidget *parent, TMyDataModule &dm, T3MLClassSet classSet, const QString &nameLabel)
    : QWidget(parent)
{
    setFixedWidth(340);
    Picker = new TFrame_3MLJianSuo(this, classSet, Standard3MLLoader(dm));
    Picker->SetPopupSize(QSize(940, 360));
    // Uses Picker, so the picker must be created first. The fields take no focus, so Tab passes
    // over them to the inputs.
    auto shown = [this](const char *name, const char *field) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        Picker->BindControl(e, QString::fromLatin1(field));
        return e;
    };
    Edit_MC = shown("Edit_MC", "MC");
    Edit_GG = shown("Edit_GG", "GG");
    Edit_DW = shown("Edit_DW", "DW");
    Edit_SCDWDZ = shown("Edit_SCDWDZ", "SCDWDZ");
    m_form = new QFormLayout;
    m_form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    m_form->addRow(nameLabel, Edit_MC);
    m_form->addRow(QStringLiteral("规格"), Edit_GG);
    m_form->addRow(QStringLiteral("单位"), Edit_DW);
    m_form->addRow(QStringLiteral("生产单位"), Edit_SCDWDZ);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Picker);
    v->addLayout(m_form);
}

void TItemEntryPanel::AddInput(const QString &label, QWidget *input)
{
    m_form->addRow(label, input);
    input->installEventFilter(this);
    m_inputs << input;
}

void TItemEntryPanel::Finish(QPushButton *button, const QString &note)
{
    // The cast holds because the constructor gave this panel a QVBoxLayout.
    auto *v = static_cast<QVBoxLayout *>(layout());
    v->addWidget(button);
    if (!note.isEmpty()) {
        auto *label = new QLabel(note, this);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: #8B4513;"));
        v->addWidget(label);
    }
    v->addStretch(1);
    // The button ends the chain, so Enter in the last input moves to it. It gets no event filter,
    // so its own keys are left to it.
    m_inputs << button;
}

bool TItemEntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int at = int(m_inputs.indexOf(static_cast<QWidget *>(watched)));
        // With two inputs and the button the list holds three: Enter in the second input (at = 1)
        // focuses the button. An object not in the list gives -1 and is left alone.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at >= 0 && at + 1 < m_inputs.size()) {
            m_inputs[at + 1]->setFocus();
            // Swallows the key; passed on, Enter in a line edit could also press the dialog's
            // default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
