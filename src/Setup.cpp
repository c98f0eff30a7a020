// Making the game object, step by step, and ending it.

#include "KWELFoot.h"
#include "Layout.h"
#include "SettingsFormat.h"
#include "SetupSteps.h"
#include "platform/Platform.h"

#include <cmath>
#include <string>

namespace {

// The factors that scale a sprite's texture rectangle to the drawn size. The
// constructor goes on after a failed load, so a picture with no size keeps
// its scale of 1 rather than dividing by zero.
sf::Vector2f scaleFor(const sf::Sprite& sprite, float width, float height)
{
    const sfml::Edges local = sfml::edges(sprite.getLocalBounds());
    if (local.width <= 0 || local.height <= 0)
        return {1, 1};
    return {width / local.width, height / local.height};
}

void scaleTo(sf::Sprite& sprite, float width, float height)
{
    sprite.setScale(scaleFor(sprite, width, height));
}

void setUpHud(sf::Text& text, const sf::Font& font, const char* label, std::int32_t value,
              sf::Vector2f position)
{
    text.setFont(font);
    refreshHud(text, label, value);
    text.setPosition(position);
    text.setCharacterSize(layout::hudCharacterSize);
    text.setStyle(layout::hudStyle);
    text.setFillColor(hudColour);
    text.setOutlineColor(hudOutline);
    text.setOutlineThickness(layout::hudOutlineThickness);
}

// A line of the pause notice in the HUD's looks, centred across the field
// with its top at `top`. Whole pixels keep the letters sharp.
void setUpPauseLine(sf::Text& text, const sf::Font& font, const char* line, float fieldWidth, float top)
{
    text.setFont(font);
    text.setString(line);
    text.setCharacterSize(layout::hudCharacterSize);
    text.setStyle(layout::hudStyle);
    text.setFillColor(hudColour);
    text.setOutlineColor(hudOutline);
    text.setOutlineThickness(layout::hudOutlineThickness);
    const sfml::Edges inked = sfml::edges(text.getLocalBounds());
    text.setPosition({std::round((fieldWidth - inked.width) * 0.5f - inked.left), std::round(top)});
}

// The steps of the constructor, in their order; opening the window and
// loading the assets are in Window.cpp and AssetLoading.cpp.

void readRecordFile(KWELFoot& game)
{
    // Saves cut short by a kill leave their temporary files; those of games
    // that no longer run are cleared away here.
    platform::removeLeftoverRewrites(settingsFileName);
    game.settingsFile = platform::openPlainFile(settingsFileName);
    if (game.settingsFile != nullptr) {
        game.record = readRecord(game.settingsFile);
        std::fclose(game.settingsFile);
        game.settingsFile = nullptr;
    }
}

// The seven sprites, each on its picture and scaled to its drawn size.
void makeSprites(KWELFoot& game)
{
    game.background = std::make_shared<sf::Sprite>(game.backgroundTexture);
    game.foot = std::make_shared<sf::Sprite>(game.footTexture);
    game.wornOrthotic = std::make_shared<sf::Sprite>(game.orthoticTexture);
    game.targetOrthotic = std::make_shared<sf::Sprite>(game.orthoticTexture);
    game.zapp = std::make_shared<sf::Sprite>(game.zappTexture);
    game.leftBarb = std::make_shared<sf::Sprite>(game.barbTexture);
    game.rightBarb = std::make_shared<sf::Sprite>(game.barbTexture);

    scaleTo(*game.background, static_cast<float>(game.fieldWidth), static_cast<float>(game.fieldHeight));
    scaleTo(*game.foot, game.footWidth, game.footHeight);
    scaleTo(*game.wornOrthotic, game.wornWidth, game.wornHeight);
    scaleTo(*game.targetOrthotic, game.targetWidth, game.targetHeight);
    const sf::Vector2f barbScale = scaleFor(*game.leftBarb, game.barbWidth, game.barbHeight);
    game.leftBarb->setScale(barbScale);
    game.rightBarb->setScale(barbScale);
}

// The start screen's scene: the barrier at the bottom, the foot at home
// with its orthotic not yet shown, the zapp parked, the target under the gap.
void layOutScene(KWELFoot& game)
{
    game.placeBarrier();

    sendFootHome(game);
    game.wornOrthotic->setColor(sf::Color::Transparent);

    scaleTo(*game.zapp, zappWidth, zappHeight);
    game.zapp->setPosition(zappParking);

    placeTargetUnder(game, game.gapX);
}

// The help text, the HUD and the pause notice.
void setUpTexts(KWELFoot& game)
{
    game.helpText.setFont(game.font);
    game.helpText.setString(layout::helpLines);
    game.helpText.setPosition({layout::helpX, layout::helpY});
    game.helpText.setCharacterSize(layout::helpCharacterSize);
    game.helpText.setOutlineColor(hudOutline);
    game.helpText.setOutlineThickness(layout::helpOutlineThickness);

    setUpHud(game.livesText, game.font, layout::livesLabel, game.lives, {layout::livesX, layout::hudY});
    setUpHud(game.scoreText, game.font, layout::scoreLabel, game.score, {layout::scoreX, layout::hudY});
    setUpHud(game.recordText, game.font, layout::recordLabel, game.record, {layout::recordX, layout::hudY});

    // The pause notice is centred by its ink, which only a font that loaded
    // has (SFML 3 refuses to measure text in any other); a game that lacks a
    // file has closed its window and shows no text at all.
    if (!game.window->isOpen())
        return;
    // Two lines, one line spacing apart.
    const float lineSpacing = game.font.getLineSpacing(layout::hudCharacterSize);
    const float fieldWidth = static_cast<float>(game.fieldWidth);
    setUpPauseLine(game.pausedText, game.font, layout::pausedLine, fieldWidth,
                   layout::pauseNoticeMiddle - lineSpacing);
    setUpPauseLine(game.playOnText, game.font, layout::playOnLine, fieldWidth, layout::pauseNoticeMiddle);
}

} // namespace

void refreshHud(sf::Text& text, const char* label, std::int32_t value)
{
    text.setString(label + std::to_string(value));
}

KWELFoot::KWELFoot()
{
    startRun(*this);
    const sf::Vector2u desktop = sfml::desktopSize();
    readRecordFile(*this);
    openWindow(*this, desktop);
    loadAssets(*this);
    playCue(*this, *startSound);
    makeSprites(*this);
    layOutScene(*this);
    setUpTexts(*this);
}

KWELFoot::~KWELFoot()
{
    if (!waitingSave.temporary.empty())
        platform::abandonRewrite(waitingSave);
    releaseSounds(*this);
}

void KWELFoot::placeBarrier()
{
    gapX = layout::gapCentre(placement, fieldWidth);
    barrierY = layout::placedBarrierY(fieldHeight, barbHeight, footHeight);
    leftBarb->setPosition({layout::leftBarbX(gapX, barbWidth, gapWidth), barrierY});
    rightBarb->setPosition({layout::rightBarbX(gapX, gapWidth), barrierY});
}
