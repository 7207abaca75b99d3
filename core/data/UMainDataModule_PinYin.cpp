// The pinyin dictionary forward and the helper services lent to TjzqFunPack.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UjzqFunPack.h"

QString TMyDataModule::GetHanZiPinYin_ByDBLookup(const QString &hanzi)
{
    return m_HanZiPinYinDictionary.Lookup(Kit(), hanzi);
}

void TMyDataModule::InstallHelperServices()
{
    TjzqFunPack::InstallDataServices(
        this, [this](const QString &hanzi) { return GetHanZiPinYin_ByDBLookup(hanzi); },
        [this] { return DBExecProc_GetDBServerDateTime(); });
}

void TMyDataModule::RemoveHelperServices()
{
    TjzqFunPack::RemoveDataServices(this);
}
