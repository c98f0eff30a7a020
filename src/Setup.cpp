// Setting up the window, the assets, the scene and the HUD; drawing a frame.

#include "Assets.h"
#include "FullscreenFrame.h"
#include "Icon.h"
#include "KWELFoot.h"
#include "Layout.h"
#include "SettingsFormat.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

const char* const windowTitle = "KWEL Pebblor";
const std::uint32_t windowStyle = sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close;

// Where each sound and picture goes.
const std::pair<sf::SoundBuffer * KWELFoot::*, const char*> soundFiles[] = {
    {&KWELFoot::startSound, assets::startSound}, {&KWELFoot::stepSound, assets::stepSound},
    {&KWELFoot::passSound, assets::passSound},   {&KWELFoot::hitSound, assets::hitSound},
    {&KWELFoot::zappSound, assets::zappSound},   {&KWELFoot::catchSound, assets::catchSound},
};

const std::pair<sf::Texture KWELFoot::*, const char*> pictureFiles[] = {
    {&KWELFoot::backgroundTexture, assets::background},
    {&KWELFoot::footTexture, assets::foot},
    {&KWELFoot::orthoticTexture, assets::orthotic},
    {&KWELFoot::barbTexture, assets::barb},
    {&KWELFoot::zappTexture, assets::zapp},
};

// The factors that scale a sprite's texture rectangle to the drawn size.
sf::Vector2f scaleFor(const sf::Sprite& sprite, float width, float height)
{
    const sfml::Edges local = sfml::edges(sprite.getLocalBounds());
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

// Whether a picture's file is whole as far as its end shows: a JPEG ends with
// its end-of-image marker. SFML 3 decodes a JPEG cut short in part, the rest
// one flat colour, where SFML 2 refuses it; the game takes it for the damaged
// file it is, whichever SFML it runs on.
bool endsWhole(const char* path)
{
    const std::string name = path;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".jpg") != 0)
        return true;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file || file.tellg() < 2)
        return false;
    file.seekg(-2, std::ios::end);
    char end[2] = {};
    file.read(end, 2);
    return file && static_cast<unsigned char>(end[0]) == 0xFF && static_cast<unsigned char>(end[1]) == 0xD9;
}

// The steps of the constructor, in their order.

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

// What every window the game makes needs, the first one and each one that
// going fullscreen or back makes anew: the frame-rate limit that paces the
// game, no key repeats (P and M toggle once a press, however long the key is
// held), the icon, and the play-field shown whole.
void setUpWindow(KWELFoot& game)
{
    game.window->setFramerateLimit(seam().frameRateLimit());
    game.window->setKeyRepeatEnabled(false);
    sfml::setIcon(*game.window, kwelIconSize, kwelIconPixels);
    fitView(game, game.window->getSize());
}

// The window opens at the field's size whatever the record file says,
// centred on the desktop.
void openWindow(KWELFoot& game, sf::Vector2u desktop)
{
    game.window = sfml::makeWindow({game.fieldWidth, game.fieldHeight}, windowTitle, windowStyle);
    setUpWindow(game);
    game.window->setPosition(centredWindowPosition(desktop.x, desktop.y, game.fieldWidth, game.fieldHeight));
}

// The six sounds are made here and released in releaseSounds, nowhere else.
void loadSounds(KWELFoot& game)
{
    for (const auto& [buffer, path] : soundFiles) {
        game.*buffer = new sf::SoundBuffer;
        if (!(game.*buffer)->loadFromFile(path))
            game.showMissingFiles();
    }
}

// The voices let go of the sounds first: a voice cannot tell that its sound
// has gone.
void releaseSounds(KWELFoot& game)
{
    seam().releaseCues();
    for (const auto& sound : soundFiles)
        delete (game.*sound.first);
}

// The font, the sounds and the pictures. A missing font shows the warning
// box, any other missing file the missing-files notice; either closes the
// window, and loading goes on.
void loadAssets(KWELFoot& game)
{
    if (!sfml::openFont(game.font, assets::font)) {
        const std::string missingFont = std::string(layout::missingFilesLines) + "\nMissing font file: " +
                                        std::filesystem::path(assets::font).filename().string();
        seam().warningBox("Error", missingFont.c_str());
        game.window->close();
    }

    loadSounds(game);
    for (const auto& [texture, path] : pictureFiles)
        if (!(game.*texture).loadFromFile(path) || !endsWhole(path))
            game.showMissingFiles();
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

// The screen around the field: the field's pixels at the field's scale over
// the whole screen, `screen` giving where the screen's edges lie in them,
// with copies of the background laid round the field until they cover it,
// and the frame round the field over them. The copies above and below are
// upside down, so that the floor above the field goes on from its top and
// the mat's border below it from its bottom.
void surround(KWELFoot& game, const layout::Box& screen)
{
    game.frame = layout::fullscreenFrame(screen);
    game.screenView = sf::View(sf::FloatRect({screen.left, screen.top}, {screen.width, screen.height}));
    const sf::Vector2f field(static_cast<float>(game.fieldWidth), static_cast<float>(game.fieldHeight));
    const auto copies = [](float from, float length, float size) {
        return std::pair(static_cast<int>(std::floor(from / size)),
                         static_cast<int>(std::ceil((from + length) / size)) - 1);
    };
    const auto [left, right] = copies(screen.left, screen.width, field.x);
    const auto [top, bottom] = copies(screen.top, screen.height, field.y);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (row == 0 && column == 0)
                continue;
            sf::Sprite& copy = game.surroundings.emplace_back(*game.background);
            copy.move({field.x * static_cast<float>(column), field.y * static_cast<float>(row)});
            if (row % 2 != 0) {
                copy.scale({1, -1});
                copy.move({0, field.y});
            }
        }
    }
}

