#pragma once
// The feature windows the main window can open, by class name, and the one
// open instance of each single window. Each subsystem registers the windows
// it builds; an action whose window is not registered stays disabled.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class TmyUserSecurityData;

class TWindowRegistry
{
public:
    // Creates the window with its owner (parent) and the session.
    using Factory = std::function<QWidget *(QWidget *owner, TmyUserSecurityData *usd)>;
    // The visit window also takes the patient number (-1: none).
    using VisitFactory = std::function<QWidget *(QWidget *owner, TmyUserSecurityData *usd, qint64 patient)>;

    static TWindowRegistry &Instance();

    void Register(const QString &className, Factory factory);
    void RegisterVisit(VisitFactory factory);
    bool Has(const QString &className) const;
    // The class names of the registered windows.
    QStringList RegisteredClasses() const;
    bool HasVisit() const { return bool(m_visit); }
    QWidget *Create(const QString &className, QWidget *owner, TmyUserSecurityData *usd) const;
    QWidget *CreateVisit(QWidget *owner, TmyUserSecurityData *usd, qint64 patient) const;

    // The open instance of a single window (its "window variable"); empty
    // again as soon as the window is destroyed.
    QWidget *OpenInstance(const QString &className) const;
    void SetOpenInstance(const QString &className, QWidget *window);

    // Forgets every registration and open instance (tests).
    void Clear();

private:
    QHash<QString, Factory> m_factories;
    VisitFactory m_visit;
    QHash<QString, QPointer<QWidget>> m_open;
};
