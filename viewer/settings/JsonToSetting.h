#pragma once

#include "JsonSettingData.h"
#include "RapidJson.h"

#include <QList>
#include <QString>

// Reader of the settings description Resources/json/Setting.json: for each
// camera model, its categories (the device pages) and their rows.  The
// settings dialog loads the file, selects the card's model and takes the
// rows, each with the current value of its linked field in
// SettingInfo::configStructure.  The file is outside input: a value of the
// wrong JSON type reads as absent, with a log line, and never fails.
class JsonToSetting
{
public:
    JsonToSetting();

    // Loads the file; a model selected before must be selected again.
    bool openFile();
    // Selects a model by its exact name; an unknown name keeps the earlier choice.
    void setModel(QString model);

    bool isCameraTreeExist();
    bool isVoltageTreeExist();
    bool isMemoryTreeExist();
    bool isSensitiveTreeExist();
    bool isSystemTreeExist();

    QList<JsonSettingData::PartStruct> getItem();

    // A description is a few hundred kilobytes at most.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

private:
    bool hasCategory(const char* name) const;
    JsonSettingData::RowStruct readRow(const QString& name, const rapidjson::Value& row) const;

    rapidjson::Document document;  // the whole file; null until a parse succeeded
    QString modelName;             // selected model; empty for none
    rapidjson::Document model;     // the selected model's categories, moved out of document
};