// Texts drawn at the size they are shown: glyphs made for the larger size
// and scaled back by as much as the view enlarges them reach the screen pixel
// for pixel, where glyphs stretched by the view would blur. In a window, and
// in a window resized, they keep their own size.
void showTextAtScale(sf::Text& text, unsigned characterSize, float outlineThickness, float scale)
{
    text.setCharacterSize(static_cast<unsigned>(std::lround(static_cast<float>(characterSize) * scale)));
    text.setScale({1 / scale, 1 / scale});
    text.setOutlineThickness(outlineThickness * scale);
}

void showTextsAtScale(KWELFoot& game, float scale)
{
    for (sf::Text* hud :
         {&game.livesText, &game.scoreText, &game.recordText, &game.pausedText, &game.playOnText})
        showTextAtScale(*hud, layout::hudCharacterSize, layout::hudOutlineThickness, scale);
    showTextAtScale(game.helpText, layout::helpCharacterSize, layout::helpOutlineThickness, scale);
}

// What stands for each part of a frame; the help only while no game runs.
const sf::Drawable* drawnFor(const KWELFoot& game, layout::Shown shown)
{
    switch (shown) {
    case layout::Shown::Background:
        return game.background.get();
    case layout::Shown::Zapp:
        return game.zapp.get();
    case layout::Shown::LeftBarb:
        return game.leftBarb.get();
    case layout::Shown::RightBarb:
        return game.rightBarb.get();
    case layout::Shown::Foot:
        return game.foot.get();
    case layout::Shown::WornOrthotic:
        return game.wornOrthotic.get();
    case layout::Shown::TargetOrthotic:
        return game.targetOrthotic.get();
    case layout::Shown::ScoreText:
        return &game.scoreText;
    case layout::Shown::LivesText:
        return &game.livesText;
    case layout::Shown::RecordText:
        return &game.recordText;
    case layout::Shown::HelpText:
        return game.stopped ? &game.helpText : nullptr;
    }
    return nullptr;
}

} // namespace

void switchFullscreen(KWELFoot& game)
{
    game.fullscreen = !game.fullscreen;
    if (game.fullscreen) {
        game.windowedPosition = game.window->getPosition();
        sfml::remakeFullscreen(*game.window, windowTitle);
    } else {
        sfml::remakeWindow(*game.window, {game.windowWidth, game.windowHeight}, windowTitle, windowStyle);
        game.window->setPosition(game.windowedPosition);
    }
    setUpWindow(game);
}

void fitView(KWELFoot& game, sf::Vector2u size)
{
    const float fieldWidth = static_cast<float>(game.fieldWidth);
    const float fieldHeight = static_cast<float>(game.fieldHeight);
    const sf::FloatRect field({0, 0}, {fieldWidth, fieldHeight});
    game.fieldView = sf::View(field);
    game.screenView = game.fieldView;
    game.surroundings.clear();
    game.frame.clear();
    float scale = 1;
    if (game.fullscreen) {
        // A tall field stretched over a wide screen could not be played.
        const sf::Vector2f screen(size);
        const layout::Box shown = layout::fullscreenField(screen);
        scale = shown.height / fieldHeight;
        game.fieldView.setViewport(sf::FloatRect({shown.left / screen.x, shown.top / screen.y},
                                                 {shown.width / screen.x, shown.height / screen.y}));
        const sf::Vector2f perPixel(fieldWidth / shown.width, fieldHeight / shown.height);
        surround(game, {-shown.left * perPixel.x, -shown.top * perPixel.y, screen.x * perPixel.x,
                        screen.y * perPixel.y});
    }
    showTextsAtScale(game, scale);
    game.window->setView(game.fieldView);
}

sf::Vector2i centredWindowPosition(unsigned desktopWidth, unsigned desktopHeight, unsigned width,
                                   unsigned height)
{
    const std::uint32_t x = desktopWidth / 2 - width / 2;
    const std::uint32_t y = desktopHeight / 2 - height / 2;
    return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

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

void KWELFoot::render()
{
    window->clear(sf::Color::Black);
    if (!surroundings.empty()) {
        window->setView(screenView);
        for (const sf::Sprite& floor : surroundings)
            window->draw(floor);
        window->draw(frame.data(), frame.size(), sf::PrimitiveType::Triangles);
        window->setView(fieldView);
    }
    for (const layout::Shown shown : layout::drawOrder)
        if (const sf::Drawable* drawn = drawnFor(*this, shown))
            window->draw(*drawn);
    if (paused) {
        window->draw(pausedText);
        window->draw(playOnText);
    }
    seam().beforeDisplay(*window);
    window->display();
}

void KWELFoot::placeBarrier()
{
    gapX = layout::gapCentre(placement, fieldWidth);
    barrierY = layout::placedBarrierY(fieldHeight, barbHeight, footHeight);
    leftBarb->setPosition({layout::leftBarbX(gapX, barbWidth, gapWidth), barrierY});
    rightBarb->setPosition({layout::rightBarbX(gapX, gapWidth), barrierY});
}

void KWELFoot::showMissingFiles()
{
    // One notice is enough: once the window is closed, later failures
    // neither draw nor keep the player waiting again.
    if (!window->isOpen())
        return;

    errorText.setString(layout::missingFilesLines);
    errorText.setFont(font);
    errorText.setCharacterSize(layout::hudCharacterSize);
    errorText.setFillColor(hudColour);
    errorText.setPosition({layout::missingFilesX, layout::missingFilesY});
    window->draw(errorText);
    seam().beforeDisplay(*window);
    window->display();

    // One sleep, not a watch on the process clock, which may read -1 and never get there.
    seam().sleepMillis(missingFilesNoticeMillis);

    window->close();
}
