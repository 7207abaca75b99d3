/*
 * Keeps one process-wide table that turns a class name into a new window. Factories go in through
 * Register and RegisterVisit; Create and CreateVisit give null when none was registered. The
 * open-window slots are separate: Create does not fill them, so a window is found by OpenInstance
 * only after SetOpenInstance.
 */
#include "UWindowRegistry.h"

TWindowRegistry &TWindowRegistry::Instance()
{
    static TWindowRegistry registry;
    return registry;
}

void TWindowRegistry::Register(const QString &className, Factory factory)
{
    // A second registration under the same name replaces the first.
    m_factories.insert(className, std::move(factory));
}

void TWindowRegistry::RegisterVisit(VisitFactory factory)
{
    m_visit = std::move(factory);
}

bool TWindowRegistry::Has(const QString &className) const
{
    return m_factories.contains(className);
}

QStringList TWindowRegistry::RegisteredClasses() const
{
    return m_factories.keys();
}

QWidget *TWindowRegistry::Create(const QString &className, QWidget *owner, TmyUserSecurityData *usd) const
{
    const auto it = m_factories.constFind(className);
    return it == m_factories.constEnd() ? nullptr : (*it)(owner, usd);
}

QWidget *TWindowRegistry::CreateVisit(QWidget *owner, TmyUserSecurityData *usd, qint64 patient) const
{
    return m_visit ? m_visit(owner, usd, patient) : nullptr;
}

QWidget *TWindowRegistry::OpenInstance(const QString &className) const
{
    // An unknown name yields a default, null QPointer, so an empty slot and a destroyed window
    // both read as nullptr.
    return m_open.value(className).data();
}

void TWindowRegistry::SetOpenInstance(const QString &className, QWidget *window)
{
    m_open.insert(className, QPointer<QWidget>(window));
}

void TWindowRegistry::Clear()
{
    m_factories.clear();
    m_visit = nullptr;
    m_open.clear();
}
