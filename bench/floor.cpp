// The floor: the least a program can do to show what KWEL Pebblor shows.
// Plain SFML and the game's shipped assets, nothing of the game's own code
// but its tables of files and layout (Assets.h, Layout.h): it opens a window
// of the field's size, loads the same font, pictures and sounds, plays the
// start-up cue, and each frame clears, draws the same seven sprites and texts
// at the game's start-screen places and sizes, and displays. Nothing moves.
// With --fullscreen it shows the whole screen as the game does after F11:
// the field in its own shape, centred, as large as leaves room for the
// frame all round it, the background carrying on beyond it under the
// game's frame round the field, the texts made at the size they are shown.
// The game's frame can cost no less than this one. Colours cost nothing to
// draw, so the sprites and texts keep SFML's plain white (the outlines of
// the HUD and the help their plain black): the worn orthotic shows over the
// foot, where the game draws it see-through. The frame round the field in fullscreen keeps its
// colours, as it is what tells the field from the floor beside it.

#include "Assets.h"
#include "FullscreenFrame.h"
#include "Harness.h"
#include "Layout.h"
#include "SfmlCompat.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Scene {
    sf::Font font;
    sf::Texture background, foot, orthotic, barb, zapp;
    std::deque<sf::Sprite> sprites;
    // Fullscreen only: the copies of the background beside the field and the
    // frame over them, drawn through `screenView`, the field's pixels at the
    // field's scale over the whole screen; the field itself through
    // `fieldView`.
    std::deque<sf::Sprite> surroundings;
    std::vector<sf::Vertex> frame;
    sf::View screenView;
    sf::View fieldView;
    sf::Text lives = sfml::makeText(font);
    sf::Text score = sfml::makeText(font);
    sf::Text record = sfml::makeText(font);
    sf::Text help = sfml::makeText(font);
    // The sprites and texts in the game's drawing order.
    std::vector<const sf::Drawable*> drawn;
};

struct Sounds {
    std::array<sf::SoundBuffer, assets::sounds.size()> buffers;
    std::optional<sf::Sound> startCue;
};

sf::Sprite& place(std::deque<sf::Sprite>& sprites, const sf::Texture& texture, const layout::Box& box)
{
    sf::Sprite& sprite = sprites.emplace_back(texture);
    const sfml::Edges local = sfml::edges(sprite.getLocalBounds());
    sprite.setScale({box.width / local.width, box.height / local.height});
    sprite.setPosition({box.left, box.top});
    return sprite;
}

// A text whose glyphs are made `scale` times larger than `size` and scaled
// back, so that a view enlarging the field by `scale` shows them pixel for
// pixel; its outline as much larger.
void setUpText(sf::Text& text, const std::string& string, unsigned size, float outline, float scale,
               sf::Vector2f position)
{
    text.setString(string);
    text.setCharacterSize(static_cast<unsigned>(std::lround(static_cast<float>(size) * scale)));
    text.setScale({1 / scale, 1 / scale});
    text.setOutlineThickness(outline * scale);
    text.setPosition(position);
}

// The field on a screen of `screen` pixels, in its own shape and centred,
// as large as the game shows it, with copies of the background laid round it until
// they cover the screen and the frame round it. Returns how much the field
// is enlarged.
float dressFullscreen(Scene& scene, sf::Vector2u screen)
{
    const sf::Vector2f field(layout::fieldWidth, layout::fieldHeight);
    const sf::Vector2f size(screen);
    const layout::Box shown = layout::fullscreenField(size);
    scene.fieldView = sf::View(sf::FloatRect({0, 0}, field));
    scene.fieldView.setViewport(sf::FloatRect({shown.left / size.x, shown.top / size.y},
                                              {shown.width / size.x, shown.height / size.y}));
    const sf::Vector2f perPixel(field.x / shown.width, field.y / shown.height);
    const layout::Box edges{-shown.left * perPixel.x, -shown.top * perPixel.y, size.x * perPixel.x,
                            size.y * perPixel.y};
    scene.screenView = sf::View(sf::FloatRect({edges.left, edges.top}, {edges.width, edges.height}));

    for (const layout::Box& copy : layout::surroundingCopies(edges, field))
        place(scene.surroundings, scene.background, copy);
    scene.frame = layout::fullscreenFrame(edges);
    return shown.height / field.y;
}

// What stands for one part of the game's start screen, placed and sized as
// there; the help only if `help`.
const sf::Drawable* arranged(Scene& scene, layout::Shown shown, bool help)
{
    namespace start = layout::startScreen;
    using layout::Shown;
    auto& s = scene.sprites;
    switch (shown) {
    case Shown::Background:
        return &place(s, scene.background, start::background);
    case Shown::Zapp:
        return &place(s, scene.zapp, start::zapp);
    case Shown::LeftBarb:
        return &place(s, scene.barb, start::leftBarb);
    case Shown::RightBarb:
        return &place(s, scene.barb, start::rightBarb);
    case Shown::Foot:
        return &place(s, scene.foot, start::foot);
    case Shown::WornOrthotic:
        return &place(s, scene.orthotic, start::wornOrthotic);
    case Shown::TargetOrthotic:
        return &place(s, scene.orthotic, start::targetOrthotic);
    case Shown::ScoreText:
        return &scene.score;
    case Shown::LivesText:
        return &scene.lives;
    case Shown::RecordText:
        return &scene.record;
    case Shown::HelpText:
        return help ? &scene.help : nullptr;
    }
    return nullptr;
}

