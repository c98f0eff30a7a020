// The settings and record file: read at start-up, rewritten at every catch
// and resize.

#include "KWELFoot.h"
#include "SettingsFormat.h"
#include "platform/Platform.h"

void KWELFoot::saveSettings()
{
    // The platform keeps the file what the player made it (a link, its mode,
    // a second name, a read-only file) and otherwise writes the new file
    // beside the old one and puts it in its place, so a crash or a full disk
    // leaves the old record whole.
    platform::Rewrite rewrite;
    settingsFile = platform::beginRewrite(settingsFileName, rewrite);
    if (settingsFile == nullptr)
        return;
    const std::string lines =
        formatSettings(resized ? windowWidth : fieldWidth, resized ? windowHeight : fieldHeight, record);
    const bool written = std::fputs(lines.c_str(), settingsFile) >= 0;
    platform::finishRewrite(settingsFile, written, rewrite);
    settingsFile = nullptr;
}
