/*
 * Opens the picker windows modally and passes their integer result back, while the chosen values
 * travel through the caller's TjzqParam block. Most launchers give the window that block directly;
 * the patient and catalogue-item pickers go through showOnPrivateCopy. Launchers without an Owner
 * argument use the active window as parent. ShowDaYinMuBanXuanZeFrm is the one launcher that can
 * answer without opening a window.
 */
#include "UPickerLaunchers.h"

#include "UBingLiNeiRongYuSheFrm.h"
#include "UBingRenXuanZeDlg.h"
#include "UDaYinMuBanXuanZeDlg.h"
#include "UF3MLXuanZeDlg.h"
#include "UGongHuoShangXuanZeDlg.h"
#include "UICDBianMaXuanZeDlg.h"
#include "UMainDataModule.h"
#include "UMenZhenRiZhiMuBanXuanZeDlg.h"
#include "UMenZhenRiZhiXuanZeDlg.h"
#include "UShouCangZhengDanYiZhuXuanZeDlg.h"
#include "UTuPianChaKanFrm.h"
#include "UYanFangXuanZeDlg.h"
#include "UYiZhuXuanZeDlg.h"

#include <QApplication>
#include <memory>

namespace {

// Builds the window (an error while it loads its first list leaves here and
// the half-built window is gone), shows it modally, frees it and answers its
// result.
template <class Window, class... Args>
int showModal(Args &&...args)
{
    // The pointer frees the window on every way out, also when exec ends with an exception.
    std::unique_ptr<Window> window(new Window(std::forward<Args>(args)...));
    return window->exec();
}

// The two list launchers run their dialog on a copy of the caller's block
// and copy all eight values back whatever the result.
template <class Window>
int showOnPrivateCopy(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *ps)
{
    // The copy lives on this stack frame, which is enough because showModal returns only after the
    // window is closed and freed. If it throws, the copying back is skipped and the caller's block
    // stays unchanged.
    TjzqParam copy = *ps;
    const int result = showModal<Window>(Owner, usd, &copy);
    *ps = copy;
    return result;
}

} // namespace

QWidget *TPickerLaunchers::ActiveForm()
{
    // activeWindow is null while another application has the focus; the picker then opens without
    // a parent.
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

int TPickerLaunchers::ShowCaseListBox(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *ps)
{
    return showOnPrivateCopy<TBingRenXuanZeDlg>(Owner, usd, ps);
}

int TPickerLaunchers::Show3MXXListBox(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *ps)
{
    return showOnPrivateCopy<TF3MLXuanZeDlg>(Owner, usd, ps);
}

int TPickerLaunchers::ShowGongHuoShangXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps)
{
    return showModal<TGongHuoShangXuanZeDlg>(ActiveForm(), usd, ps);
}

int TPickerLaunchers::ShowYanFangXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps)
{
    return showModal<TYanFangXuanZeDlg>(ActiveForm(), usd, ps);
}

int TPickerLaunchers::ShowZhengDanYiZhuXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps)
{
    return showModal<TShouCangZhengDanYiZhuXuanZeDlg>(ActiveForm(), usd, ps);
}

int TPickerLaunchers::ShowYiZhuXuanZeFrm(TmyUserSecurityData *usd, qint64 bingrensn, TjzqParam *ps,
                                         bool bZhiXianShiWeiShouFei)
{
    // The window takes the block before the patient number, the launcher the other way round.
    return showModal<TYiZhuXuanZeDlg>(ActiveForm(), usd, ps, bingrensn, bZhiXianShiWeiShouFei);
}

int TPickerLaunchers::ShowMenZhenRiZhiMuBanXuanZeFrm(TmyUserSecurityData *usd, bool shifouzhongyi, TjzqParam *ps)
{
    return showModal<TMenZhenRiZhiMuBanXuanZeDlg>(ActiveForm(), usd, ps, shifouzhongyi);
}

int TPickerLaunchers::ShowMenZhenRiZhiXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps)
{
    return showModal<TMenZhenRiZhiXuanZeDlg>(ActiveForm(), usd, ps);
}

int TPickerLaunchers::ShowICDBianMaXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps)
{
    return showModal<TICDBianMaXuanZeDlg>(ActiveForm(), usd, ps);
}

int TPickerLaunchers::ShowTuPianChaKanFrm(TmyUserSecurityData *usd, const QImage *tupian, const QString &miaosu,
                                          qint64 bingrensn)
{
    return showModal<TTuPianChaKanFrm>(ActiveForm(), usd, tupian, miaosu, bingrensn);
}

int TPickerLaunchers::ShowBingLiNeiRongYuSheFrm(QWidget *Owner, TmyUserSecurityData *usd, const QString &kemu)
{
    return showModal<TBingLiNeiRongYuSheFrm>(Owner, usd, kemu);
}

int TPickerLaunchers::ShowDaYinMuBanXuanZeFrm(TmyUserSecurityData *usd, const QString &fenlei, QBuffer &ms,
                                              bool bShiYongShouXuan, TjzqParam *param)
{
    if (bShiYongShouXuan) {
        // This lookup comes before any change to param or ms, so an error raised by it leaves both
        // as they were.
        const std::optional<TPreferredPrintTemplate> preferred = MyDataModule->ReadPreferredPrintTemplate(fenlei);
        if (preferred) {
            param->val1 = preferred->ZHIDINGDAYINJI.trimmed();
            // QBuffer does not accept setData while it is open, so a buffer the caller left open
            // is closed first.
            if (ms.isOpen())
                ms.close();
            ms.setData(preferred->MUBANNEIRONG);
            ms.open(QIODevice::ReadWrite);
            // Callers read from the current position, so the stream is left at its start, and open
            // for reading and writing.
            ms.seek(0);
            return 1;
        }
        // None, or several (inconsistent data): the user chooses.
    }
    return showModal<TDaYinMuBanXuanZeDlg>(ActiveForm(), usd, fenlei, ms, param);
}
