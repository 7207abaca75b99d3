/*
 * Edits the settings for printing on preprinted invoices and keeps them in the local configuration
 * through IniCfgDataModule. The constructor builds the controls and ends with FormCreate(), which
 * loads the stored values and then fills the style list. Choosing another style copies its paper
 * size into the width and height boxes, where it can still be adjusted. Nothing is written until
 * Button1Click(), which stores the values and closes the dialog; cancelling leaves the
 * configuration as it was.
 */
#include "UJiDaFaPiaoTaoDaGeShiFrm.h"

#include "UFrame_PRN_ShouFeiDan.h"
#include "UGloDefinition.h"
#include "UIniCfgDataModule.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The range does more than guide typing: QSpinBox also forces values set by code into it, and
// FormCreate() relies on that for stored values.
QSpinBox *numberBox(QWidget *parent, const char *name, int low, int high)
{
    auto *b = new QSpinBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setRange(low, high);
    b->setSingleStep(1);
    return b;
}

// Gives 0 when the configuration module does not exist or the entry does not convert to a number,
// so callers can't tell a missing setting from a stored 0.
int integerSetting(int id)
{
    return IniCfgDataModule ? IniCfgDataModule->ReadParamEntryInteger(id).toInt() : 0;
}

// The colours offered, all opaque.
const QList<QPair<QString, QRgb>> &colours()
{
    // qRgb() sets the alpha byte to FF, so black is 0xFF000000. selectColour() compares whole
    // values, which is why colours looked up here need that alpha byte too.
    static const QList<QPair<QString, QRgb>> list = {
        {QStringLiteral("黑色"), qRgb(0, 0, 0)},        {QStringLiteral("深蓝"), qRgb(0, 0, 128)},
        {QStringLiteral("蓝色"), qRgb(0, 0, 255)},      {QStringLiteral("深红"), qRgb(128, 0, 0)},
        {QStringLiteral("红色"), qRgb(255, 0, 0)},      {QStringLiteral("深绿"), qRgb(0, 128, 0)},
        {QStringLiteral("灰色"), qRgb(128, 128, 128)}, {QStringLiteral("紫色"), qRgb(128, 0, 128)},
    };
    return list;
}

} // namespace

