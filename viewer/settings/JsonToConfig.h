#pragma once

#include "ConfigLayout.h"
#include "ConfigStruct.h"

#include <QList>
#include <QString>

// Reader of the model layout description Resources/json/configStr.json:
// which fields each model's config.bin records hold, in which order and of
// which size.  The configuration reader makes one per card it reads.  The
// whole file is checked when it loads (configbin::parseLayoutFile); a
// missing or broken file shows the user "This model is not support!" and
// selects no model.
class JsonToConfig
{
public:
    // Loads the file; when it cannot, tells the user in a modal message box.
    JsonToConfig();

    bool openFile();
    // Selects a model by its exact name (same bytes, case matters).
    bool setModel(QString model);
    // The groups of the selected model with every value 0; empty without one.
    QList<ConfigStruct> getItem();

    // The selected model's layout, or null.
    const configbin::Layout* layout() const;

    // Why the last openFile failed; empty when it loaded.
    QString errorText;

private:
    configbin::LayoutFile file;
    QString modelName;
    const configbin::Layout* selected = nullptr;
};
