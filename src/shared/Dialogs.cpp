/*
 * Passes each message, question and chooser to a DialogService that service() picks anew at every
 * call, and settles which captions Enter and Esc stand for. Services are held as bare pointers, so
 * one must outlive its installation. FragendesFenster objects form a chain that tells which window
 * is asking.
 */
#include "shared/Dialogs.h"

#include <QDebug>

namespace {
// Without a program (tools, tests that script nothing): nothing is shown.
class OhneDialoge : public DialogService {
public:
    void message(const QString& text, const QString& explanation) override
    {
        qWarning().noquote() << text << explanation;
    }
    QString question(const Question& q) override
    {
        qWarning().noquote() << q.message << q.explanation;
        // Answering like Esc makes ask() false where there is a cancel button, but true for a
        // question with the action button alone.
        return Dialogs::escAntwort(q);
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QPageLayout> pageSetup(const QPageLayout&) override { return std::nullopt; }
    bool printDialog(QPrinter&) override { return false; }
    void beep() override {}
};

// Returns a reference to the pointer itself, so that setService can assign through it.
DialogService*& current()
{
    static DialogService* s = nullptr;
    return s;
}
DialogService*& program()
{
    static DialogService* s = nullptr;
    return s;
}
} // namespace

namespace Dialogs {
DialogService& service()
{
    static OhneDialoge keine;
    if (current())
        return *current();
    return program() ? *program() : keine;
}
void setService(DialogService* s)
{
    current() = s;
}
void setProgramService(DialogService* s)
{
    program() = s;
}

bool ask(const Question& q)
{
    // Buttons are told apart by caption alone, so the action caption must differ from the others
    // in more than case.
    return service().question(q).compare(q.actionCaption, Qt::CaseInsensitive) == 0;
}

QString enterAntwort(const Question& q)
{
    const QString& d = q.defaultCaption;
    // Without the empty check, an unset default would match an unset cancel caption and give an
    // empty answer.
    if (!d.isEmpty() && (d == q.cancelCaption || d == q.alternateCaption))
        return d;
    return q.actionCaption;
}

QString escAntwort(const Question& q)
{
    return q.cancelCaption.isEmpty() ? q.actionCaption : q.cancelCaption;
}

namespace {
// The QPointer turns null when the window is destroyed, so no dangling window is handed out.
QPointer<QObject>& fragendes()
{
    static QPointer<QObject> f;
    return f;
}
} // namespace

// The previous window is saved before it is replaced; nested objects must therefore end in reverse
// order, as local variables do.
FragendesFenster::FragendesFenster(QObject* fenster) : m_vorher(fragendes())
{
    fragendes() = fenster;
}

FragendesFenster::~FragendesFenster()
{
    fragendes() = m_vorher;
}

QObject* FragendesFenster::aktuell()
{
    return fragendes().data();
}

QString titel(const QString& eigenerTitel, const QString& fensterTitel)
{
    if (eigenerTitel.isEmpty() || eigenerTitel == fensterTitel)
        return fensterTitel;
    if (fensterTitel.isEmpty())
        return eigenerTitel;
    return eigenerTitel + QStringLiteral(" – ") + fensterTitel;
}
} // namespace Dialogs
