#include "ConfigAccess.h"

#include "DBG.h"
#include "JsonToConfig.h"
#include "SafeFileReplace.h"
#include "SettingInfo.h"
#include "Volumes.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <exception>

ConfigAccess::OpenedCard ConfigAccess::openedCard;

namespace {

using SV = SettingInfo::SettingValue;

const QString kConfigFile = QStringLiteral("/CONFIG/config.bin");

QString latin1(const configbin::Head& head, int block)
{
    const std::string text = configbin::blockText(head, block);
    return QString::fromLatin1(text.data(), int(text.size()));
}

// The group list the layout gives, with the values read.
QList<ConfigStruct> groupsOf(const configbin::Layout& layout, const configbin::Values& values)
{
    QList<ConfigStruct> groups;
    for (std::size_t g = 0; g < layout.size(); ++g) {
        ConfigStruct group;
        group.name = QString::fromStdString(layout[g].name);
        group.count = int(layout[g].fields.size());
        for (std::size_t f = 0; f < layout[g].fields.size(); ++f)
            group.fields.append(ConfigField{QString::fromStdString(layout[g].fields[f].name),
                                            layout[g].fields[f].size, double(values[g][f])});
        groups.append(group);
    }
    return groups;
}

// Layout and values of the group list the settings dialog edits.
void layoutOf(const QList<ConfigStruct>& groups, configbin::Layout* layout, configbin::Values* values)
{
    for (const ConfigStruct& group : groups) {
        configbin::Group g{group.name.toStdString(), {}};
        std::vector<std::int32_t> v;
        for (const ConfigField& field : group.fields) {
            g.fields.push_back({field.name.toStdString(), field.type});
            v.push_back(configbin::toInt32(field.value));
        }
        layout->push_back(std::move(g));
        values->push_back(std::move(v));
    }
}

// Reads at most kMaxFileSize bytes; false on a read error.
bool readFile(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *bytes = file.read(ConfigAccess::kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    if (bytes->size() > ConfigAccess::kMaxFileSize) {
        *error = QStringLiteral("larger than 16 MiB");
        return false;
    }
    return true;
}

const std::uint8_t* data(const QByteArray& bytes)
{
    return reinterpret_cast<const std::uint8_t*>(bytes.constData());
}

}  // namespace

ConfigAccess::ConfigAccess()
{
    DBG::OutputDebug("ConfigAccess::ConfigAccess");
}

int ConfigAccess::readConfig(QDir card)
{
    DBG::OutputDebug("ConfigAccess::readConfig");
    DBG::OutputInfo("[SDCardView]: Try read Config file data...");
    const QString path = card.path() + kConfigFile;
    const QFileInfo info(path);
    if (!info.exists())
        return FileMissing;
    try {
        QByteArray bytes;
        QString error;
        const std::optional<quint64> device = Volumes::deviceOf(card.path());
        if (!info.isFile() || !readFile(path, &bytes, &error) || !device) {
            const QByteArray why = (info.isFile() ? error : QStringLiteral("not a file")).toUtf8();
            DBG::OutputError("Error! Failed to read data! (%s)", why.constData());
            return ReadFailed;
        }
        const configbin::Head head = configbin::readHead(data(bytes), std::size_t(bytes.size()));
        const QString model = latin1(head, configbin::kModelBlock);

        JsonToConfig layouts;
        if (!layouts.setModel(model))
            return ModelUnknown;
        const configbin::Layout& layout = *layouts.layout();
        const configbin::Decoded read = configbin::decode(data(bytes), std::size_t(bytes.size()), layout);
        if (!read.checksumOk) {
            DBG::OutputError("CheckSum Error!");
            return ChecksumWrong;
        }

        // Everything read: the shared state changes only now.
        std::memcpy(SettingInfo::strct_cfg, head.data(), configbin::kHeadSize);
        SettingInfo::strct_cfg[configbin::kHeadSize] = read.checksum;
        SettingInfo::configStructure = groupsOf(layout, read.values);
        SV::configHeader = latin1(head, configbin::kFirmwareBlock);
        SV::firmwareVersion = SV::configHeader.right(4);
        SV::modelName = model;
        if (!model.isEmpty())
            SV::wifiPassword = latin1(head, configbin::kPasswordBlock);
        if (model.contains(QLatin1String("R74"))) {
            // The product variant is field 23 of group 3 of these models.
            if (layout.size() > 3 && read.values[3].size() > 23)
                SV::modelVariant = read.values[3][23];
            else
                DBG::OutputWarning("[ConfigAccess]: the layout has no field 23 in group 3; variant kept");
        }
        openedCard = OpenedCard{true, card.path(), *device, head};
        DBG::OutputInfo("read configuration Complete!");
        return ReadOk;
    } catch (const std::exception& e) {
        DBG::OutputError("Error! Failed to read data! (%s)", e.what());
        return ReadFailed;
    }
}

bool ConfigAccess::getModelConfigStruct()
{
    DBG::OutputDebug("ConfigAccess::getModelConfigStruct");
    JsonToConfig layouts;
    if (!layouts.setModel(SV::modelName))
        return false;
    SettingInfo::configStructure = layouts.getItem();
    return true;
}

bool ConfigAccess::writeMemory()
{
    DBG::OutputDebug("ConfigAccess::writeMemory");
    PreparedWrite write;
    if (!prepareWrite(&write))
        return false;
    QString error;
    const bool replaced = SafeFileReplace::replace(write.path, write.content, &error, write.device);
    return finishWrite(write, replaced, error);
}

bool ConfigAccess::writeFailed(const QString& why)
{
    lastError = why;
    const QByteArray text = why.toUtf8();
    DBG::OutputError("[ConfigAccess]: config.bin not written: %s", text.constData());
    return false;
}

bool ConfigAccess::prepareWrite(PreparedWrite* write)
{
    DBG::OutputInfo("[SettingView]: write config file...");
    if (!openedCard.open)
        return writeFailed(tr("No card is open."));
    if (Volumes::deviceOf(openedCard.root) != openedCard.device)
        return writeFailed(tr("The card was removed or replaced."));
    const QString path = openedCard.root + kConfigFile;
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return writeFailed(tr("The card's settings file is gone."));
    try {
        QByteArray current;
        QString error;
        if (!readFile(path, &current, &error))
            return writeFailed(tr("The card's settings file cannot be read: %1").arg(error));
        const configbin::Head onDisk = configbin::readHead(data(current), std::size_t(current.size()));
        configbin::Head shared;
        std::memcpy(shared.data(), SettingInfo::strct_cfg, configbin::kHeadSize);
        if (onDisk != openedCard.head || shared != openedCard.head)
            return writeFailed(tr("The card's settings file changed since it was read."));

        configbin::Layout layout;
        configbin::Values values;
        layoutOf(SettingInfo::configStructure, &layout, &values);
        std::string fault;
        if (!configbin::validateLayout(layout, &fault))
            return writeFailed(QString::fromStdString(fault));
        const std::vector<std::uint8_t> image = configbin::encode(openedCard.head, layout, values);
        // Bytes after the checksum stay as they are.
        QByteArray content = current;
        if (content.size() < qint64(image.size()))
            content.resize(int(image.size()));
        std::memcpy(content.data(), image.data(), image.size());
        *write = PreparedWrite{path, content, openedCard.device, image.back()};
        return true;
    } catch (const std::exception& e) {
        DBG::OutputError("Error! Occur exception when write memory!");
        qCritical("%s", e.what());
        return writeFailed(QString::fromLocal8Bit(e.what()));
    }
}

bool ConfigAccess::finishWrite(const PreparedWrite& write, bool replaced, const QString& error)
{
    if (!replaced)
        return writeFailed(tr("Writing the card failed: %1").arg(error));
    SettingInfo::strct_cfg[configbin::kHeadSize] = write.checksum;
    lastError.clear();
    DBG::OutputInfo("write memory complete!");
    return true;
}

void ConfigAccess::closeCard()
{
    openedCard = OpenedCard{};
    SV::configHeader.clear();
    SV::firmwareVersion.clear();
    SV::modelName.clear();
    SV::sdCardPath.clear();
    SV::wifiPassword.clear();
}