// What the game shows, in its drawing order.
void arrange(Scene& scene, bool help)
{
    for (const layout::Shown shown : layout::drawOrder)
        if (const sf::Drawable* drawn = arranged(scene, shown, help))
            scene.drawn.push_back(drawn);
}

// The scene in a window, or fullscreen on a screen of `screen` pixels.
bool loadScene(Scene& scene, bool help, bool fullscreen, sf::Vector2u screen)
{
    const bool loaded = scene.background.loadFromFile(assets::background) &&
                        scene.foot.loadFromFile(assets::foot) &&
                        scene.orthotic.loadFromFile(assets::orthotic) &&
                        scene.barb.loadFromFile(assets::barb) && scene.zapp.loadFromFile(assets::zapp);
    if (!loaded)
        return false;
    arrange(scene, help);

    const float textScale = fullscreen ? dressFullscreen(scene, screen) : 1;

    // A first run's HUD, ringed: every life, no score, no record.
    const unsigned hudSize = layout::hudCharacterSize;
    const float ring = layout::hudOutlineThickness;
    setUpText(scene.help, layout::helpLines, layout::helpCharacterSize, layout::helpOutlineThickness,
              textScale, {layout::helpX, layout::helpY});
    setUpText(scene.lives, layout::livesLabel + std::to_string(startingLives), hudSize, ring, textScale,
              {layout::livesX, layout::hudY});
    setUpText(scene.score, std::string(layout::scoreLabel) + "0", hudSize, ring, textScale,
              {layout::scoreX, layout::hudY});
    setUpText(scene.record, std::string(layout::recordLabel) + "0", hudSize, ring, textScale,
              {layout::recordX, layout::hudY});
    return true;
}

// One pass of the loop: events, clear, draw, display.
void frame(sf::RenderWindow& window, const Scene& scene, bench::FrameLog& log)
{
    GameEvent event;
    while (sfml::pollEvent(window, event))
        if (event.type == GameEvent::Type::Closed)
            window.close();
    window.clear(sf::Color::Black);
    if (!scene.surroundings.empty()) {
        window.setView(scene.screenView);
        for (const sf::Sprite& copy : scene.surroundings)
            window.draw(copy);
        window.draw(scene.frame.data(), scene.frame.size(), sf::PrimitiveType::Triangles);
        window.setView(scene.fieldView);
    }
    for (const sf::Drawable* drawn : scene.drawn)
        window.draw(*drawn);
    log.shown();
    window.display();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Options options = bench::parseOptions(argc, argv);
    if (options.mode == "drag" || options.slowFsync > 0) {
        std::fputs("floor: the floor saves nothing, so it has no drag to measure\n", stderr);
        return 2;
    }
    if (options.scene == "paused" || options.scene == "background") {
        std::fputs("floor: the floor neither pauses nor reads the focus\n", stderr);
        return 2;
    }
    const bool help = options.scene == "start";

    const std::shared_ptr<sf::RenderWindow> shown =
        sfml::makeWindow({playFieldWidth, playFieldHeight}, "KWEL Pebblor floor", sf::Style::Default);
    sf::RenderWindow& window = *shown;
    // As F11 makes it: the window made anew over the whole screen.
    if (options.fullscreen)
        sfml::remakeFullscreen(window, "KWEL Pebblor floor");
    window.setFramerateLimit(options.mode == "frames" ? 0 : framesPerSecond);
    bench::report("screen_width", window.getSize().x);
    bench::report("screen_height", window.getSize().y);

    Scene scene;
    if (!sfml::openFont(scene.font, assets::font)) {
        std::fputs("floor: cannot load the font; run from a folder holding the game's resources\n", stderr);
        return 1;
    }
    // The game cannot do without its sounds, so the floor loads them too and
    // plays the start-up cue; --silent leaves the audio device closed, to
    // show what it costs.
    std::optional<Sounds> sounds;
    if (!options.silent) {
        sounds.emplace();
        for (std::size_t i = 0; i < sounds->buffers.size(); ++i)
            if (!sounds->buffers[i].loadFromFile(assets::sounds[i]))
                return 1;
    }
    if (!loadScene(scene, help, options.fullscreen, window.getSize())) {
        std::fputs("floor: cannot load the pictures\n", stderr);
        return 1;
    }
    if (options.fullscreen)
        window.setView(scene.fieldView);
    if (sounds) {
        sounds->startCue.emplace(sounds->buffers[0]);
        sounds->startCue->play();
    }

    if (options.mode == "startup") {
        bench::FrameLog log(1);
        frame(window, scene, log);
        bench::report("seconds_to_first_frame", bench::secondsSinceLaunch());
        bench::dumpCallgrind("first frame shown");
        return 0;
    }

    const bool capped = options.mode == "capped";
    const std::size_t frames = capped ? static_cast<std::size_t>(options.seconds * framesPerSecond * 2)
                                      : static_cast<std::size_t>(options.frames);
    bench::FrameLog log(frames);
    for (int i = 0; i < (capped ? static_cast<int>(framesPerSecond) : options.warmup); ++i)
        frame(window, scene, log);

    if (options.attribute && !bench::attributeAllocations())
        return 1;
    bench::Measurement measurement;
    bench::measurePasses(measurement, log, capped, options.seconds, frames,
                         [&] { frame(window, scene, log); });

    measurement.report(log.framesShown(), options.attribute);
    log.reportAndWrite(capped, options.trace);
    return 0;
}
