/*
 * Wraps each picker launcher in a call that answers a typed value or nothing. Every method empties
 * the one shared block, puts in its inputs, runs the launcher and reads the slots only on a result
 * of 1. The same slots carry inputs in and outputs back, so the check must stand before the first
 * read. The choices are filled by position, so the order of a struct's members must match the
 * order of the reads here.
 */
#include "UTypedPicks.h"

#include "UPickerLaunchers.h"

#include <QBuffer>

namespace {

// The shared block, emptied for a new call.
TjzqParam &freshBlock()
{
    // The caller gets a reference to the shared block, not a copy, so the next pick wipes whatever
    // was not read out.
    jzqUParam->EmptyValue();
    return *jzqUParam;
}

} // namespace

std::optional<TPatientChoice> TPick::Patient(QWidget *owner, TmyUserSecurityData *usd, const QString &heading,
                                             bool sealedToo)
{
    // val1 goes in as the heading and comes back as AAC001, val2 goes in as a flag and comes back
    // as the name. An empty heading leaves val1 as EmptyValue() left it.
    TjzqParam &p = freshBlock();
    if (!heading.isEmpty())
        p.val1 = heading;
    p.val2 = sealedToo;
    if (TPickerLaunchers::ShowCaseListBox(owner, usd, &p) != 1)
        return std::nullopt;
    return TPatientChoice{p.val1.toInt(), p.val2.toString(), p.val3.toDateTime(), p.val4.toString()};
}

std::optional<TItemChoice> TPick::Item(QWidget *owner, TmyUserSecurityData *usd, const QString &heading,
                                       bool delistedToo, const QString &lb3mdlb)
{
    TjzqParam &p = freshBlock();
    if (!heading.isEmpty())
        p.val1 = heading;
    p.val2 = delistedToo;
    // An empty lb3mdlb leaves val3 unset; after a pick the same slot holds GG.
    if (!lb3mdlb.isEmpty())
        p.val3 = lb3mdlb;
    if (TPickerLaunchers::Show3MXXListBox(owner, usd, &p) != 1)
        return std::nullopt;
    return TItemChoice{p.val1.toInt(), p.val2.toString(), p.val3.toString(), p.val4.toString(), p.val5.toString()};
}

std::optional<TSupplierChoice> TPick::Supplier(TmyUserSecurityData *usd)
{
    TjzqParam &p = freshBlock();
    if (TPickerLaunchers::ShowGongHuoShangXuanZeFrm(usd, &p) != 1)
        return std::nullopt;
    return TSupplierChoice{p.val1.toInt(), p.val2.toString()};
}

std::optional<TProvenPrescriptionChoice> TPick::ProvenPrescription(TmyUserSecurityData *usd)
{
    TjzqParam &p = freshBlock();
    if (TPickerLaunchers::ShowYanFangXuanZeFrm(usd, &p) != 1)
        return std::nullopt;
    return TProvenPrescriptionChoice{p.val1.toInt(), p.val2.toString(), p.val3.toString(), p.val4.toInt()};
}

std::optional<TCollectedOrderChoice> TPick::CollectedOrder(TmyUserSecurityData *usd)
{
    TjzqParam &p = freshBlock();
    if (TPickerLaunchers::ShowZhengDanYiZhuXuanZeFrm(usd, &p) != 1)
        return std::nullopt;
    return TCollectedOrderChoice{p.val1.toInt(), p.val2.toString(), p.val3.toString(), p.val4.toInt()};
}

std::optional<TOrderChoice> TPick::Order(TmyUserSecurityData *usd, qint64 bingrensn, bool unchargedOnly)
{
    // The patient and the uncharged filter travel as arguments, so the block carries outputs only.
    TjzqParam &p = freshBlock();
    if (TPickerLaunchers::ShowYiZhuXuanZeFrm(usd, bingrensn, &p, unchargedOnly) != 1)
        return std::nullopt;
    return TOrderChoice{p.val1.toInt(), p.val2.toInt(), p.val3.toInt(), p.val4.toDateTime()};
}

std::optional<TRecordTemplateChoice> TPick::RecordTemplate(TmyUserSecurityData *usd, bool shifouzhongyi)
{
    TjzqParam &p = freshBlock();
    if (TPickerLaunchers::ShowMenZhenRiZhiMuBanXuanZeFrm(usd, shifouzhongyi, &p) != 1)
        return std::nullopt;
    return TRecordTemplateChoice{p.val1.toInt(), p.val2.toInt(), p.val3.toString()};
}

std::optional<TRecordChoice> TPick::Record(TmyUserSecurityData *usd, qint64 bingrensn, qint64 shuxiezhesn)
{
    // Inputs and outputs sit in different slots: a patient goes in as val1 but comes back as val2,
    // since val1 then holds the record number. The writer likewise moves from val2 to val3.
    TjzqParam &p = freshBlock();
    if (bingrensn > 0)
        p.val1 = bingrensn;
    if (shuxiezhesn > 0)
        p.val2 = shuxiezhesn;
    if (TPickerLaunchers::ShowMenZhenRiZhiXuanZeFrm(usd, &p) != 1)
        return std::nullopt;
    return TRecordChoice{p.val1.toInt(),    p.val2.toInt(),    p.val3.toInt(),  p.val4.toDateTime(),
                         p.val5.toString(), p.val6.toString(), p.val7.toBool(), p.val8.toString()};
}

std::optional<TIcdChoice> TPick::IcdCode(TmyUserSecurityData *usd)
{
    TjzqParam &p = freshBlock();
    if (TPickerLaunchers::ShowICDBianMaXuanZeFrm(usd, &p) != 1)
        return std::nullopt;
    return TIcdChoice{p.val1.toString(), p.val2.toString()};
}

std::optional<TPrintTemplateChoice> TPick::PrintTemplate(TmyUserSecurityData *usd, const QString &fenlei,
                                                         bool usePreferred)
{
    TjzqParam &p = freshBlock();
    // The template content comes back through this buffer and only the printer name through the
    // block; the answer keeps its own bytes after ms is gone.
    QBuffer ms;
    if (TPickerLaunchers::ShowDaYinMuBanXuanZeFrm(usd, fenlei, ms, usePreferred, &p) != 1)
        return std::nullopt;
    return TPrintTemplateChoice{ms.data(), p.val1.toString()};
}
