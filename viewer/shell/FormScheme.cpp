#include "FormScheme.h"

#include <QCoreApplication>
#include <QWidget>

void FormScheme::failGate(QWidget* widget)
{
    widget->hide();
    widget->setEnabled(false);
}

QString FormScheme::imageUrl(const QString& imagePath, const QString& image)
{
    return QStringLiteral("url(\"") + imagePath + image + QStringLiteral("\")");
}

QString FormScheme::textContext(const QString& formName)
{
    if (formName == QLatin1String("MainWindow"))
        return QStringLiteral("ui_mainwindow");
    // The first word is the leading run of capitals; when a lower-case letter
    // follows the run, its last capital starts the next word (SDCard -> sd|Card).
    int run = 0;
    while (run < formName.size() && formName.at(run).isUpper())
        ++run;
    int lowered = run;
    if (run > 1 && run < formName.size() && formName.at(run).isLower())
        lowered = run - 1;
    return QStringLiteral("ui_") + formName.left(lowered).toLower() + formName.mid(lowered);
}

QString FormScheme::translate(const QString& formName, const QString& text)
{
    const QByteArray context = textContext(formName).toUtf8();
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate(context.constData(), source.constData(), nullptr, -1);
}
