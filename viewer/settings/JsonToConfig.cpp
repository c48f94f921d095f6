/*
 * Loads the model layouts from a JSON file and hands out the groups and fields of whichever model
 * is selected. openFile fills file, setModel points selected at one layout inside it, and getItem
 * and layout read through that pointer. Until a setModel has matched after the latest load,
 * getItem returns an empty list and layout returns null.
 */
#include "JsonToConfig.h"

#include "DBG.h"
#include "SettingInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

JsonToConfig::JsonToConfig()
{
    DBG::OutputDebug("JsonToConfig::JsonToConfig");
    if (!openFile()) {
        QMessageBox box;
        box.setText(QCoreApplication::translate("QMessageBox", "This model is not support!"));
        box.exec();
    }
}

bool JsonToConfig::openFile()
{
    DBG::OutputDebug("JsonToConfig::openFile");
    // selected points into file, so it is dropped before the models it refers to are cleared.
    selected = nullptr;
    modelName.clear();
    file.models.clear();
    const QString path = SettingInfo::resourcePath() + QStringLiteral("/json/configStr.json");
    QFile in(path);
    if (!in.exists()) {
        errorText = QStringLiteral("missing");
    } else if (in.size() > qint64(configbin::kMaxLayoutFileSize)) {
        errorText = QStringLiteral("larger than 4 MiB");
    } else if (!in.open(QIODevice::ReadOnly)) {
        errorText = in.errorString();
    } else {
        const QByteArray text = in.readAll();
        std::string error;
        if (configbin::parseLayoutFile(text.constData(), std::size_t(text.size()), file, &error)) {
            errorText.clear();
            return true;
        }
        errorText = QString::fromStdString(error);
    }
    const QByteArray where = path.toUtf8();
    const QByteArray why = errorText.toUtf8();
    DBG::OutputError("[JsonToConfig]: %s: %s", where.constData(), why.constData());
    return false;
}

bool JsonToConfig::setModel(QString model)
{
    DBG::OutputDebug("JsonToConfig::setModel");
    const configbin::Layout* layout = file.find(model.toUtf8().toStdString());
    // An unknown name changes nothing: the model selected before stays in force.
    if (!layout)
        return false;
    modelName = model;
    selected = layout;
    return true;
}

QList<ConfigStruct> JsonToConfig::getItem()
{
    DBG::OutputDebug("JsonToConfig::getItem");
    QList<ConfigStruct> groups;
    if (!selected)
        return groups;
    for (const configbin::Group& g : *selected) {
        ConfigStruct group;
        group.name = QString::fromStdString(g.name);
        group.count = int(g.fields.size());
        for (const configbin::Field& f : g.fields)
            group.fields.append(ConfigField{QString::fromStdString(f.name), f.size, 0.0});
        groups.append(group);
    }
    return groups;
}

// The pointer leads into file and is good only until the next openFile, which clears the models.
const configbin::Layout* JsonToConfig::layout() const
{
    return selected;
}