// Creates the controls first and lays them out afterwards, because the layout helper takes
// finished widgets. Loading the settings comes last, when all controls exist.
TJiDaFaPiaoTaoDaGeShiFrm::TJiDaFaPiaoTaoDaGeShiFrm(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("JiDaFaPiaoTaoDaGeShiFrm"));
    setWindowTitle(QStringLiteral("机打发票套打格式设置"));
    auto *root = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("机打发票套打需要实际的样式票专门定制开发。本窗口格式设置只影响本台电脑套打发票，"
                                           "其他联网电脑套打发票需要分别设置。"),
                            this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: coral;"));
    root->addWidget(note);

    auto *form = new QGridLayout;
    ComboBox_YangShiJiHe = new QComboBox(this);
    ComboBox_YangShiJiHe->setObjectName(QStringLiteral("ComboBox_YangShiJiHe"));
    ComboBox_YangShiJiHe->setToolTip(QStringLiteral("选择一个发票样式用于套打发票。如果没有你们本地发票样式，联系开发者定制开发。"));
    CheckBox_Paper_NoScale = new QCheckBox(QStringLiteral("不设置发票宽度和高度，单张进纸让打印机自动识别"), this);
    CheckBox_Paper_NoScale->setObjectName(QStringLiteral("CheckBox_Paper_NoScale"));
    NumberBox_Paper_Width = numberBox(this, "NumberBox_Paper_Width", 30, 500);
    NumberBox_Paper_Heigth = numberBox(this, "NumberBox_Paper_Heigth", 30, 500);
    NumberBox_X_Offset = numberBox(this, "NumberBox_X_Offset", -50, 50);
    NumberBox_X_Offset->setToolTip(QStringLiteral("负数则打印向左移动，正数打印向右移动"));
    NumberBox_Y_Offset = numberBox(this, "NumberBox_Y_Offset", -50, 50);
    NumberBox_Y_Offset->setToolTip(QStringLiteral("负数则打印向上移动，正数打印向下移动"));
    NumberBox_X_DPI = numberBox(this, "NumberBox_X_DPI", 80, 2400);
    NumberBox_Y_DPI = numberBox(this, "NumberBox_Y_DPI", 80, 2400);
    for (QSpinBox *b : {NumberBox_X_DPI, NumberBox_Y_DPI})
        b->setToolTip(QStringLiteral("分辨率越高，字迹越清晰。需要在打印机硬件支持的范围。"));
    NumberBox_FontHeigth = new QDoubleSpinBox(this);
    NumberBox_FontHeigth->setObjectName(QStringLiteral("NumberBox_FontHeigth"));
    NumberBox_FontHeigth->setRange(0.2, 30);
    // One decimal place: a stored height with more digits is rounded to tenths when it is loaded
    // and is saved in that form.
    NumberBox_FontHeigth->setDecimals(1);
    NumberBox_FontHeigth->setSingleStep(0.1);
    Switch_FontBold = new QCheckBox(QStringLiteral("打印文字使用粗体"), this);
    Switch_FontBold->setObjectName(QStringLiteral("Switch_FontBold"));
    ComboColorBox_FontColor = new QComboBox(this);
    ComboColorBox_FontColor->setObjectName(QStringLiteral("ComboColorBox_FontColor"));
    for (const auto &[name, rgb] : colours()) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor::fromRgba(rgb));
        // The colour travels as a plain uint in the item data. selectColour() and FontColor() use
        // the same type, and the lookup depends on it.
        ComboColorBox_FontColor->addItem(QIcon(swatch), name, QVariant::fromValue(uint(rgb)));
    }
    NumberBox_MemoLineHeigth = numberBox(this, "NumberBox_MemoLineHeigth", 2, 30);

    int row = 0;
    // Adds one grid row of caption, control and optional unit. It captures row by reference and
    // advances it, so the order of the calls is the order on the screen; the check boxes placed
    // directly must advance row themselves.
    auto line = [&](const QString &caption, QWidget *w, const QString &unit = QString()) {
        form->addWidget(new QLabel(caption, this), row, 0);
        form->addWidget(w, row, 1);
        if (!unit.isEmpty())
            form->addWidget(new QLabel(unit, this), row, 2);
        ++row;
    };
    line(QStringLiteral("选择机打发票样式"), ComboBox_YangShiJiHe);
    form->addWidget(CheckBox_Paper_NoScale, row++, 0, 1, 3);
    const QString mm = QStringLiteral("毫米");
    line(QStringLiteral("机打发票宽度"), NumberBox_Paper_Width, mm);
    line(QStringLiteral("机打发票高度"), NumberBox_Paper_Heigth, mm);
    line(QStringLiteral("打印位置左右移动"), NumberBox_X_Offset, mm);
    line(QStringLiteral("打印位置上下移动"), NumberBox_Y_Offset, mm);
    line(QStringLiteral("打印机水平分辨率"), NumberBox_X_DPI, QStringLiteral("像素(DPI)"));
    line(QStringLiteral("打印机垂直分辨率"), NumberBox_Y_DPI, QStringLiteral("像素(DPI)"));
    line(QStringLiteral("打印文字字体高度"), NumberBox_FontHeigth, mm);
    form->addWidget(Switch_FontBold, row++, 0, 1, 3);
    line(QStringLiteral("打印文字使用颜色"), ComboColorBox_FontColor);
    line(QStringLiteral("费用明细每行高度"), NumberBox_MemoLineHeigth, mm);
    root->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("保存"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button_Exit = new QPushButton(QStringLiteral("取消"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button_Exit);
    root->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TJiDaFaPiaoTaoDaGeShiFrm::Button1Click);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // This connection is live before FormCreate() fills the list, so the filling has to block the
    // signal.
    connect(ComboBox_YangShiJiHe, &QComboBox::currentIndexChanged, this,
            &TJiDaFaPiaoTaoDaGeShiFrm::ComboBox_YangShiJiHeChange);

    FormCreate();
}

