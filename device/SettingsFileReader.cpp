/*
 * Checks the bytes of a settings file and turns them into version-4 content. SettingsFileRead
 * tests the header, the kind against the target and the body length in turn, then runs the
 * matching upgrade into freshly cleared content. SettingsFileRefusal turns each refusal into the
 * end of a sentence for the user.
 */
#include "device/SettingsFileReader.h"

#include "device/Rq5Parameters.h"
#include "device/SettingsFileUpgrade.h"

SettingsFileResult SettingsFileRead(const u8* bytes, size_t size, u32 target, SettingsFileContent& content)
{
    SettingsFileHeader header;
    if (!SettingsFileHeaderRead(bytes, size, header))
        return SettingsFileResult::kShortHeader;
    if (header.magic != SETTINGS_FILE_MAGIC)
        return SettingsFileResult::kWrongMagic;
    if (header.version > SETTINGS_FILE_VERSION)
        return SettingsFileResult::kVersionTooNew;

    // The checks run in a fixed order and only the first failure is reported: a version-0
    // one-configuration file opened with target 0 gives kWrongTarget, not kVersionZero.
    const SettingsFileKind kind = SettingsFileHeaderKind(header);
    if (kind == SettingsFileKind::kUnknown)
        return SettingsFileResult::kUnknownTag;
    if (kind == SettingsFileKind::kMidiConfig && (target == 0 || target > PARAM_CONFIG_COUNT))
        return SettingsFileResult::kWrongTarget;
    if (header.version == 0)
        return SettingsFileResult::kVersionZero;

    const size_t needed = kind == SettingsFileKind::kAllSettings ? SettingsFileAllSettingsBodySize(header.version)
                                                                 : SettingsFileMidiConfigBodySize(header.version);
    // size is at least 16 once the header read has succeeded, so the subtraction cannot wrap; by
    // now the version is 1 to 4, so needed is never 0.
    if (size - SETTINGS_FILE_HEADER_SIZE < needed)
        return SettingsFileResult::kShortBody;

    const u8* body = bytes + SETTINGS_FILE_HEADER_SIZE;
    // Clearing first leaves the bytes past a one-configuration body at zero, since its upgrade
    // fills only the first 96. The upgrade results go unchecked: with the version already in 1 to
    // 4, both upgrades succeed.
    content = SettingsFileContent();
    content.kind = kind;
    content.version = header.version;
    if (kind == SettingsFileKind::kAllSettings)
        SettingsFileUpgradeAllSettings(header.version, body, content.body);
    else
        SettingsFileUpgradeMidiConfig(header.version, body, content.body);
    return SettingsFileResult::kAccepted;
}

const char* SettingsFileRefusal(SettingsFileResult result)
{
    switch (result)
    {
    case SettingsFileResult::kAccepted:
        return "";
    case SettingsFileResult::kShortHeader:
    case SettingsFileResult::kWrongMagic:
    case SettingsFileResult::kUnknownTag:
        return "is not a settings file of this editor";
    case SettingsFileResult::kVersionTooNew:
        return "was saved by a newer version of this editor and cannot be read";
    case SettingsFileResult::kVersionZero:
        return "is damaged: its version is 0";
    case SettingsFileResult::kWrongTarget:
        return "holds one configuration; open it from a configuration view";
    case SettingsFileResult::kShortBody:
        return "is damaged: it is shorter than its version needs";
    }
    // Reached only for a value outside the enumerators, because the switch returns for each of
    // them.
    return "cannot be read";
}
