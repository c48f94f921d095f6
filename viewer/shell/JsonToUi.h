#pragma once

#include "UiItemStruct.h"

#include <QFont>
#include <QString>

#include <functional>

#include "RapidJson.h"

// Reader of one view's UI description: Resources/json/<form>.json.  A form
// builder makes one, opens its file once and asks for its elements by name.
// Every value's JSON type is checked before it is read: a broken or hostile
// file reads as absent elements (or absent keys), with a log line, and never
// fails.
class JsonToUi
{
public:
    JsonToUi();

    void setPath();
    bool openFile(QString name);
    UiItemStruct parseData(QString name);

    bool HasMember(QString name);
    bool isShow(QString name);
    bool isEnable(QString name);
    int GetMemberCount();
    int GetItemCount(QString name);

    QString jsonPath;   // program folder + "/../Resources/json/"
    QString imagePath;  // program folder + "/../Resources/image/"

    static constexpr int kWeightCount = 9;
    static const char* const weightNames[kWeightCount];
    static const int weights[kWeightCount];

    // Plain default fonts a form may put on a widget; never changed here.
    QFont defaultFonts[8];

    // Larger files are refused as broken: a description is a few kilobytes.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    // Called with the form and element name on every parseData; lets the
    // shipped-resource check see which elements each form asks for.
    static std::function<void(const QString& form, const QString& element)> requestHook;

private:
    const rapidjson::Value* findElement(const QString& name) const;

    rapidjson::Document document;  // last file that parsed; null until then
    QString formName;              // name given to the last openFile
};