// Selects a colour, adding it to the list when it is not among those offered, so that a stored
// custom colour isn't lost on the next save. An added entry is named by its hex value: 0xFF123456
// appears as "#123456". The caller passes an opaque colour, otherwise a listed one would not be
// found.
void TJiDaFaPiaoTaoDaGeShiFrm::selectColour(QRgb colour)
{
    int index = ComboColorBox_FontColor->findData(QVariant::fromValue(uint(colour)));
    if (index < 0) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor::fromRgba(colour));
        ComboColorBox_FontColor->addItem(QIcon(swatch), QColor::fromRgba(colour).name(), QVariant::fromValue(uint(colour)));
        index = ComboColorBox_FontColor->count() - 1;
    }
    ComboColorBox_FontColor->setCurrentIndex(index);
}

// Without a selected entry the data converts to 0, and forcing the alpha byte turns that into
// opaque black.
QRgb TJiDaFaPiaoTaoDaGeShiFrm::FontColor() const
{
    return QRgb(ComboColorBox_FontColor->currentData().toUInt()) | 0xFF000000u;
}

// Loads the stored values into the controls. Paper size is set before the style list is filled,
// and the list's signal is blocked, so a size the operator adjusted survives reopening the dialog.
void TJiDaFaPiaoTaoDaGeShiFrm::FormCreate()
{
    // The stored flag is the reverse of the box: 0 means ticked, that is, no paper size is set. A
    // setting never stored therefore shows as ticked. Button1Click() reverses it in the same way.
    CheckBox_Paper_NoScale->setChecked(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_Paper_NoScale) == 0);
    // A box keeps its value within its range: a value outside it (0 for a
    // setting never stored) shows, and is saved again, as the nearest bound.
    NumberBox_Paper_Width->setValue(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_Paper_Width));
    NumberBox_Paper_Heigth->setValue(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_Paper_Height));
    // Zero lies inside the range of both offsets, so here a setting never stored shows as no
    // shift.
    NumberBox_X_Offset->setValue(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_X_OffSet));
    NumberBox_Y_Offset->setValue(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_Y_OffSet));
    NumberBox_X_DPI->setValue(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_X_DPI));
    NumberBox_Y_DPI->setValue(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_Y_DPI));
    NumberBox_MemoLineHeigth->setValue(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_MemoLineHeight));
    NumberBox_FontHeigth->setValue(
        IniCfgDataModule ? IniCfgDataModule->ReadParamEntryDouble(_TSQLite_IniRec::FaPiaoTaoDa_FontHeight).toDouble() : 0);
    // The colour is stored as a signed integer. Black, 0xFF000000, is saved as -16777216, and the
    // conversion through quint32 restores the same bits. A missing setting gives 0, which becomes
    // black once the alpha byte is forced.
    selectColour(QRgb(quint32(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_FontColor))) | 0xFF000000u);
    Switch_FontBold->setChecked(integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_FontBold) == 1);
    const int stored = integerSetting(_TSQLite_IniRec::FaPiaoTaoDa_YangShi_XuHao);

    // The styles offered, sorted by their text as UTF-16 code units.
    struct Entry {
        QString text;
        int number;
        QString remark;
    };
    // Styles not marked as usable are left out. The text joins name and size, so a 200 by 100
    // style ends in "( 200 x 100 )", and the remark becomes the entry's tooltip.
    QVector<Entry> entries;
    for (const _TaoDaFaPiaoYangShi &s : TFrame_PRN_ShouFeiDan::m_JiDaFaPiao_YangShiLieBiao)
        if (s.shifoukeyong)
            entries.append({s.mingcheng + QStringLiteral("( ") + QString::number(s.kuandu) + QStringLiteral(" x ")
                                + QString::number(s.gaodu) + QStringLiteral(" )"),
                            s.fapiao_yangshi_xuhao, s.beizhuxinxi});
    // The stable sort keeps entries with equal text in the order of the style list.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return QString::compare(a.text, b.text, Qt::CaseSensitive) < 0;
    });
    // Adding the first item to an empty combo box makes it current and would call
    // ComboBox_YangShiJiHeChange(), replacing the width and height just loaded with the style's
    // own. The block lasts until the method returns.
    const QSignalBlocker block(ComboBox_YangShiJiHe);
    ComboBox_YangShiJiHe->clear();
    for (const Entry &e : entries) {
        ComboBox_YangShiJiHe->addItem(e.text, e.number);
        ComboBox_YangShiJiHe->setItemData(ComboBox_YangShiJiHe->count() - 1, e.remark, Qt::ToolTipRole);
    }
    // The first entry is the default, -1 when no style is usable. It stays selected when the
    // stored number matches none of the entries.
    ComboBox_YangShiJiHe->setCurrentIndex(ComboBox_YangShiJiHe->count() > 0 ? 0 : -1);
    const int match = ComboBox_YangShiJiHe->findData(stored);
    if (match >= 0)
        ComboBox_YangShiJiHe->setCurrentIndex(match);
}

