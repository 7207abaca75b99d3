/*
 * Builds the small controls the order windows have in common and fills the patient status bar from
 * a patient record. Each builder creates its control under the given parent, which owns it through
 * Qt, names it through Named and returns a plain pointer for the caller to place in a layout.
 */
#include "UOrderWindowParts.h"

#include "UOrderSheetWidgets.h"
#include "UjzqFunPack.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

QTableView *ListGrid(QWidget *parent, const char *name)
{
    auto *g = Named(new QTableView(parent), name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    // The vertical header still sets the height of the rows while it is hidden.
    g->verticalHeader()->setDefaultSectionSize(22);
    return g;
}

QLabel *TitleBarLabel(QWidget *titleBar, const QString &text)
{
    auto *l = Named(new QLabel(text, titleBar), "Label_MainTitle");
    QFont f = l->font();
    f.setPixelSize(26);
    f.setBold(true);
    l->setFont(f);
    SetTextColor(l, 0xFFD2691E);
    return l;
}

QPushButton *TitleBarButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = Named(new QPushButton(text, parent), name);
    // In a dialog an auto-default button would be pressed by Enter typed in a field.
    b->setAutoDefault(false);
    b->setMinimumWidth(96);
    return b;
}

QLabel *StatusBarLabel(QWidget *parent, const char *name, QRgb color)
{
    auto *l = Named(new QLabel(parent), name);
    QFont f = l->font();
    f.setPixelSize(16);
    l->setFont(f);
    SetTextColor(l, color);
    return l;
}

void ShowPatientInStatusBar(const TPatientData &pd, QLabel *name, QLabel *sex, QLabel *age, QLabel *address,
                            QLabel *pastIllness, QLabel *allergies)
{
    name->setText(pd.aac003.toString());
    sex->setText(pd.xb.toString());
    // The age is worked out here from the birth date, so the label shows the age at this call.
    age->setText(TjzqFunPack::jzqConvertBirthdayToAge(pd.csrq.toDate()));
    address->setText(pd.lxdz_txdz.toString());
    pastIllness->setText(pd.PastIllness.toString());
    allergies->setText(pd.AllergyDrug.toString());
}