// Copies the chosen style's paper size into the two boxes, which hold it to 30 to 500. With no
// current entry it does nothing.
void TJiDaFaPiaoTaoDaGeShiFrm::ComboBox_YangShiJiHeChange()
{
    if (ComboBox_YangShiJiHe->currentIndex() < 0)
        return;
    // The style is found by its number and not by its place, because the combo box is sorted and
    // filtered while the source list is not.
    const int number = ComboBox_YangShiJiHe->currentData().toInt();
    for (const _TaoDaFaPiaoYangShi &s : TFrame_PRN_ShouFeiDan::m_JiDaFaPiao_YangShiLieBiao)
        if (s.fapiao_yangshi_xuhao == number) {
            NumberBox_Paper_Width->setValue(s.kuandu);
            NumberBox_Paper_Heigth->setValue(s.gaodu);
            return;
        }
}

// Writes the settings and closes the dialog as accepted. Without a configuration module there is
// nowhere to write, and the dialog just closes.
void TJiDaFaPiaoTaoDaGeShiFrm::Button1Click()
{
    if (IniCfgDataModule) {
        TIniCfgDataModule &ini = *IniCfgDataModule;
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_Paper_NoScale, CheckBox_Paper_NoScale->isChecked() ? 0 : 1);
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_Paper_Width, NumberBox_Paper_Width->value());
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_Paper_Height, NumberBox_Paper_Heigth->value());
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_X_OffSet, NumberBox_X_Offset->value());
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_Y_OffSet, NumberBox_Y_Offset->value());
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_X_DPI, NumberBox_X_DPI->value());
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_Y_DPI, NumberBox_Y_DPI->value());
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_MemoLineHeight, NumberBox_MemoLineHeigth->value());
        ini.WriteParamEntryDouble(_TSQLite_IniRec::FaPiaoTaoDa_FontHeight, NumberBox_FontHeigth->value());
        // The cast keeps the 32 bits of the colour, so the value may be negative; FormCreate()
        // undoes it.
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_FontColor, int(qint32(FontColor())));
        ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_FontBold, Switch_FontBold->isChecked() ? 1 : 0);
        // With no style selected the stored number is left alone, instead of being replaced by the
        // 0 that empty item data converts to.
        if (ComboBox_YangShiJiHe->currentIndex() >= 0)
            ini.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_YangShi_XuHao, ComboBox_YangShiJiHe->currentData().toInt());
        // Comes after the last write, so that the whole set is flushed together.
        ini.FlushAndClose();
    }
    accept();
}
